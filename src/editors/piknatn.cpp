/*
 * Lets the user choose the nations of one player by clicking flags, and edits gScenario.nations
 * and nationCount directly. DefinePickNationScreen lays out the panel, the OK button and the
 * flags, and hangs the handlers on them. A flag click adds or removes its nation and asks for a
 * redraw, which frames the flags found in the list. Hovering writes into the help box at once, and
 * OK returns to the create-scenario screen. DefinePickNationScreen must have run before the screen
 * pointer is used.
 */
#include "editors/piknatn.h"

#include <cstring>

#include "editors/crtscn.h"
#include "editors/scenbuttons.h"
#include "editors/scenedit_state.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

ElementRec* gPickNationScreen = nullptr;
u32 gPickNationScreenCount = 0;

namespace {

constexpr const char* kModule = "piknatn";
constexpr i32 kPanelX = 320, kPanelY = 52;
constexpr i32 kPanelFrame = 17;
constexpr i32 kCaptionFrame = 12;
constexpr i32 kCaptionX = 336, kCaptionY = 65;
constexpr i32 kHelpFrame = 2;
constexpr i32 kOkX = 520, kOkY = 314;
constexpr i32 kFlagW = 30, kFlagH = 21;
constexpr i32 kFlagsPerRow = 5;
constexpr i32 kFirstRowX = 382, kFirstRowY = 112;
constexpr i32 kRowX = 381, kRowY = 145;
constexpr i32 kFlagPitchX = 42, kFlagPitchY = 33;
constexpr i32 kTextColour = 3;
constexpr u32 kOkHelpText = 21;

// A player number out of range falls back to player 0, so it can index the scenario tables.
u32 Player() { return gPickNationPlayer < kPlayerCount ? gPickNationPlayer : 0; }

// Caps the stored count at the table size, so a larger number in the scenario cannot lead the
// loops past the last slot.
u32 CountOf(u32 p) { return gScenario.nationCount[p] < kMaxNationsPerPlayer ? gScenario.nationCount[p] : kMaxNationsPerPlayer; }

// Where the entry of nation n stands in the player's list; -1 when it is not there.
i32 FindNation(u32 p, u8 n) {
  // The slot is the first index and the player the second, so one player's list runs down a column
  // of the table.
  for (u32 k = 0; k < CountOf(p); ++k)
    if (gScenario.nations[k][p] == n) return static_cast<i32>(k);
  return -1;
}

void ShowHelpBox(const char* text) {
  const i32 w = GetShapeWidth(gBattleGenShapes, kHelpFrame), h = GetShapeHeight(gBattleGenShapes, kHelpFrame);
  DrawShape(&gScreenView, gBattleGenShapes, kHelpFrame, kCreateScenHelpX, kCreateScenHelpY, __LINE__, kModule);
  ShowTextInRect(text, kCreateScenHelpX, kCreateScenHelpY, kCreateScenHelpX + w, kCreateScenHelpY + h, 1,
                 kTextColour);
  // Copies just the box to the visible screen, so the text appears without a full redraw.
  OffscreenToPrimary(kCreateScenHelpX, kCreateScenHelpY, kCreateScenHelpX + w, kCreateScenHelpY + h);
}

void PlaceFlag(ElementRec& e, u32 n) {
  // The first five flags have their own origin and the rest form a grid below. Flag 7 is the third
  // of the second row: x = 381 + 42 * 2 = 465, y = 145.
  const i32 x = n < kFlagsPerRow ? kFirstRowX + kFlagPitchX * static_cast<i32>(n)
                                 : kRowX + kFlagPitchX * static_cast<i32>((n - kFlagsPerRow) % kFlagsPerRow);
  const i32 y = n < kFlagsPerRow ? kFirstRowY : kRowY + kFlagPitchY * static_cast<i32>((n - kFlagsPerRow) / kFlagsPerRow);
  SetElementBox(e, static_cast<i16>(kPickNationFirstFlagId + n), x, y, kFlagW, kFlagH);
  e.onDraw = &PickNationScreenDrawFlag;
  e.onLeftUp = &PickNationScreenFlagClick;
  e.onEnter = &PickNationScreenHover;
  e.onLeave = &PickNationScreenLeaveFlag;
  // The value holds the nation number, which the draw, click and hover handlers read back; it is
  // not a pressed flag here.
  e.value = n;
}

}  // namespace

