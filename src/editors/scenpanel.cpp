/*
 * Fills in one element as a Done button, sized from a buttons.shp frame and wired to shared draw
 * and press handlers, so a panel supplies just its id, position and release action.
 */
#include "editors/scenpanel.h"

#include "engine/draw.h"
#include "engine/resources.h"
#include "engine/tools.h"
#include "screens/carrier.h"

namespace {

constexpr i32 kDoneSizeFrame = 31;  // the Done button takes the size of this buttons.shp frame

}  // namespace

void DefinePanelDoneButton(ElementRec& e, i16 id, i32 x, i32 y, ElementCallback onClick) {
  SetElementBox(e, id, x, y, GetShapeWidth(gButtonShapes, kDoneSizeFrame), GetShapeHeight(gButtonShapes, kDoneSizeFrame));
  e.onDraw = &CarrierScreenDrawButton;
  e.onLeftDown = &ShowButtonPressed;
  e.onLeftUp = onClick;
  e.onLeave = &ShowButtonReleased;
  e.value = kPanelDoneUp;
}
