/*
 * Holds the program-wide settings, buffers and locks of start-up, with the functions that fill and
 * release them. The locks are created from one table and closed in the order of another. The
 * loaders put the mouse, font, tile and command center data into the globals defined here, and a
 * failure in them is fatal except for the strategic tile buffers. InitTileShpBuffers needs
 * gBigFatBuffer and LoadFont needs gInstallPath, so both must be set beforehand.
 * LoadCommandCenterShapes can run again whenever the state that selects its artwork changes.
 */
#include "engine/startup.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "engine/prefs.h"
#include "platform/files.h"
#include "screens/mapview_state.h"
#include "screens/menubar_state.h"
#include "world/turn_state.h"

u32 gStreamBufferSize = kDefaultStreamBufferSize;
u32 gPaletteOn = 1;
u32 gSoundAvailable = 1;
u8 gMoviesOn = 1;
u32 gWeatherAnimOn = 1;
u8 gDebugMode = 0;

void* gInstance = nullptr;
char gInstallPath[kInstallPathSize];
u8 gRunningFromCd = 0;
char gCdDriveLetter = 'C';
char gBankFolder[kFolderSize] = "bnk\\";
char gStreamFolder[kFolderSize] = "stream\\";
// The tactical tile buffers are slices of this block, so it must outlive their use.
u8* gBigFatBuffer = nullptr;
TileBufferRec gTileBuffers[kTileBufferCount];
u8* gMouseShapes = nullptr;
u8* gMouseSaveBuffer = nullptr;
u32 gMouseSaveBufferSize = 0;
u8* gDefaultFont = nullptr;
u8* gCommandCenterShapes = nullptr;
MenuButtonShapeRec gMenuButtonShapes[kMenuButtonCount];

MutexHandle gDrawShapeMutex = nullptr;
MutexHandle gDrawShapeFlipMutex = nullptr;
MutexHandle gDrawShapeTranslateMutex = nullptr;
MutexHandle gOffscreenToPrimaryMutex = nullptr;
MutexHandle gPumpMutex = nullptr;
MutexHandle gPumpForConfirmMutex = nullptr;
MutexHandle gPumpAndActMutex = nullptr;
MutexHandle gVerifyShapeMutex = nullptr;
MutexHandle gDrawFuelBoxMutex = nullptr;
MutexHandle gDrawWeatherBoxMutex = nullptr;

namespace {

struct LockRec {
  // Points at the global itself, so the creation loop can store the new handle there.
  MutexHandle* handle;
  const char* name;
  const char* failure;
};

// Creation order; the failure texts are fatal.
constexpr LockRec kLocks[kLockCount] = {
    {&gDrawShapeMutex, "MutexToProtectDrawShape", "Unable to get a mutex for DrawShape."},
    {&gDrawShapeFlipMutex, "MutexToProtectDrawShapeFlip", "Unable to get a mutex for DrawShapeFlip."},
    {&gDrawShapeTranslateMutex, "MutexToProtectDrawShapeTranslate", "Unable to get a mutex for DrawShapeTranslate."},
    {&gOffscreenToPrimaryMutex, "MutexToProtectOffscreenToPrimary", "Unable to get a mutex for OffscreenToPrimary."},
    {&gPumpMutex, "MutexToProtectPump", "Unable to get a mutex for Pump."},
    {&gPumpForConfirmMutex, "MutexToProtectPumpForConfirm", "Unable to get a mutex for PumpForConfirm."},
    {&gPumpAndActMutex, "MutexToProtectPumpAndAct", "Unable to get a mutex for PumpAndAct."},
    {&gVerifyShapeMutex, "MutexToProtectVerifyShape", "Unable to get a mutex for VerifyShape."},
    {&gDrawFuelBoxMutex, "MutexToProtectDrawFuelBox", "Unable to get a mutex for DrawFuelBox."},
    {&gDrawWeatherBoxMutex, "MutexToProtectDrawWeatherBox", "Unable to get a mutex for DrawWeatherBox."},
};

// The order in which the shut-down closes them.
constexpr MutexHandle* kLockCloseOrder[kLockCount] = {
    &gDrawShapeFlipMutex, &gDrawShapeTranslateMutex, &gDrawWeatherBoxMutex, &gDrawFuelBoxMutex,
    &gVerifyShapeMutex,   &gDrawShapeMutex,          &gOffscreenToPrimaryMutex, &gPumpMutex,
    &gPumpForConfirmMutex, &gPumpAndActMutex,
};

}  // namespace

