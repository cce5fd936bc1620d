/*
 * Keeps a single snapshot of a unit and its cap fighters and puts them back on demand.
 * SaveUndoSnapshot must have run for the same unit before UndoMove, because both share gUndoTable.
 * Taking a snapshot clears the conquest marks, so only a conquest entered afterwards is reversed.
 */
#include "world/capmove.h"
#include "world/undo.h"

#include "engine/pump.h"
#include "world/counters.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/movement.h"

UndoRec gUndoTable[kUndoEntryCount];  // entry 7 the selected unit, 0..6 its cap fighters

namespace {

i32 LayerOf(const UnitRec* unit) { return IsPlaneYN(unit) ? kLayerAir : kLayerGround; }

void TakeEntry(UndoRec* e, const UnitRec& u) {
  e->x = u.x;
  e->y = u.y;
  e->fuel = u.fuel;
  e->entrench = u.entrench;
  e->entrenchProgress = u.entrenchProgress;
  e->movesWithFuel = u.movesWithFuel;
  e->movesLeft = u.movesLeft;
  e->done = u.done;
  e->moved = u.moved;
  e->moveSpent = u.moveSpent;
  e->mode = u.mode;
  e->cannotMove = u.cannotMove;
  e->conquered = 0;
}

// Gives the hex back and takes back what its conquest paid and charged.
void RestoreConquest(UndoRec* e) {
  if (e->hexX >= gMap.width || e->hexY >= gMap.height) return;
  e->conquered = 0;  // a second undo must not pay the conquest back twice
  HexRec* hex = GetHex(e->hexX, e->hexY);
  *hex = e->hexBefore;
  if (e->prestigeGained != 0) ChangePrestige(e->prestigeGained, e->prestigePlayer, -1);
  // The hex has already been restored, so its owner is the side that lost it and was charged
  // lossAdded.
  if (e->lossAdded != 0 && hex->owner >= 0) ChangePointsLost(e->lossAdded, static_cast<u32>(hex->owner), -1);
  if (e->lossRemoved != 0 && hex->startOwner >= 0) {
    ChangePointsLost(e->lossRemoved, static_cast<u32>(hex->startOwner), 1);
  }
  RecordReplaceHex(e->hexX, e->hexY);
}

void RestoreEntry(UnitRec* u, UndoRec* e) {
  // The map cell is left while x and y still name the hex the unit stands on; once they are
  // overwritten that cell could not be found.
  LeaveUnitMapCell(u, u->x, u->y, LayerOf(u));
  u->x = e->x;
  u->y = e->y;
  u->fuel = e->fuel;
  u->entrench = e->entrench;
  u->entrenchProgress = e->entrenchProgress;
  u->movesWithFuel = e->movesWithFuel;
  u->movesLeft = e->movesLeft;
  u->done = e->done;
  u->moved = e->moved;
  u->moveSpent = e->moveSpent;
  u->mode = e->mode;
  u->cannotMove = e->cannotMove;
  EnterUnitMapCell(u);
  RecordReplaceUnit(u->slot, u->owner);
  if (e->conquered != 0) RestoreConquest(e);
}

}  // namespace

void SaveUndoSnapshot(const UnitRec* unit) {
  if (unit == nullptr) return;
  TakeEntry(&gUndoTable[kUndoMovedUnit], *unit);
  for (u32 i = 0; i < kCapCount; ++i) {
    // Entry i belongs to cap place i, so the fighters must hold the same places at the undo.
    if (const UnitRec* fighter = GetCapUnit(unit, i)) TakeEntry(&gUndoTable[i], *fighter);
  }
}

void UndoMove(UnitRec* unit) {
  if (unit == nullptr) return;
  const u16 leftX = unit->x;
  const u16 leftY = unit->y;
  RestoreEntry(unit, &gUndoTable[kUndoMovedUnit]);
  for (u32 i = 0; i < kCapCount; ++i) {
    if (UnitRec* fighter = GetCapUnit(unit, i)) RestoreEntry(fighter, &gUndoTable[i]);
  }
  RecordDrawMap(unit->x, unit->y);
  RecordDrawMap(leftX, leftY);
  // The range is flooded last, from the restored position and move points.
  ComputeMoveRangeWithCap(unit);
  HighlightReachableHexes(unit->owner);
  gRedrawNeeded = 1;
}

bool HasMovedSinceUndoYN(const UnitRec* unit) {
  if (unit == nullptr) return false;
  // Only the position counts: a changed mode or a trip back to the start hex reads as not moved.
  const UndoRec& e = gUndoTable[kUndoMovedUnit];
  return unit->x != e.x || unit->y != e.y;
}
