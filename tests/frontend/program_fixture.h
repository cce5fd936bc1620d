// The program brought up on the demo folder and sitting on the main menu, with scripted input
// through the window system: SDL events become messages, the window procedure hands them to the
// elements of the current screen, and the loop's idle pass runs in between.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "game/init.h"
#include "game/winmain.h"
#include "kit.h"
#include "map_view_kit.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"
#include "screens/gamescreen_state.h"
#include "screens/menubar.h"
#include "platform/timers.h"
#include "sdl_events.h"

namespace programfix {

// Built once per test process: every test writes the same files into its own folder.
inline const datakit::Kit& DemoKit() {
  static const datakit::Kit kit = datakit::BuildKit();
  return kit;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FolderFor(::getpid());
    std::filesystem::remove_all(folder_);
    std::string error;
    datakit::Kit kit;
    for (const datakit::FileEntry& file : DemoKit().Files())
      if (KeepFile(file.path)) kit.Add(file.path, file.bytes, file.placement, file.purpose);
    AddFiles(kit);
    ASSERT_TRUE(datakit::WriteFolder(kit, folder_.string(), &error)) << error;
    SetGameFolderForTest(folder_.string());
    SetCdFolderForTest("");
    ResetWindowForTest();
    ResetDisplayForTest();
    AllowShutDownAgainForTest();
    gProgramRunning = 1;
    gDebugMode = 0;
    gMoviesOn = PlaysMovies() ? 1 : 0;  // as "novid" does, unless the test is about a clip
    BeforeInit();
    ASSERT_EQ(InitGame(nullptr, 1), 1);
    if (StartsOnMainMenu()) {
      ASSERT_EQ(gCurrentScreen, gMainMenuScreen);
    }
  }
  void TearDown() override {
    ShutDownGame();
    gDebugMode = 0;
    gMoviesOn = 1;
    SetTimerClock(nullptr);
    ResetWindowForTest();
    ResetDisplayForTest();
    std::filesystem::remove_all(folder_);
  }

 public:
  // The demo folder the running test has in the process pid.
  static std::filesystem::path FolderFor(pid_t pid) {
    return std::filesystem::temp_directory_path() /
           ("korvan_program_" + std::to_string(pid) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

 protected:
  // Clips play only for a fixture that says so; every other start passes over them quickly.
  virtual bool PlaysMovies() const { return false; }
  // A fixture may leave demo files out of its folder.
  virtual bool KeepFile(const std::string& /*path*/) const { return true; }
  // ... and put its own in their place.
  virtual void AddFiles(datakit::Kit& /*kit*/) const {}
  // What a fixture sets (switches, scripted input) before the start-up runs.
  virtual void BeforeInit() {}
  // False for a start-up that ends somewhere else than on the main menu.
  virtual bool StartsOnMainMenu() const { return true; }

  static ElementRec& ElementOf(ElementRec* screen, u32 count, i16 id) {
    const i16 index = FindElementById(id, screen, count);
    EXPECT_GE(index, 0) << "no element " << id;
    return screen[index < 0 ? 0 : index];
  }
  static u8 FramePixel(i32 x, i32 y) { return gScreenBitmap.pixels[y * (gScreenBitmap.maxX + 1) + x]; }

  // Scripted input through the window system.
  static SDL_Event Motion(i32 x, i32 y) { return sdlev::Motion(x, y); }
  static SDL_Event Button(bool down, i32 x, i32 y, u8 button = SDL_BUTTON_LEFT) {
    return sdlev::Button(down, x, y, button);
  }
  static SDL_Event Key(SDL_Keycode sym, SDL_Scancode scancode, u16 mod = 0) { return sdlev::Key(sym, scancode, mod); }
  static SDL_Event Typed(char c) { return sdlev::Typed(c); }

  // Feeds the events and runs the loop until it has nothing left to do; false once the loop has
  // ended, with the quit message's code in exitCode_.
  bool Run(std::initializer_list<SDL_Event> events) {
    for (SDL_Event ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    for (int pass = 0; pass < 200; ++pass) {
      MSG msg{};
      if (!PeekMessage(&msg)) {
        if (gProgramRunning != 0) RunIdlePass();
        if (!PeekMessage(&msg)) return true;
        continue;
      }
      if (!GetMessage(&msg)) {
        exitCode_ = static_cast<int>(msg.wParam);
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return true;
  }
  // A click in the middle of an element: the move onto it, the press and the release.
  bool Click(const ElementRec& e) {
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    return Run({Motion(x, y), Button(true, x, y), Button(false, x, y)});
  }

  // A click on an element with more input queued behind it, for a click that opens a modal wait
  // (a dialog, a question) which that input answers.
  bool ClickThen(const ElementRec& e, std::initializer_list<SDL_Event> then) {
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    for (SDL_Event ev : {Motion(x, y), Button(true, x, y), Button(false, x, y)}) SDL_PushEvent(&ev);
    for (SDL_Event ev : then) SDL_PushEvent(&ev);
    return Run({});
  }
  static SDL_Event Enter() { return Key(SDLK_RETURN, SDL_SCANCODE_RETURN); }
  static SDL_Event Escape() { return Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }
  // A click on a button that begins play, then one on the turn picture the first turn opens
  // with: the start waits for it inside the first click.
  bool ClickAndOpenTheTurn(const ElementRec& e) {
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    return Run({Motion(x, y), Button(true, x, y), Button(false, x, y), Button(true, kPictureX, kPictureY),
                Button(false, kPictureX, kPictureY)});
  }
  static constexpr i32 kPictureX = 320, kPictureY = 240;

  // Main menu, the Scenario button, the stock scenario's list line and the pick screen's button
  // (its Start or Hot seat): the options screen.
  void PickStockScenario(u16 row, i16 pickButton = kPickScenStartId) {
    gPickScenListTop = 0;
    ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuScenarioId)));
    ASSERT_EQ(gCurrentScreen, gPickScenScreen);
    ASSERT_TRUE(Click(ElementOf(gPickScenScreen, gPickScenScreenCount, kPickScenFirstLineId + row)));
    ASSERT_TRUE(Click(ElementOf(gPickScenScreen, gPickScenScreenCount, pickButton)));
    ASSERT_EQ(gCurrentScreen, gOptionScreen);
  }
  // ... then the options' Start and a click through the first turn's picture.
  void PlayStockScenario(u16 row, i16 pickButton = kPickScenStartId) {
    PickStockScenario(row, pickButton);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickAndOpenTheTurn(ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId)));
    ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  }
  static std::pair<i32, i32> HexCentre(u16 col, u16 row) { return mapviewkit::HexCentre(col, row); }
  // The current screen's shown element that stands for a menu command, or null.
  static ElementRec* CommandElement(u32 button) {
    for (u32 i = 0; i < gCurrentScreenCount; ++i) {
      ElementRec& e = gCurrentScreen[i];
      if (e.onLeftUp == &MenuButtonClick && e.value == button && e.w > 0 && e.h > 0) return &e;
    }
    return nullptr;
  }

  std::filesystem::path folder_;
  int exitCode_ = -1;
};

}  // namespace programfix
