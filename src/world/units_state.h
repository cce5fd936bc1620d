// The unit table's records and state: the unit and player records stored in scenario and
// saved-game files, the unit table, the units-at-hex grid and the player records.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/map_state.h"

inline constexpr u32 kUnitSlotCount = 200;   // slots of one player
inline constexpr u32 kCoreSlotCount = 80;    // slots 0..79 are core
inline constexpr u32 kFirstAuxSlot = 80;     // slots 80..199 are auxiliary
inline constexpr u32 kAuxSlotCount = 120;
inline constexpr u8 kNoSlot = 0xFF;          // an empty slot byte of a link
inline constexpr u8 kNoFreeSlot = 255;       // FindFreeUnitSlot found none
inline constexpr u16 kNoEquip = 9999;        // no organic or embark transport
inline constexpr u16 kUnplacedPos = 256;     // x and y of a unit not yet placed
inline constexpr u16 kDestroyedPos = 255;    // x and y after destruction
inline constexpr u32 kCarriedCount = 10;     // planes a carrier record can hold
inline constexpr u32 kCapCount = 7;          // fighters covering one ship
inline constexpr u8 kCapSameHex = 8;         // capDirection of a fighter on the ship's hex
inline constexpr u32 kUnitNameSize = 40;

// Transport modes (UnitRec.mode).
inline constexpr u8 kModeOwn = 0;
inline constexpr u8 kModeMounted = 1;
inline constexpr u8 kModeEmbarked = 2;
inline constexpr u8 kModeCount = 3;

// Free-slot kinds of FindFreeUnitSlot.
inline constexpr u8 kSlotNavalCore = 0;
inline constexpr u8 kSlotLandCore = 1;
inline constexpr u8 kSlotAux = 2;

// Equipment classes the predicates test.
inline constexpr u8 kClassAirDefence = 6;
inline constexpr u8 kClassFirstShip = 9;
inline constexpr u8 kClassHeavyShip = 10;   // counts as three naval core units
inline constexpr u8 kClassCarrier = 11;
inline constexpr u8 kClassRepairable12 = 12;
inline constexpr u8 kClassSubmarine = 14;
inline constexpr u8 kClassLastShip = 14;
inline constexpr u8 kClassFighter = 15;
inline constexpr u8 kClassFirstPlane = 15;
inline constexpr u8 kClassLastPlane = 18;
inline constexpr u8 kClassAirTransport = 18;
inline constexpr u8 kClassSeaTransport = 19;
inline constexpr u8 kHeavyShipCoreCost = 3;

// Unit map layers.
inline constexpr i32 kLayerGround = 0;
inline constexpr i32 kLayerAir = 1;
inline constexpr i32 kLayerPreferred = 2;

// Player states (PlayerRec.state).
inline constexpr u8 kPlayerAbsent = 0;
inline constexpr u8 kPlayerActive = 1;
inline constexpr u8 kPlayerDormant = 2;
inline constexpr u8 kPlayerEliminated = 3;

#pragma pack(push, 1)
// One unit; its layout is a file format (scenario and saved-game files, the replace-unit event).
// The original's pointer fields are kept as 4-byte fields written 0; the live links are the
// slot and owner bytes beside them, read through the accessors below.
struct UnitRec {
  char name[kUnitNameSize];  // NUL-terminated
  u8 nation;
  u16 equip;                 // own equipment id
  u16 mountEquip;            // organic land transport; kNoEquip = none
  u16 embarkEquip;           // sea or air transport while embarked; kNoEquip = none
  u32 curEquipRaw;           // stored pointer field; see GetCurEquip
  u16 x;                     // column; kUnplacedPos / kDestroyedPos
  u16 y;                     // row
  u8 strength;               // 0 = empty slot
  u8 suppression;
  u8 spotted;                // seen by the enemy
  u8 mode;                   // kModeOwn / kModeMounted / kModeEmbarked
  u8 fuel;
  u8 ammo;
  u8 entrench;
  u8 entrenchProgress;
  u8 experience;
  u8 experienceLevel;
  u8 movesWithFuel;
  u8 movesLeft;
  u8 done;
  u8 attacked;
  u8 moved;
  u8 reserved70;
  u8 offMap;                 // bought and not placed, or destroyed
  u32 carriedRaw[kCarriedCount];   // stored pointer fields; see GetCarriedUnit
  u8 carriedSlot[kCarriedCount];   // slots of the planes aboard; kNoSlot = free place
  u8 carriedOwner[kCarriedCount];
  u32 capRaw[kCapCount];           // stored pointer fields; see GetCapUnit
  u8 capSlot[kCapCount];           // slots of the cap fighters; kNoSlot = none
  u8 capOwner[kCapCount];
  u32 containerRaw;                // stored pointer field; see GetContainer
  u8 containerSlot;                // carrier this plane is aboard; kNoSlot = none
  u8 containerOwner;
  u32 capOfRaw;                    // stored pointer field; see GetCapOf
  u8 capOfSlot;                    // ship this fighter covers; kNoSlot = none
  u8 capOfOwner;
  u8 capDirection;                 // 0..7 from the ship to the fighter; kCapSameHex
  u8 permanentLoss;
  u8 damage;
  u8 damageTurns;
  u8 submerged;
  u8 owner;
  u8 reserved192;
  u8 interceptorUsed;
  u8 halveVsNaval;
  u16 killCount;
  u8 slot;
  u8 moveSpent;
  u8 ownName;                      // the player named the unit
  u8 cannotMove;
  u8 reserved201[17];
};

