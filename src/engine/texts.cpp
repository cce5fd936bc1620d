/*
 * Reads the program's text files into tables that other code indexes directly. LoadTextResources
 * opens each file through LoadedText, which holds the raw bytes while a parser works on them. The
 * parsers pull lines from TextLineReader and store them by position, so a line's place among the
 * non-comment lines is its index. A static initialiser has by then pointed the string lists at one
 * shared empty string. The derived texts are copied out of gTempText, so they have to be filled
 * after the lists are loaded.
 */
#include "engine/texts.h"

#include <cstring>

#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/vlxsys.h"

char gSideNames[kSideNameCount][kSideNameSize];
char gGroundConditionNames[kGroundConditionCount][kNameSlotSize];
char gMiscSection3[kMiscSection3Count][kMiscSection3Size];
char gMoveTypeNames[kMoveTypeCount][kNameSlotSize];
char gMapTypeNames[kMapTypeCount][kMapTypeSize];
char gDayNightText[kDayNightCount][kDayNightSize];
char gToolTipText[kToolTipCount][kNameSlotSize];
char gTargetTypeNames[kTargetTypeCount][kNameSlotSize];
char gMiscSection9[kMiscSection9Count][kNameSlotSize];
char gTransportKindNames[kTransportKindCount][kNameSlotSize];
char gMediumNames[kMediumCount][kNameSlotSize];
char gDeployPhaseTips[kDeployPhaseTipCount][kNameSlotSize];

char gClassNames[kClassNameCapacity][kNameSlotSize];
i32 gClassNameCount = 0;
char gTerrainNames[kTerrainNameCapacity][kNameSlotSize];
i32 gTerrainNameCount = 0;

// An entry in these lists points either at its own heap string or at the shared gNoText, so it
// must not be freed without checking which.
char* gNationNames[kNationNameCapacity];
i32 gNationNameCount = 0;
char* gBigNationNames[kNationNameCapacity];
i32 gBigNationNameCount = 0;
// Has one slot more than the loader fills: kStanceNameKept is 2, so entry 2 keeps the empty string
// that ClearTextTables gave it.
char* gStanceNames[kStanceNameSlots];
i32 gStanceNameCount = 0;
char* gClimateNames[kClimateNameCapacity];
i32 gClimateNameCount = 0;
char* gWeatherNames[kWeatherNameCapacity];
i32 gWeatherNameCount = 0;
char* gMonthNames[kMonthNameCapacity];
i32 gMonthNameCount = 0;
char* gResearchNames[kResearchNameCapacity];
i32 gResearchNameCount = 0;
char* gSpecialNames[kSpecialNameCapacity];
i32 gSpecialNameCount = 0;
char* gTileSetNames[kTileSetNameCapacity];
u8 gTileSetCount = 0;
char* gMenuText[kMenuTextCapacity];
u8 gMenuTextCount = 0;
char* gCombatText[kCombatTextCapacity];
i32 gCombatTextCount = 0;
char* gTempText[kTempTextCapacity];
i32 gTempTextCount = 0;

u32 gHotKeys[kHotKeyCount];

char gOnOffText[2][kOnOffSize];
char gDeployModeNames[kDeployModeCount][kNameSlotSize];

