/*
 * Finds a data file by name in two in-memory indexes and reads its bytes out of the archive for
 * its extension. InitVlx loads and checks both indexes through the caller's read callback and sets
 * gVlxOn; until then the archive lookups fail. A lookup narrows the file index to the extension's
 * range, scans it for the base name, and hands the size and offset found to the read callback.
 * LoadDataFile sits on top and, when it is given no buffer, falls back to loose files read
 * directly with VlxReadFile. gLastReadSize carries the byte count of the latest VlxReadFile from
 * one call to the next, so it must be used before another read.
 */
#include "engine/vlxsys.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "platform/files.h"

u8 gVlxOn = 0;
u8* gExtIndex = nullptr;
u32 gExtIndexSize = 0;
u8* gFileIndex = nullptr;
u32 gFileIndexSize = 0;
VlxReadFn gVlxRead = nullptr;
VlxFreeFn gVlxFree = nullptr;
u32 gLastReadSize = 0;

namespace {

constexpr const char* kModule = "vlxsys";
constexpr u32 kVlxEntrySize = 16;
constexpr u32 kPathSize = kInstallPathSize + 64;

// A trailing partial entry is dropped: 40 bytes hold two entries, and the last 8 bytes are
// ignored.
u32 ExtCount(const VlxIndexView& view) { return view.ext != nullptr ? view.extSize / kVlxEntrySize : 0; }

u32 FileCount(const VlxIndexView& view) {
  if (view.files == nullptr || view.filesSize < kVlxFileIndexHeader) return 0;
  return (view.filesSize - kVlxFileIndexHeader) / kVlxEntrySize;
}

// Copied out bytewise because the index is a plain byte block with no promised alignment. The
// caller keeps i below ExtCount.
VlxExtRec ExtAt(const VlxIndexView& view, u32 i) {
  VlxExtRec rec;
  std::memcpy(&rec, view.ext + i * kVlxEntrySize, sizeof rec);
  return rec;
}

VlxIndexRec FileAt(const VlxIndexView& view, u32 i) {
  VlxIndexRec rec;
  std::memcpy(&rec, view.files + kVlxFileIndexHeader + i * kVlxEntrySize, sizeof rec);
  return rec;
}

VlxIndexView CurrentView() { return {gExtIndex, gExtIndexSize, gFileIndex, gFileIndexSize}; }

// Compares without case up to the shared NUL, so bytes stored after it do not matter. An extension
// of the full eight characters has no NUL and matches by reaching the end of the loop.
bool SameExtension(const char* stored, const char* wanted) {
  for (u32 i = 0; i < kVlxNameSize; ++i) {
    if (std::toupper(static_cast<unsigned char>(stored[i])) != std::toupper(static_cast<unsigned char>(wanted[i])))
      return false;
    if (wanted[i] == '\0') return true;
  }
  return true;
}

// The range of file-index entries that may hold the name's extension: the listed one, or the
// whole index. False when the index is empty.
bool ExtensionRange(const VlxIndexView& view, const char* name, u32* first, u32* last) {
  const u32 files = FileCount(view);
  // Must come before files - 1, which would wrap to 4294967295 for an empty index.
  if (files == 0) return false;
  *first = 0;
  *last = files - 1;
  // The first dot counts, so "MAP.TAR.GZ" has the extension "TAR.GZ".
  const char* dot = std::strchr(name, '.');
  const char* ext = dot != nullptr ? dot + 1 : "";
  // Too long for a stored extension and for padded; the whole-index range set above stands.
  if (std::strlen(ext) > kVlxNameSize) return true;
  char padded[kVlxNameSize + 1] = {};
  std::memcpy(padded, ext, std::strlen(ext));
  for (u32 i = 0; i < ExtCount(view); ++i) {
    const VlxExtRec rec = ExtAt(view, i);
    if (!SameExtension(rec.ext, padded)) continue;
    // FindVlxEntry accepts views that CheckVlxIndexes has not seen, so the range is tested again
    // before FileAt reads through it.
    if (rec.first > rec.last || rec.last >= files) return false;
    *first = rec.first;
    *last = rec.last;
    return true;
  }
  return true;
}

bool FindCurrent(const char* name, VlxIndexRec* out) {
  return gVlxOn != 0 && name != nullptr && FindVlxEntry(CurrentView(), name, out);
}

// Reads one index whole: the program folder's DATA folder, else the CD drive's.
u8* ReadIndex(const char* fileName, u32* size) {
  char path[kPathSize];
  std::snprintf(path, sizeof path, "%sDATA\\%s", gInstallPath, fileName);
  // Size -1 with a null buffer asks for the whole file in a new block. The size stored below comes
  // from gLastReadSize, so the callback has to maintain it as VlxReadFile does.
  u8* block = gVlxRead(path, 0, -1, nullptr);
  if (block == nullptr && gRunningFromCd == 0) {
    std::snprintf(path, sizeof path, "%c:\\DATA\\%s", gCdDriveLetter, fileName);
    block = gVlxRead(path, 0, -1, nullptr);
  }
  *size = block != nullptr ? gLastReadSize : 0;
  return block;
}

void FreeIndexes() {
  // The callback is still null if InitVlx was never given one. Clearing the pointers afterwards
  // lets a second call free nothing.
  if (gVlxFree != nullptr) {
    if (gExtIndex != nullptr) gVlxFree(gExtIndex);
    if (gFileIndex != nullptr) gVlxFree(gFileIndex);
  }
  gExtIndex = gFileIndex = nullptr;
  gExtIndexSize = gFileIndexSize = 0;
}

// On some systems a directory can be opened for reading, and its seek position would then pass for
// a file size.
bool IsRegularFile(std::FILE* file) {
  struct stat info{};
  return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

// Returns the bytes actually read, stopping at the first short read. For 150000 bytes the requests
// are 65534, 65534 and 18932.
u32 ReadChunks(std::FILE* file, u8* into, u32 size) {
  u32 total = 0;
  while (total < size) {
    const u32 want = size - total < kVlxReadChunk ? size - total : kVlxReadChunk;
    const std::size_t got = std::fread(into + total, 1, want, file);
    total += static_cast<u32>(got);
    if (got < want) break;
  }
  return total;
}

// A loose file in the working folder, else in the CD drive's data folder.
u8* LoadLooseFile(const char* name) {
  // A loose file that exists but cannot be read gives null here; the CD drive is tried only when
  // no size can be obtained for the local one.
  if (GetDiskFileSize(name) >= 0) return VlxReadFile(name, 0, -1, nullptr);
  if (gRunningFromCd != 0) return nullptr;
  char path[kPathSize];
  std::snprintf(path, sizeof path, "%c:\\data\\%s", gCdDriveLetter, name);
  if (GetDiskFileSize(path) < 0) return nullptr;
  return VlxReadFile(path, 0, -1, nullptr);
}

}  // namespace

bool CheckVlxIndexes(const VlxIndexView& view, char* why, u32 whyCap) {
  if (view.ext == nullptr || view.extSize == 0) {
    std::snprintf(why, whyCap, "EXT.IDX is empty");
    return false;
  }
  if (view.files == nullptr || view.filesSize < kVlxFileIndexHeader) {
    std::snprintf(why, whyCap, "VLXDATA.IDX is shorter than its header");
    return false;
  }
  const u32 files = FileCount(view);
  for (u32 i = 0; i < ExtCount(view); ++i) {
    const VlxExtRec rec = ExtAt(view, i);
    // Ranges are inclusive: with 10 files, 0..9 passes and 3..10 is refused. With no files, every
    // listed range fails.
    if (rec.first > rec.last || rec.last >= files) {
      std::snprintf(why, whyCap, "EXT.IDX entry %lu lists files %lu..%lu of %lu", static_cast<unsigned long>(i),
                    static_cast<unsigned long>(rec.first), static_cast<unsigned long>(rec.last),
                    static_cast<unsigned long>(files));
      return false;
    }
  }
  for (u32 i = 0; i < files; ++i) {
    const VlxIndexRec rec = FileAt(view, i);
    // Sizes and offsets are later passed as i32, where a negative value means failure or, for a
    // size, the whole file.
    if (rec.size > INT32_MAX || rec.offset > INT32_MAX) {
      std::snprintf(why, whyCap, "VLXDATA.IDX entry %lu has size %lu at offset %lu", static_cast<unsigned long>(i),
                    static_cast<unsigned long>(rec.size), static_cast<unsigned long>(rec.offset));
      return false;
    }
  }
  return true;
}

bool FindVlxEntry(const VlxIndexView& view, const char* name, VlxIndexRec* out) {
  u32 first = 0, last = 0;
  if (name == nullptr || !ExtensionRange(view, name, &first, &last)) return false;
  char base[kVlxNameSize];
  GetBaseName8(name, base);
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (u32 i = first; i <= last; ++i) {
    const VlxIndexRec rec = FileAt(view, i);
    // All eight bytes are compared, padding included, so "MAP" does not match "MAP1". Stored names
    // are not converted and must already be upper case. The first match in the range wins.
    if (std::memcmp(rec.name, base, kVlxNameSize) != 0) continue;
    if (out != nullptr) *out = rec;
    return true;
  }
  return false;
}

bool InitVlx(VlxReadFn read, VlxFreeFn free) {
  if (gVlxOn != 0) return true;
  // Stored before the indexes are read because ReadIndex and FreeIndexes go through these globals.
  gVlxRead = read;
  gVlxFree = free;
  if (read == nullptr || free == nullptr) return false;
  gExtIndex = ReadIndex("EXT.IDX", &gExtIndexSize);
  gFileIndex = ReadIndex("VLXDATA.IDX", &gFileIndexSize);
  // This text is kept when an index is null, since CheckVlxIndexes is then skipped and writes no
  // reason.
  char why[128] = "an index is missing";
  if (gExtIndex != nullptr && gFileIndex != nullptr && CheckVlxIndexes(CurrentView(), why, sizeof why)) {
    gVlxOn = 1;
    return true;
  }
  DebugPrint("Archive indexes refused: %s.\n", why);
  FreeIndexes();
  return false;
}

void CloseVlx() {
  FreeIndexes();
  gVlxOn = 0;
}

u8* VlxReadFile(const char* path, i32 offset, i32 size, void* buffer) {
  // Cleared first, so a call that fails before reading leaves 0 and not the count of an earlier
  // file.
  gLastReadSize = 0;
  const i32 fileSize = GetDiskFileSize(path);
  if (fileSize < 0 || offset < 0 || size < -1) return nullptr;
  // The rest of the file from offset: 1000 bytes at offset 100 gives 900. An offset past the end
  // gives a negative size, refused next.
  if (size == -1) size = fileSize - offset;
  // Added as i64 because two valid i32 values can overflow: 2000000000 + 500000000 exceeds the i32
  // range.
  if (size < 0 || static_cast<i64>(offset) + size > fileSize) {
    DebugPrint("\n\t%s holds %ld bytes; %ld bytes at offset %ld lie beyond its end.\n", path,
               static_cast<long>(fileSize), static_cast<long>(size), static_cast<long>(offset));
    SetFatalContext("%s is too short for its index", path);
    return nullptr;
  }
  std::FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return nullptr;
  u8* into = static_cast<u8*>(buffer);
  // An empty file still gets a block of its own, so that null keeps meaning failure.
  if (into == nullptr) into = static_cast<u8*>(MemAlloc(size > 0 ? static_cast<u32>(size) : 1, __LINE__, kModule));
  if (into == nullptr) {
    std::fclose(file);
    DebugPrint("No heap block of %ld bytes for %s.\n", static_cast<long>(size), path);
    SetFatalContext("no memory to load %s", path);
    return nullptr;
  }
  // For an empty file this sets the one allocated byte, which no read will fill.
  if (buffer == nullptr) std::memset(into, 0, size > 0 ? static_cast<std::size_t>(size) : 1);
  u32 got = 0;
  if (std::fseek(file, offset, SEEK_SET) == 0) got = ReadChunks(file, into, static_cast<u32>(size));
  std::fclose(file);
  gLastReadSize = got;
  // A partial read counts as failure. A new block is freed below, but a caller's buffer may keep
  // the bytes already read.
  if (got == static_cast<u32>(size)) return into;
  if (got == 0)
    DebugPrint("\n\tMaybe an error. I read 0 bytes from file %s.\n", path);
  else
    DebugPrint("\n\tI read %lu of %ld bytes from file %s.\n", static_cast<unsigned long>(got), static_cast<long>(size),
               path);
  SetFatalContext("cannot read %s", path);
  if (buffer == nullptr) Freemem(into, __LINE__, kModule);
  return nullptr;
}

u32 VlxFreeFile(void* block) { return Freemem(block, __LINE__, kModule); }

// With the system on, a failed lookup gives 0 here and -1 from VlxLastIndex, so a loop from first
// to last runs zero times. With it off, both give -1.
i32 VlxFirstIndex(const char* name) {
  if (gVlxOn == 0) return -1;
  u32 first = 0, last = 0;
  return name != nullptr && ExtensionRange(CurrentView(), name, &first, &last) ? static_cast<i32>(first) : 0;
}

i32 VlxLastIndex(const char* name) {
  if (gVlxOn == 0) return -1;
  u32 first = 0, last = 0;
  return name != nullptr && ExtensionRange(CurrentView(), name, &first, &last) ? static_cast<i32>(last) : -1;
}

i32 VlxGetFileSize(const char* name) {
  VlxIndexRec rec;
  // The cast cannot turn negative, because CheckVlxIndexes refused larger sizes before gVlxOn was
  // set.
  return FindCurrent(name, &rec) ? static_cast<i32>(rec.size) : -1;
}

i32 VlxGetFileOffset(const char* name) {
  VlxIndexRec rec;
  return FindCurrent(name, &rec) ? static_cast<i32>(rec.offset) : -1;
}

u8* VlxLoad(const char* name, void* buffer, u32 capacity) {
  VlxIndexRec rec;
  if (!FindCurrent(name, &rec)) return nullptr;
  // Checked here because the read callback receives no capacity and would write the full size.
  if (buffer != nullptr && rec.size > capacity) {
    DebugPrint("%s is %lu bytes; its buffer holds %lu.\n", name, static_cast<unsigned long>(rec.size),
               static_cast<unsigned long>(capacity));
    return nullptr;
  }
  char ext[kVlxExtensionSize];
  GetExtension(name, ext);
  // The extension comes from the requested name and becomes part of a path, so it is checked
  // before use.
  if (ext[0] != '\0' && !IsSafeFileName(ext)) return nullptr;
  char path[kPathSize];
  std::snprintf(path, sizeof path, "%sDATA\\%s.VLX", gInstallPath, ext);
  const i32 offset = static_cast<i32>(rec.offset), size = static_cast<i32>(rec.size);
  u8* data = gVlxRead(path, offset, size, buffer);
  if (data == nullptr && gRunningFromCd == 0) {
    std::snprintf(path, sizeof path, "%c:\\DATA\\%s.VLX", gCdDriveLetter, ext);
    data = gVlxRead(path, offset, size, buffer);
  }
  return data;
}

void GetExtension(const char* name, char* out) {
  out[0] = '\0';
  const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
  if (dot != nullptr) CopyText(out, kVlxExtensionSize, dot + 1);
}

// Names that differ only after the eighth character give the same result: "LONGFILE1.DAT" and
// "LONGFILE2.DAT" both become "LONGFILE".
void GetBaseName8(const char* name, char* out) {
  std::memset(out, 0, kVlxNameSize);
  for (u32 i = 0; name != nullptr && i < kVlxNameSize && name[i] != '\0' && name[i] != '.'; ++i) out[i] = name[i];
}

i32 GetDiskFileSize(const char* path) {
  std::FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return -1;
  long size = -1;
  if (IsRegularFile(file) && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  // A file over INT32_MAX bytes reports -1, just like a missing one.
  return size >= 0 && size <= INT32_MAX ? static_cast<i32>(size) : -1;
}

u8* LoadDataFile(const char* name, void* buffer, u32 capacity, u32 line, const char* module) {
  if (name == nullptr) return nullptr;
  if (buffer == nullptr) {
    if (u8* data = VlxLoad(name, nullptr, 0)) return data;
    u8* data = LoadLooseFile(name);
    if (data == nullptr) SetFatalContext("cannot load the data file %s (module %s, line %lu)", name, module,
                                         static_cast<unsigned long>(line));
    return data;
  }
  // A file loaded into a caller's buffer must be archived: never a loose file.
  const i32 size = VlxGetFileSize(name);
  // The sign is tested before the cast; otherwise -1 for an unlisted file would become 4294967295
  // and be reported as too large.
  if (size >= 0 && static_cast<u32>(size) > capacity)
    FatalError("File [%s] is %ld bytes; its buffer holds %lu. mod:%s line:%lu\n", name, static_cast<long>(size),
               static_cast<unsigned long>(capacity), module, static_cast<unsigned long>(line));
  if (size < 0 || VlxLoad(name, buffer, capacity) == nullptr)
    FatalError("Bad error above. Trying to load file [%s]. mod:%s line:%lu\n", name, module,
               static_cast<unsigned long>(line));
  return static_cast<u8*>(buffer);
}

u32 LoadedDataSize(const u8* block) {
  const u32 blockSize = GetMemBlockSize(block);
  // Keeps the unsigned subtraction below from wrapping.
  if (blockSize < kMemBlockOverhead) return 0;
  // The block may be larger than its data: an empty file has a one-byte block but gLastReadSize 0,
  // so the answer is 0.
  return gLastReadSize < blockSize - kMemBlockOverhead ? gLastReadSize : blockSize - kMemBlockOverhead;
}
