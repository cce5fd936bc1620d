/*
 * Shows one unit's characteristics in a pop-up window and returns to the map when it is closed.
 * OpenExamineUnit stores the unit in gExaminedUnit and switches to the screen that
 * DefineExamineUnitScreen has built beforehand. Each window draw reads that pointer again, has
 * FormUnitDetailLines lay out positioned lines and lets DrawUnitDetails trim them to the text
 * block. The close handler picks the screen to go back to from the game mode.
 */
#include "screens/examine.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "screens/deployphase.h"
#include "screens/gamescr.h"
#include "world/availability.h"
#include "world/map_state.h"
#include "world/units.h"

UnitRec* gExaminedUnit = nullptr;
ElementRec* gExamineUnitScreen = nullptr;
u32 gExamineUnitScreenCount = 0;

namespace {

constexpr const char* kModule = "examine";
constexpr u8 kTextColour = 3;

// The text block and its columns.
constexpr i32 kBlockLeft = 215, kBlockTop = 100, kBlockRight = 430, kBlockBottom = 342;
constexpr i32 kValueX = 385, kSubLineX = 230;
constexpr i32 kLineHeight = 10, kLinePitch = 11, kNameGap = 20;

// Labels (gTempText entries).
constexpr u32 kMoveLabel = 80, kFuelLabel = 78, kAmmoLabel = 96, kSpotLabel = 82, kTargetLabel = 81;
constexpr u32 kInitiativeLabel = 83, kFirstAttackLabel = 84, kFirstDefenceLabel = 89, kRangeLabel = 97;
constexpr u32 kSuppressionLabel = 179;  // damage kinds follow it: 179 + damage
constexpr u32 kAttackKinds = 5, kDefenceKinds = 5;
// Specials never listed: none, standard and scenario-only.
constexpr u8 kUnlistedSpecials[] = {0, 1, 14};

std::string Number(i32 n) { return std::to_string(n); }

std::string Pair(i32 a, i32 b) { return std::to_string(a) + "/" + std::to_string(b); }

// Names indexed by equipment values: a value past the table names nothing.
std::string TargetTypeName(u32 type) { return type < kTargetTypeCount ? gTargetTypeNames[type] : ""; }

// The damage value is an offset from the suppression label, so damage 2 reads entry 181. An entry
// past the loaded texts gives an empty name.
std::string DamageName(u8 damage) {
  const u32 entry = kSuppressionLabel + damage;
  return static_cast<i32>(entry) < gTempTextCount ? TempText(entry) : "";
}

// The tank the unit fills: its own equipment's, or its organic transport's when it has none.
i32 MaxFuelOf(const UnitRec* unit) {
  const EquipRec* own = GetUnitBaseEquip(unit);
  const i32 own_max = own != nullptr ? own->maxFuel : 0;
  if (own_max != 0) return own_max;
  // mountEquip is checked against the equipment count because it may hold a number that is no
  // table entry; such a unit shows a maximum of 0.
  const EquipRec* transport = unit->mountEquip < gEquipCount ? GetEquip(unit->mountEquip) : nullptr;
  return transport != nullptr ? transport->maxFuel : 0;
}

std::string AttackValue(const EquipRec* equip, u32 kind) {
  // This order has to match both the labels from kFirstAttackLabel on and the kind numbers
  // IsBracketedAttackYN takes, since one index serves all three.
  const u8 values[kAttackKinds] = {equip->attackSoft, equip->attackHard, equip->attackAir, equip->attackSea,
                                   equip->attackSub};
  const std::string n = Number(values[kind]);
  return IsBracketedAttackYN(equip, kind) ? "[" + n + "]" : n;
}

std::string RangeValue(const UnitRec* unit, const EquipRec* equip) {
  const i32 modifier = gMap.islandRangeModifier;
  // A ship with range 2 under a modifier of 3 shows "6 (2)", the effective range and then the
  // plain one. A modifier of 0 or 1 leaves the plain number.
  if (IsShipYN(unit) && modifier > 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%d (%d)", equip->range * modifier, equip->range);
    return text;
  }
  return Number(equip->range);
}

}  // namespace

std::string SpecialAbilityName(u8 special) {
  // Both limits are needed: the first is the number of names present, the second the size of the
  // table itself.
  if (static_cast<i32>(special) >= gSpecialNameCount || special >= kSpecialNameCapacity) return "";
  return gSpecialNames[special] != nullptr ? gSpecialNames[special] : "";
}

bool IsListedSpecialYN(u8 special) {
  for (u8 unlisted : kUnlistedSpecials) {
    if (special == unlisted) return false;
  }
  return true;
}

