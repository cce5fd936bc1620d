// The program on the demo folder with the scenario editor open: the main menu's editor button
// has been clicked and the create-scenario screen is current.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editors/crtscn.h"
#include "editors/scenedit_state.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "frontend/mainmenu.h"
#include "frontend/program_fixture.h"
#include "world/turn_state.h"

namespace createscenfix {

class CreateScenTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEditorId)));
    ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    gCurrentPlayer = 0;
  }
  static ElementRec& Scen(i16 id) { return ElementOf(gCreateScenScreen, gCreateScenScreenCount, id); }
  // Clicks the element, types the text and ends with Enter (or Escape).
  bool TypeInto(const ElementRec& e, const char* text, bool escape = false) {
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    std::vector<SDL_Event> events = {Motion(x, y), Button(true, x, y), Button(false, x, y)};
    // The box starts with the current number: clear it first.
    for (int k = 0; k < 6; ++k) events.push_back(Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    for (const char* c = text; *c != '\0'; ++c) events.push_back(Typed(*c));
    events.push_back(escape ? Escape() : Enter());
    for (SDL_Event& ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    return Run({});
  }
};

}  // namespace createscenfix
