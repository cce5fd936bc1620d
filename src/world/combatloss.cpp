// What a lost unit counts for, experience, and the destruction of a unit.
#include <algorithm>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "screens/gamescreen_state.h"
#include "world/combat.h"
#include "world/counters.h"
#include "world/events.h"
#include "world/playback.h"
#include "world/scenfile.h"
#include "world/turn.h"

namespace {

constexpr u8 kMaxExperienceLevel = 5;
constexpr i32 kLevelPoints = 100;
constexpr i32 kMaxLevelPoints = 99;
constexpr u16 kCounterMax = 0xFFFF;

void Bump(LossCountRec& count) {
  if (count.scenario < kCounterMax) ++count.scenario;
  if (count.total < kCounterMax) ++count.total;
}

// Adds one unit's equipment to the value and the counters. The value is summed in 32 bits: one
// equipment alone is worth up to 65,025, a carrier with its planes about two million.
void CountOneUnit(const UnitRec& unit, u32 lostOwner, UnitRec* killer, u32* value) {
  const u16 ids[] = {unit.equip, unit.mountEquip, unit.embarkEquip};
  for (u16 id : ids) {
    const EquipRec* equip = GetEquip(id);
    if (equip == nullptr) continue;
    *value += static_cast<u32>(equip->maxStrength) * equip->prestigeMultiple;
    // The class is a file byte: the counters only have rows for 32 classes.
    if (equip->unitClass >= kLossClassCount) continue;
    if (lostOwner < kPlayerCount) Bump(gLossCounts[lostOwner][equip->unitClass]);
    if (killer != nullptr && killer->owner < kPlayerCount) Bump(gKillCounts[killer->owner][equip->unitClass]);
  }
  if (killer != nullptr && killer->killCount < kCounterMax) ++killer->killCount;
}

bool IsOnMapGridYN(const UnitRec& u) {
  return u.x != kUnplacedPos && u.x < gMap.width && u.y < gMap.height && u.x < kMaxMapSize && u.y < kMaxMapSize;
}

// The unit map holds the real unit; a side's copy names the same hex and layer.
void ClearUnitMapCell(const UnitRec& u, bool air) {
  if (!IsOnMapGridYN(u)) return;
  UnitMapCellRec& cell = gHexUnits[u.x][u.y];
  if (air) {
    cell.air = nullptr;
  } else {
    cell.ground = nullptr;
  }
}

void ReleaseCapFighters(UnitRec& u) {
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* fighter = GetCapUnit(&u, i);
    if (fighter != nullptr) {
      RecordDeleteFromCap(fighter);
      fighter->capOfRaw = 0;
      fighter->capOfSlot = kNoSlot;
    }
    u.capRaw[i] = 0;
    u.capSlot[i] = kNoSlot;
  }
}

void DropFromCarrierList(const UnitRec& carrier) {
  if (carrier.owner != gCurrentPlayer) return;
  for (UnitRec*& entry : gCarrierList) {
    if (entry != nullptr && entry->slot == carrier.slot) {
      entry = nullptr;
      return;
    }
  }
}

void DestroyPlanesAboard(UnitRec& carrier) {
  const bool keepPlanes = IsGameModeYN(kModeScenarioEditor) || IsGameModeYN(kModeCampaignTransit);
  for (u32 i = 0; i < kCarriedCount; ++i) {
    UnitRec* plane = GetCarriedUnit(&carrier, i);
    if (plane != nullptr) {
      RecordDeleteFromContainer(plane);
      plane->x = plane->y = kDestroyedPos;
      plane->offMap = 1;
      if (!keepPlanes) plane->strength = 0;
      // The plane's own link goes too, so no plane points at a carrier that no longer lists it.
      plane->containerRaw = 0;
      plane->containerSlot = kNoSlot;
    }
    carrier.carriedRaw[i] = 0;
    carrier.carriedSlot[i] = kNoSlot;
    if (plane != nullptr) RecordReplaceUnit(plane->slot, plane->owner);
  }
}

// Takes a plane out of its carrier's list. Matched by slot and owner, so a side's copy of the
// plane finds its entry too.
void LeaveContainer(UnitRec& u) {
  UnitRec* container = GetContainer(&u);
  if (container == nullptr) return;
  for (u32 i = 0; i < kCarriedCount; ++i) {
    if (container->carriedSlot[i] == u.slot && container->carriedOwner[i] == u.owner) {
      container->carriedRaw[i] = 0;
      container->carriedSlot[i] = kNoSlot;
    }
  }
  u.containerRaw = 0;
  u.containerSlot = kNoSlot;
  RebuildUnitMap();
  RecordDeleteFromContainer(&u);
}

}  // namespace

void CountUnitLoss(UnitRec* killer, const UnitRec* lost) {
  if (lost == nullptr) return;
  u32 value = 0;
  CountOneUnit(*lost, lost->owner, killer, &value);
  for (u32 i = 0; i < kCarriedCount; ++i) {
    const UnitRec* plane = GetCarriedUnit(lost, i);
    if (plane != nullptr) CountOneUnit(*plane, lost->owner, killer, &value);
  }
  if (killer != nullptr) {
    ChangePrestige(value / 10, killer->owner, 1);
    ChangeScore(value / 10, killer->owner, 1);
  }
  ChangePointsLost(value / 2, lost->owner, 1);
}

void AddExperience(i32 points, UnitRec* unit) {
  if (unit == nullptr) return;
  i32 total = unit->experience + points;
  while (total > kMaxLevelPoints && unit->experienceLevel < kMaxExperienceLevel) {
    ++unit->experienceLevel;
    total -= kLevelPoints;
  }
  unit->experience = static_cast<u8>(std::clamp(total, 0, kMaxLevelPoints));
}

void DestroyUnit(UnitRec* unit) {
  if (unit == nullptr) return;
  UnitRec& u = *unit;
  const bool air = IsPlaneYN(&u) && GetContainer(&u) == nullptr;
  ClearUnitMapCell(u, air);
  u.offMap = 1;
  u.strength = 0;
  u.x = u.y = kDestroyedPos;
  ReleaseCapFighters(u);
  if (GetUnitClass(&u) == kClassCarrier) {
    DropFromCarrierList(u);
    DestroyPlanesAboard(u);
    return;
  }
  RemoveFromCap(&u);
  LeaveContainer(u);
}

void DestroyUnitAndCheckEnd(UnitRec* unit) {
  CountUnitLoss(nullptr, unit);
  DestroyUnit(unit);
  if (IsGameModeYN(kModeScenarioEditor) || !CheckEndConditions(false)) return;
  // The game is decided: the turn's recording is closed and the game screen is entered again in
  // the form its side bars show (the end of the scenario follows from the main loop).
  EndReplayRecording();
  if (gMainGameScreen != nullptr)
    switchToScreen(gMainGameScreen, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
}
