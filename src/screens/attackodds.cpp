/*
 * Previews the losses of an attack on a plate drawn over the hovered enemy, and resolves the
 * attack when that enemy is clicked. UpdateAttackPreview and HideAttackPreviewOffEnemies work from
 * gSelectedUnit and gHoverUnit, and share gAttackPopupRect and gAttackPreviewShown to know what
 * has to be repainted. The old rectangle must be restored before DrawAttackOddsPopup overwrites it
 * with a new one. AttackByClick puts the same question to CanAttackYN as the preview does, so
 * plate and click agree.
 */
#include "screens/attackodds.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/panels.h"
#include "world/attack.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/turn_state.h"
#include "world/undo.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "attackodds";
constexpr i32 kAttackerFlagX = 11, kDefenderFlagX = 36, kFlagY = 12;
constexpr i32 kAttackerLossLeft = 11, kAttackerLossRight = 22;
constexpr i32 kDefenderLossLeft = 35, kDefenderLossRight = 47;
constexpr i32 kLossTop = 20, kLossBottom = 10;  // above the plate's bottom

// Four zeros stand for no plate placed so far. TakeDownPopup leaves the rectangle as it is, so the
// last area still counts afterwards.
bool HasPopupRectYN() {
  const RectRec& r = gAttackPopupRect;
  return r.left != 0 || r.top != 0 || r.right != 0 || r.bottom != 0;
}

// The part of the map the pop-up is clipped to.
ViewportRec PopupClip(const ElementRec* mapElement) {
  return gFullScreenMap != 0 ? mapElement->view : gMapAreaView;
}

bool MayAttackHoveredYN() {
  return gSelectedUnit != nullptr && gHoverUnit != nullptr && gSelectedUnit->attacked == 0 &&
         CanAttackYN(gSelectedUnit, gHoverUnit, 1, 0);
}

// Puts back what the last pop-up covered.
void RestoreUnderPopup() {
  if (!HasPopupRectYN()) return;
  const RectRec& r = gAttackPopupRect;
  RedrawScreenRect(gCurrentScreen, gCurrentScreenCount, r.left, r.top, r.right, r.bottom);
  RectRec copy = r;
  OffscreenToPrimary(&copy);
}

void TakeDownPopup() {
  gAttackPreviewShown = 0;
  RestoreUnderPopup();
  gRedrawNeeded = 1;
}

void DrawLoss(i16 loss, i32 left, i32 right, const RectRec& r) {
  // At least two digits are written, so a loss of 3 reads 03. With r.bottom at 200 the text box
  // runs from 180 to 190.
  char text[8];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(loss));
  DrawOutlinedText(text, r.left + left, r.bottom - kLossTop, r.left + right, r.bottom - kLossBottom, 1, kTextColourBright);
}

}  // namespace

void DrawAttackOddsPopup(ElementRec* mapElement) {
  if (mapElement == nullptr || !MayAttackHoveredYN() || gTargetCursor == nullptr) return;
  ViewportRec clip = PopupClip(mapElement);
  gShownMap = gMap;
  i32 px = 0, py = 0;
  HexReferencePoint(gHoverUnit->x, gHoverUnit->y, 0, &px, &py);
  RectRec& r = gAttackPopupRect;
  r.left = mapElement->view.x0 + px;
  r.top = mapElement->view.y0 + py;
  // Corners are inclusive: a plate 60 wide at left 100 ends at 159.
  r.right = r.left + GetShapeWidth(gTargetCursor, 0) - 1;
  r.bottom = r.top + GetShapeHeight(gTargetCursor, 0) - 1;
  // The last argument is 1 for a forecast, whose predicted losses are drawn below; AttackByClick
  // passes 0 to fight.
  if (!ResolveCombat(gSelectedUnit, gHoverUnit, 0, 1)) return;
  // Drawn through the map's clip with the plate's own origin, so a plate at the edge is cut.
  const i32 ox = r.left - clip.x0;
  const i32 oy = r.top - clip.y0;
  DrawShape(&clip, gTargetCursor, 0, ox, oy, __LINE__, kModule);
  // A unit bombing its own hex has no opponent to show, so the plate stays without flags and
  // losses.
  if (!(gHoverUnit == gSelectedUnit && CanBombOwnHexYN(gSelectedUnit))) {
    DrawShape(&clip, gFlagShapes, gSelectedUnit->nation, ox + kAttackerFlagX, oy + kFlagY, __LINE__, kModule);
    DrawLoss(gPredictedAttackerLoss, kAttackerLossLeft, kAttackerLossRight, r);
    DrawShape(&clip, gFlagShapes, gHoverUnit->nation, ox + kDefenderFlagX, oy + kFlagY, __LINE__, kModule);
    DrawLoss(gPredictedDefenderLoss, kDefenderLossLeft, kDefenderLossRight, r);
  }
  // Only the part inside the clip is copied. A plate wholly outside gives crossed edges, and then
  // nothing is copied.
  RectRec shown{std::max(r.left, clip.x0), std::max(r.top, clip.y0), std::min(r.right, clip.x1),
                std::min(r.bottom, clip.y1)};
  if (shown.left <= shown.right && shown.top <= shown.bottom) OffscreenToPrimary(&shown);
}

void UpdateAttackPreview(ElementRec* mapElement) {
  UnitRec* hover = gHoverUnit;
  if (hover == nullptr || hover->owner == gCurrentPlayer || gShowTerrainOn != 0 || gSelectedUnit == nullptr) return;
  // An enemy the player has not seen gives nothing away.
  if (hover->spotted == 0 && gFogOfWarOn != 0 && !CanBombOwnHexYN(gSelectedUnit)) return;
  if (MayAttackHoveredYN()) {
    DrawWeatherBox();
    gAttackPreviewShown = 1;
    // Comes before the drawing, which moves gAttackPopupRect and would lose the old place.
    RestoreUnderPopup();
    DrawAttackOddsPopup(mapElement);
  } else if (gAttackPreviewShown != 0) {
    TakeDownPopup();
  }
}

void HideAttackPreviewOffEnemies() {
  if (gAttackPreviewShown == 0) return;
  // Over another enemy the plate is left to UpdateAttackPreview.
  if (gHoverUnit != nullptr && gHoverUnit->owner != gCurrentPlayer) return;
  TakeDownPopup();
}

bool IsBombingOwnHexYN(const UnitRec* clicked) {
  return gSelectedUnit != nullptr && clicked == gSelectedUnit && CanBombOwnHexYN(gSelectedUnit);
}

bool AttackByClick(UnitRec* clicked) {
  UnitRec* selected = gSelectedUnit;
  if (selected == nullptr || clicked == nullptr) return false;
  const bool bombOwn = IsBombingOwnHexYN(clicked);
  if (clicked->owner == gCurrentPlayer && !bombOwn) return false;
  if (clicked->spotted == 0 && gFogOfWarOn != 0 && !bombOwn) return false;
  if (selected->attacked != 0 || !CanAttackYN(selected, clicked, 1, 0)) return false;
  // Taken before the fight, while the units still have the state an undo returns to.
  SaveUndoSnapshot(selected);
  ResolveCombat(selected, clicked, 0, 0);
  // A unit that is done or gone from the map must not stay selected.
  if (selected->done != 0 || !IsUnitOnMapYN(selected)) DeselectUnit();
  return true;
}
