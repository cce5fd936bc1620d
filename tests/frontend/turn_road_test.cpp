// From the main menu into the carrier scenario and on to its second turn, scripted through the
// window system: the carrier sails two hexes with its cap, then the turn is ended and the
// computer's turn and the next turn picture go by.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "frontend/options.h"
#include "platform/timers.h"
#include "world/turnchange.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "program_fixture.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/panels.h"
#include "world/capmove.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/prestigebonus.h"
#include "world/scenario_state.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kMidwayRow = 3;
constexpr i32 kIconBox = 10;  // half the side of the square read round a hex's centre

// The clock the turn's waits read; it clicks each turn picture away as soon as it stands, as a
// player would.
u32 gClock = 100000;
ElementRec* gClickedPicture = nullptr;
// The computer's turn as it stands, then player 0's prestige noted: the fights of that turn may
// award it some (as the dice go), before its own turn adds the income.
void (*gComputerTurn)() = nullptr;
u16 gPrestigeAfterComputerTurn = 0;
void ComputerTurnNotingPrestige() {
  if (gComputerTurn != nullptr) gComputerTurn();
  gPrestigeAfterComputerTurn = static_cast<u16>(gPrestige[0]);
}

u32 gPicturesClicked = 0;
u32 ClickingClock() {
  if (gCurrentScreen == gTurnArtScreen && gClickedPicture != gCurrentScreen) {
    gClickedPicture = gCurrentScreen;
    ++gPicturesClicked;
    for (bool down : {true, false}) {
      SDL_Event ev = sdlev::Button(down, 320, 240);
      SDL_PushEvent(&ev);
    }
  }
  if (gCurrentScreen != gTurnArtScreen) gClickedPicture = nullptr;
  return ++gClock;
}

class TurnRoadTest : public programfix::ProgramTest {
 protected:
  static bool OnScreenYN(u16 col, u16 row) {
    const ElementRec* map = GetGameMapElement();
    const auto [x, y] = HexCentre(col, row);
    return x > map->view.x0 + 2 * kIconBox && x < map->view.x1 - 2 * kIconBox && y > map->view.y0 + 2 * kIconBox &&
           y < map->view.y1 - 2 * kIconBox;
  }
  static std::vector<u8> Box(u16 col, u16 row) {
    const auto [cx, cy] = HexCentre(col, row);
    std::vector<u8> box;
    for (i32 y = cy - kIconBox; y < cy + kIconBox; ++y)
      for (i32 x = cx - kIconBox; x < cx + kIconBox; ++x) box.push_back(FramePixel(x, y));
    return box;
  }
  static std::vector<u8> StatusLine() {
    std::vector<u8> line;
    for (i32 y = 56; y < 68; ++y)
      for (i32 x = 440; x < 640; ++x) line.push_back(FramePixel(x, y));
    return line;
  }
  static UnitRec* CarrierUnderCap() {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][0];
      if (IsUnitOnMapYN(u) && HasCapGroupYN(u) && GetCapUnit(u, 0) != nullptr && GetCapUnit(u, 1) != nullptr)
        return u;
    }
    return nullptr;
  }
  // A free hex two steps from the ship that the group reaches, with the ship and every fighter's
  // place round it in view.
  static std::optional<std::pair<u16, u16>> TwoStepsAway(const UnitRec* ship) {
    for (u8 first : {0, 1, 3, 4, 5, 7}) {
      for (u8 second : {0, 1, 3, 4, 5, 7}) {
        u16 x = ship->x, y = ship->y;
        if (!StepHex(first, &x, &y) || !StepHex(second, &x, &y)) continue;
        if (GetHexDistance(ship->x, ship->y, x, y) != 2) continue;
        u8 layer = 0;
        if (GetReachAt(x, y, &layer) == kUnreachable || GetUnitAtHex(x, y, kLayerGround) != nullptr) continue;
        bool seen = OnScreenYN(x, y);
        for (u32 i = 0; i < kCapCount && seen; ++i) {
          const UnitRec* f = GetCapUnit(ship, i);
          if (f == nullptr) continue;
          u16 fx = x, fy = y;
          seen = StepHex(f->capDirection, &fx, &fy) && OnScreenYN(fx, fy) && GetUnitAtHex(fx, fy, kLayerAir) == nullptr;
        }
        if (seen) return std::pair{x, y};
      }
    }
    return std::nullopt;
  }
};

