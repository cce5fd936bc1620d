/*
 * Starts the program and takes it down again. InitGame installs the hooks through which other
 * modules call back into the game, then brings up the heap, archives, texts, graphics, sound,
 * variables, resources and screens in that order, since later steps use what earlier ones made. It
 * ends in the main menu, or in the equipment editor when the palette is off. ShutDownGame stops
 * timers and drawing first, then frees the resources, and closes the heap and the window last. A
 * flag lets it run only once, and it copes with a start that got only part of the way.
 */
#include "game/init.h"
#include "game/scenarioend.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "editors/crtscn.h"
#include "editors/piknatn.h"
#include "editors/scenedit_state.h"
#include "editors/SETNIGHT.h"
#include "editors/SETTRANS.h"
#include "editors/setprest.h"
#include "editors/eqpedit.h"
#include "editors/mapedit.h"
#include "editors/tilepalette.h"
#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/fieldedit.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/movieplay.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "engine/wndproc.h"
#include "engine/yesno.h"
#include "frontend/audio.h"
#include "frontend/globe_state.h"
#include "frontend/glossary.h"
#include "frontend/info.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/pickcamp.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "frontend/scentable.h"
#include "frontend/transit.h"
#include "frontend/tutorial.h"
#include "game/menuhooks.h"
#include "game/reset.h"
#include "game/screenswitch.h"
#include "game/soundsetup.h"
#include "game/turnhooks.h"
#include "game/netwiring.h"
#include "net/guest.h"
#include "net/host.h"
#include "net/multip.h"
#include "net/multopt.h"
#include "net/session.h"
#include "net/netnames.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/carrier.h"
#include "screens/combatview.h"
#include "screens/examine.h"
#include "screens/gotounit.h"
#include "screens/quickmenu.h"
#include "screens/score.h"
#include "frontend/loadsave.h"
#include "screens/gamescr.h"
#include "screens/menubar.h"
#include "screens/mapgeom.h"
#include "screens/deploy_state.h"
#include "screens/deployphase.h"
#include "screens/deployscr.h"
#include "screens/nationhex.h"
#include "game/deploycmds.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/purchasescr.h"
#include "sound/music.h"
#include "engine/dice.h"
#include "world/mapfile.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"

void ReadRegisteredOwner() {
  char owner[kNetNameSize] = {};
  // Only a name actually read replaces the built-in ones.
  if (!ReadRegisteredOwnerName(owner, sizeof owner) || owner[0] == '\0') return;
  // Cuts a long name to kOwnerNameChars characters; a shorter one already ends before this point
  // and stays whole.
  owner[kOwnerNameChars] = '\0';
  // Clearing the whole buffers leaves no tail of a longer built-in name behind a shorter owner
  // name.
  std::memset(gDefaultPlayerName, 0, sizeof gDefaultPlayerName);
  std::memset(gDefaultSessionName, 0, sizeof gDefaultSessionName);
  CopyText(gDefaultPlayerName, owner);
  CopyText(gDefaultSessionName, owner);
}

