/*
 * Builds and runs the screen where a guest picks a found session and joins it.
 * DefineGuestPopUpScreen wires the elements; after that the rows read gNetSessionCount,
 * gSessionValid and gSessionNames whenever they are drawn, and a click on a row only moves
 * gNetSelectedSession. Joining refreshes the list, stops the session timer and goes on to the
 * option screen, while Back stops the timer and returns to the connection screen.
 */
#include "net/guest.h"

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "net/multip.h"
#include "net/multopt.h"
#include "net/netmsg.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/timers.h"

ElementRec* gGuestScreen = nullptr;
u32 gGuestScreenCount = 0;

namespace {

constexpr const char* kModule = "guest";
constexpr const char kTransitFailure[] = "";
// Five fixed elements plus kGuestRows rows: 5 + 12 = 17, so this changes with kGuestRows.
constexpr u32 kElementCount = 17;
constexpr u32 kBlockSize = 20;
constexpr i32 kPanelFrame = 0, kStatusFrame = 1, kListFrame = 2;
constexpr i16 kScreenId = 99, kStatusId = 3, kBackId = 1, kJoinId = 2, kFirstRowId = 4;
constexpr u32 kBackText = 21, kJoinText = 135, kSearchingText = 224;
constexpr i32 kRowHeight = 10;
constexpr i32 kSelectedColour = 40, kRowColour = 3, kSearchingColour = 3;
constexpr i32 kNameIndent = 10;

// Clearing the id makes a second call do nothing, since 0 means no timer runs.
void KillSessionTimer() {
  if (gSessionTimerId != 0) timeKillEvent(gSessionTimerId);
  gSessionTimerId = 0;
}

void RedrawStatus() {
  // The status box is looked up in the current screen, and a negative index means that screen has
  // none.
  const i16 k = FindElementById(kStatusId, gCurrentScreen, gCurrentScreenCount);
  if (k >= 0) DrawGuestStatus(&gCurrentScreen[k]);
}

}  // namespace

void DefineGuestPopUpScreen() {
  ElementRec* e = AllocateScreenBlock(kBlockSize, kElementCount, __LINE__, kModule);
  const auto [x0, y0] = CentredPanelOrigin(gGuestPopUpShapes, kPanelFrame);
  PlaceScreenElement(e[0], kScreenId);
  SetElementBox(e[1], 0, x0, y0, GetShapeWidth(gGuestPopUpShapes, kPanelFrame) + 1,
                    GetShapeHeight(gGuestPopUpShapes, kPanelFrame) + 1);
  e[1].onDraw = &DrawGuestPanel;
  SetElementBox(e[2], kStatusId, x0 + 34, y0 + 26, GetShapeWidth(gGuestPopUpShapes, kStatusFrame) + 1,
                    GetShapeHeight(gGuestPopUpShapes, kStatusFrame) + 1);
  e[2].noFill = 0;
  e[2].onDraw = &DrawGuestStatus;
  SetElementBox(e[3], kBackId, x0 + 94, y0 + 251, kNetPushButtonW, kNetPushButtonH);
  WirePushButton(e[3], &GuestBackClick);
  SetElementBox(e[4], kJoinId, x0 + 291, y0 + 251, kNetPushButtonW, kNetPushButtonH);
  WirePushButton(e[4], &GuestJoinClick);
  for (ElementRec* b : {&e[3], &e[4]}) {
    b->onEnter = &GuestButtonEnter;
    b->onLeave = &GuestButtonLeave;
  }
  const i32 rowW = GetShapeWidth(gGuestPopUpShapes, kListFrame);
  for (u32 k = 0; k < kGuestRows; ++k) {
    // Rows stand 10 pixels apart from y0 + 69, so row 11 is at y0 + 179.
    ElementRec& row = e[5 + k];
    SetElementBox(row, static_cast<i16>(kFirstRowId + k), x0 + 44, y0 + 69 + kRowHeight * static_cast<i32>(k),
                      rowW, kRowHeight + 1);
    row.value = k;
    row.onLeftUp = &SessionRowClick;
    row.onDraw = &DrawSessionRow;
  }
  gGuestScreen = e;
  gGuestScreenCount = kElementCount;
}

i32 DrawGuestPanel(ElementRec* e) {
  DrawNetPanel(e, gGuestPopUpShapes, kTransitFailure);
  return 0;
}

i32 DrawGuestStatus(ElementRec* e) {
  DrawNetStatusBox(e, gGuestPopUpShapes, kStatusFrame);
  return 0;
}

i32 DrawSessionRow(ElementRec* e) {
  const u32 k = e->value;
  if (k >= kGuestRows) return 0;
  // Row 0 also paints the list's background, starting one row height above itself, so it has to be
  // drawn before the other rows or it would cover their names.
  if (k == 0) {
    DrawShape(&gScreenView, gGuestPopUpShapes, kListFrame, e->x, e->y - kRowHeight, __LINE__, kModule);
    if (gBlinkOn != 0)
      ShowTextInRect(gTempText[kSearchingText], e->x, e->y - 55, e->x + e->w, e->y - 40, 1, kSearchingColour);
  }
  if (k < gNetSessionCount && gSessionValid[k] != 0) {
    const char* name = gSessionNames[k];
    const i32 x = e->x + kNameIndent;
    ShowTextInRect(name, x, e->y, x + GetTextWidth(name), e->y + kRowHeight, 0,
                   k == gNetSelectedSession ? kSelectedColour : kRowColour);
  }
  // The list keeps being drawn on every idle pass while it shows.
  gRedrawNeeded = 1;
  return 0;
}

i32 SessionRowClick(ElementRec* e) {
  // A click on an empty or invalid row keeps the earlier selection.
  if (e->value < gNetSessionCount && gSessionValid[e->value] != 0) gNetSelectedSession = static_cast<u8>(e->value);
  return 0;
}

i32 GuestButtonEnter(ElementRec* e) {
  CopyText(gHotText, gTempText[e->id == kBackId ? kBackText : kJoinText]);
  RedrawStatus();
  return 0;
}

i32 GuestButtonLeave(ElementRec* e) {
  e->value = kNetButtonUp;
  std::memset(gHotText, 0, kHotTextSize);
  RedrawStatus();
  return 0;
}

i32 GuestBackClick(ElementRec* e) {
  e->value = kNetButtonUp;
  // ReturnToConnectionScreen does not call KillSessionTimer, so the timer is stopped here first.
  KillSessionTimer();
  ReturnToConnectionScreen();
  return 0;
}

i32 GuestJoinClick(ElementRec* e) {
  e->value = kNetButtonUp;
  if (gNetSelectedSession == kNoSession) return 0;
  FreeTransitionBackground();
  // The list is refreshed with its next enumeration time zeroed, so that the join does not rest on
  // results up to ten seconds old. The refresh can drop the selection, hence the second test.
  gNextSessionEnumTime = 0;
  RefreshSessionList();
  if (gNetSelectedSession == kNoSession) return 0;
  KillSessionTimer();
  BeginNetworkGame();
  JoinSelectedSession();
  switchToScreen(gMultiOptionScreen, gMultiOptionScreenCount);
  return 0;
}

void RefreshSessionListIfShown() {
  // Before the screen is defined both pointers could be null and compare equal, so null is ruled
  // out first.
  if (gGuestScreen != nullptr && gCurrentScreen == gGuestScreen) RefreshSessionList();
}
