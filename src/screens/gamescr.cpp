/*
 * Runs the main game screen: lays out its elements, draws the map and panels, and turns clicks,
 * hovering and keys into selecting, moving, attacking, placing and scrolling. DefineMainGameScreen
 * builds one block of elements that is used at two lengths, with and without the side bars, and
 * must run before the screen is shown. The callbacks share the selected, bought and hovered units
 * and the view in gMap. That view is copied to gShownMap before hexes are drawn or looked up, and
 * scrolling or recentring copies it back. Some changes redraw the map at once, while others set
 * gRedrawNeeded.
 */
#include "screens/gamescr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/soundfx.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vlxsys.h"
#include "engine/wndproc.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "net/netplay_state.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/attackodds.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/examine.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "screens/menucmds.h"
#include "screens/moveanim.h"
#include "screens/panels.h"
#include "screens/placement.h"
#include "screens/purchase_state.h"
#include "screens/quickmenu.h"
#include "screens/unitorders.h"
#include "screens/deploy_state.h"
#include "world/attack.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/counters.h"
#include "world/movestate.h"
#include "world/replayflag.h"
#include "engine/dice.h"
#include "world/fog.h"
#include "world/mapfile.h"
#include "world/movement.h"
#include "world/orderflags.h"
#include "world/playback.h"
#include "world/scenario_state.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/endstate.h"
#include "world/units.h"

ViewportRec gMapElementView;            // set when the screen is defined
RectRec gAttackPopupRect = {0, 0, 0, 0};
// Called when the player leaves the revealed map; while it is null, leaving only restores the fog
// option.
void (*gProceedAfterScenarioHook)() = nullptr;

