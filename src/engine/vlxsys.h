// The archive system and the data-file loader: one archive per file extension
// ("DATA\<ext>.VLX"), an extension index ("DATA\EXT.IDX") and a file index ("DATA\VLXDATA.IDX");
// a name not in the archives is looked for loose, then on the CD drive.
#pragma once

#include <cstddef>

#include "engine/types.h"

inline constexpr u32 kVlxNameSize = 8;        // base names and extensions: zero-padded, no terminator
inline constexpr u32 kVlxExtensionSize = 9;   // GetExtension's output: 8 characters and a NUL
inline constexpr u32 kVlxFileIndexHeader = 4;  // VLXDATA.IDX starts with 4 bytes that are not read
inline constexpr u32 kVlxReadChunk = 65534;

#pragma pack(push, 1)
// One entry of EXT.IDX: the file-index entries first..last (inclusive) have this extension.
struct VlxExtRec {
  char ext[kVlxNameSize];
  u32 first;
  u32 last;
};
// One entry of VLXDATA.IDX: a file of an archive.
struct VlxIndexRec {
  char name[kVlxNameSize];  // upper case
  u32 size;
  u32 offset;
};
#pragma pack(pop)
static_assert(sizeof(VlxExtRec) == 16 && offsetof(VlxExtRec, first) == 8 && offsetof(VlxExtRec, last) == 12);
static_assert(sizeof(VlxIndexRec) == 16 && offsetof(VlxIndexRec, size) == 8 && offsetof(VlxIndexRec, offset) == 12);

// The read callback: size bytes at offset of the file at path (size -1: the whole file) into
// buffer, or into a new heap block when buffer is null; null on failure.
using VlxReadFn = u8* (*)(const char* path, i32 offset, i32 size, void* buffer);
// The free callback: returns a block the read callback allocated.
using VlxFreeFn = u32 (*)(void* block);

extern u8 gVlxOn;            // 1 when both indexes are loaded and sound
extern u8* gExtIndex;        // the whole EXT.IDX (a heap block)
extern u32 gExtIndexSize;
extern u8* gFileIndex;       // the whole VLXDATA.IDX (a heap block)
extern u32 gFileIndexSize;
extern VlxReadFn gVlxRead;
extern VlxFreeFn gVlxFree;
extern u32 gLastReadSize;    // bytes read by the last call of VlxReadFile

// The two indexes as they lie in memory; what the lookups and the index check work on.
struct VlxIndexView {
  const u8* ext;
  u32 extSize;
  const u8* files;
  u32 filesSize;
};

// Checks an index pair: every extension's range lies inside the file index and no size or
// offset exceeds the signed range. False with the reason in why (at least 128 bytes).
bool CheckVlxIndexes(const VlxIndexView& view, char* why, u32 whyCap);
// The file-index entry of name; false when it is not listed. Extensions compare without case;
// an extension that is not listed (or longer than 8 characters) searches the whole file index.
bool FindVlxEntry(const VlxIndexView& view, const char* name, VlxIndexRec* out);

// Loads both indexes (program folder, else the CD drive) and turns the system on when both
// are there and sound. Does nothing when already on. Answers gVlxOn.
bool InitVlx(VlxReadFn read, VlxFreeFn free);
// Releases the indexes and turns the system off (start-up may then init it again).
void CloseVlx();

u8* VlxReadFile(const char* path, i32 offset, i32 size, void* buffer);
u32 VlxFreeFile(void* block);

i32 VlxFirstIndex(const char* name);
i32 VlxLastIndex(const char* name);
i32 VlxGetFileSize(const char* name);
i32 VlxGetFileOffset(const char* name);

// Reads an archived file into buffer (at most capacity bytes), or into a new heap block when
// buffer is null; null when it is not archived, does not fit or cannot be read whole.
u8* VlxLoad(const char* name, void* buffer, u32 capacity);

// The characters after the first '.', at most 8 (empty without a dot); out holds 9 bytes.
void GetExtension(const char* name, char* out);
// At most 8 characters before the first '.', zero-filled to 8 bytes (no terminator).
void GetBaseName8(const char* name, char* out);
// The size of a file on disk; -1 when it cannot be opened.
i32 GetDiskFileSize(const char* path);

// The one loader: with a buffer the file must be archived and fit in capacity bytes (else a
// fatal error naming it and the caller); without one (capacity ignored) the archives, then the
// loose file, then the CD drive's data folder, into a new heap block the caller frees, or null.
u8* LoadDataFile(const char* name, void* buffer, u32 capacity, u32 line, const char* module);
// The bytes of a block LoadDataFile has just returned without a buffer: what the read left,
// bounded by the block itself (a loose file's size is not in the archive index).
u32 LoadedDataSize(const u8* block);
