/*
 * Lays out the carrier window and handles its drawing, hovering, clicks and ways out. The deck
 * shown is that of gSelectedUnit, and gCarrierSelectedSlot names the chosen place; handlers change
 * this shared state and set gRedrawNeeded, and the draw callbacks read it afresh.
 * DefineCarrierScreen must run before the screen is opened, with the deck and button shapes
 * loaded, since it measures them. Done, the next-unit key and the right click all leave through
 * CarrierScreenDoneClick, where a non-null gCarrierReturnUnit chooses between cycling on and
 * simply closing. Launch has its own way out.
 */
#include "screens/carrier.h"

#include <cstdio>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "screens/carrier_state.h"
#include "screens/deployphase.h"
#include "screens/deployscr.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/gotounit.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "screens/panels.h"
#include "screens/quickmenu.h"
#include "screens/unitorders.h"
#include "world/fog.h"
#include "world/orderflags.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

ElementRec* gCarrierScreen = nullptr;
u32 gCarrierScreenCount = 0;

namespace {

constexpr const char* kModule = "carrier";

// Frames of carrier.shp.
constexpr i32 kWindowFrame = 0, kHotTextFrame = 1, kPictureFrame = 2;
constexpr i32 kEmptyPlaceFrame = 4, kPlaneFrame = 5, kBomberFrame = 6;
constexpr u8 kFirstBomberClass = 16, kLastBomberClass = 17;

// The button frame an element holds at rest. Click handlers write it back because
// CarrierScreenDrawButton draws whatever frame the value names.
constexpr u32 kButtonUp = 45;
constexpr i32 kButtonSizeFrame = 31;
constexpr u32 kNextUnitHotKey = 26;
constexpr u8 kTextColour = 3;

// Element ids besides Done, Launch and the places.
constexpr i16 kPanelId = 0, kHotTextId = 3, kPictureId = 4, kPlaneTextId = 5, kBackdropId = 20;

// Texts of the hover line and the plane's lines.
constexpr u32 kDoneText = 21, kLaunchText = 204, kPictureText = 205, kFuelText = 78, kAmmoText = 96;

constexpr i32 kNameTop = 101, kNameBottom = 111;
constexpr i32 kPlaceX = 95, kPlacePitch = 31, kPlaceY = 81;
constexpr i32 kLineHeight = 10, kLinePitch = 11;
constexpr i32 kStarsDx = 14, kStarsDy = 2;

// Answers 0 for a null carrier or a missing equipment record, so callers then find no places and
// need no check of their own.
u32 PlacesOf(const UnitRec* carrier) {
  const EquipRec* equip = carrier != nullptr ? GetCurEquip(carrier) : nullptr;
  return equip != nullptr ? equip->containerMax : 0;
}

// The plane in place k of the shown carrier, or null for an empty place or one past the deck.
UnitRec* PlaneAt(u32 k) {
  UnitRec* carrier = GetShownCarrier();
  if (carrier == nullptr || k >= kCarrierShownPlaces || k >= PlacesOf(carrier)) return nullptr;
  return GetCarriedUnit(carrier, k);
}

// Relies on the bounds in PlaneAt, which turn a slot number past the deck into null.
UnitRec* SelectedPlane() { return PlaneAt(gCarrierSelectedSlot); }

void RequestRedraw() { gRedrawNeeded = 1; }

// Null before the screen is built or when the id is not found; CarrierScreenDoneClick accepts
// that.
ElementRec* DoneElement() {
  if (gCarrierScreen == nullptr) return nullptr;
  const i16 at = FindElementById(kCarrierDoneId, gCarrierScreen, gCarrierScreenCount);
  return at < 0 ? nullptr : &gCarrierScreen[at];
}

// Place k gets id 10 + k and lies 31 pixels right of the one before: place 3 starts at x0 + 95 +
// 93 = x0 + 188. The value keeps k for the slot callbacks.
void DefinePlace(ElementRec& e, u32 k, i32 x0, i32 y0) {
  SetElementBox(e, static_cast<i16>(kCarrierFirstPlaceId + k), x0 + kPlaceX + kPlacePitch * static_cast<i32>(k), y0 + kPlaceY,
         GetShapeWidth(gCarrierDeck, kEmptyPlaceFrame), GetShapeHeight(gCarrierDeck, kEmptyPlaceFrame));
  e.value = k;
  e.onDraw = &CarrierSlotDraw;
  e.onLeftUp = &CarrierSlotClick;
  e.onEnter = &CarrierSlotEnter;
  e.onLeave = &CarrierSlotLeave;
}

// Done reached through next-unit cycling: the cycle goes on past the planes aboard this carrier.
UnitRec* NextUnitNotAboard(const UnitRec* carrier, const UnitRec* returnUnit) {
  const UnitRec* firstSkipped = nullptr;
  // The cycle visits planes aboard in rising slot order only, so it ends; the bound is a guard.
  for (u32 step = 0; step < kUnitSlotCount; ++step) {
    UnitRec* next = DetermineNextCycled();
    // The search has come full circle when it meets the selected unit, the return unit or the
    // first skipped plane again; null then means no unit is left to go to.
    if (next == nullptr || next == gSelectedUnit || next == returnUnit || next == firstSkipped) return nullptr;
    if (carrier == nullptr || GetContainer(next) != carrier) return next;
    if (firstSkipped == nullptr) firstSkipped = next;
    // Moves the cycle past the skipped plane. With planes A and B aboard, a tank elsewhere and A
    // as return unit, B is skipped here and the next step can answer the tank.
    gCycleUnit = next;
  }
  return nullptr;
}

// Carrier and return unit are copied first, because the search needs gSelectedUnit and gCycleUnit
// to stand on the return unit, which overwrites the carrier.
void CloseAfterCycling() {
  UnitRec* carrier = gSelectedUnit;
  UnitRec* returnUnit = gCarrierReturnUnit;
  gSelectedUnit = returnUnit;
  gCycleUnit = returnUnit;
  UnitRec* next = NextUnitNotAboard(carrier, returnUnit);
  gSelectedUnit = next;
  // Cleared before SelectCarrierOfPlane, which sets it again when the next unit is itself being
  // carried; the screen then reopens on that unit's carrier.
  gCarrierReturnUnit = nullptr;
  if (next != nullptr && GetContainer(next) != nullptr) {
    SelectCarrierOfPlane(next);
    switchToScreen(gCarrierScreen, gCarrierScreenCount);
    return;
  }
  // With nobody left the selection is already null, so the map goes back to showing the player's
  // visible hexes without unit buttons.
  if (next == nullptr) {
    HighlightVisibleHexes(gCurrentPlayer);
    gUnitButtonsShown = 0;
  } else {
    ShowSelectedUnit();
  }
  UpdateMenuButtonEnables();
  RequestRedraw();
  SwitchToMainGameScreen();
}

}  // namespace