namespace {

constexpr const char kModule[] = "gamescr";
constexpr u8 kYes = 'Y';

// Element ids besides the map's.
constexpr i16 kWeatherBoxId = 52, kRightTabId = 10, kLeftTabId = 11;
constexpr i16 kRightStripId = 4, kTopStripId = 6, kBottomStripId = 7, kLeftStripId = 5;
constexpr i16 kChatUpId = 49, kChatDownId = 50, kReplayButtonId = 48, kCornerId = 51;
constexpr i16 kFirstCommandId = 12;
constexpr u32 kCommandsPerColumn = 11;
constexpr i16 kCommandTop = 68, kCommandPitch = 37;
constexpr i16 kLeftColumnX = 3, kRightColumnX = 575;
constexpr i32 kChatUpFrame = 36, kChatDownFrame = 38;

// The map element's own view and its two placements.
constexpr i32 kMapTop = 68, kMapHeight = 412;
constexpr i32 kMapBarsX = 63, kMapBarsWidth = 513;
constexpr u8 kMapTextColour = 151;
constexpr u32 kMapTextSize = 64;
char gMapElementText[kMapTextSize];  // the map element's empty caption buffer

// Strip values and their scroll directions and paces.
constexpr u32 kStripUp = 0, kStripDown = 1, kStripLeft = 2, kStripRight = 3;
constexpr u32 kSideScrollMs = 100, kUpDownScrollMs = 60;

constexpr u32 kReplayHotText = 274;
constexpr u32 kWeatherTitleText = 130, kWeatherLineText = 128;
constexpr u8 kCursorNormal = 0;

// The hidden corner.
constexpr i32 kCornerLeftToArm = 2;
constexpr i32 kCornerStripWidth = 81, kCornerStripHeight = 60;
constexpr i32 kRiderY = 200, kFilmY = 250, kCornerEndX = 660;
constexpr i32 kRiderIconFrame = 140, kFilmFrameA = 11, kFilmFrameB = 12;
constexpr i32 kFilmSpeedUpAt = 50, kFilmTopSpeedAt = 250;
constexpr u32 kCornerFrameMs = 10;
constexpr i32 kCornerSound = 1031;
constexpr i32 kCornerSoundVolume = 100;
constexpr i32 kCornerTrailColumns = 4;
// Progress of the hidden corner's click sequence: two left clicks arm it, one right click is noted
// and a second right click plays the animation.
i32 gCornerLeftCount = 0;
i32 gCornerRightCount = 0;

u8 gEdgeScrollBusy = 0;  // an edge-scroll step is running

const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

bool IsComputerOnTurnYN() { return gCurrentPlayer < kPlayerCount && gPlayers[gCurrentPlayer].computer != 0; }

void DefineChatButton(ElementRec& e, i16 id, i32 y, i32 frame, u32 value) {
  SetElementBox(e, id, 315, y, GetShapeWidth(gButtonShapes, frame), GetShapeHeight(gButtonShapes, frame));
  e.noShape = 0;
  e.shapes = gButtonShapes;
  e.shapeFile = "buttons.shp";
  for (i16& f : e.frames) f = static_cast<i16>(frame);
  e.onLeftUp = &ChatScrollClick;
  e.value = value;
}

void DefineMapElement(ElementRec& e) {
  SetElementBox(e, kGameMapElementId, gSideBarsOn != 0 ? kMapBarsX : 0, kMapTop, gSideBarsOn != 0 ? kMapBarsWidth : kScreenWidth,
         kMapHeight);
  e.ownView = kYes;
  // The view keeps the full screen width in both layouts. Only the element's box narrows, to 513
  // columns from x 63, when the side bars are shown, which is why ToggleSideBars changes just x
  // and w.
  e.view = {&gScreenBitmap, 0, kMapTop, kScreenWidth - 1, kScreenHeight - 1};
  gMapElementView = e.view;
  e.font = gDefaultFont;
  gMapElementText[0] = '\0';
  e.text = gMapElementText;
  e.textColour = kMapTextColour;
  e.onDraw = &GameMapDraw;
  e.onHover = &GameMapHover;
  e.onLeftUp = &GameMapLeftClick;
  e.onRightUp = &GameMapRightClick;
  e.onLeave = &GameMapLeave;
  e.onKey = &ToggleSideBars;
  e.hotKey = ' ';
}

// The 33 command entries: two columns of icons and the key-only unit orders. Their callbacks
// and keys belong to the menu bar.
void DefineCommandEntries(ElementRec* elements, u32 first) {
  const u8* shapes = gMenuButtonShapes[1].shapes;
  const i32 w = shapes != nullptr ? GetShapeWidth(shapes, 0) : 0;
  const i32 h = shapes != nullptr ? GetShapeHeight(shapes, 0) : 0;
  for (u32 k = 0; k < 3 * kCommandsPerColumn; ++k) {
    ElementRec& e = elements[first + k];
    // k passes through the left column, the right column and the key-only orders, eleven each. For
    // k = 13 the row is 2 and the id 25, which puts the icon in the right column at y 68 + 37 * 2
    // = 142.
    const u32 row = k % kCommandsPerColumn;
    const i16 id = static_cast<i16>(kFirstCommandId + k);
    if (k < kCommandsPerColumn) {
      SetElementBox(e, id, kLeftColumnX, kCommandTop + kCommandPitch * static_cast<i32>(row), w, h);
    } else if (k < 2 * kCommandsPerColumn) {
      SetElementBox(e, id, kRightColumnX, kCommandTop + kCommandPitch * static_cast<i32>(row), w + 1, h);
    } else {
      SetElementBox(e, id, 0, 0, 0, 0);
    }
    SetUpMenuButtonElement(e, k);
  }
}

bool OnGameScreenYN() { return gMainGameScreen != nullptr && gCurrentScreen == gMainGameScreen; }

// Makes the next GameMapHover do its full work; otherwise it returns at once when the mouse or the
// hex equals the stored one.
void ForgetHover() {
  gHoverHexX = kNoHoverHex;
  gHoverMouseX = kNoHoverMouse;
}

// The selection is shown with its move range, its layer and in view.
void ShowSelection() { ShowSelectedUnit(); }

// A bought unit is placed on a hex lit for it.
void DeployPurchasedUnitAt(u16 x, u16 y) {
  UpdateMenuButtonEnables();
  // The player is tested first because it indexes the highlight array. On a hex that is not lit
  // nothing is placed, and the bought unit goes on waiting for another click.
  if (gCurrentPlayer >= kPlayerCount || GetHex(x, y)->highlight[gCurrentPlayer] != kHighlightLit) return;
  DebugPrint("I just deployed it...\n");
  // PlaceUndeployedUnit is given only the hex, so the unit is handed over through
  // gUndeployedUnitPtr before the call.
  gUndeployedUnitPtr = gPurchasedUnit;
  gPurchasedUnit = nullptr;
  PlaceUndeployedUnit(x, y, kNoEquip);
  gSelectedUnit = nullptr;
  HighlightVisibleHexes(gCurrentPlayer);
  UpdateMenuButtonEnables();
  SetMouseCursor(kCursorNormal);
  gRedrawNeeded = 1;
}

// Requires a waiting unit: gPurchasedUnit is dereferenced without a test, and GameMapRightClick
// checks it first.
void RefundWaitingPurchase() {
  // The price charged is given back exactly; pricing it again from the equipment would make or
  // destroy prestige when the transport's strength differs.
  ChangePrestige(gPurchasedUnitPrice, gPurchasedUnit->owner, 1);
  gPurchasedUnitPrice = 0;
  // The record stays in its slot. Zero strength and the destroyed position take the unit out of
  // play, so they are written before the pointer is dropped.
  gPurchasedUnit->strength = 0;
  gPurchasedUnit->x = kDestroyedPos;
  gPurchasedUnit->y = kDestroyedPos;
  gPurchasedUnit = nullptr;
  SetMouseCursor(kCursorNormal);
  gRedrawNeeded = 1;
}

void ScrollRedraw(ElementRec* strip) {
  // In these modes a full redraw is requested for later; in the others only the map element is
  // redrawn, at once.
  if (IsGameModeYN(kModeMapEditor) || IsGameModeYN(kModeScenarioEditor) || IsGameModeYN(kModeCampaignTransit)) {
    gRedrawNeeded = 1;
    return;
  }
  (void)strip;
  if (ElementRec* map = GetGameMapElement(); map != nullptr) RedrawMapElement(map);
}

// ScrollMapView works on gShownMap, so a successful step is copied to gMap; otherwise the next
// draw, which starts from gMap, would undo it. A failed step leaves gMap alone.
bool ScrollAndKeep(u8 dir) {
  if (!ScrollMapView(dir)) return false;
  gMap = gShownMap;
  return true;
}

// Units that are done are passed over. A unit inside a container counts only when allowAboard is
// set.
bool IsEligibleForCycleYN(const UnitRec* unit, bool allowAboard) {
  if (!IsUnitInPlayYN(unit) || unit->done != 0) return false;
  return allowAboard || unit->containerSlot == kNoSlot;
}

UnitRec* FirstEligible(u32 player, u32 from, u32 to, bool allowAboard) {
  for (u32 slot = from; slot < to; ++slot) {
    UnitRec* unit = &gUnits[slot][player];
    if (IsEligibleForCycleYN(unit, allowAboard)) return unit;
  }
  return nullptr;
}

// A strip of the screen saved under the corner animation.
struct SavedStripRec {
  // The bitmap points into these pixels and the view points at the bitmap, so the members must
  // stay in this order, which is the order they are initialised in. A copied record would still
  // point into its source, so do not copy or move one.
  std::vector<u8> pixels = std::vector<u8>(static_cast<std::size_t>(kCornerStripWidth) * kCornerStripHeight);
  // Bitmap and view take the last column and row, not the width and height, hence the minus ones.
  BitmapRec bitmap{pixels.data(), kCornerStripWidth - 1, kCornerStripHeight - 1};
  ViewportRec view{&bitmap, 0, 0, kCornerStripWidth - 1, kCornerStripHeight - 1};
  i32 x = 0, y = 0;
  void Save(i32 atX, i32 atY) {
    x = atX;
    y = atY;
    CopyViewportRect(&gScreenView, x, y, &view, 0, 0, -1);
  }
  void Restore() { CopyViewportRect(&view, 0, 0, &gScreenView, x, y, -1); }
  void Show() const { OffscreenToPrimary(x, y, x + kCornerStripWidth, y + kCornerStripHeight); }
  // Shows only the strip's left edge, the part a shape moving right leaves behind.
  void ShowTrail() const { OffscreenToPrimary(x, y, x + kCornerTrailColumns, y + kCornerStripHeight); }
};

// Moves two shapes across the screen from left to right, one frame per pixel of x1. Without the
// film file it returns before any sound is played. The film shapes are freed before the closing
// dialog opens.
void PlayCornerAnimation() {
  u8* film = LoadDataFile("film.shp", nullptr, 0, __LINE__, kModule);
  if (film == nullptr) return;
  PlaySoundEffect(kCornerSound, kCornerSoundVolume, kSoundDefault);
  const i32 filmFrame = GetRandom(2) == 1 ? kFilmFrameA : kFilmFrameB;
  SavedStripRec rider, cart;
  i32 x2 = 0;
  for (i32 x1 = 0; x1 < kCornerEndX; ++x1) {
    const u32 start = timeGetTime();
    // Both backgrounds are saved before either shape is drawn, because the strips overlap: one
    // covers rows 200 to 259, the other 250 to 309. Saving the second later would capture part of
    // the first shape.
    rider.Save(x1, kRiderY);
    cart.Save(x2, kFilmY);
    DrawShape(&gScreenView, gUnitIconShapes, kRiderIconFrame, x1, kRiderY, __LINE__, kModule);
    DrawShape(&gScreenView, film, filmFrame, x2, kFilmY, __LINE__, kModule);
    rider.Show();
    cart.Show();
    // Only the off-screen picture is restored here. The shapes remain visible on the primary
    // surface during the wait.
    cart.Restore();
    rider.Restore();
    WaitUntilTime(start, kCornerFrameMs);
    // Erases what the next frame will not cover. Four columns are enough because neither shape
    // moves more than 3 pixels a frame.
    rider.ShowTrail();
    cart.ShowTrail();
    // The second shape gains speed: 1 pixel a frame up to x 50, 2 up to 250 and 3 beyond, while
    // the first keeps to 1.
    x2 += x2 > kFilmTopSpeedAt ? 3 : x2 > kFilmSpeedUpAt ? 2 : 1;
  }
  Freemem(film, __LINE__, kModule);
  DlgOut("Tame the Iron Horse", kDlgOutCentre, "Learn how to ride a motorcycle, today!");
}

// The tabs open a pop-up menu only while the side bars are hidden.
void OpenPopUpMenu(ElementRec* menu, u32 count) {
  // A bought unit still waiting for its hex keeps the menus shut, as does a computer player's
  // turn.
  if (IsComputerOnTurnYN() || gPurchasedUnit != nullptr) return;
  UpdateMenuButtonEnables();
  if (gSideBarsOn == 0 && menu != nullptr) switchToScreen(menu, count);
}

// A click on the strategic map: the normal map opens centred on the clicked hex.
void RecentreStrategicMap(ElementRec* mapElement, u16 x, u16 y) {
  // The view is centred with the strategic mode off and the mode is then put back on, so that
  // ToggleStrategicMap starts from an open strategic map. The new view is stored as the return
  // view and in gMap before that toggle.
  SetStrategicMapMode(0);
  gViewCenterX = x;
  gViewCenterY = y;
  CenterViewOnHex(mapElement);
  SetStrategicMapMode(1);
  gStrategicReturnViewX = gShownMap.viewX;
  gStrategicReturnViewY = gShownMap.viewY;
  gMap = gShownMap;
  ToggleStrategicMap();
}

// A click that decided the game closes the turn's recording; the game screen is entered again
// in the form its side-bar setting shows, and the end of the scenario follows.
void EndRecordingWhenGameOver() {
  if (!CheckEndConditions(false)) return;
  EndReplayRecording();
  switchToScreen(gMainGameScreen, MainGameScreenCount());
}

// The player is done with the map revealed after the end: the fog option comes back.
void LeaveRevealedMap() {
  gFogOfWarOn = gSavedFogOfWar;
  if (gProceedAfterScenarioHook != nullptr) gProceedAfterScenarioHook();
}

}  // namespace