TEST_F(TurnRoadTest, TheCarrierSailsWithItsCapAndTheGameGoesOnToTurnTwoWithItsIncome) {
  PlayStockScenario(kMidwayRow);
  ASSERT_EQ(gCurrentPlayer, 0);
  ASSERT_EQ(gGameTurn, 0);
  UnitRec* ship = CarrierUnderCap();
  ASSERT_NE(ship, nullptr) << "midway's carrier under two fighters";
  gFogOfWarOn = 0;
  mapviewkit::CentreOn(ship);
  gRedrawNeeded = 1;
  const auto [sx, sy] = HexCentre(ship->x, ship->y);
  ASSERT_TRUE(Run({Motion(sx, sy), Button(true, sx, sy), Button(false, sx, sy)}));
  ASSERT_EQ(gSelectedUnit, ship);

  const auto target = TwoStepsAway(ship);
  ASSERT_TRUE(target.has_value()) << "a hex two steps away the group can sail to";
  const auto [tx, ty] = *target;
  const auto [cx, cy] = HexCentre(tx, ty);
  ASSERT_TRUE(Run({Motion(cx, cy), Button(true, cx, cy), Button(false, cx, cy)}));
  ASSERT_EQ(+ship->x, tx);
  ASSERT_EQ(+ship->y, ty);

  // Each fighter stands at its own offset round the new hex, and the frame shows it there.
  gAirLayerShown = 1;
  gRedrawNeeded = 1;
  ASSERT_TRUE(Run({}));
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* f = GetCapUnit(ship, i);
    if (f == nullptr) continue;
    SCOPED_TRACE(testing::Message() << "fighter in direction " << int(f->capDirection));
    u16 fx = tx, fy = ty;
    ASSERT_TRUE(StepHex(f->capDirection, &fx, &fy));
    EXPECT_EQ(+f->x, fx);
    EXPECT_EQ(+f->y, fy);
    ASSERT_EQ(GetUnitAtHex(fx, fy, kLayerAir), f);
    const std::vector<u8> shown = Box(fx, fy);
    f->offMap = 1;
    GameMapDraw(GetGameMapElement());
    EXPECT_NE(Box(fx, fy), shown) << "the frame showed the fighter on its hex";
    f->offMap = 0;
    GameMapDraw(GetGameMapElement());
    EXPECT_EQ(Box(fx, fy), shown);
  }

  // The turn ends as the end-turn command ends it; the computer's turn and the next turn picture
  // are each clicked through.
  const u16 prestige = gPrestige[0];
  const u32 income = ScaleByPrestigeBonus(gScenario.turnPrestige[1][0], gPlayers[0].prestigeBonus);
  DeselectUnit();
  gPicturesClicked = 0;
  SetTimerClock(ClickingClock);
  gComputerTurn = gTurnHooks.computerTurn;
  gTurnHooks.computerTurn = &ComputerTurnNotingPrestige;
  gEndTurnRequest = 1;
  for (int k = 0; k < 5 && !(gGameTurn == 1 && gCurrentPlayer == 0 && gEndTurnRequest == 0); ++k) ASSERT_TRUE(Run({}));
  SetTimerClock(nullptr);
  gTurnHooks.computerTurn = gComputerTurn;
  EXPECT_EQ(gPicturesClicked, 2u) << "the computer's turn picture and player 0's";
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentPlayer, 0);
  EXPECT_EQ(gGameTurn, 1);
  EXPECT_EQ(gPrestige[0], gPrestigeAfterComputerTurn + income) << "player 0's income for its second turn";
  EXPECT_GE(gPrestigeAfterComputerTurn, prestige) << "a fight the computer lost may have added its award";

  // The status line in the frame reads turn 2.
  gRedrawNeeded = 1;
  ASSERT_TRUE(Run({}));
  const std::vector<u8> shown = StatusLine();
  DrawStatusPanel(GetGameMapElement());
  EXPECT_EQ(StatusLine(), shown);
  gGameTurn = 0;
  DrawStatusPanel(GetGameMapElement());
  EXPECT_NE(StatusLine(), shown) << "turn 1 reads differently";
  gGameTurn = 1;
}

}  // namespace