namespace {

constexpr u32 kLoadingNoticeText = 102;
constexpr i32 kLoadingNoticeColour = 3;
constexpr u32 kDefaultFileNameText = 103;
constexpr u8 kStartReinforcements = 99;
constexpr u8 kStartMonth = 2;
constexpr u8 kStartDay = 9;
constexpr u8 kStartYear = 41;
constexpr u8 kStartTurns = 8;
constexpr u8 kStartTurnsPerDay = 5;
constexpr u32 kStartFuelGaugeLevel = 17;
constexpr u16 kNoEquipment = 0xFFFF;
constexpr u32 kWaitCursor = 7;
constexpr u32 kNormalCursor = 0;
constexpr u32 kStartUpModeBit = 0;  // the first mode, until the main menu sets its own
constexpr int kBannerWidth = 51;

// Set on entry to ShutDownGame, so later calls return at once.
bool gShutDownDone = false;

void Banner() {
  // 51 signs, the line feed and the terminator: 53 bytes.
  char line[kBannerWidth + 2];
  std::memset(line, '=', kBannerWidth);
  line[kBannerWidth] = '\n';
  line[kBannerWidth + 1] = '\0';
  DebugPrint("%s", line);
  DebugPrint("              End of Game Initialization           \n");
  DebugPrint("%s", line);
  DebugPrint("\n\nGame starting...\n\n");
}

// Leaves the program's folder in gInstallPath with its last backslash, so that file names can be
// appended directly: C:\GAME\PLAY.EXE becomes C:\GAME\. When the path cannot be read, neither the
// folder nor the CD state is set here.
void SetProgramFolder() {
  if (GetModuleFileNameA(gInstallPath, sizeof gInstallPath) == 0) return;
  char* cut = std::strrchr(gInstallPath, '\\');
  if (cut != nullptr) cut[1] = '\0';
  const char root[4] = {gInstallPath[0], ':', '\\', '\0'};
  if (GetDriveTypeA(root) == DRIVE_CDROM) {
    gRunningFromCd = 1;
    return;
  }
  FindCdDrive();
  if (gCdDriveLetter != 'C') DebugPrint("CDROM Drive is %c:\n", gCdDriveLetter);
}

// "%s%s" into a fixed folder buffer; a path that does not fit is refused and the old value kept.
bool FormatFolder(char* out, std::size_t cap, const char* first, const char* second) {
  // Formatting into a scratch buffer keeps out untouched on a refusal.
  char formatted[kInstallPathSize + kFolderSize];
  const int n = std::snprintf(formatted, sizeof formatted, "%s%s", first, second);
  // The length n leaves out the terminator, so n equal to cap is already too long: a cap of 10
  // takes at most 9 characters.
  if (n < 0 || static_cast<std::size_t>(n) >= cap) {
    DebugPrint("Path too long: %s%s\n", first, second);
    return false;
  }
  std::memcpy(out, formatted, static_cast<std::size_t>(n) + 1);
  return true;
}

// Takes the pointer by reference and clears it, so freeing the same block twice does nothing the
// second time.
void FreeIfSet(u8*& block) {
  std::free(block);
  block = nullptr;
}

}  // namespace

namespace {

// The scenario block a fresh program starts from: February 9th, 1941, eight turns of five a day.
void SetStartUpScenarioDefaults() {
  gScenario.facing = 0;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    gScenario.reinforcements[p] = kStartReinforcements;
    gScenario.airTransports[p] = 1;
    gScenario.seaTransports[p] = 0;
    gScenario.deployHexCount[p] = 0;
    // The prestige tables are cleared up to kMaxTurns, not just for the eight turns set below.
    for (u32 turn = 0; turn < kMaxTurns; ++turn) {
      gScenario.aiPrestige[turn][p] = 0;
      gScenario.turnPrestige[turn][p] = 0;
    }
  }
  gScenario.startWeather = 0;
  gScenario.climate = 0;
  gScenario.month = kStartMonth;
  gScenario.day = kStartDay;
  gScenario.year = kStartYear;
  gScenario.turns = kStartTurns;
  gScenario.turnsPerDay = kStartTurnsPerDay;
  gScenario.daysPerTurn = 0;
}

void ClearUnitsAndPlayers() {
  // Clearing comes first because it leaves every equip at 0, which is not the empty mark; the loop
  // then writes 0xFFFF into each unit.
  std::memset(gUnits, 0, sizeof gUnits);
  for (auto& slot : gUnits)
    for (UnitRec& unit : slot) unit.equip = kNoEquipment;
  // Players 0 and 1 are active and take their own number as their side. Further players are absent
  // and keep the side they had.
  for (u32 p = 0; p < kPlayerCount; ++p) {
    gPlayers[p].state = p < 2 ? kPlayerActive : kPlayerAbsent;
    gPlayers[p].hadTurn = 0;
    if (p < 2) gPlayers[p].side = static_cast<u8>(p);
  }
}

// The scenario editor's two screens take their sizes from batlscrn.shp; each is built once.
void DefineBattleGenScreens() {
  DefineCreateScenarioScreen();
  DefinePickNationScreen();
}

// The front end's texts and lazily defined screens live on the program heap and go with it.
void ForgetFrontEndHeapBlocks() {
  DropGlobeHoverMarker();
  ForgetScenarioTexts();
  // Only the pointers to the screens are dropped here. Their blocks go with the whole heap in
  // ShutDownHeap, which must follow soon after.
  gPickScenScreen = nullptr;
  gOptionScreen = nullptr;
  FreeOptionShapes();
  gTransitionScreen = nullptr;
  gTransitionScreenCount = 0;
  gPurchaseScreen = nullptr;
  gPurchaseScreenCount = 0;
  gCreateScenScreen = nullptr;
  gCreateScenScreenCount = 0;
  gPickNationScreen = nullptr;
  gPickNationScreenCount = 0;
  // The world reaches the map element through the game screen, so it must not outlive the heap.
  gMainGameScreen = nullptr;
  gCurrentScreen = nullptr;
  FreeEditorTileSets();
}

}  // namespace

