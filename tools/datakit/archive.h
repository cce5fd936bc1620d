// The archives of the game folder: every kit file placed Archive or Both goes into the archive
// of its extension ("DATA\<ext>.VLX"), listed in "DATA\VLXDATA.IDX" and "DATA\EXT.IDX".
#pragma once

#include <vector>

#include "kit.h"

namespace datakit {

// The index files and the archives, in a fixed order: extensions sorted, and within each the
// base names sorted. A file name that the archive cannot hold (a base or an extension of more
// than 8 characters, none, or two files of one name) is a kit bug and aborts.
std::vector<FileEntry> BuildArchives(const Kit& kit);

// The kit's files followed by the archives made of them: what the game folder receives.
std::vector<FileEntry> FilesWithArchives(const Kit& kit);

}  // namespace datakit
