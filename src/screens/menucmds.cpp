/*
 * Turns a menu command number into an action on the game's shared state. RunMenuCommand is the
 * entry point: one switch handles commands that need no unit, a second handles orders for
 * gSelectedUnit. Handlers mostly change globals and set gRedrawNeeded instead of drawing, so the
 * result appears on a later redraw. Orders that alter a unit follow a fixed sequence: check that
 * it is allowed, change the unit, compute its range again, light the hexes, then save the undo
 * snapshot. Screens outside the game are reached through gMenuCommandHooks and gNetCalls, whose
 * entries are tested for null before use.
 */
#include "screens/menucmds.h"

#include <cstdio>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/equip.h"
#include "engine/fieldedit.h"
#include "engine/graph.h"
#include "engine/gametimers.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "engine/yesno.h"
#include "frontend/audio_state.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "screens/carrier.h"
#include "screens/deployphase.h"
#include "screens/gamescr.h"
#include "screens/gotounit.h"
#include "screens/quickmenu.h"
#include "screens/score.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "screens/deploy.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/purchasescr.h"
#include "net/netcalls_state.h"
#include "screens/placement.h"
#include "net/netgame_state.h"
#include "world/capmove.h"
#include "world/combat.h"
#include "world/events.h"
#include "world/fileflags.h"
#include "world/fog.h"
#include "world/map.h"
#include "world/mapfile.h"
#include "world/movement.h"
#include "world/orderflags.h"
#include "world/playback.h"
#include "world/replay.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/undo.h"
#include "world/unitrules.h"
#include "world/units.h"

u16 gStrategicReturnViewX = 0;
u16 gStrategicReturnViewY = 0;
u32 gStrategicReturnSideBars = 0;
MenuCommandHooksRec gMenuCommandHooks;  // set by start-up

