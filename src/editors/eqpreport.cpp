/*
 * Builds a text listing of the equipment table in memory and then hands it to the file layer in
 * one piece. EquipmentReportText walks the class numbers in order. For each one, ClassEntries
 * gathers the matching table indexes, AppendClassBlock picks them off by date and AppendRow
 * formats the chosen record. All text goes through Append onto one string, so line ends are
 * converted in a single place. The table is only read, so a report can be made at any time without
 * changing the data.
 */
#include "editors/eqpreport.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/texts.h"
#include "platform/files.h"

namespace {

constexpr const char* kReportPath = "C:\\report.txt";
constexpr char kFormFeed = 12;
constexpr u32 kMonthsPerYear = 12;
constexpr const char* kUnknownName = "?";
constexpr const char* kReportHeader =
    "\n #      NAME         DATE  END VAL  SPT MOV MOVE_MODE MEDM FUEL AMMO INT RNG AS  AH  AA  AS  AU  BMB GD"
    "  AD  CD  TD  DD  TYP  Transport   CNT Life\n\n";
constexpr char kTargetLetters[] = {'S', 'H', 'P', 'N'};
constexpr u32 kTargetLetterCount = sizeof kTargetLetters;

// One row waiting to be printed. The key is month plus 12 times year, so September of year 39
// gives 9 + 468 = 477 and January of year 40 gives 481. Even with both bytes at 255 the key is
// 3315, which fits 16 bits.
struct ReportEntry {
  u16 index;
  u16 dateKey;
};

// Appends printf output, each "\n" written as CR LF as a text-mode file would.
void Append(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* out, const char* format, ...) {
  // A piece longer than this buffer is cut by vsnprintf, so long text must be appended in several
  // calls, as AppendRow does.
  char piece[kScratchTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  for (const char* c = piece; *c != '\0'; ++c) {
    if (*c == '\n') out->push_back('\r');
    out->push_back(*c);
  }
}

// Table lookups past their tables print "?" rather than reading beyond them.
const char* MoveTypeName(u8 moveMode) { return moveMode < kMoveTypeCount ? gMoveTypeNames[moveMode] : kUnknownName; }
const char* TransportName(u8 kind) { return kind < kTransportKindCount ? gTransportKindNames[kind] : kUnknownName; }
char TargetLetter(u8 type) { return type < kTargetLetterCount ? kTargetLetters[type] : '?'; }

// Any medium other than 0 or 1 prints as "Err", which makes a bad record visible in the listing.
const char* MediumPiece(u8 medium) {
  if (medium == 0) return "Sur; ";
  return medium == 1 ? "Air; " : "Err; ";
}

// The widths are minimums: a longer name is printed whole and pushes the rest of its row right.
// The order of the fields must follow the column titles in kReportHeader.
void AppendRow(std::string* out, u32 index) {
  const EquipRec& e = gEquipment[index];
  Append(out, "%3u; %13s; ", index, e.name != nullptr ? e.name : "");
  Append(out, "%2u//%2u; %2u; ", +e.month, +e.year, +e.endYear);
  Append(out, "%3u; %2u; ", +e.prestigeMultiple, +e.spotRange);
  Append(out, "%2u; %8s; ", +e.maxMove, MoveTypeName(e.moveMode));
  Append(out, "%s", MediumPiece(e.medium));
  Append(out, "%3u; %3u; ", +e.maxFuel, +e.maxAmmo);
  Append(out, "%2u; %2u; ", +e.initiative, +e.range);
  for (const u8 value : {e.attackSoft, e.attackHard, e.attackAir, e.attackSea, e.attackSub}) Append(out, "%2u; ", +value);
  Append(out, "%2u; ", +e.bomberSize);
  for (const u8 value : {e.defendGround, e.defendAir, e.defendAssault, e.defendTorpedo, e.defendDepthCharge})
    Append(out, "%2u; ", +value);
  Append(out, "%3c; ", TargetLetter(e.targetType));
  Append(out, "%10s; %2u; ", TransportName(e.transportable), +e.containerMax);
  Append(out, "%2u;\n", +e.maxStrength);
}

// The entries of a class, entry 0 never among them, in index order with their date keys.
std::vector<ReportEntry> ClassEntries(u32 unitClass) {
  std::vector<ReportEntry> list;
  for (u32 i = 1; i < gEquipCount; ++i) {
    if (gEquipment[i].unitClass != unitClass) continue;
    const u32 key = gEquipment[i].month + kMonthsPerYear * gEquipment[i].year;
    list.push_back({static_cast<u16>(i), static_cast<u16>(key)});
  }
  return list;
}

// Rows by date: the first smallest key in the list's current order, its place then taken by
// the list's last entry (so equal dates do not come out in index order).
void AppendClassBlock(std::string* out, u32 unitClass) {
  std::vector<ReportEntry> list = ClassEntries(unitClass);
  if (list.empty()) return;
  // The form feed starts the class on a new page when the report is printed; a class with no
  // entries has returned already and leaves no blank page.
  Append(out, "%c", kFormFeed);
  Append(out, "%s\n", gClassNames[unitClass]);
  Append(out, "%s", kReportHeader);
  while (!list.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
      // The strict comparison keeps the earliest place among equal keys. With A=3, B=5, C=5, A is
      // printed first and C moves into its place, so C then comes out before B.
      if (list[i].dateKey < list[best].dateKey) best = i;
    }
    AppendRow(out, list[best].index);
    list[best] = list.back();
    list.pop_back();
  }
}

}  // namespace

std::string EquipmentReportText() {
  std::string out;
  for (u32 unitClass = 0; unitClass < kClassNameCapacity; ++unitClass) AppendClassBlock(&out, unitClass);
  return out;
}

void WriteEquipmentReport() {
  const std::string text = EquipmentReportText();
  if (WriteGameFileAtomic(kReportPath, text.data(), text.size())) {
    DebugPrint("Report generated.\nFile saved as REPORT.TXT");
  } else {
    DebugPrint("Unable to write the equipment report to %s.\n", kReportPath);
  }
}
