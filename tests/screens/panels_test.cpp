// The panels above the game map on the demo scenario: the unit panel's lines by kind, the text
// colour rule, the fuel box's cases, the weather box whose lock is held elsewhere, the stars and
// the gauge.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "game_screen_fixture.h"
#include "platform/display.h"
#include "platform/system.h"
#include "screens/panels.h"
#include "world/scenario_state.h"

namespace {

using gamescreenfix::GameScreenTest;

// Tests draw a panel into the game frame and compare a region of it with a picture built from the
// same shapes, or count the pixels of a text colour.
class PanelsTest : public GameScreenTest {
 protected:
  // The frame as it would look with the given frames drawn over the current one.
  struct Expected {
    std::vector<u8> pixels = std::vector<u8>(640 * 480, 0);
    // The records hold the last column and row, 639 and 479, not the size. The bitmap points into
    // this object's pixels and the view at this object's bitmap, so an Expected must be used where
    // it was made; a copy would still draw into the first one.
    BitmapRec bitmap{pixels.data(), 639, 479};
    ViewportRec view{&bitmap, 0, 0, 639, 479};
    // Begins with the frame as it is now, so pixels that the later blits leave alone compare equal
    // to that moment. Whether it is built before or after the panel is drawn therefore matters.
    Expected() { std::memcpy(pixels.data(), gScreenBitmap.pixels, pixels.size()); }
    void Blit(const void* shapes, i32 frame, i32 x, i32 y) { BlitShape(&view, shapes, frame, x, y); }
  };
  // The right and lower bounds are exclusive: 0, 0, 62, 56 compares columns 0 to 61 and rows 0 to
  // 55.
  static bool SameRegion(const Expected& e, i32 x0, i32 y0, i32 x1, i32 y1) {
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x)
        if (e.pixels[y * 640 + x] != FramePixel(x, y)) return false;
    return true;
  }
  static u32 CountColour(u8 colour, i32 x0, i32 y0, i32 x1, i32 y1) {
    u32 n = 0;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x) n += FramePixel(x, y) == colour ? 1 : 0;
    return n;
  }
  // Takes the player's first unit with strength and equipment that meets the predicate. It does
  // not ask whether the unit is on the map, and it answers null when none fits.
  static UnitRec* FirstOfClass(u32 player, bool (*pred)(const UnitRec*)) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      if (u->strength > 0 && GetCurEquip(u) != nullptr && pred(u)) return u;
    }
    return nullptr;
  }
};

bool IsLandYN(const UnitRec* u) { return !IsPlaneYN(u) && !IsShipYN(u); }
bool IsAircraftYN(const UnitRec* u) { return IsPlaneYN(u); }
bool IsShipUnitYN(const UnitRec* u) { return IsShipYN(u); }

TEST_F(PanelsTest, UnitPanelLinesByKind) {
  char lines[kUnitPanelLines][kUnitPanelLineSize];
  UnitRec* land = FirstOfClass(0, IsLandYN);
  UnitRec* plane = FirstOfClass(0, IsAircraftYN);
  UnitRec* ship = FirstOfClass(0, IsShipUnitYN);
  ASSERT_NE(land, nullptr);
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(ship, nullptr);
  // Three different numbers, so a line that shows the wrong field is noticed.
  land->entrench = 3;
  land->fuel = 7;
  land->ammo = 4;
  const EquipRec* equip = GetCurEquip(land);
  FormUnitPanelLines(land, lines);
  char name[64];
  // The panel pads a name with blanks on the right to ten characters; a longer name is kept whole.
  std::snprintf(name, sizeof name, "%-10s", land->name);
  EXPECT_EQ(std::string(lines[0]), name);
  EXPECT_EQ(std::string(lines[1]), gClassNames[equip->unitClass]);
  const std::string ammo = std::string(gTempText[96]) + " 4";
  // Equipment of this medium gets no fuel figure, so its line holds the ammunition alone.
  if (equip->medium == 3) {
    EXPECT_EQ(std::string(lines[2]), ammo);
  } else {
    EXPECT_EQ(std::string(lines[2]), std::string(gTempText[78]) + " 7 " + ammo);
  }
  EXPECT_EQ(std::string(lines[3]), std::string(gTempText[216]) + " 3");

  FormUnitPanelLines(plane, lines);
  EXPECT_EQ(std::string(lines[3]), gTempText[GetCurEquip(plane)->transportable == 0 ? 282 : 283]);
  // Flips the lowest bit, so a value of 0 or 1 changes to the other and the second call must pick
  // the other text. The subtraction turns the record's pointer into its index in gEquipment.
  gEquipment[GetCurEquip(plane) - gEquipment].transportable ^= 1;
  FormUnitPanelLines(plane, lines);
  EXPECT_EQ(std::string(lines[3]), gTempText[GetCurEquip(plane)->transportable == 0 ? 282 : 283]);

  FormUnitPanelLines(ship, lines);
  // A ship's last line names its equipment, padded like a unit name, where a land unit shows its
  // entrenchment.
  std::snprintf(name, sizeof name, "%-10s", GetCurEquip(ship)->name);
  EXPECT_EQ(std::string(lines[3]), name);

  // A class byte past the name table names nothing.
  gEquipment[land->equip].unitClass = 40;
  FormUnitPanelLines(land, lines);
  EXPECT_STREQ(lines[1], "");
}

