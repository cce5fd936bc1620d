/*
 * Checks text and shape drawing by painting into the frame and reading pixels back. A test font
 * with known glyph widths lets the expected columns be worked out by hand, and a text line is
 * recognised by the painted span of its top row. Wrapped text is drawn and measured from a start
 * offset and reports where it stopped, which is what paging builds on. The services that show text
 * also copy it to the display, so those tests read the primary surface instead of the frame.
 */
#include "engine/draw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/debuglog.h"
#include "engine/texts.h"
#include "screen_fixture.h"

namespace {

using screenfix::kLetterWidth;
using screenfix::kSpaceWidth;
using screenfix::kTestFontHeight;
using screenfix::ScreenTest;

constexpr i32 kH = static_cast<i32>(kTestFontHeight);
// Wrapped lines stand three pixels apart.
constexpr i32 kLineStep = kH + 3;

class DrawTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The continuation text is a global entry. It is replaced by one of known width and put back
    // in TearDown, because the replacement belongs to the fixture and dies with it.
    savedContinuation_ = gTempText[kContinuationTextEntry];
    gTempText[kContinuationTextEntry] = continuation_;
    ClearFrame();
  }
  void TearDown() override {
    gTempText[kContinuationTextEntry] = savedContinuation_;
    ScreenTest::TearDown();
  }
  // The first and last painted column of a row, or {-1, -1}.
  static std::pair<i32, i32> Span(i32 y, u8 background = 0) {
    // The -1 pair marks an unpainted row, which lets a test assert that no further line was drawn.
    const auto cols = PaintedColumns(y, background);
    if (cols.empty()) return {-1, -1};
    return {cols.front(), cols.back()};
  }
  // The text lines drawn, as the painted width of each line's top row, top to bottom.
  static std::vector<std::pair<i32, i32>> LineSpans(i32 top, int lines) {
    std::vector<std::pair<i32, i32>> out;
    for (int i = 0; i < lines; ++i) out.push_back(Span(top + i * kLineStep));
    return out;
  }
  char continuation_[8] = "MORE";  // four letters: 20 pixels
  char* savedContinuation_ = nullptr;
};

i32 Letters(int n) { return n * static_cast<i32>(kLetterWidth); }

TEST_F(DrawTest, CentringPlacesTheTextAsTheWorkedExampleSays) {
  // A text 14 pixels wide: glyph 200 (11) and a space (3).
  const char text[] = "\xC8 ";
  ASSERT_EQ(GetTextWidth(text), 14);
  DrawTextInRect(text, 100, 50, 199, 69, 1, 7);
  // The space paints nothing, so the span ends with the glyph at 152 and not with the text's full
  // width at 155.
  EXPECT_EQ(Span(55), (std::pair<i32, i32>{142, 152}));  // 100 + 49 - 7
  EXPECT_EQ(PaintedRows().front(), 55);                  // 50 + 9 - 4
  EXPECT_EQ(Frame(142, 55), 7);
}

TEST_F(DrawTest, TextBytesAbove127ReadTheirOwnGlyphs) {
  // As a signed char this byte is negative, so it has to be made unsigned before it can select a
  // glyph.
  EXPECT_EQ(GetTextWidth("\xC8"), 11);
  EXPECT_EQ(GetTextWidth("a\xC8z"), 21);
  DrawTextInRect("\xC8", 10, 10, 100, 30, 0, 6);
  EXPECT_EQ(Span(10), (std::pair<i32, i32>{10, 20}));
}

TEST_F(DrawTest, TheSecondShadeAndTheBackground) {
  DrawTextInRect("a b", 10, 10, 100, 30, 0, 6);
  EXPECT_EQ(Frame(10, 10), 6);
  EXPECT_EQ(Frame(10, 10 + kH - 1), 0);  // second shade: not drawn by the plain services
  EXPECT_EQ(Frame(16, 12), 0);           // the space's background
  ClearFrame();
  // Here the body takes the fixed dim colour, and the colour passed in goes to the second shade,
  // which is the glyph's bottom row.
  ShowShadowedTextDim("a", 10, 10, 100, 30, 0, 9);
  EXPECT_EQ(Frame(10, 10), kTextColourDim);
  EXPECT_EQ(Frame(10, 10 + kH - 1), 9);
}

