/*
 * Builds the main menu from two constant tables and supplies the callbacks that draw it, show a
 * hover caption and open the other screens. DefineMainMenuScreen reads button sizes from the
 * background shapes, so those must be loaded first. Hovering copies a text into the shared
 * gHotText and redraws the caption at once, and leaving empties it again. The campaign, scenario,
 * editor and load buttons set up modes, pictures or sound before another screen takes over. The
 * editor's path also runs SetNewScenarioDefaults, which wipes the scenario, players and units and
 * then fills in starting values in a fixed order.
 */
#include "frontend/mainmenu.h"

#include <cstdio>
#include <cstring>

#include "editors/scenedit_state.h"
#include "editors/eqpedit.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "frontend/campaign_state.h"
#include "frontend/globe.h"
#include "frontend/globe_state.h"
#include "frontend/info.h"
#include "frontend/loadsave.h"
#include "screens/gamescreen_state.h"
#include "frontend/pickcamp.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "frontend/tutorial.h"
#include "platform/window.h"
#include "screens/deploy_state.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov.h"
#include "world/equipavail.h"
#include "world/map.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "mainmenu";

// The new scenario's date and length: 8 November 1943, eight turns of five a day.
constexpr u8 kNewScenarioDay = 8;
constexpr u8 kNewScenarioMonth = 11;
constexpr u8 kNewScenarioYear = 43;
constexpr u8 kNewScenarioTurns = 8;
constexpr u8 kNewScenarioTurnsPerDay = 5;

// Main nations of the three players a new scenario names.
constexpr u8 kDefaultMainNations[] = {14, 28, 23};
// Counts entries by bytes, which works because each nation is a u8: three entries give 3. A wider
// element type would make this too large.
constexpr u32 kNamedPlayers = sizeof kDefaultMainNations;

constexpr u8 kNewReinforcements = 10;
constexpr u32 kNewLossLimit = 1000;
constexpr u16 kNewMinUnits = 1;
constexpr u16 kNewStartPrestige = 1000;

constexpr u32 kDefaultNameText = 46;
constexpr u32 kDefaultDescriptionText = 47;

// Written into each cleared unit's equip. It has the same bits as a failed transport lookup, since
// -1 cast to u16 is 65535.
constexpr u16 kNoEquipment = 0xFFFF;

// The screen's block is a few elements larger than used, as every screen definition's is.
constexpr u32 kMainMenuBlockSize = 15;
constexpr u8 kYes = 'Y';

// Picture table frames.
constexpr i32 kBackgroundFrame = 0;
constexpr i32 kFirstButtonFrame = 1;
constexpr i32 kCaptionFrame = 17;

constexpr i32 kVersionBox[4] = {603, 469, 637, 479};
constexpr const char* kVersionText = "v1.1";
constexpr i32 kCaptionColour = 0;
constexpr i32 kCaptionShadowColour = 3;
constexpr i32 kVersionColour = 0;

// The eight picture buttons: id, position and the picture frame each shows.
struct PictureButton {
  i16 id;
  i16 x, y;
  // Ends up in the element's state, where MainMenuDrawPicture reads it back as the frame to draw.
  u8 frame;
  ElementCallback onClick;
  u32 hoverText;  // temp text shown in the caption line
};
// Table order is the order of elements 1 to 8 on the screen. The ids follow another order, so code
// must look a button up by id and not by position.
constexpr PictureButton kPictureButtons[] = {
    {kMainMenuCampaignId, 231, 241, 1, &MainMenuCampaignClick, 239},
    {kMainMenuScenarioId, 231, 286, 2, &MainMenuScenarioClick, 240},
    {kMainMenuEditorId, 231, 331, 3, &MainMenuEditorClick, 241},
    {kMainMenuMultiplayerId, 333, 286, 6, &MainMenuMultiplayerClick, 242},
    {kMainMenuLoadId, 333, 331, 7, &MainMenuLoadClick, 243},
    {kMainMenuInfoId, 333, 241, 5, &MainMenuInfoClick, 244},
    {kMainMenuTutorialId, 231, 376, 4, &MainMenuTutorialClick, 246},
    {kMainMenuQuitId, 333, 376, 8, &MainMenuQuitClick, 245},
};

