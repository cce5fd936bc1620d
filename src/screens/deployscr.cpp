/*
 * Builds the deploy screen and turns clicks on its map into actions chosen by gDeployMode: placing
 * waiting units, selecting and moving placed ones, or editing victory hexes, deployment hexes,
 * nations and hex owners. EnterDeployMode sets the mode with its marks and fog, and the two map
 * click handlers branch on it. The side box steps to the next side, which changes gCurrentPlayer
 * and with it the waiting list and marks. PrepareDeployScreen brings the list, buttons and unit
 * map up to date, and SwitchToDeployScreen shows the screen.
 */
#include "screens/deployscr.h"

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "platform/window.h"
#include "screens/deploy.h"
#include "screens/deploy_state.h"
#include "screens/deploybuttons.h"
#include "screens/deploypanels.h"
#include "screens/deployphase.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/hexedit.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/nationhex.h"
#include "screens/placement.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "deploy";
constexpr u8 kYes = 'Y';

constexpr u32 kTitleText = 73, kAllPlacedText = 213, kUnitsWaitText = 218;

// Element ids besides the map's.
constexpr i16 kCarouselFirstId = 20;
constexpr i16 kForwardArrowId = 36, kBackArrowId = 35;
constexpr i16 kSideBoxId = 14, kInfoBoxId = 34;
constexpr i16 kRightStripId = 16, kLeftStripId = 15, kTopStripId = 17, kBottomStripId = 18;
constexpr i32 kForwardArrowFrame = 42, kBackArrowFrame = 40;
constexpr u32 kStripUp = 0, kStripDown = 1, kStripLeft = 2, kStripRight = 3;
constexpr u32 kArrowBack = 0, kArrowForward = 2;
constexpr i32 kSideBoxFrame = 3;

// The map's own view over the screen.
constexpr i32 kMapX = 68, kMapY = 95, kMapW = 500, kMapH = 384;
// These are kMapX + kMapW and kMapY + kMapH, 68 + 500 and 95 + 384, so change them together.
constexpr i32 kMapRight = 568, kMapBottom = 479;

struct BoxRec {
  i16 id;
  i16 x, y, w, h;
};
// The order is the carousel's order: the index becomes the element's value, and 1 is the wide
// middle place.
constexpr BoxRec kCarousel[kCarouselRows] = {{20, 50, 11, 49, 50}, {21, 99, 11, 101, 50}, {22, 207, 11, 49, 50}};
static_assert(kCarousel[0].id == kCarouselFirstId);

// Gives an empty string for an entry out of range or not loaded, so the message calls get valid
// text.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }

void DefineMap(ElementRec& e) {
  SetElementBox(e, kDeployMapElementId, kMapX, kMapY, kMapW, kMapH);
  e.ownView = kYes;
  e.view = {&gScreenBitmap, kMapX, kMapY, kMapRight, kMapBottom};
  e.onDraw = &DrawDeployMap;
  e.onLeftUp = &DeployMapLeftClick;
  e.onRightUp = &DeployMapRightClick;
  e.onMove = &UpdateDeployHoverInfo;
  e.onLeave = &DeployMapLeave;
}

// The hex under the pointer on the map element.
bool HexUnderPointer(ElementRec* map, u16* x, u16* y) {
  // The pointer is resolved against gShownMap, so it must match gMap first. x and y count just
  // when the result is true.
  gShownMap = gMap;
  return GetHexUnderMouse(&map->view, x, y);
}

void MarkDeployHexesOf(u32 player) {
  ClearHexHighlights();
  HighlightDeployHexes(player);
}

