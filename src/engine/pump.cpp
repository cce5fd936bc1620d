#include "engine/pump.h"

#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "net/netcalls_state.h"
#include "platform/timers.h"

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

// The timers stop ticking with the program from the first moment it runs, tests included.
const bool gTimerFlagHandedOver = (SetTimerRunningFlag(&gProgramRunning), true);

constexpr i32 kCaretColour = 127;
constexpr i32 kCaretLength = 10;
constexpr i32 kLineModeColour = 0;

// The tail every pump step runs, message or not.
void FinishPumpStep() {
  if (gNetCalls.refreshSessions != nullptr) gNetCalls.refreshSessions();
  RunHoverRepeat();
  if (gRedrawNeeded != 0) {
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    gRedrawNeeded = 0;
  }
}

// One pump step: a message, or the pump's own network step when none waits; then the tail. A
// taken WM_QUIT ends the step.
void PumpStep(void (*networkStep)()) {
  MSG msg;
  const PumpMessage taken = TakeOneMessage(&msg);
  if (taken == PumpMessage::Quit) return;
  if (taken == PumpMessage::None && networkStep != nullptr) networkStep();
  FinishPumpStep();
}

void ReceiveStep() {
  if (gNetCalls.receive != nullptr) gNetCalls.receive();
}

void ConfirmStep() {
  if (gNetCalls.receiveConfirm != nullptr) gNetCalls.receiveConfirm();
}

void ReceiveAndActStep() {
  ReceiveStep();
  if (gNetCalls.act != nullptr) gNetCalls.act();
}

}  // namespace

PumpMessage TakeOneMessage(MSG* msg) {
  if (!PeekMessage(msg)) return PumpMessage::None;
  if (!GetMessage(msg)) return PumpMessage::Quit;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return PumpMessage::Handled;
}

bool RunHoverRepeat() {
  if (gHoverRepeatActive == 0 || gHoverRepeatElement == nullptr || gHoverRepeatElement->onHover == nullptr)
    return false;
  return gHoverRepeatElement->onHover(gHoverRepeatElement) != 0;
}

void Pump() { PumpStep(&ReceiveStep); }

void PumpForConfirm() { PumpStep(&ConfirmStep); }

void PumpForConfirmIdle() {
  ConfirmStep();
  FinishPumpStep();
}

void PumpAndAct() { PumpStep(&ReceiveAndActStep); }

void DrawEntryCaret() {
  const i32 x = static_cast<i32>(gCaretX), y = static_cast<i32>(gCaretY);
  DrawLine(&gScreenView, x, y, x + kCaretLength, y, kLineModeColour, gCaretOn != 0 ? kCaretColour : 0);
  OffscreenToPrimary(x, y, x + kCaretLength, y + 1);
}
