// From the main menu into the island scenario, through the computer's turn and back to the
// player's, scripted through the window system; and a game the computer plays on both sides.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <vector>

#include "ai/ai_state.h"
#include "engine/dice.h"
#include "engine/yesno.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "program_fixture.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "platform/timers.h"
#include "world/map.h"
#include "world/scenfile.h"
#include "world/turnchange.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kMidwayRow = 3;
constexpr u16 kStraitsRow = 2;
constexpr u32 kEndTurnButton = 10;
constexpr u16 kEskPortX = 2;
constexpr u16 kEskPortY = 2;

class ComputerTurnRoadTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    gPickScenListTop = 0;
    gPickScenSelectedRow = 0;
    programfix::ProgramTest::SetUp();
    SeedRandom(5);
  }
  void TearDown() override {
    SetTimerClock(nullptr);
    programfix::ProgramTest::TearDown();
  }
  // A clock that runs half a second on at every reading, so the turn pictures go on by
  // themselves at once.
  static u32 FastClock() {
    static u32 now = 0;
    return now += 500;
  }
  static ElementRec* ControlOf(u32 player, i32 frame) {
    for (u32 i = 0; i < gOptionScreenCount; ++i) {
      ElementRec& e = gOptionScreen[i];
      if (e.onLeftUp == &OptionScreenControlClick && e.value == player && e.state == frame) return &e;
    }
    return nullptr;
  }
  static std::vector<u8> Frame() { return std::vector<u8>(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480); }
};

TEST_F(ComputerTurnRoadTest, AfterEndTurnTheComputerTakesTheEmptyPortAndThePlayerSeesItThere) {
  PlayStockScenario(kMidwayRow);
  if (HasFatalFailure()) return;
  ASSERT_EQ(gCurrentPlayer, 0);
  ASSERT_EQ(+GetHex(kEskPortX, kEskPortY)->owner, 0);
  ASSERT_EQ(GetUnitAtHex(kEskPortX, kEskPortY, kLayerGround), nullptr);
  const u8 turnBefore = gGameTurn;

  // End turn on the side bar (Space shows the bars), and Yes to the question the button asks.
  if (gCurrentScreenCount != gMainGameScreenCount) {
    ASSERT_TRUE(Run({Key(SDLK_SPACE, SDL_SCANCODE_SPACE), Typed(' ')}));
  }
  ASSERT_EQ(gCurrentScreenCount, gMainGameScreenCount);
  ElementRec* endTurn = CommandElement(kEndTurnButton);
  ASSERT_NE(endTurn, nullptr);
  const ElementRec& yes = gYesNoScreen[2];
  const i32 ex = endTurn->x + endTurn->w / 2, ey = endTurn->y + endTurn->h / 2;
  const i32 yx = yes.x + yes.w / 2, yy = yes.y + yes.h / 2;
  ASSERT_TRUE(Run({Motion(ex, ey), Button(true, ex, ey), Button(false, ex, ey), Motion(yx, yy), Button(true, yx, yy),
                   Button(false, yx, yy)}));
  // The computer's turn picture, then the player's, each clicked past.
  for (int picture = 0; picture < 2; ++picture) {
    ASSERT_TRUE(Run({Button(true, kPictureX, kPictureY), Button(false, kPictureX, kPictureY)}));
  }

  // The computer's turn has come and gone: it is the player's turn again.
  EXPECT_EQ(gCurrentPlayer, 0);
  EXPECT_EQ(gGameTurn, turnBefore + 1);
  EXPECT_EQ(gAiTurnRunning, 0);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  const UnitRec* taker = GetUnitAtHex(kEskPortX, kEskPortY, kLayerGround);
  ASSERT_NE(taker, nullptr);
  EXPECT_EQ(+taker->owner, 1);
  EXPECT_EQ(+GetHex(kEskPortX, kEskPortY)->owner, 1);

  // The frame shows the unit there: the picture changes once it is taken off the port.
  gMap.viewX = 0;
  gMap.viewY = 0;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const std::vector<u8> withUnit = Frame();
  UnitRec* held = gHexUnits[kEskPortX][kEskPortY].ground;
  gHexUnits[kEskPortX][kEskPortY].ground = nullptr;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const std::vector<u8> without = Frame();
  gHexUnits[kEskPortX][kEskPortY].ground = held;
  const auto [cx, cy] = HexCentre(kEskPortX, kEskPortY);
  u32 differ = 0, nearPort = 0;
  for (i32 i = 0; i < 640 * 480; ++i) {
    if (withUnit[i] == without[i]) continue;
    ++differ;
    if (std::abs(i % 640 - cx) <= HexWidth(gZoomLevel) && std::abs(i / 640 - cy) <= HexRowPitch(gZoomLevel)) ++nearPort;
  }
  EXPECT_GT(differ, 10u) << "the unit is drawn";
  EXPECT_EQ(nearPort, differ) << "on the port";
}

