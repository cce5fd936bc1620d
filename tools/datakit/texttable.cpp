/*
 * Joins lines into CR LF text, checking each first, and ends the run with a message at the first
 * unfit one.
 */
#include "texttable.h"

#include <cstdio>
#include <cstdlib>

namespace datakit {
namespace {

constexpr std::size_t kMaxLine = 2047;

bool IsWritableLine(const std::string& line) {
  if (line.empty() || line.size() > kMaxLine) return false;
  // Read as unsigned, bytes from 128 up pass; as signed characters they would be negative and
  // fail.
  for (unsigned char c : line)
    if (c < 32) return false;
  return true;
}

}  // namespace

std::vector<u8> WriteTextTable(const std::vector<std::string>& lines) {
  std::vector<u8> file;
  for (const std::string& line : lines) {
    if (!IsWritableLine(line)) {
      std::fprintf(stderr, "datakit: text line \"%s\" cannot be read back (empty, too long or a control byte)\n",
                   line.c_str());
      std::abort();
    }
    file.insert(file.end(), line.begin(), line.end());
    file.push_back('\r');
    file.push_back('\n');
  }
  return file;
}

}  // namespace datakit
