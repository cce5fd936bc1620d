/*
 * Lays out the deploy screen's two button columns, runs their clicks and shows their tool tips.
 * UpdateDeployButtons works out the enable flags of the right column from the selected unit. The
 * adjusting actions reach the unit through AdjustableUnit, which reads those flags, then change it
 * and have the flags worked out again. The flags therefore have to be refreshed whenever the
 * selection, the mode or the unit changes.
 */
#include "screens/deploybuttons.h"

#include <algorithm>

#include "editors/scenbuttons.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "screens/carrier.h"
#include "screens/deploy_state.h"
#include "screens/deployscr.h"
#include "screens/entrench.h"
#include "screens/gamescreen_state.h"
#include "screens/hottext_state.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "screens/menucmds.h"
#include "screens/placement.h"
#include "screens/purchase.h"
#include "screens/purchasescr.h"
#include "screens/tipsave.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/orderflags.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr i32 kLeftColumnX = 9, kRightColumnX = 580;
constexpr i32 kButtonTop = 107, kButtonPitch = 33;
constexpr i32 kButtonWidth = 50, kButtonHeight = 30;
constexpr u32 kAirLayerKey = 22, kCarrierCapKey = 30;  // entries of gHotKeys
constexpr u32 kAirLayerButton = 8, kCarrierCapButton = 20;
constexpr u8 kMaxUnitStrength = 15;
constexpr u8 kMaxExperienceLevel = 5;
constexpr u8 kEntrenchRoom = 5;  // above the terrain's own entrenchment
constexpr u8 kClassArmour = 1;
constexpr u8 kArmourEntrenchLimit = 2;
constexpr u32 kPurchaseFlag = 11, kQuitFlag = 21;

// The tip rectangle beside a button: right of a left button, left of a right one.
constexpr i32 kLeftTipGap = 58, kLeftTipEnd = 60, kRightTipGap = 14, kRightTipEnd = 2;
constexpr i32 kTipAbove = 5, kTipBelow = 7;

using Action = i32 (*)(ElementRec*);

// Indexed by button number, in step with gToolTipText and with the numbers SetUnitFlags passes to
// DeployFlagIndex. An entry that moves would get another button's tip and flag.
constexpr Action kActions[kDeployButtonCount] = {
    nullptr,  // save: set up by the program, which owns the load/save screen
    nullptr,  // load
    &DeployModeVictoryClick,
    &DeployModeDeployHexClick,
    &DeployModeNationClick,
    &DeployModeOwnerClick,
    &DeployModePlaceClick,
    &DeployModeSelectClick,
    &DeployAirLayerClick,
    &DeployRenameClick,
    &DeployNoAction,
    &DeployPurchaseClick,
    &DeployStrengthUp,
    &DeployStrengthDown,
    &DeployExperienceUp,
    &DeployExperienceDown,
    &DeployEntrenchUp,
    &DeployEntrenchDown,
    &DeployMountClick,
    &DeployNoAction,
    &DeployCarrierCapClick,
    nullptr,  // quit: set up by the program, which owns the reset and the main menu
};

// The left column has no flags, so the answer there is false. Testing k first also keeps
// DeployFlagIndex from wrapping below zero.
bool FlagSetYN(u32 k) { return k >= kDeployButtonsPerColumn && gDeployButtonEnabled[DeployFlagIndex(k)] != 0; }

// The selected unit when button k may adjust it: its flag set, mode 0, a unit selected.
UnitRec* AdjustableUnit(u32 k) {
  if (!FlagSetYN(k) || gDeployMode != kDeploySelectMove) return nullptr;
  return gDeploySelectedUnit;
}

// Needed after each change, since one step can bring the unit to a limit, such as strength 1,
// where a button has to go off.
void AfterAdjusting(UnitRec* unit) {
  UpdateDeployButtons(unit);
  gRedrawNeeded = 1;
}

// Gives 0xFF for a unit without equipment, which the comparisons with class constants then treat
// as no match.
u8 CurrentClass(const UnitRec* unit) {
  const EquipRec* e = GetCurEquip(unit);
  return e != nullptr ? e->unitClass : 0xFF;
}

u8 TerrainEntrenchment(const UnitRec* unit) {
  const u8 terrain = GetHexTerrain(unit->x, unit->y);
  return terrain < kTerrainCount ? gTerrainEntrenchment[terrain] : 0;
}

bool IsLandUnitYN(const UnitRec* unit) { return !IsShipYN(unit) && !IsPlaneYN(unit); }

// The strength the unit may reach: its equipment's maximum plus its experience level, a
// repairable ship only its equipment's maximum.
u32 StrengthLimit(const UnitRec* unit) {
  const EquipRec* e = GetCurEquip(unit);
  if (e == nullptr) return 0;
  // A maximum of 10 at experience level 3 gives 13, but 10 for a repairable ship.
  return IsRepairableShipYN(unit) ? e->maxStrength : u32{e->maxStrength} + unit->experienceLevel;
}

