// Feeds arbitrary bytes to the sound library's bank and sample loaders, then mixes a few frames
// of what they loaded on the capture back end. The input: a 4-byte length, that many bytes of
// bank file, and the rest as the bytes of every sample file the bank lists.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/ail.h"
#include "tov.h"

namespace {

std::vector<u8> gBank;
std::vector<u8> gSample;

bool IsBank(const char* path) { return std::strstr(path, ".bnk") != nullptr; }

const std::vector<u8>& FileOf(const char* path) { return IsBank(path) ? gBank : gSample; }

u32 Size(const char* path) { return static_cast<u32>(FileOf(path).size()); }

i32 Read(const char* path, void* buffer, u32 size) {
  const std::vector<u8>& file = FileOf(path);
  if (size > file.size()) return 0;
  std::memcpy(buffer, file.data(), size);
  return 1;
}

bool Started() {
  static const bool started = [] {
    AilUseCaptureBackEnd(AilCaptureOptionsRec{});
    TovSetSampleFormat(kTov16Bit | kTovMono);
    TovSetDriverFormat(kTov16Bit | kTovStereo);
    TovSetStreamFormat(kTov16Bit | kTovStereo);
    TovSetDeviceMask(kTovDigital);
    TovSetHeapSize(1000000);
    TovSetStreamBufferSize(4096);
    TovSetChannelCount(6);
    TovSetBankFolder("bnk\\");
    TovSetFileCallbacks(&Read, &Size);
    return TovInit() == 1;
  }();
  return started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  if (!Started() || size < 4) return 0;
  u32 bankSize;
  std::memcpy(&bankSize, data, 4);
  if (bankSize > size - 4) bankSize = static_cast<u32>(size - 4);
  gBank.assign(data + 4, data + 4 + bankSize);
  gSample.assign(data + 4 + bankSize, data + size);
  if (TovLoadBank(1) != 0) {
    for (std::size_t at = 0; at + 4 <= gBank.size() && at < 36 * 8; at += 36) {
      u32 id;
      std::memcpy(&id, gBank.data() + at, 4);
      TovPlaySample(id, -1, static_cast<i32>(id % 128));
    }
    TovPlaySample(0x7FFFFFF0, 50, -1);  // loaded on demand
    i16 out[2 * 256];
    AilRenderFrames(out, 256);
    TovStopSample(kTovEveryChannel);
  }
  return 0;
}
