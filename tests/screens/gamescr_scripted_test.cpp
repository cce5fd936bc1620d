// One run through the window system on the game screen: SDL events become messages, the edge
// strip scrolls at its pace, Space toggles the side bars, a click selects a unit, and Ctrl+C
// keeps a screenshot of each form beside the test output.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_screen_fixture.h"

namespace {

using gamescreenfix::GameScreenTest;

u32 gScriptClock = 10000;
// Every read moves the clock on a millisecond, so a paced wait ends after its own length.
u32 TickingClock() { return gScriptClock++; }

class GameScreenScripted : public GameScreenTest {
 protected:
  // Ctrl+C and the screenshot kept as test_output/<name>.
  void KeepScreenshot(const char* name) {
    const std::filesystem::path shot = folder_ / ("screen" + std::to_string(shots_++) + ".bmp");
    ASSERT_TRUE(Run({Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), Key(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL)}, 0));
    ASSERT_TRUE(std::filesystem::exists(shot)) << shot;
    const std::filesystem::path out = std::filesystem::current_path() / "test_output";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(shot, out / name, std::filesystem::copy_options::overwrite_existing);
  }
  int shots_ = 0;
};

TEST_F(GameScreenScripted, ScrollToggleSelectAndScreenshots) {
  LoadScenarioOntoGameScreen("C:\\SCEN\\guadcnl.scn", true);
  gMap.viewX = 1;
  gMap.viewY = 1;
  gScriptClock = 10000;
  SetTimerClock(TickingClock);

  // The right strip: each idle pass scrolls two columns and takes its 100 ms.
  const ElementRec& strip = gMainGameScreen[4];
  const u32 start = gScriptClock;
  ASSERT_TRUE(Run({Motion(strip.x + 1, strip.y + 100)}, 2));
  EXPECT_EQ(gMap.viewX, 1 + 2 * 3) << "the entering step and two repeats";
  EXPECT_GE(gScriptClock - start, 300u);
  EXPECT_LT(gScriptClock - start, 400u) << "no step waits longer than its pace";

  // Back on the map, select the first own unit in view.
  ASSERT_TRUE(Run({Motion(320, 300)}, 0));
  UnitRec* unit = FirstUnitOf(0);
  ASSERT_NE(unit, nullptr);
  CentreOn(unit);
  gRedrawNeeded = 1;
  const auto [x, y] = HexCentre(unit->x, unit->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y)}));
  ASSERT_EQ(gSelectedUnit, unit);
  KeepScreenshot("gamescreen_sidebars.bmp");

  ASSERT_TRUE(Run({Key(SDLK_SPACE, SDL_SCANCODE_SPACE), Typed(' ')}));
  EXPECT_EQ(gCurrentScreenCount, gMainGameScreenCountNoBars);
  EXPECT_EQ(gSelectedUnit, unit) << "the selection stays";
  KeepScreenshot("gamescreen_full.bmp");
  SetTimerClock(nullptr);
}

}  // namespace
