// The create-scenario screen's third-player key through the window system: Alt+T opens the
// dialog, and each of its edit buttons opens the editor's panel for player 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "createscen_fixture.h"
#include "editors/SETTRANS.h"
#include "editors/piknatn.h"
#include "editors/setprest.h"
#include "world/scenario_state.h"
#include "world/units.h"

namespace {

using createscenfix::CreateScenTest;

// The dialog's tab stops, from "Enable 3rd Player", which has the keyboard at first.
constexpr int kAiBucketAt = 8, kSetNationsAt = 9, kPrestigeAt = 5, kPickSeaAt = 15, kPickAirAt = 16;

class ThirdPlayerKeyTest : public CreateScenTest {
 protected:
  static SDL_Event AltT() { return Key(SDLK_t, SDL_SCANCODE_T, KMOD_LALT); }
  static SDL_Event Tab() { return Key(SDLK_TAB, SDL_SCANCODE_TAB); }
  // Alt+T, then the keys inside the dialog.
  bool InDialog(const std::vector<SDL_Event>& keys) {
    std::vector<SDL_Event> all = {Key(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), AltT(), Typed('t')};
    all.insert(all.end(), keys.begin(), keys.end());
    for (SDL_Event& ev : all) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    return Run({});
  }
  static std::vector<SDL_Event> TabsTo(int stop, int from = 0) { return std::vector<SDL_Event>(stop - from, Tab()); }
};

TEST_F(ThirdPlayerKeyTest, EachEditButtonOpensItsPanelForPlayerTwo) {
  struct Case {
    const char* what;
    int stop;
    ElementRec** screen;
    u8 setTransClass;
  };
  const Case cases[] = {
      {"AI Bucket", kAiBucketAt, &gSetPrestScreen, 0},
      {"SetNations", kSetNationsAt, &gPickNationScreen, 0},
      {"Pick Sea Trans", kPickSeaAt, &gSetTransScreen, 19},
      {"Pick AirTrans", kPickAirAt, &gSetTransScreen, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCurrentPlayer = 1;
    gScenario.startPrestige[2] = 300;
    // A prestige typed on the way is not read: the button closes the dialog without its boxes.
    std::vector<SDL_Event> keys = TabsTo(kPrestigeAt);
    for (char ch : std::string("999")) keys.push_back(Typed(ch));
    const std::vector<SDL_Event> rest = TabsTo(c.stop, kPrestigeAt);
    keys.insert(keys.end(), rest.begin(), rest.end());
    keys.push_back(Typed(' '));
    ASSERT_TRUE(InDialog(keys));
    ASSERT_EQ(gCurrentScreen, *c.screen);
    EXPECT_EQ(gCurrentPlayer, 2u);
    EXPECT_EQ(+gScenario.startPrestige[2], 300);
    if (c.setTransClass != 0) {
      EXPECT_EQ(gSetTransClass, c.setTransClass);
    }
    if (*c.screen == gPickNationScreen) {
      EXPECT_EQ(gPickNationPlayer, 2);
    }
    ASSERT_TRUE(Click((*c.screen)[1]));
    EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
    EXPECT_EQ(gCurrentPlayer, 0u);
    EXPECT_EQ(gThirdPlayerEditMode, 0);
  }
}

TEST_F(ThirdPlayerKeyTest, OkOrCancelStaysOnTheScreen) {
  gPlayers[2].state = kPlayerAbsent;
  ASSERT_TRUE(InDialog({Typed(' '), Key(SDLK_RETURN, SDL_SCANCODE_RETURN)}));
  EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
  EXPECT_EQ(+gPlayers[2].state, kPlayerActive) << "\"Enable 3rd Player\" ticked";
  ASSERT_TRUE(InDialog({Typed(' '), Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}));
  EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
  EXPECT_EQ(+gPlayers[2].state, kPlayerActive) << "Cancel reads no box";
}

}  // namespace
