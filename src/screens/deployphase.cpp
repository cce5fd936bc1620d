/*
 * Runs the placement of a side's waiting units on a screen of map, button column, carousel and
 * edge scroll strips. BeginDeploymentPhase loads the side's shapes, fills the waiting list, marks
 * the deployment hexes and centres the map on them. The element callbacks then change shared
 * state: gUndeployedUnitPtr is the unit to place next, gDeploySelectedUnit the unit the buttons
 * work on, gDeployDone the side's finished flag. Map callbacks copy gMap into gShownMap before
 * they turn the pointer into a hex or draw. Handlers that change the picture mostly set
 * gRedrawNeeded and leave the drawing to the draw callbacks.
 */
#include "screens/deployphase.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/wndproc.h"
#include "engine/yesno.h"
#include "frontend/campaign_state.h"
#include "platform/window.h"
#include "screens/deploy.h"
#include "screens/deploy_state.h"
#include "screens/deploybuttons.h"
#include "screens/deploypanels.h"
#include "screens/deployscr.h"
#include "screens/examine.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/hottext_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/menucmds.h"
#include "screens/placement.h"
#include "screens/tipsave.h"
#include "world/counters.h"
#include "world/map.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "deployphase";
constexpr u8 kYes = 'Y';

// Frames of the deploy shapes.
constexpr i32 kBackgroundFrame = 0, kUnitPanelFrame = 2, kDoneFrame = 4, kBuyFrame = 5, kStrategicFrame = 6;
constexpr i32 kPurchaseFrame = 7, kLayerFrame = 8, kCapFrame = 9, kStripFrame = 16, kTransportFrame = 17;
constexpr i32 kMountFrame = 18;

constexpr i32 kButtonX = 576;
constexpr u32 kCapKey = 30, kLayerKey = 22, kStrategicKey = 21;  // entries of gHotKeys
constexpr i32 kForwardArrowFrame = 42, kBackArrowFrame = 40;
constexpr u32 kArrowBack = 0, kArrowForward = 2;
constexpr u32 kStripUp = 0, kStripDown = 1, kStripLeft = 2, kStripRight = 3;

constexpr u32 kPrestigeText = 51, kTitleText = 73, kAllPlacedText = 213;
constexpr u32 kAirLeftText = 219, kSeaLeftText = 220, kBeginBattleText = 291;
constexpr u8 kMaxUnitStrength = 15;

constexpr i32 kStripY = 56, kStripBottom = 66;
constexpr i32 kPanelX = 342, kPanelY = 0;
// Screen coordinates, not offsets into the panel: the chip at x 353 lies 11 pixels right of
// kPanelX, so moving the panel means moving these too.
constexpr UnitInfoLayoutRec kPanelLayout = {353, 10, 373, 10, 560, 9};
constexpr i32 kTipPanelAxis = 68, kTipPanelOther = 70;

// One button of the right-hand column. The row's index becomes the element's value, which picks
// its text in gDeployPhaseTips, so rows and tips must keep the same order.
struct ButtonRec {
  i16 id;
  i32 y;
  i32 sizeFrame;  // the frame whose size the element takes
  i32 drawFrame;
  u32 hotKey;  // entry of gHotKeys, or 0 for none
  ElementCallback click;
};
constexpr ButtonRec kButtons[] = {
    {24, 68, kBuyFrame, kBuyFrame, 0, &DeployPhaseBuyStrengthClick},
    {25, 106, kPurchaseFrame, kPurchaseFrame, 0, &DeployPhasePurchaseClick},
    {27, 144, kPurchaseFrame, kMountFrame, 0, &DeployPhaseMountClick},
    {28, 182, kPurchaseFrame, kCapFrame, kCapKey, &DeployPhaseCapClick},
    {29, 220, kPurchaseFrame, kTransportFrame, 0, &DeployPhaseTransportClick},
    {30, 258, kPurchaseFrame, kLayerFrame, kLayerKey, &DeployPhaseLayerClick},
    {31, 296, kPurchaseFrame, kStrategicFrame, kStrategicKey, &DeployPhaseStrategicClick},
    {26, 442, kDoneFrame, kDoneFrame, 0, nullptr},  // Done: set up by the program, which starts play
};
// Row b of kButtons becomes element 6 + b, so Done, the eighth row, lands on 6 + 7 = 13. The
// assertion catches a changed first element or Done index, but not a reordered table.
constexpr u32 kFirstButtonElement = 6;
static_assert(kFirstButtonElement + 7 == kDeployPhaseDoneElement);