namespace {

// These are indexes into gTempText, read through Text().
constexpr u32 kDisbandText = 0, kUnavailableTitle = 59, kQuickLoadQuestion = 101, kEndTurnQuestion = 107;
constexpr u32 kGiveUpTransportQuestion = 108, kRenameTitle = 109, kNoDiskSpaceText = 208;
constexpr u32 kCannotReadText = 230, kQuitQuestion = 247, kQuickSavedText = 248, kDisbandCarrierText = 288;
constexpr u32 kAnimationTimerMs = 100;
// One byte of the name field is kept for the terminating zero.
constexpr u32 kMaxUnitNameChars = kUnitNameSize - 1;

// An index past the table or an unset entry gives an empty string, so callers can pass the result
// on without a null test.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

// Only kAnswerYes counts as consent; any other result of the dialog is taken as a no.
bool AskYN(u32 text) { return YesNo(Text(text)) == kAnswerYes; }

// A unit with no equipment record gives 0xFF. Callers compare the result with one particular
// class, so such a unit takes their ordinary branch.
u8 ClassOfUnit(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  return equip != nullptr ? equip->unitClass : 0xFF;
}

// Decides between air and sea transport in EmbarkSelectedUnit. A position without a hex counts as
// no airfield.
bool OnAirfieldYN(const UnitRec* unit) {
  const HexRec* hex = GetHex(unit->x, unit->y);
  return hex != nullptr && (hex->terrain == kTerrainAirfield || hex->terrain == kTerrainAirbase);
}

// The selected unit's range, computed again and lit.
void ShowSelectedRange() {
  if (gSelectedUnit == nullptr) return;
  // The range has to be computed before it is lit, because the highlight shows the result of the
  // last computation.
  ComputeMoveRangeWithCap(gSelectedUnit);
  HighlightReachableHexes(gSelectedUnit->owner);
}

// For switches that change a rule while a unit may be selected: the lit hexes are rebuilt under
// the new setting. With no selection only the redraw is requested.
void RedrawWithRange() {
  ShowSelectedRange();
  gRedrawNeeded = 1;
}

// The order matters: the network game is left before its session is closed, an open replay
// recording is finished, and the main menu opens last, when nothing of the running game is still
// active.
void QuitToMainMenu() {
  if (gNetworkGame != 0 && gNetCalls.quitNetworkGame != nullptr) gNetCalls.quitNetworkGame();
  StopGameScreenAnimations();
  gMenuBarEnabled = 0;
  if (gNetCalls.closeSession != nullptr) gNetCalls.closeSession();
  if (gReplayFile != nullptr) EndReplayRecording();
  if (gMenuCommandHooks.openMainMenu != nullptr) gMenuCommandHooks.openMainMenu();
}

// Over the game screen, back to it whichever way the screen is left.
void OpenGameLoadSaveScreen(const char* pattern, bool save) {
  if (gMenuCommandHooks.openLoadSaveScreen == nullptr) return;
  gMenuCommandHooks.openLoadSaveScreen(pattern, save, gMainGameScreen, MainGameScreenCount(), gMainGameScreen,
                                       MainGameScreenCount());
}

void EndTurnCommand() {
  if (!AskYN(kEndTurnQuestion)) {
    gRedrawNeeded = 1;
    return;
  }
  StopGameScreenAnimations();
  // The turn is not ended here. The flag only asks for it, so the command returns to the
  // dispatcher first.
  gEndTurnRequest = 1;
}

// Any non-zero value turns into 0, so an option ends up as exactly 0 or 1: 5 becomes 0, then 1.
// There are two overloads because the options are stored in different widths and a u32 reference
// cannot bind to a u8.
void FlipOption(u32& option) { option = option != 0 ? 0 : 1; }
void FlipOption(u8& option) { option = option != 0 ? 0 : 1; }

void LeaveStrategicMap() {
  SetStrategicMapMode(0);
  gMap.viewX = gStrategicReturnViewX;
  gMap.viewY = gStrategicReturnViewY;
  // The deployment phase has no side bars to give back.
  if (IsGameModeYN(kModeCampaignTransit)) {
    gRedrawNeeded = 1;
    return;
  }
  // The flag is set to the opposite of the saved value because ToggleSideBars flips it. With 1
  // saved, it is set to 0, the toggle brings it to 1, and gFullScreenMap becomes 0.
  gSideBarsOn = gStrategicReturnSideBars != 0 ? 0 : 1;
  ToggleSideBars();
  gFullScreenMap = gSideBarsOn != 0 ? 0 : 1;
}

void EnterStrategicMap() {
  // The origin and side-bar setting must be saved before anything below changes them;
  // LeaveStrategicMap has no other source for them.
  gStrategicReturnViewX = gMap.viewX;
  gStrategicReturnViewY = gMap.viewY;
  gStrategicReturnSideBars = gSideBarsOn;
  ElementRec* map = nullptr;
  if (IsGameModeYN(kModeCampaignTransit)) {
    map = GetDeployPhaseMapElement();
  } else {
    // Clearing the flag first makes the toggle start from the same state whatever the player had
    // chosen.
    gSideBarsOn = 0;
    ToggleSideBars();
    map = GetGameMapElement();
    if (map != nullptr && gCurrentScreen == gMainGameScreen) gCurrentScreenCount = MainGameScreenCount();
  }
  if (map == nullptr) return;
  // The centring works on gShownMap, so the map record is copied there and back. The view centre
  // is taken from the old origin before the mode changes, and the new origin is then worked out
  // from that centre, which keeps the same area in view.
  gShownMap = gMap;
  SetViewCenterFromOrigin(map);
  SetStrategicMapMode(1);
  CenterViewOnHex(map);
  gMap = gShownMap;
}

void EmbarkBySea(UnitRec* unit) {
  unit->embarkEquip = gScenario.seaTransportEquip[gCurrentPlayer];
  // The count stops at zero instead of being taken below it.
  if (gScenario.seaTransports[unit->owner] > 0) --gScenario.seaTransports[unit->owner];
}

// False when the player keeps the unit's own transport.
bool EmbarkByAir(UnitRec* unit) {
  // Refusing the question returns before anything has changed. After a yes, the unit is dismounted
  // while mountEquip still names its transport, and only then is the field cleared.
  if (unit->mountEquip != kNoEquip) {
    if (!AskYN(kGiveUpTransportQuestion)) return false;
    DismountUnit(unit);
    unit->mountEquip = kNoEquip;  // given up for good
    RecordReplaceUnit(unit->slot, unit->owner);
  }
  unit->embarkEquip = gScenario.airTransportEquip[gCurrentPlayer];
  // The bounds test protects the array index. The unit moves from the ground layer to the air
  // layer of its hex, and the ground entry is cleared only if it holds this very unit.
  if (unit->x < kMaxMapSize && unit->y < kMaxMapSize) {
    UnitMapCellRec& cell = gHexUnits[unit->x][unit->y];
    if (cell.ground == unit) cell.ground = nullptr;
    cell.air = unit;
  }
  if (gScenario.airTransports[unit->owner] > 0) --gScenario.airTransports[unit->owner];
  return true;
}

}  // namespace

