/*
 * Drives the command buttons from set-up through hovering, clicking and drawing, on the game
 * screen and on the two pop-up menus alike. An element carries its button number in value and its
 * column in textStyle. MenuButtonNumber turns that value into the button really meant, since the
 * left column doubles as unit orders. A click passes several gates, flips a toggle's record,
 * animates or asks for a redraw, and then runs the command. Hovering saves the pixels under a tip,
 * and leaving or clicking puts them back, so at most one tip is held at a time.
 */
#include "screens/menubar.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_state.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/heap.h"
#include "engine/resources.h"
#include "engine/vfx.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "net/netgame_state.h"
#include "platform/timers.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/hottext_state.h"
#include "screens/mapview_state.h"
#include "screens/menucmds.h"
#include "screens/purchase_state.h"
#include "world/endstate.h"
#include "world/orderflags.h"
#include "world/turnchange.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "menubar";

// Function keys sit at or above kVirtualKeyCodeBase, which is how MenuButtonHotKey tells them from
// the small hot-key table indexes in the same array.
constexpr u32 kKeyF1 = kVirtualKeyCodeBase + 0x70;
constexpr u32 kKeyF2 = kVirtualKeyCodeBase + 0x71;
constexpr u32 kKeyF3 = kVirtualKeyCodeBase + 0x72;

// Per button: a hot-key table entry, a function key's code, or 0 for none.
constexpr u32 kButtonKeys[kMenuButtons] = {
    17, 18, kKeyF2, kKeyF1, 19, kKeyF3, 20, 0,  0,  0,  23,  // left column
    0,  0,  24,     25,     0,  0,      0,  26, 27, 21, 22,  // right column
    0,  0,  0,      0,      0,  0,      0,  0,  28, 29, 30,  // unit orders
};

// Buttons that are on at start-up (21 follows the air layer).
constexpr u32 kOnAtStart[] = {0, 1, 2, 3, 6, 10, 11, 13, 14, 15, 16, 18, 29};
// Only these flip their on field when clicked. Another button keeps its start-up value, which then
// merely fixes the direction of its press animation.
constexpr u32 kToggles[] = {7, 11, 12, 13, 14, 15, 16, 17, 20, 21};
// Buttons 11 to 21 form the right column. Both 0 to 10 and the unit orders 22 to 32 belong to the
// left one.
constexpr u32 kFirstRightButton = 11, kLastRightButton = 21;
constexpr u32 kButtonsPerColumn = 11;

// Commands that still answer on the other player's network turn, after the scenario and on the
// strategic map.
constexpr u32 kOffTurnCommands[] = {4, 8, 13, 17};
constexpr u32 kRevealedMapCommands[] = {9, 20, 21};
constexpr u32 kStrategicCommands[] = {14, 20, 21};
// Turned off in hot-seat and network games.
constexpr u32 kNotSharedCommands[] = {0, 1, 2, 3, 11, 12, 15, 16};
constexpr u32 kMessageCommand = 8, kFogCommand = 12, kNextUnitCommand = 18;

// The pop-up menus.
constexpr i16 kPopUpTop = 68;
constexpr i16 kPopUpHeight = 411;
constexpr i16 kLeftPopUpWidth = 80;
constexpr i16 kRightButtonX = 575, kLeftButtonX = 3;
constexpr i16 kCloseAreaId = 15;
constexpr i16 kLeftPopUpFirstId = 1, kRightPopUpFirstId = 12;
constexpr i32 kCloseAreaHeight = 479;
constexpr i32 kRightCloseAreaWidth = 587;

// The press animation.
constexpr i32 kLeftColumnTrim = 6;
constexpr i32 kIconShift = 3;
// With a last frame of 4 the wait is limited to (4 + 2) * 20 = 120 ms.
constexpr u32 kPressExtraSteps = 2;  // the loop's limit beyond the frames themselves

bool IsLeftColumnYN(const ElementRec* element) { return element->textStyle == kMenuLeft; }

const u8* IconOf(u32 button) { return button < kMenuButtons ? gMenuButtonShapes[button].shapes : nullptr; }

// Icons are drawn 3 pixels outward from their element's box, to the left in the left column and to
// the right in the right one.
i32 IconX(const ElementRec* element) { return IsLeftColumnYN(element) ? element->x - kIconShift : element->x + kIconShift; }