// An entry out of range or not loaded gives an empty string, so callers can format the result
// without a null test.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

// Falls back to 0 when gCurrentPlayer is out of range, which keeps the per-player arrays below
// within bounds.
u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }

i32 FrameW(i32 frame) { return GetShapeWidth(gDeployPhaseShapes, frame); }
i32 FrameH(i32 frame) { return GetShapeHeight(gDeployPhaseShapes, frame); }

// The map area runs from below the information strip to the bottom, left of the buttons.
void MeasureMapArea(ElementRec& e) {
  // The strip starts at kStripY, 56, so adding 57 to its height leaves one blank row under it. For
  // a strip 12 pixels high the map starts at y 69 and is 410 high.
  const i32 y = FrameH(kStripFrame) + 57;
  SetElementBox(e, kDeployPhaseMapId, 3, y, 635 - FrameW(kStrategicFrame), 479 - y);
  e.ownView = kYes;
  // The view's right and bottom edges are inclusive, hence the - 1. It reads the box back from the
  // element, so SetElementBox has to run first.
  e.view = {&gScreenBitmap, e.x, e.y, e.x + e.w - 1, e.y + e.h - 1};
}

// Sizes the buttons again after a new shape set is loaded. Positions come from the table and stay
// put, so width and height are enough.
void MeasureButtons(ElementRec* e) {
  for (u32 b = 0; b < std::size(kButtons); ++b) {
    ElementRec& button = e[kFirstButtonElement + b];
    button.w = static_cast<i16>(FrameW(kButtons[b].sizeFrame));
    button.h = static_cast<i16>(FrameH(kButtons[b].sizeFrame));
  }
}

// Needs gDeployPhaseShapes for the size. The hot key runs the same callback as the click, so both
// ways in behave alike; because 0 stands for no key, entry 0 of gHotKeys can't be bound through
// the table.
void DefineButton(ElementRec& e, const ButtonRec& b, u32 value) {
  SetElementBox(e, b.id, kButtonX, b.y, FrameW(b.sizeFrame), FrameH(b.sizeFrame));
  e.value = value;
  e.frames[0] = static_cast<i16>(b.drawFrame);
  e.onDraw = &DeployPhaseButtonDraw;
  e.onLeftUp = b.click;
  if (b.hotKey != 0) {
    e.hotKey = gHotKeys[b.hotKey];
    e.onKey = b.click;
  }
  e.onEnter = &ShowDeployPhaseTip;
  e.onLeave = &HideDeployPhaseTip;
}

void LoadPhaseShapes() {
  // The set depends on the campaign side, so the old one is released and loaded afresh at the
  // start of each phase.
  if (gDeployPhaseShapes != nullptr) Freemem(gDeployPhaseShapes, __LINE__, kModule);
  gDeployPhaseShapes = LoadCheckedShapeFile(gCampaignSide == 1 ? "deploy_u.shp" : "deploy_j.shp");
  // Ending the program without a word left the player nothing to go by.
  if (gDeployPhaseShapes == nullptr) FatalError("Unable to read gDeployPhaseShapes shapes.\n");
  // Before the screen is defined there is nothing to measure; DefineDeployPhaseScreen takes the
  // sizes itself. Otherwise the boxes must follow the frames of the new set.
  if (gDeployPhaseScreen == nullptr) return;
  MeasureMapArea(gDeployPhaseScreen[5]);
  MeasureButtons(gDeployPhaseScreen);
}

// The first of the side's deployment hexes that lies on the map; false when none does.
bool FirstDeployHexOnMapYN(u32 player, u16* x, u16* y) {
  // The stored count is capped at the table's room, so the loop can't run past the last entry.
  const u32 count = std::min<u32>(gScenario.deployHexCount[player], kDeployHexRoom);
  for (u32 i = 0; i < count; ++i) {
    const DeployHexRec& entry = gScenario.deployHexes[i][player];
    if (entry.x < gMap.width && entry.y < gMap.height) {
      *x = static_cast<u16>(entry.x);
      *y = static_cast<u16>(entry.y);
      return true;
    }
  }
  // x and y are left untouched here, so callers must test the result before using them.
  return false;
}

