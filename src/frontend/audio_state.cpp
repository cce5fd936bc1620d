/*
 * Defines the audio options screen's shared globals, which start null or zero.
 */
#include "frontend/audio_state.h"

ElementRec* gAudioScreen = nullptr;
u32 gAudioScreenCount = 0;
u32 gAudioTestHandle = 0;
i16 gEffectiveMusicVolume = 0;