// The equipment a mount or dismount would change the unit to: its organic transport when on its
// own equipment, its own when mounted; 9999 embarked or without transport.
u16 MountTarget(const UnitRec* unit) {
  if (unit->mode == kModeOwn) return unit->mountEquip;
  if (unit->mode == kModeMounted) return unit->equip;
  return kNoEquip;
}

// Depends on where the unit stands: the equipment it would change to must be able to enter that
// hex's terrain. The cost is looked up for dry ground whatever the present conditions.
bool MountFlagYN(const UnitRec* unit) {
  const EquipRec* target = GetEquip(MountTarget(unit));
  return target != nullptr &&
         IsEnterableCostYN(GetMoveCost(target->moveMode, GetHexTerrain(unit->x, unit->y), kGroundDry));
}

// A fighter qualifies when it already covers a ship, so that it can be released, or when there is
// a ship it could cover. Other units qualify by having room to carry something.
bool CarrierCapFlagYN(UnitRec* unit) {
  if (CurrentClass(unit) == kClassFighter) return GetCapOf(unit) != nullptr || FindCapShips(unit);
  const EquipRec* e = GetCurEquip(unit);
  return e != nullptr && e->containerMax != 0;
}

// Expects the flags to be cleared beforehand: the entrenchment pair is written for land units
// only, so ships and planes keep the 0 from UpdateDeployButtons.
void SetUnitFlags(UnitRec* unit) {
  u8* f = gDeployButtonEnabled;
  f[DeployFlagIndex(12)] = unit->strength < StrengthLimit(unit) ? 1 : 0;
  f[DeployFlagIndex(13)] = unit->strength > 1 ? 1 : 0;
  f[DeployFlagIndex(14)] = unit->experienceLevel < kMaxExperienceLevel ? 1 : 0;
  f[DeployFlagIndex(15)] = unit->experienceLevel > 0 ? 1 : 0;
  if (IsLandUnitYN(unit)) {
    const u8 base = TerrainEntrenchment(unit);
    const bool room = unit->entrench < base + kEntrenchRoom;
    // DeployEntrenchUp does not look at the class, so this flag alone holds armour to an
    // entrenchment of 2.
    const bool armourLimit = unit->entrench >= kArmourEntrenchLimit && CurrentClass(unit) == kClassArmour;
    f[DeployFlagIndex(16)] = room && !armourLimit ? 1 : 0;
    // DeployEntrenchDown itself stops only at 0. This flag is what keeps the unit from going below
    // the terrain's own entrenchment.
    f[DeployFlagIndex(17)] = unit->entrench > base ? 1 : 0;
  }
  f[DeployFlagIndex(18)] = MountFlagYN(unit) ? 1 : 0;
  // CanSwitchTransportHereYN needs somewhere to put these two values, but only its yes or no is
  // used here.
  u8 mode = 0, air = 0;
  f[DeployFlagIndex(19)] = CanSwitchTransportHereYN(unit, &mode, &air) ? 1 : 0;
  f[DeployFlagIndex(20)] = CarrierCapFlagYN(unit) ? 1 : 0;
}

// Text drawn with its shadow through the clip viewport, as the shadowed texts draw it.
void DrawTipText(ViewportRec* clip, const char* text, i32 x, i32 y, bool dim) {
  constexpr u8 kBright = 3, kDim = 50, kBlack = 0;
  // With the other entries transparent, only the glyph pixels of index 0 are drawn, first in black
  // and then in the text colour.
  std::fill(std::begin(gTextColors), std::end(gTextColors), kGlyphTransparent);
  gTextColors[0] = kBlack;
  // DrawString takes positions relative to the viewport, while x and y are screen coordinates.
  const i32 dx = x - clip->x0, dy = y - clip->y0;
  // Four black copies surround the point one right and one down of the text. The coloured copy has
  // to come last to lie on top of them.
  DrawString(clip, dx, dy + 1, gCurrentFont, text, gTextColors);
  DrawString(clip, dx + 1, dy + 2, gCurrentFont, text, gTextColors);
  DrawString(clip, dx + 1, dy, gCurrentFont, text, gTextColors);
  DrawString(clip, dx + 2, dy + 1, gCurrentFont, text, gTextColors);
  gTextColors[0] = dim ? kDim : kBright;
  DrawString(clip, dx, dy, gCurrentFont, text, gTextColors);
}

bool OnDeployScreenYN() { return gDeployScreen != nullptr && gCurrentScreen == gDeployScreen; }

}  // namespace

