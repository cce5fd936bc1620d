// The map editor's operations on the map being edited: a blank map, laying a tile, the
// hex-properties click, and the file buttons (save as map or 12 x 12 geo, load, quit).
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u16 kGeoSize = 12;                   // a geo file holds exactly 12 x 12 hexes
inline constexpr u32 kMapFileKind = 1;                // file dialog kinds: ".MAP files"
inline constexpr u32 kGeoFileKind = 2;                // ".GEO files"
inline constexpr const char* kLastMapFile = "lastmap.dat";
inline constexpr u32 kLoadFailedText = 230;           // temp texts: the file could not be read,
inline constexpr u32 kWriteFailedText = 68;           // ... could not be written

// Replaces gMap by a blank map of gEditMapWidth x gEditMapHeight; its map type is kept.
void CreateEditMap();
// Lays the chosen tile of the shown set on the hex; the caller asks for the redraw.
void LayTile(u16 x, u16 y);
// The hex-properties click: remembers the hex and leaves the editor in mode 0 with the held
// button's repeat ended.
void OpenHexProperties(u16 x, u16 y);

// The map is saved as a geo file: it is exactly 12 x 12.
bool IsGeoSizedYN();
// What comes before the save dialog; false ends the save: a geo with place names asks whether
// to drop them.
bool ReadyEditMapForSaveYN();
// Saves gMap to path as the editor does once a file was chosen: the file name's check, then
// the map writer. True when the file was written.
bool SaveEditMapTo(const char* path);
// Writes lastmap.dat with the last map loaded or saved; false when it could not be written.
bool WriteLastMapFile();

i32 MapEditNewMap(ElementRec* element);
i32 MapEditSave(ElementRec* element);
i32 MapEditLoad(ElementRec* element);
i32 MapEditQuit(ElementRec* element);
