// What the purchase screen's elements draw, and its statistic table.
#include <cstdio>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/panels.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/purchasescr.h"
#include "world/availability.h"
#include "world/equipavail.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "purchase";
constexpr i32 kBackgroundFrame = 0, kHelpPanelFrame = 1, kNationPanelFrame = 2, kOwnedStripFrame = 3;
constexpr i32 kGridFrame = 4, kTransportTileFrame = 5, kStatsHeaderFrame = 6, kEditorOverlayFrame = 7;
// Each constant is the frame of its page's first class button, and the element's value is added to
// it. Land values 0 to 7 give frames 8 to 15, sea and air values 0 to 8 give 16 to 24.
constexpr i32 kLandClassFrames = 8, kSeaAirClassFrames = 16;
// These index gPurchaseShapes. The toggle and marker frames below use the same numbers 25 to 28
// but index gButtonShapes, so the two sets are not interchangeable.
constexpr i32 kTargetSoftFrame = 26, kTargetHardFrame = 25, kTargetAirFrame = 27, kTargetNavalFrame = 28;
constexpr i32 kTransportableOneFrame = 30, kTransportableOtherFrame = 29;
constexpr i32 kToggleOnFrame = 25, kToggleOffFrame = 26, kMarkerOnFrame = 27, kMarkerOffFrame = 28;
constexpr i32 kGridX = 166, kGridY = 139, kOwnedX = 166, kOwnedY = 65, kNationX = 37, kNationY = 65;
constexpr i32 kEditorOverlayX = 166, kEditorOverlayY = 19;
constexpr i32 kIconHalf = 30;          // icons are drawn this far left of a tile's middle
constexpr u8 kColour = 3, kWarning = 50;
constexpr u32 kStackingClasses = 22;  // stacking.shp marks per colour group
constexpr u32 kColourGroups = 4;
constexpr u8 kTransportMarkClass = 8, kCarrierMarkClass = 11;
constexpr u8 kDigitPlayers = 3;       // digit sets exist for players 0..2
constexpr u32 kFifth = 5;
constexpr u8 kSpecialNone = 0, kSpecialHidden = 1, kSpecialEditorOnlyMark = 14;
constexpr i32 kSpecialLineStep = 10;
constexpr i32 kStatTextDy = 6, kNumberHeight = 10;

// Number fields of the statistic table.
enum StatNumberField : u8 {
  // StatNumber switches on these values. For attack and defence rows the table's field member is
  // instead an index 0 to 4 into AttackOf or DefenceOf.
  kFuel, kMove, kInitiative, kAmmo, kRange, kSpot, kContainer,
};

// The columns are id, x, y, width, height, kind, field, text offset dx and help entry. The first
// row is element 71 at 161,294, 49 by 19, with its price drawn 20 right of the element's left edge
// and help entry 77. An element finds its row by its value, not its id, so reordering rows changes
// which array element gets which field.
constexpr StatFieldRec kStatFields[kStatFieldCount] = {
    {71, 161, 294, 49, 19, StatKind::kPrice, 0, 20, 77},
    {72, 161, 313, 49, 19, StatKind::kNumber, kFuel, 28, 78},
    {73, 161, 351, 49, 19, StatKind::kTargetType, 0, 28, 278},
    {74, 161, 370, 49, 19, StatKind::kNumber, kMove, 28, 80},
    {75, 161, 389, 200, 19, StatKind::kMoveClass, 0, 33, 259},
    {76, 161, 408, 200, 40, StatKind::kSpecials, 0, 33, 100},
    {77, 211, 313, 49, 19, StatKind::kNumber, kAmmo, 28, 96},
    {78, 211, 294, 49, 19, StatKind::kNumber, kInitiative, 28, 83},
    {79, 211, 332, 49, 19, StatKind::kNumber, kRange, 28, 97},
    {80, 211, 351, 49, 19, StatKind::kNumber, kSpot, 28, 82},
    {81, 211, 370, 49, 19, StatKind::kNumber, kContainer, 28, 99},
    {82, 261, 294, 54, 19, StatKind::kAttack, 0, 33, 84},
    {83, 261, 313, 54, 19, StatKind::kAttack, 1, 33, 85},
    {84, 261, 332, 54, 19, StatKind::kAttack, 2, 33, 86},
    {85, 261, 351, 54, 19, StatKind::kAttack, 3, 33, 87},
    {86, 261, 370, 54, 19, StatKind::kAttack, 4, 33, 88},
    {87, 316, 294, 54, 19, StatKind::kDefence, 0, 33, 89},
    {88, 316, 313, 54, 19, StatKind::kDefence, 1, 33, 90},
    {89, 316, 332, 54, 19, StatKind::kDefence, 2, 33, 91},
    {90, 316, 351, 54, 19, StatKind::kDefence, 3, 33, 92},
    {91, 316, 370, 54, 19, StatKind::kDefence, 4, 33, 93},
    {92, 161, 332, 49, 19, StatKind::kTransportable, 0, 28, 275},
};