void PlaceWaitingUnitAt(u16 x, u16 y) {
  const u32 p = Player();
  // A side marked done places nothing more until a unit is taken back and the flag cleared.
  if (gDeployDone[p] != 0 || gUndeployedCount == 0) return;
  if (!IsWaitingUnitYN(gUndeployedUnitPtr)) {
    DebugPrint("Need to ensure that gUndeployedUnitPtr points to next unit to deploy.\n");
    return;
  }
  u16 transport = kNoEquip;
  if (CanPlaceUnitYN(gUndeployedUnitPtr, x, y, &transport)) {
    PlaceUndeployedUnit(x, y, transport);
    // Refreshes gUndeployedCount, which the next test reads. After the last unit the mode turns to
    // selecting, with the first placed unit selected.
    RebuildUndeployedList();
    if (gUndeployedCount == 0) {
      DlgOut(Text(kTitleText), kDlgOutCentre, Text(kAllPlacedText));
      gDeployDone[p] = 1;
      gDeployMode = kDeploySelectMove;
      gDeploySelectedUnit = GetNthPlacedUnit(0);
    }
  }
  gRedrawNeeded = 1;
}

void SelectPlacedUnit(u16 x, u16 y) {
  UnitRec* unit = GetUnitAtHex(x, y, kLayerPreferred);
  // An empty hex or another player's unit leaves the present selection as it is.
  if (unit == nullptr || unit->owner != Player()) return;
  gDeploySelectedUnit = unit;
  // Both pointers are set, so commands working on gSelectedUnit and the deploy buttons mean the
  // same unit.
  gSelectedUnit = unit;
  UpdateDeployButtons(unit);
  gRedrawNeeded = 1;
}

// Moves the selected unit: it is taken off the map and placed again at (x, y). The test is made
// on the unit as it will be placed, so a unit leaving its transport cannot land on a ground
// cell another unit holds; a refused move puts everything back.
void MoveDeploySelectedTo(u16 x, u16 y) {
  UnitRec* unit = gDeploySelectedUnit;
  // A selected unit that isn't on the map has no place to move from.
  if (unit == nullptr || !IsUnitOnMapYN(unit)) return;
  const UnitRec before = *unit;
  // Kept and put back at the end, so a move doesn't change which unit is next to be placed.
  UnitRec* waiting = gUndeployedUnitPtr;
  TakeUnitOffMap(unit);
  u16 transport = kNoEquip;
  if (CanPlaceUnitYN(unit, x, y, &transport)) {
    PlaceUndeployedUnit(x, y, transport);
  } else {
    *unit = before;
    // Copying the record back restores the unit's own fields; the map's cells have to be rebuilt
    // to hold it again.
    RebuildUnitMap();
  }
  gUndeployedUnitPtr = waiting;
  UpdateDeployButtons(unit);
  gRedrawNeeded = 1;
}

void ReturnUnitToList(UnitRec* unit) {
  if (unit == nullptr || unit->owner != Player()) return;
  // A unit waits again, so the side can't stay done. Links are cut before the unit leaves the map,
  // and the list is rebuilt after, so that it is included.
  gDeployDone[Player()] = 0;
  RelinkContainerAndCapLinks(unit, kNoSlot);
  TakeUnitOffMap(unit);
  if (gDeploySelectedUnit == unit) gDeploySelectedUnit = nullptr;
  RebuildUndeployedList();
  gRedrawNeeded = 1;
}

}  // namespace