i32 handlesavegame() {
  if (!HasEnoughDiskSpaceYN()) {
    DlgOut(Text(kUnavailableTitle), kDlgOutCentre, Text(kNoDiskSpaceText));
    return 0;
  }
  // The flag is 1 for loading as well, so it does not tell the two apart; the save argument of the
  // load and save screen does.
  gSaveGame = 1;
  DebugPrint("In handlesavegame 1.\n");
  DebugPrint("In handlesavegame 2.\n");
  OpenGameLoadSaveScreen("*.svg", true);
  DebugPrint("In handlesavegame 5.\n");
  return 0;
}

i32 OpenLoadGameScreen() {
  gSaveGame = 1;
  // The last character is a wildcard, so the list takes in the .svg files written by saving and
  // other extensions starting with sv.
  OpenGameLoadSaveScreen("*.sv?", false);
  return 0;
}

void OpenAudioScreen() {
  std::memset(gHotText, 0, sizeof gHotText);
  switchToScreen(gAudioScreen, gAudioScreenCount);
}

// No separator is added after the folder, so gInstallPath must bring its own: "C:\GAME\" gives
// "C:\GAME\SAVE\quick.svg". A path too long for the buffer is cut and still terminated.
void FormQuickSavePath(char* out, std::size_t size) { std::snprintf(out, size, "%sSAVE\\quick.svg", gInstallPath); }

