/*
 * Runs the yes/no question against queued input and checks the answer, the element values and the
 * screen it returns to. YesNo returns only once it has an answer, so keys and messages are queued
 * before the call. Nested cases post a message that opens another dialog while the question waits,
 * then check that the outer question gets its screen or text back.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "engine/yesno.h"

namespace {

class YesNoTest : public dialogfix::DialogTest {
 protected:
  static ElementRec& Element(i16 id) { return gYesNoScreen[FindElementById(id, gYesNoScreen, gYesNoScreenCount)]; }
};

TEST_F(YesNoTest, HotKeysAnswerAtOnce) {
  Type("Y");
  EXPECT_EQ(YesNo("Disband the unit?"), kAnswerYes);
  EXPECT_EQ(gCurrentScreen, base_);
  Type("n");  // letters arrive in upper case outside text entry
  EXPECT_EQ(YesNo("Disband the unit?"), kAnswerNo);
  EXPECT_EQ(Element(2).value, 45u) << "no pressed look";
  EXPECT_EQ(Element(4).value, 28u);
  EXPECT_EQ(gSavedScreenDepth, 0u);
}

TEST_F(YesNoTest, LongQuestionsAreCut) {
  Type("Y");
  YesNo(std::string(400, 'q').c_str());
  // The 400 characters exceed the buffer; one byte of it is kept for the terminating zero.
  EXPECT_EQ(std::string(gYesNoQuestion).size(), kYesNoQuestionSize - 1);
}

TEST_F(YesNoTest, HintFollowsThePointer) {
  YesNoButtonEnter(&Element(2));
  EXPECT_EQ(Element(4).value, 29u);
  YesNoYesLeave(&Element(2));
  EXPECT_EQ(Element(4).value, 28u);
  YesNoButtonEnter(&Element(3));
  EXPECT_EQ(Element(4).value, 48u);
  ShowNoButtonPressed(&Element(3));
  EXPECT_EQ(Element(3).value, 54u);
  YesNoNoLeave(&Element(3));
  EXPECT_EQ(Element(3).value, 55u);
  EXPECT_EQ(Element(4).value, 28u);
}

TEST_F(YesNoTest, PanelIsCentredOnTheScreen) {
  const ElementRec& panel = gYesNoScreen[0];
  // Half of w - 1 is taken, with integer division: a width of 301 would give 320 - 150 = 170.
  EXPECT_EQ(panel.x, 320 - (panel.w - 1) / 2);
  EXPECT_EQ(Element(2).x, panel.x + 51);
  EXPECT_EQ(Element(3).y, panel.y + 91);
  EXPECT_EQ(Element(2).hotKey, dialogfix::kYesKey);
  EXPECT_EQ(Element(3).hotKey, dialogfix::kNoKey);
}

TEST_F(YesNoTest, MessageBoxDuringAQuestionReturnsToTheQuestion) {
  // Queued ahead of the keys, so the message box is already open when "\r" is read.
  PostMessage(dialogfix::kOpenMessageBox, 0, 0);
  Type("\r");  // closes the message box
  Type("Y");   // answers the question
  EXPECT_EQ(YesNo("End the turn?"), kAnswerYes);
  EXPECT_EQ(dialogfix::gScreenAfterMessageBox, gYesNoScreen);
  EXPECT_EQ(gCurrentScreen, base_);
  EXPECT_EQ(gSavedScreenDepth, 0u);
}

u32 gInnerAnswer = 0;
std::string gQuestionAfterInner;

i32 AskInnerQuestionProc(u32 message, u32 wParam, i32 lParam) {
  if (message != WM_USER + 10) return dialogfix::TestWindowProc(message, wParam, lParam);
  gInnerAnswer = YesNo("Inner?");
  // Copied before the outer question ends, to see the text as it stands just after the inner one
  // returns.
  gQuestionAfterInner = gYesNoQuestion;
  return 0;
}

TEST_F(YesNoTest, QuestionDuringAQuestionGivesTheOuterOneItsTextBack) {
  ResetWindowForTest();
  ASSERT_TRUE(CreateMainWindow(AskInnerQuestionProc));
  PostMessage(WM_USER + 10, 0, 0);
  // The inner question takes the "N" and the outer one the "Y" that is left.
  Type("NY");
  EXPECT_EQ(YesNo("Outer?"), kAnswerYes);
  EXPECT_EQ(gInnerAnswer, kAnswerNo);
  EXPECT_EQ(gQuestionAfterInner, "Outer?");
  EXPECT_EQ(gCurrentScreen, base_);
}

TEST_F(YesNoTest, ListPickAndDisbandScreensAreBuiltButInert) {
  DefineListPickScreen();
  DefineDisbandScreen();
  EXPECT_EQ(gListPickScreenCount, 12u);
  EXPECT_EQ(gDisbandScreenCount, 5u);
  EXPECT_EQ(gListPickScreen[2].w, 300);
  // Nine rows lie between elements 2 and 11, so 99 is 11 pixels a row.
  EXPECT_EQ(gListPickScreen[11].y - gListPickScreen[2].y, 99);
  EXPECT_EQ(gListPickScreen[11].value, 9u);
  EXPECT_EQ(gDisbandScreen[2].x, gYesNoScreen[2].x);
}

}  // namespace
