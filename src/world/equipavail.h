// Which equipment may be bought now, by which nation: the price rule with the early buying of
// prototypes after a major victory.
#pragma once

#include "engine/types.h"

inline constexpr u8 kAnyNation = 31;
inline constexpr u8 kAnyClass = 20;
inline constexpr u8 kSpecialEditorOnly = 14;  // special ability: bought only in the scenario editor
inline constexpr u32 kBuyableListSize = 200;
inline constexpr u32 kTransportChoiceListSize = 20;
inline constexpr u8 kClassOrganicTransport = 8;  // its list is gTransportChoiceList

extern u16 gBuyableList[kBuyableListSize];  // equipment ids of one class the nation may buy now
extern u32 gBuyableCount;
extern u16 gTransportChoiceList[kTransportChoiceListSize];  // organic transports the nation may buy
extern u32 gTransportChoiceCount;

// The price per strength step when equip may be bought now by nation (kAnyNation: any) as
// class (kAnyClass: any); twice the price for a prototype bought early; 0 when it may not.
u16 GetEquipPurchaseCost(u32 equip, u32 nation, u32 unitClass);
// The lowest equipment id that one of the player's nations may buy as that class, or -1.
i32 FindFirstBuyableEquip(u32 player, u32 unitClass);
// Players 0..2 get the first sea (class 19) and air (class 18) transport they may buy;
// 0xFFFF when there is none.
void PickDefaultTransports();
// Whether the player may buy its transport of class 18 (air) or 19 (sea) for one of its nations.
bool IsTransportBuyableYN(u32 player, u32 unitClass);
// Fills gTransportChoiceList (class 8) or gBuyableList (any other class) in equipment order with
// what the nation may buy now; a full list takes no more (logged).
void BuildBuyableEquipList(u32 unitClass, u32 nation);
