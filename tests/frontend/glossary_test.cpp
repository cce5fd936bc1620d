// The equipment glossary: which types a nation and class list, the list's and the description's
// scrolling, the wrapping into lines, the descriptions read from the archive, and the name strip
// under a cell that must leave the frame as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/heap.h"
#include "engine/resources.h"
#include "frontend/glossary.h"
#include "frontend/glossary_state.h"
#include "frontend/info.h"
#include "program_fixture.h"

namespace {

// Calls the glossary's list, text and scroll functions directly or through its elements' handlers,
// then compares the globals and frame pixels they leave behind. The equipment table is copied once
// the program is up and put back before it shuts down, so a test may rewrite classes, nations and
// names in place. UseTable replaces the table that BuildGlossaryList reads, and Describe replaces
// the text that SplitGlossaryText cuts into lines; a test that changes an input must run the
// matching function again before it looks at the result.
class GlossaryTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // GoogleTest still runs TearDown after a fatal failure here; saved_ is then empty and its copy
    // moves nothing.
    if (HasFatalFailure()) return;
    saved_.assign(gEquipment, gEquipment + gEquipCount);
    savedCount_ = gEquipCount;
  }
  void TearDown() override {
    // Entries that UseTable wrote beyond the saved ones are not overwritten; the restored count
    // leaves them outside the table.
    std::copy(saved_.begin(), saved_.end(), gEquipment);
    gEquipCount = savedCount_;
    ProgramTest::TearDown();
  }

  // A table of count types, all of nation 28 and class 0 unless changed.
  void UseTable(u32 count) {
    for (u32 e = 0; e < count; ++e) {
      // The saved types are repeated in turn to fill the count: with 3 saved, entry 4 is a copy of
      // type 1. The saved table must not be empty, or the remainder divides by zero.
      gEquipment[e] = saved_[e % saved_.size()];
      gEquipment[e].unitClass = 0;
      gEquipment[e].nations = 1u << 28;
    }
    gEquipCount = static_cast<u16>(count);
  }
  std::vector<u16> List() const { return {gGlossaryList, gGlossaryList + gGlossaryCount}; }
  ElementRec& Element(i16 id) { return ElementOf(gGlossaryScreen, gGlossaryScreenCount, id); }
  void Describe(const char* text) {
    Freemem(gGlossaryText, __LINE__, "test");
    // The text must come from MemAlloc, because the next Describe releases it with Freemem. The
    // extra byte holds the terminator.
    gGlossaryText = static_cast<char*>(MemAlloc(static_cast<u32>(std::strlen(text) + 1), __LINE__, "test"));
    std::strcpy(gGlossaryText, text);
    SplitGlossaryText();
  }
  std::vector<u8> Frame() const {
    return {gScreenBitmap.pixels, gScreenBitmap.pixels + static_cast<std::size_t>(kScreenWidth) * kScreenHeight};
  }

  std::vector<EquipRec> saved_;
  u16 savedCount_ = 0;
};

TEST_F(GlossaryTest, TheListHoldsTheNationsTypesOfTheClassInOrder) {
  UseTable(8);
  // The name field is a plain char pointer, so the text sits in a writable static array instead of
  // a literal.
  static char dead[] = "I'm dead";
  gEquipment[1].nations = 1u << 14;  // another nation's
  gEquipment[2].unitClass = 1;       // another class
  gEquipment[3].name = dead;         // a deleted slot
  gEquipment[5].nations |= 1u << 14;  // shared with another nation
  gGlossaryUnitClass = 0;
  struct Case {
    u8 nation;
    std::vector<u16> list;
  };
  // Of entries 0 to 7, nation 28 loses 1 to nation 14, 2 to the other class and 3 as deleted, but
  // keeps 5, whose mask has both bits. Nation 14 therefore lists 1 and 5.
  for (const Case& c : {Case{28, {0, 4, 5, 6, 7}}, Case{14, {1, 5}}, Case{3, {}}}) {
    gGlossaryNation = c.nation;
    BuildGlossaryList();
    EXPECT_EQ(List(), c.list) << "nation " << +c.nation;
  }
  gGlossaryNation = 28;
  gGlossaryUnitClass = 1;
  BuildGlossaryList();
  EXPECT_EQ(List(), (std::vector<u16>{2}));
}

