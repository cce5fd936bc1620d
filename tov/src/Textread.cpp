// The key-and-value text reader: "[key] [value]" lines, comments and blank lines skipped.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "tov_internal.h"

namespace {

// The text between the bracket at open and its closing bracket; false without both.
bool Bracketed(const char* open, char* out, u32 size, const char** after) {
  if (open == nullptr || *open != '[') return false;
  const char* close = std::strchr(open + 1, ']');
  if (close == nullptr) return false;
  const std::size_t n = static_cast<std::size_t>(close - open - 1);
  // The terminator needs a byte too, so a size of 8 takes at most 7 characters; longer text fails
  // instead of being cut.
  if (n >= size) return false;
  std::memcpy(out, open + 1, n);
  out[n] = '\0';
  *after = close + 1;
  return true;
}

}  // namespace

bool TovReadKeyValue(const char* line, char comment, char* key, u32 keySize, char* value, u32 valueSize) {
  if (line == nullptr || key == nullptr || value == nullptr || keySize == 0 || valueSize == 0) return false;
  key[0] = '\0';
  value[0] = '\0';
  if (line[0] == comment) return false;
  const char* open = std::strchr(line, '[');
  if (open == nullptr) return false;
  char text[512];
  // The comment cut below writes into the text, so it works on a copy, which keeps at most 511
  // characters from the first bracket.
  std::strncpy(text, open, sizeof text - 1);
  text[sizeof text - 1] = '\0';
  // The cut applies inside brackets too: with ';' as the comment, "[a;b]" loses its closing
  // bracket and the line is refused.
  if (char* cut = std::strchr(text, comment); cut != nullptr && comment != '\0') *cut = '\0';
  const char* after = nullptr;
  if (!Bracketed(text, key, keySize, &after)) return false;
  for (char* c = key; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  const char* second = std::strchr(after, '[');
  const char* rest = nullptr;
  // A missing or oversized value still succeeds with an empty string, so "[rate]" gives the key
  // RATE and no value.
  if (!Bracketed(second, value, valueSize, &rest)) value[0] = '\0';
  return true;
}

long TovReadNumber(const char* line) {
  if (line == nullptr) return 0;
  const char* c = line;
  while (*c != '\0' && !std::isdigit(static_cast<unsigned char>(*c))) ++c;
  if (*c == '\0') return 0;
  // The minus counts only directly before the first digit: "x -12" gives -12, but "- 5" gives 5.
  const bool negative = c > line && c[-1] == '-';
  long value = 0;
  if (c[0] == '0' && (c[1] == 'x' || c[1] == 'X')) {
    value = std::strtol(c + 2, nullptr, 16);
  } else {
    // The fixed base makes "010" read as 10, not as octal.
    value = std::strtol(c, nullptr, 10);
  }
  return negative ? -value : value;
}