// The order of the block matters. Elements 0 to 11 serve both layouts, and the command entries and
// the corner follow them, so hiding the side bars only means using a smaller count. An element
// needed without the bars has to go before kMainGameScreenElementsNoBars.
void DefineMainGameScreen() {
  ElementRec* e = AllocateScreenBlock(kMainGameScreenCapacity, kMainGameScreenElements, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, kScreenWidth, kScreenHeight);
  e[0].noFill = 0;
  SetElementBox(e[1], kWeatherBoxId, 578, 0, 62, 56);
  e[1].onLeftUp = &WeatherBoxClick;
  SetElementBox(e[2], kRightTabId, 591, 56, 48, 11);
  e[2].onEnter = &OpenRightPopUpMenu;
  e[2].value = 1;
  SetElementBox(e[3], kLeftTabId, 0, 56, 50, 11);
  e[3].onEnter = &OpenLeftPopUpMenu;
  e[3].value = 0;
  // Each strip's value selects the scroll direction, and the arrow key given last triggers the
  // same callback as hovering over it.
  DefineEdgeScrollStrip(e[4], kRightStripId, 638, 2, 2, 450, kStripRight, VK_RIGHT);
  DefineEdgeScrollStrip(e[5], kTopStripId, 5, 0, 630, 1, kStripUp, VK_UP);
  DefineEdgeScrollStrip(e[6], kBottomStripId, 2, 475, 630, 5, kStripDown, VK_DOWN);
  DefineEdgeScrollStrip(e[7], kLeftStripId, 0, 2, 2, 470, kStripLeft, VK_LEFT);
  DefineChatButton(e[8], kChatUpId, 5, kChatUpFrame, 0);
  DefineChatButton(e[9], kChatDownId, 41, kChatDownFrame, 1);
  // The replay itself joins with the replay files.
  SetElementBox(e[10], kReplayButtonId, 299, 0, 42, 56);
  e[10].onLeftUp = &ReplayButtonClick;
  e[10].onEnter = &ReplayButtonEnter;
  e[10].onLeave = &ReplayButtonLeave;
  DefineMapElement(e[11]);
  DefineCommandEntries(e, kMainGameScreenElementsNoBars);
  SetElementBox(e[45], kCornerId, 0, 0, 32, 32);
  e[45].onLeftUp = &CornerLeftClick;
  e[45].onRightUp = &CornerRightClick;
  gMainGameScreen = e;
  gMainGameScreenCount = kMainGameScreenElements;
  gMainGameScreenCountNoBars = kMainGameScreenElementsNoBars;
  // The drawing and tile code reaches this screen through these pointers, so they are set together
  // with the screen.
  gDrawFuelBoxHook = &DrawFuelBox;
  InstallMoveAnimation();
  gDrawWeatherBoxHook = &DrawWeatherBox;
  gTileSetsLoadedHook = &InitStrategicMapRect;
}

