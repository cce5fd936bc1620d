#include "editors/crtscn.h"

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/pump.h"

namespace {

constexpr const char* kModule = "crtscn";
constexpr i32 kButtonUpFrame = 31;
constexpr i32 kButtonPressedFrame = 30;

bool IsReleasedState(u8 state) { return state == 2 || state == 4 || state == 6; }

}  // namespace

i32 CreateScenarioScreenButtonDown(ElementRec* element) {
  element->value = 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawButton(ElementRec* element) {
  const i32 frame = element->value != 0 ? kButtonPressedFrame : kButtonUpFrame;
  DrawShape(&gScreenView, gButtonShapes, frame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenStateButtonDown(ElementRec* element) {
  if (IsReleasedState(element->state)) {
    ++element->state;
    gRedrawNeeded = 1;
  }
  return 0;
}
