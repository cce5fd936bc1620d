// The text tables: every name and interface string the program shows, read once at start-up
// from sixteen text files and kept for the whole run.
//
// Two kinds of table: fixed slots (char arrays of a fixed width, lines cut to the slot) and
// string lists (pointers to heap strings with a count). Entries never loaded read as "".
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

// A text line holds at most this many characters (the rest of a longer line is dropped).
inline constexpr u32 kTextLineMax = 2047;

// Width of the 40-byte name slots (39 characters and the terminator).
inline constexpr u32 kNameSlotSize = 40;

// misc.txt, twelve sections in file order.
inline constexpr u32 kSideNameCount = 10;
inline constexpr u32 kSideNameSize = 10;
inline constexpr u32 kGroundConditionCount = 3;
inline constexpr u32 kMiscSection3Count = 8;
inline constexpr u32 kMiscSection3Size = 20;
inline constexpr u32 kMoveTypeCount = 11;
inline constexpr u32 kMapTypeCount = 3;
inline constexpr u32 kMapTypeSize = 20;
inline constexpr u32 kDayNightCount = 2;
inline constexpr u32 kDayNightSize = 20;
inline constexpr u32 kToolTipCount = 22;
inline constexpr u32 kTargetTypeCount = 5;
inline constexpr u32 kMiscSection9Count = 5;
inline constexpr u32 kTransportKindCount = 4;
inline constexpr u32 kMediumCount = 2;
inline constexpr u32 kDeployPhaseTipCount = 8;
inline constexpr u32 kMiscLineCount = 83;  // the twelve sections together

// Capacities of the other tables.
inline constexpr u32 kClassNameCapacity = 20;
inline constexpr u32 kTerrainNameCapacity = 37;
inline constexpr u32 kNationNameCapacity = 31;
inline constexpr u32 kStanceNameKept = 2;
inline constexpr u32 kStanceNameSlots = 3;
inline constexpr u32 kClimateNameCapacity = 8;
inline constexpr u32 kWeatherNameCapacity = 4;
inline constexpr u32 kMonthNameCapacity = 13;  // indexed 1..12; entry 0 is unused
inline constexpr u32 kResearchNameCapacity = 20;
inline constexpr u32 kSpecialNameCapacity = 20;
inline constexpr u32 kTileSetNameCapacity = 20;
inline constexpr u32 kMenuTextCapacity = 50;
inline constexpr u32 kCombatTextCapacity = 17;
inline constexpr u32 kTempTextCapacity = 500;
inline constexpr u32 kHotKeyCount = 33;

// Derived tables.
inline constexpr u32 kOnOffSize = 20;
inline constexpr u32 kDeployModeCount = 6;
inline constexpr u32 kOnText = 292;
inline constexpr u32 kOffText = 293;
inline constexpr u32 kFirstDeployModeText = 61;

// Hot-key codes as the window procedure makes them.
inline constexpr u32 kAltKeyBase = 0x1000;
inline constexpr u32 kCtrlKeyOffset = 0x40;

// misc.txt's sections.
extern char gSideNames[kSideNameCount][kSideNameSize];                    // side names
extern char gGroundConditionNames[kGroundConditionCount][kNameSlotSize];  // 0 dry, 1 mud, 2 frozen
extern char gMiscSection3[kMiscSection3Count][kMiscSection3Size];         // read and kept; nothing shows it
extern char gMoveTypeNames[kMoveTypeCount][kNameSlotSize];                // movement classes (EquipRec.moveMode)
extern char gMapTypeNames[kMapTypeCount][kMapTypeSize];                   // map types
extern char gDayNightText[kDayNightCount][kDayNightSize];                 // 0 day, 1 night
extern char gToolTipText[kToolTipCount][kNameSlotSize];                   // deploy screen tool tips
extern char gTargetTypeNames[kTargetTypeCount][kNameSlotSize];            // target types (EquipRec.targetType)
extern char gMiscSection9[kMiscSection9Count][kNameSlotSize];             // read and kept; nothing shows it
extern char gTransportKindNames[kTransportKindCount][kNameSlotSize];      // EquipRec.transportable kinds
extern char gMediumNames[kMediumCount][kNameSlotSize];                    // 0 surface, 1 air (EquipRec.medium)
extern char gDeployPhaseTips[kDeployPhaseTipCount][kNameSlotSize];        // deployment-phase button tips