// Falls back to player 0 when gCurrentPlayer is out of range, so the result can index the
// per-player arrays.
u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }
bool Facing() { return gCurrentPlayer != 0; }

void Draw(const void* shapes, i32 frame, i32 x, i32 y) { DrawShape(&gScreenView, shapes, frame, x, y, __LINE__, kModule); }

void DrawNumber(i32 value, i32 x, i32 y, u8 colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  DrawTextInRect(text, x, y, x + GetTextWidth(text), y + kNumberHeight, 0, colour);
}

void DrawIcon(u32 equip, i32 x, i32 y) {
  const EquipRec* e = GetEquip(equip);
  if (e == nullptr || gUnitIconShapes == nullptr) return;
  DrawUnitShape(x, y, &gScreenView, gUnitIconShapes, e->shape, Facing());
}

// stacking.shp's mark of a class in the colour group of the player on turn.
void DrawMark(u8 unitClass, i32 x, i32 y) {
  // The colour groups lie in reverse order in the shapes. Class 11 in group 1 gives (4 - 1 - 1) *
  // 22 + 11 = 55, while group 3 starts at frame 0. A colour outside the four groups falls back to
  // frame 0.
  const u32 group = GetPlayerFlagColor(Player());
  const u32 frame = group < kColourGroups ? (kColourGroups - 1 - group) * kStackingClasses + unitClass : 0;
  if (IsStackingFrameYN(frame)) DrawUnitShape(x, y, &gScreenView, gStackingShapes, static_cast<i32>(frame), Facing());
}

void DrawToggle(const ElementRec* e, bool on) { Draw(gButtonShapes, on ? kToggleOnFrame : kToggleOffFrame, e->x, e->y); }

// Maps a tile of the owned strip to a unit through the player's scroll position: with top 2, tile
// 3 is list entry 5. The list holds slots, not pointers, so the unit is looked up afresh, and one
// whose strength has dropped to 0 since the list was built gives null.
const UnitRec* ListedUnit(u32 row) {
  const u32 at = gOwnedListTop[Player()] + row;
  if (row >= gUnitListCount || at >= gUnitListCount) return nullptr;
  const UnitRec* unit = GetUnit(gUnitList[at], Player());
  return unit != nullptr && unit->strength != 0 ? unit : nullptr;
}

void DrawStrengthDigits(const UnitRec* unit, i32 x, i32 y) {
  // Strength 1 is frame 0, so strength 0 would ask for frame -1, and players past 2 have no digit
  // set to index.
  if (unit->owner >= kDigitPlayers || unit->strength == 0) return;
  u8* const* sets = unit->slot >= kFirstAuxSlot ? gAuxStrengthDigitShapes[unit->owner] : gStrengthDigitShapes[unit->owner];
  const u8* digits = sets[unit->done != 0 ? 1 : 0];
  if (digits != nullptr) Draw(digits, unit->strength - 1, x, y);
}

