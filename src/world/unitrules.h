// The rules that act on one unit outside combat: movement points and fuel, the three transport
// modes and landing hexes, diving, counting units around a hex, resupply, replacements, naval
// repair, air bases and the fuel a plane needs to get home, and launching from a carrier.
#pragma once

#include "engine/types.h"
#include "world/units.h"

struct EquipRec;

inline constexpr u8 kMaxMovePoints = 31;  // the movement grid keeps points in 5 bits

// Special abilities the unit rules read.
inline constexpr u8 kSpecialAirDrop = 2;
inline constexpr u8 kSpecialBridge = 3;    // on terrain 24 it carries friendly movement as a road
inline constexpr u8 kSpecialEngineer = 10;

// Damage kinds the unit rules read.
inline constexpr u8 kDamageSlowed = 2;
inline constexpr u8 kDamageNoAircraftAmmo = 3;  // a carrier whose planes get no ammunition
inline constexpr u8 kDamageCrippled = 4;        // also keeps a submarine from diving
inline constexpr u8 kDamageOneMove = 5;
inline constexpr u8 kDamageNoFlightDeck = 8;    // a carrier that serves no plane
inline constexpr u8 kDamageDeckFull = 10;       // serves none, takes none while any is aboard
inline constexpr u8 kDamageNoSubmarineMoves = 15;
inline constexpr u8 kDamageNoDive = 16;
inline constexpr u8 kDamageHalfMoves = 19;

// Terrains the unit rules read.
inline constexpr u8 kTerrainRough = 16;  // quarters supply and replacements
inline constexpr u8 kTerrainBridgeable = 24;

// Transportable kinds of EquipRec.transportable.
inline constexpr u8 kTransportableCarrier = 1;  // a plane that lands on carriers
inline constexpr u8 kTransportableByAir = 2;    // at least this to board an air transport

inline constexpr u8 kMaxTransportPool = 255;

// Special abilities, on the unit's current equipment and on an equipment record.
bool UnitHasSpecialYN(const UnitRec* unit, u8 n);
inline bool EquipHasSpecialYN(const EquipRec* equip, u8 n) { return HasSpecialYN(equip, n); }

// Movement points and fuel.
bool UnitUsesFuelYN(const UnitRec* unit);
u8 GetUnitFuelLimit(const UnitRec* unit);
void ResetUnitMovePoints(UnitRec* unit);
u8 GetUnitMovePoints(const UnitRec* unit);

// Transport modes: kModeOwn, kModeMounted, kModeEmbarked.
bool CanSetTransportModeYN(UnitRec* unit, u8 mode);
bool CanToggleMountYN(UnitRec* unit);
void MountUnit(UnitRec* unit);
void DismountUnit(UnitRec* unit);
bool FindDebarkHexes(const UnitRec* unit);
void DebarkUnit(UnitRec* unit, u16 x, u16 y);

// Submarines.
bool CanSetSubmergedYN(const UnitRec* unit, u8 submerged);

// Units on the unit's hex and its six neighbours: friendly counts the owner's other units,
// otherwise units of other players; one layer (the unit's) unless bothLayers.
u32 CountUnitsAround(const UnitRec* unit, bool bothLayers, bool friendly);

// Resupply.
bool ComputeResupply(const UnitRec* unit, u8* fuel, u8* ammo);
void ResupplyUnit(UnitRec* unit);

// Replacements: strength points to add, the experience total after them and their price.
u8 ComputeReplacements(const UnitRec* unit, u32* experience, u32* cost, bool elite);
void ApplyReplacements(UnitRec* unit, bool elite);

// Naval repair at turn end or by order.
void RepairShip(UnitRec* unit);

// Air bases and fuel.
bool IsPlaneAtAirBaseYN(const UnitRec* plane, bool byDayCap);
void FindNearestAirBase(const UnitRec* plane, u16 x, u16 y, u16* bx, u16* by);
bool EstimatePlaneFuel(const UnitRec* plane, u16 x, u16 y, u8* fuelLeft, u8* fuelToBase);

// Carriers.
bool CanLaunchFromContainerYN(const UnitRec* unit);
void LaunchFromContainer(UnitRec* unit);
// The plane leaves its carrier for the carrier's hex without the launch rules: a launch the
// record of a turn holds is taken as it happened.
void ReleaseFromContainer(UnitRec* unit);