// Leaves the view alone when the side has no deployment hex on the map or the screen isn't defined
// yet.
void CentreOnDeployHexes(u32 player) {
  u16 x = 0, y = 0;
  if (!FirstDeployHexOnMapYN(player, &x, &y)) return;
  DebugPrint("deploy hex 0: %d,%d\n", x, y);
  ElementRec* map = GetDeployPhaseMapElement();
  if (map == nullptr) return;
  gViewCenterX = x;
  gViewCenterY = y;
  // CenterViewOnHex works on gShownMap, so the map is copied in, centred there and copied back;
  // without the second copy gMap would keep the old view.
  gShownMap = gMap;
  CenterViewOnHex(map);
  gMap = gShownMap;
}

// The layer a click looks at: the layer the waiting unit would take here, else the preferred.
i32 ClickLayer(u16 x, u16 y) {
  UnitRec* waiting = gUndeployedUnitPtr;
  u16 transport = kNoEquip;
  // With nothing waiting, or a unit that can't go here, the click is about the units already on
  // the hex.
  if (gUndeployedCount == 0 || waiting == nullptr || !CanPlaceUnitYN(waiting, x, y, &transport)) return kLayerPreferred;
  // With both layers taken there is no free cell to place into, so the click selects as usual.
  if (GetUnitAtHex(x, y, kLayerGround) != nullptr && GetUnitAtHex(x, y, kLayerAir) != nullptr) return kLayerPreferred;
  // For a waiting plane over a hex with a ground unit this returns the air layer. The caller finds
  // that cell empty and places the plane instead of selecting the unit below.
  if (IsPlaneYN(waiting)) return kLayerAir;
  const EquipRec* own = GetUnitBaseEquip(waiting);
  // A unit without a mount that can air-drop counts as airborne while the side still has air
  // transports; once the pool is 0 it is looked for on the ground.
  if (waiting->mountEquip == kNoEquip && own != nullptr && EquipHasSpecialYN(own, kSpecialAirDrop) &&
      gScenario.airTransports[Player()] != 0)
    return kLayerAir;
  return kLayerGround;
}

void PlaceWaitingUnitAt(u16 x, u16 y) {
  const u32 p = Player();
  // The flag is brought up to date even when nothing is placed, so a click with an empty list
  // marks the side as done.
  gDeployDone[p] = gUndeployedCount == 0 ? 1 : 0;
  if (gUndeployedCount == 0) return;
  // Only an off-map unit of this side may be placed: any other pointer would put a placed unit
  // in two cells, or dereference nothing.
  if (!IsWaitingUnitYN(gUndeployedUnitPtr)) {
    DebugPrint("Need to ensure that gUndeployedUnitPtr points to next unit to deploy.\n");
    return;
  }
  u16 transport = kNoEquip;
  if (!CanPlaceUnitYN(gUndeployedUnitPtr, x, y, &transport)) return;
  // Taken before the list is rebuilt, while gUndeployedUnitPtr still names the unit being placed;
  // the buttons then work on that unit.
  gDeploySelectedUnit = gUndeployedUnitPtr;
  PlaceUndeployedUnit(x, y, transport);
  RebuildUndeployedList();
  // The rebuild has refreshed the count. Once the last unit is down the screen turns from placing
  // to selecting, and the first placed unit replaces the one just selected.
  if (gUndeployedCount == 0) {
    gDeployDone[p] = 1;
    gDeployMode = kDeploySelectMove;
    gDeploySelectedUnit = GetNthPlacedUnit(0);
    DlgOut(Text(kTitleText), kDlgOutCentre, Text(kAllPlacedText));
  }
}

void RecentreFromStrategicMap(ElementRec* map, u16 x, u16 y) {
  gShownMap = gMap;
  // The strategic mode is switched off so that the centring is worked out for the normal map, then
  // on again because ToggleStrategicMap expects to leave it. The view found in between is stored
  // as the one to return to.
  SetStrategicMapMode(0);
  gViewCenterX = x;
  gViewCenterY = y;
  CenterViewOnHex(map);
  SetStrategicMapMode(1);
  gStrategicReturnViewX = gShownMap.viewX;
  gStrategicReturnViewY = gShownMap.viewY;
  gMap = gShownMap;
  ToggleStrategicMap();
}