// True can come only from a confirmed quit (4), the purchase screen (6) and the upgrade (24). A
// new command that tears down or replaces the game screen has to pass its result on in the same
// way.
bool RunMenuCommand(u32 b) {
  switch (b) {
    case 0: handlesavegame(); return false;
    case 1: OpenLoadGameScreen(); return false;
    case 2: QuickSave(); return false;
    case 3: QuickLoad(); return false;
    case 4:
      if (!AskYN(kQuitQuestion)) return false;
      QuitToMainMenu();
      return true;
    case 5: OpenAudioScreen(); return false;
    case 6: return OpenBuyScreen();
    case 9: OpenScoreScreen(); return false;
    case 7: ToggleAnimations(); return false;
    case 8: SendMessageCommand(); return false;
    case 10: EndTurnCommand(); return false;
    case 11: FlipOption(gShowAiMovesOn); return false;
    case 12:
      FlipOption(gFogOfWarOn);
      RedrawWithRange();
      return false;
    case 13:
      FlipOption(gHexGridOn);
      gRedrawNeeded = 1;
      return false;
    case 14:
      FlipOption(gShowTerrainOn);
      gPendingClickHook = &UnshowTerrain;
      HighlightAllHexes();
      gRedrawNeeded = 1;
      return false;
    case 15:
      FlipOption(gSupplyRuleOn);
      RedrawWithRange();
      return false;
    case 16:
      FlipOption(gWeatherRuleOn);
      // The ground state is brought up to date before the range, so that the range is computed on
      // the new ground.
      UpdateGroundState();
      RedrawWithRange();
      return false;
    case 17:
      FlipOption(gUnitStrengthShown);
      gRedrawNeeded = 1;
      return false;
    case 18:
      // The bounds test comes first because it guards the index into gPlayers. Nothing is selected
      // during a computer player's turn.
      if (gCurrentPlayer < kPlayerCount && gPlayers[gCurrentPlayer].computer == 0) SelectNextUnit();
      return false;
    case 19:
      DebugPrint("Goto unit.\n");
      OpenGotoUnitScreen();
      return false;
    case 20: ToggleStrategicMap(); return false;
    case 21:
      FlipOption(gAirLayerShown);
      gRedrawNeeded = 1;
      return false;
    default: break;
  }
  // Only numbers outside the button table are logged. One inside it that has no case in either
  // switch is ignored silently.
  if (b >= kMenuButtons) {
    DebugPrint("Menu error: I got a %u (%u)\n", b, b);
    return false;
  }
  if (gSelectedUnit == nullptr) return false;  // orders need a unit
  switch (b) {
    case 22: ReplacementsCommand(); break;
    case 23: EliteReplacementsCommand(); break;
    case 24: return UpgradeCommand();
    case 25: DisbandCommand(); break;
    case 26: RenameCommand(); break;
    case 27: ResupplyCommand(); break;
    case 28: UndoCommand(); break;
    case 29: MountOrDiveCommand(gSelectedUnit); break;
    case 30: EmbarkOrDebarkCommand(); break;
    case 31: RepairCommand(); break;
    case 32: CarrierOrCapCommand(); break;
    default: break;
  }
  return false;
}

// Every purchase global is set afresh, since UpgradeCommand shares them and may have left another
// page, class or nation tab. They are set before the unit list is built and the selection reset. A
// missing screen returns before any of them changes.
bool OpenBuyScreen() {
  LoadPurchaseShapes();
  if (gPurchaseScreen == nullptr) return false;
  gMenuBarEnabled = 0;
  gPurchasedUnit = nullptr;
  gPurchaseFromGame = 1;
  gPurchaseSeaAirPage = 0;
  gPurchaseClass = 0;
  gPurchasePageFirstClass = gPurchaseLandFirstClass;
  gPurchaseNationTab = 0;
  BuildUnitList(true);
  ResetPurchaseSelection();
  switchToScreen(gPurchaseScreen, gPurchaseScreenCount);
  return true;
}

bool UpgradeCommand() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr || !CanUpgradeSelectedUnitYN()) return false;
  LoadPurchaseShapes();
  if (gPurchaseScreen == nullptr) return false;
  gPurchaseUpgradeMode = 1;
  // Ships and planes share one page and land units have the other, so this one test picks both the
  // page flag and its first class.
  const bool seaAir = IsShipEquipYN(unit->equip) || IsPlaneYN(unit);
  gPurchaseSeaAirPage = seaAir ? 1 : 0;
  gPurchasePageFirstClass = seaAir ? gPurchaseSeaFirstClass : gPurchaseLandFirstClass;
  const EquipRec* current = GetCurEquip(unit);
  gPurchaseClass = current != nullptr ? current->unitClass : 0;
  // The list is filled by hand with the selected unit alone, where OpenBuyScreen calls
  // BuildUnitList.
  gUnitList[0] = unit->slot;
  gUnitListCount = 1;
  // A unit of a nation its side does not list shows the side's first nation.
  const i16 tab = FindNationIndex(unit->nation);
  gPurchaseNationTab = tab < 0 ? 0 : static_cast<u8>(tab);
  ResetPurchaseSelection();
  switchToScreen(gPurchaseScreen, gPurchaseScreenCount);
  return true;
}