void DefineDeployButton(ElementRec& e, u32 k) {
  const bool left = k < kDeployButtonsPerColumn;
  e.id = static_cast<i16>(3 + k);
  e.x = static_cast<i16>(left ? kLeftColumnX : kRightColumnX);
  // Button 13 is row 2 of the right column: 107 + 33 * 2 = 173. The pitch leaves 3 pixels between
  // buttons 30 high.
  e.y = static_cast<i16>(kButtonTop + kButtonPitch * static_cast<i32>(k % kDeployButtonsPerColumn));
  e.w = kButtonWidth;
  e.h = kButtonHeight;
  e.noShape = 'Y';
  e.noFill = 'Y';
  e.value = k;
  e.state = kDeployButtonReleased;
  e.onLeftDown = &CreateScenarioScreenStateButtonDown;
  // The same action serves the mouse release and the key. Only the two buttons tested below are
  // given a hotkey here.
  e.onLeftUp = kActions[k];
  e.onKey = kActions[k];
  e.onEnter = &ShowDeployToolTip;
  e.onLeave = &HideDeployToolTip;
  if (k == kAirLayerButton) e.hotKey = gHotKeys[kAirLayerKey];
  if (k == kCarrierCapButton) e.hotKey = gHotKeys[kCarrierCapKey];
}

ElementRec* GetDeployButton(u32 k) {
  if (gDeployScreen == nullptr || k >= kDeployButtonCount) return nullptr;
  return &gDeployScreen[kFirstDeployButtonElement + k];
}

// The unit may be null or still off the map, in which case only the purchase and quit flags are
// set. While a fighter waits for its ship all flags stay 0, which blocks the adjusting buttons.
void UpdateDeployButtons(UnitRec* unit) {
  std::fill(std::begin(gDeployButtonEnabled), std::end(gDeployButtonEnabled), u8{0});
  if (gDeployMode == kDeployCapShipChoice) return;
  gDeployButtonEnabled[DeployFlagIndex(kPurchaseFlag)] = 1;
  gDeployButtonEnabled[DeployFlagIndex(kQuitFlag)] = 1;
  if (unit != nullptr && unit->offMap == 0) SetUnitFlags(unit);
}

i32 ShowDeployToolTip(ElementRec* element) {
  const u32 k = element->value;
  if (k >= kDeployButtonCount) return 0;
  const char* text = gToolTipText[k];
  const i32 width = GetTextWidth(text);
  if (width == 0) return 0;
  const bool left = k < kDeployButtonsPerColumn;
  // For a text 100 wide, a left button at x 9 gets a tip from 67 to 169, and a right button at x
  // 580 one from 466 to 578.
  const i32 x0 = left ? element->x + kLeftTipGap : element->x - width - kRightTipGap;
  const i32 x1 = left ? element->x + width + kLeftTipEnd : element->x - kRightTipEnd;
  // The tip is placed about the button's middle: y 107 and height 30 give 122, so the tip runs
  // from 117 to 129.
  const i32 m = (2 * element->y + element->h) / 2;
  const i32 y0 = m - kTipAbove, y1 = m + kTipBelow;
  // The whole rectangle is saved, so hiding the tip leaves none of it behind.
  if (!SaveUnderTip(x0, y0, x1, y1)) return 0;
  // The text is clipped to the rectangle that was saved, so nothing is drawn where hiding the tip
  // could not restore it.
  ViewportRec clip{&gScreenBitmap, gHotTextLeft, gHotTextTop, gHotTextRight, gHotTextBottom};
  // Left buttons have no flag to test, so their tips are always bright.
  DrawTipText(&clip, text, x0, y0, !left && !FlagSetYN(k));
  OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight + 1, gHotTextBottom + 1);
  return 0;
}

i32 HideDeployToolTip(ElementRec* /*element*/) {
  // Another screen may have been entered while the tip was up, so the call passes on whether the
  // deploy screen is still the current one.
  RestoreUnderTip(OnDeployScreenYN());
  return 0;
}

i32 DeployModeVictoryClick(ElementRec* /*element*/) {
  EnterDeployMode(kDeployVictoryHexes);
  return 0;
}

i32 DeployModeDeployHexClick(ElementRec* /*element*/) {
  EnterDeployMode(kDeployDeployHexes);
  return 0;
}

i32 DeployModeNationClick(ElementRec* /*element*/) {
  EnterDeployMode(kDeployLayNations);
  return 0;
}

i32 DeployModeOwnerClick(ElementRec* /*element*/) {
  EnterDeployMode(kDeployHexOwners);
  return 0;
}

i32 DeployModePlaceClick(ElementRec* /*element*/) {
  EnterDeployMode(kDeployPlaceUndeployed);
  return 0;
}

i32 DeployModeSelectClick(ElementRec* /*element*/) {
  EnterDeployMode(kDeploySelectMove);
  return 0;
}