// Needs the text resources, from which both file names are copied. InitGame calls it before the
// graphic and data resources are loaded, so the equipment and icon counts set to 0 here do not
// wipe out loaded ones.
void InitVars() {
  SetStartUpScenarioDefaults();
  ClearUnitsAndPlayers();
  gRedrawNeeded = 0;
  gLeftButtonDown = 0;
  gHoverRepeatActive = 0;
  gMouseInScreen = nullptr;
  gShapeCacheCount = 0;
  gCaretOn = 1;
  gCaretX = 0;
  gCaretY = 0;
  gTypedChar = 0;
  gTypedCharReady = 0;
  gFogShown = 1;
  gEquipCount = 0;
  gUnitIconCount = 0;
  gCurrentPlayer = 0;
  gFuelGaugeLevel = kStartFuelGaugeLevel;
  gPurchaseCore = 0;
  std::memset(gDeployDone, 0, sizeof gDeployDone);
  CopyText(gMapFileName, gTempText[kDefaultFileNameText]);
  CopyText(gScenarioFileName, gTempText[kDefaultFileNameText]);
  gZoomLevel = kZoomNormal;
  gStrategicTiles = 0;
  InitMenuButtons();
  FreeHotTextSaveUnder();
}

namespace {

// The list pick's done button is the standard push button of the purchase screen.
void UseStandardListPickButton() {
  // Must run after DefineListPickScreen; before that the pointer may be null and nothing would be
  // changed. Element 1 is the done button.
  if (gListPickScreen == nullptr) return;
  gListPickScreen[1].onLeftDown = &PurchaseScreenButtonDown;
  gListPickScreen[1].onDraw = &PurchaseScreenDrawButton;
}

// The questions' Yes buttons are drawn by the carrier screen's button drawer, which several
// dialogs share; the engine that defines them cannot name it.
void ShareCarrierButtonDrawer() {
  constexpr i16 kYesId = 2;
  // Handles the yes/no and the disband screen alike. The button is found by its id because its
  // position may differ between the two; a screen not defined, or one without that id, is left
  // alone.
  for (auto [screen, count] : {std::pair{gYesNoScreen, gYesNoScreenCount}, std::pair{gDisbandScreen, gDisbandScreenCount}}) {
    if (screen == nullptr) continue;
    const i16 at = FindElementById(kYesId, screen, count);
    if (at >= 0) screen[at].onDraw = &CarrierScreenDrawButton;
  }
}

}  // namespace

// The order matters where a later call changes screens built earlier: ShareCarrierButtonDrawer
// needs the disband and yes/no screens, WireDeployCommands the deploy and deployment phase
// screens, and UseStandardListPickButton the list pick. Called too early, they would skip the
// missing screen without any message. The purchase and scenario editor screens are not built here
// but through hooks, once their shapes are loaded.
void InitScreens() {
  DefineMainMenuScreen();
  DefinePickCampaignScreen();
  DefineMainGameScreen();
  DefineMapEditorScreen();
  InstallCombatView();
  DefineLoadSaveScreen();
  DefineGlossaryScreen();
  DefineSetPrestigeScreen();
  DefineSetNightScreen();
  DefineDeployScreen();
  DefineRightMenuScreen();
  DefineLeftMenuScreen();
  DefineDlgOutScreen();
  DefineSetTransportsScreen();
  DefineNationHexScreen();
  DefineDlgInScreen();
  DefineAudioControlScreen();
  DefineCarrierScreen();
  DefineQuickUnitMenuScreen();
  DefineGotoUnitScreen();
  DefineDisbandScreen();
  DefineScoreScreen();
  DefineTurnScreen();
  DefineEndGameScreen();
  DefineYesNoScreen();
  DefineListPickScreen();
  ShareCarrierButtonDrawer();
  DefineDeployPhaseScreen();
  WireDeployCommands();
  UseStandardListPickButton();
  DefineMultiplayerStartScreen();
  DefineInfoScreen();
  DefineGuestPopUpScreen();
  DefineHostPopUpScreen();
  DefineMultiOptionScreen();
  DefineExamineUnitScreen();
  DefineTutorialScreen();
}

