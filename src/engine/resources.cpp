/*
 * Loads the shape tables the screens draw from and gives up its hold on them at the end.
 * LoadGraphicResources takes the fixed work buffers, then reads the start-up tables in list order;
 * a required one that is missing or malformed ends the program. Weather and amp art is read later
 * into the work buffers, each file replacing the one before, and two further tables are read when
 * first asked for. Work buffers and first-use tables come from the C library, start-up tables from
 * the program heap, and a block must go back where it came from.
 */
#include "engine/resources.h"

#include <cstdio>
#include <cstdlib>

#include "engine/debuglog.h"
#include "engine/dice.h"
#include "engine/gametimers.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "world/turn_state.h"

// Work buffers of fixed size: TakeWorkBuffers allocates them, and the weather and amp loaders only
// replace the contents, so the pointers hold until FreeGraphicResources.
u8* gExplosionShapes = nullptr;
u8* gAmpShapes = nullptr;
u8* gWeatherShapes = nullptr;

u8* gUnitIconShapes = nullptr;
u32 gUnitIconCount = 0;
u8* gHexSideShapes = nullptr;
u8* gDlgInShp = nullptr;
u8* gButtonShapes = nullptr;
u8 gHotTextPanelWidth = 0;
u8* gJoinNetShapes = nullptr;
u8* gCreateNetBackground = nullptr;
u8* gWaitRoomBackground = nullptr;
u8* gSelectScenBackground = nullptr;
u8* gLoadSaveBackground = nullptr;
u8* gFlagShapes = nullptr;
u8* gBigFlagShapes = nullptr;
u8* gFlagBagShape = nullptr;
// Filled from aibucket.shp; setprest.shp goes to gNationHexBackground.
u8* gSetPrestBackground = nullptr;
// Frame 0's width and height, kept by LoadRequired. ForgetTables leaves these sizes alone, so they
// do not show whether the table is loaded.
u16 gSetPrestWidth = 0;
u16 gSetPrestHeight = 0;
u8* gSetNightBackground = nullptr;
u16 gSetNightWidth = 0;
u16 gSetNightHeight = 0;
u8* gSetTransBackground = nullptr;
u16 gSetTransWidth = 0;
u16 gSetTransHeight = 0;
u8* gNationHexBackground = nullptr;
u16 gNationHexWidth = 0;
u16 gNationHexHeight = 0;
u8* gMainMenuBackgroundShp = nullptr;
// First index: 0 axis, 1 allied, 2 third player; second index: 0 light, 1 dark, as kShapeFiles
// fills them.
u8* gStrengthDigitShapes[kStrengthSideGroups][kStrengthShades] = {};
// Same indexes; group 2 has no files of its own and loads str_nl.shp and str_nd.shp a second time,
// into separate blocks.
u8* gAuxStrengthDigitShapes[kStrengthSideGroups][kStrengthShades] = {};
u8* gUnitIndicatorShapes = nullptr;
u8* gDlgOutShp = nullptr;
u8* gPlacementIcons = nullptr;
u8* gAudioControlShapes = nullptr;
u8* gCarrierDeck = nullptr;
u8* gCombatResultShapes = nullptr;
u8* gQuickUnitMenuShapes = nullptr;
u8* gDeployShapes = nullptr;
u8* gGotoUnitShapes = nullptr;
u8* gFuelBoxShapes = nullptr;
u8* gDisbandNameShapes = nullptr;
u8* gScoreShapes = nullptr;
u8* gYesNoShp = nullptr;
u8* gExperienceStarShapes = nullptr;
u8* gStackingShapes = nullptr;
u8* gGlossaryShapes = nullptr;
u8* gStratInfoShapes = nullptr;
u8* gStratInfoShapesDim = nullptr;
u8* gDeployPhaseShapes = nullptr;
u8* gMultiplayerStartShapes = nullptr;
u8* gGuestPopUpShapes = nullptr;
u8* gHostPopUpShapes = nullptr;
u8* gMultiOptionShapes = nullptr;
u8* gExamineUnitShapes = nullptr;
u8* gRedBlueDot = nullptr;
u8* gTargetCursor = nullptr;
u8* gInfoScreenShapes = nullptr;

u8* gBattleGenShapes = nullptr;
u8* gPurchaseShapes = nullptr;

