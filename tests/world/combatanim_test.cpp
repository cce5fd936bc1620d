/*
 * Tests the muzzle fire and explosion animations by what really reaches the screen. The fixture
 * writes shape files of solid blocks and replaces the hex-to-screen hook and the timer clock. Each
 * time an animation reads the clock, WatchingClock scans the screen and widens the shared gPainted
 * box, which the tests then compare with the expected position. gPainted and the option flags are
 * globals, so a case must clear or set them before it plays anything.
 */
#include "world/combatanim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screen_fixture.h"
#include "engine/vlxsys.h"
#include "game_folder.h"
#include "kit.h"
#include "screens/mapview_state.h"
#include "shapefile.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/iconfacing.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

// Pixels of this value count as unpainted, so kFlash must differ from it.
constexpr u8 kBackground = 0;
constexpr u8 kFlash = 9;
constexpr i32 kFrameW = 50;  // every test animation frame is a solid block
constexpr i32 kFrameH = 40;

// Thrown by the fatal error hook, which hands control back to the test with the message.
struct FatalSeen {
  std::string message;
};

// The columns and rows any frame of an animation painted, gathered each time the animation
// reads the clock; the clock moves on 5 ms per reading.
struct Painted {
  // The box starts inside out, so the first painted pixel sets all four edges through min and max.
  // Until then right stays at -1, which is what Any tests.
  i32 left = 10000, right = -1, top = 10000, bottom = -1;
  u32 readings = 0;
  bool Any() const { return right >= 0; }
};
Painted gPainted;
// Carries on from test to test without a reset; only the steps between readings matter.
u32 gStepClock = 0;

// Works because an animation waits for its next frame by reading the clock while the current frame
// is on screen. The scan sees that frame, and the step forward lets the wait end.
u32 WatchingClock() {
  ++gPainted.readings;
  for (i32 y = 0; y < kScreenHeight; ++y) {
    for (i32 x = 0; x < kScreenWidth; ++x) {
      // maxX is the last column, so a row holds maxX + 1 pixels and y * maxX + y + x is the pixel
      // at (x, y).
      if (gScreenBitmap.pixels[y * gScreenBitmap.maxX + y + x] == kBackground) continue;
      gPainted.left = std::min(gPainted.left, x);
      gPainted.right = std::max(gPainted.right, x);
      gPainted.top = std::min(gPainted.top, y);
      gPainted.bottom = std::max(gPainted.bottom, y);
    }
  }
  return gStepClock += 5;
}

// Every hex is drawn with its reference point at (hx * 10 + 100, hy * 10 + 100) in a viewport
// covering the whole screen.
bool TestHexOnScreen(u16 x, u16 y, i32* sx, i32* sy, RectRec* clip) {
  *sx = x * 10 + 100;
  *sy = y * 10 + 100;
  *clip = {0, 0, kScreenWidth, kScreenHeight};
  return true;
}

// All frames are the same block with no offset, so the painted box gives the animation's position
// whichever frame was seen.
std::vector<u8> Blocks(u32 frames) {
  std::vector<datakit::Frame> out;
  for (u32 i = 0; i < frames; ++i) out.push_back({datakit::Canvas(kFrameW, kFrameH, kFlash), 0, 0});
  return datakit::WriteShapeFile(out);
}