TEST_F(DrawTest, OutlinedTextIsBrightWhateverColourIsPassed) {
  // A background of 20 lets an outline pixel be told from one that was left alone.
  ClearFrame(20);
  DrawOutlinedText("a", 10, 10, 100, 30, 0, 99);
  EXPECT_EQ(Frame(10, 10), kTextColourBright);
  EXPECT_EQ(Frame(9, 10), kTextColourBlack);   // the outline on the left
  EXPECT_EQ(Frame(15, 10), kTextColourBlack);  // and on the right
  EXPECT_EQ(Frame(10, 9), kTextColourBlack);   // above
  EXPECT_EQ(Frame(9, 9), 20);                  // no diagonal
}

TEST_F(DrawTest, ShownTextReachesTheDisplayAndEmptyTextDoesNothing) {
  ShowTextInRect("ab", 10, 10, 20, 10 + kH - 1, 0, 6);
  EXPECT_EQ(Primary(10, 10), 6);
  EXPECT_EQ(Primary(19, 10 + kH - 2), 6);
  EXPECT_EQ(Primary(19, 10 + kH - 1), 0);  // the second shade row holds nothing here
  // The frame is filled with 8 but the display keeps its 0, which shows that an empty text does
  // not even copy its box.
  ClearFrame(8);
  ShowTextInRect("", 0, 0, 639, 479, 0, 6);
  EXPECT_EQ(Primary(300, 300), 0);
  ShowShadowedText("a", 30, 30, 35, 40, 0, 1);
  EXPECT_EQ(Primary(30, 30), kTextColourBright);
  EXPECT_EQ(Primary(29, 29), 8);  // the shadow box copies one pixel round the box
}

TEST_F(DrawTest, AForcedBreakAndALineFeed) {
  i32 next = 0;
  const char text[] = "one}two\nthree";
  const u32 end = DrawWrappedText(0, 0, 300, 200, 5, text, 0, kAlignLeft, &next);
  EXPECT_EQ(LineSpans(0, 3), (std::vector<std::pair<i32, i32>>{{0, Letters(3) - 1}, {0, Letters(3) - 1}, {-1, -1}}));
  EXPECT_EQ(end, 7u);  // the line feed ends the text
  // The y at which a following text would go on, two lines down.
  EXPECT_EQ(next, 2 * kLineStep);
}

TEST_F(DrawTest, WordsWrapAtSpacesAndAWordLongerThanTheBoxIsSplit) {
  // Ten letters fit a 50-pixel box.
  const char text[] = "aaa bbbb abcdefghijkl";
  DrawWrappedText(0, 0, 49, 200, 5, text, 0, kAlignLeft, nullptr);
  // "aaa bbbb" takes 7 * 5 + 3 = 38 pixels. The long word does not fit behind it, so it starts a
  // line of its own and is split there after ten letters, with two left over.
  EXPECT_EQ(LineSpans(0, 4),
            (std::vector<std::pair<i32, i32>>{{0, Letters(7) + 3 - 1}, {0, Letters(10) - 1}, {0, Letters(2) - 1}, {-1, -1}}));
}

TEST_F(DrawTest, LeadingSpacesAreDrawnAndAreNoBreakPoints) {
  const char text[] = "  aaaaaaaaa";  // 6 + 45 pixels: too wide for 50
  DrawWrappedText(0, 0, 49, 200, 5, text, 0, kAlignLeft, nullptr);
  // The two spaces and eight letters take 46 pixels and a ninth would need 51. The break falls
  // inside the word, since going back to the leading spaces would leave a line without text.
  EXPECT_EQ(LineSpans(0, 2), (std::vector<std::pair<i32, i32>>{{6, 6 + Letters(8) - 1}, {0, Letters(1) - 1}}));
}

TEST_F(DrawTest, AlignmentOfWrappedLines) {
  DrawWrappedText(100, 0, 199, 50, 5, "ab", 0, kAlignCentre, nullptr);
  EXPECT_EQ(Span(0), (std::pair<i32, i32>{145, 154}));
  ClearFrame();
  DrawWrappedText(100, 0, 199, 50, 5, "ab", 0, kAlignRight, nullptr);
  // Right-aligned text stops one column short of the box's edge at 199.
  EXPECT_EQ(Span(0), (std::pair<i32, i32>{189, 198}));
}

