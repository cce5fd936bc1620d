/*
 * Answers the CD-audio and auxiliary-volume calls with fixed results and no state, so a caller
 * always takes its no-device path.
 */
#include "platform/mci.h"

#include <cstdio>

u32 mciSendCommand(u32 /*device*/, u32 message, u32 /*flags*/, void* /*params*/) {
  return message == MCI_OPEN ? MCIERR_DEVICE_NOT_INSTALLED : MCIERR_INVALID_DEVICE_ID;
}

bool mciGetErrorString(u32 error, char* text, u32 size) {
  if (text == nullptr || size == 0) return false;
  const char* message = nullptr;
  if (error == MCIERR_DEVICE_NOT_INSTALLED) message = "There is no CD-audio device on this machine.";
  if (error == MCIERR_INVALID_DEVICE_ID) message = "The device is not open.";
  if (message == nullptr) return false;
  // A text longer than the buffer is cut to size - 1 characters plus the closing zero, and still
  // counts as success.
  std::snprintf(text, size, "%s", message);
  return true;
}

u32 auxGetNumDevs() { return 0; }

u32 auxSetVolume(u32 /*device*/, u32 /*volume*/) { return MMSYSERR_BADDEVICEID; }

u32 auxGetVolume(u32 /*device*/, u32* /*volume*/) { return MMSYSERR_BADDEVICEID; }