namespace {

constexpr const char* kModule = "resources";
constexpr u8 kCommandCenterPlayer = 1;  // start-up shows the allied command centre first

struct WorkBufferRec {
  u8** buffer;
  u32 size;
};

constexpr WorkBufferRec kWorkBuffers[] = {
    {&gExplosionShapes, kExplosionBufferSize},
    {&gAmpShapes, kAmpBufferSize},
    {&gWeatherShapes, kWeatherBufferSize},
};

// One shape table of the start-up list, with the sizes of frame 0 that some screens keep.
struct ShapeFileRec {
  const char* file;
  u8** global;
  const char* failure;
  // Set both or neither: LoadRequired tests width alone before it writes through both.
  u16* width = nullptr;
  u16* height = nullptr;
};

// In load order, after uniticon.shp, hexsides.shp, dlgin.shp and buttons.shp.
const ShapeFileRec kShapeFiles[] = {
    {"joinnet.shp", &gJoinNetShapes, "Unable to read joinNet shapes.\n"},
    {"creatnet.shp", &gCreateNetBackground, "Unable to read create net background shapes.\n"},
    {"waitroom.shp", &gWaitRoomBackground, "Unable to read gWaitRoomBackground background shapes.\n"},
    {"scenchs.shp", &gSelectScenBackground, "Unable to read selectscen background shapes.\n"},
    {"loadsave.shp", &gLoadSaveBackground, "Unable to read gLoadSaveBackground background shapes.\n"},
    {"flagssm.shp", &gFlagShapes, "Unable to read gFlagShapes shapes.\n"},
    {"flagslg.shp", &gBigFlagShapes, "Unable to read gBigFlagShapes shapes.\n"},
    {"flagbag.shp", &gFlagBagShape, "Unable to read gFlagBagShape shapes.\n"},
    {"aibucket.shp", &gSetPrestBackground, "Unable to read gSetPrestBackground shapes.\n", &gSetPrestWidth,
     &gSetPrestHeight},
    {"dayntscn.shp", &gSetNightBackground, "Unable to read gSetNightBackground shapes.\n", &gSetNightWidth,
     &gSetNightHeight},
    {"selunit.shp", &gSetTransBackground, "Unable to read gSetTransBackground shapes.\n", &gSetTransWidth,
     &gSetTransHeight},
    {"setprest.shp", &gNationHexBackground, "Unable to read gNationHexBackground shapes.\n", &gNationHexWidth,
     &gNationHexHeight},
    {"mainmenu.shp", &gMainMenuBackgroundShp, "Unable to read gMainMenuBackgroundShp shapes.\n"},
    {"str_jl.shp", &gStrengthDigitShapes[0][0], "Unable to read axis LIGHT strength shapes.\n"},
    {"str_jd.shp", &gStrengthDigitShapes[0][1], "Unable to read axis dark strength shapes.\n"},
    {"str_ul.shp", &gStrengthDigitShapes[1][0], "Unable to read allied LIGHT strength shapes.\n"},
    {"str_ud.shp", &gStrengthDigitShapes[1][1], ""},
    {"str_nl.shp", &gStrengthDigitShapes[2][0], "Unable to read 3rd player LIGHT strength shapes.\n"},
    {"str_nd.shp", &gStrengthDigitShapes[2][1], "Unable to read 3rd player dark strength shapes.\n"},
    {"str_ul2.shp", &gAuxStrengthDigitShapes[1][0], "Unable to read allied LIGHT strength shapes.\n"},
    {"str_ud2.shp", &gAuxStrengthDigitShapes[1][1], ""},
    {"str_jl2.shp", &gAuxStrengthDigitShapes[0][0], "Unable to read axis LIGHT strength shapes.\n"},
    {"str_jd2.shp", &gAuxStrengthDigitShapes[0][1], "Unable to read axis dark strength shapes.\n"},
    {"str_nl.shp", &gAuxStrengthDigitShapes[2][0], "Unable to read 3rd player LIGHT strength shapes.\n"},
    {"str_nd.shp", &gAuxStrengthDigitShapes[2][1], "Unable to read 3rd player dark strength shapes.\n"},
    {"indicatr.shp", &gUnitIndicatorShapes, "Unable to read on unit indicator shapes.\n"},
    {"dlgout.shp", &gDlgOutShp, "Unable to read gDlgOutShp shapes.\n"},
    {"plcemnt.shp", &gPlacementIcons, "Unable to read gPlacementIcons shapes.\n"},
    {"audio.shp", &gAudioControlShapes, "Unable to read gAudioControlShapes shapes.\n"},
    {"carrier.shp", &gCarrierDeck, "Unable to read gCarrierDeck shapes.\n"},
    {"cmbtrslt.shp", &gCombatResultShapes, "Unable to read gCombatResultShapes shapes.\n"},
    {"ctrlbar.shp", &gQuickUnitMenuShapes, "Unable to read gQuickUnitMenuShapes shapes.\n"},
    {"deploy.shp", &gDeployShapes, "Unable to read gDeployShapes shapes.\n"},
    {"gotounit.shp", &gGotoUnitShapes, "Unable to read gGotoUnitShapes shapes.\n"},
    {"fuelpump.shp", &gFuelBoxShapes, "Unable to read gFuelBoxShapes shapes.\n"},
    {"disbname.shp", &gDisbandNameShapes, "Unable to read gDisbandNameShapes shapes.\n"},
    {"score.shp", &gScoreShapes, "Unable to read gScoreShapes shapes.\n"},
    {"yesno.shp", &gYesNoShp, "Unable to read gYesNoShp shapes.\n"},
    {"expstars.shp", &gExperienceStarShapes, "Unable to read gExperienceStarShapes shapes.\n"},
    {"stacking.shp", &gStackingShapes, "Unable to read gStackingShapes shapes.\n"},
    {"glossary.shp", &gGlossaryShapes, "Unable to read gGlossaryShapes shapes.\n"},
    {"strticon.shp", &gStratInfoShapes, "Unable to read gStratInfoShapes shapes.\n"},
};

// After strtdim.shp (which has its fallback).
const ShapeFileRec kLaterShapeFiles[] = {
    {"deploy_u.shp", &gDeployPhaseShapes, "Unable to read gDeployPhaseShapes shapes.\n"},
    {"mltistrt.shp", &gMultiplayerStartShapes, "Unable to read gMultiplayerStartShapes shapes.\n"},
    {"guest.shp", &gGuestPopUpShapes, "Unable to read gGuestPopUpShapes shapes.\n"},
    {"host.shp", &gHostPopUpShapes, "Unable to read gHostPopUpShapes shapes.\n"},
    {"mltichat.shp", &gMultiOptionShapes, "Unable to read gMultiOptionShapes shapes.\n"},
    {"exmnunit.shp", &gExamineUnitShapes, "Unable to read gExamineUnitShapes shapes.\n"},
    {"redblue.shp", &gRedBlueDot, "Unable to read gRedBlueDot shapes.\n"},
    {"exptloss.shp", &gTargetCursor, "Unable to read gTargetCursor shapes.\n"},
    {"infoscrn.shp", &gInfoScreenShapes, "Unable to read gInfoScreenShapes shapes.\n"},
};

// A whole shape file in a new program-heap block; null when it is missing or malformed (a
// malformed table would send the drawing routines outside its block).
u8* LoadShapeFile(const char* file) {
  u8* shapes = LoadDataFile(file, nullptr, 0, __LINE__, kModule);
  if (shapes == nullptr) return nullptr;
  if (IsShapeFileValidYN(shapes, LoadedDataSize(shapes))) return shapes;
  DebugPrint("%s is not a sound shape file.\n", file);
  Freemem(shapes, __LINE__, kModule);
  return nullptr;
}

void LoadRequired(const ShapeFileRec& rec) {
  *rec.global = LoadShapeFile(rec.file);
  if (*rec.global == nullptr) {
    // The context carries the file name, which the failure text does not give and which matters
    // most where that text is empty, as for str_ud.shp.
    SetFatalContext("cannot load %s", rec.file);
    FatalError("%s", rec.failure);
  }
  if (rec.width == nullptr) return;
  // Width sits in the high half and height in the low half: 0x00500028 is 80 wide and 40 high.
  const u32 size = GetShapeFrameSize(*rec.global, 0);
  *rec.width = static_cast<u16>(size >> 16);
  *rec.height = static_cast<u16>(size & 0xFFFF);
}

void TakeWorkBuffers() {
  // A buffer already there is kept with its contents, so a second start-up load neither leaks nor
  // clears it.
  for (const WorkBufferRec& work : kWorkBuffers) {
    // Zeroed: a buffer read before its art is loaded holds an empty shape table, not garbage.
    if (*work.buffer == nullptr) *work.buffer = static_cast<u8*>(std::calloc(1, work.size));
    if (*work.buffer == nullptr) FatalError("%s", "");
  }
  // Program-heap blocks, as the shut-down returns them there; the command-centre loader fills them.
  for (MenuButtonShapeRec& button : gMenuButtonShapes) {
    if (button.shapes == nullptr) button.shapes = static_cast<u8*>(MemAlloc(kMenuButtonBufferSize, __LINE__, kModule));
    if (button.shapes == nullptr) FatalError("%s", "");
  }
}

void SetHotTextPanelWidth() {
  gHotTextPanelWidth = 0;
  if (GetShapeCount(gButtonShapes) <= kHotTextPanelFrame) {
    DebugPrint("buttons.shp has no hot-text panel (frame %lu).\n", static_cast<unsigned long>(kHotTextPanelFrame));
    return;
  }
  const u32 width = GetShapeFrameSize(gButtonShapes, kHotTextPanelFrame) >> 16;
  // The global is one byte: a width of 300 would wrap to 44, so it is held at 255.
  gHotTextPanelWidth = static_cast<u8>(width > 255 ? 255 : width);
}

// Only drops the pointers. The blocks belong to the program heap, so std::free must not be used on
// them. The nulls also make the next LoadGraphicResources read hexsides.shp and buttons.shp, which
// it skips while they are set.
void ForgetTables() {
  for (const ShapeFileRec& rec : kShapeFiles) *rec.global = nullptr;
  for (const ShapeFileRec& rec : kLaterShapeFiles) *rec.global = nullptr;
  gUnitIconShapes = nullptr;
  gUnitIconCount = 0;
  gHexSideShapes = nullptr;
  gDlgInShp = nullptr;
  gButtonShapes = nullptr;
  gHotTextPanelWidth = 0;
  gStratInfoShapesDim = nullptr;
}

void LoadIntoWorkBuffer(const char* name, u8* buffer, u32 capacity) {
  const i32 size = VlxGetFileSize(name);
  // The size is compared before anything is read, so art larger than the work buffer ends the
  // program instead of overrunning the block; a negative size counts as a failure too.
  if (size < 0 || static_cast<u32>(size) > capacity) {
    FatalError("Unable to load %s into its %u-byte buffer.\n", name, capacity);
  }
  if (LoadDataFile(name, buffer, capacity, __LINE__, kModule) == nullptr) FatalError("Unable to load %s.\n", name);
}

// Indexed by gWeather, so the order must match its values; entry 0 also serves for a value out of
// range.
constexpr const char* kWeatherFiles[kWeatherCount] = {"WTHRCLR.SHP", "WTHRMUD.SHP", "WTHRRAIN.SHP", "WTHRSNOW.SHP"};
constexpr i32 kAmpFileCount = 20;
u8 gAmpLoadBusy;  // LoadRandomAmpShapes is running

}  // namespace