TEST_F(DrawTest, ThreeLinesOfRoomForFiveShowTwoAndTheContinuation) {
  const std::string text = "aa}bb}cc}dd}ee";
  const i32 bottom = 2 * kLineStep + kH - 1;  // exactly three lines
  const u32 end = DrawWrappedText(0, 0, 200, bottom, 5, text.c_str(), 0, kAlignLeft, nullptr);
  // The third line of the text gives way to the continuation, whose four letters make that row 20
  // pixels wide.
  EXPECT_EQ(LineSpans(0, 4),
            (std::vector<std::pair<i32, i32>>{{0, Letters(2) - 1}, {0, Letters(2) - 1}, {0, Letters(4) - 1}, {-1, -1}}));
  EXPECT_EQ(end, 9u);  // where "dd" starts
}

TEST_F(DrawTest, AOneLineBoxShowsTheFirstLineNeverTheContinuation) {
  const char text[] = "aa bb cc";  // "aa bb " is 26 pixels: the box holds it
  const u32 end = DrawWrappedText(0, 0, Letters(5), kH - 1, 5, text, 0, kAlignLeft, nullptr);
  EXPECT_EQ(Span(0), (std::pair<i32, i32>{0, Letters(4) + 3 - 1}));
  EXPECT_EQ(end, 5u);  // the break space
}

TEST_F(DrawTest, TooSmallABoxDrawsNothing) {
  // One row too low for a line, and below it a box 4 pixels wide for letters of 5. The start
  // offset comes back unchanged.
  EXPECT_EQ(DrawWrappedText(0, 0, 200, kH - 2, 5, "aa", 3, kAlignLeft, nullptr), 3u);
  EXPECT_EQ(DrawWrappedText(0, 0, 3, 200, 5, "aa", 3, kAlignLeft, nullptr), 3u);
  EXPECT_TRUE(PaintedRows().empty());
}

TEST_F(DrawTest, AGlyphWiderThanTheBoxStillMovesTheTextOn) {
  // 'm' fits a 6-pixel box, glyph 200 (11 pixels) does not: it takes a line of its own.
  const char text[] = "m\xC8m";
  // Each of the three characters ends up on its own line. The wide one is taken although it does
  // not fit, or the text would never advance past it.
  const u32 end = DrawWrappedText(0, 0, 5, 200, 5, text, 0, kAlignLeft, nullptr);
  EXPECT_EQ(end, 3u);
  u32 stop = 0;
  EXPECT_EQ(MeasureWrappedText(0, 0, 5, 200, text, 0, 0, &stop), 3);
}

TEST_F(DrawTest, MeasuringPagesThroughTheText) {
  const char text[] = "aa}bb}cc";
  u32 end = 0;
  // Each call starts where the one before stopped. While text remains the result says so, and the
  // last page returns its line count with the end at the text's length, 8.
  EXPECT_EQ(MeasureWrappedText(0, 0, 200, kH - 1, text, 0, 0, &end), kMeasureMoreText);
  EXPECT_EQ(end, 3u);
  EXPECT_EQ(MeasureWrappedText(0, 0, 200, kH - 1, text, 3, 0, &end), kMeasureMoreText);
  EXPECT_EQ(end, 6u);
  EXPECT_EQ(MeasureWrappedText(0, 0, 200, kH - 1, text, 6, 0, &end), 1);
  EXPECT_EQ(end, 8u);
  EXPECT_EQ(MeasureWrappedText(0, 0, 200, 300, text, 0, 0, &end), 3);
  EXPECT_TRUE(PaintedRows().empty());
}

TEST_F(DrawTest, DrawShapeNeedsATableAndItsLock) {
  const auto shapes = shapefix::BuildShapeFile({shapefix::FrameFromPicture(0, 0, {{4, 4}})});
  EXPECT_EQ(DrawShape(&gScreenView, shapes.data(), 0, 10, 10, 1, "test"), kVfxDone);
  EXPECT_EQ(Frame(10, 10), 4);
  EXPECT_TRUE(IsShapeTableValidYN(shapes.data(), 999));

  // Emptied first, so that whatever is found there was written by the next call.
  gMessageText[0] = '\0';
  DrawShape(&gScreenView, nullptr, 0, 10, 10, 321, "purchase");
  EXPECT_STREQ(gMessageText, "Error drawing shape: Module:purchase, Line:321\n");
  EXPECT_FALSE(IsShapeTableValidYN(nullptr, 0));

  ClearFrame();
  std::atomic<int> stage{0};
  // The lock is held by another thread because its owner could simply take it again. Stage 1 tells
  // the test that the lock is held, and stage 2 lets the holder release it once both draws have
  // been tried.
  std::thread holder([&] {
    ASSERT_EQ(WaitForSingleObject(gDrawShapeMutex, 1000), WAIT_OBJECT_0);
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    ReleaseMutex(gDrawShapeMutex);
  });
  while (stage != 1) std::this_thread::yield();
  gMessageText[0] = '\0';
  DrawShape(&gScreenView, shapes.data(), 0, 10, 10, 1, "test");
  DrawShape(&gScreenView, nullptr, 0, 10, 10, 1, "test");
  stage = 2;
  holder.join();
  EXPECT_EQ(Frame(10, 10), 0);
  EXPECT_STREQ(gMessageText, "");  // nothing drawn, nothing written
}

