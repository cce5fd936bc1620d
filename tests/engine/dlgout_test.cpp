/*
 * Checks the message box from its parts up to the whole dialog. The first tests call the line
 * wrapper and the layout arithmetic directly, with glyphs of one fixed width so that line lengths
 * can be counted by hand. The next ones check that the demo art has the frames and offsets the
 * dialogs rely on. The last ones open real boxes with DlgOut, whose keys are queued before the
 * call because it returns only once the box is closed, and then read the globals that hold the
 * text, the lines and the scroll position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/vfx.h"
#include "kit.h"

namespace {

constexpr u8 kTextColour = 3;
constexpr i32 kGlyphWidth = 8;
constexpr i32 kLeft = 188;
// The right edge is inclusive: ten glyphs of 8 pixels cover 188 to 267.
constexpr i32 kRightForTen = kLeft + 10 * kGlyphWidth - 1;  // room for ten glyphs

GlyphWidthsRec FixedWidths() {
  GlyphWidthsRec glyphs{};
  for (i32& w : glyphs.widths) w = kGlyphWidth;
  return glyphs;
}

// Copies of what the wrapper produced, taken before its buffers go away.
struct Wrapped {
  std::vector<std::string> lines;
  std::vector<std::vector<u8>> colours;
  std::vector<u16> widths;
  bool unwrappable = false;
  std::string textAfter;
};

Wrapped Wrap(const std::string& text, u16 mode = kDlgOutCentre, i32 right = kRightForTen,
             u32 capacity = kDlgOutMaxLines) {
  // The wrapper writes into its text, for one by turning tabs into spaces, so it gets a copy. The
  // vector carries no terminator of its own and needs one added.
  std::vector<unsigned char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  std::vector<DlgOutLineRec> lines(capacity);
  Wrapped out;
  const u8 count = WrapDlgOutLines(buffer.data(), kLeft, right, mode, FixedWidths(), kTextColour, lines.data(),
                                   capacity, &out.unwrappable);
  for (u8 i = 0; i < count; ++i) {
    out.lines.emplace_back(lines[i].chars);
    // Colours have no terminator, so the length of the line just added says how many belong to it.
    out.colours.emplace_back(lines[i].colours, lines[i].colours + out.lines.back().size());
    out.widths.push_back(lines[i].width);
  }
  out.textAfter = reinterpret_cast<const char*>(buffer.data());
  return out;
}

using Lines = std::vector<std::string>;

struct WrapCase {
  const char* name;
  const char* text;
  u16 mode;
  Lines lines;
  bool unwrappable;
};

// Ten glyphs fit a line. "one two th" fills the first, so it falls back to the space after "two",
// and "three four" fits the second exactly. With a hard break the same text is cut at the edge,
// even inside a word. The flag reports a line that had to be cut for want of a space; the four
// spaces of a leading tab do not count as one, so "    abcdef" is cut. A colour code takes at most
// three digits: "@1234" is code 123 and the text "4".
const WrapCase kWrapCases[] = {
    {"BreaksAtTheLastSpace", "one two three four", kDlgOutCentre, {"one two", "three four"}, false},
    {"LineFeedAlwaysEndsALine", "a\nb c", kDlgOutCentre, {"a", "b c"}, false},
    {"TrailingLineFeedGivesNoEmptyLine", "ab\n", kDlgOutCentre, {"ab"}, false},
    {"TrailingSpacesGiveNoEmptyLine", "ab   \t ", kDlgOutCentre, {"ab"}, false},
    {"TwoLineFeedsGiveAnEmptyLine", "ab\n\ncd", kDlgOutCentre, {"ab", "", "cd"}, false},
    {"LeadingSpacesAreDropped", "   ab\n  cd", kDlgOutCentre, {"ab", "cd"}, false},
    {"TabAtTheStartGivesFourSpaces", "\tab", kDlgOutCentre, {"    ab"}, false},
    {"TabElsewhereIsOneSpace", "a\tb", kDlgOutCentre, {"a b"}, false},
    {"EmptyTextGivesOneEmptyLine", "", kDlgOutCentre, {""}, false},
    {"HardBreakCutsAtTheEdge", "one two three four", kDlgOutHardBreak, {"one two th", "ree four"}, false},
    {"UnwrappableWordIsCutAtTheEdge", "abcdefghijklmno", kDlgOutCentre, {"abcdefghij", "klmno"}, true},
    {"TabSpacesAreNoBreakPoints", "\tabcdefghij", kDlgOutCentre, {"    abcdef", "ghij"}, true},
    {"CodesTakeNoRoom", "@12abcdefghij", kDlgOutCentre, {"abcdefghij"}, false},
    {"AtSignAtTheEndIsText", "abc@", kDlgOutCentre, {"abc@"}, false},
    {"CodeRightBeforeTheEndStops", "abc@5", kDlgOutCentre, {"abc"}, false},
    {"CodeOfThreeDigitsThenADigit", "@1234", kDlgOutCentre, {"4"}, false},
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, Lines) {
  const Wrapped w = Wrap(GetParam().text, GetParam().mode);
  EXPECT_EQ(w.lines, GetParam().lines);
  EXPECT_EQ(w.unwrappable, GetParam().unwrappable);
  for (std::size_t i = 0; i < w.lines.size(); ++i) {
    // A line's width covers just the characters it keeps: dropped spaces and colour codes add
    // nothing to it.
    EXPECT_EQ(w.widths[i], w.lines[i].size() * kGlyphWidth) << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, WrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrapColourTest, CodesColourTheFollowingCharactersAcrossLines) {
  const Wrapped w = Wrap("@12red @*plain @7seven and more");
  ASSERT_EQ(w.lines, (Lines{"red plain", "seven and", "more"}));
  // Code 12 covers "red" and the space behind it, and "@*" returns to the default colour for the
  // five letters of "plain".
  const std::vector<u8> first = {12, 12, 12, 12, kTextColour, kTextColour, kTextColour, kTextColour, kTextColour};
  EXPECT_EQ(w.colours[0], first);
  EXPECT_EQ(w.colours[1], std::vector<u8>(9, 7)) << "a colour stays in force across line ends";
  EXPECT_EQ(w.colours[2], std::vector<u8>(4, 7));
}

TEST(WrapColourTest, CarriedWordKeepsTheColourItWasWrittenIn) {
  // "aaaaaaa" fills the line and the coloured word is carried to the next one.
  const Wrapped w = Wrap("aaaaaaa @9bbbb");
  ASSERT_EQ(w.lines, (Lines{"aaaaaaa", "bbbb"}));
  // Two of the b's still fit within the ten glyphs before the third overflows, so their colour has
  // to move along with them.
  EXPECT_EQ(w.colours[1], std::vector<u8>(4, 9));
  EXPECT_EQ(w.colours[0], std::vector<u8>(7, kTextColour));
}

TEST(WrapColourTest, ReadColourCodeForms) {
  struct Case {
    const char* text;
    u32 length;
    u8 colour;
  };
  // A length of 0 means that no code starts here, and the colour is then not compared. The colour
  // is kept in a byte, so 300 becomes 300 - 256 = 44.
  const Case cases[] = {{"@*x", 2, kTextColour}, {"@5x", 2, 5},    {"@12x", 3, 12}, {"@200", 4, 200},
                        {"@300", 4, 44},         {"@", 0, 0},      {"x@1", 0, 0},   {"@9", 2, 9}};
  for (const Case& c : cases) {
    u8 colour = 0;
    EXPECT_EQ(ReadColourCode(reinterpret_cast<const unsigned char*>(c.text), kTextColour, &colour), c.length)
        << c.text;
    if (c.length != 0) {
      EXPECT_EQ(colour, c.colour) << c.text;
    }
  }
}

TEST(WrapLimitsTest, TabInTheMiddleBecomesASpaceInTheText) {
  EXPECT_EQ(Wrap("a\tb").textAfter, "a b");
}

TEST(WrapLimitsTest, MoreLinesThanTheTableHoldsAreDropped) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "x\n";
  EXPECT_EQ(Wrap(text).lines.size(), kDlgOutMaxLines);
}

TEST(WrapLimitsTest, LinesHoldAtMost127Characters) {
  // The area is so wide that only the line's own capacity can break it: 127 characters, then the
  // remaining 73.
  const Wrapped solid = Wrap(std::string(200, 'a'), kDlgOutCentre, 100000);
  ASSERT_EQ(solid.lines.size(), 2u);
  EXPECT_EQ(solid.lines[0].size(), 127u);
  EXPECT_EQ(solid.lines[1].size(), 73u);

  std::string words;
  // 127 characters hold 25 words of five with their spaces, 125 in all, and two letters of the
  // next. Cutting at the last space leaves 124.
  for (int i = 0; i < 50; ++i) words += "abcd ";
  const Wrapped wrapped = Wrap(words, kDlgOutCentre, 100000);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].size(), 124u) << "cut back to the last space";
  EXPECT_FALSE(wrapped.unwrappable);
}

TEST(WrapLimitsTest, LeadingTabsStopAt127Characters) {
  // Forty tabs would put 160 spaces at the line's start; the line holds 127, so the word after
  // them goes on to the next line.
  const Wrapped w = Wrap(std::string(40, '\t') + "ab", kDlgOutCentre, 100000);
  EXPECT_EQ(w.lines, (Lines{"", "ab"}));
  EXPECT_TRUE(w.unwrappable);
}

TEST(WrapLimitsTest, AreaNarrowerThanOneGlyphStillMovesOn) {
  // The right edge lies left of the left one, so nothing fits. A line still takes one character,
  // without which the wrapper would never reach the end of the text.
  const Wrapped w = Wrap("abc", kDlgOutCentre, kLeft - 20);
  EXPECT_EQ(w.lines, (Lines{"a", "b", "c"}));
}

TEST(DlgOutLayoutTest, ScrollArithmetic) {
  // A 10-pixel font: lines 18 apart from y 154 give nine visible lines.
  EXPECT_EQ(DlgOutVisibleLineCount(10, 154, 18), 9);
  // The thumb travels 140 pixels, from 155 to 295, in as many steps as there are lines out of
  // view. With 12 lines and 9 visible that is three steps: one step is 46.67 pixels, so 201.67 is
  // cut to 201. With 10 lines a single step goes all the way.
  EXPECT_EQ(DlgOutThumbY(12, 9, 0), 155);
  EXPECT_EQ(DlgOutThumbY(12, 9, 1), 201);
  EXPECT_EQ(DlgOutThumbY(12, 9, 2), 248);
  EXPECT_EQ(DlgOutThumbY(12, 9, 3), 295);
  EXPECT_EQ(DlgOutThumbY(10, 9, 1), 295);
}

TEST(DlgOutLayoutTest, LinePlacement) {
  EXPECT_EQ(DlgOutLineX(kDlgOutCentre, 188, 429, 100), 262);
  EXPECT_EQ(DlgOutLineX(kDlgOutCentre | kDlgOutRightAlign, 188, 429, 100), 262) << "centring wins";
  // The right edge less the width: 429 - 100 = 329.
  EXPECT_EQ(DlgOutLineX(kDlgOutRightAlign, 188, 429, 100), 329);
  EXPECT_EQ(DlgOutLineX(0, 188, 429, 100), 188);
  // Two lines of 18 leave 148 - 36 = 112 pixels free, and half of that is added to the top: 154 +
  // 56 = 210.
  EXPECT_EQ(DlgOutCentredTop(154, 302, 2, 18), 210);
}

}  // namespace


namespace {

const std::vector<u8>& DemoFile(const char* name) {
  // Built once and kept, so the references handed out stay valid for the whole run. A missing file
  // fails the test and gives an empty vector.
  static const datakit::Kit kit = datakit::BuildKit();
  const datakit::FileEntry* file = kit.Find(name);
  static const std::vector<u8> kNone;
  EXPECT_NE(file, nullptr) << name;
  return file == nullptr ? kNone : file->bytes;
}

TEST(DemoDialogArtTest, ShapeFilesHoldTheFramesTheDialogsDraw) {
  const struct {
    const char* name;
    u32 frames;
  } files[] = {{"dlgout.shp", 7}, {"dlgin.shp", 5}, {"yesno.shp", 2}, {"disbname.shp", 1}};
  for (const auto& f : files) {
    const std::vector<u8>& bytes = DemoFile(f.name);
    ASSERT_TRUE(IsShapeFileValidYN(bytes.data(), static_cast<u32>(bytes.size()))) << f.name;
    EXPECT_EQ(GetShapeCount(bytes.data()), f.frames) << f.name;
  }
}

TEST(DemoDialogArtTest, OkButtonsLandOnTheirHotAreas) {
  struct Case {
    const char* file;
    i32 frame, x, y;  // where the dialog draws the frame
    i32 left, top;    // the hot rectangle's corner
  };
  // A frame carries its own offset from the point it is drawn at. Frame 1 of the message box adds
  // 20 and 28, which takes 373, 293 to 393, 321; frame 3 is drawn one pixel further left and adds
  // 21. Moving a frame in the art without its drawing position would part the button from its hot
  // area.
  const Case cases[] = {{"dlgout.shp", 1, 373, 293, 393, 321}, {"dlgout.shp", 2, 373, 293, 393, 321},
                        {"dlgout.shp", 3, 372, 293, 393, 321}, {"dlgin.shp", 1, 315, 223, 336, 250},
                        {"dlgin.shp", 3, 315, 223, 336, 250}};
  for (const Case& c : cases) {
    RectRec r{};
    GetShapeRect(DemoFile(c.file).data(), c.frame, c.x, c.y, 0, &r);
    EXPECT_EQ(r.left, c.left) << c.file << " frame " << c.frame;
    EXPECT_EQ(r.top, c.top) << c.file << " frame " << c.frame;
    EXPECT_EQ(r.right - r.left, 34) << c.file << " frame " << c.frame;
  }
}

}  // namespace

namespace {

class DlgOutTest : public dialogfix::DialogTest {};

TEST_F(DlgOutTest, EnterClosesTheBoxAndReturnsToTheScreenItCameFrom) {
  Type("\r");
  EXPECT_EQ(DlgOut("Orders", kDlgOutCentre, "All units have moved."), 0);
  EXPECT_EQ(gCurrentScreen, base_);
  EXPECT_EQ(gSavedScreenDepth, 0u);
  EXPECT_STREQ(gDialogTitle, "Orders");
  EXPECT_EQ(gDlgOutLineCount, 1);
  EXPECT_STREQ(gDlgOutLines[0].chars, "All units have moved.");
  EXPECT_EQ(gDialogTextLeft, 188);
  EXPECT_EQ(gDialogTextRight, 447 - (10 + 5)) << "the test font's W is 5 wide";
}

TEST_F(DlgOutTest, TextWithoutArgumentsIsShownAsItStands) {
  // One Enter for each of the three boxes below.
  Type("\r\r\r");
  // Without arguments the text is not treated as a format, so its conversions are left alone
  // instead of reading arguments that were never passed.
  DlgOut(nullptr, kDlgOutCentre, "100% sure %s %n");
  EXPECT_STREQ(gDlgOutText, "100% sure %s %n");
  EXPECT_STREQ(gDialogTitle, "");
  DlgOut("Loss", kDlgOutCentre, "%s lost %d units", "Army", 3);
  EXPECT_STREQ(gDlgOutText, "Army lost 3 units");
  const std::string huge(20000, 'x');
  DlgOut("Long", kDlgOutCentre, "%s", huge.c_str());
  EXPECT_EQ(std::string(gDlgOutText).size(), kDlgOutTextSize - 1);
}

TEST_F(DlgOutTest, LongTitlesAreCut) {
  Type("\r");
  DlgOut(std::string(300, 't').c_str(), kDlgOutCentre, "x");
  EXPECT_EQ(std::string(gDialogTitle).size(), kDialogTitleSize - 1);
}

TEST_F(DlgOutTest, PlusAndMinusScrollALongMessage) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line\n";
  // Three steps down and one up leave the third line, index 2, at the top.
  Type("+++-\r");
  DlgOut("List", kDlgOutCentre, text.c_str());
  EXPECT_EQ(gDlgOutLineCount, 20);
  EXPECT_EQ(gDlgOutScrollsYN, 1);
  EXPECT_EQ(gDlgOutFirstLine, 2);
}

TEST_F(DlgOutTest, BoxOverABoxGivesTheOuterOneItsLinesBack) {
  // This message comes first in the queue, so the inner box opens while the outer one is waiting.
  // The first Enter closes the inner box and the second the outer. Both use the same global lines
  // and title, so the outer contents have to be put back in between.
  PostMessage(dialogfix::kOpenMessageBox, 0, 0);
  Type("\r\r");
  DlgOut("Outer", kDlgOutCentre, "first text");
  EXPECT_EQ(dialogfix::gScreenAfterMessageBox, gDlgOutScreen);
  EXPECT_STREQ(gDlgOutLines[0].chars, "first text");
  EXPECT_STREQ(gDialogTitle, "Outer");
  EXPECT_EQ(gCurrentScreen, base_);
  EXPECT_EQ(gSavedScreenDepth, 0u);
}

struct FatalThrown {
  std::string message;
};
void ThrowFatal(const char* message) { throw FatalThrown{message}; }

// The fatal text of a call, or "" when it returned.
template <typename F>
std::string FatalTextOf(F call) {
  // The hook leaves the call at the fatal error by throwing. It is removed afterwards, so later
  // tests get the normal fatal path again.
  gFatalErrorTestHook = ThrowFatal;
  std::string text;
  try {
    call();
  } catch (const FatalThrown& fatal) {
    text = fatal.message;
  }
  gFatalErrorTestHook = nullptr;
  return text;
}

TEST_F(DlgOutTest, MissingOrTallFontsEndTheProgramThroughTheFatalError) {
  SetCurrentFont(nullptr);
  EXPECT_EQ(FatalTextOf([] { DlgOut("t", kDlgOutCentre, "x"); }), "\nGetCurrentFont () = NULL in dlgout.c DlgOut()\n");
  EXPECT_EQ(FatalTextOf([] { DlgIn("t", kDlgInText, nullptr); }), "\nGetCurrentFont () = NULL in dlgin.c DlgIn()\n");
  // A font 16 pixels high with the single glyph T, 5 by 16 pixels, which is why the title below is
  // just "T".
  std::vector<u8> tall = shapefix::BuildFont(16, {{'T', {5, std::vector<u8>(80, 0)}}});
  SetCurrentFont(tall.data());
  CopyText(gDialogTitle, "T");
  EXPECT_NE(FatalTextOf([] { DlgOutScreenDraw(&gDlgOutScreen[0]); }).find("too big"), std::string::npos);
  EXPECT_EQ(FatalTextOf([] { DlgInScreenDraw(&gDlgInScreen[0]); }), "\nThe font is too big for title bar DLGIN.C\n");
  gDialogTitle[0] = '\0';
  EXPECT_EQ(FatalTextOf([] { DlgOutScreenDraw(&gDlgOutScreen[0]); }), "") << "without a title any font will do";
  // The tall font is local to this test, so the fixture's font goes back in before it is
  // destroyed.
  SetCurrentFont(font_.data());
}

TEST_F(DlgOutTest, ArrowsDoNothingPastTheEnds) {
  gDlgOutLineCount = 12;
  gDlgOutVisibleLines = 9;
  gDlgOutScrollsYN = 1;
  gDlgOutFirstLine = 0;
  gRedrawNeeded = 0;
  DlgOutScrollUpClick(nullptr);
  EXPECT_EQ(gDlgOutFirstLine, 0);
  EXPECT_EQ(gRedrawNeeded, 1u) << "still redrawn";
  for (int i = 0; i < 5; ++i) DlgOutScrollDownClick(nullptr);
  EXPECT_EQ(gDlgOutFirstLine, 3);
  gDlgOutScrollsYN = 0;
  DlgOutScrollUpClick(nullptr);
  EXPECT_EQ(gDlgOutFirstLine, 3) << "a box that fits does not scroll";
}

TEST_F(DlgOutTest, ColourCodesColourTheLetters) {
  Type("\r");
  DlgOut(nullptr, kDlgOutCentre, "@12AB");
  ASSERT_EQ(gDlgOutLineCount, 1);
  EXPECT_EQ(gDlgOutLines[0].colours[0], 12);
  // Drawn again by hand: the letters' body takes the code's colour.
  ClearFrame();
  // The box has closed and the base screen is current again, so the dialog's screen is set by hand
  // for this drawing.
  gCurrentScreen = gDlgOutScreen;
  DlgOutScreenDraw(&gDlgOutScreen[0]);
  const i32 x = DlgOutLineX(kDlgOutCentre, gDialogTextLeft, gDialogTextRight, gDlgOutLines[0].width);
  const i32 y = DlgOutCentredTop(gDlgOutTextTop, gDlgOutTextBottom, 1, gDlgOutLineHeight);
  // One pixel in from the corner of the first letter, where its body is painted.
  EXPECT_EQ(Frame(x + 1, y + 1), 12);
  gCurrentScreen = base_;
}

}  // namespace