// Takes the first CD-ROM drive from C to Z; when there is none, gCdDriveLetter keeps the value it
// had.
void FindCdDrive() {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    // GetDriveTypeA expects a root path with its trailing backslash, such as D:\.
    const char root[4] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_CDROM) {
      gCdDriveLetter = letter;
      return;
    }
  }
}

void CreateDrawMutexes() {
  for (const LockRec& lock : kLocks) {
    *lock.handle = CreateMutexA(lock.name);
    if (*lock.handle == nullptr) FatalError("%s", lock.failure);
  }
}

void CloseDrawMutexes() {
  for (MutexHandle* handle : kLockCloseOrder) {
    // Skipping null handles, and nulling each one after it is closed, lets this run after a
    // partial creation or a second time.
    if (*handle == nullptr) continue;
    CloseHandle(*handle);
    *handle = nullptr;
  }
}

namespace {

constexpr const char* kModule = "startup";

}  // namespace

void FreeCommandCenterShapes() {
  for (MenuButtonShapeRec& button : gMenuButtonShapes) {
    if (button.shapes != nullptr) Freemem(button.shapes, __LINE__, kModule);
    // Resets lastFrame along with the pointer. LoadCommandCenterShapes tests these pointers for
    // null, so it allocates new blocks after this.
    button = {};
  }
  if (gCommandCenterShapes != nullptr) Freemem(gCommandCenterShapes, __LINE__, kModule);
  gCommandCenterShapes = nullptr;
}

void InitTileShpBuffers() {
  for (u32 i = 0; i < kTileBufferCount; ++i) {
    // Slot 2 starts at twice kTacticalTileBufferSize. The big buffer must hold kTileBufferCount
    // such slices, and a slice must not be freed on its own.
    gTileBuffers[i].tactical = gBigFatBuffer + i * kTacticalTileBufferSize;
    gTileBuffers[i].strategic = static_cast<u8*>(MemAlloc(kStrategicTileBufferSize, __LINE__, kModule));
    // Only logged: the slot's strategic pointer stays null, so its users have to check it.
    if (gTileBuffers[i].strategic == nullptr) DebugPrint("Not enough memory for pre-allocating tile sets.\n");
  }
}

void InitMouseBuffers() {
  gMouseShapes = LoadDataFile("mouseshp.shp", nullptr, 0, __LINE__, kModule);
  if (gMouseShapes == nullptr) FatalError("Error loading mouse shapes.\n");
  // The size of the save buffer depends on the cursor artwork, so the shapes have to be loaded
  // first.
  const u32 size = GetCursorSaveBufferSize(gMouseShapes);
  gMouseSaveBuffer = static_cast<u8*>(MemCalloc(1, size, __LINE__, kModule));
  if (gMouseSaveBuffer == nullptr) FatalError("failure getting a mouse buffer.\n");
  gMouseSaveBufferSize = size;
}

// Frees nothing; it only drops pointers whose blocks go with their heap. The tactical pointers
// stay, since they point into gBigFatBuffer. The cursor rectangles are zeroed with the save
// buffer.
void ForgetStartUpHeapBlocks() {
  gMouseShapes = nullptr;
  gMouseSaveBuffer = nullptr;
  gMouseSaveBufferSize = 0;
  gCursorRect = RectRec{};
  gSavedRect = RectRec{};
  for (TileBufferRec& tiles : gTileBuffers) tiles.strategic = nullptr;
}