u32 MainGameScreenCount() { return gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars; }

ElementRec* GetGameMapElement() {
  if (gMainGameScreen == nullptr) return nullptr;
  // Searching the shorter count is enough, because the map element lies in the part both layouts
  // share.
  const i16 at = FindElementById(kGameMapElementId, gMainGameScreen, gMainGameScreenCountNoBars);
  return at < 0 ? nullptr : &gMainGameScreen[at];
}

i32 GameMapDraw(ElementRec* mapElement) {
  // The visible hexes are worked out from this copy before the layers are drawn. The panels come
  // after the layers and the odds pop-up last, so that it lies over the map.
  gShownMap = gMap;
  CalcVisibleHexes(&mapElement->view);
  DrawMapLayer(&mapElement->view);
  if (gShowTerrainOn == 0) DrawUnitLayer(mapElement);
  DrawSelectedUnitPanel(mapElement);
  DrawFuelBox();
  DrawNetworkPanel();
  DrawHoverUnitPanel();
  DrawWeatherBox();
  DrawStatusPanel(mapElement);
  // The preview compares against the selected unit, so it is dropped when there is none.
  if (gSelectedUnit == nullptr) gAttackPreviewShown = 0;
  if (gAttackPreviewShown != 0 && gCombatInProgress == 0) DrawAttackOddsPopup(mapElement);
  return 0;
}

