// What start-up sets up for the whole program: the command-line switches, the program's folders,
// the tile buffers, the cursor and font blocks, the command-centre art and the drawing locks,
// with the start-up steps that make them.
#pragma once

#include "engine/types.h"
#include "platform/system.h"

// Command-line state, set before start-up.
extern u32 gStreamBufferSize;  // bytes of each music stream buffer ("streamsize:")
extern u32 gPaletteOn;         // 0 under "nopal": no palette, the equipment editor instead of the menu
extern u32 gSoundAvailable;    // 0 under "nosound": no sound library, no music pump
extern u8 gMoviesOn;           // 0 under "novid": movies return at once
extern u32 gWeatherAnimOn;     // 0 under "noweatheranim": the fuel-box animation does not run
extern u8 gDebugMode;          // 1 under "vindlerules": developer mode

inline constexpr u32 kDefaultStreamBufferSize = 100000;

inline constexpr u32 kInstallPathSize = 256;
inline constexpr u32 kFolderSize = 64;
inline constexpr u32 kTileBufferCount = 13;
inline constexpr u32 kTacticalTileBufferSize = 185000;
inline constexpr u32 kStrategicTileBufferSize = 11000;
inline constexpr u32 kBigFatBufferSize = kTileBufferCount * kTacticalTileBufferSize;  // 2,405,000
inline constexpr u32 kHeapSize = 5500000;
inline constexpr u32 kCommandCenterBufferSize = 42000;
inline constexpr u32 kMenuButtonBufferSize = 48000;
inline constexpr u32 kMenuButtonCount = 33;
inline constexpr u32 kLockCount = 10;

// Exit code of a start-up that could not bring the program up.
inline constexpr int kStartFailedExitCode = 1;

extern void* gInstance;                   // the instance handle WinMain was given
extern char gInstallPath[kInstallPathSize];  // the program's folder with a trailing backslash
extern u8 gRunningFromCd;                 // the program runs from the CD drive: no CD fallbacks
extern char gCdDriveLetter;               // the first CD drive, 'C' when there is none
extern char gBankFolder[kFolderSize];     // sound-bank folder
extern char gStreamFolder[kFolderSize];   // music-stream folder
extern u8* gBigFatBuffer;                 // the 13 tactical tile buffers in one block

// The thirteen tile-set buffers: tactical ones inside gBigFatBuffer, strategic ones on the heap.
struct TileBufferRec {
  u8* tactical;
  u8* strategic;
};
extern TileBufferRec gTileBuffers[kTileBufferCount];

extern u8* gMouseShapes;        // mouseshp.shp, whole
extern u8* gMouseSaveBuffer;    // the cursor's save-under
extern u32 gMouseSaveBufferSize;
extern u8* gDefaultFont;        // tfont1.dat, whole; the current font
extern u8* gCommandCenterShapes;  // the command-centre border, a 42,000-byte heap block

// One animated command button of the game screen.
struct MenuButtonShapeRec {
  u8 lastFrame;
  u8* shapes;
};
extern MenuButtonShapeRec gMenuButtonShapes[kMenuButtonCount];

// The named drawing locks, created at start-up; only DrawShape, OffscreenToPrimary and the two
// game-screen boxes wait on theirs.
extern MutexHandle gDrawShapeMutex;
extern MutexHandle gDrawShapeFlipMutex;
extern MutexHandle gDrawShapeTranslateMutex;
extern MutexHandle gOffscreenToPrimaryMutex;
extern MutexHandle gPumpMutex;
extern MutexHandle gPumpForConfirmMutex;
extern MutexHandle gPumpAndActMutex;
extern MutexHandle gVerifyShapeMutex;
extern MutexHandle gDrawFuelBoxMutex;
extern MutexHandle gDrawWeatherBoxMutex;

void FindCdDrive();
void CreateDrawMutexes();
void CloseDrawMutexes();
void InitTileShpBuffers();
void InitMouseBuffers();
// The start-up's blocks on the heap are gone with it: the cursor draws nothing until the next
// start-up gives it new ones.
void ForgetStartUpHeapBlocks();
void LoadFont();
void LoadCommandCenterShapes();
// Copies the ten option switches into their menu buttons' on states.
void SyncMenuToggles();
// Gives the command-centre blocks back to the heap; shut-down runs it before the heap goes.
void FreeCommandCenterShapes();