void LoadFont() {
  // The extra 16 bytes hold the 10 characters of the file name and the terminator even when the
  // install path fills its own buffer.
  char path[kInstallPathSize + 16];
  std::snprintf(path, sizeof path, "%stfont1.dat", gInstallPath);
  u8* font = nullptr;
  // A font file in the install folder takes precedence over the archived one. Once it exists, the
  // archive is not tried: an empty or unreadable file ends in the fatal error below.
  if (GetDiskFileSize(path) >= 0) {
    std::vector<u8> bytes;
    if (ReadGameFile(path, bytes) && !bytes.empty()) {
      // The vector releases its bytes at the end of this block, while the font stays in use, so it
      // needs a copy of its own.
      font = static_cast<u8*>(std::malloc(bytes.size()));
      if (font != nullptr) std::memcpy(font, bytes.data(), bytes.size());
    }
  } else {
    font = LoadDataFile("tfont1.dat", nullptr, 0, __LINE__, kModule);
  }
  if (font == nullptr) FatalError("Unable to load the font tfont1.dat.\n");
  SetCurrentFont(font);
  gDefaultFont = font;
}

// Copies one way, from the game's flags to the menu; a flag changed afterwards shows in
// gMenuButtons only after another call.
void SyncMenuToggles() {
  gMenuButtons[kMenuAnimations].on = gAnimationsOn;
  gMenuButtons[kMenuStrategicMap].on = gStrategicMapOn;
  gMenuButtons[kMenuAirLayer].on = gAirLayerShown;
  gMenuButtons[kMenuAiMoves].on = gShowAiMovesOn;
  gMenuButtons[kMenuFogOfWar].on = gFogOfWarOn;
  gMenuButtons[kMenuHexGrid].on = gHexGridOn;
  gMenuButtons[kMenuTerrainOnly].on = gShowTerrainOn;
  gMenuButtons[kMenuSupplyRule].on = gSupplyRuleOn;
  gMenuButtons[kMenuWeatherRule].on = gWeatherRuleOn;
  gMenuButtons[kMenuStrength].on = gUnitStrengthShown;
}

void LoadCommandCenterShapes() {
  // Buffers are allocated once at a fixed size and later calls overwrite them in place, so
  // pointers to them stay valid when the artwork changes.
  if (gCommandCenterShapes == nullptr) {
    gCommandCenterShapes = static_cast<u8*>(MemAlloc(kCommandCenterBufferSize, __LINE__, kModule));
    if (gCommandCenterShapes == nullptr) FatalError("Unable to init command center buffer\n");
  }
  static constexpr char kStageLetters[3] = {'C', 'B', 'W'};
  const char light = gSunOutYN != 0 ? 'L' : 'D';
  const u32 stage = GetCampaignProgress();
  const char side = gCurrentPlayer == 0 ? 'J' : 'U';
  char name[32];
  // With gSunOutYN set, stage 1 and player 0 this gives BORD_LBJ.shp; a stage of 3 or more falls
  // back to the letter C.
  std::snprintf(name, sizeof name, "BORD_%c%c%c.shp", light, kStageLetters[stage < 3 ? stage : 0], side);
  if (LoadDataFile(name, gCommandCenterShapes, kCommandCenterBufferSize, __LINE__, kModule) == nullptr)
    FatalError("Unable to read command center shapes.\n");
  for (u32 i = 0; i < kMenuButtonCount; ++i) {
    MenuButtonShapeRec& button = gMenuButtonShapes[i];
    // File numbers start at 01, so slot 0 loads btn_LJ01.shp in the same example.
    std::snprintf(name, sizeof name, "btn_%c%c%02u.shp", light, side, i + 1);
    if (button.shapes == nullptr) {
      button.shapes = static_cast<u8*>(MemAlloc(kMenuButtonBufferSize, __LINE__, kModule));
      if (button.shapes == nullptr) FatalError("Unable to open animated button %s\n", name);
    }
    if (LoadDataFile(name, button.shapes, kMenuButtonBufferSize, __LINE__, kModule) == nullptr)
      FatalError("Unable to open animated button %s\n", name);
    // Stores the highest frame index, not the count: 12 frames give 11.
    button.lastFrame = static_cast<u8>(GetShapeCount(button.shapes) - 1);
  }
}

