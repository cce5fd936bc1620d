#include "engine/winmain.h"

#include <cctype>
#include <cstdlib>
#include <string>

u32 gStreamBufferSize = kDefaultStreamBufferSize;
u32 gPaletteOn = 1;
u32 gSoundAvailable = 1;
u8 gMoviesOn = 1;
u32 gWeatherAnimOn = 1;
u8 gDebugMode = 0;

u32 gProgramRunning = 1;
u32 gGraphicsReady = 0;
u32 gRedrawNeeded = 0;
ElementRec* gHoverRepeatElement = nullptr;
u32 gHoverRepeatActive = 0;
u8 gEndTurnRequest = 0;
u8 gScenarioEndRequest = 0;
u8 gGameOver = 0;
u32 gCaretX = 0, gCaretY = 0, gCaretOn = 1;

namespace {

constexpr const char kStreamSizeSwitch[] = "streamsize:";
constexpr std::size_t kMaxStreamSizeDigits = 9;  // keeps the value inside 32 bits

// The digits right behind "streamsize:", wherever the switch stands; the default when none.
u32 ReadStreamSize(const char* afterSwitch) {
  u32 value = 0;
  std::size_t digits = 0;
  while (digits < kMaxStreamSizeDigits && std::isdigit(static_cast<unsigned char>(afterSwitch[digits]))) {
    value = value * 10 + static_cast<u32>(afterSwitch[digits] - '0');
    ++digits;
  }
  return digits > 0 ? value : kDefaultStreamBufferSize;
}

}  // namespace

void ParseCommandLine(char* commandLine) {
  if (commandLine == nullptr) return;
  for (char* c = commandLine; *c != '\0'; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  if (const char* at = std::strstr(commandLine, kStreamSizeSwitch))
    gStreamBufferSize = ReadStreamSize(at + sizeof kStreamSizeSwitch - 1);
  if (std::strstr(commandLine, "nopal")) gPaletteOn = 0;
  if (std::strstr(commandLine, "nosound")) gSoundAvailable = 0;
  if (std::strstr(commandLine, "novid")) gMoviesOn = 0;
  if (std::strstr(commandLine, "noweatheranim")) gWeatherAnimOn = 0;
  if (std::strstr(commandLine, "vindlerules")) gDebugMode = 1;
}

int WinMain(void* /*instance*/, void* /*previousInstance*/, char* commandLine, int /*showCommand*/) {
  ParseCommandLine(commandLine);
  return 0;
}

int RunProgram(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, commandLine.data(), 1);
}