// A table already loaded is kept. A missing or empty file, or a failed allocation, leaves the
// pointer null without a message, while a file that fails to load or is malformed is fatal, so
// callers must expect null. The pointer is set last and thus never shows an unchecked block, and
// the block comes from malloc because FreeGraphicResources returns it with std::free.
void LoadOnFirstUse(const char* file, u8** global, const char* failure) {
  if (*global != nullptr) return;
  const i32 size = VlxGetFileSize(file);
  if (size <= 0) return;
  u8* block = static_cast<u8*>(std::malloc(static_cast<std::size_t>(size)));
  if (block == nullptr) return;
  if (VlxLoad(file, block, static_cast<u32>(size)) == nullptr || !IsShapeFileValidYN(block, static_cast<u32>(size))) {
    std::free(block);
    FatalError("%s", failure);
  }
  *global = block;
}

void LoadGraphicResources() {
  // Comes first because LoadCommandCenterShapes below fills the menu button blocks taken here.
  TakeWorkBuffers();
  gUnitIconShapes = LoadShapeFile("uniticon.shp");
  if (gUnitIconShapes == nullptr) FatalError("%s", "");
  gUnitIconCount = GetShapeCount(gUnitIconShapes);
  // Tested because the table may already be in place, and loading again would overwrite the
  // pointer to its block.
  if (gHexSideShapes == nullptr) LoadRequired({"hexsides.shp", &gHexSideShapes, ""});
  LoadRequired({"dlgin.shp", &gDlgInShp, ""});
  if (gButtonShapes == nullptr) LoadRequired({"buttons.shp", &gButtonShapes, ""});
  SetHotTextPanelWidth();
  gCurrentPlayer = kCommandCenterPlayer;
  LoadCommandCenterShapes();
  for (const ShapeFileRec& rec : kShapeFiles) LoadRequired(rec);
  // Too few frames are only logged, so code that draws a stacking icon can ask IsStackingFrameYN
  // first.
  const u32 stackingFrames = GetShapeCount(gStackingShapes);
  if (stackingFrames < kStackingFrameCount) DebugPrint("Found %d stacking icons.\n", static_cast<int>(stackingFrames));
  // Kept out of the lists because it may be absent: the normal icons are then loaded again into a
  // second block, so the two globals do not share one.
  gStratInfoShapesDim = LoadShapeFile("strtdim.shp");
  if (gStratInfoShapesDim == nullptr) {
    DebugPrint("###Unable to find strtdim.shp\n");
    LoadRequired({"strticon.shp", &gStratInfoShapesDim, "Unable to read gStratInfoShapesDim shapes.\n"});
  }
  for (const ShapeFileRec& rec : kLaterShapeFiles) LoadRequired(rec);
}

