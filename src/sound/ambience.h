// The ambient loop: surf, jungle, wind or rain under the music, chosen at each game turn from
// the kind of scenario and the weather, never the same bank twice in a row.
#pragma once

#include "engine/types.h"

inline constexpr u32 kAmbienceDesert = 1;
inline constexpr u32 kAmbienceJungle = 2;
inline constexpr u32 kAmbienceIsland = 3;
inline constexpr u32 kAmbienceWater = 4;
inline constexpr u32 kAmbienceLand = 5;

inline constexpr u32 kAmbiWeatherBySet = 1;
inline constexpr u32 kAmbiWeatherSnow = 2;
inline constexpr u32 kAmbiWeatherRain = 3;

extern u32 gAmbienceSet;         // the set last chosen
extern u32 gAmbienceHandle;      // the playing ambient sample's handle; 0 before the first
extern u32 gAmbiencePlaying;     // 1 once an ambient sample was started (never cleared)
extern u32 gAmbienceSample;      // the sample id last started, for restarting
extern i32 gAmbienceLoopVolume;  // 0..127

// The set of a scenario number and the weather argument of a weather code.
u32 AmbienceSetOf(u32 scenario);
u32 AmbienceWeatherOf(u8 weather);

void UpdateAmbi();
u32 AmbiPlay(u32 set, u32 weather, u32 on);
u32 AmbiStop();
void AmbiHalt();
u32 AmbiResume();
bool AmbiIsPlayingYN();
i32 AmbiSetVolume(i32 volume);
i32 AmbiGetVolume();
i32 AmbiChangeVolume(i32 volume);
// lower .. upper-1, never the value it returned last.
i32 AmbiPick(i32 upper, i32 lower);

// Tests: the loop as a fresh program has it.
void ResetAmbienceForTest();