TEST_F(PanelsTest, PanelTextIsDarkByDayExceptForTheSidesGivenBrightText) {
  UnitRec* unit = FirstUnitOf(0);
  gSelectedUnit = unit;
  struct Case {
    u32 sun;
    u8 player;
    u8 colour;
  };
  // The selected-unit panel: dark by day unless player 1 is on turn.
  for (const Case& c : {Case{1, 0, 0}, Case{1, 1, 3}, Case{0, 0, 3}}) {
    gSunOutYN = c.sun;
    gCurrentPlayer = c.player;
    DrawSelectedUnitPanel(Map());
    // The text is found by its colour: more than 20 pixels of the expected one, and none of the
    // other, in columns 93 to 269 and rows 12 to 18.
    EXPECT_GT(CountColour(c.colour, 93, 12, 270, 19), 20u) << c.sun << " " << int(c.player);
    EXPECT_EQ(CountColour(c.colour == 0 ? 3 : 0, 93, 12, 270, 19), 0u) << c.sun << " " << int(c.player);
  }
  // The hover-unit panel: bright for sides 1 and 2.
  gCurrentPlayer = 0;
  gHoverUnit = unit;
  // Side 2 is bright by day and side 3 dark, so the rule here is not the one of the selected-unit
  // panel, which tests for player 1.
  for (const Case& c : {Case{1, 0, 0}, Case{1, 2, 3}, Case{1, 3, 0}}) {
    gSunOutYN = c.sun;
    gCurrentPlayer = c.player;
    // The viewing side follows the side on turn and the fog is off, so that the unit is shown and
    // just its text colour differs between the cases.
    gViewingPlayer = c.player;
    gFogOfWarOn = 0;
    DrawHoverUnitPanel();
    EXPECT_GT(CountColour(c.colour, 371, 12, 550, 19), 20u) << "hover " << int(c.player);
  }
}

TEST_F(PanelsTest, TheFuelBoxShowsAGaugeAFlagOrTheIdleArt) {
  UnitRec* plane = FirstOfClass(0, IsAircraftYN);
  UnitRec* land = FirstOfClass(0, IsLandYN);
  {  // an aircraft with a gauge, low on fuel, player 0 on turn
    gSelectedUnit = plane;
    gFuelGaugeLevel = 8;
    gFuelLowYN = 1;
    DrawFuelBox();
    Expected e;
    // The blits are in drawing order, since later shapes cover earlier ones. The gauge's frame
    // number is its level, here 8.
    e.Blit(gCommandCenterShapes, 0, 0, 0);
    e.Blit(gFuelBoxShapes, 18, 0, 0);
    e.Blit(gFuelBoxShapes, 8, 0, 0);
    e.Blit(gFuelBoxShapes, 22, 0, 0);
    EXPECT_TRUE(SameRegion(e, 0, 0, 62, 56)) << "gauge";
  }
  {  // a full tank: no gauge, the big flag
    // 17 is the level of a full tank. The low-fuel flag is still set from the block above, yet the
    // nation's flag has to replace the gauge and its warning.
    gFuelGaugeLevel = 17;
    DrawFuelBox();
    Expected e;
    e.Blit(gCommandCenterShapes, 0, 0, 0);
    e.Blit(gBigFlagShapes, plane->nation, 15, 18);
    EXPECT_TRUE(SameRegion(e, 0, 0, 62, 56)) << "full tank";
  }
  {  // a land unit: its flag
    gSelectedUnit = land;
    // The level alone would allow a gauge; the flag appears because the unit is no aircraft.
    gFuelGaugeLevel = 3;
    DrawFuelBox();
    Expected e;
    e.Blit(gCommandCenterShapes, 0, 0, 0);
    e.Blit(gBigFlagShapes, land->nation, 15, 18);
    EXPECT_TRUE(SameRegion(e, 0, 0, 62, 56)) << "land unit";
  }
  {  // nothing selected: the idle art while a human is on turn
    gSelectedUnit = nullptr;
    DrawFuelBox();
    Expected e;
    e.Blit(gCommandCenterShapes, 0, 0, 0);
    // The frame number is read after drawing, so the expected picture uses the frame the box has
    // just shown.
    e.Blit(gAmpShapes, gAmpAnimFrame, 8, 8);
    EXPECT_TRUE(SameRegion(e, 0, 0, 62, 56)) << "idle art";
    gPlayers[0].computer = 1;
    DrawFuelBox();
    Expected plain;
    plain.Blit(gCommandCenterShapes, 0, 0, 0);
    EXPECT_TRUE(SameRegion(plain, 0, 0, 62, 56)) << "no idle art for a computer player";
  }
}