void ClearEnables() { std::memset(gMenuButtonEnables, 0, sizeof gMenuButtonEnables); }

// The numbers index gMenuButtonEnables unchecked, so a list may hold only commands below
// kMenuCommands; a unit order would write past the array.
template <std::size_t N>
void SetEnables(const u32 (&commands)[N], u8 value) {
  for (u32 c : commands) gMenuButtonEnables[c] = value;
}

bool HotSeatOrNetworkYN() { return gHotSeatOn != 0 || gNetworkGame != 0; }

bool OnGameScreenYN() { return gMainGameScreen != nullptr && gCurrentScreen == gMainGameScreen; }

// The pop-up pointers are null until their screens are defined, so without the first test a null
// current screen would count as a pop-up.
bool OnPopUpMenuYN() {
  return gCurrentScreen != nullptr && (gCurrentScreen == gLeftMenuScreen || gCurrentScreen == gRightMenuScreen);
}

// May the button be used now: a command by its enable, an order by its flag.
// The buttons that change only what the map shows; during a computer turn no other command runs,
// so a key let through in the computer-only demo cannot load, quit or end the turn under it.
bool IsDisplayToggleYN(u32 button) {
  // The fog, supply and weather toggles fall to the default, so MenuButtonClick refuses them while
  // gAiTurnRunning is set.
  switch (button) {
    case kMenuAnimations:
    case kMenuAiMoves:
    case kMenuHexGrid:
    case kMenuTerrainOnly:
    case kMenuStrength:
    case kMenuStrategicMap:
    case kMenuAirLayer: return true;
    default: return false;
  }
}

// Unit orders use their own table from 0, so button 25 reads gUnitActionEnabled[3]. The number is
// not checked here; callers first reject kMenuButtons and above.
bool IsButtonUsableYN(u32 button) {
  if (button < kMenuCommands) return gMenuButtonEnables[button] != 0;
  return gUnitActionEnabled[button - kFirstUnitOrder] != 0;
}

// The column stored in textStyle is what IsLeftColumnYN and the column test in MenuButtonClick
// read later. No hotKey is set here.
void SetUpButtonCallbacks(ElementRec& e, u32 value, u32 row, u8 column) {
  e.state = static_cast<u8>(row);
  e.value = value;
  e.textStyle = column;
  e.onDraw = &MenuButtonDraw;
  e.onEnter = &MenuShowHotText;
  e.onLeave = &MenuRemoveHotText;
  e.onLeftUp = &MenuButtonClick;
  e.onKey = &MenuButtonClick;
}

i32 IconWidth(u32 button) { return IconOf(button) != nullptr ? GetShapeWidth(IconOf(button), 0) : 0; }
i32 IconHeight(u32 button) { return IconOf(button) != nullptr ? GetShapeHeight(IconOf(button), 0) : 0; }

void DefinePopUpPanel(ElementRec& panel, i32 x, i32 w, u32 column) {
  SetElementBox(panel, 0, x, kPopUpTop, w, kPopUpHeight);
  panel.onDraw = &MenuPopUpShown;
  panel.value = column;
}

// Fills elements 1 to 11 of a pop-up block, between the panel at 0 and the close area at 12. Rows
// are spaced by the height of icon 0, while each box takes the height of icon 1.
void DefinePopUpButtons(ElementRec* e, u32 firstButton, i16 firstId, i32 x, i32 w, u8 column) {
  const i32 h = IconHeight(0);
  for (u32 k = 0; k < kButtonsPerColumn; ++k) {
    ElementRec& b = e[1 + k];
    SetElementBox(b, static_cast<i16>(firstId + k), x, kPopUpTop + static_cast<i32>(k) * h, w, IconHeight(1));
    SetUpButtonCallbacks(b, firstButton + k, k, column);
  }
}

// Merely moving the pointer into this area closes the menu, because the close callback hangs on
// onEnter.
void DefineCloseArea(ElementRec& e, i32 x, i32 w, u32 column) {
  SetElementBox(e, kCloseAreaId, x, 0, w, kCloseAreaHeight);
  e.onEnter = &MenuPopUpClose;
  e.value = column;
}