void QuickSave() {
  gSaveGame = 1;
  char path[kQuickSavePathSize];
  FormQuickSavePath(path, sizeof path);
  // The folder has to exist before the file can be written into it.
  EnsureSaveFolder();
  SaveScenarioFile(path);
  gSaveGame = 0;
  DebugPrint("%s", Text(kQuickSavedText));
}

void QuickLoad() {
  if (!AskYN(kQuickLoadQuestion)) return;
  gSaveGame = 1;
  char path[kQuickSavePathSize];
  FormQuickSavePath(path, sizeof path);
  // The load rewrites the replay files, so the one being recorded is finished first.
  if (gReplayFile != nullptr) EndReplayRecording();
  // Only a result of 1 counts as loaded. The tile sets and panel shapes are loaded again in either
  // case, before the failure is reported.
  const bool loaded = LoadScenarioFile(path) == 1;
  LoadMapTileSets();
  LoadCommandCenterShapes();
  gSaveGame = 0;
  gRedrawNeeded = 1;
  if (!loaded) {
    // A missing or refused file leaves the game as it was, and the player is told.
    DlgOut(Text(kUnavailableTitle), kDlgOutCentre, Text(kCannotReadText));
    return;
  }
  // The element count belongs to the main game screen, so it is refreshed only while that screen
  // is showing.
  if (gCurrentScreen == gMainGameScreen) gCurrentScreenCount = MainGameScreenCount();
  DebugPrint("Quick Load complete.");
}

// The three animation flags change together. A timer is started only when the id is 0, so a
// running one is not doubled, and the id is cleared after the kill so that the next switch-on
// starts a new timer.
void ToggleAnimations() {
  gAnimationsOn = gAnimationsOn != 0 ? 0 : 1;
  gWeatherAnimOn = gAnimationsOn;
  if (gAnimationsOn != 0) {
    if (gAnimTimerId == 0) StartGlobeTimer(&gAnimTimerId, kAnimationTimerMs);
    gFuelBoxAnimOn = 1;
    return;
  }
  timeKillEvent(gAnimTimerId);
  gAnimTimerId = 0;
  gFuelBoxAnimOn = 0;
}

namespace {

constexpr i32 kChatFieldFrame = 5;
constexpr i32 kChatFieldY = 56;
constexpr u32 kChatChars = 40;
constexpr u32 kChatBufferSize = 128;

// The chat line is typed in place on the status panel, with the animations held meanwhile.
void SendNetworkChat() {
  const u32 animations = gAnimationsOn;
  if (animations != 0) ToggleAnimations();
  const char* typed = EditTextField(gCommandCenterShapes, kChatFieldFrame, 0, kChatFieldY, "", kChatChars);
  char text[kChatBufferSize] = {};
  // The result can be a small code instead of a pointer. Values up to kFieldEndedElsewhere are
  // such codes and must not be read as text; the buffer then stays empty and nothing is sent.
  if (reinterpret_cast<std::uintptr_t>(typed) > kFieldEndedElsewhere) CopyText(text, typed);
  // Toggles only if the state differs from the one found on entry. If animations were on, they are
  // 0 now against 1 before, so they are switched back on; if they were off throughout, nothing
  // happens.
  if ((gAnimationsOn != 0) != (animations != 0)) ToggleAnimations();
  if (text[0] != '\0' && gNetCalls.sendChat != nullptr) gNetCalls.sendChat(text);
  gRedrawNeeded = 1;
}

}  // namespace

void SendMessageCommand() {
  // Against the computer the command is disabled.
  if (gNetworkGame != 0) {
    SendNetworkChat();
    return;
  }
  const char* text = static_cast<const char*>(DlgIn("", kDlgInText, nullptr));
  // Both a null answer and an empty one are dropped, so no blank message is recorded.
  if (text != nullptr && text[0] != '\0') RecordTextMessage(text);
}