TEST_F(GlossaryTest, TheListStopsAtItsCapacity) {
  UseTable(kGlossaryListCapacity + 20);
  gGlossaryNation = 28;
  gGlossaryUnitClass = 0;
  BuildGlossaryList();
  ASSERT_EQ(gGlossaryCount, kGlossaryListCapacity);
  // Since the types all match, position k holds type k, and the 20 left out are the last ones.
  EXPECT_EQ(gGlossaryList[kGlossaryListCapacity - 1], kGlossaryListCapacity - 1);
}

TEST_F(GlossaryTest, TheListArrowsStepByThreeThenByOne) {
  struct Case {
    u32 entries;
    std::vector<u32> clicks;  // 0 down, 1 up
    std::vector<i32> tops;
  };
  // The highest top is the number of entries less six cells: 12 entries give 6, 7 give 1, and 6 or
  // fewer give 0. Down goes from 0 to 3 and then singly to 6; up goes 6, 3, 0 and stays there.
  const Case cases[] = {
      {12, {0, 0, 0, 0, 0}, {3, 4, 5, 6, 6}},
      {12, {0, 0, 0, 0, 1, 1, 1}, {3, 4, 5, 6, 3, 0, 0}},
      {7, {0, 0, 1}, {1, 1, 0}},
      {6, {0, 1}, {0, 0}},
      {5, {0, 0}, {0, 0}},
  };
  ElementRec& down = Element(kGlossaryListDownId);
  ElementRec& up = Element(kGlossaryListUpId);
  for (const Case& c : cases) {
    gGlossaryCount = static_cast<u8>(c.entries);
    gGlossaryTop = 0;
    gGlossarySelection = 2;
    for (std::size_t k = 0; k < c.clicks.size(); ++k) {
      ElementRec& arrow = c.clicks[k] == 0 ? down : up;
      arrow.onLeftUp(&arrow);
      EXPECT_EQ(gGlossaryTop, c.tops[k]) << c.entries << " entries, click " << k;
    }
    EXPECT_EQ(gGlossarySelection, 2) << "scrolling keeps the selection";
  }
}

TEST_F(GlossaryTest, ForcedBreaksAndWrappingMakeTheLineTable) {
  Describe("One}Two}}Four");
  ASSERT_EQ(gGlossaryLineCount, 4);
  EXPECT_EQ(gGlossaryLineStarts[0], 0u);
  EXPECT_EQ(std::string(gGlossaryText + gGlossaryLineStarts[1]).substr(0, 3), "Two");
  EXPECT_EQ(std::string(gGlossaryText + gGlossaryLineStarts[3]), "Four");
  EXPECT_GT(gGlossaryLinesPerBox, 0);
  // Integer division drops a last line that would only partly fit into the box.
  EXPECT_EQ(gGlossaryLinesPerBox, GetShapeHeight(gGlossaryShapes, 4) / (GetFontHeight(GetCurrentFont()) + kLineGap));

  std::string words;
  for (int k = 0; k < 40; ++k) words += "word ";
  Describe(words.c_str());
  EXPECT_GT(gGlossaryLineCount, 1) << "a long paragraph wraps";
  // Equal starts would mean that the split made no progress on a line.
  for (u32 k = 1; k < gGlossaryLineCount; ++k) EXPECT_GT(gGlossaryLineStarts[k], gGlossaryLineStarts[k - 1]);
}

TEST_F(GlossaryTest, TheSplitEndsOnAWordWiderThanTheBoxAndAtSixtyLines) {
  // The 400 letters offer no space to wrap at, so the point is that the split returns at all.
  // Where it cuts them is left open; the count just has to stay within the table.
  Describe(("Wide}" + std::string(400, 'M') + "}after").c_str());
  EXPECT_GE(gGlossaryLineCount, 1);
  EXPECT_LE(gGlossaryLineCount, kGlossaryLineCapacity);

  Describe(std::string(200, '}').c_str());
  EXPECT_EQ(gGlossaryLineCount, kGlossaryLineCapacity);
}