// Draws a frame of the button's icon inside the rectangle and copies the rectangle out.
void ShowPressFrame(ElementRec* element, u32 button, const RectRec& r, u8 frame) {
  // Drawing positions are relative to the clip's corner, hence the subtraction of r.left and r.top
  // in the next call.
  ViewportRec clip{&gScreenBitmap, r.left, r.top, r.right, r.bottom};
  DrawShape(&clip, IconOf(button), frame, IconX(element) - r.left, element->y - r.top, __LINE__, kModule);
  OffscreenToPrimary(r.left, r.top, r.right + 1, r.bottom + 1);
}

}  // namespace

// Needs gAirLayerShown to hold its starting value already, as button 21 copies it.
void InitMenuButtons() {
  std::memset(gMenuButtons, 0, sizeof gMenuButtons);
  for (u32 b = 0; b < kMenuButtons; ++b) {
    gMenuButtons[b].menu = b >= kFirstRightButton && b <= kLastRightButton ? kMenuRight : kMenuLeft;
    gMenuButtons[b].enabled = 1;
  }
  for (u32 b : kOnAtStart) gMenuButtons[b].on = 1;
  gMenuButtons[kMenuAirLayer].on = gAirLayerShown;
  for (u32 b : kToggles) gMenuButtons[b].toggle = 1;
}

// Starts with everything allowed and then narrows it down. The order matters: the off-turn and
// strategic cases return with their own lists, while the later rules only take commands away.
void UpdateMenuButtonEnables() {
  std::memset(gMenuButtonEnables, 1, sizeof gMenuButtonEnables);
  if (gNetworkGame != 0 && gLocalPlayer != gCurrentPlayer) {
    ClearEnables();
    SetEnables(kOffTurnCommands, 1);
    return;
  }
  // There is no return here: the strategic map below replaces this list with its own, and
  // otherwise the remaining rules still apply to it.
  if (gMapRevealed != 0) {
    ClearEnables();
    SetEnables(kRevealedMapCommands, 1);
  }
  if (gStrategicMapOn != 0) {
    ClearEnables();
    SetEnables(kStrategicCommands, 1);
    // Fog is decided apart from the strategic list, because it stays barred when two people share
    // the game by hot seat or network.
    gMenuButtonEnables[kFogCommand] = HotSeatOrNetworkYN() ? 0 : 1;
    return;
  }
  if (gNetworkGame == 0 && (gPlayers[0].computer != 0 || gPlayers[1].computer != 0))
    gMenuButtonEnables[kMessageCommand] = 0;
  if (HotSeatOrNetworkYN()) SetEnables(kNotSharedCommands, 0);
  // With no next unit, or only the selected one, cycling would change nothing.
  const UnitRec* next = DetermineNextCycled();
  if (next == nullptr || next == gSelectedUnit) gMenuButtonEnables[kNextUnitCommand] = 0;
}

// While gUnitButtonsShown is set, left values 0 to 10 move up by 22, so value 3 stands for order
// 25. Right-column values and values that are already orders come back unchanged, and a value out
// of range gives kMenuButtons, which callers must test before indexing.
u32 MenuButtonNumber(const ElementRec* element) {
  const u32 value = element->value;
  if (value >= kMenuButtons) return kMenuButtons;
  if (value < kButtonsPerColumn && gMenuButtons[value].menu == kMenuLeft && gUnitButtonsShown != 0)
    return value + kFirstUnitOrder;
  return value;
}

// Button 2 returns its function-key code directly, while button 0 holds index 17 and returns
// gHotKeys[17]. An index beyond the table counts as no key.
u32 MenuButtonHotKey(u32 button) {
  if (button >= kMenuButtons) return 0;
  const u32 key = kButtonKeys[button];
  if (key == 0 || key >= kVirtualKeyCodeBase) return key;
  return key < kHotKeyCount ? gHotKeys[key] : 0;
}