void DrawText(const char* text, i32 x, i32 y, i32 w, i32 h, bool centre) {
  DrawTextInRect(text, x, y, x + w, y + h, centre ? 1 : 0, kColour);
}

// Gives an empty string, not null, for no equipment or a missing name, so callers can measure and
// draw the result without a test.
const char* EquipName(i32 equip) {
  const EquipRec* e = equip >= 0 ? GetEquip(static_cast<u32>(equip)) : nullptr;
  return e != nullptr && e->name != nullptr ? e->name : "";
}

// The frames do not follow the type numbers (0 is 26, 1 is 25), hence the switch. Type 3 and
// anything above it share the naval frame.
i32 TargetTypeFrame(u8 type) {
  switch (type) {
    case 0: return kTargetSoftFrame;
    case 1: return kTargetHardFrame;
    case 2: return kTargetAirFrame;
    default: return kTargetNavalFrame;
  }
}

// The order of this array gives the field numbers 0 to 4 in the kAttack rows their meaning, so the
// two must change together; DefenceOf is tied to the kDefence rows in the same way. An index past
// the end gives 0.
i32 AttackOf(const EquipRec& e, u8 j) {
  const u8 values[] = {e.attackSoft, e.attackHard, e.attackAir, e.attackSea, e.attackSub};
  return j < std::size(values) ? values[j] : 0;
}

i32 DefenceOf(const EquipRec& e, u8 j) {
  const u8 values[] = {e.defendGround, e.defendAir, e.defendAssault, e.defendTorpedo, e.defendDepthCharge};
  return j < std::size(values) ? values[j] : 0;
}

// Skipped specials take no line: for values 0, 5, 14, 7 the name of 5 goes at y and that of 7 at y
// + 10. A special without a name still uses up its line.
void DrawSpecials(const EquipRec& e, i32 x, i32 y) {
  for (u8 special : e.specials) {
    if (special == kSpecialNone || special == kSpecialHidden || special == kSpecialEditorOnlyMark) continue;
    const char* name = special < kSpecialNameCapacity && gSpecialNames[special] != nullptr ? gSpecialNames[special] : "";
    DrawText(name, x, y, GetTextWidth(name), kNumberHeight, false);
    y += kSpecialLineStep;
  }
}

}  // namespace

const StatFieldRec& StatFieldOf(const ElementRec* element) {
  return kStatFields[element->value < kStatFieldCount ? element->value : 0];
}

i32 StatNumber(u32 equip, u8 field) {
  const EquipRec* e = GetEquip(equip);
  if (e == nullptr) return 0;
  switch (field) {
    case kFuel: return e->maxFuel;
    case kMove: return e->maxMove;
    case kInitiative: return e->initiative;
    case kAmmo: return e->maxAmmo;
    case kRange: return e->range;
    case kSpot: return e->spotRange;
    case kContainer: return e->containerMax;
    default: return 0;
  }
}

// With no equipment or transportable 0 this gives 275, the same entry the table holds for the
// kTransportable row.
u16 TransportableHelp(i32 equip) {
  const EquipRec* e = equip >= 0 ? GetEquip(static_cast<u32>(equip)) : nullptr;
  if (e == nullptr || e->transportable == 0) return 275;
  return e->transportable == 1 ? 276 : 277;
}

// Types 0 and 1 map crosswise: 0 gives 279 and 1 gives 278, which also serves when no equipment is
// shown.
u16 TargetTypeHelp(i32 equip) {
  const EquipRec* e = equip >= 0 ? GetEquip(static_cast<u32>(equip)) : nullptr;
  if (e == nullptr || e->targetType == 1) return 278;
  if (e->targetType == 0) return 279;
  return e->targetType == 2 ? 280 : 281;
}

i32 PurchaseScreenDrawBackground(ElementRec*) {
  Draw(gPurchaseShapes, kBackgroundFrame, 0, 0);
  if (IsGameModeYN(kModeScenarioEditor)) Draw(gPurchaseShapes, kEditorOverlayFrame, kEditorOverlayX, kEditorOverlayY);
  return 0;
}

