#include "engine/winmain.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/init.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "engine/wndproc.h"
#include "platform/window.h"
#include "screens/gamescr.h"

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

constexpr u32 kMapEditorModeBit = 6;
constexpr u32 kScenarioEditorModeBit = 2;
constexpr u32 kIdleWaitMs = kMaxIdleWaitMs;
constexpr i32 kCaretColour = 127;
constexpr i32 kCaretLength = 10;
constexpr i32 kLineModeColour = 0;

// Step 5 of the idle pass and of every pump step.
bool RunHoverRepeat() {
  if (gHoverRepeatActive == 0 || gHoverRepeatElement == nullptr || gHoverRepeatElement->onHover == nullptr)
    return false;
  gHoverRepeatElement->onHover(gHoverRepeatElement);
  return true;
}

// The tail every pump step runs, message or not.
void FinishPumpStep() {
  RunHoverRepeat();
  if (gRedrawNeeded != 0) {
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    gRedrawNeeded = 0;
  }
}

// One message of a pump step; false when the queue was empty. A WM_QUIT is consumed.
enum class PumpMessage { None, Handled, Quit };
PumpMessage TakeOneMessage(MSG* msg) {
  if (!PeekMessage(msg)) return PumpMessage::None;
  if (!GetMessage(msg)) return PumpMessage::Quit;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return PumpMessage::Handled;
}

// One pump step: a message, or the idle half when none waits; a taken WM_QUIT ends the step.
void PumpStep() {
  MSG msg;
  if (TakeOneMessage(&msg) == PumpMessage::Quit) return;
  FinishPumpStep();
}

// Steps 7 and 8: an idle animation of the main game screen, with the display option on.
bool GameScreenAnimatesYN(u8 animationOn) {
  return animationOn != 0 && gAnimationsOn != 0 && gMainGameScreen != nullptr && gCurrentScreen == gMainGameScreen;
}

// A held button keeps painting in the map editor without mouse motion.
void RepeatMapEditorPaint() {
  if (gLeftButtonDown == 0 || !IsGameModeYN(kMapEditorModeBit)) return;
  SendMessage(WM_MOUSEMOVE, 0, (gMouseY << 16) | gMouseX);
}

void RunMessageLoopUntilQuit(int* exitCode) {
  for (;;) {
    MSG msg;
    const PumpMessage taken = TakeOneMessage(&msg);
    if (taken == PumpMessage::Quit) {
      *exitCode = static_cast<int>(msg.wParam);
      return;
    }
    if (taken == PumpMessage::Handled) continue;
    const bool busy = gProgramRunning != 0 && gGraphicsReady != 0 && RunIdlePass();
    if (!busy) WaitForMessageOrTimer(kIdleWaitMs);
  }
}

}  // namespace

bool RunIdlePass() {
  bool busy = false;
  busy |= RunHoverRepeat();
  if (gRedrawNeeded != 0) {
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    gRedrawNeeded = 0;
    busy = true;
  }
  if (GameScreenAnimatesYN(gFuelBoxAnimOn)) StepFuelBoxAnimation();
  if (GameScreenAnimatesYN(gWeatherBoxAnimOn)) StepWeatherBoxAnimation();
  RepeatMapEditorPaint();
  if (gGameOver != 0 && !IsGameModeYN(kScenarioEditorModeBit)) gEndTurnRequest = 1;
  return busy;
}

void Pump() { PumpStep(); }

void PumpForConfirm() { PumpStep(); }

void PumpForConfirmIdle() { FinishPumpStep(); }

void PumpAndAct() { PumpStep(); }

void DrawEntryCaret() {
  const i32 x = static_cast<i32>(gCaretX), y = static_cast<i32>(gCaretY);
  DrawLine(&gScreenView, x, y, x + kCaretLength, y, kLineModeColour, gCaretOn != 0 ? kCaretColour : 0);
  OffscreenToPrimary(x, y, x + kCaretLength, y + 1);
}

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

int WinMain(void* instance, void* /*previousInstance*/, char* commandLine, int showCommand) {
  ParseCommandLine(commandLine);
  gInstance = instance;
  if (InitGame(instance, showCommand) == 0) return kStartFailedExitCode;
  int exitCode = 0;
  RunMessageLoopUntilQuit(&exitCode);
  return exitCode;
}

int RunProgram(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, commandLine.data(), 1);
}