TEST_F(ComputerTurnRoadTest, TheComputerPlaysBothSidesToTheEndOfTheScenario) {
  PickStockScenario(kMidwayRow);
  if (HasFatalFailure()) return;
  for (u32 player = 0; player < 2; ++player) {
    ElementRec* computer = ControlOf(player, kOptionComputerFrame);
    ASSERT_NE(computer, nullptr) << player;
    ASSERT_TRUE(Click(*computer));
  }
  ASSERT_EQ(+gPlayers[0].computer, 1u);
  ASSERT_EQ(+gPlayers[1].computer, 1u);
  gShowAiMovesOn = 0;
  // Nobody clicks: each turn picture goes on by itself.
  SetTimerClock(&FastClock);
  ASSERT_TRUE(Click(ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId)));
  for (int i = 0; i < 40 && gCurrentScreen != gEndGameScreen; ++i) ASSERT_TRUE(Run({}));
  EXPECT_NE(gWinner, kWinnerRunning);
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_EQ(gAiTurnRunning, 0);
  // Every unit in play lies on the map, each in its own cell.
  for (u32 p = 0; p < 2; ++p) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec& u = gUnits[slot][p];
      if (!IsUnitOnMapYN(&u)) continue;
      EXPECT_LT(+u.x, +gMap.width);
      EXPECT_LT(+u.y, +gMap.height);
      EXPECT_EQ(GetUnitAtHex(u.x, u.y, IsPlaneYN(&u) ? kLayerAir : kLayerGround), &u);
    }
  }
}

TEST_F(ComputerTurnRoadTest, OnTheStraitsBothComputerSidesBuyAndFightToTheEnd) {
  PickStockScenario(kStraitsRow);
  if (HasFatalFailure()) return;
  ASSERT_NE(std::strstr(gScenarioFileName, "guadcnl"), nullptr) << gScenarioFileName;
  for (u32 player = 0; player < 2; ++player) {
    ElementRec* computer = ControlOf(player, kOptionComputerFrame);
    ASSERT_NE(computer, nullptr) << player;
    ASSERT_TRUE(Click(*computer));
  }
  bool heldAtStart[kUnitSlotCount][2] = {};
  for (u32 p = 0; p < 2; ++p) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) heldAtStart[slot][p] = gUnits[slot][p].strength > 0;
  }
  gShowAiMovesOn = 0;
  SetTimerClock(&FastClock);
  ASSERT_TRUE(Click(ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId)));
  u32 bought = 0;
  for (int i = 0; i < 60 && gCurrentScreen != gEndGameScreen; ++i) {
    ASSERT_TRUE(Run({}));
    for (u32 p = 0; p < 2; ++p) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        if (heldAtStart[slot][p] || gUnits[slot][p].strength == 0) continue;
        heldAtStart[slot][p] = true;
        ++bought;
        // A bought unit stands in its player's own part of the unit table.
        const PlayerRec& pl = gPlayers[p];
        EXPECT_TRUE(slot < pl.coreSlots || (slot >= kFirstAuxSlot && slot < kFirstAuxSlot + pl.auxSlots)) << slot;
      }
    }
  }
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_NE(gWinner, kWinnerRunning);
  EXPECT_GT(bought, 0u) << "the computer buys";
  EXPECT_GT(gPointsLost[0] + gPointsLost[1], 0u) << "and fights";
  EXPECT_EQ(gAiTurnRunning, 0);
}

}  // namespace
