// From the main menu into the demo's island scenario and into its first fight, scripted through
// the window system: the odds over the enemy, then the attack.
#include <gtest/gtest.h>

#include <vector>

#include "engine/dice.h"
#include "engine/draw.h"
#include "engine/resources.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "program_fixture.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kMidwayRow = 3;

class CombatRoadTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    gPickScenListTop = 0;
    gPickScenSelectedRow = 0;
    programfix::ProgramTest::SetUp();
  }
  void StartMidway() { PlayStockScenario(kMidwayRow); }
  static UnitRec* GroundUnitAt(u16 x, u16 y, u32 owner) {
    UnitRec* u = GetUnitAtHex(x, y, kLayerGround);
    return u != nullptr && u->owner == owner ? u : nullptr;
  }
};

TEST_F(CombatRoadTest, FromTheMainMenuAPlayerSeesTheOddsAndAttacks) {
  StartMidway();
  ASSERT_EQ(gCurrentPlayer, 0);
  // The landing on Esk: our infantry in the town's east and the enemy's in the woods above.
  UnitRec* attacker = GroundUnitAt(4, 2, 0);
  UnitRec* defender = GroundUnitAt(3, 1, 1);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(defender, nullptr);
  gFogOfWarOn = 0;
  gMap.viewX = 0;
  gMap.viewY = 0;
  const auto [ax, ay] = HexCentre(attacker->x, attacker->y);
  const auto [dx, dy] = HexCentre(defender->x, defender->y);
  const ElementRec* map = GetGameMapElement();
  ASSERT_TRUE(ax >= map->x && ax < map->x + map->w && dx >= map->x && dx < map->x + map->w);
  ASSERT_TRUE(Run({Motion(ax, ay), Button(true, ax, ay), Button(false, ax, ay)}));
  ASSERT_EQ(gSelectedUnit, attacker);

  ASSERT_TRUE(Run({Motion(dx, dy)}));
  ASSERT_EQ(gAttackPreviewShown, 1u);
  const RectRec r = gAttackPopupRect;
  // The plate is in the frame with both expected losses written in it.
  std::vector<u8> plate(640 * 480, 0);
  BitmapRec bitmap{plate.data(), 639, 479};
  ViewportRec canvas{&bitmap, 0, 0, 639, 479};
  BlitShape(&canvas, gTargetCursor, 0, r.left, r.top);
  u32 platePixels = 0, shown = 0;
  for (i32 y = r.top; y <= r.bottom; ++y) {
    for (i32 x = r.left; x <= r.right; ++x) {
      if (plate[y * 640 + x] == 0) continue;
      ++platePixels;
      shown += FramePixel(x, y) == plate[y * 640 + x] ? 1 : 0;
    }
  }
  EXPECT_GT(shown, platePixels * 3 / 4);
  auto digits = [&](i32 left, i32 right) {
    u32 n = 0;
    for (i32 y = r.bottom - 20; y <= r.bottom - 10; ++y)
      for (i32 x = r.left + left; x <= r.left + right; ++x) n += FramePixel(x, y) == kTextColourBright ? 1 : 0;
    return n;
  };
  EXPECT_GT(digits(11, 22), 5u) << "the attacker's loss";
  EXPECT_GT(digits(35, 47), 5u) << "the defender's loss";
  const i16 expected = gPredictedDefenderLoss;
  EXPECT_GT(expected, 0);

  // The click fights it out: all of the attacker's shots hit, none of the defender's.
  std::vector<i32> rolls(64, 19);
  SeedRandom(3);
  QueueRandomForTest(rolls.data(), static_cast<u32>(rolls.size()));
  const u8 before = defender->strength;
  ASSERT_TRUE(Run({Button(true, dx, dy), Button(false, dx, dy)}));
  ClearRandomQueueForTest();
  EXPECT_LT(defender->strength, before);
  EXPECT_EQ(attacker->attacked, 1);
  EXPECT_EQ(gCombatInProgress, 0);
}

}  // namespace
