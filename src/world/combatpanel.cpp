#include "world/combatpanel.h"

#include <cstring>

#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "world/combatstate.h"
#include "world/events.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

u8 gOverlayPanelPos = kPanelTop;  // where the combat panel stands
CombatViewRec gCombatView{};      // the map view's services, set by the game screen

namespace {

// The panel goes to the bottom when the lower unit is near the top of the view, and to the top
// when the upper unit is well below it.
constexpr i32 kBottomWhenAbove = 5;
constexpr i32 kTopWhenBelow = 2;

bool MessageStillShowingYN() {
  return gQuickMessage[0] != '\0' && gOverlayPanelShown != 0 && gQuickMessageTimerId != 0 && gProgramRunning != 0;
}

}  // namespace

bool IsCombatHexShownYN(u16 x, u16 y) {
  if (gFogOfWarOn == 0) return true;
  const HexRec* hex = GetHex(x, y);
  return hex != nullptr && gViewingPlayer < kPlayerCount && hex->visible[gViewingPlayer] != 0;
}

void PlaceCombatPanel(const UnitRec* attacker, const UnitRec* defender) {
  // Rows are signed: a defender in row 0 has the row above it at -1.
  const i32 v = gMap.viewY;
  const i32 ay = attacker->y, dy = defender->y;
  i32 lo, hi, mid;
  if (ay < dy) {
    lo = ay;
    hi = dy + 1;
    mid = dy;
  } else {
    hi = mid = ay;
    lo = dy - 1;
  }
  if (hi < v + kBottomWhenAbove)
    gOverlayPanelPos = kPanelBottom;
  else if (lo > v + kTopWhenBelow)
    gOverlayPanelPos = kPanelTop;
  else if (mid < v + kBottomWhenAbove)
    gOverlayPanelPos = kPanelBottom;
  else
    gOverlayPanelPos = kPanelTop;
}

void ShowCombatPanel(const UnitRec* attacker, const UnitRec* defender) {
  gQuickMessage[0] = '\0';
  if (!IsCombatHexShownYN(attacker->x, attacker->y) && !IsCombatHexShownYN(defender->x, defender->y)) return;
  const bool outside = gCombatView.hexOutsideView != nullptr &&
                       (gCombatView.hexOutsideView(attacker->x, attacker->y) ||
                        gCombatView.hexOutsideView(defender->x, defender->y));
  if (outside && gCombatView.centreViewOn != nullptr) gCombatView.centreViewOn(attacker->x, attacker->y);
  PlaceCombatPanel(attacker, defender);
  StartPumpTimer(&gCombatTimerId, kCombatPumpPeriodMs);
  gOverlayPanelShown = 1;
  if (gCombatView.redrawGameScreen != nullptr) gCombatView.redrawGameScreen();
}

void ShowCombatMessage(u32 n) {
  RecordCombatMessage(static_cast<u16>(n));
  if (gOverlayPanelShown == 0) return;
  // Without a running timer nothing would clear the message before: do not wait for it.
  while (MessageStillShowingYN()) PumpForConfirm();
  if (gOverlayPanelShown == 0) return;
  const char* text = static_cast<i32>(n) < gCombatTextCount && gCombatText[n] != nullptr ? gCombatText[n] : "";
  std::strncpy(gQuickMessage, text, kQuickMessageSize - 1);
  gQuickMessage[kQuickMessageSize - 1] = '\0';
  StartQuickMessageTimer(&gQuickMessageTimerId, kCombatMessageMs);
  gRedrawNeeded = 1;
}
