/*
 * Tests the display layer headless: drawing into 8-bit surfaces, copying between them, and
 * presenting the primary surface through a palette. Time comes from a clock the tests move by
 * hand, so the limit on presents can be checked to the millisecond. Copies mark the primary as
 * changed, and a later present, asked for directly or reached through PeekMessage or timeGetTime,
 * shows the result. The last test needs no display and checks the arithmetic that turns window
 * positions into frame positions.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include "platform/timers.h"
#include "platform/window.h"

namespace {

// Stands still until a test advances it, so no present falls due merely because the test machine
// is slow.
u32 gClockMs = 1000;
u32 TestClock() { return gClockMs; }

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDisplayForTest();
    gClockMs = 1000;
    // Installed before the display opens, so that times taken from then on come from the test
    // clock.
    SetTimerClock(TestClock);
    ASSERT_TRUE(OpenDisplay());
    // The checks read presented pixels back from memory, which is why the headless mode is
    // required here.
    ASSERT_TRUE(IsDisplayHeadless());
    for (auto s : {DisplaySurface::Primary, DisplaySurface::Offscreen, DisplaySurface::Mouse}) {
      ASSERT_TRUE(CreateDisplaySurface(s));
    }
    // Index 1 shows as 0x112233 and index 2 as 0xFF8000. The other entries are black, so a pixel
    // that was not drawn reads back as 0.
    PaletteEntryRec palette[256] = {};
    palette[1] = {0x11, 0x22, 0x33, 0};
    palette[2] = {0xFF, 0x80, 0x00, 0};
    SetDisplayPalette(palette);
  }
  void TearDown() override {
    ResetDisplayForTest();
    SetTimerClock(nullptr);
  }
  static u8* Surface(DisplaySurface s) { return LockDisplaySurface(s); }
  // Writes one palette index at row times pitch plus column. There is no range check, and the
  // surface must exist, since locking a released one gives null.
  static void Poke(DisplaySurface s, i32 x, i32 y, u8 v) { Surface(s)[y * kDisplayPitch + x] = v; }
};

TEST_F(DisplayTest, PresentsThePrimaryThroughThePalette) {
  Poke(DisplaySurface::Primary, 0, 0, 1);
  Poke(DisplaySurface::Primary, 639, 479, 2);
  DisplayPresentIfDue();
  EXPECT_EQ(DisplayPresentCount(), 1u);
  EXPECT_EQ(DisplayPresentedPixel(0, 0), 0x112233u);
  EXPECT_EQ(DisplayPresentedPixel(639, 479), 0xFF8000u);
  EXPECT_EQ(DisplayPresentedPixel(1, 0), 0u);

  // A new palette shows the same pixels in its colours.
  PaletteEntryRec grey[256];
  // Entry i becomes the grey (i, i, i), so the untouched pixel of index 2 has to change from
  // 0xFF8000 to 0x020202. The palette change alone must make a present due.
  for (int i = 0; i < 256; ++i) grey[i] = {static_cast<u8>(i), static_cast<u8>(i), static_cast<u8>(i), 0};
  SetDisplayPalette(grey);
  // Moves past the minimum gap between presents, which would otherwise hold this one back.
  gClockMs += 20;
  DisplayPresentIfDue();
  EXPECT_EQ(DisplayPresentedPixel(639, 479), 0x020202u);
}

TEST_F(DisplayTest, ManyCopiesPresentOnceAndNothingChangedPresentsNothing) {
  // Uses up the present still owed from the set-up, so that the count taken next is a steady
  // starting point.
  DisplayPresentIfDue();
  const u32 before = DisplayPresentCount();
  Poke(DisplaySurface::Offscreen, 5, 5, 2);
  // Forty strips of 16 pixels make up the full width of 640, and together they may cost only one
  // present.
  for (int i = 0; i < 40; ++i) BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, i * 16, 0, i * 16 + 16, 480);
  EXPECT_EQ(DisplayPresentCount(), before);  // copies only mark the primary changed
  gClockMs += 20;
  MSG msg;
  PeekMessage(&msg);  // the program pumps
  EXPECT_EQ(DisplayPresentCount(), before + 1);
  EXPECT_EQ(DisplayPresentedPixel(5, 5), 0xFF8000u);
  // Enough time has passed again but nothing was copied, so this second pump must leave the count
  // alone.
  gClockMs += 20;
  PeekMessage(&msg);
  EXPECT_EQ(DisplayPresentCount(), before + 1);
}

TEST_F(DisplayTest, AtMostSixtyPresentsASecond) {
  DisplayPresentIfDue();
  const u32 before = DisplayPresentCount();
  Poke(DisplaySurface::Offscreen, 0, 0, 1);
  BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 0, 0, 1, 1);
  // After 5 ms the change has to wait. Another 11 ms make 16 since the last present, and it goes
  // through.
  gClockMs += 5;
  DisplayPresentIfDue();
  EXPECT_EQ(DisplayPresentCount(), before);
  gClockMs += 11;
  DisplayPresentIfDue();
  EXPECT_EQ(DisplayPresentCount(), before + 1);
}

TEST_F(DisplayTest, EveryRowCopiedBetweenTwoPresentsIsShownAndTheWaitKnowsWhenItIsDue) {
  DisplayPresentIfDue();
  // All bits set means that there is nothing to wait for, as opposed to 0, which means due now.
  EXPECT_EQ(DisplayMsUntilPresent(), ~0u) << "nothing changed";
  Poke(DisplaySurface::Offscreen, 3, 12, 1);
  Poke(DisplaySurface::Offscreen, 600, 400, 2);
  // Right and bottom edges are exclusive, so this copies rows 10 to 12 and takes in the pixel at
  // (3, 12).
  BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 0, 10, 640, 13);
  gClockMs += 4;
  // The gap is 16 ms and 4 have passed, which leaves 12.
  EXPECT_EQ(DisplayMsUntilPresent(), 12u) << "held back by the rate limit";
  // A second change far from the first, made before either was shown. The next present must cover
  // both areas and not just the latest one.
  BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 590, 399, 610, 401);
  gClockMs += 12;
  EXPECT_EQ(DisplayMsUntilPresent(), 0u);
  DisplayPresentIfDue();
  EXPECT_EQ(DisplayPresentedPixel(3, 12), 0x112233u);
  EXPECT_EQ(DisplayPresentedPixel(600, 400), 0xFF8000u);
  EXPECT_EQ(DisplayMsUntilPresent(), ~0u);
}

TEST_F(DisplayTest, AnAnimationThatOnlyPollsTheClockShowsEveryFrame) {
  DisplayPresentIfDue();
  const u32 before = DisplayPresentCount();
  constexpr int kFrames = 5;
  for (int frame = 0; frame < kFrames; ++frame) {
    // Even frames draw index 1 and odd frames index 2, so a frame that was skipped shows up as the
    // wrong colour.
    Poke(DisplaySurface::Offscreen, 10, 10, static_cast<u8>(frame % 2 + 1));
    BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 10, 10, 11, 11);
    // The wait loop calls nothing but timeGetTime, so that call has to do the presenting. Frame 0
    // is drawn at 1000, right after a present, and appears at 1020, the first 10 ms step past the
    // gap. Frame 1 is drawn at 1050 and appears on the first poll.
    const u32 until = gClockMs + 50;
    while (timeGetTime() < until) gClockMs += 10;  // the wait of the animation
    EXPECT_EQ(DisplayPresentedPixel(10, 10), frame % 2 ? 0xFF8000u : 0x112233u) << frame;
  }
  EXPECT_EQ(DisplayPresentCount(), before + kFrames);
}

TEST_F(DisplayTest, CopiesAreCutToTheSurfacesAndEmptyRectanglesCopyNothing) {
  Poke(DisplaySurface::Offscreen, 639, 0, 2);
  Poke(DisplaySurface::Offscreen, 0, 0, 2);
  // Cut to columns 600 to 639 of row 0. The parts beyond the surface are dropped and the call
  // still succeeds.
  EXPECT_TRUE(BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 600, -10, 900, 1));
  EXPECT_EQ(Surface(DisplaySurface::Primary)[639], 2);
  // Inverted and empty rectangles count as success but copy nothing: pixel (0, 0) stays 0 although
  // the source holds 2 there.
  EXPECT_TRUE(BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 5, 5, 0, 480));  // inverted
  EXPECT_TRUE(BlitDisplayRect(DisplaySurface::Primary, DisplaySurface::Offscreen, 0, 0, 0, 480));  // empty
  EXPECT_EQ(Surface(DisplaySurface::Primary)[0], 0);
  ReleaseDisplaySurface(DisplaySurface::Mouse);
  // A missing surface, unlike an empty rectangle, makes the copy fail.
  EXPECT_FALSE(BlitDisplayRect(DisplaySurface::Mouse, DisplaySurface::Offscreen, 0, 0, 1, 1));
  EXPECT_EQ(LockDisplaySurface(DisplaySurface::Mouse), nullptr);
}

TEST_F(DisplayTest, TheHooksOfTheWindowAreTheDisplays) {
  // OpenDisplay in the set-up installed both hooks. Closing must clear them, or the window layer
  // would go on calling into a closed display.
  EXPECT_EQ(gPresentHook, &DisplayPresentIfDue);
  EXPECT_NE(gWindowToFrameHook, nullptr);
  CloseDisplay();
  EXPECT_EQ(gPresentHook, nullptr);
  EXPECT_EQ(gWindowToFrameHook, nullptr);
}

TEST(DisplayMapping, WindowPositionsMapBackToTheFrameWithTheAspectKept) {
  struct Case {
    int windowWidth, windowHeight, wx, wy;
    int fx, fy;
    bool inside;
  };
  // The picture takes the smaller of the two scales and is centred. For 1920 x 1080 that is 2.25,
  // so x 1679 gives (1679 - 240) / 2.25 = 639.5, cut to 639. A position on a bar is reported as
  // outside, yet its coordinates are still held to the nearest edge: x 100 gives 0, while y 500
  // still gives 222.
  const Case cases[] = {
      {640, 480, 0, 0, 0, 0, true},           {640, 480, 639, 479, 639, 479, true},
      {1280, 960, 1279, 959, 639, 479, true}, {1280, 960, 641, 3, 320, 1, true},
      // 16:9: bars of 240 pixels left and right of a 1440 x 1080 picture.
      {1920, 1080, 240, 0, 0, 0, true},       {1920, 1080, 1679, 1079, 639, 479, true},
      {1920, 1080, 100, 500, 0, 222, false},  {1920, 1080, 1800, 500, 639, 222, false},
      // Tall: bars above and below.
      {640, 960, 320, 240, 320, 0, true},     {640, 960, 320, 100, 320, 0, false},
      {640, 480, -5, 700, 0, 479, false},
  };
  for (const Case& c : cases) {
    // Starts at -1, which is no expected answer, so a coordinate left unwritten is noticed for
    // outside positions too.
    int fx = -1, fy = -1;
    EXPECT_EQ(MapWindowToFrame(c.windowWidth, c.windowHeight, c.wx, c.wy, &fx, &fy), c.inside)
        << c.windowWidth << "x" << c.windowHeight << " " << c.wx << "," << c.wy;
    EXPECT_EQ(fx, c.fx) << c.wx;
    EXPECT_EQ(fy, c.fy) << c.wy;
  }
}

}  // namespace