// Runs as the element's draw callback and also straight from SetPurchaseHelpLine, outside a full
// redraw. That is why it copies its own rectangle to the visible screen at the end.
i32 PurchaseScreenDrawHelpLine(ElementRec* e) {
  // Leaving the screen frees the shapes and sets the pointer to null, and a help text set after
  // that must not draw from them.
  if (gPurchaseShapes == nullptr) return 0;
  // The panel is repainted even when the text is empty, since that is what wipes the previous
  // text.
  Draw(gPurchaseShapes, kHelpPanelFrame, e->x, e->y);
  if (gHelpLineText[0] != '\0') {
    i32 next = 0;
    DrawWrappedText(e->x, e->y + 5, e->x + e->w, e->y + e->h, gHelpLineColor, gHelpLineText, 0, kAlignCentre, &next);
  }
  OffscreenToPrimary(e->x, e->y, e->x + e->w + 1, e->y + e->h + 1);
  return 0;
}

i32 PurchaseScreenDrawClassButton(ElementRec* e) {
  const bool land = gPurchaseSeaAirPage == 0;
  // The ninth button has no land class; without this test value 8 would give frame 16, the first
  // of the sea and air page.
  if (land && e->value >= kTransportMarkClass) return 0;
  Draw(gPurchaseShapes, static_cast<i32>(e->value) + (land ? kLandClassFrames : kSeaAirClassFrames), e->x + 35, e->y - 1);
  return 0;
}

i32 PurchaseScreenDrawClassMarker(ElementRec* e) {
  // On the sea and air page, whose first class is 9, value 2 stands for class 11. Class 8 gets no
  // marker, which leaves the ninth row blank on the land page.
  const u32 c = gPurchasePageFirstClass + e->value;
  if (c == kTransportMarkClass) return 0;
  Draw(gButtonShapes, c == gPurchaseClass ? kMarkerOnFrame : kMarkerOffFrame, e->x, e->y);
  return 0;
}

i32 PurchaseScreenDrawPageToggle(ElementRec* e) {
  DrawToggle(e, gPurchaseSeaAirPage == 0);
  return 0;
}

i32 PurchaseScreenDrawCoreToggle(ElementRec* e) {
  DrawToggle(e, gPurchaseCore == 1);
  return 0;
}

i32 PurchaseScreenDrawStatsToggle(ElementRec* e) {
  DrawToggle(e, gStatsShowUnit == 1);
  return 0;
}

i32 PurchaseScreenDrawSideSwitch(ElementRec* e) {
  // The toggle has two positions, so it is drawn for players 0 and 1 only; player 2, whom
  // NextSideInEditor can reach in debug mode, gets none.
  if (!IsGameModeYN(kModeScenarioEditor) || gCurrentPlayer > 1) return 0;
  DrawToggle(e, gCurrentPlayer == 1);
  return 0;
}

i32 PurchaseScreenDrawDoneButton(ElementRec* e) {
  return IsGameModeYN(kModeScenarioEditor) ? PurchaseScreenDrawButton(e) : 0;
}

i32 PurchaseScreenDrawEquipTile(ElementRec* e) {
  // Tile 0 paints the panel behind all six tiles, so it has to be drawn before the others or it
  // would cover their icons. The owned strip, the flags and the transport tiles work the same way.
  if (e->value == 0) Draw(gPurchaseShapes, kGridFrame, kGridX, kGridY);
  const u32 at = gBuyableTop + e->value;
  if (at >= gBuyableCount || gBuyableList[at] >= gEquipCount) return 0;
  const u32 equip = gBuyableList[at];
  DrawIcon(equip, e->x + e->w / 2 - kIconHalf, e->y);
  const EquipRec& rec = gEquipment[equip];
  if (rec.unitClass >= kClassFirstPlane && rec.unitClass < kClassAirTransport && rec.transportable > 0)
    DrawMark(kCarrierMarkClass, e->x - 5, e->y - 17);
  // Both tests are needed: scrolling shifts gPurchaseGridSelection even with nothing chosen, and
  // can bring it from 255 onto tile 0.
  if (e->value == gPurchaseGridSelection && gPurchaseSelectedEquip >= 0)
    DrawFrameRect(e->x + 2, e->y + 2, e->x + e->w - 2, e->y + e->h);
  return 0;
}