TEST_F(DrawTest, MirroredFramesFitTheWorkBufferOrAreRefused) {
  // 100 by 90 pixels is accepted, while one more column, 9090 pixels instead of 9000, is refused.
  const std::vector<std::vector<int>> fits(90, std::vector<int>(100, 3));
  const std::vector<std::vector<int>> tooBig(90, std::vector<int>(101, 3));
  const auto shapes = shapefix::BuildShapeFile({shapefix::FrameFromPicture(0, 0, fits), shapefix::FrameFromPicture(0, 0, tooBig)});
  EXPECT_EQ(DrawShapeFlip(&gScreenView, shapes.data(), 0, 300, 100), kVfxDone);
  // The mirrored frame runs left from its drawing position: 100 columns from 300 down to 201.
  EXPECT_EQ(Frame(300, 100), 3);
  EXPECT_EQ(Frame(201, 100), 3);
  EXPECT_EQ(Frame(200, 100), 0);
  ClearFrame();
  EXPECT_EQ(DrawShapeFlip(&gScreenView, shapes.data(), 1, 300, 100), kVfxEmptyFrame);
  EXPECT_TRUE(PaintedRows().empty());
  EXPECT_EQ(DrawShapeFlip(&gScreenView, nullptr, 0, 300, 100), kVfxDone);
}

TEST_F(DrawTest, TranslatedShapesGoThroughTheRemapTable) {
  u8 table[256] = {};
  // The shape's only pixel has colour 4, so it has to come out as 44.
  table[4] = 44;
  SetShapeRemapTable(table);
  const auto shapes = shapefix::BuildShapeFile({shapefix::FrameFromPicture(0, 0, {{4}})});
  DrawShapeTranslate(&gScreenView, shapes.data(), 0, 5, 5);
  EXPECT_EQ(Frame(5, 5), 44);
  const u8 zero[256] = {};
  SetShapeRemapTable(zero);
}

TEST_F(DrawTest, DebugLinesShowOnlyWhileSwitchedOnRunningAndWithAFont) {
  ClearFrame(20);
  CopyText(gDebugLines[0], "ab");
  CopyText(gDebugLines[3], "abc");
  gDebugLinesShown = 1;
  gProgramRunning = 0;
  DrawDebugLines();
  EXPECT_TRUE(PaintedRows(20).empty());
  gProgramRunning = 1;
  SetCurrentFont(nullptr);
  DrawDebugLines();
  EXPECT_TRUE(PaintedRows(20).empty());
  SetCurrentFont(font_.data());
  DrawDebugLines();
  // The four lines stand 10 pixels apart: the first slot at 429 and the last at 459.
  EXPECT_EQ(Span(429, 20), (std::pair<i32, i32>{64, 64 + Letters(2) - 1}));
  EXPECT_EQ(Span(459, 20), (std::pair<i32, i32>{64, 64 + Letters(3) - 1}));
  EXPECT_EQ(Frame(64, 429), kTextColourBlack);
  gDebugLinesShown = 0;
  std::memset(gDebugLines, 0, sizeof gDebugLines);
}

TEST_F(DrawTest, TheFrameRectangleIsAOnePixelOutline) {
  DrawFrameRect(10, 20, 30, 25);
  EXPECT_EQ(Span(20), (std::pair<i32, i32>{10, 30}));
  EXPECT_EQ(Span(25), (std::pair<i32, i32>{10, 30}));
  EXPECT_EQ(PaintedColumns(22), (std::vector<i32>{10, 30}));
  EXPECT_EQ(Frame(10, 22), kFrameRectColour);
  // Both corners belong to the outline, so rows 20 to 25 make six.
  EXPECT_EQ(PaintedRows().size(), 6u);
}

}  // namespace
