// The map editor's tile terrain ids: the "Choose Tile Id" dialog that starts and ends ID mode,
// and the writer of the tile sets' .tnm files.
#pragma once

#include <string>

#include "engine/types.h"

struct DialogRec;
struct ElementRec;

inline constexpr u16 kChooseTileIdDialog = 108;

// "(I)d Tiles": dialog 108; ID mode when it closes with OK and without "Apply to all".
i32 MapEditIdTiles(ElementRec* element);
i32 ChooseTileIdDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Asks, then writes "<set>.tnm" for every loaded set; false when the player said no or a set
// could not be written (the message names it).
bool SaveTerrainIdFiles();
// The bytes of set's .tnm file: its tactical tile count, then that many palette records.
std::string TerrainIdFileBytes(u32 set);