// n is unsigned, so a negative index becomes too large to pass the bound. The null test covers a
// call made before the static initialiser further down has run.
const char* TempText(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

namespace {

constexpr const char* kModule = "texts";

// What an entry that was never loaded points at, so no caller ever reads a null text.
char gNoText[1] = "";

// Splits text-file data into lines. A line ends at a line feed; carriage returns are dropped
// wherever they stand; an empty line, a NUL byte or the end of the data ends the file (a line
// cut off by the end of the data, or holding the NUL, is not used). Characters beyond
// kTextLineMax are dropped.
class TextLineReader {
 public:
  // A null block counts as size 0, so the first Next ends the file without touching the data.
  TextLineReader(const u8* data, u32 size) : data_(data), size_(data == nullptr ? 0 : size) {}

  // Leaves pos_ just after the line feed, so several loops can share one reader. Once it has
  // returned false it keeps doing so: "one\n\ntwo\n" yields "one" and never reaches "two".
  bool Next() {
    if (ended_) return false;
    length_ = 0;
    while (pos_ < size_) {
      const u8 c = data_[pos_++];
      if (c == '\0') break;
      if (c == '\n') {
        // length_ is at most kTextLineMax here, so the terminator fits in the extra byte of line_.
        line_[length_] = '\0';
        if (length_ == 0) break;
        return true;
      }
      // The carriage return never reaches length_, so a line holding only CR LF counts as empty
      // and ends the file.
      if (c == '\r') continue;
      if (length_ < kTextLineMax) line_[length_++] = static_cast<char>(c);
    }
    // A partly read line is wiped here, so Line() cannot hand it out after the end.
    ended_ = true;
    line_[0] = '\0';
    length_ = 0;
    return false;
  }

  const char* Line() const { return line_; }
  u32 Length() const { return length_; }
  // Looks at the first character only; a '#' after a leading space is ordinary text.
  bool IsComment() const { return line_[0] == '#'; }

 private:
  const u8* data_;
  u32 size_;
  u32 pos_ = 0;
  bool ended_ = false;
  u32 length_ = 0;
  char line_[kTextLineMax + 1] = {};
};

// One section as a flat run of count slots of width bytes each. Pointing at the first character
// lets tables of different widths go through the same loop.
struct MiscSectionRec {
  char* slots;
  u32 count;
  u32 width;
  bool bangLinesEmpty;  // a line starting "!!!" stands for an empty entry
};

// The row order is the file format: sections follow each other in misc.txt without a separator, so
// moving a row sends lines to the wrong tables.
constexpr MiscSectionRec kMiscSections[] = {
    {&gSideNames[0][0], kSideNameCount, kSideNameSize, false},
    {&gGroundConditionNames[0][0], kGroundConditionCount, kNameSlotSize, false},
    {&gMiscSection3[0][0], kMiscSection3Count, kMiscSection3Size, false},
    {&gMoveTypeNames[0][0], kMoveTypeCount, kNameSlotSize, false},
    {&gMapTypeNames[0][0], kMapTypeCount, kMapTypeSize, false},
    {&gDayNightText[0][0], kDayNightCount, kDayNightSize, false},
    {&gToolTipText[0][0], kToolTipCount, kNameSlotSize, true},
    {&gTargetTypeNames[0][0], kTargetTypeCount, kNameSlotSize, false},
    {&gMiscSection9[0][0], kMiscSection9Count, kNameSlotSize, false},
    {&gTransportKindNames[0][0], kTransportKindCount, kNameSlotSize, false},
    {&gMediumNames[0][0], kMediumCount, kNameSlotSize, false},
    {&gDeployPhaseTips[0][0], kDeployPhaseTipCount, kNameSlotSize, false},
};

// Evaluated at compile time, so a section size changed on its own stops the build. The rows give
// 10+3+8+11+3+2+22+5+5+4+2+8 = 83.
constexpr u32 MiscLines() {
  u32 lines = 0;
  for (const MiscSectionRec& section : kMiscSections) lines += section.count;
  return lines;
}
static_assert(MiscLines() == kMiscLineCount);

struct StringListRec {
  char** entries;
  u32 capacity;
};

// Used for clearing, so the stance list stands here with all three slots, while kListFiles gives
// it only the two it may load.
constexpr StringListRec kStringLists[] = {
    {gNationNames, kNationNameCapacity},     {gBigNationNames, kNationNameCapacity},
    {gStanceNames, kStanceNameSlots},        {gClimateNames, kClimateNameCapacity},
    {gWeatherNames, kWeatherNameCapacity},   {gMonthNames, kMonthNameCapacity},
    {gResearchNames, kResearchNameCapacity}, {gSpecialNames, kSpecialNameCapacity},
    {gTileSetNames, kTileSetNameCapacity},   {gMenuText, kMenuTextCapacity},
    {gCombatText, kCombatTextCapacity},      {gTempText, kTempTextCapacity},
};

// strncmp stops at the terminator, so a line shorter than the prefix just fails to match.
bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// One string-list file, in the order the loader reads them.
struct ListFileRec {
  const char* name;
  char** entries;
  u32 capacity;
  TextOverflow overflow;
  // Each row of kListFiles sets exactly one of count and smallCount; the other is null and
  // LoadStringList skips it.
  i32* count;
  u8* smallCount;  // the lists whose count is a byte
};

constexpr ListFileRec kListFiles[] = {
    {"nations.txt", gNationNames, kNationNameCapacity, TextOverflow::kRefuse, &gNationNameCount, nullptr},
    {"bignats.txt", gBigNationNames, kNationNameCapacity, TextOverflow::kRefuse, &gBigNationNameCount, nullptr},
    {"stance.txt", gStanceNames, kStanceNameKept, TextOverflow::kStop, &gStanceNameCount, nullptr},
    {"latitude.txt", gClimateNames, kClimateNameCapacity, TextOverflow::kRefuse, &gClimateNameCount, nullptr},
    {"Weather.txt", gWeatherNames, kWeatherNameCapacity, TextOverflow::kRefuse, &gWeatherNameCount, nullptr},
    {"months.txt", gMonthNames, kMonthNameCapacity, TextOverflow::kRefuse, &gMonthNameCount, nullptr},
    {"research.txt", gResearchNames, kResearchNameCapacity, TextOverflow::kRefuse, &gResearchNameCount, nullptr},
    {"specials.txt", gSpecialNames, kSpecialNameCapacity, TextOverflow::kRefuse, &gSpecialNameCount, nullptr},
    {"tilefile.txt", gTileSetNames, kTileSetNameCapacity, TextOverflow::kRefuse, nullptr, &gTileSetCount},
    {"menutext.txt", gMenuText, kMenuTextCapacity, TextOverflow::kRefuse, nullptr, &gMenuTextCount},
    {"combat.txt", gCombatText, kCombatTextCapacity, TextOverflow::kRefuse, &gCombatTextCount, nullptr},
    {"temp.txt", gTempText, kTempTextCapacity, TextOverflow::kRefuse, &gTempTextCount, nullptr},
};

// A text file loaded whole into a heap block; freed when the table is filled.
class LoadedText {
 public:
  explicit LoadedText(const char* name) {
    data_ = LoadDataFile(name, nullptr, 0, __LINE__, kModule);
    if (data_ == nullptr) FatalError("%s", "");
    size_ = LoadedDataSize(data_);
  }
  // The block goes when the scope closes, so parsed results must not point into it; the parsers
  // copy what they keep.
  ~LoadedText() { Freemem(data_, __LINE__, kModule); }
  // A copy would free the same block a second time.
  LoadedText(const LoadedText&) = delete;
  LoadedText& operator=(const LoadedText&) = delete;

  const u8* Data() const { return data_; }
  u32 Size() const { return size_; }

 private:
  u8* data_ = nullptr;
  u32 size_ = 0;
};

// The extra byte is for the terminator, which c_str supplies to the copy.
char* HeapCopy(const std::string& text) {
  char* copy = static_cast<char*>(MemAlloc(static_cast<u32>(text.size() + 1), __LINE__, kModule));
  if (copy == nullptr) FatalError("%s", "");
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void LoadStringList(const ListFileRec& list) {
  std::vector<std::string> lines;
  {
    // The inner scope frees the raw file before the strings are allocated, so the two are not held
    // at once.
    const LoadedText file(list.name);
    if (!ParseStringList(file.Data(), file.Size(), list.capacity, list.overflow, &lines)) {
      SetFatalContext("%s holds more than %lu entries", list.name, static_cast<unsigned long>(list.capacity));
      FatalError("%s", "");
    }
  }
  // Every slot gets the empty string first, so after a short file the remaining entries do not
  // keep text from an earlier load.
  for (u32 i = 0; i < list.capacity; ++i) list.entries[i] = gNoText;
  for (std::size_t i = 0; i < lines.size(); ++i) list.entries[i] = HeapCopy(lines[i]);
  if (list.count != nullptr) *list.count = static_cast<i32>(lines.size());
  // The two lists with a byte count hold at most 20 and 50 entries, so the cast loses nothing.
  if (list.smallCount != nullptr) *list.smallCount = static_cast<u8>(lines.size());
}

void LoadNameSlots(const char* name, char (*slots)[kNameSlotSize], u32 capacity, i32* count, TextOverflow overflow) {
  const LoadedText file(name);
  if (ParseNameSlots(file.Data(), file.Size(), slots, capacity, count, overflow)) return;
  SetFatalContext("%s holds more than %lu entries", name, static_cast<unsigned long>(capacity));
  FatalError("%s", "");
}

// The tables start out empty rather than null.
[[maybe_unused]] const bool kTablesStartEmpty = (ClearTextTables(), true);

}  // namespace

void LoadTextResources() {
  {
    const LoadedText misc("misc.txt");
    ParseMiscText(misc.Data(), misc.Size());
  }
  // Class names had no count check; a file with more than the table holds is refused like the
  // string lists rather than written past the table.
  LoadNameSlots("classes.txt", gClassNames, kClassNameCapacity, &gClassNameCount, TextOverflow::kRefuse);
  // Terrain lines past the 37th are ignored, whereas a 21st line in the class file is fatal.
  LoadNameSlots("terrain.txt", gTerrainNames, kTerrainNameCapacity, &gTerrainNameCount, TextOverflow::kStop);
  for (const ListFileRec& list : kListFiles) LoadStringList(list);
  {
    const LoadedText keys("hotkeys.txt");
    ParseHotKeys(keys.Data(), keys.Size());
  }
  FillDerivedTexts();
}

void ParseMiscText(const u8* data, u32 size) {
  for (const MiscSectionRec& section : kMiscSections)
    std::memset(section.slots, 0, static_cast<std::size_t>(section.count) * section.width);
  // One reader serves all twelve sections, so each section starts where the one before it stopped.
  TextLineReader reader(data, size);
  for (const MiscSectionRec& section : kMiscSections) {
    u32 filled = 0;
    // The count is tested before Next is called. The other way round, a full section would swallow
    // the first line of the next one.
    while (filled < section.count && reader.Next()) {
      if (reader.IsComment()) continue;
      char* slot = section.slots + static_cast<std::size_t>(filled) * section.width;
      // Counted before the "!!!" test, so such a line still uses up its slot and the tips after it
      // keep their index.
      ++filled;
      if (section.bangLinesEmpty && StartsWith(reader.Line(), "!!!")) continue;
      CopyText(slot, section.width, reader.Line());
    }
  }
}

bool ParseNameSlots(const u8* data, u32 size, char (*slots)[kNameSlotSize], u32 capacity, i32* count,
                    TextOverflow overflow) {
  std::memset(slots, 0, static_cast<std::size_t>(capacity) * kNameSlotSize);
  *count = 0;
  TextLineReader reader(data, size);
  u32 filled = 0;
  while (reader.Next()) {
    // Reached only when there is another line to read: with 20 slots, a file of exactly 20 lines
    // ends in Next and passes, and the 21st line triggers the overflow rule.
    if (filled >= capacity) {
      if (overflow == TextOverflow::kRefuse) return false;
      break;
    }
    if (reader.IsComment()) continue;
    // The count rises with each stored line, so it matches the table even if a later line refuses
    // the file.
    CopyText(slots[filled], kNameSlotSize, reader.Line());
    *count = static_cast<i32>(++filled);
  }
  return true;
}

// Follows the same capacity rule as ParseNameSlots but gathers the lines in out, so LoadStringList
// allocates heap strings only once the file is known to fit.
bool ParseStringList(const u8* data, u32 size, u32 capacity, TextOverflow overflow, std::vector<std::string>* out) {
  out->clear();
  TextLineReader reader(data, size);
  while (reader.Next()) {
    if (out->size() >= capacity) {
      if (overflow == TextOverflow::kRefuse) return false;
      break;
    }
    if (reader.IsComment()) continue;
    out->emplace_back(reader.Line(), reader.Length());
  }
  return true;
}

// For example, "ALT-F" gives 0x1000 + 0x46 = 0x1046, "CTL-A" gives 0x41 - 0x40 = 1, and "7" gives
// 0x37.
bool HotKeyCode(const char* line, u32* code) {
  constexpr std::size_t kKeyAt = 4;  // the character after "ALT-" or "CTL-"
  const std::size_t length = std::strlen(line);
  // A bare "ALT-" has no fifth character, so key is 0 and the code is 0x1000. The cast to u8 keeps
  // characters above 127 from becoming huge codes through sign extension.
  const u8 key = length > kKeyAt ? static_cast<u8>(line[kKeyAt]) : 0;
  // A prefixed line takes its entry whatever follows, so the entries after it keep their keys.
  if (StartsWith(line, "ALT-")) {
    *code = kAltKeyBase + key;
    return true;
  }
  if (StartsWith(line, "CTL-")) {
    // Only letters (and @[\]^_) have control codes; any other key gets none.
    *code = key >= kCtrlKeyOffset ? key - kCtrlKeyOffset : 0;
    return true;
  }
  if (length == 1) {
    *code = static_cast<u8>(line[0]);
    return true;
  }
  return false;
}

void ParseHotKeys(const u8* data, u32 size) {
  // Zero means no key, so entries beyond the end of a short file have none.
  std::memset(gHotKeys, 0, sizeof gHotKeys);
  TextLineReader reader(data, size);
  u32 stored = 0;
  while (stored < kHotKeyCount && reader.Next()) {
    if (reader.IsComment()) continue;
    u32 code = 0;
    // A line in no known form is skipped without using an entry, so the keys after it move up by
    // one.
    if (HotKeyCode(reader.Line(), &code)) gHotKeys[stored++] = code;
  }
}

void FillDerivedTexts() {
  // If temp.txt has not been loaded, these entries are still the shared empty string and the
  // copies come out empty.
  CopyText(gOnOffText[0], gTempText[kOnText]);
  CopyText(gOnOffText[1], gTempText[kOffText]);
  // Modes 0 to 5 take entries 61 to 66.
  for (u32 mode = 0; mode < kDeployModeCount; ++mode)
    CopyText(gDeployModeNames[mode], gTempText[kFirstDeployModeText + mode]);
}

// Can run during static initialisation because kStringLists and gNoText are constants set before
// any initialiser code. The counts are reset by hand, so a new list needs a row in kStringLists, a
// row in kListFiles and a line here.
void ClearTextTables() {
  for (const StringListRec& list : kStringLists)
    for (u32 i = 0; i < list.capacity; ++i) list.entries[i] = gNoText;
  gNationNameCount = 0;
  gBigNationNameCount = 0;
  gStanceNameCount = 0;
  gClimateNameCount = 0;
  gWeatherNameCount = 0;
  gMonthNameCount = 0;
  gResearchNameCount = 0;
  gSpecialNameCount = 0;
  gTileSetCount = 0;
  gMenuTextCount = 0;
  gCombatTextCount = 0;
  gTempTextCount = 0;
}
