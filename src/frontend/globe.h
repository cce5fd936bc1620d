// Loading the scenario choice's globe into the big tile buffer, where it replaces the campaign
// picture.
#pragma once

#include "engine/types.h"

inline constexpr u32 kGlobeMarkerFrames = 2;   // the hover marker and the chosen marker
inline constexpr u32 kGlobeMinFrames = 32;     // markers at frames 30 and 31
inline constexpr i32 kGlobeHoverMarkerFrame = 30;
inline constexpr i32 kGlobeChosenMarkerFrame = 31;

// When gGlobeShape is null: drops the campaign picture, loads globe.shp into gBigFatBuffer and
// sets gGlobeFrameCount. A file that cannot be read, is no sound shape table or has too few
// frames for its markers ends the program with "Unable to read gGlobeShape shapes.\n".
void LoadGlobeShapes();

// True when a shape table of size bytes can serve as the globe.
bool IsUsableGlobeYN(const u8* shapes, u32 size);
