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
#include "screens/purchase.h"

ElementRec* gHostScreen = nullptr;
u32 gHostScreenCount = 0;

namespace {

constexpr const char* kModule = "host";
constexpr const char kTransitFailure[] = "";
constexpr u32 kElementCount = 3;
constexpr u32 kBlockSize = 5;
constexpr u8 kYes = 1;
constexpr i32 kPanelFrame = 0;
constexpr i32 kPictureFrame = 2;
constexpr i32 kPictureDx = 32, kPictureDy = 63;
constexpr u32 kWaitingText = 225;
constexpr i32 kWaitingColour = 0;
constexpr i32 kButtonFrame = 31;

}  // namespace

void DefineHostPopUpScreen() {
  ElementRec* e = AllocateScreenBlock(kBlockSize, kElementCount, __LINE__, kModule);
  const i32 w = GetShapeWidth(gHostPopUpShapes, kPanelFrame);
  const i32 h = GetShapeHeight(gHostPopUpShapes, kPanelFrame);
  const i32 x0 = 320 - w / 2, y0 = 240 - h / 2;
  e[0].id = 99;
  e[0].w = 639;
  e[0].h = 479;
  e[0].noShape = kYes;
  e[1].id = 0;
  e[1].x = static_cast<i16>(x0);
  e[1].y = static_cast<i16>(y0);
  e[1].w = static_cast<i16>(w + 1);
  e[1].h = static_cast<i16>(h + 1);
  e[1].noShape = kYes;
  e[1].noFill = kYes;
  e[1].onDraw = &DrawHostPanel;
  e[2].id = 1;
  e[2].x = static_cast<i16>(x0 + 166);
  e[2].y = static_cast<i16>(y0 + 184);
  e[2].w = static_cast<i16>(GetShapeWidth(gButtonShapes, kButtonFrame));
  e[2].h = static_cast<i16>(GetShapeHeight(gButtonShapes, kButtonFrame));
  e[2].noShape = kYes;
  e[2].noFill = kYes;
  e[2].value = kNetButtonUp;
  e[2].onLeftDown = &PurchaseScreenButtonDown;
  e[2].onLeftUp = &HostCancelClick;
  e[2].onLeave = &HostButtonLeave;
  e[2].onDraw = &PurchaseScreenDrawButton;
  gHostScreen = e;
  gHostScreenCount = kElementCount;
}

i32 DrawHostPanel(ElementRec* e) {
  DrawTransitionBackground(kTransitFailure);
  DrawShape(&gScreenView, gHostPopUpShapes, kPanelFrame, e->x, e->y, __LINE__, kModule);
  DrawShape(&gScreenView, gHostPopUpShapes, kPictureFrame, e->x + kPictureDx, e->y + kPictureDy, __LINE__, kModule);
  if (gBlinkOn != 0) ShowTextInRect(gTempText[kWaitingText], e->x, e->y, e->x + e->w, e->y + e->h, 1, kWaitingColour);
  return 0;
}

i32 HostButtonLeave(ElementRec* e) {
  e->value = kNetButtonUp;
  gRedrawNeeded = 1;
  return 0;
}

i32 HostCancelClick(ElementRec* e) {
  e->value = kNetButtonUp;
  ReturnToConnectionScreen();
  return 0;
}
