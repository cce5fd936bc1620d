/*
 * Decides what may be bought at the scenario's current date and for how much. GetEquipPurchaseCost
 * holds the whole rule, and the search, the transport check and the list builder just ask whether
 * its answer is nonzero, so an item priced 0 counts as not for sale. The rule reads the date, the
 * campaign state and the current player from globals; the stored lists and default transports
 * therefore reflect the moment they were built.
 */
#include "world/equipavail.h"

#include <algorithm>
#include <cstring>

#include "editors/eqpedit_state.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/prefs.h"
#include "frontend/campaign_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

u16 gBuyableList[kBuyableListSize];                  // the purchase grid's equipment ids
u32 gBuyableCount;                                  // entries in gBuyableList
u16 gTransportChoiceList[kTransportChoiceListSize]; // the organic transports offered
u32 gTransportChoiceCount;                          // entries in gTransportChoiceList

namespace {

// The cap keeps loops over a player's nations within kMaxNationsPerPlayer, whatever count the
// scenario holds.
u32 NationCountOf(u32 player) { return std::min<u32>(gScenario.nationCount[player], kMaxNationsPerPlayer); }

constexpr u32 kTransportPlayers = 3;  // players 0..2 get default transports

// Deleted equipment keeps its id and is recognised by its name; an entry without a name does not
// count as deleted.
bool IsDeletedYN(const EquipRec& e) { return e.name != nullptr && std::strcmp(e.name, kDeletedEquipName) == 0; }

// True when (year, month) is not after (limitYear, limitMonth).
bool NotAfterYN(u8 year, u8 month, u8 limitYear, u8 limitMonth) {
  return year < limitYear || (year == limitYear && month <= limitMonth);
}

}  // namespace

u16 GetEquipPurchaseCost(u32 equip, u32 nation, u32 unitClass) {
  if (equip >= gEquipCount || equip >= kEquipCapacity) return 0;
  const EquipRec& e = gEquipment[equip];
  if (IsDeletedYN(e)) return 0;
  if (HasSpecialYN(&e, kSpecialEditorOnly) && !IsGameModeYN(kModeScenarioEditor)) return 0;
  if (unitClass != kAnyClass && e.unitClass != unitClass) return 0;
  // A nation other than kAnyNation must be below 31, which keeps the bit index within 0..30.
  if (nation != kAnyNation && (nation >= kAnyNation || !IsBitSetYN(e.nations, nation))) return 0;
  // The end year is exclusive and ignores months: with end year 43, the last sales are in year 42.
  if (e.endYear <= gScenario.year) return 0;
  if (NotAfterYN(e.year, e.month, gScenario.year, gScenario.month)) return e.prestigeMultiple;
  // A prototype: only the campaign side, after a major victory, up to the bonus date.
  const bool early = gMajorVictoryYN != 0 && NotAfterYN(e.year, e.month, gScenario.bonusYear, gScenario.bonusMonth) &&
                     gCurrentPlayer == gCampaignSide;
  // For equipment dated 43/3, a scenario at 42/11 with bonus date 43/4 sells it early, at 24
  // instead of 12. The side test looks at gCurrentPlayer, not at the nation passed in.
  return early ? static_cast<u16>(2 * e.prestigeMultiple) : 0;
}

i32 FindFirstBuyableEquip(u32 player, u32 unitClass) {
  if (player >= kPlayerCount) return -1;
  const u32 nations = NationCountOf(player);
  // Equipment is the outer loop, so the lowest id wins whichever of the nations can buy it.
  for (u32 equip = 0; equip < gEquipCount && equip < kEquipCapacity; ++equip) {
    for (u32 k = 0; k < nations; ++k) {
      if (GetEquipPurchaseCost(equip, gScenario.nations[k][player], unitClass) != 0) return static_cast<i32>(equip);
    }
  }
  return -1;
}

void PickDefaultTransports() {
  for (u32 player = 0; player < kTransportPlayers; ++player) {
    gScenario.seaTransportEquip[player] = static_cast<u16>(FindFirstBuyableEquip(player, kClassSeaTransport));
    gScenario.airTransportEquip[player] = static_cast<u16>(FindFirstBuyableEquip(player, kClassAirTransport));
  }
}

// Tests the transport already stored for the player and does not search for another, so once that
// one passes its end year the answer is false until a new default is picked.
bool IsTransportBuyableYN(u32 player, u32 unitClass) {
  if (player >= kPlayerCount) return false;
  u16 equip = 0;
  if (unitClass == kClassAirTransport) {
    equip = gScenario.airTransportEquip[player];
  } else if (unitClass == kClassSeaTransport) {
    equip = gScenario.seaTransportEquip[player];
  } else {
    return false;
  }
  for (u32 k = 0; k < NationCountOf(player); ++k) {
    if (GetEquipPurchaseCost(equip, gScenario.nations[k][player], unitClass) != 0) return true;
  }
  return false;
}

void BuildBuyableEquipList(u32 unitClass, u32 nation) {
  const bool transports = unitClass == kClassOrganicTransport;
  u16* list = transports ? gTransportChoiceList : gBuyableList;
  // A reference to the global count, so it is already right when a full list returns early.
  u32& count = transports ? gTransportChoiceCount : gBuyableCount;
  const u32 room = transports ? kTransportChoiceListSize : kBuyableListSize;
  std::fill(list, list + room, u16{0});
  count = 0;
  for (u32 equip = 0; equip < gEquipCount && equip < kEquipCapacity; ++equip) {
    if (GetEquipPurchaseCost(equip, nation, unitClass) == 0) continue;
    // Tested only when a further item qualifies, so a list that fits exactly is not logged as
    // full.
    if (count >= room) {
      DebugPrint("Buyable list of class %u is full.\n", unitClass);
      return;
    }
    list[count++] = static_cast<u16>(equip);
  }
}