class CombatAnimTest : public screenfix::ScreenTest {
 protected:
  void SetUp() override {
    screenfix::ScreenTest::SetUp();
    root_ = UseFreshGameFolder("combatanim");
    datakit::Kit kit;
    // explsn02.shp is not added, and tests below count on that: loading it gives no frames, so an
    // explosion that picks it paints nothing.
    kit.Add("explsn01.shp", Blocks(8), datakit::Placement::Archive, "test");
    kit.Add("explsn03.shp", Blocks(6), datakit::Placement::Archive, "test");
    kit.Add("fire_art.shp", Blocks(3), datakit::Placement::Archive, "test");
    // One byte more than the buffer holds, and below it 300 bytes that are no shape file: both
    // must be refused.
    kit.Add("fire_aa.shp", std::vector<u8>(kExplosionBufferSize + 1, 0), datakit::Placement::Archive, "test");
    kit.Add("fire_ad.shp", std::vector<u8>(300, 0xEE), datakit::Placement::Archive, "test");
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(kit, root_.string(), &error)) << error;
    ASSERT_TRUE(InitVlx(VlxReadFile, VlxFreeFile));
    buffer_.assign(kExplosionBufferSize, 0);
    // Only borrowed from buffer_, so the vector must not be resized while the pointer is set.
    // TearDown clears the pointer before the vector goes.
    gExplosionShapes = buffer_.data();
    gFatalErrorTestHook = [](const char* message) { throw FatalSeen{message}; };
    gCombatView = {};
    gCombatView.hexOnScreen = TestHexOnScreen;
    gFogOfWarOn = 0;
    gStrategicMapOn = 0;
    gAnimationsOn = 1;
    gOverlayPanelShown = 1;
    gOverlayPanelPos = kPanelBottom;  // rows 356..476
    gFlipUnitIcons = 0;
    gScenario.facing = 0;
    gPainted = {};
    SetTimerClock(WatchingClock);
    ClearFrame(kBackground);
    // Equipment id and class are the same number for 0 to 15, so the tests can name a unit by its
    // class. Id 16 is a second class 7 with range 2, to tell it from id 7 with range 0.
    for (u16 i = 0; i < 16; ++i) {
      gEquipment[i] = EquipRec{};
      gEquipment[i].unitClass = static_cast<u8>(i);
    }
    gEquipment[16] = EquipRec{};
    gEquipment[16].unitClass = 7;
    gEquipment[16].range = 2;
    gEquipCount = 17;
  }
  void TearDown() override {
    // Without this, later tests would go on scanning the screen and filling gPainted at each timer
    // reading.
    SetTimerClock(screenfix::TestClock);
    gEquipCount = 0;
    gExplosionShapes = nullptr;
    gFatalErrorTestHook = nullptr;
    gCombatView = {};
    gOverlayPanelShown = 0;
    gOverlayPanelPos = kPanelTop;
    CloseVlx();
    screenfix::ScreenTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  // A loose record that is not entered in the unit table or on the map; the functions under test
  // get it by pointer. Strength 0 makes it a destroyed unit.
  static UnitRec Unit(u16 equip, u8 owner, u16 x, u16 y, u8 strength = 10) {
    UnitRec u{};
    u.equip = equip;
    u.owner = owner;
    u.x = x;
    u.y = y;
    u.strength = strength;
    return u;
  }

  std::filesystem::path root_;
  std::vector<u8> buffer_;
};

TEST(RectsOverlap, ClosedRectanglesTouchingAtAnEdgeOverlap) {
  struct Case {
    i32 a[4], b[4];
    bool overlap;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true},    {{0, 0, 10, 10}, {10, 0, 20, 10}, true},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, true},   {{0, 0, 10, 10}, {11, 0, 20, 10}, false},
      {{0, 0, 10, 10}, {0, 11, 10, 20}, false},  {{20, 20, 30, 30}, {0, 0, 10, 10}, false},
      {{0, 0, 100, 100}, {40, 40, 50, 50}, true}, {{40, 40, 50, 50}, {0, 0, 100, 100}, true},
  };
  // Each pair is tried both ways round, since the answer must not depend on the order. Edges
  // belong to the rectangle: 10 against 10 overlaps, 10 against 11 does not.
  for (const Case& c : cases) {
    EXPECT_EQ(RectsOverlapYN(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]), c.overlap);
    EXPECT_EQ(RectsOverlapYN(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]), c.overlap);
  }
}

TEST(ExplosionFile, ByRollAndWhetherTheUnitIsDestroyed) {
  struct Case {
    u32 roll;
    bool destroyed;
    const char* file;
  };
  // A surviving unit gets file 02 on a roll of 1 and 03 on 2 or 3. A destroyed one gets 01 up to 3
  // and 02 on 4 and 5.
  const Case cases[] = {{1, false, "explsn02.shp"}, {2, false, "explsn03.shp"}, {3, false, "explsn03.shp"},
                        {1, true, "explsn01.shp"},  {3, true, "explsn01.shp"},  {4, true, "explsn02.shp"},
                        {5, true, "explsn02.shp"}};
  for (const Case& c : cases) EXPECT_STREQ(GetExplosionFile(c.roll, c.destroyed), c.file) << c.roll;
}