// Returns 1 when the program is ready and 0 when the archives cannot be opened. The other failures
// handled here end the process instead of returning.
int InitGame(void* instance, int showCommand) {
  // Set before any step that can fail, so that a fatal error has the shutdown to call.
  gFatalShutdownHook = &ShutDownGame;
  gScreenSwitchHook = &OnScreenSwitch;
  gPurchaseShapesLoadedHook = &DefinePurchaseScreen;
  gBattleGenShapesLoadedHook = &DefineBattleGenScreens;
  // The scenario editor's save key runs the same command as the deploy screen's save button.
  gCreateScenSaveKey = &DeployScreenSaveScenarioClick;
  gSavedGameLoadedHook = &UpdateMenuButtonEnables;
  gResetGameStateHook = &ResetGameState;
  gProceedAfterScenarioHook = &ProceedAfterScenario;
  gMusicServiceHook = &UpdateMusic;
  InstallTurnHooks();
  InstallMenuCommandHooks();
  InstallNetCalls();
  ReadRegisteredOwner();
  // The hot-seat passwords' salts and digests; the library cannot work without it.
  if (sodium_init() < 0) {
    std::fprintf(stderr, "korvan: unable to start the password library\n");
    std::exit(kStartFailedExitCode);
  }
  gMusicTheme = kMusicThemeTitle;
  SetProgramFolder();
  FormatFolder(gBankFolder, sizeof gBankFolder, gInstallPath, "bnk\\");
  if (gDebugMode != 0 && !OpenDebugLog()) std::exit(kStartFailedExitCode);
  const MemoryStatusRec memory = GlobalMemoryStatus();
  DebugPrint("Total memory in machine: %lu\nFree memory: %lu\n", static_cast<unsigned long>(memory.totalPhys),
             static_cast<unsigned long>(memory.availPhys));
  DebugPrint("zeroing debug message...\n");
  std::memset(gDebugLines, 0, sizeof gDebugLines);
  SetGameMode(kStartUpModeBit);

  DebugPrint("Before init heap...\n");
  // Comes before the archives, whose indexes are stored on this heap. A failure exits directly, as
  // neither archives nor graphics are open yet.
  if (!InitHeap(kHeapSize)) {
    DebugPrint("Unable to init heap.\n");
    std::fprintf(stderr, "korvan: unable to init heap\n");
    std::exit(kStartFailedExitCode);
  }
  DebugPrint("Heap size %lu... initialized.\n", static_cast<unsigned long>(kHeapSize));

  DebugPrint("Before VLX init...\n");
  if (!InitVlx(VlxReadFile, VlxFreeFile)) {
    DebugPrint("Unable to initialize VLX.\n");
    std::fprintf(stderr, "korvan: unable to open the archives DATA\\EXT.IDX and DATA\\VLXDATA.IDX\n");
    // Gives back the heap before returning 0, so the caller has only to end the program.
    ShutDownGame();
    return 0;
  }
  DebugPrint("VLX initialized...\n");

  DebugPrint("Before load text resources.\n");
  // The texts must be in memory before InitVars copies the default file name and before the
  // loading notice is shown.
  LoadTextResources();
  LoadScenarioTexts();
  DebugPrint("Text resources initialized...\n");

  DebugPrint("before big fat buffer malloc...\n");
  // Taken with malloc, outside the program heap, so ShutDownGame has to free it separately.
  gBigFatBuffer = static_cast<u8*>(std::malloc(kBigFatBufferSize));
  if (gBigFatBuffer == nullptr) {
    DebugPrint("unable to allocate a big, fat buffer.\n");
    ShutDownGame();
    std::exit(kStartFailedExitCode);
  }
  DebugPrint("Allocated %lu bytes for the BigFatBuffer.\n", static_cast<unsigned long>(kBigFatBufferSize));

  DebugPrint("Before initgraph system...\n");
  if (InitGraphSystem(instance, showCommand) == 0) FatalError("couldn't init graph system.\n");
  DebugPrint("graphsystem init'd... trying to setupvfx\n");
  SetupVfx();
  // Set only once both the graph system and VFX are up; ShutDownGame clears it before it takes
  // anything down.
  gGraphicsReady = 1;
  DebugPrint("DirectX and VFX initialized...\n");

  CreateDrawMutexes();

  if (gPaletteOn != 0) {
    DebugPrint("Before init pal\n");
    LoadPalette("main.pal");
  }

  DebugPrint("Before initmousebuffers\n");
  InitMouseBuffers();

  DebugPrint("before setmousecursor!\n");
  // The wait cursor stays until the screens are defined and the normal one is set again near the
  // end.
  SetMouseCursor(kWaitCursor);
  ReadPrefs();
  SyncMenuToggles();
  StartSound();

  DebugPrint("before play smack.\n");
  PlayMovie("korintro.smk", 0);
  gDebugLinesShown = 0;
  // The clock counts whole seconds, so two starts within one second get equal seeds.
  SeedRandom(static_cast<u32>(std::time(nullptr)));
  SeedPresentationRandom(static_cast<u32>(std::time(nullptr)));

  DebugPrint("Before initvars\n");
  InitVars();
  LoadFont();
  UseGameDialogCanvas();
  // Drawn in the bottom lines of the screen, 469 to 479, while the resources load. It needs the
  // font loaded just above.
  ShowTextInRect(gTempText[kLoadingNoticeText], 0, 469, 200, 479, 0, kLoadingNoticeColour);

  DebugPrint("Before loadgraphic resources.\n");
  LoadGraphicResources();
  DebugPrint("Graphic resources initialized...\n");

  DebugPrint("Before load data resources\n");
  LoadDataResources();

  DebugPrint("Before inittileshpbuffers\n");
  InitTileShpBuffers();

  DebugPrint("Before initscreens.\n");
  InitScreens();
  DebugPrint("Game screens defined:%d (Memory: %lu)\n", gDefinedElementCount,
             static_cast<unsigned long>(gDefinedElementCount) * sizeof(ElementRec));
  DebugPrint("Heap used :%lu (left:%lu)\n", static_cast<unsigned long>(MemUsed()),
             static_cast<unsigned long>(kHeapSize - MemUsed()));
  Banner();
  SetMouseCursor(kNormalCursor);
  // With the palette off there is no main menu: the equipment editor runs here until it is left,
  // and the quit message then ends the program. The result is still 1, since the start itself did
  // not fail.
  if (gPaletteOn == 0) {
    ShowCursor(true);
    RunEquipmentEditor();
    PostQuitMessage(0);
    return 1;
  }
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  // Music plays only when both sound and music are switched on; either one off gives the stop
  // command.
  gMusicCommand = gSoundOn != 0 && gMusicOn != 0 ? kMusicPlay : kMusicStopAfterFade;
  return 1;
}

