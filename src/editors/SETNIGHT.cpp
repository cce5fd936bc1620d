/*
 * Lets the scenario editor mark each turn as day or night. The screen is built as a panel, a Done
 * button and one cell per turn; a cell carries its turn in value, through which the draw and click
 * callbacks find their entry in gScenario.night. A click changes that entry at once, so Done has
 * nothing to save and only returns to the create-scenario screen.
 */
#include "editors/SETNIGHT.h"

#include "editors/scenedit_state.h"
#include "editors/scenpanel.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "world/scenario_state.h"

ElementRec* gSetNightScreen = nullptr;
u32 gSetNightScreenCount = 0;

namespace {

constexpr const char* kModule = "SETNIGHT";
constexpr i32 kCellFrame = 1;
constexpr u32 kRowsPerColumn = 15;
constexpr i32 kRowStep = 21;
constexpr i32 kFirstRowDy = 66;
// Two columns of 15 rows hold 30 turns, so kMaxTurns must not exceed that.
constexpr i32 kColumnDx[2] = {57, 199};
constexpr i32 kTextColour = 3;

u32 TurnOf(const ElementRec* e) { return e->value < kMaxTurns ? e->value : 0; }

}  // namespace

void DefineSetNightScreen() {
  ElementRec* e = AllocateScreen(kSetNightElements, __LINE__, kModule);
  const i32 x0 = (kScreenWidth - gSetNightWidth) / 2, y0 = (kScreenHeight - gSetNightHeight) / 2;
  SetElementBox(e[0], 0, x0, y0, gSetNightWidth, gSetNightHeight);
  e[0].onDraw = &SetNightScreenDrawPanel;
  DefinePanelDoneButton(e[1], kSetNightDoneId, x0 + 260, y0 + 389, &SetNightScreenDoneClick);
  for (u32 t = 0; t < kMaxTurns; ++t) {
    ElementRec& cell = e[2 + t];
    // Turn 17 lands in column 1, row 2, at x0 + 199 and y0 + 66 + 42. The size is read from the
    // cell's shape, so gSetNightBackground must be loaded before this runs.
    SetElementBox(cell, static_cast<i16>(kSetNightFirstTurnId + t), x0 + kColumnDx[t / kRowsPerColumn],
                  y0 + kFirstRowDy + kRowStep * static_cast<i32>(t % kRowsPerColumn),
                  GetShapeWidth(gSetNightBackground, kCellFrame), GetShapeHeight(gSetNightBackground, kCellFrame));
    // The cells are drawn by their callback, not as shapes of their own.
    cell.noShape = 0;
    cell.onDraw = &SetNightScreenDrawTurn;
    cell.onLeftUp = &SetNightScreenToggleClick;
    cell.value = t;
  }
  gSetNightScreen = e;
  gSetNightScreenCount = kSetNightElements;
}

i32 SetNightScreenDrawPanel(ElementRec* element) {
  DrawShape(&gScreenView, gSetNightBackground, 0, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 SetNightScreenDrawTurn(ElementRec* element) {
  DrawShape(&gScreenView, gSetNightBackground, kCellFrame, element->x, element->y, __LINE__, kModule);
  const char* word = gDayNightText[gScenario.night[TurnOf(element)] == 0 ? 0 : 1];
  ShowTextInRect(word, element->x, element->y, element->x + element->w, element->y + element->h, 1, kTextColour);
  return 0;
}

i32 SetNightScreenToggleClick(ElementRec* element) {
  u8& night = gScenario.night[TurnOf(element)];
  night = night != 0 ? 0 : 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 SetNightScreenDoneClick(ElementRec* element) {
  element->value = kPanelDoneUp;
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}
