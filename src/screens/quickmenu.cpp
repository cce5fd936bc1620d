/*
 * Builds the pop-up order menu and turns a click or hot key on one of its buttons into a command
 * for gSelectedUnit. Each button carries its order number in the element's value, and drawing,
 * titles and clicks all start from that number. Availability has two layers: the predicates on the
 * unit decide whether a button exists and can act, while gUnitActionEnabled decides whether it is
 * dimmed. Pointer handlers pass the title to the title box through the shared gHotText and
 * gQuickMenuTipColour. The shapes must be loaded before the screen is defined, because every size
 * comes from them.
 */
#include "screens/quickmenu.h"

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/deployscr.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/menucmds.h"
#include "world/orderflags.h"
#include "world/units.h"

ElementRec* gQuickMenuScreen = nullptr;
u32 gQuickMenuScreenCount = 0;
u8 gQuickMenuTipColour = kQuickTipEnabled;

namespace {

constexpr const char* kModule = "quickmenu";

// Frames of ctrlbar.shp: the orders, the same dimmed, the window and the title box.
constexpr i32 kDimmedFrames = 12, kWindowFrame = 24, kTitleFrame = 25;
// Offsets from the window's top left corner. Order 8 lands in column 8 % 6 = 2 of the bottom row,
// at x0 + 24 + 80 and y0 + 85.
constexpr i32 kButtonsPerRow = 6, kButtonPitch = 40, kButtonX = 24, kTopRowY = 50, kBottomRowY = 85;
constexpr i16 kPanelId = 0, kTitleId = 1, kBackdropId = 15;
constexpr u8 kTitleShadow = 0;

// gHotKeys entries of the buttons of values 8, 9 and 10.
constexpr u32 kFirstKeyedOrder = kActionEmbarkOrDebark;
// Order 8 takes gHotKeys[28], order 9 entry 29 and order 10 entry 30, so these three entries must
// stay consecutive and in order.
constexpr u32 kFirstOrderHotKey = 28;

// Titles: gMenuText entries, by order.
constexpr u32 kOrderTitles[kQuickMenuOrders - 1] = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
// These replace the table's title when the unit's state turns the order round, as when a mounted
// unit would dismount.
constexpr u32 kDismountTitle = 35, kDiveTitle = 36, kSurfaceTitle = 37, kDebarkTitle = 33;
constexpr u32 kCarrierTitle = 38, kOntoCapTitle = 39, kOffCapTitle = 40;
constexpr u32 kCloseTitle = 21;  // a gTempText entry

// An entry out of range or not loaded gives an empty string, so callers never receive null from
// here.
const char* MenuText(u32 n) { return n < kMenuTextCapacity && gMenuText[n] != nullptr ? gMenuText[n] : ""; }

// Returns 0xFF when there is no unit or no equipment record, so callers can compare classes
// without checking for either.
u8 ClassOf(const UnitRec* unit) {
  const EquipRec* equip = unit != nullptr ? GetCurEquip(unit) : nullptr;
  return equip != nullptr ? equip->unitClass : 0xFF;
}

bool IsFighterAboardYN(const UnitRec* unit) {
  return ClassOf(unit) == kClassFighter && unit->containerSlot != kNoSlot;
}

// Needs a non-null unit. A submarine's title follows its submerged flag and its mode is ignored;
// other classes go by whether they are mounted.
u32 MountTitle(const UnitRec* unit) {
  if (ClassOf(unit) == kClassSubmarine) return unit->submerged != 0 ? kSurfaceTitle : kDiveTitle;
  return unit->mode == kModeMounted ? kDismountTitle : kOrderTitles[kActionMountOrDive];
}

// A fighter already flying cover has a slot in capOfSlot and is offered the way off it; one
// without a slot is offered the way on.
u32 CarrierOrCapTitle(const UnitRec* unit) {
  const u8 unitClass = ClassOf(unit);
  if (unitClass == kClassCarrier) return kCarrierTitle;
  if (unitClass == kClassFighter) return unit->capOfSlot != kNoSlot ? kOffCapTitle : kOntoCapTitle;
  return kOrderTitles[kActionCarrierOrCap];
}

// Key and left click share one handler, which reads the order from value, so both obey the same
// checks.
void DefineButton(ElementRec& e, u32 order, i32 x, i32 y, i32 w, i32 h) {
  SetElementBox(e, static_cast<i16>(kQuickMenuFirstButtonId + order), x, y, w, h);
  e.value = order;
  e.onDraw = &QuickMenuButtonDraw;
  e.onLeftUp = &QuickMenuButtonClick;
  e.onKey = &QuickMenuButtonClick;
  e.onEnter = &QuickMenuButtonEnter;
  e.onLeave = &QuickMenuButtonLeave;
  if (order >= kFirstKeyedOrder && order <= kActionCarrierOrCap) e.hotKey = gHotKeys[kFirstOrderHotKey + order - kFirstKeyedOrder];
}

// Runs the order; true when the menu is left as the order left it (closed, another screen, or
// still open after a refused disband), false when the game screen is to come back.
bool RunOrder(u32 order) {
  // Orders that return at once leave the screen as the command set it. Those that break have acted
  // in place, so the menu is closed for them here. False asks the caller to switch screens,
  // provided the menu is still showing.
  switch (order) {
    case kActionReplacements: ReplacementsCommand(); return true;
    case kActionEliteReplacements: EliteReplacementsCommand(); return true;
    case kActionUpgrade: UpgradeCommand(); return false;
    case kActionDisband: DisbandCommand(); return true;
    case kActionRename: RenameCommand(); break;
    case kActionResupply: ResupplyCommand(); return true;
    case kActionUndo: UndoCommand(); break;
    case kActionMountOrDive: MountOrDiveCommand(gSelectedUnit); break;
    case kActionEmbarkOrDebark: EmbarkOrDebarkCommand(); break;
    case kActionRepair: RepairCommand(); return true;
    case kActionCarrierOrCap: CarrierOrCapCommand(); return false;
    default: return true;
  }
  // Closing after the command lets QuickMenuClose see the unit's new state and deselect it if it
  // is done or has no strength left.
  QuickMenuClose();
  return true;
}

}  // namespace

