// Battle set-ups built in code, shared by the tests, the benchmarks and the fuzz targets: an
// open map, the two sides, and units placed with no links, so each of them states only what its
// own case needs.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/equip.h"
#include "screens/mapview_state.h"
#include "world/map.h"
#include "world/units.h"

namespace battlekit {

// One equipment type as the combat sees it.
struct CombatType {
  u8 unitClass, soft, hard, air, sea, sub, defGround, defAir, defAssault, defTorpedo, defDepth, target;
  u8 initiative, range, medium, maxFuel, maxAmmo, maxStrength, prestige, containerMax, special;
};

// Equipment 0 .. count - 1 from the table, named "<prefix> <id>"; planes fly (mode 5), classes
// 9..14 sail (mode 6), the rest go on foot, all with 5 points.
inline void InstallCombatTypes(const CombatType* types, u32 count, const char* prefix) {
  static char names[kEquipCapacity][16];
  for (u32 i = 0; i < count; ++i) {
    const CombatType& t = types[i];
    EquipRec& e = gEquipment[i];
    e = EquipRec{};
    e.unitClass = t.unitClass;
    e.attackSoft = t.soft;
    e.attackHard = t.hard;
    e.attackAir = t.air;
    e.attackSea = t.sea;
    e.attackSub = t.sub;
    e.defendGround = t.defGround;
    e.defendAir = t.defAir;
    e.defendAssault = t.defAssault;
    e.defendTorpedo = t.defTorpedo;
    e.defendDepthCharge = t.defDepth;
    e.targetType = t.target;
    e.initiative = t.initiative;
    e.range = t.range;
    e.medium = t.medium;
    e.maxFuel = t.maxFuel;
    e.maxAmmo = t.maxAmmo;
    e.maxStrength = t.maxStrength;
    e.prestigeMultiple = t.prestige;
    e.containerMax = t.containerMax;
    e.specials[0] = t.special;
    e.moveMode = t.medium == 1 ? 5 : (t.unitClass >= 9 && t.unitClass <= 14 ? 6 : 0);
    e.maxMove = 5;
    std::snprintf(names[i], sizeof names[i], "%s %u", prefix, i);
    e.name = names[i];
  }
  gEquipCount = static_cast<u16>(count);
}

// One equipment type as movement sees it.
struct MoveType {
  u8 unitClass, moveMode, maxMove, maxFuel, medium, containerMax;
};

// Equipment 0 .. count - 1 from the table, at strength 10, with nothing else set.
inline void InstallMoveTypes(const MoveType* types, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    EquipRec& e = gEquipment[i];
    e = EquipRec{};
    e.unitClass = types[i].unitClass;
    e.moveMode = types[i].moveMode;
    e.maxMove = types[i].maxMove;
    e.maxFuel = types[i].maxFuel;
    e.medium = types[i].medium;
    e.containerMax = types[i].containerMax;
    e.maxStrength = 10;
  }
  gEquipCount = static_cast<u16>(count);
}

// No carrier, plane, cap or cap ship: every link slot empty.
inline void ClearLinks(UnitRec& u) {
  std::memset(u.carriedSlot, kNoSlot, sizeof u.carriedSlot);
  std::memset(u.capSlot, kNoSlot, sizeof u.capSlot);
  u.containerSlot = kNoSlot;
  u.capOfSlot = kNoSlot;
}

// Every slot of every player empty, with no links, and knowing its own slot and owner.
inline void ClearUnits() {
  std::memset(gUnits, 0, sizeof gUnits);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      UnitRec& u = gUnits[slot][p];
      ClearLinks(u);
      u.slot = static_cast<u8>(slot);
      u.owner = static_cast<u8>(p);
    }
  }
}

// Players 0 .. sides - 1 active with the given slots; the others absent.
inline void ActivateSides(u32 sides, u8 coreSlots, u8 auxSlots = 0) {
  for (PlayerRec& p : gPlayers) p = PlayerRec{};
  for (u32 p = 0; p < sides && p < kPlayerCount; ++p) {
    gPlayers[p].state = kPlayerActive;
    gPlayers[p].coreSlots = coreSlots;
    gPlayers[p].auxSlots = auxSlots;
  }
}

// A w x h map of one terrain held by nobody, owned by `hexes`; the view shows the same map.
inline void BuildOpenMap(std::vector<HexRec>& hexes, u16 w, u16 h, u8 terrain) {
  hexes.assign(static_cast<std::size_t>(w) * h, HexRec{});
  for (HexRec& hex : hexes) {
    hex.terrain = terrain;
    hex.owner = kNeutralOwner;
    hex.startOwner = kNeutralOwner;
    hex.nation = kNoNation;
    hex.name = kNoPlaceName;
  }
  gMap = MapRec{};
  gMap.width = w;
  gMap.height = h;
  gMap.hexes = hexes.data();
  gShownMap = gMap;
}

// A fresh unit of the player at (x, y): full strength 10, fuel and ammunition from its
// equipment, on foot, no links. The unit map is the caller's to rebuild.
inline UnitRec& Place(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
  UnitRec& u = gUnits[slot][player];
  u = UnitRec{};
  ClearLinks(u);
  u.equip = equip;
  u.mountEquip = kNoEquip;
  u.embarkEquip = kNoEquip;
  u.strength = 10;
  u.fuel = gEquipment[equip].maxFuel;
  u.ammo = gEquipment[equip].maxAmmo;
  u.x = x;
  u.y = y;
  u.slot = static_cast<u8>(slot);
  u.owner = static_cast<u8>(player);
  return u;
}

}  // namespace battlekit
