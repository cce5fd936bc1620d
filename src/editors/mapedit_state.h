// The map editor's state that its parts and the map drawing share.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

// Editor modes: what a click on the map view and on the tile palette does.
inline constexpr u8 kMapEditLayTiles = 0;
inline constexpr u8 kMapEditEditTiles = 1;
inline constexpr u8 kMapEditMassEdit = 2;
inline constexpr u8 kMapEditLayGeo = 3;
inline constexpr u8 kMapEditIdTiles = 4;

inline constexpr u16 kPaletteWidth = 4;  // palette maps are four cells wide

// The chosen palette cell of a tile set.
struct TileChoiceRec {
  u16 x;
  u16 y;
};

struct ElementRec;

extern ElementRec* gMapEditScreen;  // the editor's screen, defined at start-up
extern u32 gMapEditScreenCount;
extern u8 gMapEditMode;
extern MapRec gTilePaletteMaps[kTileSetCount];     // one palette per loaded tile set
extern u32 gEditTileSet;                           // the set shown and laid
extern TileChoiceRec gEditTileChoice[kTileSetCount];  // kept across entries
extern i32 gTileSetListTop;                        // first set in the tile-set list
extern u8 gIdTerrain;                              // the terrain ID-ing gives a tile

