// The file callbacks the program registers: whole-file reads through the audio layer.
#include "tov_internal.h"

i32 TovAilFileRead(const char* path, void* buffer, u32 size) { return AIL_file_read(path, buffer, size) ? 1 : 0; }

u32 TovAilFileSize(const char* path) { return AIL_file_size(path); }