// The transports left, each line twice a pixel apart: dark over light for the axis.
void DrawTransportsLeft() {
  const bool axis = Player() == 0;
  char line[64];
  // The pool counts are read when the table is built. Each line is drawn at x 590 and again one
  // pixel right and down, so the second colour ends up on top: 0 for player 0, 3 for the others.
  const struct {
    u32 text;
    u8 pool;
    i32 y;
  } rows[] = {{kAirLeftText, gScenario.airTransports[Player()], 16},
              {kSeaLeftText, gScenario.seaTransports[Player()], 28}};
  for (const auto& row : rows) {
    std::snprintf(line, sizeof line, "%s%d", Text(row.text), row.pool);
    DrawTextInRect(line, 590, row.y, 639, row.y + 10, 0, axis ? 3 : 0);
    DrawTextInRect(line, 591, row.y + 1, 639, row.y + 11, 0, axis ? 0 : 3);
  }
}

// Draws off screen and then copies just the panel's area to the display, so a hover can update it
// without a full redraw. DeployInfoUnit looks at gDeployHoverUnit, which must be set beforehand.
void DrawUnitPanel() {
  DrawShape(&gScreenView, gDeployPhaseShapes, kUnitPanelFrame, kPanelX, kPanelY, __LINE__, kModule);
  DrawUnitInfoLines(DeployInfoUnit(), kPanelLayout, Player() == 0 ? 0 : 3);
  OffscreenToPrimary(kPanelX, kPanelY, kPanelX + FrameW(kUnitPanelFrame), kPanelY + FrameH(kUnitPanelFrame));
}

void DrawInfoStrip() {
  // Drawing the strip's shape first wipes the previous hover text and prestige, so the new ones
  // don't pile up on the old.
  DrawShape(&gScreenView, gDeployPhaseShapes, kStripFrame, 0, kStripY, __LINE__, kModule);
  DrawTextInRect(gHotText, 0, kStripY, kScreenWidth - 1, kStripBottom, 1, 3);
  char prestige[64];
  std::snprintf(prestige, sizeof prestige, "%s %d", Text(kPrestigeText), gPrestige[Player()]);
  DrawTextInRect(prestige, 4, kStripY, 200, kStripBottom, 0, 3);
  // The right and bottom edges passed to OffscreenToPrimary are exclusive, so the full width is
  // given here where the text rectangle takes the width less one.
  OffscreenToPrimary(0, kStripY, kScreenWidth, kStripY + FrameH(kStripFrame));
}

// The current player's unit on the hex, in the shown layer first.
UnitRec* OwnUnitAt(u16 x, u16 y) {
  // The other layer is still tried when the shown layer holds another player's unit, so an own
  // unit beneath it is found.
  UnitRec* first = GetUnitAtHex(x, y, gAirLayerShown != 0 ? kLayerAir : kLayerGround);
  UnitRec* second = GetUnitAtHex(x, y, gAirLayerShown != 0 ? kLayerGround : kLayerAir);
  if (first != nullptr && first->owner == Player()) return first;
  if (second != nullptr && second->owner == Player()) return second;
  return nullptr;
}

// Writes the hex's line into gHotText, cut to fit: a named place gives "Name  (12,7)", another hex
// "Terrain, (12,7)". The coordinates must lie on the map, since the hex is read without a test.
void FormInfoLine(u16 x, u16 y) {
  const HexRec* hex = GetHex(x, y);
  const char* place = hex->name != kNoPlaceName ? GetPlaceName(hex->name) : nullptr;
  const char* terrain = static_cast<i32>(hex->terrain) < gTerrainNameCount ? gTerrainNames[hex->terrain] : "";
  if (place != nullptr) {
    std::snprintf(gHotText, sizeof gHotText, "%s  (%d,%d)", place, x, y);
  } else {
    std::snprintf(gHotText, sizeof gHotText, "%s, (%d,%d)", terrain, x, y);
  }
}

// The null test matters: without it an undefined screen would match a null current screen.
bool OnPhaseScreenYN() { return gDeployPhaseScreen != nullptr && gCurrentScreen == gDeployPhaseScreen; }

