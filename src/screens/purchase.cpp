#include "screens/purchase.h"

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "screens/gamescreen_state.h"
#include "screens/purchase_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "purchase";
constexpr u32 kButtonPressedFrame = 30;
constexpr u32 kListedClassCount = 20;  // equipment classes 0..19, the list's order

// The class the unit's current equipment has; kListedClassCount for none.
u32 CurrentClassOf(const UnitRec& unit) {
  const EquipRec* equip = GetCurEquip(&unit);
  return equip != nullptr ? equip->unitClass : kListedClassCount;
}

}  // namespace

void ClearPurchaseSelection() {
  gPurchaseSelectedSlot = kNoPurchaseChoice;
  gPurchaseWithTransport = 0;
  gPurchaseTransportChoice = kNoPurchaseEquip;
  gPurchaseTransportEquip = kNoPurchaseEquip;
}

i32 PurchaseScreenButtonDown(ElementRec* element) {
  element->value = kButtonPressedFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenDrawButton(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, static_cast<i32>(element->value), element->x, element->y, __LINE__, kModule);
  return 0;
}

void BuildUnitList(bool includeOffMap) {
  gUnitListCount = 0;
  if (gPurchaseFromGame != 0) return;
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return;
  for (u32 unitClass = 0; unitClass < kListedClassCount; ++unitClass) {
    for (u32 slot = 0; slot < kUnitSlotCount && gUnitListCount < kUnitListSize; ++slot) {
      const UnitRec& unit = gUnits[slot][player];
      if (unit.strength == 0 || CurrentClassOf(unit) != unitClass) continue;
      if (unit.offMap != 0 && !includeOffMap) continue;
      gUnitList[gUnitListCount++] = static_cast<u16>(slot);
    }
  }
}

i32 FindUnitListIndex(i32 slot) {
  for (u32 i = 0; i < gUnitListCount; ++i) {
    if (gUnitList[i] == slot) return static_cast<i32>(i);
  }
  return -1;
}