// With no unit selected the carrier order is hidden, while the other orders are still shown.
bool QuickMenuButtonShownYN(const UnitRec* unit, u32 order) {
  if (order != kActionCarrierOrCap) return true;
  return unit != nullptr && (IsRepairableShipYN(unit) || ClassOf(unit) == kClassFighter);
}

bool QuickMenuButtonActsYN(const UnitRec* unit, u32 order) {
  if (!QuickMenuButtonShownYN(unit, order)) return false;
  // A fighter aboard keeps its undo button on screen, but the button has no title and ignores
  // clicks. Its carrier order is likewise drawn and inert.
  return !((order == kActionCarrierOrCap || order == kActionUndo) && unit != nullptr && IsFighterAboardYN(unit));
}

const char* QuickMenuTitle(const UnitRec* unit, u32 order) {
  // This test must come first: it keeps the order within range and gives null for buttons that do
  // nothing, which the enter handler shows as an empty title box.
  if (order >= kQuickMenuOrders || !QuickMenuButtonActsYN(unit, order)) return nullptr;
  // The title table has 11 entries for 12 orders, so the close order has to return before any
  // lookup in it.
  if (order == kActionCloseMenu) return TempText(kCloseTitle);
  if (unit == nullptr) return MenuText(kOrderTitles[order]);
  switch (order) {
    case kActionMountOrDive: return MenuText(MountTitle(unit));
    case kActionEmbarkOrDebark: return MenuText(unit->mode == kModeEmbarked ? kDebarkTitle : kOrderTitles[order]);
    case kActionCarrierOrCap: return MenuText(CarrierOrCapTitle(unit));
    default: return MenuText(kOrderTitles[order]);
  }
}

