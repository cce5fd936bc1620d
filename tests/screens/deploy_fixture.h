// The program on the demo folder with a demo scenario open on one of the placement screens: the
// scenario editor's deploy screen, reached from the main menu's editor button, or a campaign's
// deployment phase. Scripted clicks reach the screens through the window system.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "frontend/mainmenu.h"
#include "frontend/program_fixture.h"
#include "frontend/startplay.h"
#include "platform/window.h"
#include "screens/deploy_state.h"
#include "screens/deploybuttons.h"
#include "screens/deployphase.h"
#include "screens/deployscr.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/placement.h"
#include "world/fileflags.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace deployfix {

class DeployTest : public programfix::ProgramTest {
 protected:
  // The placement state and the unit grid outlive the program's shut-down: tests that follow in
  // this process start clean.
  void TearDown() override {
    ProgramTest::TearDown();
    std::memset(gHexUnits, 0, sizeof gHexUnits);
    gDeployMode = kDeployPlaceUndeployed;
    for (u16& k : gLayNationIndex) k = 0;
    gCurrentPlayer = 0;
    gViewingPlayer = 0;
  }
  // The main menu's editor button, then the scenario loaded as the editor's load does, and the
  // deploy screen entered as the purchase screen's Done enters it.
  void OpenInEditor(const char* path) {
    ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEditorId)));
    ASSERT_TRUE(IsGameModeYN(kModeScenarioEditor));
    LoadScenario(path);
    PrepareDeployScreen();
    switchToScreen(gDeployScreen, gDeployScreenCount);
    gRedrawNeeded = 0;
  }
  // The scenario as a campaign scenario after the first opens: the first `off` land units of
  // side 0 wait off the map (in waiting_) for the deployment phase, entered as the campaign
  // transition enters it.
  void OpenInPhase(const char* path, u32 off) {
    SetGameMode(kModeCampaign);
    LoadScenario(path);
    waiting_.clear();
    for (u32 n = 0; waiting_.size() < off; ++n) {
      UnitRec* u = NthUnitOf(0, n);
      ASSERT_NE(u, nullptr) << "the scenario has too few land units";
      if (!IsPlaneYN(u) && !IsShipYN(u) && u->slot < kCoreSlotCount) waiting_.push_back(u);
    }
    for (UnitRec* u : waiting_) TakeOff(u);
    SetGameMode(kModeCampaignTransit);
    BeginDeploymentPhase();
    switchToScreen(gDeployPhaseScreen, gDeployPhaseScreenCount);
    gRedrawNeeded = 0;
  }
  static void LoadScenario(const char* path) {
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    ASSERT_EQ(LoadScenarioFile(path), 1) << path;
    LoadMapTileSets();
    SetUpLoadedScenario();
    gCurrentPlayer = 0;
    gViewingPlayer = 0;
  }
  // A placed unit goes back off the map, as the campaign's carry-over leaves it.
  static void TakeOff(UnitRec* u) {
    RelinkContainerAndCapLinks(u, kNoSlot);
    TakeUnitOffMap(u);
  }
  static UnitRec* NthUnitOf(u32 player, u32 n) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      if (IsUnitOnMapYN(u) && n-- == 0) return u;
    }
    return nullptr;
  }
  // A free hex in view where the unit may stand without a transport (and, outside the editor,
  // lit for it), near the view's centre.
  static bool FreeHexInView(UnitRec* u, u16* x, u16* y) {
    const i32 cx = gMap.viewX + 5, cy = gMap.viewY + 3;
    for (i32 r = 0; r < 4; ++r) {
      for (i32 dy = -r; dy <= r; ++dy) {
        for (i32 dx = -r; dx <= r; ++dx) {
          const i32 hx = cx + dx, hy = cy + dy;
          if (hx < 0 || hy < 0 || hx >= gMap.width || hy >= gMap.height) continue;
          u16 t = 0;
          const u16 px = static_cast<u16>(hx), py = static_cast<u16>(hy);
          if (GetUnitAtHex(px, py, kLayerAir) != nullptr || !CanPlaceUnitYN(u, px, py, &t) || t != kNoEquip) continue;
          *x = px;
          *y = py;
          return true;
        }
      }
    }
    return false;
  }
  // The screen's map element, whichever placement screen shows.
  static ElementRec* MapElement() {
    return gCurrentScreen == gDeployPhaseScreen ? GetDeployPhaseMapElement() : GetDeployMapElement();
  }
  // Brings the hex into the map element's view.
  static void CentreOn(u16 col, u16 row) {
    gShownMap = gMap;
    gViewCenterX = col;
    gViewCenterY = row;
    CenterViewOnHex(MapElement());
    gMap.viewX = gShownMap.viewX;
    gMap.viewY = gShownMap.viewY;
  }
  // The screen position of a hex's centre on the map element.
  static std::pair<i32, i32> HexCentre(u16 col, u16 row) {
    gShownMap = gMap;
    i32 x = 0, y = 0;
    HexReferencePoint(col, row, 0, &x, &y);
    const ElementRec* map = MapElement();
    return {map->view.x0 + x + HexWidth(gZoomLevel) / 2, map->view.y0 + y + HexRowPitch(gZoomLevel) / 2};
  }
  // A click on the hex; the keys after it answer what the click opens, as a player would.
  bool ClickHex(u16 col, u16 row, u8 button = SDL_BUTTON_LEFT, std::initializer_list<SDL_Event> then = {}) {
    const auto [x, y] = HexCentre(col, row);
    for (SDL_Event ev : {Motion(x, y), Button(true, x, y, button), Button(false, x, y, button)}) SDL_PushEvent(&ev);
    for (SDL_Event ev : then) SDL_PushEvent(&ev);
    return Run({});
  }
  // The answer to a question: the letter as typed.
  static SDL_Event KeyN() { return Typed('n'); }

  std::vector<UnitRec*> waiting_;
};

}  // namespace deployfix