i32 PurchaseScreenDrawOwnedEquipment(ElementRec* e) {
  if (e->value == 0) Draw(gPurchaseShapes, kOwnedStripFrame, kOwnedX, kOwnedY);
  const UnitRec* unit = ListedUnit(e->value);
  if (unit == nullptr) return 0;
  const EquipRec* current = GetCurEquip(unit);
  if (current == nullptr) return 0;
  if (gUnitIconShapes != nullptr) DrawUnitShape(e->x + e->w / 2 - kIconHalf, e->y, &gScreenView, gUnitIconShapes, current->shape, Facing());
  DrawStrengthDigits(unit, e->x + 25, e->y);
  if (IsPlaneYN(unit) && current->transportable != 0) DrawMark(kCarrierMarkClass, e->x - 7, e->y - 17);
  // Compared as signed because PurchaseScreenScrollOwned can push the row below 0 when the chosen
  // unit scrolls out of view; -1 then matches no tile.
  if (static_cast<i32>(e->value) == gPurchaseSelectedRow) DrawFrameRect(e->x + 1, e->y + 2, e->x + e->w, e->y + e->h + 3);
  if (unit->mountEquip != kNoEquip) DrawMark(kTransportMarkClass, e->x - 15, e->y - 20);
  DrawExperienceStarsRow(unit, e->x + e->w / 2 + 46, e->y + 7);
  return 0;
}

i32 PurchaseScreenDrawNationFlag(ElementRec* e) {
  if (e->value == 0) Draw(gPurchaseShapes, kNationPanelFrame, kNationX, kNationY);
  const u32 p = Player();
  if (e->value >= gScenario.nationCount[p] || e->value >= kMaxNationsPerPlayer) return 0;
  Draw(gBigFlagShapes, gScenario.nations[e->value][p], e->x, e->y);
  if (e->value == gPurchaseNationTab) DrawFrameRect(e->x, e->y, e->x + e->w, e->y + e->h);
  return 0;
}

i32 PurchaseScreenDrawTransportTile(ElementRec* e) {
  if (e->value == 0) Draw(gPurchaseShapes, kTransportTileFrame, e->x, e->y);
  if (gPurchaseWithTransport != 1 || e->value >= gTransportChoiceCount) return 0;
  DrawIcon(gTransportChoiceList[e->value], e->x + e->w / 2 - kIconHalf, e->y);
  if (static_cast<i16>(e->value) == gPurchaseTransportChoice) DrawFrameRect(e->x, e->y, e->x + e->w, e->y + e->h);
  return 0;
}

i32 PurchaseScreenDrawStatsHeader(ElementRec* e) {
  // Refreshes gStatsEquip and gStatsTransportEquip from the current choice. The statistic fields
  // only read these, so this must run before them in a redraw or they would show the previous
  // choice.
  UpdateStatsEquip();
  Draw(gPurchaseShapes, kStatsHeaderFrame, e->x, e->y);
  // The header shows the equipment even while gStatsShowUnit turns the fields over to its
  // transport.
  if (gStatsEquip < 0) return 0;
  DrawText(EquipName(gStatsEquip), e->x, e->y + 5, e->w, 10, true);
  DrawIcon(static_cast<u32>(gStatsEquip), e->x + e->w / 2 - kIconHalf, e->y + 15);
  return 0;
}

i32 PurchaseScreenDrawTransportPanel(ElementRec* e) {
  UpdateStatsEquip();
  if (gPurchaseWithTransport != 1 || gStatsTransportEquip < 0) return 0;
  DrawIcon(static_cast<u32>(gStatsTransportEquip), e->x + e->w / 2 - kIconHalf, e->y + 10);
  DrawText(EquipName(gStatsTransportEquip), e->x, e->y, e->w, 10, true);
  return 0;
}