// The row is the value modulo 11, so command 14 and order 25 both get row 3. The shared callbacks
// are set first and then cut back, so the order of the steps matters.
void SetUpMenuButtonElement(ElementRec& element, u32 value) {
  const u8 column = value < kMenuButtons ? gMenuButtons[value].menu : kMenuLeft;
  SetUpButtonCallbacks(element, value, value % kButtonsPerColumn, column);
  if (value >= kFirstUnitOrder) {
    // The key-only orders are never drawn or pointed at; only their keys reach them.
    element.onDraw = nullptr;
    element.onEnter = nullptr;
    element.onLeave = nullptr;
    element.onLeftUp = nullptr;
  } else if (column == kMenuLeft) {
    element.onRightUp = &GameMapRightClick;
  }
  element.hotKey = MenuButtonHotKey(value);
  // Replaces the key callback set above, leaving it null for a button without a key.
  element.onKey = element.hotKey != 0 ? &MenuButtonClick : nullptr;
}

void DefineRightMenuScreen() {
  ElementRec* e = AllocateScreen(kMenuPopUpElements, __LINE__, kModule);
  const i32 w = IconWidth(1);
  DefinePopUpPanel(e[0], kScreenWidth - w, w + 1, kMenuRight);
  DefinePopUpButtons(e, kFirstRightButton, kRightPopUpFirstId, kRightButtonX, w + 1, kMenuRight);
  DefineCloseArea(e[12], 0, kRightCloseAreaWidth, kMenuRight);
  gRightMenuScreen = e;
  gRightMenuScreenCount = kMenuPopUpElements;
}

void DefineLeftMenuScreen() {
  ElementRec* e = AllocateScreen(kMenuPopUpElements, __LINE__, kModule);
  DefinePopUpPanel(e[0], 0, kLeftPopUpWidth, kMenuLeft);
  DefinePopUpButtons(e, 0, kLeftPopUpFirstId, kLeftButtonX, IconWidth(1), kMenuLeft);
  // The close area begins 4 pixels beyond the width of icon 0 and reaches the right edge of the
  // screen.
  const i32 x = IconWidth(0) + 4;
  DefineCloseArea(e[12], x, kScreenWidth - x, kMenuLeft);
  gLeftMenuScreen = e;
  gLeftMenuScreenCount = kMenuPopUpElements;
}

i32 MenuButtonDraw(ElementRec* element) {
  const u32 b = MenuButtonNumber(element);
  if (b >= kMenuButtons) return 0;
  const MenuButtonRec& rec = gMenuButtons[b];
  // The toggle test matters: several plain commands also have on set from start-up and must still
  // be drawn with frame 0.
  const bool showOn = rec.toggle != 0 && rec.on != 0 && rec.menu == element->textStyle;
  const i32 frame = showOn ? gMenuButtonShapes[b].lastFrame : 0;
  DrawShape(&gScreenView, IconOf(b), frame, IconX(element), element->y, __LINE__, kModule);
  return 0;
}

// Blocks until the frames have played. Going down starts at the last frame and going up starts at
// 0; this loop only shows gAnimStepFrame and leaves stepping it to the timer ticks.
void MenuButtonAnimate(ElementRec* element, u32 down) {
  // The rectangle is inclusive, so x 575 with width 60 ends at 634. It is then trimmed in the left
  // column and held inside the screen.
  RectRec r{element->x, element->y, element->x + element->w - 1, element->y + element->h - 1};
  if (IsLeftColumnYN(element)) r.right -= kLeftColumnTrim;
  if (r.right > kScreenWidth - 1) r.right = kScreenWidth - 1;
  const u32 b = MenuButtonNumber(element);
  if (b >= kMenuButtons || IconOf(b) == nullptr) return;
  const u8 last = gMenuButtonShapes[b].lastFrame;
  gAnimStepDown = down != 0 ? 1 : 0;
  gAnimStepLast = last;
  gAnimStepFrame = down != 0 ? last : 0;
  if (StartMenuSlideTimer(&gMenuPressTimerId, kMenuPressStepMs) == 0) {
    DebugPrint("Unable to get timer\n");
    return;
  }
  // The ticks only come while the queue is peeked, so the wait runs them itself; it takes no
  // window message and gives up once the frames should long have been shown.
  gAnimStepRunning = 1;
  const u32 start = timeGetTime();
  const u32 limit = (static_cast<u32>(last) + kPressExtraSteps) * kMenuPressStepMs;
  while (gAnimStepRunning != 0 && gProgramRunning != 0) {
    ShowPressFrame(element, b, r, gAnimStepFrame);
    RunDueTimers();
    // Unsigned subtraction stays right when timeGetTime wraps round. Leaving at the limit also
    // keeps limit - elapsed below from underflowing.
    const u32 elapsed = timeGetTime() - start;
    if (elapsed >= limit) break;
    if (gAnimStepRunning == 0) break;
    const u32 untilTick = MsUntilNextTimer();
    WaitUntilTime(timeGetTime(), untilTick < limit - elapsed ? untilTick : limit - elapsed);
  }
  // A tick may have changed the frame just before the loop ended, so the current one is shown once
  // more.
  ShowPressFrame(element, b, r, gAnimStepFrame);
  gAnimStepRunning = 0;
  timeKillEvent(gMenuPressTimerId);
  gMenuPressTimerId = 0;
}