TEST_F(CombatAnimTest, MuzzleFireFileAndOffsetByClass) {
  struct Case {
    u16 equip;
    const char* file;  // null: no muzzle fire
    i8 dx, dy;
  };
  // Classes 9, 10, 12 and 13 each have their own offset, while the land guns share (0, -50). Class
  // 7 fires only with a range: id 16 has one, id 7 has none.
  const Case cases[] = {
      {0, nullptr, 0, 0},          {3, nullptr, 0, 0},          {4, "fire_art.shp", 0, -50},
      {5, "fire_aa.shp", 0, -50},  {6, "fire_ad.shp", 0, -50},  {7, nullptr, 0, 0},
      {16, "fire_art.shp", 0, -50}, {8, nullptr, 0, 0},         {9, "fire_art.shp", 14, -33},
      {10, "fire_art.shp", 16, -35}, {11, nullptr, 0, 0},       {12, "fire_art.shp", 15, -32},
      {13, "fire_art.shp", 12, -34}, {14, nullptr, 0, 0},       {15, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equip);
    const UnitRec u = Unit(c.equip, 0, 5, 5);
    const MuzzleFireRec* fire = GetMuzzleFire(&u);
    if (c.file == nullptr) {
      EXPECT_EQ(fire, nullptr);
      continue;
    }
    ASSERT_NE(fire, nullptr);
    EXPECT_STREQ(fire->file, c.file);
    EXPECT_EQ(fire->dx, c.dx);
    EXPECT_EQ(fire->dy, c.dy);
  }
  const UnitRec art = Unit(4, 0, 5, 5);
  // 99 is no real offset, so the 0 expected in dx proves that the call wrote it.
  i32 dx = 99, dy = 99;
  EXPECT_EQ(LoadMuzzleFireShapes(&art, &dx, &dy), 3u);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -50);
}

TEST_F(CombatAnimTest, ReturnFireIsAnimatedBetweenGunShipsAndAtASurfacedSubmarine) {
  struct Case {
    u16 attacker, defender;
    u8 submerged;
    bool shown;
  };
  // Class 14 is answered only as a surfaced attacker, and gives no answer as defender. Class 11
  // shows none at either end, and a ship does not answer classes 4 or 15.
  const Case cases[] = {
      {9, 10, 0, true},  {12, 13, 0, true}, {10, 9, 0, true},   {14, 9, 0, true},  {14, 9, 1, false},
      {11, 9, 0, false}, {9, 11, 0, false}, {4, 9, 0, false},   {9, 14, 0, false}, {15, 12, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attacker << " on " << c.defender << " submerged " << int(c.submerged));
    gCombatSides[kSideAttacker].unit = Unit(c.attacker, 0, 1, 1);
    gCombatSides[kSideAttacker].unit.submerged = c.submerged;
    gCombatSides[kSideDefender].unit = Unit(c.defender, 1, 2, 1);
    EXPECT_EQ(ShowsReturnFireYN(), c.shown);
  }
}

TEST_F(CombatAnimTest, AFileThatIsMissingOversizeOrNoShapeFileSkipsTheAnimation) {
  // A roll of 1 picks explsn01.shp for a destroyed unit, which has 8 frames, and the absent
  // explsn02.shp for a survivor. Zero frames is the sign to skip the animation.
  EXPECT_EQ(LoadExplosionShapes(1, true), 8u);
  EXPECT_EQ(LoadExplosionShapes(1, false), 0u) << "explsn02.shp is missing";
  i32 dx, dy;
  const UnitRec aa = Unit(5, 0, 5, 5), ad = Unit(6, 0, 5, 5);
  EXPECT_EQ(LoadMuzzleFireShapes(&aa, &dx, &dy), 0u) << "larger than the buffer";
  EXPECT_EQ(LoadMuzzleFireShapes(&ad, &dx, &dy), 0u) << "not a shape file";
  // Must return before its first wait, otherwise the game would pause with nothing to show.
  PlayMuzzleFireAnim(&aa);
  EXPECT_FALSE(gPainted.Any());
  EXPECT_EQ(gPainted.readings, 0u) << "no frame was waited for";
}

TEST_F(CombatAnimTest, WithoutItsBufferAnAnimationIsAFatalError) {
  gExplosionShapes = nullptr;
  EXPECT_THROW(LoadExplosionShapes(1, true), FatalSeen);
}