void DefineQuickUnitMenuScreen() {
  ElementRec* e = AllocateScreen(kQuickMenuElements, __LINE__, kModule);
  const u8* shapes = gQuickUnitMenuShapes;
  const i32 w = GetShapeWidth(shapes, kWindowFrame);
  const i32 h = GetShapeHeight(shapes, kWindowFrame);
  // Centres the window on the screen; the panel, title and button positions are all derived from
  // this corner.
  const i32 x0 = kScreenWidth / 2 - w / 2;
  const i32 y0 = kScreenHeight / 2 - h / 2;
  SetElementBox(e[0], kPanelId, x0, y0, w + 1, h + 1);
  e[0].onDraw = &QuickMenuPanelDraw;
  e[0].onRightUp = &QuickMenuClose;
  SetElementBox(e[1], kTitleId, x0 + 22, y0 + 16, GetShapeWidth(shapes, kTitleFrame), GetShapeHeight(shapes, kTitleFrame));
  e[1].onDraw = &QuickMenuTitleDraw;
  const i32 bw = GetShapeWidth(shapes, 0);
  const i32 bh = GetShapeHeight(shapes, 0);
  for (u32 order = 0; order < kQuickMenuOrders; ++order) {
    const i32 column = static_cast<i32>(order) % kButtonsPerRow;
    const i32 y = order < static_cast<u32>(kButtonsPerRow) ? kTopRowY : kBottomRowY;
    // Button elements start at index 2, so here an element's index equals its id. The backdrop
    // breaks that match: it has index 14 but id 15.
    DefineButton(e[2 + order], order, x0 + kButtonX + kButtonPitch * column, y0 + y, bw, bh);
  }
  // A click outside the window closes it.
  SetElementBox(e[14], kBackdropId, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  e[14].onLeftUp = &QuickMenuClose;
  e[14].onRightUp = &QuickMenuClose;
  gQuickMenuScreen = e;
  gQuickMenuScreenCount = kQuickMenuElements;
}

i32 QuickMenuClose(ElementRec* /*element*/) {
  // A set gPlaneCarrier means the menu was opened for a plane from the carrier screen. The carrier
  // becomes the selected unit again before the pointer is cleared, and its action flags are
  // recomputed because they last described the plane.
  if (gPlaneCarrier != nullptr) {
    gSelectedUnit = gPlaneCarrier;
    gPlaneCarrier = nullptr;
    gCarrierSelectedSlot = kNoCarrierSlot;
    UpdateUnitActionFlags(gSelectedUnit);
    switchToScreen(gCarrierScreen, gCarrierScreenCount);
    return 0;
  }
  // Deselecting comes before the switch, so the game screen does not open with a spent or
  // destroyed unit still selected.
  if (gSelectedUnit != nullptr && (gSelectedUnit->done != 0 || gSelectedUnit->strength == 0)) DeselectUnit();
  SwitchToMainGameScreen();
  return 0;
}

i32 QuickMenuPanelDraw(ElementRec* element) {
  DrawShape(&gScreenView, gQuickUnitMenuShapes, kWindowFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 QuickMenuTitleDraw(ElementRec* element) {
  DrawShape(&gScreenView, gQuickUnitMenuShapes, kTitleFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  const i32 x0 = element->x, y0 = element->y, x1 = element->x + element->w, y1 = element->y + element->h;
  // The text is drawn twice: first in the shadow colour, then one pixel right and down in the tip
  // colour, so the shadow shows at the upper left.
  DrawTextInRect(gHotText, x0, y0, x1, y1, 1, kTitleShadow);
  DrawTextInRect(gHotText, x0 + 1, y0 + 1, x1 + 1, y1 + 1, 1, gQuickMenuTipColour);
  return 0;
}

i32 QuickMenuButtonDraw(ElementRec* element) {
  const u32 order = element->value;
  if (order >= kQuickMenuOrders || !QuickMenuButtonShownYN(gSelectedUnit, order)) return 0;
  // The dimmed icons follow the normal ones in the same order: order 3 uses frame 3 when enabled
  // and 3 + 12 = 15 when not.
  const i32 frame = static_cast<i32>(order) + (gUnitActionEnabled[order] != 0 ? 0 : kDimmedFrames);
  DrawShape(&gScreenView, gQuickUnitMenuShapes, frame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 QuickMenuButtonEnter(ElementRec* element) {
  const u32 order = element->value;
  // Cleared first so that a button without a title does not keep the previous button's text.
  gHotText[0] = '\0';
  if (const char* title = QuickMenuTitle(gSelectedUnit, order); title != nullptr) CopyText(gHotText, title);
  gQuickMenuTipColour = order < kQuickMenuOrders && gUnitActionEnabled[order] != 0 ? kQuickTipEnabled : kQuickTipDisabled;
  gRedrawNeeded = 1;
  return 0;
}

i32 QuickMenuButtonLeave(ElementRec* /*element*/) {
  gHotText[0] = '\0';
  gRedrawNeeded = 1;
  return 0;
}

i32 QuickMenuButtonClick(ElementRec* element) {
  const u32 order = element->value;
  if (order >= kQuickMenuOrders || !QuickMenuButtonActsYN(gSelectedUnit, order)) return 0;
  // Handled ahead of the enabled flag and the selection test, so the menu can be closed even with
  // no unit selected.
  if (order == kActionCloseMenu) return QuickMenuClose();
  if (gUnitActionEnabled[order] == 0 || gSelectedUnit == nullptr) return 0;
  // A command may already have opened another screen; switching then would throw that screen away.
  // The switch below is made only if the menu is still current.
  if (RunOrder(order) || gCurrentScreen != gQuickMenuScreen) return 0;
  if (IsGameModeYN(kModeScenarioEditor)) {
    SwitchToDeployScreen();
  } else {
    SwitchToMainGameScreen();
  }
  return 0;
}
