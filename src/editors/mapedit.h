// The map editor's screen: the map view, the tile-set list and palette, the text buttons, the
// hex information line; entering the editor, and routing map clicks by the editor mode.
#pragma once

#include "editors/mapedit_state.h"
#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kMapEditElements = 28;
inline constexpr u32 kMapEditBlockElements = 37;  // room the definition takes; 28 are used
inline constexpr u32 kMapEditModeNameSize = 30;
inline constexpr u8 kMapEditModeNames = 6;        // the five modes, then "error"

// The status name of a mode: "Lay  Tiles" ... "ID Tiles", and "error" past them.
const char* MapEditModeName(u8 mode);

void DefineMapEditorScreen();
// The editor's initialisation on every entry: mode 0, grid, tactical view, a blank map, every
// tile set with its palette.
void InitMapEditor();
// The way into the editor: full-screen map, the music faded out, the system cursor, game mode
// 6, the initialisation, then the editor screen.
void EnterMapEditor();

i32 EditMapClick(ElementRec* element);
i32 EditMapRightClick(ElementRec* element);
i32 ToggleEditHexMode(ElementRec* element);
i32 DrawEditMap(ElementRec* element);
i32 ShowHexInfoLine(ElementRec* element);

// The information line's text for the hex at (col, row), or for no hex when onMap is false.
void FormatHexInfoLine(bool onMap, u16 col, u16 row, char* out, u32 size);
