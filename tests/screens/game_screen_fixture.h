// The program brought up on the demo folder with "C:\SCEN\midway.scn" loaded onto the main game
// screen: tile sets, weather and fuel-box art, the viewing player's hexes lit, the view centred
// on the player's first unit. Tests of the game screen and of what it shows reuse it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/debuglog.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "game/init.h"
#include "game/winmain.h"
#include "frontend/program_fixture.h"
#include "kit.h"
#include "map_view_kit.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/fileflags.h"
#include "world/fog.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace gamescreenfix {

class GameScreenTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(gMainGameScreen, nullptr);
    LoadScenarioOntoGameScreen("C:\\SCEN\\midway.scn", true);
  }

  // Loads the scenario as a game start would and enters the game screen with or without bars.
  void LoadScenarioOntoGameScreen(const char* path, bool sideBars) {
    SetGameMode(kModeScenarioGame);
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    ASSERT_EQ(LoadScenarioFile(path), 1) << path;
    LoadMapTileSets();
    LoadWeatherShapes();
    LoadRandomAmpShapes();
    gCurrentPlayer = 0;
    gViewingPlayer = 0;
    gShownMap = gMap;
    ComputeFogOfWar(gViewingPlayer);
    HighlightVisibleHexes(gViewingPlayer);
    CentreOn(FirstUnitOf(gViewingPlayer));
    gFuelBoxAnimOn = 1;
    gWeatherBoxAnimOn = 1;
    EnterForm(sideBars);
  }
  // Enters the game screen with the side bars shown or hidden.
  static void EnterForm(bool sideBars) {
    gSideBarsOn = sideBars ? 0 : 1;
    ToggleSideBars();
    switchToScreen(gMainGameScreen, sideBars ? gMainGameScreenCount : gMainGameScreenCountNoBars);
    gRedrawNeeded = 0;
  }
  static UnitRec* FirstUnitOf(u32 player) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* unit = &gUnits[slot][player];
      if (IsUnitOnMapYN(unit)) return unit;
    }
    return nullptr;
  }
  static void CentreOn(const UnitRec* unit) { mapviewkit::CentreOn(unit); }
  static ElementRec* Map() { return GetGameMapElement(); }
  // The screen position of a hex's centre on the game screen.
  static std::pair<i32, i32> HexCentre(u16 col, u16 row) { return mapviewkit::HexCentre(col, row); }
  // Feeds the events and runs the loop until no message is left, with `idlePasses` idle passes
  // in all (animations and timers on the game screen need a known number); false once the loop
  // has ended.
  static bool Run(std::initializer_list<SDL_Event> events, int idlePasses = 1) {
    for (SDL_Event ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    int idle = 0;
    for (int pass = 0; pass < 400; ++pass) {
      MSG msg{};
      if (!PeekMessage(&msg)) {
        if (idle++ >= idlePasses) return true;
        if (gProgramRunning != 0) RunIdlePass();
        continue;
      }
      if (!GetMessage(&msg)) return false;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return true;
  }
};

}  // namespace gamescreenfix
