#include "game/winmain.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/gametimers.h"
#include "engine/graph.h"
#include "game/init.h"
#include "game/scenarioend.h"
#include "game/netwiring.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/vfx.h"
#include "engine/wndproc.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescreen_state.h"
#include "sound/music.h"
#include "tov.h"
#include "world/turn.h"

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
// An idle loop with nothing due still looks round ten times a second.
constexpr u32 kIdleWaitCapMs = 100;
constexpr u32 kFadeServiceMs = 10;

// Steps 7 and 8: an idle animation of the main game screen, with the display option on.
bool GameScreenAnimatesYN(u8 animationOn) {
  return animationOn != 0 && gAnimationsOn != 0 && gMainGameScreen != nullptr && gCurrentScreen == gMainGameScreen;
}

// Milliseconds from a throttled animation's last step to its next one; 0 before its first.
u32 MsUntilNextStep(u32 lastStep) {
  if (lastStep == 0) return 0;
  const u32 elapsed = timeGetTime() - lastStep;
  return elapsed >= kIdleAnimationStepMs ? 0 : kIdleAnimationStepMs - elapsed;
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
    if (!busy) WaitForMessageOrTimer(IdleWaitMs());
  }
}

}  // namespace

u32 IdleWaitMs() {
  u32 wait = kIdleWaitCapMs;
  if (GameScreenAnimatesYN(gFuelBoxAnimOn) && gWeatherAnimOn != 0 && gSelectedUnit == nullptr)
    wait = std::min(wait, MsUntilNextStep(gFuelBoxLastStep));
  if (GameScreenAnimatesYN(gWeatherBoxAnimOn)) wait = std::min(wait, MsUntilNextStep(gWeatherBoxLastStep));
  // A fade takes one volume step per service call, so it needs the passes it is timed for.
  if (TovIsMusicFadingYN() != 0) wait = std::min(wait, kFadeServiceMs);
  return wait;
}

bool RunIdlePass() {
  bool busy = false;
  UpdateMusic();
  RunNetworkIdleSteps();
  busy |= RunHoverRepeat();
  if (gRedrawNeeded != 0) {
    SyncMenuToggles();
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    gRedrawNeeded = 0;
    busy = true;
  }
  if (GameScreenAnimatesYN(gFuelBoxAnimOn)) StepFuelBoxAnimation();
  if (GameScreenAnimatesYN(gWeatherBoxAnimOn)) StepWeatherBoxAnimation();
  RepeatMapEditorPaint();
  if (gGameOver != 0 && !IsGameModeYN(kScenarioEditorModeBit)) gEndTurnRequest = 1;
  if (gEndTurnRequest != 0 && !IsGameModeYN(kScenarioEditorModeBit)) {
    TellPeerOfTurnEnd();
    AdvanceTurn();
    busy = true;
  }
  if (gScenarioEndRequest != 0 && !IsGameModeYN(kScenarioEditorModeBit)) {
    gScenarioEndRequest = 0;
    FinishScenario();
    busy = true;
  }
  return busy;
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