TEST_F(PanelsTest, AWeatherBoxWhoseLockIsHeldDrawsOnlyItsFrameAndCopiesNothing) {
  DrawWeatherBox();
  // Moves on to another frame, so a draw that got past the lock could show up in the comparison.
  // The max keeps the remainder from dividing by zero when there are no frames.
  gWeatherAnimFrame = (gWeatherAnimFrame + 1) % std::max<u32>(gWeatherAnimFrames, 1);
  std::atomic<bool> held{false}, release{false};
  // A second thread must hold the lock, because a Windows mutex lets the thread that owns it in
  // again; held by the test's own thread it would stop nothing.
  std::thread holder([&] {
    WaitForSingleObject(gDrawWeatherBoxMutex, 1000);
    // Set after the wait has returned, so the test's thread does not go on before the lock is
    // taken.
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ReleaseMutex(gDrawWeatherBoxMutex);
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The primary surface is compared as well as the frame, because a refused draw must not reach
  // the screen.
  const u8* primary = LockDisplaySurface(DisplaySurface::Primary);
  std::vector<u8> before(primary, primary + 640 * 480);
  DrawWeatherBox();
  release = true;
  // The join makes sure the lock is free before the last draw, and that the thread is done with
  // the flags it uses by reference.
  holder.join();
  Expected e;
  // The frame shape covers the art from the first draw, so the box is left empty inside.
  e.Blit(gCommandCenterShapes, 4, 578, 0);
  EXPECT_TRUE(SameRegion(e, 578, 0, 640, 56)) << "only the frame";
  const u8* after = LockDisplaySurface(DisplaySurface::Primary);
  EXPECT_EQ(std::memcmp(before.data(), after, before.size()), 0) << "nothing copied";
  DrawWeatherBox();  // the lock free again: the art is back
  Expected art;
  art.Blit(gCommandCenterShapes, 4, 578, 0);
  art.Blit(gWeatherShapes, gWeatherAnimFrame, 587, 7);
  EXPECT_TRUE(SameRegion(art, 578, 0, 640, 56));
}

TEST_F(PanelsTest, StarsShowTheLevelAndThePartOfTheNext) {
  UnitRec* unit = FirstUnitOf(0);
  // Level 3 fills three of the five places, and the 50 points towards the next level show as frame
  // 2 in the fourth.
  unit->experienceLevel = 3;
  unit->experience = 50;
  Expected e;
  // The width of a star is the step in both layouts, also where the stars stand one below the
  // other.
  const i32 step = GetShapeWidth(gExperienceStarShapes, 1);
  for (i32 i = 0; i < 5; ++i) e.Blit(gExperienceStarShapes, 0, 280, 9 + i * step);
  for (i32 i = 0; i < 3; ++i) e.Blit(gExperienceStarShapes, 5, 280, 9 + i * step);
  e.Blit(gExperienceStarShapes, 2, 280, 9 + 3 * step);
  DrawExperienceStarsColumn(unit, 280, 9);
  EXPECT_TRUE(SameRegion(e, 270, 0, 300, 60));
  // This copy is taken after the column was drawn and already contains it; the row is compared in
  // a region well away from there.
  Expected row;
  for (i32 i = 0; i < 5; ++i) row.Blit(gExperienceStarShapes, 0, 100 + i * step, 200);
  for (i32 i = 0; i < 3; ++i) row.Blit(gExperienceStarShapes, 5, 100 + i * step, 200);
  row.Blit(gExperienceStarShapes, 2, 100 + 3 * step, 200);
  DrawExperienceStarsRow(unit, 100, 200);
  EXPECT_TRUE(SameRegion(row, 90, 190, 160, 215));
}

TEST(FuelGaugeTest, TheGaugeIsHeldToItsSeventeenSteps) {
  struct Case {
    u32 left, max;
    u8 level;
  };
  // 8 of 16 gives 8, but a full 16 of 16 gives 17, the level at which the fuel box shows the flag.
  // More than full is held at 17, as 20 of 16 and 255 of 1 show. A maximum of 0 also answers 17,
  // so it must be caught before a division.
  for (const Case& c : {Case{8, 16, 8}, Case{16, 16, 17}, Case{20, 16, 17}, Case{0, 16, 0}, Case{255, 1, 17},
                        Case{5, 0, 17}}) {
    EXPECT_EQ(FuelGaugeLevel(c.left, c.max), c.level) << c.left << "/" << c.max;
  }
}

}  // namespace
