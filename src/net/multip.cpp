/*
 * Runs the connection screen, and holds layout and drawing helpers that the other network screens
 * use too. Clicks on the host, join and provider boxes only record a choice in gNetHost or
 * gSelectedProvider; nothing is opened until OK. MultiStartOkClick then gets the provider and goes
 * either to the guest's session list or, once HostSession succeeds, to the host's waiting panel.
 * Hover handlers share gHotText, which the status box shows. ReturnToConnectionScreen is the way
 * back from the other network screens.
 */
#include "net/multip.h"

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/fieldedit.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vlxsys.h"
#include "net/guest.h"
#include "net/host.h"
#include "net/netnames.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/window.h"
#include "screens/purchase.h"

ElementRec* gMultiplayerStartScreen = nullptr;
u32 gMultiplayerStartScreenCount = 0;

namespace {

constexpr const char* kModule = "multip";
constexpr const char kTransitFailure[] = "Unable to read gTransitionBackground shapes.\n";
constexpr u32 kElementCount = 12;
constexpr u32 kBlockSize = 30;
constexpr u8 kYes = 1;
constexpr i32 kCentred = 1;
constexpr i32 kShadowColour = 0;
constexpr u32 kNetWaitPeriodMs = 500;
constexpr i16 kScreenId = 99;

// Provider slot n takes frame 5 + n and id 8 + n, so the provider entries stay last in both enums.
enum Frame : i32 { kPanel = 0, kStatus = 1, kNameField = 2, kHostBox = 3, kJoinBox = 4, kFirstProvider = 5 };
enum Id : i16 { kBackId = 1, kOkId = 2, kStatusId = 3, kPlayerNameId = 4, kSessionNameId = 5, kHostId = 6, kJoinId = 7,
                kFirstProviderId = 8 };

constexpr u32 kBackText = 21, kOkText = 135, kPlayerNameText = 172, kSessionNameText = 173, kHostText = 177,
              kJoinText = 178;

i32 FrameW(i32 frame) { return GetShapeWidth(gMultiplayerStartShapes, frame); }
i32 FrameH(i32 frame) { return GetShapeHeight(gMultiplayerStartShapes, frame); }

void WireHover(ElementRec& e) {
  e.onEnter = &MultiStartEnter;
  e.onLeave = &MultiStartLeave;
}

void DrawNameField(ElementRec* e, const char* name) {
  DrawShape(&gScreenView, gMultiplayerStartShapes, kNameField, e->x, e->y, __LINE__, kModule);
  ShowShadowedText(name, e->x, e->y, e->x + e->w, e->y + e->h, kCentred, kShadowColour);
}

void EditName(ElementRec* e, char* name) {
  const char* typed = EditTextField(gMultiplayerStartShapes, kNameField, e->x, e->y, name, kNetNameChars);
  // Values 0 and 1 are not taken as text pointers, and the name then stays as it was.
  if (typed != nullptr && typed != name && reinterpret_cast<std::uintptr_t>(typed) > 1) {
    // The text is copied aside before name is cleared, so it survives even if it lies inside name.
    // Clearing the whole buffer leaves no tail of a longer old name.
    char edited[kNetNameSize] = {};
    CopyText(edited, typed);
    std::memset(name, 0, kNetNameSize);
    CopyText(name, kNetNameSize, edited);
  }
  gRedrawNeeded = 1;
}

}  // namespace

void DrawNetPanel(const ElementRec* e, const u8* shapes, const char* failure) {
  // The backdrop goes first because the panel is painted over it.
  DrawTransitionBackground(failure);
  DrawShape(&gScreenView, shapes, kPanel, e->x, e->y, __LINE__, kModule);
}

PanelOriginRec CentredPanelOrigin(const u8* shapes, i32 frame) {
  // A frame 401 wide and 301 high starts at 320 - 200 = 120 and 240 - 150 = 90.
  return {320 - GetShapeWidth(shapes, frame) / 2, 240 - GetShapeHeight(shapes, frame) / 2};
}

void PlaceScreenElement(ElementRec& e, i16 id) {
  e.id = id;
  // These are the last column and row of the 640x480 screen, not its size.
  e.w = 639;
  e.h = 479;
  e.noShape = kYes;
}

void WirePushButton(ElementRec& e, ElementCallback onLeftUp) {
  // The value field holds the button's picture state, so an element wired here cannot also keep a
  // number of its own in it.
  e.value = kNetButtonUp;
  e.onLeftDown = &PurchaseScreenButtonDown;
  e.onLeftUp = onLeftUp;
  e.onDraw = &PurchaseScreenDrawButton;
}

