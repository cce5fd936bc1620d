/*
 * Holds start-up globals for folders, shape buffers and draw locks, with the steps that fill or
 * release some of them. The registered owner's name becomes the default player and session name,
 * and the first CD-ROM drive found supplies the drive letter used for files on the disc. Two
 * tables drive the mutexes: one pairs each handle with its name for creation, the other gives the
 * closing order, so a new lock must be entered in both.
 */
#include "engine/init.h"

#include <cstdio>

#include "net/netnames.h"
#include "platform/files.h"

void* gInstance = nullptr;
char gInstallPath[kInstallPathSize];
u8 gRunningFromCd = 0;
char gCdDriveLetter = 'C';
char gBankFolder[kFolderSize] = "bnk\\";
char gStreamFolder[kFolderSize] = "stream\\";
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

void ReadRegisteredOwner() {
  char owner[kNetNameSize] = {};
  // Only a name actually read replaces the built-in ones.
  if (!ReadRegisteredOwnerName(owner, sizeof owner) || owner[0] == '\0') return;
  // Cuts the name to kOwnerNameChars characters, so that index must stay below kNetNameSize.
  owner[kOwnerNameChars] = '\0';
  // Clearing both arrays whole leaves no tail of a longer earlier name behind the new terminator.
  std::memset(gDefaultPlayerName, 0, sizeof gDefaultPlayerName);
  std::memset(gDefaultSessionName, 0, sizeof gDefaultSessionName);
  CopyText(gDefaultPlayerName, owner);
  CopyText(gDefaultSessionName, owner);
}

void FindCdDrive() {
  // The first match wins; with no CD-ROM drive among C to Z, gCdDriveLetter keeps the value it
  // had.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const char root[4] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_CDROM) {
      gCdDriveLetter = letter;
      return;
    }
  }
}

void CreateDrawMutexes() {
  // Writes through the table's pointers into the globals; a repeat call needs CloseDrawMutexes
  // first, or the old handles are overwritten unclosed.
  for (const LockRec& lock : kLocks) *lock.handle = CreateMutexA(lock.name);
}

void CloseDrawMutexes() {
  for (MutexHandle* handle : kLockCloseOrder) {
    // Skipping nulls allows a close after no or partial creation, and setting a closed handle to
    // null stops a second call from closing it twice.
    if (*handle == nullptr) continue;
    CloseHandle(*handle);
    *handle = nullptr;
  }
}
