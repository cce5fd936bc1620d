// Attacking on the main game screen of the demo scenario: the attack-odds pop-up over an enemy
// the selected unit may attack, and the attack a click makes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/dice.h"
#include "engine/draw.h"
#include "engine/vfx.h"
#include "game_screen_fixture.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/movement.h"
#include "world/movestate.h"
#include "world/unitrules.h"
#include "screens/unitorders.h"

namespace {

using gamescreenfix::GameScreenTest;

class AttackOddsTest : public GameScreenTest {
 protected:
  // The demo's landing on Esk: our infantry at (4, 2) and the enemy's in the woods at (3, 1).
  static UnitRec* UnitAt(u16 x, u16 y, u32 owner) {
    UnitRec* u = GetUnitAtHex(x, y, kLayerGround);
    return u != nullptr && u->owner == owner ? u : nullptr;
  }
  // Pixels of the frame inside the rectangle that show colour.
  static u32 CountColour(const RectRec& r, u8 colour) {
    u32 n = 0;
    for (i32 y = r.top; y <= r.bottom; ++y) {
      for (i32 x = r.left; x <= r.right; ++x) n += FramePixel(x, y) == colour ? 1 : 0;
    }
    return n;
  }
};

TEST_F(AttackOddsTest, HoveringAnEnemyShowsTheExpectedLossesAndAClickResolvesTheAttack) {
  UnitRec* attacker = UnitAt(4, 2, 0);
  UnitRec* defender = UnitAt(3, 1, 1);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(defender, nullptr);
  defender->spotted = 1;
  const auto [ax, ay] = HexCentre(attacker->x, attacker->y);
  const auto [dx, dy] = HexCentre(defender->x, defender->y);
  ASSERT_TRUE(Run({Motion(ax, ay), Button(true, ax, ay), Button(false, ax, ay)}));
  ASSERT_EQ(gSelectedUnit, attacker);

  const std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  ASSERT_TRUE(Run({Motion(dx, dy)}, 2));
  EXPECT_EQ(gHoverUnit, defender);
  ASSERT_EQ(gAttackPreviewShown, 1u);
  const RectRec r = gAttackPopupRect;
  EXPECT_EQ(r.right - r.left + 1, GetShapeWidth(gTargetCursor, 0));
  EXPECT_EQ(r.bottom - r.top + 1, GetShapeHeight(gTargetCursor, 0));
  EXPECT_LE(r.left, dx);
  EXPECT_GE(r.right, dx);
  // The plate as drawn: pixels that show its colours now and did not before the hover.
  std::vector<u8> pixels(640 * 480, 0);
  BitmapRec bitmap{pixels.data(), 639, 479};
  ViewportRec canvas{&bitmap, 0, 0, 639, 479};
  BlitShape(&canvas, gTargetCursor, 0, r.left, r.top);
  auto platePixelsShown = [&] {
    u32 n = 0;
    for (i32 y = r.top; y <= r.bottom; ++y) {
      for (i32 x = r.left; x <= r.right; ++x) {
        const u8 p = pixels[y * 640 + x];
        n += p != 0 && FramePixel(x, y) == p && before[y * 640 + x] != p ? 1 : 0;
      }
    }
    return n;
  };
  const u32 shown = platePixelsShown();
  EXPECT_GT(shown, 300u);
  // The two losses of the preview, in outlined digits in their wells.
  EXPECT_GE(gPredictedDefenderLoss, 0);
  EXPECT_GT(CountColour(RectRec{r.left + 11, r.bottom - 20, r.left + 22, r.bottom - 10}, kTextColourBright), 5u);
  EXPECT_GT(CountColour(RectRec{r.left + 35, r.bottom - 20, r.left + 47, r.bottom - 10}, kTextColourBright), 5u);
  EXPECT_EQ(attacker->strength, 10) << "a preview changes nothing";
  EXPECT_EQ(defender->strength, 10);

  // The click: initiative, the defender's ten misses, then three hits of the attacker's ten.
  std::vector<i32> rolls = {0, 0};
  for (int i = 0; i < 10; ++i) rolls.push_back(0);
  for (int i = 0; i < 10; ++i) rolls.push_back(i < 3 ? 19 : 0);
  QueueRandomForTest(rolls.data(), static_cast<u32>(rolls.size()));
  ASSERT_TRUE(Run({Button(true, dx, dy), Button(false, dx, dy)}));
  ClearRandomQueueForTest();
  EXPECT_EQ(defender->strength, 7);
  EXPECT_EQ(attacker->attacked, 1);
  EXPECT_EQ(attacker->strength, 10);
  EXPECT_EQ(gCombatInProgress, 0);
  EXPECT_EQ(gPlayers[0].hostile[1], 1);

  // The redraw after the fight shows no odds any more: the unit has attacked.
  EXPECT_LT(platePixelsShown(), shown / 4);
  ASSERT_TRUE(Run({Motion(ax, ay)}, 2));
  ASSERT_TRUE(Run({Motion(dx, dy)}, 2));
  EXPECT_EQ(gAttackPreviewShown, 0u);
}

TEST_F(AttackOddsTest, AnUnseenEnemyShowsNoOddsAndOwnUnitsTakeThePopUpDown) {
  UnitRec* attacker = UnitAt(4, 2, 0);
  UnitRec* defender = UnitAt(3, 1, 1);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(defender, nullptr);
  const auto [ax, ay] = HexCentre(attacker->x, attacker->y);
  const auto [dx, dy] = HexCentre(defender->x, defender->y);
  ASSERT_TRUE(Run({Motion(ax, ay), Button(true, ax, ay), Button(false, ax, ay)}));
  gFogOfWarOn = 1;
  defender->spotted = 0;
  ASSERT_TRUE(Run({Motion(dx, dy)}, 2));
  EXPECT_EQ(gAttackPreviewShown, 0u);
  defender->spotted = 1;
  ASSERT_TRUE(Run({Motion(ax, ay)}, 2));
  ASSERT_TRUE(Run({Motion(dx, dy)}, 2));
  EXPECT_EQ(gAttackPreviewShown, 1u);
  ASSERT_TRUE(Run({Motion(ax, ay)}, 2));
  EXPECT_EQ(gAttackPreviewShown, 0u) << "back over its own unit";
}

TEST_F(AttackOddsTest, BetweenTwoEnemiesOnAHexTheClickPicksTheOneThatCanBeAttacked) {
  UnitRec* attacker = UnitAt(4, 2, 0);
  UnitRec* infantry = UnitAt(3, 1, 1);
  ASSERT_NE(infantry, nullptr);
  // An enemy bomber above the enemy infantry: infantry cannot attack it.
  UnitRec* bomber = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && bomber == nullptr; ++slot) {
    UnitRec* u = &gUnits[slot][1];
    if (IsUnitOnMapYN(u) && IsPlaneYN(u) && GetUnitClass(u) == kClassLevelBomber) bomber = u;
  }
  ASSERT_NE(bomber, nullptr);
  bomber->x = infantry->x;
  bomber->y = infantry->y;
  RebuildUnitMap();
  gSelectedUnit = attacker;
  for (u32 shown : {0u, 1u}) {
    gAirLayerShown = shown;
    EXPECT_EQ(PickUnitAtHex(infantry->x, infantry->y), infantry) << "air layer shown " << shown;
  }
  gAirLayerShown = 0;
  gSelectedUnit = nullptr;
}