void DrawNetStatusBox(ElementRec* e, const u8* shapes, i32 frame) {
  DrawShape(&gScreenView, shapes, frame, e->x, e->y, __LINE__, kModule);
  if (gHotText[0] != '\0') ShowShadowedText(gHotText, e->x, e->y, e->x + e->w, e->y + e->h, kCentred, kShadowColour);
  // Hover handlers call this outside a full redraw, so the box copies itself to the display;
  // otherwise new help text would wait for the next redraw.
  OffscreenToPrimary(e->x, e->y, e->x + e->w, e->y + e->h);
}

void ReturnToConnectionScreen() {
  FreeTransitionBackground();
  // The old session is closed before the provider search, and the screen is switched last so that
  // its rows already see the new results.
  CloseNetworkSession();
  FindServiceProviders();
  switchToScreen(gMultiplayerStartScreen, gMultiplayerStartScreenCount);
}

void OpenConnectionScreen() {
  FindServiceProviders();
  switchToScreen(gMultiplayerStartScreen, gMultiplayerStartScreenCount);
}

void DefineMultiplayerStartScreen() {
  ElementRec* e = AllocateScreenBlock(kBlockSize, kElementCount, __LINE__, kModule);
  const auto [x0, y0] = CentredPanelOrigin(gMultiplayerStartShapes, kPanel);
  PlaceScreenElement(e[0], kScreenId);
  SetElementBox(e[1], 0, x0, y0, FrameW(kPanel) + 1, FrameH(kPanel) + 1);
  e[1].noFill = 0;
  e[1].onDraw = &DrawMultiStartPanel;
  SetElementBox(e[2], kBackId, x0 + 104, y0 + 258, kNetPushButtonW, kNetPushButtonH);
  WirePushButton(e[2], &MultiStartBackClick);
  SetElementBox(e[3], kOkId, x0 + 274, y0 + 259, kNetPushButtonW, kNetPushButtonH);
  WirePushButton(e[3], &MultiStartOkClick);
  for (ElementRec* b : {&e[2], &e[3]}) WireHover(*b);
  SetElementBox(e[4], kStatusId, x0 + 35, y0 + 24, FrameW(kStatus), FrameH(kStatus));
  e[4].onDraw = &DrawMultiStartStatus;
  SetElementBox(e[5], kPlayerNameId, x0 + 260, y0 + 70, FrameW(kNameField), FrameH(kNameField));
  e[5].onLeftUp = &EditPlayerName;
  e[5].onDraw = &DrawPlayerNameField;
  SetElementBox(e[6], kSessionNameId, x0 + 260, y0 + 155, FrameW(kNameField), FrameH(kNameField));
  e[6].onLeftUp = &EditSessionName;
  e[6].onDraw = &DrawSessionNameField;
  SetElementBox(e[7], kHostId, x0 + 214, y0 + 112, FrameW(kHostBox), FrameH(kHostBox));
  // HostJoinClick stores this value straight into gNetHost: 1 here for host, 0 on the join box.
  e[7].value = 1;
  e[7].onLeftUp = &HostJoinClick;
  e[7].onDraw = &DrawHostBox;
  SetElementBox(e[8], kJoinId, x0 + 214, y0 + 191, FrameW(kJoinBox), FrameH(kJoinBox));
  e[8].value = 0;
  e[8].onLeftUp = &HostJoinClick;
  e[8].onDraw = &DrawJoinBox;
  for (u32 slot = 0; slot < kProviderSlots; ++slot) {
    ElementRec& row = e[9 + slot];
    // Rows are 62 pixels apart, so slot 1 stands at y0 + 128. They all take the size of the first
    // provider's frame.
    SetElementBox(row, static_cast<i16>(kFirstProviderId + slot), x0 + 36, y0 + 66 + 62 * static_cast<i32>(slot),
          FrameW(kFirstProvider), FrameH(kFirstProvider));
    row.value = slot;
    row.onLeftUp = &ProviderRowClick;
    row.onDraw = &DrawProviderRow;
  }
  // Starts at 5 to pass over the status box at 4; the two buttons were wired above.
  for (u32 k = 5; k < kElementCount; ++k) WireHover(e[k]);
  gMultiplayerStartScreen = e;
  gMultiplayerStartScreenCount = kElementCount;
}

i32 DrawMultiStartPanel(ElementRec* e) {
  DrawNetPanel(e, gMultiplayerStartShapes, kTransitFailure);
  return 0;
}

i32 DrawMultiStartStatus(ElementRec* e) {
  DrawNetStatusBox(e, gMultiplayerStartShapes, kStatus);
  return 0;
}

i32 DrawPlayerNameField(ElementRec* e) {
  DrawNameField(e, gDefaultPlayerName);
  return 0;
}

i32 DrawSessionNameField(ElementRec* e) {
  DrawNameField(e, gDefaultSessionName);
  return 0;
}

