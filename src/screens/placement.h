// Putting units onto the map before a battle, shared by the deploy screen, the deployment phase,
// the purchase screen and the game screen: the placement test, placing and taking back, the
// waiting list and its carousel, the transport switch, deployment-hex lookups, the highlight
// services, and the air-patrol ship choice.
#pragma once

#include "engine/types.h"

struct UnitRec;

inline constexpr i32 kNotADeployHex = -1;          // FindDeployHex: nobody lists the hex
inline constexpr i32 kOtherPlayersDeployHex = -2;  // another player lists it
inline constexpr u32 kCarouselRows = 3;

// Placement. transportEquip receives the transport the unit would board (9999 for none).
bool CanPlaceUnitYN(UnitRec* unit, u16 x, u16 y, u16* transportEquip);
// Places gUndeployedUnitPtr at (x, y), aboard transportEquip when that is a transport.
void PlaceUndeployedUnit(u16 x, u16 y, u16 transportEquip);
// The unit goes back off the map and becomes gUndeployedUnitPtr.
void TakeUnitOffMap(UnitRec* unit);
// Rebuilds the current player's waiting list; returns the carousel's middle unit.
UnitRec* RebuildUndeployedList();
// The waiting list of campaign transit: off-map units whose equipment the map allows, appended.
void AppendOffMapPurchasedUnits();
// The waiting unit of carousel row 0, 1 or 2 (before, at and after gUndeployedTop), or null.
UnitRec* GetUndeployedListUnit(u32 row);
// Keeps gUndeployedTop inside the waiting list (0 when it is empty).
void ClampUndeployedTop();

// Transports. mode receives 2 (board) or 0 (back to its own equipment), air whether by air.
bool CanSwitchTransportHereYN(UnitRec* unit, u8* mode, u8* air);
bool CanUseTransportYN(const UnitRec* unit, bool needAir);
// Adds one to a transport pool, which stays at 255 when full.
u8 AddToTransportPool(u8 pool);

// Lookups.
// The index of (x, y) in the current player's deployment hexes; kNotADeployHex when nobody
// lists it, kOtherPlayersDeployHex when another player does. player receives the lister or -1.
i32 FindDeployHex(u16 x, u16 y, i32* player);
// The hex's victory value; owner receives its owner as a byte (255 when it is no victory hex).
u8 GetVictoryValueAt(u16 x, u16 y, u8* owner);
bool IsNationOfPlayerYN(u32 player, u8 nation);
bool IsOwnableTerrainYN(u8 terrain);
// The nation the player lays on hexes: its chosen entry, or entry 0 when that is past its list.
u8 GetLayNation(u32 player);

// Highlights on every hex of the map.
void HighlightDeployHexes(u32 player);
void HighlightVictoryHexes(u32 player);
void ClearHexHighlights();

// The air-patrol ship choice (deploy mode 6).
void BeginCapShipChoice();
void EndCapShipChoice();
void ChooseCapShipAt(u16 x, u16 y);

// Counts of the purchase rules.
// The live core units plus the unbroken run of used auxiliary slots from slot 80.
u32 CountUnitsForPurchase(u32 player);
// Units with strength in slots 80 to 80 + auxSlots (both ends, never past slot 199), plus the
// side's reinforcements outside the scenario editor.
u32 CountAuxUnitsWithReserve(u32 player);
// Units with strength in slots 0 to coreSlots - 1, never past slot 79.
u32 CountCoreUnits(u32 player);

// Start-up: a carrier leaving play sends its planes into the waiting list.
void InstallPlacementHooks();
