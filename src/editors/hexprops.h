// The map editor's hex properties: the "Hex Properties" dialog (place name, nation, owner,
// victory value) for one hex or for mass edit, mass edit itself, and the "Road Direction"
// dialog.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

struct DialogRec;
struct ElementRec;

inline constexpr u16 kHexPropertiesDialog = 106;
inline constexpr u16 kRoadDirectionDialog = 117;

// The values mass edit paints, kept for the program's run.
extern u16 gMassEditName;
extern u8 gMassEditNation;
extern u32 gMassEditVictoryValue;
extern i8 gMassEditOwner;
extern HexRec* gRoadDialogHex;  // the hex the road dialog edits; null outside the map

i32 HexPropertiesDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
i32 RoadDirectionDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Runs dialog 106 over the main window.
void RunHexPropertiesDialog();
void OpenRoadDirections();
// "(M)assEdit": mode 2 with the dialog for its values, or back to mode 0.
i32 MapEditMassEdit(ElementRec* element);
// Mode 2's click: the mass-edit values into the hex.
void MassEditHex(u16 col, u16 row);
// The place-name table's index for a typed name: an existing entry, the last empty one, or a
// new one; kNoPlaceName for an empty text; false when the table is full (told to the player).
bool PlaceNameIndex(const char* text, u16* index);