// The tip goes first, since restoring its saved pixels later would paint old contents over the
// pressed button.
i32 MenuButtonClick(ElementRec* element) {
  MenuRemoveHotText(element);
  if (gMenuBarEnabled == 0 || gPurchasedUnit != nullptr) {
    DebugPrint("Ignoring menu button.\n");
    return 0;
  }
  const u32 value = element->value;
  if (value >= kMenuButtons) {
    DebugPrint("Menu error: I got a %u (%u)\n", value, value);
    return 0;
  }
  // This test and the next use the record of the element's own value, not of the unit order it may
  // stand for; from MenuButtonNumber on, the order counts.
  if (gMenuButtons[value].menu != element->textStyle) return 0;
  if (gMenuButtons[value].enabled == 0) {
    if (gPendingClickHook != nullptr) gPendingClickHook();
    return 0;
  }
  const u32 b = MenuButtonNumber(element);
  if (gAiTurnRunning != 0 && !IsDisplayToggleYN(b)) return 0;
  if (!IsButtonUsableYN(b)) return 0;
  MenuButtonRec& rec = gMenuButtons[b];
  // The flip comes before the animation, which reads the new state: a toggle just switched on
  // plays up to its last frame, and one switched off plays down to 0.
  if (rec.toggle != 0) rec.on = rec.on != 0 ? 0 : 1;
  if (gAnimationsOn == 0 || (OnGameScreenYN() && gSideBarsOn == 0))
    gRedrawNeeded = 1;
  else
    MenuButtonAnimate(element, rec.on == 0 ? 1 : 0);
  // Nothing after this may touch the screen once the command has left it, so the pop-up is closed
  // only when the game screen stays.
  if (RunMenuCommand(b)) return 0;  // the command left the game screen
  if (gSideBarsOn == 0 && OnPopUpMenuYN()) switchToScreen(gMainGameScreen, gMainGameScreenCountNoBars);
  return 0;
}

// Runs as the panel's draw callback, so showing a pop-up is what makes its buttons, tips and close
// area respond.
i32 MenuPopUpShown(ElementRec* /*element*/) {
  gMenuBarEnabled = 1;
  return 0;
}

i32 MenuPopUpClose(ElementRec* /*element*/) {
  if (gMenuBarEnabled != 0) switchToScreen(gMainGameScreen, gMainGameScreenCountNoBars);
  return 0;
}