UnitRec* GetShownCarrier() {
  UnitRec* unit = gSelectedUnit;
  const EquipRec* equip = unit != nullptr ? GetCurEquip(unit) : nullptr;
  return equip != nullptr && equip->unitClass == kClassCarrier ? unit : nullptr;
}

void SelectCarrierOfPlane(UnitRec* plane) {
  gCarrierReturnUnit = plane;
  // A negative place means no slot, and has to be caught before the number is narrowed to u8.
  const i32 place = GetContainerSlot(plane);
  gCarrierSelectedSlot = place < 0 ? kNoCarrierSlot : static_cast<u8>(place);
  gSelectedUnit = GetContainer(plane);
  ShowSelectedUnit();
  UpdateMenuButtonEnables();
  gCycleUnit = plane;
  MenuRemoveHotText(nullptr);
}

void OpenCarrierScreen() {
  MenuRemoveHotText(nullptr);
  gCarrierSelectedSlot = kNoCarrierSlot;
  switchToScreen(gCarrierScreen, gCarrierScreenCount);
}

// Centres the window by its shape size and places the other window elements relative to its corner
// x0, y0, so they move along if the picture's size changes.
void DefineCarrierScreen() {
  ElementRec* e = AllocateScreen(kCarrierScreenElements, __LINE__, kModule);
  const i32 w0 = GetShapeWidth(gCarrierDeck, kWindowFrame);
  const i32 h0 = GetShapeHeight(gCarrierDeck, kWindowFrame);
  const i32 x0 = kScreenWidth / 2 - w0 / 2;
  const i32 y0 = kScreenHeight / 2 - h0 / 2;
  const i32 bw = GetShapeWidth(gButtonShapes, kButtonSizeFrame);
  const i32 bh = GetShapeHeight(gButtonShapes, kButtonSizeFrame);

  SetElementBox(e[0], kPanelId, x0, y0, w0 + 1, h0 + 1);
  e[0].hotKey = gHotKeys[kNextUnitHotKey];
  e[0].onDraw = &CarrierScreenPanelDraw;
  e[0].onRightUp = &CarrierScreenRightClick;
  e[0].onKey = &CarrierScreenNextKey;
  SetElementBox(e[1], kHotTextId, x0 + 70, y0 + 15, GetShapeWidth(gCarrierDeck, kHotTextFrame),
         GetShapeHeight(gCarrierDeck, kHotTextFrame));
  e[1].onDraw = &CarrierHotTextDraw;
  SetElementBox(e[2], kCarrierDoneId, x0 + 355, y0 + 146, bw, bh);
  e[2].value = kButtonUp;
  e[2].onLeftDown = &ShowButtonPressed;
  e[2].onLeftUp = &CarrierScreenDoneClick;
  e[2].onEnter = &CarrierButtonEnter;
  e[2].onLeave = &CarrierHotTextClear;
  e[2].onDraw = &CarrierScreenDrawButton;
  // Launch is part of the window's picture.
  SetElementBox(e[3], kCarrierLaunchId, x0 + 303, y0 + 146, 40, 30);
  e[3].value = kButtonUp;
  e[3].onLeftUp = &CarrierScreenLaunchClick;
  e[3].onEnter = &CarrierButtonEnter;
  e[3].onLeave = &CarrierHotTextClear;
  // The eight places fill e[4] to e[11] with ids 10 to 17. Showing more would run into e[12] and,
  // from the eleventh place on, into kBackdropId.
  for (u32 k = 0; k < kCarrierShownPlaces; ++k) DefinePlace(e[4 + k], k, x0, y0);
  // Spans the screen so that a right click beside the window closes it too.
  SetElementBox(e[12], kBackdropId, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  e[12].onRightUp = &CarrierScreenRightClick;
  SetElementBox(e[13], kPictureId, x0 + 34, y0 + 130, GetShapeWidth(gCarrierDeck, kPictureFrame),
         GetShapeHeight(gCarrierDeck, kPictureFrame));
  e[13].onDraw = &CarrierPlaneInfoDraw;
  e[13].onEnter = &CarrierButtonEnter;
  e[13].onLeave = &CarrierHotTextClear;
  SetElementBox(e[14], kPlaneTextId, x0 + 100, y0 + 130, 150, 75);
  e[14].onDraw = &CarrierPlaneTextDraw;
  gCarrierScreen = e;
  gCarrierScreenCount = kCarrierScreenElements;
}

i32 CarrierScreenDrawButton(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, static_cast<i32>(element->value), element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CarrierScreenPanelDraw(ElementRec* element) {
  DrawShape(&gScreenView, gCarrierDeck, kWindowFrame, element->x, element->y, __LINE__, kModule);
  if (const UnitRec* carrier = GetShownCarrier(); carrier != nullptr) {
    ShowTextInRect(carrier->name, element->x, element->y + kNameTop, element->x + element->w, element->y + kNameBottom, 1,
                   kTextColour);
  }
  return 0;
}

i32 CarrierHotTextDraw(ElementRec* element) {
  // Drawn even without text, so that the strip covers the previous hover line.
  DrawShape(&gScreenView, gCarrierDeck, kHotTextFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] != '\0') {
    DrawTextInRect(gHotText, element->x, element->y, element->x + element->w, element->y + element->h, 1, kTextColour);
  }
  return 0;
}

i32 CarrierSlotDraw(ElementRec* element) {
  const u32 k = element->value;
  // Places beyond the carrier's capacity stay blank: with room for 4, places 4 to 7 draw nothing.
  if (k >= PlacesOf(GetShownCarrier())) return 0;
  DrawShape(&gScreenView, gCarrierDeck, kEmptyPlaceFrame, element->x, element->y, __LINE__, kModule);
  if (const UnitRec* plane = PlaneAt(k); plane != nullptr) {
    const EquipRec* equip = GetCurEquip(plane);
    const u8 unitClass = equip != nullptr ? equip->unitClass : 0;
    const bool bomber = unitClass >= kFirstBomberClass && unitClass <= kLastBomberClass;
    DrawShape(&gScreenView, gCarrierDeck, bomber ? kBomberFrame : kPlaneFrame, element->x, element->y, __LINE__, kModule);
  }
  if (k == gCarrierSelectedSlot) {
    DrawFrameRect(element->x, element->y, element->x + element->w - 1, element->y + element->h - 1);
  }
  return 0;
}

i32 CarrierPlaneInfoDraw(ElementRec* element) {
  DrawShape(&gScreenView, gCarrierDeck, kPictureFrame, element->x, element->y, __LINE__, kModule);
  const UnitRec* plane = SelectedPlane();
  const EquipRec* equip = plane != nullptr ? GetCurEquip(plane) : nullptr;
  if (equip == nullptr) return 0;
  // A shape number past the icon set draws no icon; stars and strength still follow.
  if (equip->shape < gUnitIconCount) {
    DrawUnitShape(element->x, element->y, &gScreenView, gUnitIconShapes, equip->shape, plane->owner != 0);
  }
  DrawExperienceStarsRow(plane, element->x + kStarsDx, element->y + kStarsDy);
  DrawUnitStrengthDigits(plane, element->x, element->y);
  return 0;
}

i32 CarrierPlaneTextDraw(ElementRec* element) {
  const UnitRec* plane = SelectedPlane();
  if (plane == nullptr) return 0;
  // One buffer serves all three lines, so each must be formatted just before show draws it, at 0,
  // 11 and 22 pixels down.
  char line[kHotTextSize];
  auto show = [&](i32 dy) {
    const i32 y = element->y + dy;
    DrawTextInRect(line, element->x, y, element->x + GetTextWidth(line), y + kLineHeight, 0, kTextColour);
  };
  std::snprintf(line, sizeof line, "%s", plane->name);
  show(0);
  std::snprintf(line, sizeof line, "%s: %d", TempText(kFuelText), plane->fuel);
  show(kLinePitch);
  std::snprintf(line, sizeof line, "%s: %d", TempText(kAmmoText), plane->ammo);
  show(2 * kLinePitch);
  return 0;
}

i32 CarrierSlotEnter(ElementRec* element) {
  // An empty place writes no text; clearing the line is the work of the leave callbacks.
  if (const UnitRec* plane = PlaneAt(element->value); plane != nullptr) {
    std::snprintf(gHotText, sizeof gHotText, "%s", plane->name);
  }
  RequestRedraw();
  return 0;
}

i32 CarrierSlotLeave(ElementRec* /*element*/) {
  gHotText[0] = '\0';
  RequestRedraw();
  return 0;
}

i32 CarrierButtonEnter(ElementRec* element) {
  switch (element->id) {
    case kCarrierDoneId: CopyText(gHotText, TempText(kDoneText)); break;
    case kCarrierLaunchId: CopyText(gHotText, TempText(kLaunchText)); break;
    case kPictureId: CopyText(gHotText, TempText(kPictureText)); break;
    default: gHotText[0] = '\0'; break;
  }
  RequestRedraw();
  return 0;
}

i32 CarrierHotTextClear(ElementRec* /*element*/) {
  gHotText[0] = '\0';
  RequestRedraw();
  return 0;
}

i32 CarrierSlotClick(ElementRec* element) {
  const u32 k = element->value;
  UnitRec* plane = PlaneAt(k);
  if (plane == nullptr) return 0;
  // The first click on a plane chooses it; a second click on the same place opens its quick menu.
  if (k == gCarrierSelectedSlot) {
    gHotText[0] = '\0';
    // Must precede the change of gSelectedUnit, from which GetShownCarrier derives the carrier.
    gPlaneCarrier = GetShownCarrier();
    gSelectedUnit = plane;
    UpdateUnitActionFlags(plane);
    switchToScreen(gQuickMenuScreen, gQuickMenuScreenCount);
    return 0;
  }
  gCarrierSelectedSlot = static_cast<u8>(k);
  RequestRedraw();
  return 0;
}

// Without a chosen plane, or when it may not launch, only the button value is reset and the screen
// stays open. The plane is fetched before the slot is cleared, since SelectedPlane depends on it.
i32 CarrierScreenLaunchClick(ElementRec* element) {
  element->value = kButtonUp;
  UnitRec* plane = SelectedPlane();
  if (plane == nullptr || !CanLaunchFromContainerYN(plane)) return 0;
  LaunchFromContainer(plane);
  gSelectedUnit = plane;
  gAirLayerShown = 1;
  gCarrierSelectedSlot = kNoCarrierSlot;
  gCarrierReturnUnit = nullptr;
  gCarrierFromGotoUnit = 0;
  RequestRedraw();
  // Both of these modes return to their own deployment screens and skip the map's selection
  // display.
  if (IsGameModeYN(kModeCampaignTransit)) {
    SwitchToDeployPhaseScreen();
    return 0;
  }
  if (IsGameModeYN(kModeScenarioEditor)) {
    SwitchToDeployScreen();
    return 0;
  }
  ShowSelectedUnit();
  UpdateMenuButtonEnables();
  SwitchToMainGameScreen();
  return 0;
}

// The order of the tests matters: the editor and transit modes win over any return unit, and the
// go-to-unit case is tested before cycling because both have a return unit set.
i32 CarrierScreenDoneClick(ElementRec* element) {
  if (element != nullptr) element->value = kButtonUp;
  gCarrierSelectedSlot = kNoCarrierSlot;
  if (IsGameModeYN(kModeScenarioEditor)) {
    gCarrierFromGotoUnit = 0;
    SwitchToDeployScreen();
    return 0;
  }
  if (IsGameModeYN(kModeCampaignTransit)) {
    SwitchToDeployPhaseScreen();
    return 0;
  }
  // Ends on the main screen with nothing selected, leaving the cycle standing on the return unit.
  if (gCarrierReturnUnit != nullptr && gCarrierFromGotoUnit != 0) {
    gCycleUnit = gCarrierReturnUnit;
    gCarrierReturnUnit = nullptr;
    gCarrierFromGotoUnit = 0;
    DeselectUnit();
    SwitchToMainGameScreen();
    return 0;
  }
  // A return unit without the go-to-unit flag means next-unit cycling is under way.
  if (gCarrierReturnUnit != nullptr) {
    CloseAfterCycling();
    return 0;
  }
  gCarrierFromGotoUnit = 0;
  SwitchToMainGameScreen();
  return 0;
}

// Turns Done into a step of the cycle: the go-to-unit flag is cleared so that its branch is passed
// over, and a return unit is set, the chosen plane or else the carrier. In the editor and transit
// modes Done still just closes the screen.
i32 CarrierScreenNextKey(ElementRec* /*element*/) {
  gCarrierFromGotoUnit = 0;
  UnitRec* plane = SelectedPlane();
  gCarrierReturnUnit = plane != nullptr ? plane : gSelectedUnit;
  return CarrierScreenDoneClick(DoneElement());
}

// Breaks off cycling. Clearing the return unit first keeps Done from moving on to another unit,
// while gCycleUnit remembers where a later cycle continues. With no return unit this is the same
// as Done.
i32 CarrierScreenRightClick(ElementRec* /*element*/) {
  if (gCarrierReturnUnit != nullptr) {
    gSelectedUnit = nullptr;
    gCycleUnit = gCarrierReturnUnit;
    gCarrierReturnUnit = nullptr;
    HighlightVisibleHexes(gCurrentPlayer);
    gUnitButtonsShown = 0;
  }
  return CarrierScreenDoneClick(DoneElement());
}
