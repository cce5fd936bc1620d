#include "screens/purchase.h"

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "screens/purchase_state.h"

namespace {

constexpr const char* kModule = "purchase";
constexpr u32 kButtonPressedFrame = 30;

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
