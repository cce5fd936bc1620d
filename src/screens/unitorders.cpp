/*
 * Carries out the orders for gSelectedUnit on the game screen. Showing a unit and moving it end in
 * the same refresh: its move range is computed, the hexes in reach are lit and gRedrawNeeded is
 * set. A unit whose done flag is set after a move or a landing is deselected instead.
 */
#include "screens/unitorders.h"

#include "engine/pump.h"
#include "engine/screens.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/menubar.h"
#include "screens/moveanim.h"
#include "world/capmove.h"
#include "world/combat.h"
#include "world/fog.h"
#include "world/movement.h"
#include "world/orderflags.h"
#include "world/undo.h"
#include "world/unitrules.h"

namespace {

void CentreOnUnitWhenOutOfView(const UnitRec* unit) {
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return;
  // The test and the centring start from a fresh copy of the map state; afterwards just the view
  // position goes back into gMap.
  gShownMap = gMap;
  CalcVisibleHexes(&map->view);
  if (GetViewOutcode(unit->x, unit->y) == 0) return;
  gViewCenterX = unit->x;
  gViewCenterY = unit->y;
  CenterViewOnHex(map);
  gMap.viewX = gShownMap.viewX;
  gMap.viewY = gShownMap.viewY;
}

}  // namespace

void ShowSelectedUnit() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr) return;
  UpdateUnitActionFlags(unit);
  gCycleUnit = unit;
  SaveUndoSnapshot(unit);
  gAirLayerShown = IsPlaneYN(unit) ? 1 : 0;
  UpdateUnitActionFlags(unit);
  CentreOnUnitWhenOutOfView(unit);
  ComputeMoveRangeWithCap(unit);
  HighlightReachableHexes(unit->owner);
  gRedrawNeeded = 1;
}

void ShowFirstUnit() {
  gCycleUnit = nullptr;
  gSelectedUnit = DetermineNextCycled();
  if (gSelectedUnit != nullptr) {
    gUnitButtonsShown = 1;
    ShowSelectedUnit();
    gSelectedUnit = nullptr;
    gUnitButtonsShown = 0;
  }
  // ShowSelectedUnit has set gCycleUnit to the shown unit, so it is cleared again; otherwise the
  // cycle would go on from that unit.
  gCycleUnit = nullptr;
}

void MoveSelectedUnitTo(ElementRec* mapElement, u16 x, u16 y) {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr) return;
  u8 layer = 0;
  // Reach comes from the range computed earlier, so that must be current. A click on the unit's
  // own hex takes no snapshot.
  if (GetReachAt(x, y, &layer) == kUnreachable || (x == unit->x && y == unit->y)) return;
  SaveUndoSnapshot(unit);
  const bool spotted = MoveUnitWithCap(mapElement, unit, x, y, kMoveAlongPath, 1);
  UpdateMenuButtonEnables();
  // A move that revealed an enemy cannot be taken back.
  if (spotted) SaveUndoSnapshot(unit);
  if (gPathResult == kPathAmbushed) {
    // The hidden enemy fires first.
    if (gAmbushUnit != nullptr) ResolveCombat(unit, gAmbushUnit, 1, 0);
    // An ambush ends the unit's turn even when gAmbushUnit is null and no combat follows.
    unit->done = 1;
    DeselectUnit();
    return;
  }
  if (unit->done != 0) {
    DeselectUnit();
    return;
  }
  ComputeMoveRangeWithCap(unit);
  HighlightReachableHexes(unit->owner);
  UpdateUnitActionFlags(unit);
  gRedrawNeeded = 1;
}

void DebarkSelectedUnitAt(u16 x, u16 y) {
  UnitRec* unit = gSelectedUnit;
  // A click on any other hex returns here with debark mode still on, so another hex can be tried.
  if (unit == nullptr || !IsDebarkHexYN(x, y)) return;
  DebarkUnit(unit, x, y);
  gDebarkMode = 0;
  if (unit->done == 0) {
    UpdateUnitActionFlags(unit);
    ShowSelectedUnit();
  } else {
    DeselectUnit();
  }
  gMenuBarEnabled = 1;
}