void DisbandCommand() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr || !ConfirmDisband(unit)) return;
  DestroyUnitAndCheckEnd(unit);
  // A disbanded unit must not stay selected and take orders from an empty slot.
  DeselectUnit();
  QuickMenuClose();
  gRedrawNeeded = 1;
}

void ToggleStrategicMap() {
  if (gStrategicMapOn != 0)
    LeaveStrategicMap();
  else
    EnterStrategicMap();
  UpdateMenuButtonEnables();
  if (gSelectedUnit != nullptr) UpdateUnitActionFlags(gSelectedUnit);
  // The count is read here, after the switch, because EnterStrategicMap may have just changed it.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
}

// Ends the terrain view begun by command 14: both the flag and the click hook are cleared, then
// the highlight goes back to the selected unit's range, or to the hexes the current player sees if
// there is no selection.
void UnshowTerrain() {
  MenuRemoveHotText(nullptr);
  DebugPrint("Unshow terrain.\n");
  gShowTerrainOn = 0;
  gPendingClickHook = nullptr;
  if (gSelectedUnit != nullptr) {
    ShowSelectedRange();
  } else {
    DeselectUnit();
    HighlightVisibleHexes(gCurrentPlayer);
  }
  gRedrawNeeded = 1;
}

void ReplacementsCommand() {
  // The selection is passed on untested here; RunMenuCommand has already turned away the case of
  // no unit. The resupply and repair commands rely on the same check.
  ApplyReplacements(gSelectedUnit, false);
  QuickMenuClose();
  gRedrawNeeded = 1;
}

void EliteReplacementsCommand() {
  ApplyReplacements(gSelectedUnit, true);
  QuickMenuClose();
  gRedrawNeeded = 1;
}

void RenameCommand() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr) return;
  const char* answer = static_cast<const char*>(DlgIn(Text(kRenameTitle), kDlgInText, unit->name));
  if (answer == nullptr) return;
  // Clearing the whole field and copying at most one character less than its size keeps the last
  // byte zero, so a longer answer is cut but still terminated. An empty answer is accepted and
  // leaves the name blank.
  std::memset(unit->name, 0, sizeof unit->name);
  std::strncpy(unit->name, answer, kMaxUnitNameChars);
  unit->ownName = 1;
  gRedrawNeeded = 1;
}

void ResupplyCommand() {
  ResupplyUnit(gSelectedUnit);
  QuickMenuClose();
  gRedrawNeeded = 1;
}

void UndoCommand() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr || !HasMovedSinceUndoYN(unit)) return;
  UndoMove(unit);
  UpdateUnitActionFlags(unit);
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return;
  // CenterViewOnHex moves the origin in gShownMap, so the map is copied there first and only the
  // new origin is taken back. This brings the unit's restored position into view.
  gShownMap = gMap;
  gViewCenterX = unit->x;
  gViewCenterY = unit->y;
  CenterViewOnHex(map);
  gMap.viewX = gShownMap.viewX;
  gMap.viewY = gShownMap.viewY;
  gRedrawNeeded = 1;
}

// One button serves two orders: submarines dive or surface, other units mount or dismount. The
// submarine branch returns early, so a submarine never reaches the mount code.
void MountOrDiveCommand(UnitRec* unit) {
  if (unit == nullptr) return;
  if (ClassOfUnit(unit) == kClassSubmarine) {
    const u8 other = unit->submerged != 0 ? 0 : 1;
    if (!CanSetSubmergedYN(unit, other)) return;
    unit->submerged = other;
    ComputeMoveRangeWithCap(unit);
    HighlightReachableHexes(unit->owner);
    // Taken after the change, so the snapshot holds the new depth.
    SaveUndoSnapshot(unit);
    gRedrawNeeded = 1;
    return;
  }
  if (!CanToggleMountYN(unit)) return;
  if (unit->mode != kModeOwn)
    DismountUnit(unit);
  else
    MountUnit(unit);
  gMenuButtons[29].on = unit->mode;
  // The unit is a parameter and need not be the selected one; the lit range and the undo snapshot
  // are renewed only when it is.
  if (unit == gSelectedUnit) {
    ShowSelectedRange();
    SaveUndoSnapshot(unit);
  }
  gRedrawNeeded = 1;
}