void (*gBattleGenShapesLoadedHook)() = nullptr;

void LoadBattleGenShapes() {
  constexpr const char* kFailure = "Unable to read gBattleGenShapes shapes.\n";
  LoadOnFirstUse("batlscrn.shp", &gBattleGenShapes, kFailure);
  // The editor's screens take their element sizes from these frames: without them nothing
  // could be drawn or hit.
  if (gBattleGenShapes == nullptr) FatalError("%s", kFailure);
  // Runs on every call, not only after the first load, so the hook must bear repeats.
  if (gBattleGenShapesLoadedHook != nullptr) gBattleGenShapesLoadedHook();
}

void (*gPurchaseShapesLoadedHook)() = nullptr;

void LoadPurchaseShapes() {
  LoadOnFirstUse("purchase.shp", &gPurchaseShapes, "Unable to read gPurchaseShapes shapes.\n");
  // A missing file is not fatal here, so the hook can run while gPurchaseShapes is still null.
  if (gPurchaseShapesLoadedHook != nullptr) gPurchaseShapesLoadedHook();
}

void FreeGraphicResources() {
  for (const WorkBufferRec& work : kWorkBuffers) {
    std::free(*work.buffer);
    *work.buffer = nullptr;
  }
  // What was loaded into them goes with them.
  gWeatherAnimFrames = 0;
  gAmpAnimFrameCount = 0;
  std::free(gBattleGenShapes);
  gBattleGenShapes = nullptr;
  std::free(gPurchaseShapes);
  gPurchaseShapes = nullptr;
  ForgetTables();
}

