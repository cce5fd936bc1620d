// The file callbacks and the names of the library's files.
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "tov_internal.h"

// Both stay null until TovSetFileCallbacks installs them as a pair; TovFileSize and TovFileRead
// record an error until then.
TovReadFn gTovRead = nullptr;
TovSizeFn gTovSize = nullptr;

namespace {

constexpr const char* kModule = "File";

i32 DefaultRead(const char* path, void* buffer, u32 size) {
  std::FILE* f = OpenGameFile(path, "rb");
  if (f == nullptr) {
    TovRecordError(kModule, kTovErrCannotOpen);
    return 0;
  }
  const std::size_t got = std::fread(buffer, 1, size, f);
  std::fclose(f);
  // A file shorter than asked is a failure, although the buffer may already hold the bytes that
  // were read.
  if (got != size) {
    TovRecordError(kModule, kTovErrShortRead);
    return 0;
  }
  return 1;
}

u32 DefaultSize(const char* path) {
  std::FILE* f = OpenGameFile(path, "rb");
  if (f == nullptr) {
    TovRecordError(kModule, kTovErrCannotOpen);
    return 0;
  }
  // Starting at -1 lets a failed seek and a failed ftell share one error path, while an empty file
  // still answers 0 with no error recorded here.
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fclose(f);
  if (size < 0) {
    TovRecordError(kModule, kTovErrSeekEnd);
    return 0;
  }
  return static_cast<u32>(size);
}

// Indexed directly by file kind, so the order here must follow the kind values; TovMakeFileName
// bounds the index.
constexpr const char* kExtensions[] = {".tov", ".bnk", ".xmi", ".tlk"};

const char* FolderOf(u32 kind) {
  switch (kind) {
    case kTovSampleFile:
    case kTovBankFile: return gTovConfig.bankFolder;
    case kTovXmiFile: return gTovConfig.xmiFolder;
    default: return gTovConfig.streamFolder;
  }
}

}  // namespace

u32 TovSetFileCallbacks(TovReadFn read, TovSizeFn size) {
  if (read == nullptr || size == nullptr) {
    TovRecordError(kModule, kTovErrNoFileCallbacks, 2);
    return 0;
  }
  gTovRead = read;
  gTovSize = size;
  return 1;
}

bool TovInstallDefaultFileCallbacks() { return TovSetFileCallbacks(&DefaultRead, &DefaultSize) == 1; }

// Adds no separator, so the folder must end in its own. out must hold kTovNameSize bytes; a result
// that does not fit becomes an empty path, which TovFileSize and TovFileRead refuse.
bool TovJoinPath(const char* folder, const char* name, char* out) {
  const int n = std::snprintf(out, kTovNameSize, "%s%s", folder, name);
  if (n < 0 || static_cast<u32>(n) >= kTovNameSize) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool TovMakeFileName(u32 kind, u32 number, char* out) {
  // Emptied first so that a refused kind also leaves an empty path.
  out[0] = '\0';
  if (kind > kTovTalkFile) {
    TovRecordError(kModule, kTovErrUnknownFileKind);
    return false;
  }
  char name[32];
  // Kind 0 with number 7 gives "7.tov".
  std::snprintf(name, sizeof name, "%u%s", number, kExtensions[kind]);
  return TovJoinPath(FolderOf(kind), name, out);
}

u32 TovFileSize(const char* path) {
  if (gTovSize == nullptr) {
    TovRecordError(kModule, kTovErrNoFileCallbacks, 2);
    return 0;
  }
  if (path[0] == '\0') return 0;  // a name that did not fit: cannot be opened
  const u32 size = gTovSize(path);
  // A size of 0 with no error on record passes as an empty file.
  if (size == 0 && TovGetErrorRecord()->number != 0) TovRecordError(kModule, kTovErrNoSize);
  return size;
}

bool TovFileRead(const char* path, void* buffer, u32 size) {
  if (gTovRead == nullptr) {
    TovRecordError(kModule, kTovErrNoFileCallbacks, 2);
    return false;
  }
  if (path[0] == '\0') return false;
  if (gTovRead(path, buffer, size) != 0) return true;
  if (TovGetErrorRecord()->number != 0) TovRecordError(kModule, kTovErrCannotRead);
  return false;
}
