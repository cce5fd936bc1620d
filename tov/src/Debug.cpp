// The library's own last-resort prints: the fatal line and a short debug line.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "tov_internal.h"

namespace {

constexpr std::size_t kDebugLineSize = 80;  // 79 characters

}  // namespace

void TovFatalError() {
  const TovErrorRec* e = TovGetErrorRecord();
  std::fprintf(stderr, "%s Error, Module: %s Line: %ld Error Number: %ld)\n", kTovBanner,
               e->module != nullptr ? e->module : "", static_cast<long>(e->line), static_cast<long>(e->number));
  // The recorded number becomes the exit status, and control never returns to the caller.
  std::exit(e->number);
}

void LocalDebugf(const char* format, ...) {
  char line[kDebugLineSize];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Only a negative result is a failure. A 200-character text gives n = 200 and is still printed,
  // cut to its first 79 characters; no newline is added.
  if (n < 0) {
    std::fputs("ERROR: vsprintf() returned EOF in LocalDebugf()", stdout);
    return;
  }
  std::fputs(line, stdout);
}
