/*
 * Gives the shared editor state its start values: no screen, empty palettes, laying tiles.
 */
#include "editors/mapedit_state.h"

ElementRec* gMapEditScreen = nullptr;
u32 gMapEditScreenCount = 0;
u8 gMapEditMode = kMapEditLayTiles;
MapRec gTilePaletteMaps[kTileSetCount] = {};
u32 gEditTileSet = 0;
TileChoiceRec gEditTileChoice[kTileSetCount] = {};
i32 gTileSetListTop = 0;
u8 gIdTerrain = 0;