TEST_F(GlossaryTest, TheDescriptionScrollsUntilItsLastLineIsAtTheBottom) {
  std::string text;
  for (int k = 0; k < 30; ++k) text += "Line " + std::to_string(k) + "}";
  Describe(text.c_str());
  ASSERT_GT(gGlossaryLineCount, gGlossaryLinesPerBox);
  ElementRec& down = Element(kGlossaryTextDownId);
  ElementRec& up = Element(kGlossaryTextUpId);
  // Sixty clicks are more than the scroll needs, so the extra ones test the stop at the end. The
  // end is worked out from the line count, not from 30, as wrapping or the final break may change
  // it.
  for (int k = 0; k < 60; ++k) down.onLeftUp(&down);
  EXPECT_EQ(gGlossaryFirstLine, gGlossaryLineCount - gGlossaryLinesPerBox);
  up.onLeftUp(&up);
  EXPECT_EQ(gGlossaryFirstLine, gGlossaryLineCount - gGlossaryLinesPerBox - 1);
  for (int k = 0; k < 60; ++k) up.onLeftUp(&up);
  EXPECT_EQ(gGlossaryFirstLine, 0);

  Describe("Short");
  down.onLeftUp(&down);
  EXPECT_EQ(gGlossaryFirstLine, 0) << "a text that fits does not scroll";
}

// The information screen opens the glossary on nation 28 with the class of the last visit.
TEST_F(GlossaryTest, OpeningSelectsAndDescribesTheFirstEntry) {
  ASSERT_EQ(+gGlossaryUnitClass, 0) << "class 0 after the reset of all game data";
  OpenGlossary();
  EXPECT_EQ(+gGlossaryNation, 28);
  ASSERT_GT(gGlossaryCount, 6) << "the demo's nation 28 has more infantry types than cells";
  EXPECT_EQ(gGlossarySelection, 0);
  EXPECT_EQ(gGlossaryTop, 0);
  ASSERT_NE(gGlossaryText, nullptr);
  const datakit::FileEntry* file = programfix::DemoKit().Find(std::to_string(gGlossaryList[0]) + ".txt");
  ASSERT_NE(file, nullptr);
  // The left string is read up to its terminator, so a missing zero or a stray byte at the end
  // would show as a difference.
  EXPECT_EQ(std::string(gGlossaryText), std::string(file->bytes.begin(), file->bytes.end()))
      << "the loaded bytes, terminated";
  EXPECT_GT(gGlossaryLineCount, gGlossaryLinesPerBox) << "the first opening's text is longer than the box";

  gGlossaryUnitClass = 15;
  OpenGlossary();
  EXPECT_EQ(+gGlossaryUnitClass, 15) << "the class is kept";
}

// Leaves out the description of equipment 4, the one type the test puts on the list.
class GlossaryMissingTextTest : public GlossaryTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "4.txt"; }
};

TEST_F(GlossaryMissingTextTest, AMissingDescriptionShowsItsFileName) {
  gGlossaryCount = 1;
  gGlossaryList[0] = 4;
  gGlossarySelection = 0;
  LoadGlossaryText();
  ASSERT_NE(gGlossaryText, nullptr);
  EXPECT_STREQ(gGlossaryText, "4.txt");
  EXPECT_EQ(gGlossaryLineCount, 1);

  gGlossarySelection = -1;
  LoadGlossaryText();
  EXPECT_EQ(gGlossaryText, nullptr) << "nothing selected, nothing described";
}