i32 GameMapHover(ElementRec* mapElement) {
  if (gCombatInProgress != 0) return 0;
  gShownMap = gMap;
  u16 x = 0, y = 0;
  if (!GetHexUnderMouse(&mapElement->view, &x, &y)) return 0;
  // Work is done only when the mouse has moved and is over a different hex, which avoids redrawing
  // the panels while it rests or moves within one hex.
  if ((gMouseX == gHoverMouseX && gMouseY == gHoverMouseY) || (x == gHoverHexX && y == gHoverHexY)) return 0;
  gHoverMouseX = gMouseX;
  gHoverMouseY = gMouseY;
  gHoverHexX = x;
  gHoverHexY = y;
  DrawStatusPanel(mapElement);
  DrawNetworkPanel();
  DrawSelectedUnitPanel(mapElement);
  DrawFuelBox();
  // Set before the preview and the hover panel are updated, as neither call is passed the unit.
  gHoverUnit = GetUnitAtHex(x, y, kLayerPreferred);
  UpdateAttackPreview(mapElement);
  DrawHoverUnitPanel();
  HideAttackPreviewOffEnemies();
  return 0;
}

void SelectUnitAt(UnitRec* unit, u16 x, u16 y) {
  gUnitButtonsShown = 1;
  gSelectedUnit = unit;
  gSelectedUnitHexX = x;
  gSelectedUnitHexY = y;
  UpdateUnitActionFlags(unit);
  UpdateMenuButtonEnables();
  ShowSelection();
}

// The tests run from the most special state to the plainest, and the first that applies takes the
// click: strategic map, bought unit, debarking, cap-ship choice, and then whatever stands on the
// hex. Moving a test changes which action wins when two states hold together.
i32 GameMapLeftClick(ElementRec* mapElement) {
  gShownMap = gMap;
  // On the other side's network turn only the strategic map answers.
  const bool peersTurn = gNetworkGame != 0 && gLocalPlayer != gCurrentPlayer;
  if (peersTurn && gStrategicMapOn == 0) return 0;
  if (!peersTurn && IsComputerOnTurnYN()) return 0;
  if (gMapRevealed != 0 && gStrategicMapOn == 0) {
    LeaveRevealedMap();
    return 0;
  }
  u16 x = 0, y = 0;
  if (!GetHexUnderMouse(&mapElement->view, &x, &y)) return 0;
  // Placing a bought unit joins with the deploy screen, landing with the unit rules and the
  // cap-ship choice with the placement rules.
  if (gStrategicMapOn != 0) {
    RecentreStrategicMap(mapElement, x, y);
    return 0;
  }
  if (gPurchasedUnit != nullptr) {
    DebugPrint("Deploy new unit.\n");
    DeployPurchasedUnitAt(x, y);
    return 0;
  }
  if (gDebarkMode != 0) {
    DebarkSelectedUnitAt(x, y);
    return 0;
  }
  if (gDeployMode == kDeployCapShipChoice) {
    ChooseCapShipAt(x, y);
    return 0;
  }
  // From here on, unit decides the action. Setting it to null below turns the click into a move
  // order.
  UnitRec* unit = PickUnitAtHex(x, y);
  const bool bombOwn = IsBombingOwnHexYN(unit);
  // A unit the selected one cannot attack now does not stop a move into a hex in range.
  u8 layer = 0;
  if (gSelectedUnit != nullptr && unit != nullptr && !bombOwn && (x != gSelectedUnit->x || y != gSelectedUnit->y) &&
      !CanAttackYN(gSelectedUnit, unit, 1, 0) && GetReachAt(x, y, &layer) != kUnreachable) {
    unit = nullptr;
  }
  if (gSelectedUnit == nullptr && unit != nullptr && unit->owner != gCurrentPlayer &&
      (unit->spotted != 0 || gFogOfWarOn == 0)) {
    OpenExamineUnit(unit);
    return 0;
  }
  if (unit != nullptr && (unit->owner != gCurrentPlayer || bombOwn)) {
    // When no attack comes of the click, it is tried as a move to the same hex. Either may decide
    // the game, so the end is checked afterwards.
    if (!AttackByClick(unit)) MoveSelectedUnitTo(mapElement, x, y);
    EndRecordingWhenGameOver();
    return 0;
  }
  if (unit == nullptr) {
    MoveSelectedUnitTo(mapElement, x, y);
    EndRecordingWhenGameOver();
    return 0;
  }
  if (unit->done != 0) {
    OpenExamineUnit(unit);
    return 0;
  }
  if (gSelectedUnit != nullptr && gSelectedUnit != unit && gSelectedUnit->moved != 0) {
    // Under the supply rule the moves that count are those the fuel allows. A unit left for
    // another is finished only if it has moved, attacked and has no moves left; one with moves to
    // spare can be picked again.
    const bool noMovesLeft = gSupplyRuleOn != 0 ? gSelectedUnit->movesWithFuel == 0 : gSelectedUnit->movesLeft == 0;
    if (gSelectedUnit->attacked != 0 && noMovesLeft) gSelectedUnit->done = 1;
    UpdateUnitActionFlags(unit);
  }
  // A second click on the selected unit opens its quick menu instead of selecting it again.
  if (unit == gSelectedUnit) {
    UpdateUnitActionFlags(unit);
    UpdateMenuButtonEnables();
    OpenQuickMenu();
    return 0;
  }
  SelectUnitAt(unit, x, y);
  return 0;
}

