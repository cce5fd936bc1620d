#include "world/units.h"

#include <algorithm>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "screens/deploy_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

void (*gUnitsSentOffMapHook)() = nullptr;

namespace {

// The stored pointer fields beside these entries stay 0; the slot bytes are the links.
void RelinkEntry(u8* slots, const u8* owners, u32 count, u8 oldSlot, u8 owner, u8 newSlot) {
  for (u32 i = 0; i < count; ++i) {
    if (slots[i] == oldSlot && owners[i] == owner) slots[i] = newSlot;
  }
}

// In campaign transit an embarked unit hands its transport back to the current player's pool.
void ReturnTransport(UnitRec* unit) {
  const EquipRec* transport = GetCurEquip(unit);
  const u32 p = gCurrentPlayer;
  if (transport != nullptr && p < kPlayerCount) {
    if (transport->unitClass == kClassAirTransport) ++gScenario.airTransports[p];
    if (transport->unitClass == kClassSeaTransport) ++gScenario.seaTransports[p];
  }
  unit->mode = kModeOwn;
  unit->embarkEquip = kNoEquip;
}

}  // namespace

void RelinkContainerAndCapLinks(UnitRec* unit, u8 newSlot) {
  if (unit == nullptr || unit->strength == 0) return;
  if (newSlot >= kUnitSlotCount) newSlot = kNoSlot;
  const bool removed = newSlot == kNoSlot;
  const u8 oldSlot = unit->slot;
  const u8 owner = unit->owner;
  if (IsGameModeYN(kModeCampaignTransit) && unit->mode == kModeEmbarked) ReturnTransport(unit);
  // A unit aboard a container: the container's entry follows it.
  if (UnitRec* container = GetContainer(unit)) {
    RelinkEntry(container->carriedSlot, container->carriedOwner, kCarriedCount, oldSlot, owner, newSlot);
  }
  // A fighter covering a ship: the ship's cap entry follows it.
  if (UnitRec* ship = GetCapOf(unit)) {
    RelinkEntry(ship->capSlot, ship->capOwner, kCapCount, oldSlot, owner, newSlot);
  }
  // A unit leaving play is cut from both ends of its links.
  if (removed) {
    unit->containerSlot = kNoSlot;
    unit->containerRaw = 0;
    unit->capOfSlot = kNoSlot;
    unit->capOfRaw = 0;
  }
  // The planes aboard it point at its new slot, or go off the map with it.
  const EquipRec* equip = GetCurEquip(unit);
  const u32 places = equip != nullptr ? std::min<u32>(equip->containerMax, kCarriedCount) : 0;
  bool sentOff = false;
  for (u32 i = 0; i < places; ++i) {
    UnitRec* plane = GetCarriedUnit(unit, i);
    if (plane == nullptr) continue;
    if (!removed) {
      if (GetContainer(plane) == unit) plane->containerSlot = newSlot;
      continue;
    }
    unit->carriedSlot[i] = kNoSlot;
    unit->carriedRaw[i] = 0;
    if (GetContainer(plane) == unit) plane->containerSlot = kNoSlot;
    plane->offMap = 1;
    sentOff = true;
    if (plane->owner < kPlayerCount) gDeployDone[plane->owner] = 0;
  }
  if (sentOff && gUnitsSentOffMapHook != nullptr) gUnitsSentOffMapHook();
  // The fighters of its cap point at its new slot; on removal the entries are emptied.
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* fighter = GetCapUnit(unit, i);
    if (fighter == nullptr) continue;
    if (!removed) {
      if (GetCapOf(fighter) == unit) fighter->capOfSlot = newSlot;
      continue;
    }
    unit->capSlot[i] = kNoSlot;
    unit->capRaw[i] = 0;
    if (GetCapOf(fighter) == unit) fighter->capOfSlot = kNoSlot;
  }
}