i32 PurchaseScreenDrawSlotCounters(ElementRec*) {
  const u32 p = Player();
  // The editor shows the prestige the scenario gives the player at the start, play shows the
  // current amount.
  const i32 prestige = IsGameModeYN(kModeScenarioEditor) ? gScenario.startPrestige[p] : gPrestige[p];
  struct CounterRec {
    i32 value, x, y;
  };
  const CounterRec counters[] = {{static_cast<i32>(CountFreeCoreSlots(kSlotLandCore)), 527, 308},
                                 {static_cast<i32>(CountFreeCoreSlots(kSlotNavalCore)), 527, 324},
                                 {static_cast<i32>(CountFreeAuxSlots()), 591, 316},
                                 {prestige, 567, 348}};
  for (const CounterRec& c : counters) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", c.value);
    DrawTextInRect(text, c.x, c.y, c.x + GetTextWidth(text), c.y + kNumberHeight, 1, kColour);
  }
  return 0;
}

i32 PurchaseScreenDrawCost(ElementRec* e) {
  const bool upgrade = e->value != 0;
  const u16 price = GetPurchaseCost(upgrade);
  if (price == kNotPossible) return 0;
  // An upgrade is compared with the player's prestige here: a price of 120 warns at 119 but not at
  // 120. For a purchase CanBuySelectedEquipYN decides.
  const bool warn = upgrade ? gPrestige[Player()] < price : !CanBuySelectedEquipYN();
  DrawNumber(price, e->x, e->y + 11, warn ? kWarning : kColour);
  return 0;
}

i32 PurchaseScreenDrawStatField(ElementRec* element) {
  const StatFieldRec& f = StatFieldOf(element);
  const i32 shown = GetStatsEquip();
  const EquipRec* e = shown >= 0 ? GetEquip(static_cast<u32>(shown)) : nullptr;
  if (e == nullptr) return 0;
  const i32 x = element->x + f.dx, y = element->y + kStatTextDy;
  char text[24];
  switch (f.kind) {
    case StatKind::kPrice: {
      // Full strength times the multiple, plus a fifth outside upgrade mode: 10 * 12 = 120 becomes
      // 144. The division drops the remainder, so 99 becomes 99 + 19 = 118.
      u32 price = u32{e->maxStrength} * e->prestigeMultiple;
      if (gPurchaseUpgradeMode == 0) price += price / kFifth;
      DrawNumber(static_cast<i32>(price), x, y, kColour);
      break;
    }
    case StatKind::kNumber: DrawNumber(StatNumber(static_cast<u32>(shown), f.field), x, y, kColour); break;
    case StatKind::kTransportable:
      if (e->transportable != 0)
        Draw(gPurchaseShapes, e->transportable == 1 ? kTransportableOneFrame : kTransportableOtherFrame, x, element->y);
      break;
    case StatKind::kTargetType: Draw(gPurchaseShapes, TargetTypeFrame(e->targetType), x, element->y); break;
    case StatKind::kMoveClass:
      if (e->moveMode < kMoveTypeCount) DrawText(gMoveTypeNames[e->moveMode], x, y, GetTextWidth(gMoveTypeNames[e->moveMode]), kNumberHeight, false);
      break;
    case StatKind::kSpecials: DrawSpecials(*e, x, y); break;
    case StatKind::kAttack:
      // Both formats take one integer, and IsBracketedAttackYN gets the same index as AttackOf, so
      // the brackets belong to the value printed.
      std::snprintf(text, sizeof text, IsBracketedAttackYN(e, f.field) ? "[%d]" : "%d", AttackOf(*e, f.field));
      DrawText(text, x, y, GetTextWidth(text), kNumberHeight, false);
      break;
    case StatKind::kDefence: DrawNumber(DefenceOf(*e, f.field), x, y, kColour); break;
  }
  return 0;
}