i32 DrawHostBox(ElementRec* e) {
  DrawShape(&gScreenView, gMultiplayerStartShapes, kHostBox, e->x, e->y, __LINE__, kModule);
  if (gNetHost == 1) DrawFrameRect(e->x, e->y, e->x + e->w - 1, e->y + e->h - 1);
  return 0;
}

i32 DrawJoinBox(ElementRec* e) {
  DrawShape(&gScreenView, gMultiplayerStartShapes, kJoinBox, e->x, e->y, __LINE__, kModule);
  if (gNetHost == 0) DrawFrameRect(e->x, e->y, e->x + e->w - 1, e->y + e->h - 1);
  return 0;
}

i32 DrawProviderRow(ElementRec* e) {
  const u32 slot = e->value;
  // A provider that was not found leaves its place blank, and ProviderRowClick ignores it too.
  if (slot >= kProviderSlots || gProviderFound[slot] == 0) return 0;
  DrawShape(&gScreenView, gMultiplayerStartShapes, kFirstProvider + static_cast<i32>(slot), e->x, e->y, __LINE__,
            kModule);
  if (slot == gSelectedProvider) DrawFrameRect(e->x, e->y, e->x + e->w - 1, e->y + e->h - 1);
  return 0;
}

i32 HostJoinClick(ElementRec* e) {
  gNetHost = static_cast<u8>(e->value);
  gRedrawNeeded = 1;
  return 0;
}

i32 ProviderRowClick(ElementRec* e) {
  if (e->value < kProviderSlots && gProviderFound[e->value] != 0) gSelectedProvider = static_cast<u8>(e->value);
  gRedrawNeeded = 1;
  return 0;
}

i32 EditPlayerName(ElementRec* e) {
  EditName(e, gDefaultPlayerName);
  return 0;
}

i32 EditSessionName(ElementRec* e) {
  EditName(e, gDefaultSessionName);
  return 0;
}

i32 MultiStartEnter(ElementRec* e) {
  u32 text = 0;
  switch (e->id) {
    case kBackId: text = kBackText; break;
    case kOkId: text = kOkText; break;
    case kPlayerNameId: text = kPlayerNameText; break;
    case kSessionNameId: text = kSessionNameText; break;
    case kHostId: text = kHostText; break;
    case kJoinId: text = kJoinText; break;
    default: break;
  }
  if (text != 0) {
    CopyText(gHotText, gTempText[text]);
  } else if (e->id >= kFirstProviderId && e->id < kFirstProviderId + static_cast<i16>(kProviderSlots)) {
    const u32 slot = static_cast<u32>(e->id - kFirstProviderId);
    if (gProviderFound[slot] != 0) CopyText(gHotText, gProviderNames[slot]);
  }
  const i16 status = FindElementById(kStatusId, gCurrentScreen, gCurrentScreenCount);
  if (status >= 0) DrawMultiStartStatus(&gCurrentScreen[status]);
  return 0;
}

i32 MultiStartLeave(ElementRec* e) {
  // Only the two push buttons go back to released. The host, join and provider elements keep their
  // choice or slot in value, and writing 31 there would break their clicks.
  if (e->id == kBackId || e->id == kOkId) e->value = kNetButtonUp;
  std::memset(gHotText, 0, kHotTextSize);
  gRedrawNeeded = 1;
  return 0;
}

i32 MultiStartBackClick(ElementRec* e) {
  e->value = kNetButtonUp;
  FreeTransitionBackground();
  OpenMainMenuAfterNetwork();
  return 0;
}

i32 MultiStartOkClick(ElementRec* e) {
  e->value = kNetButtonUp;
  FreeTransitionBackground();
  // An index past the slots means no provider is chosen, and OK does nothing more.
  if (gSelectedProvider >= kProviderSlots) return 0;
  RestoreUnderMouse(1);
  // ShowCursor keeps a count in Windows, so every path below has to make exactly one matching
  // ShowCursor(false) before it returns.
  ShowCursor(true);
  if (!GetProvider()) {
    ShowCursor(false);
    return 0;
  }
  if (gNetHost == 0) {
    StartSessionList();
    ShowCursor(false);
    switchToScreen(gGuestScreen, gGuestScreenCount);
    return 0;
  }
  if (!HostSession()) {
    ShowCursor(false);
    // The next press of OK makes the object anew.
    DPlayClose();
    DPlayRelease();
    return 0;
  }
  // The timer starts only after hosting has succeeded, so a failed attempt does not start one.
  StartNetWaitTimer(nullptr, kNetWaitPeriodMs);
  ShowCursor(false);
  switchToScreen(gHostScreen, gHostScreenCount);
  return 0;
}