void DefinePickNationScreen() {
  if (gPickNationScreen != nullptr) return;
  ElementRec* e = AllocateScreen(kPickNationElements, __LINE__, kModule);
  // Sizes are read from the loaded shapes, so the shape files must be in memory before the first
  // call.
  SetElementBox(e[0], 0, kPanelX, kPanelY, GetShapeWidth(gBattleGenShapes, kPanelFrame),
                GetShapeHeight(gBattleGenShapes, kPanelFrame));
  e[0].onDraw = &PickNationScreenDrawPanel;
  SetElementBox(e[1], kPickNationOkId, kOkX, kOkY, GetShapeWidth(gButtonShapes, 31), GetShapeHeight(gButtonShapes, 31));
  e[1].onDraw = &CreateScenarioScreenDrawButton;
  e[1].onLeftDown = &CreateScenarioScreenButtonDown;
  e[1].onLeftUp = &PickNationScreenOkClick;
  e[1].onEnter = &PickNationScreenHover;
  e[1].onLeave = &PickNationScreenLeaveOk;
  // Flags follow the panel and the OK button, so nation n sits at index 2 + n, the same number as
  // its id.
  for (u32 n = 0; n < kNationCount; ++n) PlaceFlag(e[2 + n], n);
  gPickNationScreen = e;
  gPickNationScreenCount = kPickNationElements;
}

void RemoveScenarioNation(u32 k, u32 player) {
  const u32 count = CountOf(player);
  // Also stops an empty list, whose count would otherwise wrap below zero at the decrement.
  if (k >= count) return;
  // Closes the gap in order: removing entry 1 of 4, 7, 9 leaves 4, 9. The old last slot is not
  // cleared; the lower count drops it.
  for (u32 j = k; j + 1 < count; ++j) gScenario.nations[j][player] = gScenario.nations[j + 1][player];
  --gScenario.nationCount[player];
}

i32 PickNationScreenDrawPanel(ElementRec* element) {
  DrawShape(&gScreenView, gBattleGenShapes, kPanelFrame, element->x, element->y, __LINE__, kModule);
  DrawShape(&gScreenView, gBattleGenShapes, kCaptionFrame, kCaptionX, kCaptionY, __LINE__, kModule);
  return 0;
}

i32 PickNationScreenDrawFlag(ElementRec* element) {
  const i32 x = element->x, y = element->y, w = element->w, h = element->h;
  DrawShape(&gScreenView, gBigFlagShapes, static_cast<i32>(element->value), x, y, __LINE__, kModule);
  if (FindNation(Player(), static_cast<u8>(element->value)) < 0) return 0;
  // Two nested frames, one pixel apart, mark a nation that is in the list.
  DrawFrameRect(x, y, x + w, y + h);
  DrawFrameRect(x - 1, y - 1, x + w + 1, y + h + 1);
  return 0;
}

i32 PickNationScreenFlagClick(ElementRec* element) {
  const u32 p = Player();
  const u8 n = static_cast<u8>(element->value);
  const i32 at = FindNation(p, n);
  // A second click takes the nation out again. A new one goes to the end of the list, and a click
  // on a new nation does nothing when the list is full.
  if (at >= 0) {
    RemoveScenarioNation(static_cast<u32>(at), p);
  } else if (gScenario.nationCount[p] < kMaxNationsPerPlayer) {
    gScenario.nations[gScenario.nationCount[p]][p] = n;
    ++gScenario.nationCount[p];
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 PickNationScreenOkClick(ElementRec* element) {
  element->value = 0;
  // Mode 2 means the third-player dialog opened this panel, so editing goes back to player 0
  // before the main screen returns.
  if (gThirdPlayerEditMode == 2) {
    gThirdPlayerEditMode = 0;
    gCurrentPlayer = 0;
    gPickNationPlayer = 0;
  }
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}

i32 PickNationScreenHover(ElementRec* element) {
  if (element->id == kPickNationOkId)
    ShowHelpBox(TempText(kOkHelpText));
  else
    ShowHelpBox(element->value < kNationNameCapacity && gBigNationNames[element->value] != nullptr
                    ? gBigNationNames[element->value]
                    : "");
  return 0;
}

i32 PickNationScreenLeaveFlag(ElementRec* /*element*/) {
  std::memset(gHotText, 0, sizeof gHotText);
  ShowHelpBox(gHotText);
  return 0;
}

i32 PickNationScreenLeaveOk(ElementRec* element) {
  // Leaving the button with the mouse held releases it. Flags use the plain leave handler instead,
  // since clearing their value would lose the nation number.
  element->value = 0;
  PickNationScreenLeaveFlag(element);
  gRedrawNeeded = 1;
  return 0;
}
