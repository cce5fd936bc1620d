// The map editor's smaller controls: the hex outlines, the tactical and whole-map views, the
// scroll arrows of the map, the palette and the tile-set list, the map type and island range
// modifier, the way back to the main menu, and the status box.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr i32 kTileSetListRows = 5;

extern u32 gTacticalViewX;  // the tactical view's origin, kept while the whole map is shown
extern u32 gTacticalViewY;

i32 MapEditHexsides(ElementRec* element);
i32 ToggleStrategicView(ElementRec* element);
// The arrows: the element's value is the arrow (see the direction tables in the source).
i32 ScrollEditMap(ElementRec* element);
i32 ScrollTilePalette(ElementRec* element);
i32 ScrollTileSetList(ElementRec* element);
i32 CycleMapType(ElementRec* element);
i32 AskIslandRangeModifier(ElementRec* element);
// Back to the main menu, whose entry resets the game data and so frees the edited map.
i32 MapEditMainMenu(ElementRec* element);
i32 DrawEditInfoPanel(ElementRec* element);
