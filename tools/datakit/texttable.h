// The text-table writer: lines joined with CR LF, every line ended, the last one too.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

namespace datakit {

// The program's line reader stops at an empty line or a NUL and keeps at most 2,047 characters,
// so a line that is empty, too long or holds a control character is a kit bug: it aborts.
std::vector<u8> WriteTextTable(const std::vector<std::string>& lines);

}  // namespace datakit
