/*
 * Opens, places and paints the panel that shows a fight's results, and feeds it timed messages.
 * ShowCombatPanel clears the results, brings the fight into view and raises gOverlayPanelShown,
 * which ShowCombatMessage needs before it displays a text. DrawUnitPairPanel holds no state of its
 * own: it paints from the global sides, result records and message, so a change to those appears
 * at the next redraw. The map view is reached only through the function pointers in gCombatView.
 */
#include "world/combatpanel.h"

#include <cstring>

#include <cstdio>

#include "engine/draw.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "world/combat.h"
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

constexpr const char* kModule = "combatpanel";
constexpr i32 kPanelScreenCentre = 320;
constexpr i32 kTextBoxHeight = 10;
constexpr i32 kPanelTextColour = 3;

// Frames of cmbtrslt.shp.
constexpr i32 kFramePanel = 0;
constexpr i32 kFrameOwnerPlayer1 = 1;
constexpr i32 kFrameOwnerPlayer0 = 2;
constexpr i32 kFrameLoss = 3;
constexpr i32 kFrameShipLoss = 4;
constexpr i32 kFrameSecondLoss = 5;
constexpr i32 kFrameSuppression = 6;
constexpr i32 kFrameValue = 7;
constexpr i32 kFrameCritical = 8;
constexpr i32 kFrameNamePlate = 9;
constexpr i32 kFrameMessageStrip = 10;

// Where one side's pieces go on the panel, from its top-left corner.
struct PanelRowRec {
  i32 plateY, nameY, ownerX, marksY, killsY, secondLossY, criticalY;
};
constexpr PanelRowRec kAttackerRow{38, 46, 18, 38, 60, 62, 60};
constexpr PanelRowRec kDefenderRow{72, 80, 19, 72, 93, 95, 93};
constexpr i32 kPlateX = 42, kLossX = 288, kSecondLossX = 316, kSuppressionX = 344, kCriticalX = 54;
constexpr i32 kValueMarkX = 110, kValueMarkY = 93, kValueX = 160, kValueY = 95;
constexpr i32 kStripX = 27, kStripY = 19, kMessageX = 32, kMessageY = 24;
constexpr i32 kNameBoxHeight = 2;

// Takes a place relative to the panel and adds the corner itself, whereas PanelText and
// PanelNumber expect screen positions, so their callers add left and top.
void PanelShape(i32 frame, i32 left, i32 top, i32 x, i32 y) {
  DrawShape(&gScreenView, gCombatResultShapes, frame, left + x, top + y, __LINE__, kModule);
}

// A text from its position as wide as it is, not centred.
void PanelText(const char* text, i32 x, i32 y) {
  ShowTextInRect(text, x, y, x + GetTextWidth(text), y + kTextBoxHeight, 0, kPanelTextColour);
}

void PanelNumber(i32 value, i32 x, i32 y) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PanelText(text, x, y);
}

// One side's name, owner, losses and marks.
void DrawPanelSide(const CombatSideRec& side, const CombatResultRec& result, const PanelRowRec& row, i32 left, i32 top,
                   bool showSuppression) {
  const i32 plateWidth = GetShapeWidth(gCombatResultShapes, kFrameNamePlate);
  ShowTextInRect(side.unit.name, left + kPlateX, top + row.nameY, left + kPlateX + plateWidth,
                 top + row.nameY + kNameBoxHeight, 1, kPanelTextColour);
  // An owner other than 0 or 1 gets no mark.
  if (side.unit.owner == 0) PanelShape(kFrameOwnerPlayer0, left, top, row.ownerX, row.plateY);
  if (side.unit.owner == 1) PanelShape(kFrameOwnerPlayer1, left, top, row.ownerX, row.plateY);
  const bool ship = IsRepairableShipYN(&side.unit);
  PanelShape(ship ? kFrameShipLoss : kFrameLoss, left, top, kLossX, row.marksY);
  PanelNumber(result.kills, left + kLossX, top + row.killsY);
  // Permanent losses have their own column for repairable ships only; a volley against other units
  // yields plain kills.
  if (ship) {
    PanelShape(kFrameSecondLoss, left, top, kSecondLossX, row.marksY);
    PanelNumber(result.permanentKills, left + kSecondLossX, top + row.secondLossY);
  }
  if (showSuppression && result.suppression != 0) {
    PanelShape(kFrameSuppression, left, top, kSuppressionX, row.marksY);
    PanelNumber(result.suppression, left + kSuppressionX, top + row.killsY);
  }
  if (result.criticalHit != 0) PanelShape(kFrameCritical, left, top, kCriticalX, row.criticalY);
}

// The wait in ShowCombatMessage ends as soon as one of these fails: the text is cleared, the panel
// closes, the timer stops or the program ends.
bool MessageStillShowingYN() {
  return gQuickMessage[0] != '\0' && gOverlayPanelShown != 0 && gQuickMessageTimerId != 0 && gProgramRunning != 0;
}

}  // namespace