// The developer buttons: buttons.shp frames 2, 4 and 6 released, one more pressed.
struct DeveloperButton {
  i16 id;
  i16 y;
  const char* caption;
  ElementCallback onClick;
};
// Added to the screen only when gDebugMode is set. Both sit at the left edge, x 0.
constexpr DeveloperButton kDeveloperButtons[] = {
    {kMainMenuMapEditorId, 400, "*Map Editor", &MainMenuMapEditorClick},
    {kMainMenuEquipEditorId, 300, "*Equip Editor", &MainMenuEquipEditorClick},
};
constexpr i16 kDeveloperButtonW = 68;
constexpr i16 kDeveloperButtonH = 18;
constexpr i16 kDeveloperReleasedFrame = 2;
constexpr u32 kDeveloperCaptionSize = 64;

constexpr i16 kCaptionX = 230;
constexpr i16 kCaptionY = 420;

// Matches no player number, so tests of a player against gCampaignSide fail outside a campaign.
constexpr u8 kNoCampaign = 255;

// Runs after gScenario has been cleared. With eight turns at five a day, the first day takes five
// turns and the second the remaining three.
void SetDateAndLength() {
  gScenario.facing = 0;
  gScenario.startWeather = 0;
  gScenario.climate = 0;
  gScenario.month = kNewScenarioMonth;
  gScenario.day = kNewScenarioDay;
  gScenario.year = kNewScenarioYear;
  gScenario.turnsPerDay = kNewScenarioTurnsPerDay;
  gScenario.daysPerTurn = 0;
  gScenario.turns = kNewScenarioTurns;
  gScenario.startGround = 0;
}

// A player without a buyable transport of a class gets 0xFFFF (the lookup's -1).
void SetNamedPlayers() {
  // Only nation slot 0 is filled, in step with a nationCount of 1. Players 0, 1 and 2 get nations
  // 14, 28 and 23; a player past the third keeps the zeroes of the earlier memset.
  for (u32 player = 0; player < kNamedPlayers; ++player) {
    gScenario.nations[0][player] = kDefaultMainNations[player];
    gScenario.nationCount[player] = 1;
    gScenario.seaTransportEquip[player] = static_cast<u16>(FindFirstBuyableEquip(player, kClassSeaTransport));
    gScenario.airTransportEquip[player] = static_cast<u16>(FindFirstBuyableEquip(player, kClassAirTransport));
  }
}

// A new heap block of size bytes holding the temp text, cut to fit.
char* NewTextBlock(u32 size, u32 text) {
  // The block passes to the caller, which stores it in a scenario text pointer.
  auto* block = static_cast<char*>(MemCalloc(size, 1, __LINE__, kModule));
  CopyText(block, size, gTempText[text]);
  return block;
}

// The test is on the pointer, not on the text, so a name or description already allocated is kept.
// Both live outside gScenario, and clearing that struct does not touch them.
void SetDefaultTexts() {
  if (gScenarioName == nullptr) gScenarioName = NewTextBlock(kScenarioNameBufferSize, kDefaultNameText);
  if (gScenarioDescription == nullptr)
    gScenarioDescription = NewTextBlock(kScenarioDescriptionBufferSize, kDefaultDescriptionText);
}

// Gives every player the same start, except that side equals the player's own number, so no two
// begin on one side. The state is set to absent here, and the caller activates the first two
// players afterwards.
void SetPlayerDefaults(u32 player) {
  gPlayers[player].state = kPlayerAbsent;
  gPlayers[player].stance = 0;
  gPlayers[player].side = static_cast<u8>(player);
  gScenario.airTransports[player] = 0;
  gScenario.seaTransports[player] = 0;
  gScenario.reinforcements[player] = kNewReinforcements;
  gScenario.deployHexCount[player] = 0;
  gScenario.lossLimit[player] = kNewLossLimit;
  gScenario.minVictoryHexes[player] = 0;
  gScenario.minUnits[player] = kNewMinUnits;
  gScenario.startPrestige[player] = kNewStartPrestige;
  // These tables are indexed by turn first and player second, so one player's entries are spread
  // over all the rows.
  for (u32 turn = 0; turn < kMaxTurns; ++turn) {
    gScenario.turnPrestige[turn][player] = 0;
    gScenario.aiPrestige[turn][player] = 0;
  }
  gDeployDone[player] = 0;
}

