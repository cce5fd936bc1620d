/*
 * Drives the input dialog from a scripted queue of keys, clicks and messages. DlgIn is modal and
 * handles the queue until something ends the input, so each script is queued before the call and
 * has to contain its own ending: Enter, the OK button or a cancel. The answer and its measurements
 * stay in globals, which the tests read after the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "engine/dlgin.h"

namespace {

class DlgInTest : public dialogfix::DialogTest {};

// In number mode the returned pointer leads to an i32, in text mode to characters, so the caller
// has to cast by the mode it asked for.
i32 NumberOf(void* answer) { return *static_cast<i32*>(answer); }

TEST_F(DlgInTest, NumberModeTakesDigitsOnly) {
  Type("1a2\r");
  void* answer = DlgIn("How many?", kDlgInNumber, nullptr);
  EXPECT_EQ(answer, &gDlgInNumber);
  EXPECT_EQ(NumberOf(answer), 12);
  EXPECT_STREQ(gInputText, "12");
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame)) << "the game mode comes back";
  EXPECT_EQ(gCurrentScreen, base_);
  // Enter alone gives 0, not the 12 left over from the call before.
  Type("\r");
  EXPECT_EQ(NumberOf(DlgIn("How many?", kDlgInNumber, nullptr)), 0);
}

TEST_F(DlgInTest, NumbersSaturateInsteadOfOverflowing) {
  Type("999999999999999\r");
  EXPECT_EQ(NumberOf(DlgIn(nullptr, kDlgInNumber, nullptr)), 2147483647);
}

TEST_F(DlgInTest, TextModeEditsTheInitialText) {
  Type("\b\bxy\r");
  EXPECT_STREQ(static_cast<char*>(DlgIn("Name", kDlgInText, "abc")), "axy");
  Type("\r");
  EXPECT_STREQ(static_cast<char*>(DlgIn("Name", kDlgInText, "abc")), "abc") << "Enter alone keeps it";
  Type("\b\b\b\b\b\r");
  EXPECT_STREQ(static_cast<char*>(DlgIn("Name", kDlgInText, "ab")), "") << "Backspace on nothing does nothing";
}

TEST_F(DlgInTest, TypingStopsAtTheFieldsRightEdge) {
  // 5-pixel glyphs between 244 and 407 - (10 + 5): 29 fit.
  Type(std::string(40, 'k') + "\r");
  DlgIn(nullptr, kDlgInText, nullptr);
  // The field has 392 - 244 = 148 pixels: 29 glyphs take 145 and a thirtieth would need 150.
  EXPECT_EQ(gInputLength, 29);
  EXPECT_EQ(gInputPixelWidth, 145);
}

TEST_F(DlgInTest, MaskedTextIsMeasuredAsStarsAndStopsAt19Characters) {
  // Code 200 is 11 pixels wide in the test font; a star is 5.
  Type("\xC8\xC8\xC8\r");
  EXPECT_STREQ(static_cast<char*>(DlgIn("Password", kDlgInText | kDlgInMasked, nullptr)), "\xC8\xC8\xC8");
  EXPECT_EQ(gInputPixelWidth, 3 * screenfix::kLetterWidth);
  // 25 letters would take 125 pixels and fit the field, so it is the limit for masked text that
  // stops them at 19.
  Type(std::string(25, 'k') + "\r");
  DlgIn("Password", kDlgInText | kDlgInMasked, nullptr);
  EXPECT_EQ(gInputLength, kDlgInMaskedChars);
  EXPECT_EQ(std::string(gInputText), std::string(kDlgInMaskedChars, 'k'));
  Type(std::string(25, 'k') + "\r");
  DlgIn("Name", kDlgInText, nullptr);
  EXPECT_EQ(gInputLength, 25) << "plain text keeps its own limit";
}

TEST_F(DlgInTest, GlyphsWithoutWidthStopAt127Characters) {
  // This glyph adds no width, so the right edge never stops the typing and the character limit has
  // to.
  Type(std::string(200, '\x01') + "\r");
  DlgIn(nullptr, kDlgInText, nullptr);
  EXPECT_EQ(gInputLength, 127);
  EXPECT_EQ(std::string(gInputText).size(), 127u);
}

TEST_F(DlgInTest, LongInitialTextAndTitleAreCut) {
  Type("\r");
  DlgIn(std::string(300, 't').c_str(), kDlgInText, std::string(300, 'i').c_str());
  EXPECT_EQ(std::string(gInputText).size(), 127u);
  EXPECT_EQ(std::string(gDialogTitle).size(), kDialogTitleSize - 1);
}

TEST_F(DlgInTest, CancelStaysOnTheScreenAndRestoresTheMode) {
  SetGameMode(kModeCampaign);
  Type("ab");
  // Queued behind the letters, so both are taken before the cancel ends the input without an
  // Enter.
  PostMessage(dialogfix::kCancelInput, 0, 0);
  EXPECT_STREQ(static_cast<char*>(DlgIn("Chat", kDlgInText, nullptr)), "ab");
  EXPECT_EQ(gCurrentScreen, gDlgInScreen) << "a cancel does not switch screens";
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));
  EXPECT_EQ(gTextInputCancel, 0);
  EXPECT_EQ(gSavedScreenDepth, 0u);
}

TEST_F(DlgInTest, OkButtonEndsTheInput) {
  Type("7");
  // Inside the OK button, whose hot area starts at 336, 250.
  Click(350, 260);
  EXPECT_EQ(NumberOf(DlgIn(nullptr, kDlgInNumber, nullptr)), 7);
  EXPECT_EQ(gCurrentScreen, base_);
}

}  // namespace