// The caller gets a program-heap block of its own and must handle null, which stands for both a
// missing and a malformed file.
u8* LoadCheckedShapeFile(const char* file) { return LoadShapeFile(file); }

// With 12 frames loaded, 0 to 11 are true and 12 is false; before loading, every frame is false.
bool IsStackingFrameYN(u32 frame) { return gStackingShapes != nullptr && frame < GetShapeCount(gStackingShapes); }

void LoadWeatherShapes() {
  // There is no buffer before LoadGraphicResources or after FreeGraphicResources, and the call
  // then does nothing.
  if (gWeatherShapes == nullptr) return;
  const char* name = kWeatherFiles[gWeather < kWeatherCount ? gWeather : 0];
  LoadIntoWorkBuffer(name, gWeatherShapes, kWeatherBufferSize);
  gWeatherAnimFrames = GetShapeCount(gWeatherShapes);
}

void LoadRandomAmpShapes() {
  // The flag turns away a call made while another is still filling the buffer, for instance from
  // inside the load. It must be cleared on the way out, or no later load would run.
  if (gAmpLoadBusy != 0 || gAmpShapes == nullptr) return;
  gAmpLoadBusy = 1;
  char name[24];
  // The added 1 turns a draw of 0 into AMP01.SHP and one of 19 into AMP20.SHP.
  std::snprintf(name, sizeof name, "AMP%02d.SHP", GetPresentationRandom(kAmpFileCount) + 1);
  LoadIntoWorkBuffer(name, gAmpShapes, kAmpBufferSize);
  gAmpAnimFrameCount = GetShapeCount(gAmpShapes);
  // Back to the start, since the old position may lie past the end of a shorter animation.
  gAmpAnimFrame = 0;
  gAmpLoadBusy = 0;
}