TEST_F(GlossaryTest, AClassWithoutTypesEmptiesTheCellsAndTheBox) {
  switchToScreen(gGlossaryScreen, gGlossaryScreenCount);
  OpenGlossary();
  gGlossaryNation = 0;  // the demo gives the neutral nation nothing
  // Setting the nation does not rebuild the list; the click on the class button does, and it
  // replaces the entries that OpenGlossary found for nation 28.
  ElementRec& infantry = Element(kGlossaryFirstClassId);
  infantry.onLeftUp(&infantry);
  EXPECT_EQ(gGlossaryCount, 0);
  EXPECT_EQ(gGlossarySelection, -1);
  EXPECT_EQ(gGlossaryText, nullptr);
  ElementRec& cell = Element(kGlossaryFirstCellId);
  cell.onLeftUp(&cell);
  EXPECT_EQ(gGlossarySelection, -1) << "an empty cell selects nothing";
}

// Entering a cell shows the type's name under it; leaving puts back every pixel, also for a name
// wider than the hot-text panel and for the cells at the screen's right.
TEST_F(GlossaryTest, TheNameStripLeavesTheFrameAsItWas) {
  static char longName[] = "An Exceedingly Long Equipment Name That Runs Far Beyond Its Cell And The Panel Too";
  OpenGlossary();
  switchToScreen(gGlossaryScreen, gGlossaryScreenCount);
  ASSERT_GE(gGlossaryCount, kGlossaryCells);
  for (i16 cellId : {kGlossaryFirstCellId, static_cast<i16>(kGlossaryFirstCellId + 5)}) {
    for (bool wide : {false, true}) {
      ElementRec& cell = Element(cellId);
      // The cell's value is its place on the screen; adding the top gives the place in the list.
      EquipRec& equip = gEquipment[gGlossaryList[gGlossaryTop + static_cast<i32>(cell.value)]];
      char* name = equip.name;
      if (wide) equip.name = longName;
      const std::vector<u8> before = Frame();
      cell.onEnter(&cell);
      EXPECT_NE(Frame(), before) << "the name is shown";
      cell.onLeave(&cell);
      EXPECT_EQ(Frame(), before) << "cell " << cellId << (wide ? " with a wide name" : "");
      equip.name = name;
    }
  }
}

TEST_F(GlossaryTest, TheSelectedCellIsOutlinedDownToItsNameStrip) {
  OpenGlossary();
  switchToScreen(gGlossaryScreen, gGlossaryScreenCount);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const ElementRec& cell = Element(kGlossaryFirstCellId);
  EXPECT_EQ(FramePixel(cell.x, cell.y + cell.h + 10), kFrameRectColour);
  EXPECT_EQ(FramePixel(cell.x + cell.w, cell.y + cell.h + 10), kFrameRectColour);
  // Scrolled out of the cells, the selected entry has no outline.
  gGlossaryTop = 1;
  // Entry 0 is still selected but now lies above the first cell, which shows entry 1. The top was
  // set directly, so the frame has to be redrawn by hand.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  EXPECT_NE(FramePixel(cell.x + cell.w, cell.y + cell.h + 10), kFrameRectColour);
}

// Each type has its own icon, so the cells of one class do not all look alike.
TEST_F(GlossaryTest, TheCellsOfOneClassTellTheTypesApart) {
  OpenGlossary();
  switchToScreen(gGlossaryScreen, gGlossaryScreenCount);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  auto cellPixels = [&](i16 id) {
    const ElementRec& cell = Element(id);
    std::vector<u8> pixels;
    // Starting one pixel in and stopping before the far edge keeps the cell's border out of the
    // comparison.
    for (i32 y = cell.y + 1; y < cell.y + cell.h; ++y)
      for (i32 x = cell.x + 1; x < cell.x + cell.w; ++x) pixels.push_back(FramePixel(x, y));
    return pixels;
  };
  ASSERT_GE(gGlossaryCount, 3);
  // Cells 1 and 2 are compared because entry 0 is selected on opening and its marking might make
  // it differ. Unequal shape numbers come first, so that unequal pixels can be expected.
  EXPECT_NE(+gEquipment[gGlossaryList[1]].shape, +gEquipment[gGlossaryList[2]].shape);
  EXPECT_NE(cellPixels(kGlossaryFirstCellId + 1), cellPixels(kGlossaryFirstCellId + 2));
}

}  // namespace