// Each right click backs out of one state, in this order: revealed map, strategic map, cap-ship
// choice, waiting purchase, selection. Only when none of them holds does it examine the unit under
// the mouse.
i32 GameMapRightClick(ElementRec* mapElement) {
  if (IsComputerOnTurnYN()) return 0;
  if (gMapRevealed != 0) {
    if (gStrategicMapOn != 0) ToggleStrategicMap();
    LeaveRevealedMap();
    return 0;
  }
  if (gStrategicMapOn != 0) {
    ToggleStrategicMap();
    return 0;
  }
  if (gDeployMode == kDeployCapShipChoice) {
    EndCapShipChoice();
    return 0;
  }
  if (gPurchasedUnit != nullptr) {
    RefundWaitingPurchase();
    return 0;
  }
  if (gDebarkMode != 0) {
    // Does not return, so the same click that ends debarking also deselects the unit.
    gDebarkMode = 0;
    gMenuBarEnabled = 1;
  }
  if (gSelectedUnit != nullptr) {
    DeselectUnit();
    return 0;
  }
  gShownMap = gMap;
  u16 x = 0, y = 0;
  if (!GetHexUnderMouse(&mapElement->view, &x, &y)) return 0;
  UnitRec* unit = PickUnitAtHex(x, y);
  // Enemy units open only when spotted, so a click does not give away a hidden one.
  if (unit != nullptr && (unit->owner == gCurrentPlayer || unit->spotted != 0)) OpenExamineUnit(unit);
  return 0;
}

i32 GameMapLeave(ElementRec* mapElement) {
  ForgetHover();
  DrawStatusPanel(mapElement);
  // While a bought unit waits to be placed, the cursor is left as it is.
  if (gPurchasedUnit == nullptr) SetMouseCursor(kCursorNormal);
  return 0;
}

void DefineEdgeScrollStrip(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h, u32 value, u32 key) {
  SetElementBox(e, id, x, y, w, h);
  e.onHover = &GameMapEdgeScroll;
  e.onKey = &GameMapEdgeScroll;
  e.hotKey = kVirtualKeyCodeBase + key;
  e.value = value;
}

i32 GameMapEdgeScroll(ElementRec* strip) {
  if (gCombatInProgress != 0 || gMovingUnit != nullptr) return 0;
  if (IsComputerOnTurnYN() && !IsGameModeYN(kModeScenarioEditor)) return 0;
  // Keeps a second step from starting inside a running one. There is no return between setting the
  // flag and clearing it; one added there would block edge scrolling for good.
  if (gEdgeScrollBusy != 0) return 0;
  gEdgeScrollBusy = 1;
  const u32 start = timeGetTime();
  static constexpr u8 kDirs[4] = {kDirNorth, kDirSouth, kDirWest, kDirEast};
  // A value past the four directions is treated as up, which keeps the index inside kDirs.
  const u32 value = strip->value < 4 ? strip->value : kStripUp;
  const bool sideways = value == kStripLeft || value == kStripRight;
  MenuRemoveHotText(nullptr);
  gShownMap = gMap;
  bool scrolled = false;
  if (sideways) {
    // Two columns a step keep the column parity the drawing relies on.
    scrolled = ScrollAndKeep(kDirs[value]) && ScrollAndKeep(kDirs[value]);
  } else {
    scrolled = ScrollAndKeep(kDirs[value]);
  }
  if (scrolled) ScrollRedraw(strip);
  // Measured from the start of the step, so drawing time counts towards the 100 ms sideways or 60
  // ms up and down. The wait applies even when the map could not scroll.
  WaitUntilTime(start, sideways ? kSideScrollMs : kUpDownScrollMs);
  gEdgeScrollBusy = 0;
  return scrolled ? 1 : 0;
}

// Does nothing on the strategic map. Otherwise it flips the setting, remembers it for the current
// player and fits the map's box to it.
i32 ToggleSideBars(ElementRec* /*element*/) {
  if (gStrategicMapOn != 0) return 0;
  gSideBarsOn = gSideBarsOn != 0 ? 0 : 1;
  if (gCurrentPlayer < kPlayerCount) gSideBarsOnByPlayer[gCurrentPlayer] = gSideBarsOn;
  gFullScreenMap = gSideBarsOn != 0 ? 0 : 1;
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) {
    DebugPrint("Unable to find main game screen ID\n");
  } else {
    map->x = static_cast<i16>(gSideBarsOn != 0 ? kMapBarsX : 0);
    map->w = static_cast<i16>(gSideBarsOn != 0 ? kMapBarsWidth : kScreenWidth);
  }
  if (gSideBarsOn != 0) gMenuBarEnabled = 1;
  // The element count in use changes only if this screen is showing; at other times the next
  // switch to it picks the right count.
  if (OnGameScreenYN()) gCurrentScreenCount = MainGameScreenCount();
  gRedrawNeeded = 1;
  return 0;
}

