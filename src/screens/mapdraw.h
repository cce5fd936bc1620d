// Drawing the battle map: the map layer (tiles, fog, marks, flags, grid, owner markers), the
// outline of the spotted area and the unit layer, and the colour groups of the players.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct ViewportRec;
struct UnitRec;

inline constexpr u8 kNoStackingGroup = 5;  // GetStackingGroup: the unit is drawn as itself
inline constexpr u8 kColourGroupCount = 5;

// Hex marks of hexsides.shp.
inline constexpr i32 kHexMarkGrid = 0;
inline constexpr i32 kHexMarkSelected = 1;
inline constexpr i32 kHexMarkTerrain78 = 2;
inline constexpr i32 kHexMarkNight = 10;
inline constexpr i32 kHexMarkTerrain01 = 12;

// Frames of buttons.shp the map draws besides the owner markers.
inline constexpr i32 kButtonSubmerged = 67;
inline constexpr i32 kButtonNoAction = 71;

// The colour group 0..4 of a player's flags, markers and strategic squares.
u8 GetPlayerFlagColor(u32 player);
// The palette index of the player's colour (also the frame of the owner marker in buttons.shp).
u8 GetPlayerColor(u32 player);
// 0..3: the unit is hidden under a unit of the shown layer and drawn as a marker of that colour
// group; kNoStackingGroup otherwise.
u8 GetStackingGroup(const UnitRec* unit);

// The viewport the map is drawn in for a map element's view, and the x correction that keeps
// every hex where the full-width map has it.
void ChooseMapViewport(const ViewportRec* elementView, ViewportRec* out, i32* xAdjust);

void DrawMapLayer(const ViewportRec* view);
void DrawSpottedOutline();
void DrawUnitLayer(ElementRec* mapElement);
// One unit's icon and marks at (x, y) of the drawing viewport, as the unit layer draws it.
void DrawMapUnit(ViewportRec* view, const UnitRec* unit, i32 x, i32 y);
// The map editor's road marks.
void DrawRoadTick(u8 dir, const ViewportRec* view, i32 x, i32 y);