// A unit inside event records.
struct UnitRefRec {
  u8 player;
  u8 slot;
};

// One player; the six records are stored in scenario and saved-game files.
struct PlayerRec {
  u8 state;            // kPlayerAbsent / Active / Dormant / Eliminated
  u8 hadTurn;
  u8 side;
  u8 stance;
  u32 computer;        // 1 = computer-controlled
  u8 auxSlots;         // units in [80, 80 + auxSlots)
  u8 coreSlots;        // units in [0, coreSlots)
  u8 hostile[6];       // per other player: at war
  i8 experienceBonus;  // -2..+2
  i8 prestigeBonus;    // -2..+2
};
#pragma pack(pop)
static_assert(sizeof(UnitRec) == 218);
static_assert(offsetof(UnitRec, nation) == 40);
static_assert(offsetof(UnitRec, equip) == 41);
static_assert(offsetof(UnitRec, mountEquip) == 43);
static_assert(offsetof(UnitRec, embarkEquip) == 45);
static_assert(offsetof(UnitRec, curEquipRaw) == 47);
static_assert(offsetof(UnitRec, x) == 51);
static_assert(offsetof(UnitRec, y) == 53);
static_assert(offsetof(UnitRec, strength) == 55);
static_assert(offsetof(UnitRec, mode) == 58);
static_assert(offsetof(UnitRec, movesWithFuel) == 65);
static_assert(offsetof(UnitRec, reserved70) == 70);
static_assert(offsetof(UnitRec, offMap) == 71);
static_assert(offsetof(UnitRec, carriedRaw) == 72);
static_assert(offsetof(UnitRec, carriedSlot) == 112);
static_assert(offsetof(UnitRec, carriedOwner) == 122);
static_assert(offsetof(UnitRec, capRaw) == 132);
static_assert(offsetof(UnitRec, capSlot) == 160);
static_assert(offsetof(UnitRec, capOwner) == 167);
static_assert(offsetof(UnitRec, containerRaw) == 174);
static_assert(offsetof(UnitRec, containerSlot) == 178);
static_assert(offsetof(UnitRec, containerOwner) == 179);
static_assert(offsetof(UnitRec, capOfRaw) == 180);
static_assert(offsetof(UnitRec, capOfSlot) == 184);
static_assert(offsetof(UnitRec, capOfOwner) == 185);
static_assert(offsetof(UnitRec, capDirection) == 186);
static_assert(offsetof(UnitRec, permanentLoss) == 187);
static_assert(offsetof(UnitRec, submerged) == 190);
static_assert(offsetof(UnitRec, owner) == 191);
static_assert(offsetof(UnitRec, reserved192) == 192);
static_assert(offsetof(UnitRec, interceptorUsed) == 193);
static_assert(offsetof(UnitRec, killCount) == 195);
static_assert(offsetof(UnitRec, slot) == 197);
static_assert(offsetof(UnitRec, ownName) == 199);
static_assert(offsetof(UnitRec, cannotMove) == 200);
static_assert(offsetof(UnitRec, reserved201) == 201);
static_assert(sizeof(UnitRefRec) == 2);
static_assert(sizeof(PlayerRec) == 18);
static_assert(offsetof(PlayerRec, computer) == 4);
static_assert(offsetof(PlayerRec, auxSlots) == 8);
static_assert(offsetof(PlayerRec, coreSlots) == 9);
static_assert(offsetof(PlayerRec, hostile) == 10);
static_assert(offsetof(PlayerRec, experienceBonus) == 16);
static_assert(offsetof(PlayerRec, prestigeBonus) == 17);

// One cell of the units-at-hex grid (memory only).
struct UnitMapCellRec {
  UnitRec* ground;  // the land or sea unit on the hex
  UnitRec* air;     // the air unit on the hex
};

// The unit table, slot-major as the files store it: gUnits[slot][player].
extern UnitRec gUnits[kUnitSlotCount][kPlayerCount];
extern UnitMapCellRec gHexUnits[kMaxMapSize][kMaxMapSize];  // indexed [x][y]
extern PlayerRec gPlayers[kPlayerCount];
