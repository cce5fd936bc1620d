// A headless display with the off-screen frame, the drawing locks, a small font and a cursor,
// for the tests of the drawing services and the display copies.
#pragma once

#include <gtest/gtest.h>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "platform/display.h"
#include "platform/timers.h"
#include "shape_fixture.h"

namespace screenfix {

inline constexpr u32 kTestFontHeight = 9;
inline constexpr u32 kLetterWidth = 5;  // every printable glyph but the space
inline constexpr u32 kSpaceWidth = 3;
inline constexpr u32 kTestHeapSize = 2000000;

// Letters are solid letter colour with their bottom row in the second shade; the space is
// background; code 200 is 11 pixels wide.
inline std::vector<u8> TestFont() {
  std::map<int, shapefix::GlyphSpec> glyphs;
  for (int c = 33; c < 256; ++c) {
    const u32 w = c == 200 ? 11 : kLetterWidth;
    std::vector<u8> bytes(w * kTestFontHeight, 0);
    for (u32 x = 0; x < w; ++x) bytes[(kTestFontHeight - 1) * w + x] = 1;
    glyphs[c] = {w, bytes};
  }
  glyphs[' '] = {kSpaceWidth, std::vector<u8>(kSpaceWidth * kTestFontHeight, 255)};
  return shapefix::BuildFont(kTestFontHeight, glyphs);
}

inline u32 gClockMs = 5000;
inline u32 TestClock() { return gClockMs; }

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitHeap(kTestHeapSize));
    CreateDrawMutexes();
    ResetDisplayForTest();
    gClockMs = 5000;
    SetTimerClock(TestClock);
    ASSERT_TRUE(OpenDisplay());
    for (auto s : {DisplaySurface::Offscreen, DisplaySurface::Primary, DisplaySurface::Mouse}) {
      ASSERT_TRUE(CreateDisplaySurface(s));
    }
    SetupVfx();
    gAppActive = 1;
    gProgramRunning = 1;
    gGraphicsReady = 1;
    font_ = TestFont();
    SetCurrentFont(font_.data());
    gCursorRect = {0, 0, 0, 0};
    gSavedRect = {0, 0, 0, 0};
    gMouseDrawBusy = 0;
  }
  void TearDown() override {
    Freemem(gCombatAnimBitmap.pixels, __LINE__, "test");
    for (BitmapRec& b : gAnimBitmaps) Freemem(b.pixels, __LINE__, "test");
    SetCurrentFont(nullptr);
    gMouseShapes = nullptr;
    gMouseSaveBuffer = nullptr;
    gMouseSaveBufferSize = 0;
    gGraphicsReady = 0;
    CloseDrawMutexes();
    ResetDisplayForTest();
    SetTimerClock(nullptr);
  }
  static u8 Frame(i32 x, i32 y) { return gScreenBitmap.pixels[y * kDisplayPitch + x]; }
  static u8 Primary(i32 x, i32 y) { return LockDisplaySurface(DisplaySurface::Primary)[y * kDisplayPitch + x]; }
  static void ClearFrame(u8 colour = 0) { FillViewport(&gScreenView, colour); }
  // Columns of row y of the frame whose pixel is not the background.
  static std::vector<i32> PaintedColumns(i32 y, u8 background = 0) {
    std::vector<i32> out;
    for (i32 x = 0; x < kDisplayWidth; ++x) {
      if (Frame(x, y) != background) out.push_back(x);
    }
    return out;
  }
  // Rows of the frame with any pixel that is not the background.
  static std::vector<i32> PaintedRows(u8 background = 0) {
    std::vector<i32> out;
    for (i32 y = 0; y < kDisplayHeight; ++y) {
      if (!PaintedColumns(y, background).empty()) out.push_back(y);
    }
    return out;
  }

  std::vector<u8> font_;
};

}  // namespace screenfix
