/*
 * Builds and runs the panel the host sees while waiting for an opponent. DefineHostPopUpScreen
 * sets up the full-screen element, the panel and one cancel button. The panel's draw handler
 * repaints everything under the blinking text, and cancelling hands over to
 * ReturnToConnectionScreen, which closes the session.
 */
#include "net/host.h"

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "net/multip.h"
#include "net/session_state.h"
#include "platform/timers.h"

ElementRec* gHostScreen = nullptr;
u32 gHostScreenCount = 0;

namespace {

constexpr const char* kModule = "host";
constexpr const char kTransitFailure[] = "";
constexpr u32 kElementCount = 3;
constexpr u32 kBlockSize = 5;
constexpr i16 kScreenId = 99, kCancelId = 1;
constexpr i32 kPanelFrame = 0;
constexpr i32 kPictureFrame = 2;
constexpr i32 kPictureDx = 32, kPictureDy = 63;
constexpr u32 kWaitingText = 225;
constexpr i32 kWaitingColour = 0;
constexpr i32 kButtonFrame = 31;

}  // namespace

void DefineHostPopUpScreen() {
  ElementRec* e = AllocateScreenBlock(kBlockSize, kElementCount, __LINE__, kModule);
  const auto [x0, y0] = CentredPanelOrigin(gHostPopUpShapes, kPanelFrame);
  PlaceScreenElement(e[0], kScreenId);
  SetElementBox(e[1], 0, x0, y0, GetShapeWidth(gHostPopUpShapes, kPanelFrame) + 1,
                    GetShapeHeight(gHostPopUpShapes, kPanelFrame) + 1);
  e[1].onDraw = &DrawHostPanel;
  SetElementBox(e[2], kCancelId, x0 + 166, y0 + 184, GetShapeWidth(gButtonShapes, kButtonFrame),
                    GetShapeHeight(gButtonShapes, kButtonFrame));
  WirePushButton(e[2], &HostCancelClick);
  e[2].onLeave = &HostButtonLeave;
  gHostScreen = e;
  gHostScreenCount = kElementCount;
}

i32 DrawHostPanel(ElementRec* e) {
  DrawNetPanel(e, gHostPopUpShapes, kTransitFailure);
  DrawShape(&gScreenView, gHostPopUpShapes, kPictureFrame, e->x + kPictureDx, e->y + kPictureDy, __LINE__, kModule);
  // The line is drawn only in the lit phase of the blink; the panel and picture painted just
  // before wipe it out for the other phase.
  if (gBlinkOn != 0) ShowTextInRect(gTempText[kWaitingText], e->x, e->y, e->x + e->w, e->y + e->h, 1, kWaitingColour);
  return 0;
}

i32 HostButtonLeave(ElementRec* e) {
  e->value = kNetButtonUp;
  gRedrawNeeded = 1;
  return 0;
}

i32 HostCancelClick(ElementRec* e) {
  // The element outlives the screen change, so it is set to released here or it could still look
  // pressed on the next visit.
  e->value = kNetButtonUp;
  ReturnToConnectionScreen();
  return 0;
}