// Fixed-slot tables of their own files.
extern char gClassNames[kClassNameCapacity][kNameSlotSize];      // unit classes 0..19
extern i32 gClassNameCount;
extern char gTerrainNames[kTerrainNameCapacity][kNameSlotSize];  // terrain types
extern i32 gTerrainNameCount;

// String lists.
extern char* gNationNames[kNationNameCapacity];  // short nation names
extern i32 gNationNameCount;
extern char* gBigNationNames[kNationNameCapacity];  // full nation names
extern i32 gBigNationNameCount;
extern char* gStanceNames[kStanceNameSlots];  // the two stances of a side
extern i32 gStanceNameCount;
extern char* gClimateNames[kClimateNameCapacity];  // climate zones
extern i32 gClimateNameCount;
extern char* gWeatherNames[kWeatherNameCapacity];  // weather kinds
extern i32 gWeatherNameCount;
extern char* gMonthNames[kMonthNameCapacity];  // month names, 1..12
extern i32 gMonthNameCount;
extern char* gResearchNames[kResearchNameCapacity];  // read and kept; nothing shows them
extern i32 gResearchNameCount;
extern char* gSpecialNames[kSpecialNameCapacity];  // special abilities (EquipRec.specials)
extern i32 gSpecialNameCount;
extern char* gTileSetNames[kTileSetNameCapacity];  // tile-set names, part of the tile file names
extern u8 gTileSetCount;
extern char* gMenuText[kMenuTextCapacity];  // menu-bar and order names
extern u8 gMenuTextCount;
extern char* gCombatText[kCombatTextCapacity];  // combat messages
extern i32 gCombatTextCount;
extern char* gTempText[kTempTextCapacity];  // the general interface strings, by number
extern i32 gTempTextCount;
// Interface text n, or "" when the table has no such entry.
const char* TempText(u32 n);

extern u32 gHotKeys[kHotKeyCount];  // hot-key codes of the screens' elements; 0 = none

extern char gOnOffText[2][kOnOffSize];                        // 0 on, 1 off
extern char gDeployModeNames[kDeployModeCount][kNameSlotSize];  // deploy modes 0..5

// Reads the sixteen text files (archive first, then the loose file, then the CD) into the
// tables. A missing file, an overfull list or a failed allocation is a fatal error.
void LoadTextResources();

// ---- Parsing cores: from memory, no allocation of game memory, no fatal ending. ----

// What a fixed-slot or string table does with a line beyond its capacity.
enum class TextOverflow {
  kStop,    // the table is full: the rest of the file is not read
  kRefuse,  // any further line before the end (even a comment) refuses the file
};

// Fills misc.txt's twelve sections (cleared first). Short data leaves entries empty.
void ParseMiscText(const u8* data, u32 size);

// Fills a table of 40-byte slots (cleared first) with the file's non-comment lines, each cut to
// 39 characters. False (the table then holds what was read) when kRefuse meets an overfull file.
bool ParseNameSlots(const u8* data, u32 size, char (*slots)[kNameSlotSize], u32 capacity, i32* count,
                    TextOverflow overflow);

// Collects a string list's non-comment lines. False when kRefuse meets an overfull file.
bool ParseStringList(const u8* data, u32 size, u32 capacity, TextOverflow overflow, std::vector<std::string>* out);

// The hot-key code of one line: "ALT-x" 0x1000 + x, "CTL-x" x - 0x40 (0 when x has no control
// code), a single character itself. False for any other line.
bool HotKeyCode(const char* line, u32* code);

// Fills gHotKeys (cleared first) from hotkeys.txt's data.
void ParseHotKeys(const u8* data, u32 size);

// gOnOffText and gDeployModeNames from gTempText.
void FillDerivedTexts();

// Puts every string list back to its empty start (all entries "", counts 0); the strings
// themselves are not freed (they live on the program heap until it goes).
void ClearTextTables();
