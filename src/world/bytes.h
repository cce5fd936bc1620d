// Little-endian byte readers and writers for the game's memory-image files.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/types.h"

// Reads from a buffer it does not own; every read fails once the data runs out.
class ByteReader {
 public:
  ByteReader(const u8* data, std::size_t size) : data_(data), size_(size) {}

  bool Read(void* out, std::size_t n) {
    if (n > Remaining()) return false;
    if (n != 0) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  template <typename T>
  bool ReadValue(T* out) {
    return Read(out, sizeof(T));
  }
  std::size_t Remaining() const { return size_ - pos_; }
  std::size_t Position() const { return pos_; }

 private:
  const u8* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Appends to a growing buffer.
class ByteWriter {
 public:
  void Write(const void* data, std::size_t n) {
    const u8* bytes = static_cast<const u8*>(data);
    out_.insert(out_.end(), bytes, bytes + n);
  }
  template <typename T>
  void WriteValue(const T& value) {
    Write(&value, sizeof(T));
  }
  std::vector<u8>& Bytes() { return out_; }

 private:
  std::vector<u8> out_;
};
