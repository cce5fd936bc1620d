// CD audio through the media-control calls, with its volume on an auxiliary device. Never
// started by this program; where no CD-audio device exists every call answers 0.
#include <cstdio>

#include "platform/mci.h"
#include "platform/window.h"
#include "tov_internal.h"

namespace {

constexpr u32 kNoDevice = 0;
constexpr u32 kVolumeScale = 512;  // 0..127 onto each channel's 16-bit volume

struct CdRec {
  u32 device = kNoDevice;
  bool auxFound = false;
  u32 aux = 0;
};

CdRec gCd;

// Every failed command is explained in a box, as the library always did.
u32 Command(u32 message, u32 flags) {
  const u32 error = mciSendCommand(gCd.device, message, flags, nullptr);
  if (error == 0) return 0;
  char text[128];
  if (!mciGetErrorString(error, text, sizeof text)) std::snprintf(text, sizeof text, "Generic Error");
  MessageBox(text, "ERROR");
  return error;
}

bool CdOpen() { return gCd.device != kNoDevice && gCd.auxFound; }

u32 AuxVolume(i32 volume) {
  const u32 side = static_cast<u32>(volume < 0 ? 0 : volume) * kVolumeScale;
  return (side << 16) | (side & 0xFFFF);
}

}  // namespace

bool TovOpenCd() {
  if (Command(MCI_OPEN, 0) != 0 && Command(MCI_OPEN, MCI_OPEN_SHAREABLE) != 0) return false;
  gCd.device = 1;
  for (u32 i = 0; i < auxGetNumDevs(); ++i) {
    gCd.aux = i;
    gCd.auxFound = true;
  }
  if (!gCd.auxFound) {
    TovCloseCd();
    return false;
  }
  return true;
}

void TovCloseCd() {
  if (gCd.device != kNoDevice) Command(MCI_CLOSE, 0);
  gCd = CdRec{};
}

u32 TovSetCdVolume(i32 volume) {
  if (!CdOpen()) return 0;
  return auxSetVolume(gCd.aux, AuxVolume(volume)) == 0 ? 1 : 0;
}

u32 TovGetCdVolume(i32* volume) {
  if (!CdOpen() || volume == nullptr) return 0;
  u32 both = 0;
  if (auxGetVolume(gCd.aux, &both) != 0) return 0;
  *volume = static_cast<i32>((both & 0xFFFF) / kVolumeScale);
  return 1;
}

u32 TovSetAuxVolume(i32 volume) { return TovSetCdVolume(volume); }

u32 TovSetAuxVolumeLeftRight(i32 left, i32 right) {
  if (!CdOpen()) return 0;
  const u32 l = static_cast<u32>(left < 0 ? 0 : left) * kVolumeScale;
  const u32 r = static_cast<u32>(right < 0 ? 0 : right) * kVolumeScale;
  return auxSetVolume(gCd.aux, (r << 16) | (l & 0xFFFF)) == 0 ? 1 : 0;
}

u32 TovCdPlayTrack(u32 /*track*/, i32 volume) {
  if (!CdOpen()) return 0;
  TovSetCdVolume(volume);
  return Command(MCI_PLAY, 0) == 0 ? 1 : 0;
}

u32 TovCdStop() {
  if (!CdOpen()) return 0;
  return Command(MCI_STOP, 0) == 0 ? 1 : 0;
}

u32 TovCdPlaying() {
  if (!CdOpen()) return 0;
  return Command(MCI_STATUS, 0) == 0 ? 1 : 0;
}