TEST_F(AttackOddsTest, AMoveIntoAHiddenEnemyIsFoughtAtOnce) {
  // A corridor of open ground along row 5 with our tank at its west end and a hidden enemy
  // infantry in its way; every other unit leaves the map.
  UnitRec* tank = nullptr;
  UnitRec* enemy = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 player = 0; player < 2; ++player) {
      UnitRec* u = &gUnits[slot][player];
      if (!IsUnitOnMapYN(u)) continue;
      const u8 c = GetUnitClass(u);
      if (player == 0 && tank == nullptr && c == 1) {
        tank = u;
      } else if (player == 1 && enemy == nullptr && c == kClassInfantry) {
        enemy = u;
      } else {
        u->strength = 0;
      }
    }
  }
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(enemy, nullptr);
  for (u32 i = 0; i < u32{gMap.width} * gMap.height; ++i) gMap.hexes[i].terrain = 31;
  for (u16 x = 1; x <= 10; ++x) GetHex(x, 5)->terrain = 2;
  tank->x = 2;
  tank->y = 5;
  enemy->x = 6;
  enemy->y = 5;
  enemy->spotted = 0;
  RebuildUnitMap();
  gFogOfWarOn = 1;
  ResetUnitMovePoints(tank);
  SelectUnitAt(tank, tank->x, tank->y);
  ShowSelectedUnit();
  u8 layer = 0;
  ASSERT_NE(GetReachAt(7, 5, &layer), kUnreachable) << "under fog the way past the hidden enemy looks open";

  // The ambusher's ten shots all hit a weak tank, which then has nothing left to fire with.
  tank->strength = 2;
  std::vector<i32> rolls(40, 19);
  QueueRandomForTest(rolls.data(), static_cast<u32>(rolls.size()));
  MoveSelectedUnitTo(Map(), 7, 5);
  ClearRandomQueueForTest();
  EXPECT_EQ(gAmbushUnit, enemy);
  EXPECT_EQ(enemy->spotted, 1);
  EXPECT_EQ(tank->strength, 0) << "the hidden enemy fired first";
  EXPECT_EQ(enemy->strength, 10) << "and the wiped-out tank did not fire back";
  EXPECT_EQ(u16{enemy->killCount}, 1);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gPlayers[0].hostile[1], 1);
  EXPECT_EQ(gCombatInProgress, 0);
}

}  // namespace