bool ShutDownHasRun() { return gShutDownDone; }

// Clears only the flag; what an earlier shutdown freed stays freed.
void AllowShutDownAgainForTest() { gShutDownDone = false; }

// May be called at any stage of the start. Blocks not yet allocated are null, which free accepts,
// and the display and window are asked for before they are closed.
void ShutDownGame() {
  if (gShutDownDone) return;
  // Set before the work begins, so a fatal error raised during the shutdown cannot start it a
  // second time.
  gShutDownDone = true;
  gProgramRunning = 0;
  gGraphicsReady = 0;
  // No timer may tick into what is freed below.
  KillAllTimers();
  ForgetGameTimerIds();
  CloseDrawMutexes();
  StopGameScreenAnimations();
  CloseNetworkSession();
  // The briefing's pictures (the network screens share the backdrop) and its text.
  FreeTransitionScreen();
  WritePrefs();
  CloseAudio();
  DebugPrint("Audio systems closed.\n");
  FreeIfSet(gBigFatBuffer);
  // The two pictures that live in it go with it.
  gGlobeShape = nullptr;
  gCampSelShape = nullptr;
  FreeGraphicResources();
  FreeCommandCenterShapes();
  // A start that failed before the graph system came up has no display to release.
  if (IsDisplayOpen()) {
    ReleaseDirectDraw();
    DebugPrint("DirectX closed down.\n");
  }
  // The archive indexes live on the heap.
  CloseVlx();
  // Both calls clear pointers into the heap while it still exists; afterwards such a pointer would
  // lead to freed memory.
  ForgetFrontEndHeapBlocks();
  ForgetStartUpHeapBlocks();
  ShutDownHeap();
  DebugPrint("Heap de-initialized.\n");
  DebugPrint("Memory manager shut down.\n");
  // The window outlives the display objects released above, and may be missing after an early
  // failure.
  if (MainWindowExists()) DestroyWindow();
  DebugPrint("Window destroyed.\n");
}
