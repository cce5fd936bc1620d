// Which equipment may be bought now, by which nation: the price rule with the early buying of
// prototypes after a major victory.
#pragma once

#include "engine/types.h"

inline constexpr u8 kAnyNation = 31;
inline constexpr u8 kAnyClass = 20;
inline constexpr u8 kSpecialEditorOnly = 14;  // special ability: bought only in the scenario editor

// The price per strength step when equip may be bought now by nation (kAnyNation: any) as
// class (kAnyClass: any); twice the price for a prototype bought early; 0 when it may not.
u16 GetEquipPurchaseCost(u32 equip, u32 nation, u32 unitClass);
// The lowest equipment id that one of the player's nations may buy as that class, or -1.
i32 FindFirstBuyableEquip(u32 player, u32 unitClass);
// Players 0..2 get the first sea (class 19) and air (class 18) transport they may buy;
// 0xFFFF when there is none.
void PickDefaultTransports();
