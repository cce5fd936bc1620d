// The combat's animations: explosions on hit units and muzzle fire of the guns that shoot, drawn
// frame by frame over the map beside the combat panel.
#pragma once

#include "engine/types.h"

struct UnitRec;

inline constexpr u32 kAnimFrameMs = 40;             // one frame of a combat animation
inline constexpr i32 kExplosionWidth = 65;
inline constexpr i32 kExplosionHeight = 102;
inline constexpr i32 kExplosionRaise = 50;          // drawn this far above the hex's point
inline constexpr i32 kMuzzleFireWidth = 122;
inline constexpr i32 kMuzzleFireHeight = 102;
inline constexpr i32 kMirroredFireShift = 60;       // a mirrored fire starts this far right

// The muzzle fire of a class: its file and where it is drawn from the hex's point.
struct MuzzleFireRec {
  u8 unitClass;
  bool rangedOnly;  // only a ranged unit of the class fires with it
  const char* file;
  i8 dx, dy;
};
inline constexpr MuzzleFireRec gMuzzleFires[] = {
    {4, false, "fire_art.shp", 0, -50}, {5, false, "fire_aa.shp", 0, -50},
    {6, false, "fire_ad.shp", 0, -50},  {7, true, "fire_art.shp", 0, -50},
    {9, false, "fire_art.shp", 14, -33}, {10, false, "fire_art.shp", 16, -35},
    {12, false, "fire_art.shp", 15, -32}, {13, false, "fire_art.shp", 12, -34},
};

// Closed rectangles: edges that touch overlap.
bool RectsOverlapYN(i32 ax0, i32 ay0, i32 ax1, i32 ay1, i32 bx0, i32 by0, i32 bx1, i32 by1);

// The explosion file for a roll (d3 while the unit has strength, d5 once it has none).
const char* GetExplosionFile(u32 roll, bool destroyed);
// Loads the explosion into gExplosionShapes; its frame count, 0 when the file cannot be had.
u32 LoadExplosionShapes(u32 roll, bool destroyed);
// The muzzle fire of the unit's class, or null when the class has none.
const MuzzleFireRec* GetMuzzleFire(const UnitRec* unit);
// Loads the unit's muzzle fire into gExplosionShapes with its offsets; 0 frames when the class
// has none or the file cannot be had.
u32 LoadMuzzleFireShapes(const UnitRec* unit, i32* dx, i32* dy);

// Whether a muzzle fire faces left: units of player 1 face right unless the icons or the
// scenario turn them round.
bool IsMuzzleFireMirroredYN(const UnitRec* unit);

// An explosion on the unit's hex (after it took losses), when the hex is shown.
void PlayExplosionAt(const UnitRec* unit);
// An explosion on the unit of a combat side.
void PlayExplosionAnim(u32 side);
// The defender's return fire is animated only between two gun ships, or from a gun ship at a
// surfaced submarine.
bool ShowsReturnFireYN();
// The unit's muzzle fire, when the hex is shown.
void PlayMuzzleFireAnim(const UnitRec* unit);