void EmbarkOrDebarkCommand() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr) return;
  if (unit->mode == kModeEmbarked) {
    DebugPrint("DeBARK!\n");
    handleDebark();
  } else {
    DebugPrint("EmBARK!\n");
    EmbarkSelectedUnit();
  }
  // The selection is read again instead of reusing the local pointer, in case the order changed
  // it.
  if (gSelectedUnit != nullptr) UpdateUnitActionFlags(gSelectedUnit);
}

// The unit does not leave its transport here. The possible hexes are lit and gDebarkMode is raised
// for the choice that follows, with the menu bar disabled meanwhile.
void handleDebark() {
  DebugPrint("In handleDebark..\n");
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr || !CanSetTransportModeYN(unit, kModeOwn)) return;
  DebugPrint("I can debark.\n");
  HighlightDebarkHexes();
  gDebarkMode = 1;
  gMenuBarEnabled = 0;
  gRedrawNeeded = 1;
}

void EmbarkSelectedUnit() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr || !CanSetTransportModeYN(unit, kModeEmbarked)) return;
  if (!OnAirfieldYN(unit)) {
    EmbarkBySea(unit);
  } else if (!EmbarkByAir(unit)) {
    return;
  }
  // The mode is set first so that the move points and the range are worked out for the embarked
  // unit. The replay record comes last and holds the finished state; a unit that gave up its own
  // transport has by then been recorded twice.
  unit->mode = kModeEmbarked;
  ResetUnitMovePoints(unit);
  ComputeMoveRangeWithCap(unit);
  HighlightReachableHexes(unit->owner);
  SaveUndoSnapshot(unit);
  gRedrawNeeded = 1;
  RecordReplaceUnit(unit->slot, unit->owner);
}

void RepairCommand() {
  RepairShip(gSelectedUnit);
  QuickMenuClose();
  gRedrawNeeded = 1;
}

void CarrierOrCapCommand() {
  UnitRec* unit = gSelectedUnit;
  if (unit == nullptr) return;
  const u8 unitClass = ClassOfUnit(unit);
  if (unitClass == kClassCarrier) {
    OpenCarrierScreen();
  } else if (unitClass == kClassFighter) {
    if (GetCapOf(unit) != nullptr) {
      DebugPrint("Going off cap...\n");
      RemoveFromCap(unit);
    } else if (FindCapShips(unit)) {
      // FindCapShips supplies the candidates. With one ship the fighter joins entry 0 at once;
      // with two or more the player has to choose, and nothing is added yet.
      if (CountCapShips() > 1) {
        DebugPrint("Multiple possibilities...\n");
        BeginCapShipChoice();
        gRedrawNeeded = 1;
      } else {
        DebugPrint("Going onto cap...\n");
        AddToCap(gCapCandidates[0], unit, gCapCandidateSlots[0]);
        if (IsGameModeYN(kModeCampaignTransit)) {
          gRedrawNeeded = 1;
        } else {
          DeselectUnit();
        }
      }
    }
  }
  // Uses the local pointer because DeselectUnit above may have cleared the selection.
  UpdateUnitActionFlags(unit);
}

bool ConfirmDisband(const UnitRec* unit) {
  bool planesAboard = false;
  if (unit != nullptr && ClassOfUnit(unit) == kClassCarrier) {
    // A single occupied slot is enough to switch to the carrier wording of the question.
    for (u32 i = 0; i < kCarriedCount; ++i) planesAboard |= unit->carriedSlot[i] != kNoSlot;
  }
  return AskYN(planesAboard ? kDisbandCarrierText : kDisbandText);
}