// The second pass is needed because the memset leaves equip at 0, which is not the 0xFFFF that
// marks a unit without equipment.
void ClearUnitTable() {
  std::memset(gUnits, 0, sizeof gUnits);
  for (auto& row : gUnits)
    for (UnitRec& unit : row) unit.equip = kNoEquipment;
}

// Returns null for an id outside the picture table, such as a developer button's. The hover
// callback then leaves the caption text as it was.
const PictureButton* FindPictureButton(i16 id) {
  for (const PictureButton& button : kPictureButtons)
    if (button.id == id) return &button;
  return nullptr;
}

// All eight buttons receive the same width and height, those of the first button's frame. The
// picture is painted by the draw callback from the frame kept in state.
void FillPictureButton(ElementRec& e, const PictureButton& button, i16 w, i16 h) {
  e.id = button.id;
  e.x = button.x;
  e.y = button.y;
  e.w = w;
  e.h = h;
  e.noShape = kYes;
  e.noFill = kYes;
  e.state = button.frame;
  e.onDraw = &MainMenuDrawPicture;
  e.onEnter = &MainMenuHover;
  e.onLeave = &MainMenuLeave;
  e.onLeftUp = button.onClick;
}

// Has no draw callback of its own: the look comes from shapes and frames[0], which the press and
// leave callbacks switch between released and pressed.
void FillDeveloperButton(ElementRec& e, const DeveloperButton& button) {
  e.id = button.id;
  e.x = 0;
  e.y = button.y;
  e.w = kDeveloperButtonW;
  e.h = kDeveloperButtonH;
  e.noFill = kYes;
  e.shapes = gButtonShapes;
  e.frames[0] = kDeveloperReleasedFrame;
  e.textStyle = 0;
  // The caption block belongs to the element and lives as long as the menu, which is never freed.
  auto* caption = static_cast<char*>(MemCalloc(kDeveloperCaptionSize, 1, __LINE__, kModule));
  CopyText(caption, kDeveloperCaptionSize, button.caption);
  e.text = caption;
  e.onLeftDown = &MainMenuButtonDown;
  e.onLeftUp = button.onClick;
  e.onLeave = &MainMenuButtonLeave;
}

// Takes its size from the caption frame, so the text box always fits the picture drawn behind it.
void FillCaptionLine(ElementRec& e) {
  e.id = kMainMenuCaptionId;
  e.x = kCaptionX;
  e.y = kCaptionY;
  e.w = static_cast<i16>(GetShapeWidth(gMainMenuBackgroundShp, kCaptionFrame));
  e.h = static_cast<i16>(GetShapeHeight(gMainMenuBackgroundShp, kCaptionFrame));
  e.noShape = kYes;
  e.noFill = kYes;
  e.onDraw = &MainMenuDrawCaption;
}

// Paints the caption directly instead of waiting for a full redraw. A negative index means the
// element was not found, and nothing is drawn.
void DrawCaptionLineNow() {
  const i16 index = FindElementById(kMainMenuCaptionId, gMainMenuScreen, gMainMenuScreenCount);
  if (index >= 0) MainMenuDrawCaption(&gMainMenuScreen[index]);
}

// The pressed look of a developer button: buttons.shp 2, 4 or 6 becomes 3, 5 or 7.
bool IsReleasedFrame(i16 frame) { return frame == 2 || frame == 4 || frame == 6; }
bool IsPressedFrame(i16 frame) { return frame == 3 || frame == 5 || frame == 7; }

}  // namespace

ElementRec* gMainMenuScreen = nullptr;  // built once at start-up, never freed
u32 gMainMenuScreenCount = 0;           // elements in use