i32 OpenRightPopUpMenu(ElementRec* /*element*/) {
  OpenPopUpMenu(gRightMenuScreen, gRightMenuScreenCount);
  return 0;
}

i32 OpenLeftPopUpMenu(ElementRec* /*element*/) {
  OpenPopUpMenu(gLeftMenuScreen, gLeftMenuScreenCount);
  return 0;
}

namespace {

// The run of chat lines the game screen shows, as its two ring indexes.
u16 ChosenChatRun() {
  u8 first = 0, last = 0;
  if (gNetCalls.fitChatLines != nullptr) gNetCalls.fitChatLines(&first, &last);
  // Packs both indexes into one number for comparing: first 2 and last 5 give 0x0205. Without the
  // hook the result is always 0.
  return static_cast<u16>(first << 8 | last);
}

}  // namespace

// Outside network games the chat buttons start the replay too. In a network game they scroll
// the chat a line at a time until the lines shown change.
i32 ChatScrollClick(ElementRec* element) {
  if (gNetworkGame == 0) {
    ReplayButtonClick(element);
    return 0;
  }
  const u8 kept = gNetMessageIndex;
  const u16 before = ChosenChatRun();
  // Several message indexes can show the same lines, so one step may change nothing visible. If
  // indexes 3 and 4 give the same run and 5 another, a click from 3 goes straight to 5.
  for (;;) {
    if (element->value == 0 && gNetMessageIndex + 1 < gChatLineCount)
      ++gNetMessageIndex;
    else if (element->value == 1 && gNetMessageIndex > 0)
      --gNetMessageIndex;
    else
      break;
    if (ChosenChatRun() != before) {
      gRedrawNeeded = 1;
      return 0;
    }
  }
  // The end was reached with no visible change, so the old index is put back and later clicks do
  // not have to work through unseen steps.
  gNetMessageIndex = kept;
  return 0;
}

i32 ReplayButtonClick(ElementRec* /*element*/) {
  // The replay's animations work in the map element's view.
  if (ElementRec* map = GetGameMapElement(); map != nullptr) CalcVisibleHexes(&map->view);
  GameScreenReplayClick();
  return 0;
}

i32 ReplayButtonEnter(ElementRec* /*element*/) {
  if (gNetworkGame != 0) return 0;
  CopyText(gHotText, Text(kReplayHotText));
  // Marks the hint as held before the status panel is drawn; ReplayButtonLeave clears the mark and
  // draws the panel again.
  gStatusTextHeld = 1;
  if (ElementRec* map = GetGameMapElement(); map != nullptr) DrawStatusPanel(map);
  return 0;
}

i32 ReplayButtonLeave(ElementRec* /*element*/) {
  if (gNetworkGame != 0) return 0;
  gStatusTextHeld = 0;
  if (ElementRec* map = GetGameMapElement(); map != nullptr) DrawStatusPanel(map);
  return 0;
}

void FormWeatherReport(char* out, std::size_t size) {
  // The night byte comes from the file: any nonzero value is night.
  const bool night = gGameTurn < kMaxTurns && gScenario.night[gGameTurn] != 0;
  // A weather or ground value outside its table leaves its place in the report empty, and the turn
  // is checked in the same way before the night table is read.
  const char* weather = gWeather < gWeatherNameCount && gWeatherNames[gWeather] != nullptr ? gWeatherNames[gWeather] : "";
  const char* ground = gGroundCondition < kGroundConditionCount ? gGroundConditionNames[gGroundCondition] : "";
  std::snprintf(out, size, "%s\n%s %s\n%s", gDayNightText[night ? 1 : 0], Text(kWeatherLineText), weather, ground);
}

i32 WeatherBoxClick(ElementRec* /*element*/) {
  char report[kDlgOutTextSize];
  FormWeatherReport(report, sizeof report);
  DlgOut(Text(kWeatherTitleText), kDlgOutCentre, report);
  return 0;
}

i32 CornerLeftClick(ElementRec* /*element*/) {
  // Left clicks count 1, 2 and then back to 0. Once a right click has been noted, a count below 2
  // is held at 0 until the next right click clears both.
  if (gCornerLeftCount < kCornerLeftToArm && gCornerRightCount > 0) {
    gCornerLeftCount = 0;
  } else {
    ++gCornerLeftCount;
    if (gCornerLeftCount > kCornerLeftToArm) gCornerLeftCount = 0;
  }
  return 0;
}

i32 CornerRightClick(ElementRec* /*element*/) {
  // The first right click after exactly two left clicks is only noted. The second plays the
  // animation, and any other right click resets the sequence.
  if (gCornerLeftCount == kCornerLeftToArm && gCornerRightCount == 0) {
    gCornerRightCount = 1;
    return 0;
  }
  if (gCornerLeftCount == kCornerLeftToArm && gCornerRightCount == 1) PlayCornerAnimation();
  gCornerLeftCount = 0;
  gCornerRightCount = 0;
  return 0;
}

