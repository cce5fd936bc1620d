/*
 * Writes the debug log, ends the program on fatal errors, shows message boxes and supplies small
 * helpers for text lines and paths. Every DebugPrint leaves its text in gFatalContext, which
 * FatalError falls back on when its own message is blank. Log entries reach the file only while
 * gDebugMode is set, and from there the on-screen lines if gDebugLinesShown is set. ReadTextLine
 * and ReadMemLine both return their line in gScratchText, so it must be used or copied before the
 * next read.
 */
#include "engine/debuglog.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "platform/files.h"
#include "platform/window.h"

char gScratchText[kScratchTextSize];
char gMessageText[kMessageTextSize];
char gDebugLines[kDebugLineCount][kDebugLineSize];
u8 gDebugLinesShown = 0;
void (*gFatalShutdownHook)() = nullptr;
void (*gFatalErrorTestHook)(const char* message) = nullptr;

namespace {

constexpr const char* kFallbackLogPath = "c:\\debug.txt";
constexpr std::size_t kLogEntrySize = 4096;
constexpr std::size_t kFatalContextSize = 256;
constexpr u32 kMessageBoxCaptionText = 73;  // gTempText entry

// What was last being done, for a fatal error that comes without a message.
char gFatalContext[kFatalContextSize];
bool gFatalErrorRunning = false;

void NoteContext(const char* text) {
  std::size_t n = CopyText(gFatalContext, text);
  while (n > 0 && (gFatalContext[n - 1] == '\n' || gFatalContext[n - 1] == '\r')) gFatalContext[--n] = '\0';
}

// The first empty slot takes the text. When all are full, the lines move up by one, the oldest is
// lost and the newest goes last.
void AddDebugLine(const char* text) {
  u32 line = 0;
  while (line < kDebugLineCount && gDebugLines[line][0] != '\0') ++line;
  if (line == kDebugLineCount) {
    std::memmove(gDebugLines[0], gDebugLines[1], sizeof gDebugLines[0] * (kDebugLineCount - 1));
    line = kDebugLineCount - 1;
  }
  CopyText(gDebugLines[line], text);
  gRedrawNeeded = 1;  // the tail is drawn at the end of every redraw
}

// The log in the program folder, else "c:\debug.txt".
std::FILE* OpenLogFile(const char* mode) {
  char path[kInstallPathSize + 16];
  // The file name is appended directly, so gInstallPath has to end with its separator.
  std::snprintf(path, sizeof path, "%sdebug.txt", gInstallPath);
  std::FILE* file = OpenGameFile(path, mode);
  return file != nullptr ? file : OpenGameFile(kFallbackLogPath, mode);
}

// Opening and closing the file for each entry means earlier entries are already written out if the
// program dies. If no log can be opened, the on-screen lines are not updated either.
void WriteLogEntry(const char* text) {
  std::FILE* file = OpenLogFile("a");
  if (file == nullptr) return;
  std::fputs(text, file);
  std::fclose(file);
  if (gDebugLinesShown != 0) AddDebugLine(text);
}

// The fatal message as one line: line ends and tabs become spaces, trailing ones dropped.
void WriteFatalLine(const char* message) {
  char line[kLogEntrySize];
  std::size_t n = CopyText(line, message);
  for (std::size_t i = 0; i < n; ++i)
    if (line[i] == '\n' || line[i] == '\r' || line[i] == '\t') line[i] = ' ';
  while (n > 0 && line[n - 1] == ' ') line[--n] = '\0';
  std::size_t start = 0;
  while (line[start] == ' ') ++start;
  // "\tNo map\n" is printed as "No map"; a message of nothing but blanks gives way to the last
  // noted context, if there is one.
  if (line[start] != '\0')
    std::fprintf(stderr, "korvan: fatal error: %s\n", line + start);
  else if (gFatalContext[0] != '\0')
    std::fprintf(stderr, "korvan: fatal error at: %s\n", gFatalContext);
  else
    std::fprintf(stderr, "korvan: fatal error\n");
  std::fflush(stderr);
}

// True without SDL video or with its "dummy" driver, where nobody could see or close a box.
bool IsHeadless() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

// Opening with "w" empties the log of the previous run; later entries are appended. With debugging
// off there is nothing to open, which counts as success.
bool OpenDebugLog() {
  if (gDebugMode == 0) return true;
  std::FILE* file = OpenLogFile("w");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void DebugPrint(const char* fmt, ...) {
  char text[kLogEntrySize];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  // Noted even when logging is off, so a fatal error can still tell what came last.
  NoteContext(text);
  if (gDebugMode != 0) WriteLogEntry(text);
}

void SetFatalContext(const char* fmt, ...) {
  char text[kFatalContextSize];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  NoteContext(text);
}

void FatalError(const char* fmt, ...) {
  char message[kLogEntrySize];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(message, sizeof message, fmt, args);
  va_end(args);
  // Calling WriteLogEntry rather than DebugPrint leaves gFatalContext alone, so WriteFatalLine can
  // still report what was going on before.
  if (gDebugMode != 0) WriteLogEntry(message);
  WriteFatalLine(message);
  if (gFatalErrorTestHook != nullptr) gFatalErrorTestHook(message);
  // A fatal error inside the shut-down must not start it again.
  if (!gFatalErrorRunning) {
    // Set before the hook runs, so that a FatalError raised inside it skips the hook and goes
    // straight to the exit.
    gFatalErrorRunning = true;
    if (gFatalShutdownHook != nullptr) gFatalShutdownHook();
  }
  std::exit(kFatalExitCode);
}

void ShowMessageBox(const char* text) {
  if (text == nullptr) text = "";
  const char* caption = gTempText[kMessageBoxCaptionText] != nullptr ? gTempText[kMessageBoxCaptionText] : "";
  if (IsHeadless()) {
    DebugPrint("Message box (%s): %s\n", caption, text);
    return;
  }
  // The game draws its own cursor; the system's is wanted over the system's box.
  ShowCursor(true);
  MessageBox(text, caption);
  ShowCursor(false);
}

// Unlike ShowMessageBox, this still calls MessageBox when headless, because the caller needs its
// answer.
i32 AskMessageBox(const char* text, const char* caption, u32 type) {
  if (IsHeadless()) DebugPrint("Message box (%s): %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  ShowCursor(true);
  const i32 answer = MessageBox(text, caption, type);
  ShowCursor(false);
  return answer;
}

// False means nothing was left to read; an empty line gives true with empty text, and a last line
// without a line end still counts. Overlong lines are read to their end but only the part that
// fits is kept.
bool ReadTextLine(std::FILE* file) {
  gScratchText[0] = '\0';
  if (file == nullptr) return false;
  std::size_t kept = 0;
  bool readAny = false;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    readAny = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    if (kept + 1 < kScratchTextSize) gScratchText[kept++] = static_cast<char>(c);
  }
  gScratchText[kept] = '\0';
  return readAny;
}

// Returns how far to move on to the next line, assuming CR LF endings: "abc\r\ndef" gives 3 + 2 =
// 5, the offset of 'd'. The result is 0 for an empty line and for text that ends without '\n',
// though gScratchText then holds that last piece.
u32 ReadMemLine(const char* text, u32 available) {
  gScratchText[0] = '\0';
  if (text == nullptr) return 0;
  u32 length = 0;
  std::size_t kept = 0;
  for (u32 i = 0; i < available; ++i) {
    const char c = text[i];
    if (c == '\0') break;
    if (c == '\n') {
      gScratchText[kept] = '\0';
      return length == 0 ? 0 : length + 2;
    }
    if (c == '\r') continue;
    // Counts characters that no longer fit as well, so the step to the next line stays right for
    // overlong lines.
    ++length;
    if (kept + 1 < kScratchTextSize) gScratchText[kept++] = c;
  }
  gScratchText[kept] = '\0';
  return 0;
}

// Drops only the extension and keeps the folder: "data\map.scn" becomes "data\map". The dot is
// searched for after the last backslash, so "v1.2\map" stays whole. Results too long for `out` are
// cut to cap - 1 characters.
void CopyBaseName(const char* path, char* out, std::size_t cap) {
  if (out == nullptr || cap == 0) return;
  if (path == nullptr) {
    out[0] = '\0';
    return;
  }
  const char* name = std::strrchr(path, '\\');
  name = name != nullptr ? name + 1 : path;
  const char* dot = std::strrchr(name, '.');
  const std::size_t length = dot != nullptr ? static_cast<std::size_t>(dot - path) : std::strlen(path);
  const std::size_t n = length < cap - 1 ? length : cap - 1;
  std::memcpy(out, path, n);
  out[n] = '\0';
}

void StripFolder(char* path) {
  if (path == nullptr) return;
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return;
  // The two ranges can overlap, hence memmove; the extra 1 moves the terminator along.
  std::memmove(path, slash + 1, std::strlen(slash + 1) + 1);
}

void ShutDownProgram() {
  if (gFatalShutdownHook != nullptr) gFatalShutdownHook();
}
