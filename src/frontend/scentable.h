// The stock scenarios that come with the program: their files, where each is marked on the pick
// screen's globe, and the title and description read beside them at start-up. A row's number is
// the scenario's identity for campaigns, briefings, music and the network list.
#pragma once

#include <array>
#include <cstddef>

#include "engine/types.h"

inline constexpr u32 kStockScenarioRows = 32;   // rows of the table
inline constexpr u32 kPickMapRows = 23;         // rows 0..22 have a marker on the globe
inline constexpr u32 kScenarioStemSize = 40;
inline constexpr i16 kNotOnPickMap = -1;        // marker position of rows 23..31

// The longest texts the scenario editor writes; a longer file is cut there.
inline constexpr u32 kScenarioDescriptionChars = 1023;
inline constexpr u32 kScenarioTitleChars = 127;

// The placeholder of a missing text (temp text 59): "%s." for a description, "%s" for a title.
inline constexpr u32 kMissingScenarioText = 59;

struct ScenarioListRec {
  u8 picture;              // globe picture the marker is shown on
  i16 x;                   // marker position relative to the globe element; -1 off the map
  i16 y;
  char* title;             // program-heap text, set at start-up
  char stem[kScenarioStemSize];  // SCEN\<stem>.scn, .tit and .des, case as stored
  char* description;       // program-heap text, set at start-up
};

// One row as the program is built with it.
struct StockScenarioRec {
  u8 picture;
  i16 x;
  i16 y;
  const char* stem;
};

inline constexpr StockScenarioRec kStockScenarios[kStockScenarioRows] = {
    {0, 110, 33, "frisco"},   {13, 119, 75, "india"},   {6, 107, 145, "guadcnl"}, {5, 110, 80, "midway"},
    {5, 96, 131, "tarawa"},   {9, 96, 84, "phill44"},   {9, 108, 95, "lyteglf"},  {3, 96, 65, "hawai44"},
    {3, 106, 70, "pearl41"},  {8, 110, 86, "mrnaisl"},  {10, 123, 48, "cchina"},  {9, 109, 80, "philsea"},
    {10, 115, 82, "phill41"}, {6, 109, 114, "mrslisl"}, {8, 113, 112, "admrisl"}, {7, 107, 173, "austral"},
    {8, 97, 53, "okinawa"},   {8, 103, 72, "iwojima"},  {11, 111, 114, "malay"},  {7, 118, 143, "slmnisl"},
    {11, 97, 80, "Burma42"},  {16, 122, 51, "persia"},  {8, 121, 131, "guinea"},  {10, -1, -1, "henfild"},
    {10, -1, -1, "coronet"},  {5, -1, -1, "midinva"},   {10, -1, -1, "halha"},    {10, -1, -1, "sechina"},
    {10, -1, -1, "chunkng"},  {9, -1, -1, "olympic"},   {10, -1, -1, "midwest"},  {10, -1, -1, "dutch"},
};

// The table, initialised from kStockScenarios; only the texts and, once, the marker positions
// change at run time.
extern std::array<ScenarioListRec, kStockScenarioRows> gScenarioTable;

// Gives every row that has none yet its description and title: SCEN\<stem>.des and .tit from the
// install folder, else from the CD, else the placeholder. The texts are never freed.
void LoadScenarioTexts();

// Forgets the texts (their heap goes with the program heap at shut-down).
void ForgetScenarioTexts();

// The loader's core: at most maxChars bytes of data, terminated after them, into out (which holds
// maxChars + 1). The length copied.
std::size_t CopyScenarioText(const u8* data, std::size_t size, std::size_t maxChars, char* out);
