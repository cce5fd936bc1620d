#include "editors/SETNIGHT.h"

#include "editors/scenedit_state.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "screens/carrier.h"
#include "world/scenario_state.h"

ElementRec* gSetNightScreen = nullptr;
u32 gSetNightScreenCount = 0;

namespace {

constexpr const char* kModule = "SETNIGHT";
constexpr i32 kCellFrame = 1;
constexpr u32 kButtonUp = 45;
constexpr u32 kRowsPerColumn = 15;
constexpr i32 kRowStep = 21;
constexpr i32 kFirstRowDy = 66;
constexpr i32 kColumnDx[2] = {57, 199};
constexpr i32 kTextColour = 3;

u32 TurnOf(const ElementRec* e) { return e->value < kMaxTurns ? e->value : 0; }

}  // namespace

void DefineSetNightScreen() {
  ElementRec* e = AllocateScreen(kSetNightElements, __LINE__, kModule);
  const i32 x0 = (kScreenWidth - gSetNightWidth) / 2, y0 = (kScreenHeight - gSetNightHeight) / 2;
  SetElementBox(e[0], 0, x0, y0, gSetNightWidth, gSetNightHeight);
  e[0].onDraw = &SetNightScreenDrawPanel;
  SetElementBox(e[1], kSetNightDoneId, x0 + 260, y0 + 389, GetShapeWidth(gButtonShapes, 31),
                GetShapeHeight(gButtonShapes, 31));
  e[1].onDraw = &CarrierScreenDrawButton;
  e[1].onLeftDown = &ShowButtonPressed;
  e[1].onLeftUp = &SetNightScreenDoneClick;
  e[1].onLeave = &ShowButtonReleased;
  e[1].value = kButtonUp;
  for (u32 t = 0; t < kMaxTurns; ++t) {
    ElementRec& cell = e[2 + t];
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
  element->value = kButtonUp;
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}
