// The load and save screen: lists the saved games, scenarios or maps of a folder, lets the
// player pick a listed name or type one, asks before a file is replaced, reads or writes it and
// goes on to the screen its opener named.
#pragma once

#include <cstddef>

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kLoadSavePatternSize = 8;
inline constexpr u32 kFileListSlots = 100;
inline constexpr u32 kFileListNameSize = 30;
inline constexpr i32 kFileListMax = 99;        // the list holds at most 99 names
inline constexpr u32 kFileListNameChars = 29;  // a listed name is cut to 29 characters
inline constexpr u32 kTypedNameChars = 11;
inline constexpr u32 kLoadSaveElements = 36;
inline constexpr u32 kLoadSavePathSize = 300;
inline constexpr u8 kLoadMode = 0;
inline constexpr u8 kSaveMode = 1;

// Set by the opener.
extern char gLoadSavePattern[kLoadSavePatternSize];  // "*.sv?", "*.svg", "*.sve", "*.scn" or "*.map"
extern u8 gLoadSaveMode;                             // kLoadMode or kSaveMode
extern ElementRec* gLoadSaveOkScreen;                // where a load or save goes on to
extern u32 gLoadSaveOkCount;
extern ElementRec* gLoadSaveCancelScreen;            // where Cancel goes back to
extern u32 gLoadSaveCancelCount;

// Owned by the screen.
extern char gFileListNames[kFileListSlots][kFileListNameSize];  // listed names, upper case
extern i32 gFileListCount;      // names listed, 0..99
extern i32 gFileListTop;        // the name shown in row 0
extern i32 gFileListSelection;  // the selected name; -1 none
extern ElementRec* gLoadSaveScreen;
extern u32 gLoadSaveScreenCount;

void DefineLoadSaveScreen();
// What entering the screen does: the list starts at its top with nothing selected.
void ResetLoadSaveList();

// The openers of the game menu and the main menu.
void OpenLoadSaveScreen(const char* pattern, u8 mode, ElementRec* okScreen, u32 okCount, ElementRec* cancelScreen,
                        u32 cancelCount);

// Lists the folder's matching files; the selection and top stay inside the list.
void ListSaveFiles(const char* listingPath);
// Asks before an existing file is replaced; true when it may be written.
bool ConfirmOverwriteYN(const char* path);

// The name-to-path rules. A listed name: the save or map folder by the pattern, upper-cased for
// a save. A typed name: the first of the typed-name rules that applies; saveGame receives the
// file flag the rule sets (unchanged when it sets none). Both refuse a name that would leave its
// folder.
bool FormListedPath(const char* name, char* out, std::size_t size);
bool FormTypedPath(const char* typed, bool okIsGameScreen, char* out, std::size_t size, u32* saveGame);

// Element callbacks.
i32 LoadSaveScreenDrawBackground(ElementRec* element);
i32 LoadSaveScreenDrawHotText(ElementRec* element);
i32 LoadSaveScreenDrawList(ElementRec* element);
i32 LoadSaveScreenDrawNameField(ElementRec* element);
i32 LoadSaveScreenDrawRow(ElementRec* element);
i32 LoadSaveScreenRowClick(ElementRec* element);
i32 LoadSaveScreenScrollClick(ElementRec* element);
i32 LoadSaveScreenOkClick(ElementRec* element);
i32 LoadSaveScreenNameFieldClick(ElementRec* element);
i32 LoadSaveScreenCancelClick(ElementRec* element);
i32 LoadSaveScreenDrawHotSeatOff(ElementRec* element);
i32 LoadSaveScreenDrawHotSeatOn(ElementRec* element);
i32 LoadSaveScreenHotSeatClick(ElementRec* element);
i32 LoadSaveScreenHover(ElementRec* element);
i32 LoadSaveScreenLeave(ElementRec* element);
// The row's name index, or -1 when the row stands for nothing.
i32 LoadSaveRowIndex(i32 row);