// With fog on, a hex without a record or a viewing player out of range counts as hidden.
bool IsCombatHexShownYN(u16 x, u16 y) {
  if (gFogOfWarOn == 0) return true;
  const HexRec* hex = GetHex(x, y);
  return hex != nullptr && gViewingPlayer < kPlayerCount && hex->visible[gViewingPlayer] != 0;
}

// lo and hi span the rows of both units plus one spare row on the defender's side, and mid is the
// lower unit's own row. The choice depends on gMap.viewY, so the view must already be where it
// will stay.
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
  // With viewY 10, rows 12 and 13 give hi = 14, below 15, so the panel goes to the bottom.
  // Attacker 14 and defender 16 give lo = 14, above 12, so it goes to the top. Attacker 11 and
  // defender 14 pass neither test, and mid = 14 settles on the bottom.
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
  // The reset comes before the early returns, so a fight that is not shown also starts with empty
  // results.
  gAttackerCombatResult = CombatResultRec{};
  gDefenderCombatResult = CombatResultRec{};
  gQuickMessage[0] = '\0';
  // Without a game screen (a run with no display) there is nothing to show the panel on.
  if (gCombatView.redrawGameScreen == nullptr) return;
  // Returning here leaves the panel flag and the timer as they are.
  if (!IsCombatHexShownYN(attacker->x, attacker->y) && !IsCombatHexShownYN(defender->x, defender->y)) return;
  const bool outside = gCombatView.hexOutsideView != nullptr &&
                       (gCombatView.hexOutsideView(attacker->x, attacker->y) ||
                        gCombatView.hexOutsideView(defender->x, defender->y));
  // Centring comes before PlaceCombatPanel, which measures rows from the top of the view.
  if (outside && gCombatView.centreViewOn != nullptr) gCombatView.centreViewOn(attacker->x, attacker->y);
  PlaceCombatPanel(attacker, defender);
  StartPumpTimer(&gCombatTimerId, kCombatPumpPeriodMs);
  // The flag goes up before the redraw, since the redraw paints the panel only while it is set.
  gOverlayPanelShown = 1;
  if (gCombatView.redrawGameScreen != nullptr) gCombatView.redrawGameScreen();
}

void ShowCombatMessage(u32 n) {
  // Recorded before the visibility test, so the message enters the recording even when no panel is
  // open here.
  RecordCombatMessage(static_cast<u16>(n));
  if (gOverlayPanelShown == 0) return;
  // Without a running timer nothing would clear the message before: do not wait for it.
  while (MessageStillShowingYN()) PumpForConfirm();
  // Pumping events during the wait can close the panel, so the flag is tested again.
  if (gOverlayPanelShown == 0) return;
  const char* text = static_cast<i32>(n) < gCombatTextCount && gCombatText[n] != nullptr ? gCombatText[n] : "";
  std::strncpy(gQuickMessage, text, kQuickMessageSize - 1);
  // strncpy writes no terminator when the text fills the whole count.
  gQuickMessage[kQuickMessageSize - 1] = '\0';
  StartQuickMessageTimer(&gQuickMessageTimerId, kCombatMessageMs);
  gRedrawNeeded = 1;
}

void DrawUnitPairPanel() {
  if (gCombatResultShapes == nullptr) return;
  const i32 left = kPanelScreenCentre - GetShapeWidth(gCombatResultShapes, kFramePanel) / 2;
  const i32 top = PanelTopY(gOverlayPanelPos);
  PanelShape(kFramePanel, left, top, 0, 0);
  PanelShape(kFrameMessageStrip, left, top, kStripX, kStripY);
  if (gQuickMessage[0] != '\0') PanelText(gQuickMessage, left + kMessageX, top + kMessageY);
  // The plate is painted first because the name and marks go on top of it.
  PanelShape(kFrameNamePlate, left, top, kPlateX, kAttackerRow.plateY);
  DrawPanelSide(gCombatSides[kSideAttacker], gAttackerCombatResult, kAttackerRow, left, top, false);
  PanelShape(kFrameNamePlate, left, top, kPlateX, kDefenderRow.plateY);
  if (gDefenderCombatResult.value != 0) {
    PanelShape(kFrameValue, left, top, kValueMarkX, kValueMarkY);
    PanelNumber(gDefenderCombatResult.value, left + kValueX, top + kValueY);
  }
  // An attack on a bare hex has no unit to name; the plate and any value are already drawn by
  // then.
  if (gCombatSides[kSideDefender].category == kCategoryHex) return;
  DrawPanelSide(gCombatSides[kSideDefender], gDefenderCombatResult, kDefenderRow, left, top, true);
}
