// The developer log and its on-screen tail, the fatal-error exit, the message box, the two line
// readers and the two path helpers that the whole program shares.
#pragma once

#include <cstddef>
#include <cstdio>

#include "engine/types.h"

inline constexpr u32 kScratchTextSize = 2048;  // a text-file line is at most 2,047 characters
inline constexpr u32 kMessageTextSize = 512;
inline constexpr u32 kDebugLineCount = 4;
inline constexpr u32 kDebugLineSize = 256;

// Exit code of every fatal ending (after the orderly shut-down).
inline constexpr int kFatalExitCode = 3;

extern char gScratchText[kScratchTextSize];  // shared formatting buffer; the line readers' output
extern char gMessageText[kMessageTextSize];  // shared buffer for message texts
extern char gDebugLines[kDebugLineCount][kDebugLineSize];  // the last four logged texts, drawn on screen
extern u8 gDebugLinesShown;  // the on-screen log is on (Ctrl+P); only then does the tail fill

// The orderly shut-down the fatal ending runs first; start-up points it at ShutDownGame.
extern void (*gFatalShutdownHook)();
// The same orderly shut-down for the quit button and the close of the window.
void ShutDownProgram();
// Tests only: called with the message in place of the shut-down and the exit. A hook that
// returns lets the fatal ending go on, so a test's hook throws.
extern void (*gFatalErrorTestHook)(const char* message);

// Developer mode: creates or truncates the log file; false when it cannot be created.
// Outside developer mode it does nothing and answers true.
bool OpenDebugLog();

// One log entry (developer mode only), printf-style; callers end their lines with "\n".
void DebugPrint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Names what is being done, for the standard-error line of a fatal error whose message is empty.
// Every DebugPrint notes its text too, so start-up's progress lines name the failing step.
void SetFatalContext(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Logs the message, writes one line to standard error (in every mode), runs the orderly
// shut-down and ends the process with kFatalExitCode.
[[noreturn]] void FatalError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A message box with an OK button and the caption of gTempText entry 73, the system cursor shown
// while it is up; in a headless run (no video, or the dummy driver) the text is only logged.
void ShowMessageBox(const char* text);
// Asks in a system message box with the caption and the buttons of type (MB_YESNO,
// MB_YESNOCANCEL, MB_OK); the answer. The system cursor is shown while the box is up.
i32 AskMessageBox(const char* text, const char* caption, u32 type);

// Reads one line of an open text file into gScratchText: up to a newline or the end of the
// file, carriage returns dropped, cut to the buffer. False only at the end of the file with
// nothing read; a last line without a newline is delivered.
bool ReadTextLine(std::FILE* file);

// Copies one line of a text in memory (at most available bytes of it) into gScratchText,
// dropping carriage returns and cutting to the buffer. Returns 0 at the end of the data (or a
// NUL; the partial line is in the buffer) and for an empty line, else the line's length
// without CRs + 2 (its length with a CR LF end).
u32 ReadMemLine(const char* text, u32 available);

// out := path without its extension: cut at the last '.' after the last '\' (the whole path
// when its file name has no dot).
void CopyBaseName(const char* path, char* out, std::size_t cap);
template <std::size_t N>
inline void CopyBaseName(const char* path, char (&out)[N]) {
  CopyBaseName(path, out, N);
}

// Removes, in place, everything up to and including the last backslash.
void StripFolder(char* path);