// Lays out the elements by fixed index: 0 background, 1 map, 2 to 4 carousel, 5 and 6 arrows, then
// the buttons, 29 side box, 30 to 33 scroll strips, 34 unit box. The buttons must end before 29.
// gButtonShapes and gDeployShapes must be loaded, as sizes are read from them.
void DefineDeployScreen() {
  ElementRec* e = AllocateScreenBlock(kDeployScreenCapacity, kDeployScreenElements, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  e[0].noFill = 0;
  DefineMap(e[1]);
  for (u32 r = 0; r < kCarouselRows; ++r) {
    const BoxRec& b = kCarousel[r];
    SetElementBox(e[2 + r], b.id, b.x, b.y, b.w, b.h);
    e[2 + r].value = r;
    e[2 + r].onDraw = &DrawUndeployedSlot;
  }
  DefineDeployListArrow(e[5], kForwardArrowId, 265, 34, kForwardArrowFrame, kArrowForward);
  DefineDeployListArrow(e[6], kBackArrowId, 20, 34, kBackArrowFrame, kArrowBack);
  for (u32 k = 0; k < kDeployButtonCount; ++k) DefineDeployButton(e[kFirstDeployButtonElement + k], k);
  SetElementBox(e[29], kSideBoxId, 585, 15, GetShapeWidth(gDeployShapes, kSideBoxFrame),
         GetShapeHeight(gDeployShapes, kSideBoxFrame));
  e[29].onLeftUp = &DeployNextSideClick;
  e[29].onDraw = &DrawDeploySideFlag;
  DefineEdgeScrollStrip(e[30], kRightStripId, 638, 100, 2, 279, kStripRight, VK_RIGHT);
  DefineEdgeScrollStrip(e[31], kLeftStripId, 0, 69, 2, 411, kStripLeft, VK_LEFT);
  DefineEdgeScrollStrip(e[32], kTopStripId, 64, 0, 514, 2, kStripUp, VK_UP);
  DefineEdgeScrollStrip(e[33], kBottomStripId, 64, 478, 514, 2, kStripDown, VK_DOWN);
  SetElementBox(e[34], kInfoBoxId, 342, 0, 100, 80);
  e[34].onDraw = &DrawDeployUnitInfo;
  gDeployScreen = e;
  gDeployScreenCount = kDeployScreenElements;
  InstallPlacementHooks();
}

// Null before the screen is defined or if no element carries the map's id.
ElementRec* GetDeployMapElement() {
  if (gDeployScreen == nullptr) return nullptr;
  const i16 at = FindElementById(kDeployMapElementId, gDeployScreen, gDeployScreenCount);
  return at < 0 ? nullptr : &gDeployScreen[at];
}

i32 DrawDeployMap(ElementRec* element) {
  gShownMap = gMap;
  CalcVisibleHexes(&element->view);
  DrawMapLayer(&element->view);
  DrawUnitLayer(element);
  // Drawn last, so the frame's art lies over the edges of the map and its units.
  DrawDeployFrame();
  return 0;
}

i32 DeployMapLeftClick(ElementRec* element) {
  u16 x = 0, y = 0;
  if (!HexUnderPointer(element, &x, &y) || !IsHexInMapInteriorYN(x, y)) return 0;
  // True neutral hexes are closed to left clicks in every mode, including the editing ones.
  if (GetHex(x, y)->owner == kTrueNeutralOwner) return 0;
  switch (gDeployMode) {
    case kDeployCapShipChoice:
      ChooseCapShipAt(x, y);
      break;
    case kDeployVictoryHexes: {
      u8 owner = 0;
      // A value of 0 means the hex isn't a victory hex yet, so the click adds it. On an existing
      // one the click edits the value, and the marks are then set afresh.
      if (GetVictoryValueAt(x, y, &owner) == 0) {
        ToggleVictoryHex(x, y);
      } else {
        EditVictoryValue(x, y);
        ClearHexHighlights();
        HighlightVictoryHexes(Player());
      }
      gRedrawNeeded = 1;
      break;
    }
    case kDeployDeployHexes:
      ToggleDeployHex(x, y);
      gRedrawNeeded = 1;
      break;
    case kDeployLayNations:
      LayNationOnHex(x, y);
      gRedrawNeeded = 1;
      break;
    case kDeployHexOwners:
      ToggleHexOwner(x, y);
      gRedrawNeeded = 1;
      break;
    case kDeploySelectMove:
      SelectPlacedUnit(x, y);
      break;
    case kDeployPlaceUndeployed:
      PlaceWaitingUnitAt(x, y);
      break;
    default:
      break;
  }
  return 0;
}

i32 DeployMapRightClick(ElementRec* element) {
  u16 x = 0, y = 0;
  if (!HexUnderPointer(element, &x, &y)) return 0;
  UnitRec* unit = GetUnitAtHex(x, y, kLayerPreferred);
  switch (gDeployMode) {
    case kDeployLayNations:
      if (gNationHexScreen != nullptr) switchToScreen(gNationHexScreen, gNationHexScreenCount);
      break;
    case kDeployCapShipChoice:
      EndCapShipChoice();
      break;
    case kDeployPlaceUndeployed:
      ReturnUnitToList(unit);
      break;
    case kDeployVictoryHexes: {
      u8 owner = 0;
      // Tested first because the toggle would otherwise add a victory hex; here the right button
      // just removes one.
      if (GetVictoryValueAt(x, y, &owner) != 0) {
        ToggleVictoryHex(x, y);
        gRedrawNeeded = 1;
      }
      break;
    }
    case kDeploySelectMove:
      MoveDeploySelectedTo(x, y);
      break;
    default:
      break;
  }
  return 0;
}

u32 NextDeploySide(u32 player) {
  // Sides run 0, 1, 0; with debug mode on and player 2 in the game they run 0, 1, 2, 0. A player
  // beyond the last also goes to 0.
  const u32 last = gDebugMode != 0 && IsPlayerInGameYN(2) ? 2 : 1;
  return player >= last ? 0 : player + 1;
}

i32 DeployNextSideClick(ElementRec* /*element*/) {
  const u32 side = NextDeploySide(Player());
  // Set before the list is rebuilt and the marks are drawn, since both depend on the current
  // player.
  gCurrentPlayer = static_cast<u8>(side);
  gViewingPlayer = static_cast<u8>(side);
  ClearHexHighlights();
  RebuildUndeployedList();
  gRedrawNeeded = 1;
  // The two hex editing modes carry over to the new side, with its own hexes marked.
  if (gDeployMode == kDeployVictoryHexes) {
    HighlightVictoryHexes(side);
    return 0;
  }
  if (gDeployMode == kDeployDeployHexes) {
    HighlightDeployHexes(side);
    return 0;
  }
  // A side with nothing left to place goes straight to selecting, starting with its first placed
  // unit.
  if (gDeployDone[side] == 1) {
    gDeployMode = kDeploySelectMove;
    gDeploySelectedUnit = GetNthPlacedUnit(0);
    return 0;
  }
  // The message appears when the change of side also forces a change of mode; someone already
  // placing units isn't interrupted.
  if (gDeployMode != kDeployPlaceUndeployed) DlgOut(Text(kTitleText), kDlgOutCentre, Text(kUnitsWaitText));
  HideDeployToolTip(nullptr);
  gFogShown = 0;
  MarkDeployHexesOf(side);
  gDeployMode = kDeployPlaceUndeployed;
  gRedrawNeeded = 1;
  return 0;
}

// Sets the mode with its fog and marks. Laying nations keeps the present marks, and modes outside
// the switch change neither marks nor fog.
void EnterDeployMode(u16 mode) {
  if (mode != kDeployHexOwners) HideDeployToolTip(nullptr);
  const u32 p = Player();
  gDeployMode = mode;
  switch (mode) {
    case kDeploySelectMove:
    case kDeployPlaceUndeployed:
      gFogShown = 0;
      MarkDeployHexesOf(p);
      break;
    case kDeployVictoryHexes:
      gFogShown = 1;
      ClearHexHighlights();
      HighlightVictoryHexes(p);
      break;
    case kDeployDeployHexes:
      gFogShown = 1;
      MarkDeployHexesOf(p);
      break;
    case kDeployLayNations:
      gFogShown = 0;
      break;
    default:
      break;
  }
  gRedrawNeeded = 1;
}

// Tells whether a pointer may be placed: it must be the current player's, have strength left and
// be off the map. Null is refused, so callers can pass gUndeployedUnitPtr untested.
bool IsWaitingUnitYN(const UnitRec* unit) {
  return unit != nullptr && unit->owner == Player() && unit->strength != 0 && unit->offMap != 0;
}

void SwitchToDeployScreen() {
  if (gDeployScreen != nullptr) switchToScreen(gDeployScreen, gDeployScreenCount);
}

// Brings the list, buttons and map cells in line with the units; the switch to the screen is a
// separate call.
void PrepareDeployScreen() {
  RebuildUndeployedList();
  gFogShown = 0;
  UpdateDeployButtons(gDeploySelectedUnit);
  RebuildUnitMap();
}
