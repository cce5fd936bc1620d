// One run through the window system: on the demo scenario, Ctrl+S opens the save screen, a typed
// name saves the game, Ctrl+Q leaves for the main menu, and its Load game brings the saved game
// back onto the game screen with its turn and view.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../screens/game_screen_fixture.h"
#include "engine/dlgout.h"
#include "engine/texts.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "screens/menubar.h"
#include "world/turn_state.h"

namespace {

using gamescreenfix::GameScreenTest;

// Test time: a reading hands out the current value and moves it on by one, so time passes without
// any real waiting. The test sets it back to 20000 before installing it.
u32 gScriptNow = 20000;
u32 ScriptClock() { return gScriptNow++; }

class LoadSaveScripted : public GameScreenTest {
 protected:
  static SDL_Event Ctrl(SDL_Keycode sym, SDL_Scancode code) { return Key(sym, code, KMOD_LCTRL); }
  static SDL_Event Enter() { return Key(SDLK_RETURN, SDL_SCANCODE_RETURN); }
  static std::pair<i32, i32> CentreOf(const ElementRec& e) { return {e.x + e.w / 2, e.y + e.h / 2}; }
  // Copies the frame from (63, 68) to (575, 479), row by row: 513 by 412 pixels, 211356 bytes. Two
  // copies are equal only if every pixel of that area matches.
  static std::vector<u8> MapPixels() {
    std::vector<u8> out;
    for (i32 y = 68; y < 480; ++y)
      for (i32 x = 63; x < 576; ++x) out.push_back(FramePixel(x, y));
    return out;
  }
};

TEST_F(LoadSaveScripted, SaveByTypedNameQuitAndLoadFromTheMainMenu) {
  std::filesystem::create_directories(folder_ / "SAVE");
  gScriptNow = 20000;
  SetTimerClock(ScriptClock);
  gAnimationsOn = 0;
  gMap.viewX = 2;
  gMap.viewY = 2;
  UpdateMenuButtonEnables();  // as the start of play does
  gRedrawNeeded = 1;
  // The pointer is parked above the compared area, at y 10 against its first row 68. It goes to
  // the same spot before the second copy, so it cannot make the two pictures differ.
  ASSERT_TRUE(Run({Motion(320, 10)}));
  const u8 turn = gGameTurn;
  const std::vector<u8> before = MapPixels();

  ASSERT_TRUE(Run({Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), Ctrl(SDLK_s, SDL_SCANCODE_S)}));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  const auto [fx, fy] = CentreOf(gLoadSaveScreen[5]);
  // The click puts the typing into the name field. The first Enter ends the name and the second
  // closes the message that the game was saved, which would otherwise still be waiting when the
  // screen is checked.
  ASSERT_TRUE(Run({Motion(fx, fy), Button(true, fx, fy), Button(false, fx, fy), Key(SDLK_a, SDL_SCANCODE_A), Typed('a'),
                   Key(SDLK_b, SDL_SCANCODE_B), Typed('b'), Key(SDLK_c, SDL_SCANCODE_C), Typed('c'), Enter(), Enter()}));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "ABC.SVG"));
  EXPECT_STREQ(gDlgOutText, gTempText[231]);
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);

  ASSERT_TRUE(Run({Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), Ctrl(SDLK_q, SDL_SCANCODE_Q), Key(SDLK_y, SDL_SCANCODE_Y),
                   Typed('y')}));
  ASSERT_EQ(gCurrentScreen, gMainMenuScreen);
  const ElementRec& load = gMainMenuScreen[FindElementById(kMainMenuLoadId, gMainMenuScreen, gMainMenuScreenCount)];
  const auto [lx, ly] = CentreOf(load);
  ASSERT_TRUE(Run({Motion(lx, ly), Button(true, lx, ly), Button(false, lx, ly)}));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  // The place in the list depends on what else the folder holds, so the name is searched for.
  // Using the index as a row number too holds only while the list is not scrolled.
  i32 row = -1;
  for (i32 i = 0; i < gFileListCount; ++i)
    if (std::strcmp(gFileListNames[i], "ABC.SVG") == 0) row = i;
  ASSERT_GE(row, 0);
  const auto [rx, ry] = CentreOf(gLoadSaveScreen[6 + row]);
  const auto [ox, oy] = CentreOf(gLoadSaveScreen[2]);
  ASSERT_TRUE(Run({Motion(rx, ry), Button(true, rx, ry), Button(false, rx, ry), Motion(ox, oy), Button(true, ox, oy),
                   Button(false, ox, oy)}));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gGameTurn, turn);
  EXPECT_EQ(gMap.viewX, 2);
  EXPECT_EQ(gMap.viewY, 2);
  ASSERT_TRUE(Run({Motion(320, 10)}));
  EXPECT_EQ(MapPixels(), before) << "the map shows as it was saved";
}

}  // namespace
