/*
 * Builds, fills and runs a picker over the current player's unit list. DefineGotoUnitScreen must
 * run first, because OpenGotoUnitScreen loops over and switches to the elements it allocates.
 * Opening rebuilds the list and sets two positions in it, the chosen unit (gGotoSelectedIndex) and
 * the first visible row (gGotoUnitTopRow). Row clicks and scrolling change only these positions
 * and ask for a redraw; the draw callbacks then look the units up again through GetGotoListUnit.
 * gSelectedUnit stays untouched until the player leaves, when back restores the unit saved at
 * opening and go takes the chosen one.
 */
#include "screens/gotounit.h"

#include <cstdio>
#include <cstring>

#include "editors/scenbuttons.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/examine.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/menubar.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/unitorders.h"
#include "world/availability.h"
#include "world/turn_state.h"
#include "world/units.h"

ElementRec* gGotoUnitScreen = nullptr;
u32 gGotoUnitScreenCount = 0;

namespace {

constexpr const char* kModule = "gotounit";
constexpr u8 kTextColour = 3;
constexpr u8 kWarningColour = 50;

// Frames.
constexpr i32 kBackgroundFrame = 0, kRowFrame = 1, kHotTextFrame = 2;
constexpr i32 kButtonSizeFrame = 31;
constexpr i32 kFlagWidthFrame = 1;
constexpr i32 kOrganicTransportMark = 4;  // of mouseshp.shp
// Each group is a block of 22 frames, and the blocks run backwards: group 0 starts at frame 66,
// group 3 at frame 0.
constexpr i32 kStackingGroupFrames = 22, kStackingTopFrame = 66;
constexpr u8 kLastStackingGroup = 3;
constexpr u8 kDigitSides = 3;

constexpr i16 kInfoPanelId = 10, kHotTextId = 11;
constexpr i32 kRowX = 63, kRowTop = 45, kRowPitch = 81;

// Hot texts.
constexpr u32 kBackText = 21, kLaterText = 123, kEarlierText = 124, kGoText = 125;

// The information panel's columns and lines.
constexpr i32 kLabelX = 230, kOwnX = 400, kTransportX = 500;
constexpr i32 kLineHeight = 10, kClassNameDrop = 9;
constexpr u32 kKinds = 5;
constexpr u32 kAirTarget = 2;

// The click action hangs on button release, so a press alone only changes the look. The element's
// value carries that pressed look, which is why the leave, scroll and open code set it back to 0.
void DefineButton(ElementRec& e, i16 id, i32 x, ElementCallback click) {
  SetElementBox(e, id, x, 415, GetShapeWidth(gButtonShapes, kButtonSizeFrame), GetShapeHeight(gButtonShapes, kButtonSizeFrame));
  e.onLeftDown = &CreateScenarioScreenButtonDown;
  e.onLeftUp = click;
  e.onEnter = &GotoUnitButtonEnter;
  e.onLeave = &GotoUnitButtonLeave;
  e.onDraw = &CreateScenarioScreenDrawButton;
}

void RequestRedraw() { gRedrawNeeded = 1; }

// Resolved afresh at each call, so it follows the list and the player on turn. An index outside
// the list gives null, which callers must expect.
UnitRec* ChosenUnit() { return GetGotoListUnit(gGotoSelectedIndex); }

// Shared by the go action and the colour of its hot text, so the warning shown and the refusal
// cannot disagree.
bool CanGoYN(const UnitRec* unit) { return unit != nullptr && unit->done == 0 && unit->offMap == 0; }

// Names indexed by equipment values: a value past the table names nothing.
std::string NameOf(const char (*names)[kNameSlotSize], u32 count, u32 index) { return index < count ? names[index] : ""; }

// Text past 63 characters is cut off by snprintf; the formats passed here produce short numbers
// only.
std::string Format(const char* format, i32 a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

std::string Format(const char* format, i32 a, i32 b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

std::string Movement(const EquipRec* e) {
  return std::to_string(e->maxMove) + " " + NameOf(gMoveTypeNames, kMoveTypeCount, e->moveMode);
}

// The order of the values fixes which label each gets in FormGotoInfoLines (texts 84 to 88). There
// is no range check, so kind must stay below kKinds.
u8 AttackOf(const EquipRec* e, u32 kind) {
  const u8 values[kKinds] = {e->attackSoft, e->attackHard, e->attackAir, e->attackSea, e->attackSub};
  return values[kind];
}

// Pairs with texts 89 to 93 in the same way; kind must be below kKinds here too.
u8 DefenceOf(const EquipRec* e, u32 kind) {
  const u8 values[kKinds] = {e->defendGround, e->defendAir, e->defendAssault, e->defendTorpedo, e->defendDepthCharge};
  return values[kind];
}

// The row's own marks: organic transport and, when embarked, the stacking marker of its class.
void DrawRowMarks(const UnitRec* unit, const ElementRec* row) {
  const i32 x = row->x, y = row->y, w = row->w;
  if (unit->mountEquip != kNoEquip) DrawShape(&gScreenView, gMouseShapes, kOrganicTransportMark, x + w + 3, y, __LINE__, kModule);
  if (unit->embarkEquip == kNoEquip) return;
  const EquipRec* equip = GetCurEquip(unit);
  if (equip == nullptr) return;
  u8 group = GetPlayerFlagColor(unit->owner);
  // Higher flag colours share the last group; without the clamp the frame number could drop below
  // 0.
  if (group > kLastStackingGroup) group = kLastStackingGroup;
  // For example, group 1 and class 5 give 66 - 22 + 5 = frame 49.
  const i32 frame = kStackingTopFrame - kStackingGroupFrames * group + equip->unitClass;
  // The sign is tested before the cast, since a negative frame would turn into a huge unsigned
  // number.
  if (frame >= 0 && static_cast<u32>(frame) < kStackingFrameCount) {
    DrawUnitShape(x + w - 5, y + 20, &gScreenView, gStackingShapes, frame, gCurrentPlayer != 0);
  }
}

void DrawOwnLine(const GotoInfoLineRec& line, i32 top) {
  // The line's x is already a screen position, while dy counts from the panel's top, so only y is
  // shifted.
  const i32 y = top + line.dy;
  DrawTextInRect(line.text.c_str(), line.x, y, line.x + GetTextWidth(line.text.c_str()), y + kLineHeight, 0, kTextColour);
}

}  // namespace

UnitRec* GetGotoListUnit(i32 position) {
  // The count is widened to signed so that a negative position is compared correctly. The player
  // is checked as well because it indexes the unit table below.
  if (position < 0 || position >= static_cast<i32>(gUnitListCount) || gCurrentPlayer >= kPlayerCount) return nullptr;
  // The list stores slot numbers, not pointers; the same slot means a different unit for each
  // player, so the current player completes the lookup.
  const u16 slot = gUnitList[position];
  return slot < kUnitSlotCount ? &gUnits[slot][gCurrentPlayer] : nullptr;
}

void DrawUnitStrengthDigits(const UnitRec* unit, i32 x, i32 y) {
  // Strength 0 has no digit frame: it would ask for frame -1 below. The owner is checked before it
  // indexes the digit sets.
  if (unit == nullptr || unit->owner >= kDigitSides || unit->strength == 0) return;
  u8* const* sets = unit->slot < kCoreSlotCount ? gStrengthDigitShapes[unit->owner] : gAuxStrengthDigitShapes[unit->owner];
  const u8* digits = sets[unit->done != 0 ? 1 : 0];
  // Strength n is drawn with frame n - 1, so strength 10 uses frame 9 and needs a set of at least
  // 10 shapes.
  if (digits == nullptr || unit->strength > GetShapeCount(digits)) return;
  DrawShape(&gScreenView, digits, unit->strength - 1, x, y, __LINE__, kModule);
}

void DefineGotoUnitScreen() {
  // From e[6] on, array positions and ids part ways: e[6] has id 7 and e[9] id 10. The callbacks
  // go by id, value or state, not by array position.
  ElementRec* e = AllocateScreen(kGotoUnitElements, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, GetShapeWidth(gGotoUnitShapes, kBackgroundFrame), GetShapeHeight(gGotoUnitShapes, kBackgroundFrame));
  e[0].onDraw = &GotoUnitDrawBackground;
  DefineButton(e[1], kGotoBackId, 170, &GotoUnitBack);
  const i32 rw = GetShapeWidth(gGotoUnitShapes, kRowFrame), rh = GetShapeHeight(gGotoUnitShapes, kRowFrame);
  for (u32 k = 0; k < kGotoRows; ++k) {
    ElementRec& row = e[2 + k];
    // Rows stand 81 pixels apart, at y 45, 126, 207 and 288.
    SetElementBox(row, static_cast<i16>(kGotoFirstRowId + k), kRowX, kRowTop + kRowPitch * static_cast<i32>(k), rw, rh);
    // The row's offset from gGotoUnitTopRow; drawing and clicking add the two to get the list
    // position.
    row.value = k;
    row.onLeftUp = &GotoUnitRowClick;
    row.onDraw = &GotoUnitDrawRow;
  }
  DefineButton(e[6], kGotoLaterId, 82, &GotoUnitScroll);
  // GotoUnitScroll serves both buttons and reads the direction from state: 0 moves down the list,
  // 1 moves up.
  e[6].state = 0;
  DefineButton(e[7], kGotoEarlierId, 38, &GotoUnitScroll);
  e[7].state = 1;
  DefineButton(e[8], kGotoGoId, 126, &GotoUnitGo);
  SetElementBox(e[9], kInfoPanelId, 226, 80, 300, 400);
  e[9].onDraw = &GotoUnitDrawInfoPanel;
  SetElementBox(e[10], kHotTextId, 240, 34, GetShapeWidth(gGotoUnitShapes, kHotTextFrame), GetShapeHeight(gGotoUnitShapes, kHotTextFrame));
  e[10].onDraw = &GotoUnitDrawHotText;
  gGotoUnitScreen = e;
  gGotoUnitScreenCount = kGotoUnitElements;
}

void OpenGotoUnitScreen() {
  // Must come before the count is read and the selected unit is looked up, as both refer to the
  // new list.
  BuildUnitList(false);
  const i32 count = gUnitListCount;
  UnitRec* selected = gSelectedUnit;
  // Kept so that GotoUnitBack can restore it.
  gGotoReturnUnit = selected;
  if (selected == nullptr) {
    gGotoSelectedIndex = count == 0 ? kNoGotoRow : 0;
  } else {
    // Only the player's own unit is in its list; a slot number alone could name another's.
    gGotoSelectedIndex = static_cast<i16>(selected->owner == gCurrentPlayer ? FindUnitListIndex(selected->slot) : -1);
  }
  const i32 chosen = gGotoSelectedIndex;
  // Chooses the top row so that the window stays filled. With 10 units and position 7 chosen, 7 +
  // 3 >= 10 holds and the top is 6, showing 6 to 9; with position 4 chosen the top is 4. Fewer
  // than four units start at 0.
  if (count < static_cast<i32>(kGotoRows)) {
    gGotoUnitTopRow = 0;
  } else if (chosen + 3 >= count) {
    gGotoUnitTopRow = static_cast<i16>(count - static_cast<i32>(kGotoRows));
  } else {
    gGotoUnitTopRow = static_cast<i16>(chosen);
  }
  // The buttons come back in their up look, whatever the last visit left.
  for (u32 k = 0; k < gGotoUnitScreenCount; ++k) {
    // The down handler identifies the buttons. Clearing value on every element would also wipe the
    // rows' offsets and make all four show the same unit.
    if (gGotoUnitScreen[k].onLeftDown == &CreateScenarioScreenButtonDown) gGotoUnitScreen[k].value = 0;
  }
  switchToScreen(gGotoUnitScreen, gGotoUnitScreenCount);
}

// Only forms the text and positions; GotoUnitDrawInfoPanel draws them. A null unit or one without
// base equipment gives an empty list.
std::vector<GotoInfoLineRec> FormGotoInfoLines(const UnitRec* unit) {
  std::vector<GotoInfoLineRec> lines;
  const EquipRec* e = unit != nullptr ? GetUnitBaseEquip(unit) : nullptr;
  if (e == nullptr) return lines;
  // Null when the unit has no mount, and then the whole third column is left out.
  const EquipRec* t = unit->mountEquip != kNoEquip ? GetEquip(unit->mountEquip) : nullptr;
  const EquipRec* current = GetCurEquip(unit);
  // Adds a label, the unit's own value and, if there is a transport and its text is not empty, the
  // transport's value, all at the same height.
  auto row = [&](i32 dy, u32 label, const std::string& own, const std::string& transport = std::string()) {
    lines.push_back({kLabelX, dy, TempText(label)});
    lines.push_back({kOwnX, dy, own});
    if (t != nullptr && !transport.empty()) lines.push_back({kTransportX, dy, transport});
  };
  row(0, 76, e->name != nullptr ? e->name : "");
  lines.push_back({kOwnX, kClassNameDrop, NameOf(gClassNames, kClassNameCapacity, e->unitClass)});
  // Full-strength price: a maximum strength of 10 and a multiple of 12 give 120.
  auto price = [](const EquipRec* q) { return std::to_string(q->maxStrength * q->prestigeMultiple); };
  row(28, 77, price(e), t != nullptr ? price(t) : "");
  const i32 currentMaxFuel = current != nullptr ? current->maxFuel : 0;
  // Whether fuel applies at all is judged by the base equipment, but the maximum shown comes from
  // the current equipment, or is 0 if there is none.
  row(42, 78, e->maxFuel == 0 ? std::string(TempText(79)) : Format("%d/%d", unit->fuel, currentMaxFuel),
      t != nullptr ? Format("%d/%d", unit->fuel, t->maxFuel) : "");
  row(56, 80, Movement(e), t != nullptr ? Movement(t) : "");
  row(70, 81, NameOf(gTargetTypeNames, kTargetTypeCount, e->targetType),
      t != nullptr ? NameOf(gTargetTypeNames, kTargetTypeCount, t->targetType) : "");
  row(84, 82, std::to_string(e->spotRange), t != nullptr ? std::to_string(t->spotRange) : "");
  row(98, 83, std::to_string(e->initiative), t != nullptr ? std::to_string(t->initiative) : "");
  for (u32 j = 0; j < kKinds; ++j) {
    const std::string own = Format(IsBracketedAttackYN(e, j) ? "[%d]" : "%d", AttackOf(e, j));
    // The transport's air attack is always bracketed, whereas the unit's own brackets are decided
    // for each kind by IsBracketedAttackYN.
    const std::string carried = t != nullptr ? Format(j == kAirTarget ? "[%d]" : "%d", AttackOf(t, j)) : "";
    // Lines are 14 pixels apart: kind 2 lands at 112 + 28 = 140 with label 86. The five lines end
    // at 168, so the defence block follows at 182.
    row(112 + 14 * static_cast<i32>(j), 84 + j, own, carried);
  }
  for (u32 j = 0; j < kKinds; ++j) {
    row(182 + 14 * static_cast<i32>(j), 89 + j, std::to_string(DefenceOf(e, j)),
        t != nullptr ? std::to_string(DefenceOf(t, j)) : "");
  }
  // Level and remainder are joined into one total: level 2 with 35 points shows 235.
  row(252, 94, std::to_string(unit->experienceLevel * 100 + unit->experience));
  row(266, 95, std::to_string(unit->killCount));
  row(280, 96, Format("%d/%d", unit->ammo, e->maxAmmo));
  row(294, 97, std::to_string(e->range));
  row(308, 98, NameOf(gTransportKindNames, kTransportKindCount, e->transportable));
  row(322, 99, std::to_string(e->containerMax));
  lines.push_back({kLabelX, 336, TempText(100)});
  // The abilities follow each other on one line.
  i32 x = kOwnX;
  for (u8 special : e->specials) {
    if (!IsListedSpecialYN(special)) continue;
    const std::string name = SpecialAbilityName(special);
    lines.push_back({x, 336, name});
    // Moves right by the drawn width of the name, so the next one starts where this one ends;
    // skipped abilities leave no gap.
    x += GetTextWidth(name.c_str());
  }
  return lines;
}

i32 GotoUnitDrawBackground(ElementRec* element) {
  DrawShape(&gScreenView, gGotoUnitShapes, kBackgroundFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 GotoUnitDrawRow(ElementRec* element) {
  if (gGotoUnitTopRow == kNoGotoRow) return 0;
  const i32 position = gGotoUnitTopRow + static_cast<i32>(element->value);
  const UnitRec* unit = GetGotoListUnit(position);
  // With fewer units than rows, the spare rows stay empty.
  if (unit == nullptr) return 0;
  const i32 x = element->x, y = element->y, w = element->w, h = element->h;
  DrawShape(&gScreenView, gGotoUnitShapes, kRowFrame, x, y, __LINE__, kModule);
  // The shape number is checked against the icon count before it is used as a frame.
  if (const EquipRec* own = GetUnitBaseEquip(unit); own != nullptr && own->shape < gUnitIconCount) {
    DrawUnitShape(x + w / 2 - 30, y, &gScreenView, gUnitIconShapes, own->shape, gCurrentPlayer != 0);
  }
  DrawTextInRect(unit->name, x - 40, y + h + 2, x + w + 40, y + h + 10, 1, kTextColour);
  char hex[24];
  std::snprintf(hex, sizeof hex, "%d,%d", unit->x, unit->y);
  DrawTextInRect(hex, x - 40, y + h + 12, x + w + 40, y + h + 22, 1, kTextColour);
  if (position == gGotoSelectedIndex) DrawFrameRect(x, y, x + w - 1, y + h - 1);
  const i32 flagWidth = GetShapeWidth(gBigFlagShapes, kFlagWidthFrame);
  DrawShape(&gScreenView, gBigFlagShapes, unit->nation, x - flagWidth / 2 - 5, y + 15, __LINE__, kModule);
  DrawUnitStrengthDigits(unit, x + 26, y + 3);
  DrawRowMarks(unit, element);
  return 0;
}

i32 GotoUnitDrawInfoPanel(ElementRec* element) {
  const UnitRec* unit = ChosenUnit();
  if (unit == nullptr) return 0;
  // Only the element's y is used; the columns are fixed screen positions, so moving the element
  // sideways would not move the text.
  for (const GotoInfoLineRec& line : FormGotoInfoLines(unit)) DrawOwnLine(line, element->y);
  return 0;
}

i32 GotoUnitDrawHotText(ElementRec* element) {
  DrawShape(&gScreenView, gGotoUnitShapes, kHotTextFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  // The hot text itself tells which button is hovered. As the test runs at each draw, choosing
  // another row updates the colour.
  const bool goInert = std::strcmp(gHotText, TempText(kGoText)) == 0 && !CanGoYN(ChosenUnit());
  DrawTextInRect(gHotText, element->x, element->y, element->x + element->w, element->y + element->h, 1,
                 goInert ? kWarningColour : kTextColour);
  return 0;
}

i32 GotoUnitButtonEnter(ElementRec* element) {
  switch (element->id) {
    case kGotoBackId: CopyText(gHotText, TempText(kBackText)); break;
    case kGotoLaterId: CopyText(gHotText, TempText(kLaterText)); break;
    case kGotoEarlierId: CopyText(gHotText, TempText(kEarlierText)); break;
    case kGotoGoId: CopyText(gHotText, TempText(kGoText)); break;
    default: gHotText[0] = '\0'; break;
  }
  RequestRedraw();
  return 0;
}

i32 GotoUnitButtonLeave(ElementRec* element) {
  gHotText[0] = '\0';
  // A press released elsewhere would leave the button looking pressed.
  element->value = 0;
  RequestRedraw();
  return 0;
}

i32 GotoUnitRowClick(ElementRec* element) {
  if (gGotoUnitTopRow == kNoGotoRow) return 0;  // no row is drawn, so none can be chosen
  const i32 position = gGotoUnitTopRow + static_cast<i32>(element->value);
  // A click on an empty row past the end of the list keeps the earlier choice.
  if (position >= 0 && position < static_cast<i32>(gUnitListCount)) gGotoSelectedIndex = static_cast<i16>(position);
  RequestRedraw();
  return 0;
}

i32 GotoUnitScroll(ElementRec* element) {
  const i32 count = gUnitListCount;
  if (element->state == 0) {
    // Stops when the last unit is in the bottom row: with 10 units the top goes from 5 to 6 but no
    // further. With fewer than four the left side is negative, so nothing moves. The chosen unit
    // stays the same even when it scrolls out of view.
    if (count - static_cast<i32>(kGotoRows) >= gGotoUnitTopRow + 1) ++gGotoUnitTopRow;
  } else if (gGotoUnitTopRow > 0) {
    --gGotoUnitTopRow;
  }
  element->value = 0;
  RequestRedraw();
  return 0;
}

i32 GotoUnitBack(ElementRec* /*element*/) {
  gSelectedUnit = gGotoReturnUnit;
  SwitchToMainGameScreen();
  return 0;
}

i32 GotoUnitGo(ElementRec* /*element*/) {
  UnitRec* unit = ChosenUnit();
  if (!CanGoYN(unit)) return 0;
  // A unit inside a container is reached through its carrier's screen. The main game screen is
  // entered first, then the carrier screen on top; gSelectedUnit is not set here.
  if (GetContainer(unit) != nullptr) {
    gCarrierFromGotoUnit = 1;
    SelectCarrierOfPlane(unit);
    SwitchToMainGameScreen();
    switchToScreen(gCarrierScreen, gCarrierScreenCount);
    return 0;
  }
  // The selection and the unit orders are set before the switch, so the game screen opens with
  // them in place.
  gSelectedUnit = unit;
  gUnitButtonsShown = 1;
  ShowSelectedUnit();
  SwitchToMainGameScreen();
  return 0;
}