// Hands a transport back to its pool: air for a plane's transport, else sea.
void ReturnTransportOf(UnitRec* unit) {
  // The current equipment of an embarked unit is its transport, and its class tells which pool it
  // came from. Call this before mode or embarkEquip change.
  const EquipRec* current = GetCurEquip(unit);
  if (unit->mode != kModeEmbarked || current == nullptr) return;
  u8& pool =
      current->unitClass == kClassAirTransport ? gScenario.airTransports[Player()] : gScenario.seaTransports[Player()];
  pool = AddToTransportPool(pool);
}

void Embark(UnitRec* unit, bool air) {
  u8& pool = air ? gScenario.airTransports[Player()] : gScenario.seaTransports[Player()];
  // Checked before the unit is touched, so a refusal leaves it as it was. The pool is an unsigned
  // byte, and taking one from 0 would wrap to 255.
  if (pool == 0) return;
  // A unit changing from one transport to another gives the old one back first. Going from sea to
  // air with 2 air transports left credits the sea pool and leaves 1 in the air pool.
  ReturnTransportOf(unit);
  --pool;
  unit->embarkEquip = air ? gScenario.airTransportEquip[Player()] : gScenario.seaTransportEquip[Player()];
  unit->mode = kModeEmbarked;
  // The shown layer follows the unit, so it stays in view after the switch.
  gAirLayerShown = air ? 1 : 0;
}

// The pool is credited while the unit still counts as embarked, then the transport is cleared. A
// unit that wasn't embarked credits nothing but still ends in its own mode.
void Disembark(UnitRec* unit) {
  const EquipRec* current = GetCurEquip(unit);
  if (unit->mode == kModeEmbarked && current != nullptr) {
    u8& pool = IsPlaneYN(unit) ? gScenario.airTransports[Player()] : gScenario.seaTransports[Player()];
    pool = AddToTransportPool(pool);
  }
  unit->embarkEquip = kNoEquip;
  unit->mode = kModeOwn;
  gAirLayerShown = 0;
}

// Run before a question or another view opens, so the tip is taken down while its own screen is
// still current.
void RemoveTip() { HideDeployPhaseTip(nullptr); }

}  // namespace

// Lays out the 19 elements by fixed index: 0 background, 1 to 4 scroll strips, 5 map, 6 to 13
// buttons, 14 to 16 carousel places, 17 and 18 arrows. LoadPhaseShapes relies on 5 and 6, so keep
// them in step. gButtonShapes must be loaded, as the arrows take their size from it.
void DefineDeployPhaseScreen() {
  ElementRec* e = AllocateScreen(kDeployPhaseElements, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, kScreenWidth, kScreenHeight);
  e[0].noFill = 0;
  DefineEdgeScrollStrip(e[1], 16, 638, 100, 2, 279, kStripRight, VK_RIGHT);
  DefineEdgeScrollStrip(e[2], 15, 0, 69, 2, 411, kStripLeft, VK_LEFT);
  DefineEdgeScrollStrip(e[3], 17, 64, 0, 514, 2, kStripUp, VK_UP);
  DefineEdgeScrollStrip(e[4], 18, 64, 478, 514, 2, kStripDown, VK_DOWN);
  MeasureMapArea(e[5]);
  e[5].onDraw = &DeployPhaseMapDraw;
  e[5].onMove = &DeployPhaseMapMove;
  e[5].onLeave = &DeployPhaseMapLeave;
  e[5].onLeftUp = &DeployPhaseMapClick;
  e[5].onRightUp = &DeployPhaseMapRightClick;
  for (u32 b = 0; b < std::size(kButtons); ++b) DefineButton(e[kFirstButtonElement + b], kButtons[b], b);
  const i16 rowIds[kCarouselRows] = {20, 21, 22};
  const i32 rowX[kCarouselRows] = {50, 99, 207}, rowW[kCarouselRows] = {49, 101, 49};
  for (u32 r = 0; r < kCarouselRows; ++r) {
    SetElementBox(e[14 + r], rowIds[r], rowX[r], 6, rowW[r], 40);
    // The value tells DrawCarouselPlace which place to draw; 1 is the middle one.
    e[14 + r].value = r;
    e[14 + r].onDraw = &DeployPhaseListRowDraw;
  }
  DefineDeployListArrow(e[17], 32, 265, 24, kForwardArrowFrame, kArrowForward);
  DefineDeployListArrow(e[18], 33, 20, 24, kBackArrowFrame, kArrowBack);
  gDeployPhaseScreen = e;
  gDeployPhaseScreenCount = kDeployPhaseElements;
}

