// The media-control and auxiliary-volume calls the sound library's CD-audio part makes. There
// is no CD-audio device here (the CD is a folder), so every open fails with "not installed",
// there are no auxiliary devices, and the error texts say so.
#pragma once

#include "engine/types.h"

inline constexpr u32 MCI_OPEN = 0x0803;
inline constexpr u32 MCI_CLOSE = 0x0804;
inline constexpr u32 MCI_PLAY = 0x0806;
inline constexpr u32 MCI_STOP = 0x0808;
inline constexpr u32 MCI_STATUS = 0x0814;
inline constexpr u32 MCI_OPEN_SHAREABLE = 0x00000100;
inline constexpr u32 MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr u32 MCIERR_DEVICE_NOT_INSTALLED = 306;
inline constexpr u32 MMSYSERR_BADDEVICEID = 2;

// 0 on success, else an MCI error number.
u32 mciSendCommand(u32 device, u32 message, u32 flags, void* params);
// The error's text; false when the number has none.
bool mciGetErrorString(u32 error, char* text, u32 size);
u32 auxGetNumDevs();
u32 auxSetVolume(u32 device, u32 volume);
u32 auxGetVolume(u32 device, u32* volume);