namespace {

constexpr u8 kTipColour = 3, kTipGreyed = 50, kTipShadow = 0;
constexpr i32 kTipOffsetX = 60;
constexpr i32 kLeftTipPanel = 17, kRightTipPanel = 68, kLeftTipPanel1 = 69, kOtherTipPanel = 70;
// These names lie past the 33 button names in gMenuText and replace a button's own name according
// to the selected unit.
constexpr u32 kMenuNameSubmarineSurfaced = 36, kMenuNameSubmarineSubmerged = 37, kMenuNameDismount = 35;
constexpr u32 kMenuNameDebark = 33;
constexpr u32 kMountOrDiveButton = 29, kEmbarkButton = 30;
constexpr u32 kReplacementsButton = 22, kEliteReplacementsButton = 23;

// The state words' options, in the order of the toggles that show one.
struct ToggleWordRec {
  u32 button;
  bool (*on)();
};
constexpr ToggleWordRec kToggleWords[] = {
    {kMenuAnimations, [] { return gAnimationsOn != 0; }},   {kMenuAiMoves, [] { return gShowAiMovesOn != 0; }},
    {kMenuFogOfWar, [] { return gFogOfWarOn != 0; }},        {kMenuHexGrid, [] { return gHexGridOn != 0; }},
    {kMenuSupplyRule, [] { return gSupplyRuleOn != 0; }},    {kMenuWeatherRule, [] { return gWeatherRuleOn != 0; }},
    {kMenuStrength, [] { return gUnitStrengthShown != 0; }}, {kMenuStrategicMap, [] { return gStrategicMapOn != 0; }},
    {kMenuAirLayer, [] { return gAirLayerShown != 0; }},
};

const char* MenuName(u32 index) {
  return index < kMenuTextCapacity && gMenuText[index] != nullptr ? gMenuText[index] : "";
}

// The submarine test precedes the mounted one, so a submarine gets a surfaced or submerged name
// whatever its mode. With no unit selected, the button keeps its own name.
u32 MenuNameIndex(u32 button) {
  const UnitRec* unit = gSelectedUnit;
  if (button == kEmbarkButton && unit != nullptr && unit->mode == kModeEmbarked) return kMenuNameDebark;
  if (button != kMountOrDiveButton || unit == nullptr) return button;
  const EquipRec* equip = GetCurEquip(unit);
  if (equip != nullptr && equip->unitClass == kClassSubmarine)
    return unit->submerged != 0 ? kMenuNameSubmarineSubmerged : kMenuNameSubmarineSurfaced;
  return unit->mode == kModeMounted ? kMenuNameDismount : button;
}

// The panel art of the tip: by column and by the player on turn.
i32 TipPanelFrame(bool left) {
  if (gCurrentPlayer == 0) return left ? kLeftTipPanel : kRightTipPanel;
  if (gCurrentPlayer == 1 && left) return kLeftTipPanel1;
  return kOtherTipPanel;
}

void ForgetHoverRepeat() {
  gHoverRepeatElement = nullptr;
  gHoverRepeatActive = 0;
}


bool IsTipScreenYN() { return OnGameScreenYN() || OnPopUpMenuYN(); }

// Text in one colour inside the clip viewport, at screen position (x, y).
void DrawTipText(ViewportRec* clip, const char* text, i32 x, i32 y, u8 colour) {
  // Every glyph colour but index 0 is made transparent, so the text leaves the panel visible
  // behind it.
  std::memset(gTextColors, kGlyphTransparent, sizeof gTextColors);
  gTextColors[0] = colour;
  DrawString(clip, x - clip->x0, y - clip->y0, gCurrentFont, text, gTextColors);
}

}  // namespace

void FormMenuHotText(const ElementRec* element, u32 button, char* out, std::size_t size) {
  const bool left = IsLeftColumnYN(element);
  const char* lead = left || gCurrentPlayer == 1 ? " " : "  ";
  int n = std::snprintf(out, size, "%s%s", lead, MenuName(MenuNameIndex(button)));
  // snprintf returns the length it wanted, which can exceed the buffer. The check stops further
  // appends then, as size - n would wrap to a huge value.
  auto append = [&](const char* format, auto... args) {
    if (n < 0 || static_cast<std::size_t>(n) >= size) return;
    n += std::snprintf(out + n, size - static_cast<std::size_t>(n), format, args...);
  };
  if ((button == kReplacementsButton || button == kEliteReplacementsButton) && gSelectedUnit != nullptr) {
    u32 experience = 0, cost = 0;
    if (ComputeReplacements(gSelectedUnit, &experience, &cost, button == kEliteReplacementsButton) != 0)
      append(" (%u)", cost);
  }
  for (const ToggleWordRec& t : kToggleWords) {
    if (t.button == button) append("%s", gOnOffText[t.on() ? 0 : 1]);
  }
  append("%s", left ? "  " : " ");
}