void SwitchToDeployPhaseScreen() {
  if (gDeployPhaseScreen != nullptr) switchToScreen(gDeployPhaseScreen, gDeployPhaseScreenCount);
}

// Searches by id rather than index, so callers don't depend on the element order.
ElementRec* GetDeployPhaseMapElement() {
  if (gDeployPhaseScreen == nullptr) return nullptr;
  const i16 at = FindElementById(kDeployPhaseMapId, gDeployPhaseScreen, gDeployPhaseScreenCount);
  return at < 0 ? nullptr : &gDeployPhaseScreen[at];
}

void BeginDeploymentPhase() {
  // Comes first because the new frames fix the size of the map element on which the view is
  // centred further down.
  LoadPhaseShapes();
  const u32 p = Player();
  // The off-map units are appended to the list, so an old count would leave earlier entries in
  // front of them.
  gUndeployedCount = 0;
  AppendOffMapPurchasedUnits();
  ClampUndeployedTop();
  // Entry 1 is the middle place of the carousel, so the pointer agrees with the unit shown framed
  // there.
  gUndeployedUnitPtr = GetUndeployedListUnit(1);
  gDeployDone[p] = gUndeployedCount == 0 ? 1 : 0;
  // Marks left from another side or mode are cleared before this side's hexes are lit.
  ClearHexHighlights();
  HighlightDeployHexes(p);
  CentreOnDeployHexes(p);
}

bool ConfirmEndOfDeploymentYN() {
  RemoveTip();
  // The question is skipped when nothing waits, because the first half of the test already settles
  // it.
  return gUndeployedCount == 0 || YesNo(Text(kBeginBattleText)) == kBeginBattleAnswerYes;
}

i32 DeployPhaseMapDraw(ElementRec* element) {
  // The background starts at the screen's corner and would cover whatever was drawn before it, so
  // it goes first and the transports, map, units and panel follow.
  DrawShape(&gScreenView, gDeployPhaseShapes, kBackgroundFrame, 0, 0, __LINE__, kModule);
  DrawTransportsLeft();
  gShownMap = gMap;
  CalcVisibleHexes(&element->view);
  DrawMapLayer(&element->view);
  DrawUnitLayer(element);
  DrawUnitPanel();
  return 0;
}

i32 DeployPhaseMapMove(ElementRec* element) {
  gShownMap = gMap;
  u16 x = 0, y = 0;
  // Off the map the strip and the panel keep what they last showed.
  if (!GetHexUnderMouse(&element->view, &x, &y)) return 0;
  FormInfoLine(x, y);
  // Set before DrawUnitPanel, which picks the unit to describe from it.
  gDeployHoverUnit = OwnUnitAt(x, y);
  DrawUnitPanel();
  DrawInfoStrip();
  return 0;
}

i32 DeployPhaseMapLeave(ElementRec* /*element*/) {
  // Emptied before the strip is redrawn, so the hex line disappears while the prestige stays.
  gHotText[0] = '\0';
  gDeployHoverUnit = nullptr;
  DrawInfoStrip();
  return 0;
}