// Lays out the background as element 0, then the eight pictures, the optional developer buttons
// and the caption. That makes 1 + 8 + 1 = 10 elements, or 12 in developer mode, both within the
// block of 15. The developer buttons also need gButtonShapes.
void DefineMainMenuScreen() {
  const u32 used = gDebugMode != 0 ? kMainMenuDebugElementCount : kMainMenuElementCount;
  ElementRec* elements = AllocateScreenBlock(kMainMenuBlockSize, used, __LINE__, kModule);
  ElementRec& screen = elements[0];
  screen.x = 0;
  screen.y = 0;
  screen.w = 639;
  screen.h = 479;
  screen.noShape = kYes;
  screen.onDraw = &MainMenuDrawBackground;

  const i16 buttonW = static_cast<i16>(GetShapeWidth(gMainMenuBackgroundShp, kFirstButtonFrame));
  const i16 buttonH = static_cast<i16>(GetShapeHeight(gMainMenuBackgroundShp, kFirstButtonFrame));
  u32 next = 1;
  for (const PictureButton& button : kPictureButtons) FillPictureButton(elements[next++], button, buttonW, buttonH);
  if (gDebugMode != 0)
    for (const DeveloperButton& button : kDeveloperButtons) FillDeveloperButton(elements[next++], button);
  FillCaptionLine(elements[next++]);

  // The globals are set last, so they never refer to a half-filled screen.
  gMainMenuScreen = elements;
  gMainMenuScreenCount = next;
}

i32 MainMenuDrawBackground(ElementRec* /*element*/) {
  DrawShape(&gScreenView, gMainMenuBackgroundShp, kBackgroundFrame, 0, 0, __LINE__, kModule);
  // Goes through the shared gMessageText, so each background draw overwrites whatever message was
  // there.
  std::snprintf(gMessageText, sizeof gMessageText, "%s", kVersionText);
  ShowTextInRect(gMessageText, kVersionBox[0], kVersionBox[1], kVersionBox[2], kVersionBox[3], 0, kVersionColour);
  return 0;
}

i32 MainMenuDrawPicture(ElementRec* element) {
  DrawShape(&gScreenView, gMainMenuBackgroundShp, element->state, element->x, element->y, __LINE__, kModule);
  return 0;
}