i32 MenuShowHotText(ElementRec* element) {
  MenuRemoveHotText(nullptr);
  ForgetHoverRepeat();
  // MenuRemoveHotText keeps its saved pixels while the bar is disabled, so returning here also
  // prevents overwriting a bitmap still held.
  if (gMenuBarEnabled == 0 || gPurchasedUnit != nullptr) return 0;
  const u32 b = MenuButtonNumber(element);
  if (b >= kMenuButtons) return 0;
  const u8 colour = IsButtonUsableYN(b) ? kTipColour : kTipGreyed;
  char text[kHotTextSize];
  FormMenuHotText(element, b, text, sizeof text);
  const bool left = IsLeftColumnYN(element);
  const i32 panel = TipPanelFrame(left);
  const i32 t = GetTextWidth(text);
  // A left tip starts 60 pixels right of its element, and a right tip ends just inside it. With a
  // text width of 80, x 3 gives 63 to 143 and x 575 gives 495 to 576.
  const i32 x0 = left ? element->x + kTipOffsetX : element->x - t;
  const i32 x1 = left ? x0 + t : element->x + 1;
  // Left art is aligned by its right end: art 100 wide with text 80 wide starts 20 pixels before
  // x0, and the clip cuts off that part.
  const i32 artX = left ? x0 - (GetShapeWidth(gButtonShapes, kLeftTipPanel) - t) : x0;
  const i32 y0 = (2 * element->y + element->h) / 2 - 5;
  const i32 bottom = y0 + GetShapeHeight(gButtonShapes, kLeftTipPanel) + 1;
  // What is saved, drawn and restored is the tip's own rectangle, kept inside the frame.
  const i32 left0 = x0 < 0 ? 0 : x0, top0 = y0 < 0 ? 0 : y0;
  const i32 right0 = x1 > kScreenWidth - 1 ? kScreenWidth - 1 : x1;
  const i32 bottom0 = bottom > kScreenHeight - 1 ? kScreenHeight - 1 : bottom;
  if (right0 < left0 || bottom0 < top0) return 0;
  const i32 w = right0 - left0 + 1, h = bottom0 - top0 + 1;
  u8* pixels = static_cast<u8*>(MemAlloc(static_cast<u32>(w * h), __LINE__, kModule));
  if (pixels == nullptr) {
    DebugPrint("The Button HotText is dying.\n");
    return 0;
  }
  gHotTextLeft = left0;
  gHotTextTop = top0;
  gHotTextRight = right0;
  gHotTextBottom = bottom0;
  // The bitmap and view records hold the last valid coordinates, not sizes, hence w - 1 and h - 1.
  gHotTextSaveBitmap = {pixels, w - 1, h - 1};
  gHotTextSaveView = {&gHotTextSaveBitmap, 0, 0, w - 1, h - 1};
  // Must come before any drawing, or the tip itself would be saved as background.
  CopyViewportRect(&gScreenView, left0, top0, &gHotTextSaveView, 0, 0, -1);
  ViewportRec clip{&gScreenBitmap, left0, top0, right0, bottom0};
  DrawShape(&clip, gButtonShapes, panel, artX - left0, y0 - top0, __LINE__, kModule);
  // The shadow lies one pixel right and down and is drawn first, so the coloured text covers it.
  DrawTipText(&clip, text, x0 + 1, y0 + 3, kTipShadow);
  DrawTipText(&clip, text, x0, y0 + 2, colour);
  OffscreenToPrimary(left0, top0, right0 + 1, bottom0 + 1);
  return 0;
}

i32 MenuRemoveHotText(ElementRec* /*element*/) {
  if (gHotTextSaveBitmap.pixels == nullptr) return 0;
  ForgetHoverRepeat();
  if (gMenuBarEnabled == 0) return 0;
  // On any other screen the saved pixels no longer match what is shown, so they are freed without
  // being copied back.
  if (IsTipScreenYN()) {
    CopyViewportRect(&gHotTextSaveView, 0, 0, &gScreenView, gHotTextLeft, gHotTextTop, -1);
    OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight + 1, gHotTextBottom + 1);
  }
  FreeHotTextSaveUnder();
  return 0;
}

// The null pointer marks that no tip is held, which makes a second call harmless.
void FreeHotTextSaveUnder() {
  if (gHotTextSaveBitmap.pixels == nullptr) return;
  Freemem(gHotTextSaveBitmap.pixels, __LINE__, kModule);
  gHotTextSaveBitmap.pixels = nullptr;
}