i32 DeployPhaseMapClick(ElementRec* element) {
  gShownMap = gMap;
  u16 x = 0, y = 0;
  // Hexes on the map's border are refused along with clicks that miss the map.
  if (!GetHexUnderMouse(&element->view, &x, &y) || !IsHexInMapInteriorYN(x, y)) return 0;
  // A ship choice begun here ends here, so the deployment hexes come back lit.
  if (gDeployMode == kDeployCapShipChoice) {
    ChooseCapShipAt(x, y);
    return 0;
  }
  // On the strategic map a click just chooses where to look; selecting and placing wait for the
  // normal map.
  if (gStrategicMapOn != 0) {
    RecentreFromStrategicMap(element, x, y);
    return 0;
  }
  gSelectedUnit = nullptr;
  UnitRec* unit = GetUnitAtHex(x, y, ClickLayer(x, y));
  if (unit != nullptr) {
    // An own core unit is selected first and examined on a second click; any other at once.
    if (unit->owner == Player() && unit->slot < kCoreSlotCount && unit != gDeploySelectedUnit) {
      gDeploySelectedUnit = unit;
      gRedrawNeeded = 1;
      return 0;
    }
    OpenExamineUnit(unit);
    return 0;
  }
  i32 lister = -1;
  // An empty hex takes a unit if it is on a deployment list; a negative index means it isn't, and
  // the click does nothing.
  if (FindDeployHex(x, y, &lister) < 0) return 0;
  PlaceWaitingUnitAt(x, y);
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployPhaseMapRightClick(ElementRec* element) {
  // During a ship choice the right button cancels that choice and takes no unit back.
  if (gDeployMode == kDeployCapShipChoice) {
    EndCapShipChoice();
    return 0;
  }
  gShownMap = gMap;
  u16 x = 0, y = 0;
  if (!GetHexUnderMouse(&element->view, &x, &y)) return 0;
  UnitRec* unit = GetUnitAtHex(x, y, kLayerPreferred);
  // Other players' units and units outside the core slots can't be taken back.
  if (unit == nullptr || unit->owner != Player() || unit->slot >= kCoreSlotCount) return 0;
  // The side has a unit waiting again, so it is no longer done. The unit's container and cap links
  // are cut while it is still on the map, and the rebuild then brings it into the list.
  gDeployDone[Player()] = 0;
  RelinkContainerAndCapLinks(unit, kNoSlot);
  TakeUnitOffMap(unit);
  gDeploySelectedUnit = nullptr;
  RebuildUndeployedList();
  gDeployMode = kDeployPlaceUndeployed;
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployPhaseBuyStrengthClick(ElementRec* /*element*/) {
  UnitRec* unit = gDeploySelectedUnit;
  if (unit == nullptr || IsRepairableShipYN(unit)) return 0;
  const EquipRec* e = GetCurEquip(unit);
  if (e == nullptr) return 0;
  const u32 cost = e->prestigeMultiple;
  // Widened before adding, so a full byte can't wrap. The limit is the equipment's maximum plus
  // the experience level, and 15 at most: with a maximum of 10 and level 2, strength 11 can rise
  // to 12, but 13 is refused.
  const u32 next = u32{unit->strength} + 1;
  // The price must be exceeded, not met.
  if (next > u32{e->maxStrength} + unit->experienceLevel || next > kMaxUnitStrength || gPrestige[Player()] <= cost)
    return 0;
  unit->strength = static_cast<u8>(next);
  // The cost is passed as a positive amount and the -1 makes it a charge.
  ChangePrestige(cost, Player(), -1);
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployPhasePurchaseClick(ElementRec* /*element*/) {
  RemoveTip();
  OpenPurchaseForPlacement();
  return 0;
}

i32 DeployPhaseMountClick(ElementRec* /*element*/) {
  if (gDeploySelectedUnit != nullptr) MountOrDiveCommand(gDeploySelectedUnit);
  return 0;
}

i32 DeployPhaseCapClick(ElementRec* /*element*/) {
  if (gDeploySelectedUnit == nullptr) return 0;
  // CarrierOrCapCommand takes no argument; the unit is handed to it through gSelectedUnit.
  gSelectedUnit = gDeploySelectedUnit;
  CarrierOrCapCommand();
  return 0;
}

i32 DeployPhaseTransportClick(ElementRec* /*element*/) {
  UnitRec* unit = gDeploySelectedUnit;
  if (unit == nullptr) return 0;
  gSelectedUnit = unit;
  u8 mode = 0, air = 0;
  // On success mode holds the state to change to, not the present one, and air tells which pool an
  // embarking unit draws on.
  if (!CanSwitchTransportHereYN(unit, &mode, &air)) return 0;
  if (mode == kModeEmbarked) {
    Embark(unit, air != 0);
  } else {
    Disembark(unit);
  }
  // Changing transport can move the unit between the ground and air layers, so the cells are
  // filled again from the units.
  RebuildUnitMap();
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployPhaseLayerClick(ElementRec* /*element*/) {
  gAirLayerShown = gAirLayerShown != 0 ? 0 : 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployPhaseStrategicClick(ElementRec* /*element*/) {
  RemoveTip();
  ToggleStrategicMap();
  return 0;
}

i32 DeployPhaseListRowDraw(ElementRec* element) {
  DrawCarouselPlace(element);
  return 0;
}

// Shared by both placement screens, so both scroll through DeployPhaseListScrollClick. The same
// frame fills every slot of frames, which keeps the arrow's look the same in each state.
void DefineDeployListArrow(ElementRec& e, i16 id, i32 x, i32 y, i32 frame, u32 value) {
  SetElementBox(e, id, x, y, GetShapeWidth(gButtonShapes, frame), GetShapeHeight(gButtonShapes, frame));
  e.noShape = 0;
  e.shapes = gButtonShapes;
  e.shapeFile = "buttons.shp";
  for (i16& f : e.frames) f = static_cast<i16>(frame);
  e.value = value;
  e.onLeftUp = &DeployPhaseListScrollClick;
  e.onDraw = &DrawElementOwnFrame;
}

// Turns the carousel by one with wrap-around: of 5 units, back from top 0 goes to 4 and forward
// from 4 goes to 0. With none or one there is nothing to turn. The top is clamped first, since the
// list may have shrunk since the last click.
i32 DeployPhaseListScrollClick(ElementRec* element) {
  const u32 count = gUndeployedCount;
  if (count <= 1) return 0;
  ClampUndeployedTop();
  if (element->value == kArrowBack) {
    gUndeployedTop = static_cast<u16>(gUndeployedTop == 0 ? count - 1 : gUndeployedTop - 1);
  } else if (element->value == kArrowForward) {
    gUndeployedTop = static_cast<u16>(u32{gUndeployedTop} + 1 >= count ? 0 : gUndeployedTop + 1);
  }
  gUndeployedUnitPtr = GetUndeployedListUnit(1);
  gRedrawNeeded = 1;
  return 0;
}

i32 DrawElementOwnFrame(ElementRec* element) {
  if (element->shapes == nullptr) return 0;
  DrawShape(&gScreenView, element->shapes, element->frames[0], element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 DeployPhaseButtonDraw(ElementRec* element) {
  // A button in a non-zero state is left undrawn.
  if (element->state != 0) return 0;
  DrawShape(&gScreenView, gDeployPhaseShapes, element->frames[0], element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 ShowDeployPhaseTip(ElementRec* element) {
  // Guards the tip table, which is indexed by the button's row.
  if (element->value >= kDeployPhaseTipCount) return 0;
  char text[kNameSlotSize + 8];
  std::snprintf(text, sizeof text, "  %s ", gDeployPhaseTips[element->value]);
  const i32 w = GetTextWidth(text);
  if (w == 0) return 0;
  // The tip ends where the button begins and is centred on its height. At x 576 a text 80 wide
  // starts at 496; a button at y 106 and 30 high gives (212 + 30) / 2 - 5 = 116.
  const i32 left = element->x - w;
  const i32 top = (2 * element->y + element->h) / 2 - 5;
  const i32 right = left + gHotTextPanelWidth;
  const i32 bottom = top + GetShapeHeight(gButtonShapes, kTipPanelOther) + 1;
  // If the background can't be saved the tip isn't drawn, since nothing could put the screen back
  // afterwards.
  if (!SaveUnderTip(left, top, right, bottom)) return 0;
  // The clip is the saved rectangle, so drawing can't spill past what will be restored. Positions
  // inside it count from its corner, hence the subtractions.
  ViewportRec clip{&gScreenBitmap, gHotTextLeft, gHotTextTop, gHotTextRight, gHotTextBottom};
  DrawShape(&clip, gButtonShapes, Player() == 0 ? kTipPanelAxis : kTipPanelOther, left - clip.x0, top - clip.y0,
            __LINE__, kModule);
  // Just entry 0 of the colours is made visible. The text is drawn in colour 0, then in 3 one
  // pixel right and down, which leaves the first pass as an edge.
  std::fill(std::begin(gTextColors), std::end(gTextColors), kGlyphTransparent);
  gTextColors[0] = 0;
  DrawString(&clip, left - clip.x0, top + 1 - clip.y0, gCurrentFont, text, gTextColors);
  gTextColors[0] = 3;
  DrawString(&clip, left + 1 - clip.x0, top + 2 - clip.y0, gCurrentFont, text, gTextColors);
  // The saved rectangle is inclusive while the copy takes exclusive edges, hence the + 1.
  OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight + 1, gHotTextBottom + 1);
  return 0;
}

i32 HideDeployPhaseTip(ElementRec* /*element*/) {
  // Tells the restore whether this screen is still the current one. The element isn't used, so
  // RemoveTip can pass null.
  RestoreUnderTip(OnPhaseScreenYN());
  return 0;
}
