// The audio options screen: five switches (sound, music, move sounds, combat sounds, ambience)
// and five vertical volume sliders on a panel in the middle of the screen. A switch acts when
// clicked; a volume goes to the sound library when its slider is released (or left with the
// button held), and the master, move and combat sliders play a test sound.
#pragma once

#include "engine/screens.h"
#include "frontend/audio_state.h"

// audio.shp frames.
inline constexpr i32 kAudioPanelFrame = 0;
inline constexpr i32 kAudioKnobFrame = 1;
inline constexpr i32 kAudioSwitchOffFrame = 2;
inline constexpr i32 kAudioSwitchOnFrame = 3;
inline constexpr i32 kAudioHelpFrame = 4;

// Element ids.
inline constexpr i16 kAudioDoneId = 1;
inline constexpr i16 kAudioMusicSwitchId = 2;
inline constexpr i16 kAudioMoveSwitchId = 3;
inline constexpr i16 kAudioCombatSwitchId = 4;
inline constexpr i16 kAudioAmbienceSwitchId = 5;
inline constexpr i16 kAudioSoundSwitchId = 6;
inline constexpr i16 kAudioMasterSliderId = 7;
inline constexpr i16 kAudioMusicSliderId = 8;
inline constexpr i16 kAudioMoveSliderId = 9;
inline constexpr i16 kAudioCombatSliderId = 10;
inline constexpr i16 kAudioAmbienceSliderId = 11;
inline constexpr i16 kAudioHelpId = 12;

inline constexpr i16 kAudioSliderHeight = 115;
inline constexpr i16 kAudioMarker = 666;  // gHitSoundId when the information screen opened it

void DefineAudioControlScreen();

i32 AudioControlScreenDrawPanel(ElementRec* element);
i32 AudioControlScreenDrawHelp(ElementRec* element);
i32 AudioControlScreenDrawDone(ElementRec* element);
i32 AudioControlScreenDrawSwitch(ElementRec* element);
i32 AudioControlScreenDrawSlider(ElementRec* element);
i32 AudioControlScreenDoneDown(ElementRec* element);
i32 AudioControlScreenDoneClick(ElementRec* element);
i32 AudioControlScreenLeave(ElementRec* element);
i32 AudioControlScreenSwitchHover(ElementRec* element);
i32 AudioControlScreenSliderHover(ElementRec* element);
i32 AudioControlScreenSliderLeave(ElementRec* element);
i32 AudioControlScreenSetSlider(ElementRec* element);
i32 AudioControlScreenApplySlider(ElementRec* element);
i32 AudioSoundSwitchClick(ElementRec* element);
i32 AudioMusicSwitchClick(ElementRec* element);
i32 AudioMoveSoundsSwitchClick(ElementRec* element);
i32 AudioCombatSoundsSwitchClick(ElementRec* element);
i32 AudioAmbienceSwitchClick(ElementRec* element);
