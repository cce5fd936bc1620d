// The interface shape tables that stay loaded for the whole run, the two loaded on first use,
// and the fixed work buffers into which changing artwork is loaded later.
#pragma once

#include "engine/types.h"

inline constexpr u32 kExplosionBufferSize = 20000;
inline constexpr u32 kAmpBufferSize = 100000;
inline constexpr u32 kWeatherBufferSize = 50000;
inline constexpr u32 kStrengthSideGroups = 3;  // axis, allied, third player
inline constexpr u32 kStrengthShades = 2;      // light, dark
inline constexpr u32 kStackingFrameCount = 86;  // frames the stacking markers are drawn from
inline constexpr u32 kHotTextPanelFrame = 17;   // buttons.shp: the hot-text panel

// Work buffers (system heap), kept for the whole run.
extern u8* gExplosionShapes;  // the current combat animation's explosions and muzzle fire
extern u8* gAmpShapes;        // the fuel box's ammunition and fuel animation
extern u8* gWeatherShapes;    // the weather box's shapes of the current weather

// Shape tables loaded at start-up, each a whole .shp file in a program-heap block.
extern u8* gUnitIconShapes;  // unit icons, frame = EquipRec.shape
extern u32 gUnitIconCount;   // frames of gUnitIconShapes; 0 until loaded
extern u8* gHexSideShapes;
extern u8* gDlgInShp;
extern u8* gButtonShapes;
extern u8 gHotTextPanelWidth;  // width of buttons.shp frame 17
extern u8* gJoinNetShapes;
extern u8* gCreateNetBackground;
extern u8* gWaitRoomBackground;
extern u8* gSelectScenBackground;
extern u8* gLoadSaveBackground;
extern u8* gFlagShapes;
extern u8* gBigFlagShapes;
extern u8* gFlagBagShape;
extern u8* gSetPrestBackground;
extern u16 gSetPrestWidth;
extern u16 gSetPrestHeight;
extern u8* gSetNightBackground;
extern u16 gSetNightWidth;
extern u16 gSetNightHeight;
extern u8* gSetTransBackground;
extern u16 gSetTransWidth;
extern u16 gSetTransHeight;
extern u8* gNationHexBackground;
extern u16 gNationHexWidth;
extern u16 gNationHexHeight;
extern u8* gMainMenuBackgroundShp;
extern u8* gStrengthDigitShapes[kStrengthSideGroups][kStrengthShades];     // core units' digits
extern u8* gAuxStrengthDigitShapes[kStrengthSideGroups][kStrengthShades];  // auxiliary units' digits
extern u8* gUnitIndicatorShapes;  // required, never drawn
extern u8* gDlgOutShp;
extern u8* gPlacementIcons;
extern u8* gAudioControlShapes;
extern u8* gCarrierDeck;
extern u8* gCombatResultShapes;
extern u8* gQuickUnitMenuShapes;
extern u8* gDeployShapes;
extern u8* gGotoUnitShapes;
extern u8* gFuelBoxShapes;
extern u8* gDisbandNameShapes;
extern u8* gScoreShapes;
extern u8* gYesNoShp;
extern u8* gExperienceStarShapes;
extern u8* gStackingShapes;
extern u8* gGlossaryShapes;
extern u8* gStratInfoShapes;
extern u8* gStratInfoShapesDim;  // strtdim.shp, else a second copy of strticon.shp
extern u8* gDeployPhaseShapes;
extern u8* gMultiplayerStartShapes;
extern u8* gGuestPopUpShapes;
extern u8* gHostPopUpShapes;
extern u8* gMultiOptionShapes;
extern u8* gExamineUnitShapes;
extern u8* gRedBlueDot;
extern u8* gTargetCursor;
extern u8* gInfoScreenShapes;

// Loaded on first use (system heap, a block of the file's size).
extern u8* gBattleGenShapes;
extern u8* gPurchaseShapes;

// Loads an archived shape file into *global (a system-heap block of its size) unless it is there:
// a file the archives do not list, or no memory for it, leaves *global null; one that cannot be
// read or is not a shape file is fatal with failure.
void LoadOnFirstUse(const char* file, u8** global, const char* failure);

// Start-up: takes the work buffers and the 33 menu-button buffers, then loads every shape table
// above in a fixed order. A missing (or malformed) file is a fatal error with that file's message.
void LoadGraphicResources();

// Loads batlscrn.shp or purchase.shp once, when the archive holds it; a failed read is fatal.
// (The screens they serve are defined by their own modules.)
void LoadBattleGenShapes();
// Run by every LoadBattleGenShapes once the file is in: the scenario editor's screen
// definitions (set at start-up).
extern void (*gBattleGenShapesLoadedHook)();
void LoadPurchaseShapes();
// Run after every LoadPurchaseShapes: the purchase screen defines itself there (set at start-up).
extern void (*gPurchaseShapesLoadedHook)();

// Shut-down: returns the system-heap buffers and forgets every table (the program heap goes
// with the heap itself).
void FreeGraphicResources();

// A whole shape file in a new program-heap block, checked; null when it is missing or malformed.
u8* LoadCheckedShapeFile(const char* file);

// A stacking marker frame that the loaded stacking.shp holds; a short file is only logged at
// start-up, so its drawers check with this.
bool IsStackingFrameYN(u32 frame);

// The weather-box art of the current weather and a random ammunition-box animation, loaded
// into their work buffers (nothing while a buffer does not exist). The animation's pick is
// presentation: it never draws from the rules' dice.
void LoadWeatherShapes();
void LoadRandomAmpShapes();