// Draws the map off screen and copies just the element's box to the display, without waiting for a
// full redraw.
void RedrawMapElement(ElementRec* mapElement) {
  gShownMap = gMap;
  CalcVisibleHexes(&mapElement->view);
  DrawMapLayer(&mapElement->view);
  if (gShowTerrainOn == 0) DrawUnitLayer(mapElement);
  OffscreenToPrimary(mapElement->x, mapElement->y, mapElement->x + mapElement->w, mapElement->y + mapElement->h);
}

void RedrawGameScreenMap() {
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return;
  gShownMap = gMap;
  CalcVisibleHexes(&map->view);
  DrawMapLayer(&map->view);
  DrawUnitLayer(map);
  // The pair panel is drawn over the finished layers, so it survives a map redraw while it is
  // shown.
  if (gOverlayPanelShown != 0) DrawUnitPairPanel();
  if (gSideBarsOn == 0) {
    OffscreenToPrimary(0, map->y, kScreenWidth, kScreenHeight);
    return;
  }
  const u8* shapes = gMenuButtonShapes[0].shapes;
  const i32 b = shapes != nullptr ? GetShapeWidth(shapes, 0) : 0;
  // With the side bars shown, the copy leaves out a button's width on each side. Buttons 60 wide
  // would give columns from 61 up to the screen width less 61.
  OffscreenToPrimary(b + 1, map->y, kScreenWidth - 1 - b, kScreenHeight - 1);
}

void OpenQuickMenu() {
  std::memset(gHotText, 0, sizeof gHotText);
  switchToScreen(gQuickMenuScreen, gQuickMenuScreenCount);
}

void SwitchToMainGameScreen() {
  switchToScreen(gMainGameScreen, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
}

void RefreshMapHover() {
  if (!OnGameScreenYN()) return;
  // The stored position is cleared first, or GameMapHover would return early for a mouse that has
  // not moved.
  ForgetHover();
  if (gReplayPlaying == 0) {
    if (ElementRec* map = GetGameMapElement(); map != nullptr) GameMapHover(map);
  }
  gRedrawNeeded = 1;
}

void DeselectUnit() {
  if (gSelectedUnit == nullptr) return;
  gAttackPreviewShown = 0;
  gUnitButtonsShown = 0;
  // Must come before the pointer is cleared. Unlike picking another unit in GameMapLeftClick,
  // deselecting finishes a unit that has moved and attacked even if it has moves left.
  if (gSelectedUnit->attacked != 0 && gSelectedUnit->moved != 0) gSelectedUnit->done = 1;
  gSelectedUnit = nullptr;
  gFogShown = 1;
  HighlightVisibleHexes(gCurrentPlayer);
  UpdateMenuButtonEnables();
  SetMouseCursor(kCursorNormal);
  gRedrawNeeded = 1;
}

// Finds the unit after gCycleUnit by searching the core and auxiliary slot ranges in a circle. It
// only reads the cycle position and returns null when no unit is eligible.
UnitRec* DetermineNextCycled() {
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return nullptr;
  u32 range[2][2] = {};
  GetUnitSlotRange(0, player, &range[0][0], &range[0][1]);
  GetUnitSlotRange(1, player, &range[1][0], &range[1][1]);
  const bool coreEmpty = range[0][1] <= range[0][0];
  const bool auxEmpty = range[1][1] <= range[1][0];
  if (coreEmpty && auxEmpty) {
    DebugPrint("DetermineNextCycled: no units allowed\n");
    return nullptr;
  }
  // Without a cycle position the search starts at a range's last slot, so that every pass stays
  // inside its own range.
  u32 start = 0;
  if (gCycleUnit != nullptr) {
    start = gCycleUnit->slot;
  } else {
    // Starting at a last slot leaves the first pass empty, so the search goes on to the other
    // range and then through this one from its beginning.
    start = auxEmpty ? range[0][1] - 1 : range[1][1] - 1;
  }
  const u32 group = start < kCoreSlotCount ? 0 : 1;
  const u32 groupEnd = range[group][1];
  // From core slot 5 in a range of 0 to 9, the passes cover slots 6 to 9, then the whole auxiliary
  // range, then 0 to 5. Units aboard a container are accepted in the first pass only. The last
  // pass includes the starting slot, so a lone eligible unit can be found again.
  if (UnitRec* u = FirstEligible(player, start + 1, groupEnd, true); u != nullptr) return u;
  if (UnitRec* u = FirstEligible(player, range[1 - group][0], range[1 - group][1], false); u != nullptr) return u;
  return FirstEligible(player, range[group][0], std::min(start + 1, groupEnd), false);
}

i32 SelectNextUnit() {
  UnitRec* unit = DetermineNextCycled();
  // Finding only the unit already selected counts as finding none, and both return -1.
  if (unit == nullptr || unit == gSelectedUnit) {
    UpdateMenuButtonEnables();
    return -1;
  }
  // A unit inside a container is not selected on the map; its carrier's screen opens instead.
  if (GetContainer(unit) != nullptr) {
    SelectCarrierOfPlane(unit);
    switchToScreen(gCarrierScreen, gCarrierScreenCount);
    return 0;
  }
  gSelectedUnit = unit;
  gUnitButtonsShown = 1;
  ShowSelection();
  UpdateMenuButtonEnables();
  return 0;
}