TEST_F(CombatAnimTest, MuzzleFireFacesTheWayOfItsSide) {
  // Hex (4, 3): reference point (140, 130); a class-9 ship's fire 14 right and 33 up of it.
  struct Case {
    const char* name;
    u8 owner, flip, facing;
    bool mirrored;
  };
  // The owner gives the starting direction, and the flip option and the scenario's facing each
  // turn it round, so both together cancel out.
  const Case cases[] = {
      {"player 0 faces left", 0, 0, 0, true},
      {"player 1 faces right", 1, 0, 0, false},
      {"flipped icons turn it", 1, 1, 0, true},
      {"the scenario turns it back", 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gFlipUnitIcons = c.flip;
    gScenario.facing = c.facing;
    gPainted = {};
    const UnitRec ship = Unit(9, c.owner, 4, 3);
    EXPECT_EQ(IsMuzzleFireMirroredYN(&ship), c.mirrored);
    PlayMuzzleFireAnim(&ship);
    ASSERT_TRUE(gPainted.Any());
    // Mirroring changes only the columns; the top row is 97 either way.
    EXPECT_EQ(gPainted.top, 130 - 33);
    // Mirrored, 140 - 14 + 60 = 186 is the block's right edge and it runs left to column 137.
    // Unmirrored it covers 154 to 203.
    if (c.mirrored) {
      EXPECT_EQ(gPainted.right, 140 - 14 + 60) << "x = px - 14 + 60";
      EXPECT_EQ(gPainted.left, 140 - 14 + 60 - kFrameW + 1);
    } else {
      EXPECT_EQ(gPainted.left, 140 + 14);
      EXPECT_EQ(gPainted.right, 140 + 14 + kFrameW - 1);
    }
    // Three frames of 40 ms at 5 ms per reading need at least 24 readings.
    EXPECT_GE(gPainted.readings, 3u * (kAnimFrameMs / 5)) << "40 ms a frame";
    EXPECT_TRUE(screenfix::ScreenTest::PaintedRows(kBackground).empty()) << "the screen is restored";
  }
}

TEST_F(CombatAnimTest, AnExplosionTouchingThePanelIsNotDrawn) {
  // Panel at the bottom: rows 356..476. A blast box is 102 high from 50 above the hex's point.
  struct Case {
    u16 y;  // hex row: point at y * 10 + 100
    bool drawn;
  };
  // Row 20: box 250..352, clear of 356. Row 21: 260..362 reaches into the panel. Row 20 with
  // the box's bottom at 352 + 4 = 356 would touch: row 20.4 does not exist, so row 21 is the edge.
  const Case cases[] = {{20, true}, {21, false}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    gPainted = {};
    const UnitRec hit = Unit(0, 0, 2, c.y, 0);  // destroyed: d5, files 01 (rolls 1..3) or 02
    // The file is picked by a random roll, and rolls 4 and 5 pick the absent explsn02.shp and
    // paint nothing. Twenty tries make it nearly certain that explsn01.shp comes up, so a blank
    // screen in row 21 is due to the panel.
    for (int tries = 0; tries < 20 && !gPainted.Any(); ++tries) PlayExplosionAt(&hit);
    EXPECT_EQ(gPainted.Any(), c.drawn);
    if (c.drawn) {
      // Hex column 2 lies at 2 * 10 + 100 = 120, and the blast starts right there, while its top
      // is raised above the point.
      EXPECT_EQ(gPainted.left, 120);
      EXPECT_EQ(gPainted.top, c.y * 10 + 100 - kExplosionRaise);
    }
  }
}

TEST_F(CombatAnimTest, NothingIsAnimatedOffTheBattleMapOrWithTheOptionOffOrUnseen) {
  struct Case {
    const char* name;
    u8 strategic, animations, panel, fog;
  };
  const Case cases[] = {
      {"strategic map", 1, 1, 1, 0},
      {"animations off", 0, 0, 1, 0},
      {"no panel", 0, 1, 0, 0},
      {"hex unseen under fog", 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gStrategicMapOn = c.strategic;
    gAnimationsOn = c.animations;
    gOverlayPanelShown = c.panel;
    gFogOfWarOn = c.fog;
    gPainted = {};
    // This gun has muzzle fire and stands well above the panel, so only the condition in the row
    // can keep the screen blank.
    const UnitRec gun = Unit(4, 1, 2, 2);
    PlayMuzzleFireAnim(&gun);
    PlayExplosionAt(&gun);
    EXPECT_FALSE(gPainted.Any());
  }
  // TearDown does not touch these two flags, so they are put back here for later tests.
  gStrategicMapOn = 0;
  gFogOfWarOn = 0;
}

}  // namespace
