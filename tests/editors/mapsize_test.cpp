#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editors/mapsize.h"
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
    gEnteredNumber = 77;
    Type(c.keys);
    EXPECT_EQ(AskForNumber("How many?"), c.number);
    EXPECT_EQ(gEnteredNumber, c.number);
  }
}

TEST_F(EnterNumberTest, ShowsThePromptAndStartsAtZero) {
  std::string prompt, start, caption;
  gPeek = [&](DialogRec* d) {
    char text[128];
    GetDlgItemText(d, 1003, text, sizeof text);
    prompt = text;
    GetDlgItemText(d, 1002, text, sizeof text);
    start = text;
  };
  Peek();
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

}  // namespace