i32 DeployAirLayerClick(ElementRec* /*element*/) {
  gAirLayerShown = gAirLayerShown != 0 ? 0 : 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployRenameClick(ElementRec* /*element*/) {
  if (gDeploySelectedUnit == nullptr) return 0;
  // RenameCommand takes no unit, so the deploy screen's selection is handed over in gSelectedUnit.
  gSelectedUnit = gDeploySelectedUnit;
  RenameCommand();
  return 0;
}

i32 DeployPurchaseClick(ElementRec* element) {
  // Put back to rest before the screen changes, so that the button is not still drawn pressed on
  // return.
  element->state = kDeployButtonReleased;
  // The tip's pixels belong to this screen; the purchase screen draws over them.
  FreeHotTextSaveUnder();
  OpenPurchaseForPlacement();
  return 0;
}

i32 DeployStrengthUp(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  if (unit == nullptr || IsRepairableShipYN(unit)) return 0;
  const u32 next = u32{unit->strength} + 1;
  // The fixed cap holds even where the unit's own limit is higher: a maximum of 14 at level 3
  // allows 17, but the strength stops at 15.
  if (next > StrengthLimit(unit) || next > kMaxUnitStrength) return 0;
  unit->strength = static_cast<u8>(next);
  AfterAdjusting(unit);
  return 0;
}

i32 DeployStrengthDown(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  // Strength must not reach 0, because a slot with strength 0 counts as empty and the unit would
  // vanish from the table scans.
  if (unit == nullptr || unit->strength <= 1) return 0;
  --unit->strength;
  AfterAdjusting(unit);
  return 0;
}

i32 DeployExperienceUp(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  if (unit == nullptr || unit->experienceLevel >= kMaxExperienceLevel) return 0;
  ++unit->experienceLevel;
  AfterAdjusting(unit);
  return 0;
}

i32 DeployExperienceDown(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  if (unit == nullptr || unit->experienceLevel == 0) return 0;
  --unit->experienceLevel;
  AfterAdjusting(unit);
  return 0;
}

i32 DeployEntrenchUp(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  if (unit == nullptr || !IsLandUnitYN(unit)) return 0;
  if (unit->entrench + 1 >= TerrainEntrenchment(unit) + kEntrenchRoom) return 0;
  ++unit->entrench;
  AfterAdjusting(unit);
  return 0;
}

i32 DeployEntrenchDown(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  if (unit == nullptr || unit->entrench == 0) return 0;
  --unit->entrench;
  AfterAdjusting(unit);
  return 0;
}

i32 DeployMountClick(ElementRec* element) {
  UnitRec* unit = AdjustableUnit(element->value);
  if (unit == nullptr) return 0;
  if (CanToggleMountYN(unit)) {
    MountOrDiveCommand(unit);
  } else {
    DebugPrint("Can NOT mount.\n");
  }
  // The new equipment can have another class, maximum strength and movement mode, and the flags
  // depend on all three.
  UpdateDeployButtons(unit);
  return 0;
}

i32 DeployCarrierCapClick(ElementRec* element) {
  // Does not go through AdjustableUnit, so select mode is not required here, only the flag and a
  // selected unit.
  UnitRec* unit = gDeploySelectedUnit;
  if (!FlagSetYN(element->value) || unit == nullptr) return 0;
  // The deck shows gSelectedUnit, which after a side change may be another side's unit or none.
  if (CurrentClass(unit) == kClassCarrier) {
    gSelectedUnit = unit;
    OpenCarrierScreen();
    return 0;
  }
  if (CurrentClass(unit) != kClassFighter) return 0;
  // The click works as a toggle for fighters. One on cover is released; otherwise a single
  // possible ship is taken at once, and several start the mode in which the player chooses.
  if (GetCapOf(unit) != nullptr) {
    RemoveFromCap(unit);
  } else if (FindCapShips(unit)) {
    if (CountCapShips() == 1) {
      DebugPrint("You're on cap, chump.\n");
      // Entry 0 of both lists comes from the FindCapShips call just above, so nothing may refill
      // them in between.
      AddToCap(gCapCandidates[0], unit, gCapCandidateSlots[0]);
    } else {
      DebugPrint("Multiple possibilities...\n");
      BeginCapShipChoice();
    }
  }
  UpdateDeployButtons(unit);
  gRedrawNeeded = 1;
  return 0;
}

i32 DeployNoAction(ElementRec* /*element*/) { return 0; }

void OpenPurchaseForPlacement() {
  ResetPurchaseScreen();
  // The reset above runs even when the purchase screen has not been built; only the switch is
  // skipped.
  if (gPurchaseScreen != nullptr) switchToScreen(gPurchaseScreen, gPurchaseScreenCount);
}