std::vector<DetailLineRec> FormUnitDetailLines(const UnitRec* unit) {
  std::vector<DetailLineRec> lines;
  // No unit gives no lines, and a unit without current equipment gives its name alone.
  if (unit == nullptr) return lines;
  lines.push_back({kBlockLeft, kBlockTop, unit->name});
  const EquipRec* equip = GetCurEquip(unit);
  if (equip == nullptr) return lines;
  i32 y = kBlockTop + kNameGap;
  lines.push_back({kBlockLeft, y, equip->name != nullptr ? equip->name : ""});
  // Moves y down one row before writing, so label and value share a row and the next call
  // continues below. The first row is at 131, and the 17 rows up to the range end at 307.
  auto labelled = [&](u32 label, const std::string& value) {
    y += kLinePitch;
    lines.push_back({kBlockLeft, y, TempText(label)});
    lines.push_back({kValueX, y, value});
  };
  labelled(kMoveLabel, Number(equip->maxMove));
  labelled(kFuelLabel, Pair(unit->fuel, MaxFuelOf(unit)));
  labelled(kAmmoLabel, Pair(unit->ammo, equip->maxAmmo));
  labelled(kSpotLabel, Number(equip->spotRange));
  labelled(kTargetLabel, TargetTypeName(equip->targetType));
  labelled(kInitiativeLabel, Number(equip->initiative));
  for (u32 kind = 0; kind < kAttackKinds; ++kind) labelled(kFirstAttackLabel + kind, AttackValue(equip, kind));
  const u8 defences[kDefenceKinds] = {equip->defendGround, equip->defendAir, equip->defendAssault, equip->defendTorpedo,
                                      equip->defendDepthCharge};
  for (u32 kind = 0; kind < kDefenceKinds; ++kind) labelled(kFirstDefenceLabel + kind, Number(defences[kind]));
  labelled(kRangeLabel, RangeValue(unit, equip));
  // Specials and damage take a row only when there is something to list, so the suppression row at
  // the end has no fixed height.
  for (u8 special : equip->specials) {
    if (!IsListedSpecialYN(special)) continue;
    y += kLinePitch;
    lines.push_back({kSubLineX, y, SpecialAbilityName(special)});
  }
  if (unit->damage != 0) {
    y += kLinePitch;
    lines.push_back({kSubLineX, y, DamageName(unit->damage)});
  }
  labelled(kSuppressionLabel, Number(unit->suppression));
  return lines;
}

void DrawUnitDetails(const UnitRec* unit) {
  for (DetailLineRec& line : FormUnitDetailLines(unit)) {
    // Rows up to y 332 fit, as 332 + 10 = 342. After the range row at 307 that leaves 318 and 329;
    // a row at 340 is skipped.
    if (line.y + kLineHeight > kBlockBottom) continue;
    // The text service does not clip, so the line is cut to the block's width instead.
    while (!line.text.empty() && line.x + GetTextWidth(line.text.c_str()) > kBlockRight) line.text.pop_back();
    const i32 right = std::min(line.x + GetTextWidth(line.text.c_str()), kBlockRight);
    DrawTextInRect(line.text.c_str(), line.x, line.y, right, line.y + kLineHeight, 0, kTextColour);
  }
}

void DefineExamineUnitScreen() {
  ElementRec* e = AllocateScreen(kExamineUnitElements, __LINE__, kModule);
  // The window's size is taken from its shape here, so gExamineUnitShapes has to be loaded before
  // the screen is defined.
  const i32 w = GetShapeWidth(gExamineUnitShapes, 0);
  const i32 h = GetShapeHeight(gExamineUnitShapes, 0);
  // This element covers the whole screen, so a right click outside the window closes it too.
  SetElementBox(e[0], 1, 0, 0, kScreenWidth, kScreenHeight);
  e[0].onRightUp = &ExamineUnitClose;
  SetElementBox(e[1], 0, kScreenWidth / 2 - w / 2, kScreenHeight / 2 - h / 2, w + 1, h + 1);
  e[1].onDraw = &ExamineUnitWindowDraw;
  e[1].onRightUp = &ExamineUnitClose;
  gExamineUnitScreen = e;
  gExamineUnitScreenCount = kExamineUnitElements;
}

void OpenExamineUnit(UnitRec* unit) {
  // Set before the switch, so that the window's first draw already finds the new unit. Only the
  // pointer is kept, so the record must stay valid while the window is open.
  gExaminedUnit = unit;
  switchToScreen(gExamineUnitScreen, gExamineUnitScreenCount);
}

i32 ExamineUnitWindowDraw(ElementRec* element) {
  DrawShape(&gScreenView, gExamineUnitShapes, 0, element->x, element->y, __LINE__, kModule);
  if (gExaminedUnit != nullptr) DrawUnitDetails(gExaminedUnit);
  return 0;
}

i32 ExamineUnitClose(ElementRec* element) {
  element->value = 0;
  // The window can be opened from two map screens; campaign transit belongs to the deploy phase,
  // and other modes return to the main game screen.
  if (IsGameModeYN(kModeCampaignTransit)) {
    SwitchToDeployPhaseScreen();
  } else {
    SwitchToMainGameScreen();
  }
  return 0;
}