// Drawing the caption frame first wipes the previous text, so an empty gHotText leaves a bare
// line.
i32 MainMenuDrawCaption(ElementRec* element) {
  DrawShape(&gScreenView, gMainMenuBackgroundShp, kCaptionFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  const i32 x0 = element->x, y0 = element->y;
  // The corners are inclusive, hence the -1: a box 100 wide at x 230 ends at 329. The text is then
  // drawn twice, the second time one pixel right and down in the other colour.
  const i32 x1 = element->x + element->w - 1, y1 = element->y + element->h - 1;
  ShowTextInRect(gHotText, x0, y0, x1, y1, 1, kCaptionColour);
  ShowTextInRect(gHotText, x0 + 1, y0 + 1, x1 + 1, y1 + 1, 1, kCaptionShadowColour);
  return 0;
}

i32 MainMenuHover(ElementRec* element) {
  const PictureButton* button = FindPictureButton(element->id);
  if (button != nullptr) CopyText(gHotText, gTempText[button->hoverText]);
  DrawCaptionLineNow();
  return 0;
}

// Empties the text before drawing, so the immediate redraw shows the bare caption line.
i32 MainMenuLeave(ElementRec* /*element*/) {
  gHotText[0] = '\0';
  DrawCaptionLineNow();
  gRedrawNeeded = 1;
  return 0;
}

i32 MainMenuCampaignClick(ElementRec* /*element*/) {
  SetGameMode(kModeCampaign);
  LoadCampaignPicture();
  switchToScreen(gPickCampScreen, gPickCampScreenCount);
  return 0;
}

i32 MainMenuScenarioClick(ElementRec* /*element*/) {
  SetGameMode(kModeScenarioGame);
  // Drops the side of an earlier campaign, which the options screen would otherwise treat as
  // locked.
  gCampaignSide = kNoCampaign;
  LoadGlobeShapes();
  // Comes before the switch because the screen pointer and count are passed as they stand at that
  // call.
  DefinePickScenarioScreen();
  switchToScreen(gPickScenScreen, gPickScenScreenCount);
  // The globe turns until a scenario is chosen.
  StartGlobeTimer(&gAnimTimerId, kGlobePeriodMs);
  return 0;
}

i32 MainMenuEditorClick(ElementRec* /*element*/) {
  gFullScreenMap = 1;
  // Must come before the switch, so that the editor opens on the fresh scenario and not on the
  // last one played.
  SetNewScenarioDefaults();
  SetGameMode(kModeScenarioEditor);
  gMusicCommand = kMusicStopAfterFade;
  LoadBattleGenShapes();
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  gFogOfWarOn = 0;
  return 0;
}

void (*gOpenNetworkScreensHook)() = nullptr;

i32 MainMenuMultiplayerClick(ElementRec* /*element*/) {
  // The hook is null until start-up sets it; until then the button does nothing.
  if (gOpenNetworkScreensHook != nullptr) gOpenNetworkScreensHook();
  return 0;
}

// The ambience is halted but its switch is kept: clearing it here lost the player's setting for
// good, since nothing sets it again after the load.
i32 MainMenuLoadClick(ElementRec* /*element*/) {
  if (TovIsStreamPlayingYN() != 0) TovStopStream();
  AmbiHalt();
  gMusicCommand = kMusicStopAtOnce;
  // The ? stands for one character, so both .svg and .sve files are listed. A successful load goes
  // on to the game screen, with the element count that suits the side bars' setting, and Cancel
  // comes back to this menu.
  OpenLoadSaveScreen("*.sv?", kLoadMode, gMainGameScreen,
                     gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars, gMainMenuScreen,
                     gMainMenuScreenCount);
  return 0;
}

i32 MainMenuInfoClick(ElementRec* /*element*/) {
  switchToScreen(gInfoScreen, gInfoScreenCount);
  return 0;
}

i32 MainMenuTutorialClick(ElementRec* /*element*/) {
  switchToScreen(gTutorialScreen, gTutorialScreenCount);
  return 0;
}

i32 MainMenuQuitClick(ElementRec* /*element*/) {
  ShutDownProgram();
  return 0;
}

// The check stops a repeated press from walking on to another button's picture: 2 becomes 3, but a
// second call leaves 3 instead of reaching 4.
i32 MainMenuButtonDown(ElementRec* element) {
  if (IsReleasedFrame(element->frames[0])) ++element->frames[0];
  gRedrawNeeded = 1;
  return 0;
}

i32 MainMenuButtonLeave(ElementRec* element) {
  if (!IsPressedFrame(element->frames[0])) {
    gRedrawNeeded = 0;
    return 0;
  }
  // Undoes the press, so 3 goes back to 2.
  --element->frames[0];
  gRedrawNeeded = 1;
  return 0;
}

i32 MainMenuMapEditorClick(ElementRec* /*element*/) {
  gFullScreenMap = 1;
  return 0;
}

i32 MainMenuEquipEditorClick(ElementRec* element) {
  // Released before the editor runs, since the press had moved the frame on and the button would
  // otherwise still look pressed on return.
  element->frames[0] = kDeveloperReleasedFrame;
  // The dialog wants the system's cursor; hiding it again afterwards keeps the count even.
  ShowCursor(true);
  RunEquipmentEditor();
  ShowCursor(false);
  gRedrawNeeded = 1;
  return 0;
}

// The order matters: both structs are cleared first, then filled, and SetPlayerDefaults marks
// everyone absent before players 0 and 1 are made active. Activating them earlier would be undone
// by the loop.
void SetNewScenarioDefaults() {
  std::memset(&gScenario, 0, sizeof gScenario);
  std::memset(gPlayers, 0, sizeof gPlayers);
  SetDateAndLength();
  SetNamedPlayers();
  // A missing transport is printed as 65535, not -1, because the field is unsigned.
  DebugPrint("For player 0, default sea trans equip # is %d\n", gScenario.seaTransportEquip[0]);
  SetDefaultTexts();
  for (u32 player = 0; player < kPlayerCount; ++player) SetPlayerDefaults(player);
  gPlayers[0].state = kPlayerActive;
  gPlayers[1].state = kPlayerActive;
  gPlayers[0].stance = 1;
  ClearUnitTable();
  // Drops a pointer that could still refer to a unit of the table just cleared.
  gDeployHoverUnit = nullptr;
}
