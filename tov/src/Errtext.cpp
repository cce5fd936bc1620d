// Error explanations from the message file "toverror.txt": a language, a line-break character,
// the caption and one message per error number, all found in that order.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/files.h"
#include "platform/window.h"
#include "tov_internal.h"

namespace {

constexpr u32 kLineSize = 512;
constexpr u32 kKeySize = 32;
constexpr u32 kValueSize = 512;
constexpr u32 kCaptionSize = 128;
constexpr char kComment = ';';
constexpr const char* kMessageFile = "toverror.txt";

// Borrows the file: FindKey reads on from wherever the last search stopped, and whoever opened the
// file closes it.
struct ReaderRec {
  std::FILE* file;
  bool broken;  // a line too long for the buffer ends the reading
};

// The next line whose key is the one asked; false at the end of the file.
bool FindKey(ReaderRec& r, const char* wanted, char* value) {
  char line[kLineSize + 2];
  char key[kKeySize];
  while (!r.broken && std::fgets(line, sizeof line, r.file) != nullptr) {
    const std::size_t n = std::strlen(line);
    // The count includes the newline, so 511 characters plus newline pass and 512 plus newline do
    // not. The buffer is two bytes larger than the limit so that the excess can be seen.
    if (n > kLineSize) {
      r.broken = true;
      return false;
    }
    // A last line without a newline is accepted, since fgets has met the end of the file by then.
    if (std::strchr(line, '\n') == nullptr && !std::feof(r.file)) {
      r.broken = true;
      return false;
    }
    if (!TovReadKeyValue(line, kComment, key, kKeySize, value, kValueSize)) continue;
    if (strcasecmp(key, wanted) == 0) return true;
  }
  return false;
}

}  // namespace

bool TovFormatErrorMessage(const char* path, i32 number, char* caption, u32 captionSize, char* text,
                           u32 textSize) {
  std::FILE* f = OpenGameFile(path, "rb");
  if (f == nullptr) return false;
  const bool found = TovFormatErrorMessageFrom(f, number, caption, captionSize, text, textSize);
  std::fclose(f);
  return found;
}

// Leaves f open for the caller, and writes caption and text only once all four keys are found.
bool TovFormatErrorMessageFrom(std::FILE* f, i32 number, char* caption, u32 captionSize, char* text,
                               u32 textSize) {
  if (f == nullptr || caption == nullptr || text == nullptr || captionSize == 0 || textSize == 0) return false;
  ReaderRec r{f, false};
  char language[kValueSize];
  char cr[kValueSize];
  char title[kValueSize];
  char message[kValueSize];
  char key[kKeySize + 16];
  // The searches never rewind, so "cr" must stand below "language" in the file, the caption below
  // that and the message below the caption.
  bool found = FindKey(r, "language", language) && FindKey(r, "cr", cr);
  if (found) {
    std::snprintf(key, sizeof key, "%.31s0", language);
    found = FindKey(r, key, title);
  }
  if (found) {
    // With language "eng", the caption key is "eng0" and error 12 is looked up as "eng12".
    std::snprintf(key, sizeof key, "%.31s%d", language, number);
    found = FindKey(r, key, message);
  }
  if (!found) return false;
  // Only the first character of the "cr" value counts; each one in the message becomes a newline.
  const char lineBreak = cr[0];
  if (lineBreak != '\0')
    for (char* c = message; *c != '\0'; ++c)
      if (*c == lineBreak) *c = '\n';
  std::snprintf(caption, captionSize < kCaptionSize ? captionSize : kCaptionSize, "%.127s", title);
  std::snprintf(text, textSize, "%s\n\n%s", kTovBanner, message);
  return true;
}

// Answers 1 once the box has been put up, 0 when the file or one of its keys was not found.
u32 TovReportError(i32 number) {
  char caption[kCaptionSize];
  char text[kValueSize + 64];
  if (!TovFormatErrorMessage(kMessageFile, number, caption, sizeof caption, text, sizeof text)) return 0;
  MessageBox(text, caption);
  return 1;
}
