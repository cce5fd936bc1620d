/*
 * Keeps the pressed look of two kinds of button and asks for a redraw when it changes. Push
 * buttons hold it in value, state buttons in state.
 */
#include "editors/scenbuttons.h"

#include <cstring>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"

namespace {

constexpr const char* kModule = "scenbuttons";
constexpr i32 kButtonUpFrame = 31;
constexpr i32 kButtonPressedFrame = 30;

// A released state is even and its pressed partner one higher: 4 becomes 5 on press and 4 again on
// release. States outside 2 to 7 are left alone by both handlers.
bool IsReleasedState(u8 state) { return state == 2 || state == 4 || state == 6; }
bool IsPressedState(u8 state) { return state == 3 || state == 5 || state == 7; }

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

i32 CreateScenarioScreenStateButtonUp(ElementRec* element) {
  if (IsPressedState(element->state)) {
    --element->state;
    gRedrawNeeded = 1;
  }
  std::memset(gHotText, 0, sizeof gHotText);
  return 0;
}
