/*
 * Drives the number prompt, the map resize and the map size dialog through a test window whose
 * input is queued in advance. The calls are modal and take their input from that queue, so keys,
 * message box answers and peek callbacks have to be in place before the call that uses them. The
 * resize tests also build a map on a fresh heap, put the wanted size in the edit globals and let
 * the resize ask where the old map goes. Results are read back from globals, which the fixtures
 * reset around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/mapedit_state.h"
#include "editors/mapsize.h"
#include "editors/mapsize_state.h"
#include "engine/heap.h"
#include "screens/mapgeom.h"
#include "world/map_state.h"
#include "engine/debuglog.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "../platform/dialog_script.h"

namespace {

using dialogscript::gPeek;
using dialogscript::Peek;
using dialogscript::PeekingWindow;
using dialogscript::Type;

class EnterNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(PeekingWindow));
    gPeek = nullptr;
  }
  void TearDown() override {
    gPeek = nullptr;
    ResetWindowForTest();
  }
};

TEST_F(EnterNumberTest, TheAnswerIsTheTypedNumbersLow16Bits) {
  struct Case {
    const char* keys;
    u16 number;
  };
  const Case cases[] = {
      {"\r", 0},            // the "0" it starts with
      {"abc\r", 0},         // no number
      {"70000\r", 4464},    // 70000 - 65536
      {"12x\r", 12},        // the leading digits
      {"99999999999\r", 65535},  // held at the largest number first
      {"\x1b", kEnterNumberCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // 77 is no case's answer, so a prompt that left the global untouched would fail, the cancelled
    // one included.
    gEnteredNumber = 77;
    Type(c.keys);
    EXPECT_EQ(AskForNumber("How many?"), c.number);
    EXPECT_EQ(gEnteredNumber, c.number);
  }
}

TEST_F(EnterNumberTest, ShowsThePromptAndStartsAtZero) {
  std::string prompt, start, caption;
  // The callback writes to locals of this test by reference and must not run once the test has
  // returned; TearDown clears gPeek for that.
  gPeek = [&](DialogRec* d) {
    char text[128];
    GetDlgItemText(d, 1003, text, sizeof text);
    prompt = text;
    GetDlgItemText(d, 1002, text, sizeof text);
    start = text;
  };
  Peek();
  // The box then holds "05", which still reads as 5.
  PostMessage(WM_KEYDOWN, VK_END, 0);  // past the "0" instead of over it
  Type("5\r");
  EXPECT_EQ(AskForNumber("Place old Y origin at what new Y (0-3)?"), 5);
  EXPECT_EQ(prompt, "Place old Y origin at what new Y (0-3)?");
  EXPECT_EQ(start, "0");
  EXPECT_STREQ(gScratchText, "Place old Y origin at what new Y (0-3)?");
}

TEST_F(EnterNumberTest, CancelEndsWithZeroAndOkWithOne) {
  Type("\x1b");
  EXPECT_EQ(DialogBoxParam(nullptr, kEnterNumberDialog, nullptr, EnterNumberDialogProc, 0), 0);
  Type("3\r");
  EXPECT_EQ(DialogBoxParam(nullptr, kEnterNumberDialog, nullptr, EnterNumberDialogProc, 0), 1);
  EXPECT_EQ(gEnteredNumber, 3);
}


// An editor map whose hex (x, y) carries tile 100 y + x, with the window the prompts run over.
class ResizeTest : public EnterNumberTest {
 protected:
  void SetUp() override {
    EnterNumberTest::SetUp();
    // Any heap still open is closed first, so each test starts with an empty one of 1 MiB.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(1u << 20));
    gMap = MapRec{};
    gMapEditScreen = nullptr;
    // The view test depends on these two: on a 24 x 24 map they leave 15 as the last first column
    // and 16 as the last first row.
    gViewColumns = 9;
    gViewRows = 8;
  }
  void TearDown() override {
    // The map points into the heap, so it is forgotten before the heap is shut down.
    gMap = MapRec{};
    gEditMapWidth = 24;
    gEditMapHeight = 24;
    ShutDownHeap();
    EnterNumberTest::TearDown();
  }
  // The hexes come from the game's heap and are given back with Freemem. Tile numbers are distinct
  // up to a width of 100; the largest used here is 3535, at (35, 35) of a 36 x 36 map.
  static void MakeMap(u16 w, u16 h) {
    gMap.width = w;
    gMap.height = h;
    gMap.hexes = static_cast<HexRec*>(MemCalloc(u32{w} * h, sizeof(HexRec), __LINE__, "test"));
    for (u16 y = 0; y < h; ++y) {
      for (u16 x = 0; x < w; ++x) Hex(x, y).tile = static_cast<u16>(100 * y + x);
    }
  }
  static HexRec& Hex(u16 x, u16 y) { return gMap.hexes[u32{y} * gMap.width + x]; }
  // The tile the old hex (x, y) carried, or the empty hex's.
  static u16 Old(i32 x, i32 y) { return static_cast<u16>(100 * y + x); }
  // A key that no prompt has read is still queued here, so this tells whether the number of
  // questions matched the number of answers.
  static bool NothingLeftQueued() {
    MSG msg{};
    return !PeekMessage(&msg);
  }
};

TEST_F(ResizeTest, TheOldMapLiesWhereTheAnswersPutIt) {
  struct Case {
    u16 w0, h0, w1, h1;
    const char* answers;
    i32 dx, dy;  // new = old + (dx, dy)
  };
  // Columns are asked before rows. When a side grows, the answer is where the old origin lands in
  // the new map; when it shrinks, it is the old column or row that becomes the new origin, so the
  // offset is negative. The last answer is written as two literals because "\x1b3" would be read
  // as one hex escape.
  const Case cases[] = {
      {24, 24, 36, 24, "6\r", 6, 0},      // no row question
      {24, 24, 25, 24, "", 0, 0},          // one column more: no question, the old map at the left
      {24, 24, 24, 25, "1\r", 0, 1},      // one row more is asked
      {24, 24, 30, 24, "3\r4\r", 4, 0},   // odd column offsets are asked again
      {36, 36, 24, 24, "12\r6\r", -12, -6},
      {24, 24, 30, 24, "8\r2\r", 2, 0},   // past the six new columns: asked again
      {24, 24, 24, 28, "\x1b" "3\r", 0, 3},  // a Cancel (65535) at a row question is asked again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w0 << "x" << c.h0 << " -> " << c.w1 << "x" << c.h1 << " " << c.answers);
    gMap = MapRec{};
    MakeMap(c.w0, c.h0);
    gEditMapWidth = c.w1;
    gEditMapHeight = c.h1;
    Type(c.answers);
    ResizeEditMap();
    EXPECT_TRUE(NothingLeftQueued()) << "every answer was asked for, and no more";
    ASSERT_EQ(gMap.width, c.w1);
    ASSERT_EQ(gMap.height, c.h1);
    for (i32 y = 0; y < c.h1; ++y) {
      for (i32 x = 0; x < c.w1; ++x) {
        // Going back from new to old: with an offset of (-12, -6) the new hex (0, 0) is the old
        // (12, 6) and must carry tile 612.
        const i32 ox = x - c.dx, oy = y - c.dy;
        const HexRec& hex = Hex(static_cast<u16>(x), static_cast<u16>(y));
        if (ox >= 0 && ox < c.w0 && oy >= 0 && oy < c.h0) {
          // The unary plus makes an int of the field, so a failure prints a number and not a
          // character.
          ASSERT_EQ(+hex.tile, Old(ox, oy)) << x << "," << y;
        } else {
          ASSERT_EQ(+hex.tile, kNoTile) << x << "," << y;
          EXPECT_EQ(+hex.name, kNoPlaceName);
          EXPECT_EQ(+hex.owner, kNeutralOwner);
          EXPECT_EQ(+hex.tileSet, kNoTileSet) << "a hole is no hex of tile set 0";
          EXPECT_EQ(+hex.nation, kNoNation) << "nor of nation 0";
        }
      }
    }
    // Each case leaves its resized map in gMap; it is freed here so that the maps do not pile up
    // on the small heap.
    Freemem(gMap.hexes, __LINE__, "test");
  }
}

TEST_F(ResizeTest, TheSameSizeChangesNothingAndTheViewStaysInside) {
  MakeMap(24, 24);
  HexRec* before = gMap.hexes;
  gEditMapWidth = 24;
  gEditMapHeight = 24;
  ResizeEditMap();
  EXPECT_EQ(gMap.hexes, before);
  gMap.viewX = 30;
  gMap.viewY = 20;
  gMap.width = 36;
  gMap.height = 24;
  Freemem(gMap.hexes, __LINE__, "test");
  gMap = MapRec{};
  MakeMap(36, 36);
  gMap.viewX = 30;
  gMap.viewY = 30;
  gEditMapWidth = 24;
  gEditMapHeight = 24;
  // Both sides shrink by 12 and the old top left corner is kept, so only the view has to move.
  Type("0\r0\r");
  ResizeEditMap();
  // The old view position of 30 would show hexes past the edge; it is pulled back to the last
  // place where 9 columns and 8 rows still fit.
  EXPECT_EQ(gMap.viewX, 24 - 9);
  EXPECT_EQ(gMap.viewY, 24 - 8);
}

TEST_F(ResizeTest, TheSizeDialogTakesSidesFromOneToSeventyTwo) {
  struct Case {
    const char* width;
    const char* height;
    std::vector<i32> answers;  // to the odd-size questions
    bool taken;
  };
  const Case cases[] = {
      {"30", "20", {}, true},
      {"50", "20", {IDYES}, true},
      {"50", "20", {IDNO}, false},
      {"20", "72", {IDYES}, true},
      {"0", "20", {}, false},
      {"73", "20", {}, false},
      {"abc", "20", {}, false},
      {"20", "99999999999", {}, false},
      {"-5", "20", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    gEditMapWidth = 24;
    gEditMapHeight = 24;
    for (i32 answer : c.answers) QueueMessageBoxAnswerForTest(answer);
    std::string shownWidth;
    // Runs while the dialog is open. The shown width has to be read before it is overwritten, or
    // the check for 24 would see the case's own number.
    gPeek = [&](DialogRec* d) {
      char text[64];
      GetDlgItemText(d, 1001, text, sizeof text);
      shownWidth = text;
      SetDlgItemText(d, 1001, c.width);
      SetDlgItemText(d, 1002, c.height);
    };
    Peek();
    Type("\r");    // OK: taken, or the dialog stays open ...
    Type("\x1b");  // ... and Escape leaves it
    const i32 result = DialogBoxParam(nullptr, kMapSizeDialog, nullptr, MapSizeDialogProc, 0);
    // After an accepted size the dialog is already closed and the Escape is still queued; left
    // there, it would reach the next case's dialog.
    dialogscript::Drain();
    EXPECT_EQ(shownWidth, "24");
    EXPECT_EQ(result, c.taken ? 1 : 0);
    if (c.taken) {
      EXPECT_EQ(gEditMapWidth, std::stoi(c.width));
      EXPECT_EQ(gEditMapHeight, std::stoi(c.height));
    } else {
      // A refusal covers both sides: with 73 x 20 the valid height of 20 is not stored either.
      EXPECT_EQ(gEditMapWidth, 24);
      EXPECT_EQ(gEditMapHeight, 24);
    }
  }
}

}  // namespace
