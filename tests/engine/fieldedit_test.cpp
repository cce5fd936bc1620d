/*
 * Checks the in-place number and text fields, the text dialog and the colours that dialogs bring
 * along. The edit calls return only when the input ends them, so each test queues its keys, clicks
 * and messages first and then makes the call. The results are read from the return value, the
 * caller's buffer and the shared input state, including the game mode left behind. The last part
 * draws a small dialog of its own and reads its pixels back through the palette.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog_fixture.h"
#include "engine/fieldedit.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "platform/dialogs.h"
#include "platform/display.h"

namespace {

class FieldEditTest : public dialogfix::DialogTest {
 protected:
  void SetUp() override {
    dialogfix::DialogTest::SetUp();
    // Builds two field backgrounds, one 60 pixels wide and 20 high and one 4 by 4, too small to
    // edit in. The frame numbers kWide and kTiny follow this order.
    field_ = shapefix::BuildShapeFile(
        {shapefix::FrameFromPicture(0, 0, std::vector<std::vector<int>>(20, std::vector<int>(60, 2))),
         shapefix::FrameFromPicture(0, 0, std::vector<std::vector<int>>(4, std::vector<int>(4, 2)))});
    // A non-zero value makes EditTextDialog refuse to open.
    gWin32DialogOpen = 0;
  }
  static constexpr i32 kWide = 0, kTiny = 1;
  std::vector<u8> field_;
};

// Typing adds to the number already shown: 40 and a 7 give 407. The answer points at the shared
// gEditedNumber, so a caller should copy the value before the next edit.
TEST_F(FieldEditTest, NumberFieldEnterGivesTheNumber) {
  const i32 value = 40;
  Type("7\r");
  i32* answer = EditNumberField(field_.data(), kWide, 100, 100, &value, 5);
  ASSERT_EQ(answer, &gEditedNumber);
  EXPECT_EQ(*answer, 407);
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
}

// Escape answers null, which a caller must tell apart from a number, and the 4075 typed so far
// gives way to the original 40.
TEST_F(FieldEditTest, NumberFieldEscapeGivesNothingAndPutsTheOldTextBack) {
  const i32 value = 40;
  Type("75\x1b");
  EXPECT_EQ(EditNumberField(field_.data(), kWide, 100, 100, &value, 5), nullptr);
  EXPECT_STREQ(gInputText, "40");
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
}

TEST_F(FieldEditTest, NumberFieldLimits) {
  const i32 zero = 0;
  Type("\r");
  EXPECT_EQ(*EditNumberField(field_.data(), kWide, 0, 0, &zero, 5), 0) << "0 opens an empty field";
  Type("12345\r");
  EXPECT_EQ(*EditNumberField(field_.data(), kWide, 0, 0, nullptr, 3), 123) << "max digits";
  Type("1234567890123\r");  // 5-pixel digits and the caret: 11 fit in 60
  // The 11 digits that fit make 12345678901, which is more than an i32 holds, so the result is
  // held at 2147483647.
  EXPECT_EQ(*EditNumberField(field_.data(), kWide, 0, 0, nullptr, 20), 2147483647) << "held at the limit";
  EXPECT_EQ(gInputLength, 11);
  Type("\r");
  EXPECT_EQ(EditNumberField(field_.data(), kTiny, 0, 0, &zero, 5), nullptr) << "too small";
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
}

// The return value here is a marker and not an address, so a caller must compare it with
// kFieldEndedElsewhere before reading through the pointer.
TEST_F(FieldEditTest, EndedElsewhereAnswersOne) {
  PostMessage(dialogfix::kEndInput, 0, 0);
  Type("5");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(EditNumberField(field_.data(), kWide, 0, 0, nullptr, 5)),
            kFieldEndedElsewhere);
  EXPECT_TRUE(IsGameModeYN(kModeTextEntry)) << "that exit keeps text entry, as the other input ends it";
}

TEST_F(FieldEditTest, TextFieldEnterEscapeAndCancel) {
  // Escape doesn't end a text field: x grows to xab, the backspace takes the b away and c makes
  // xac.
  Type("ab\x1b\bc\r");
  EXPECT_STREQ(EditTextField(field_.data(), kWide, 0, 0, "x", 40), "xac");
  Type("q");
  PostMessage(dialogfix::kCancelInput, 0, 0);
  EXPECT_STREQ(EditTextField(field_.data(), kWide, 0, 0, "", 40), "q") << "a cancel ends it like Enter";
  EXPECT_EQ(gTextInputCancel, 0);
  const char* mine = "keep";
  Type("\r");
  // Compares addresses: a field too small to edit in hands back the caller's own pointer, not a
  // copy.
  EXPECT_EQ(EditTextField(field_.data(), kTiny, 0, 0, mine, 40), mine) << "too small: the caller's text";
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
}

TEST_F(FieldEditTest, TemplatePlacesTheDialogAndItsEditControl) {
  u8 block[kEditTextTemplateSize] = {};
  // Builds the template in memory and reads it back with the same base units, so the numbers below
  // are the final layout.
  const u32 size = BuildEditTextTemplate(block, GetDialogBaseUnits());
  DialogLayout layout;
  ASSERT_TRUE(ReadDialogTemplate(block, size, GetDialogBaseUnits(), &layout));
  EXPECT_EQ(layout.x, 160);
  EXPECT_EQ(layout.y, 120);
  EXPECT_EQ(layout.w, 322);
  EXPECT_EQ(layout.h, 244);
  ASSERT_EQ(layout.items.size(), 1u);
  EXPECT_EQ(layout.items[0].id, 300);
  EXPECT_EQ(layout.items[0].classAtom, kEditClassAtom);
  EXPECT_EQ(layout.items[0].x, 30);
  EXPECT_EQ(layout.items[0].y, 45);
  EXPECT_EQ(layout.items[0].w, 263);
  EXPECT_EQ(layout.items[0].h, 135);
  // Offset 5 goes up to 8, the next DWORD boundary, which is where Win32 wants each item of a
  // template to start.
  EXPECT_EQ(AlignDword(block + 5), block + 8);
}

TEST_F(FieldEditTest, TextDialogOkHandsBackTheText) {
  Type("cd");
  // The dialog's corner is at (160, 120), so screen point (330, 318) is client point (170, 198).
  Click(330, 318);  // OK: client (170, 198)
  char out[8] = "zzzzzzz";
  // The limit of 3 counts characters without the terminator: abcd is cut to abc and the answer is
  // its length. The z filling shows whether the terminator gets written.
  EXPECT_EQ(EditTextDialog(nullptr, "Description", "ab", out, 3), 3u);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(gWin32DialogOpen, 0u);
}

TEST_F(FieldEditTest, TextDialogCancelLeavesTheBufferAlone) {
  Type("cd");
  Click(410, 318);  // Cancel: client (250, 198)
  char out[8] = "keep";
  EXPECT_EQ(EditTextDialog(nullptr, "Description", "ab", out, 7), 0u);
  EXPECT_STREQ(out, "keep");
  // Stands for a dialog that is already open; the call must answer 0 at once and leave the buffer
  // alone.
  gWin32DialogOpen = 1;
  EXPECT_EQ(EditTextDialog(nullptr, "Description", "ab", out, 7), 0u) << "one dialog at a time";
  gWin32DialogOpen = 0;
}

TEST_F(FieldEditTest, ReleaseAwayFromThePressedButtonDoesNothing) {
  // A mouse message packs y into the upper 16 bits and x into the lower. The press lands on OK,
  // and the first release lands 130 pixels to its left.
  PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 318 << 16 | 330);
  PostMessage(WM_LBUTTONUP, 0, 318 << 16 | 200);  // released beside it
  PostMessage(WM_LBUTTONUP, 0, 318 << 16 | 330);  // a release alone is no click
  // This key reaches the text only if the dialog is still open after the stray releases, which the
  // final abc proves.
  Type("c");
  Click(330, 318);
  char out[8] = "";
  EXPECT_EQ(EditTextDialog(nullptr, "", "ab", out, 7), 3u);
  EXPECT_STREQ(out, "abc") << "only the full click ended it";
}

}  // namespace

namespace {

constexpr DialogControlResource kNoPaletteControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 10, 10, 40, 14, WS_TABSTOP},
};
constexpr DialogResource kNoPaletteDialog{950, "Colours", 0, 0, 100, 60, WS_POPUP | WS_CAPTION | DS_CENTER, 8,
                                          kNoPaletteControls};

// Ends the dialog with result 1 on a command, such as the one Enter sends through the default
// button. Other messages answer 0, which leaves them to the default handling.
i32 EndOnCommand(DialogRec* dialog, u32 message, u32, i32) {
  if (message == WM_COMMAND) EndDialog(dialog, 1);
  return message == WM_INITDIALOG || message == WM_COMMAND ? 1 : 0;
}

using DialogColoursTest = dialogfix::DialogTest;

TEST_F(DialogColoursTest, WithoutAPaletteTheDialogsBringTheirOwnColours) {
  PaletteEntryRec saved[256];
  std::memcpy(saved, gPaletteEntries, sizeof saved);
  // An all-black palette is what counts as no palette loaded.
  std::memset(gPaletteEntries, 0, sizeof gPaletteEntries);
  RegisterDialogResource(kNoPaletteDialog);
  UseGameDialogCanvas();
  ClearFrame();
  Type("\r");
  EXPECT_EQ(DialogBoxParam(nullptr, 950, nullptr, EndOnCommand, 0), 1);
  // 100 x 60 units are 150 x 97 pixels, centred under a caption bar.
  const i32 left = (640 - 152) / 2, top = (480 - (97 + 2 + 6 + GetFontHeight(GetCurrentFont()))) / 2;
  // The frame holds palette indices, so the colour has to be looked up. With left at (640 - 152) /
  // 2 = 244, the sample column is 384, to the right of the button.
  const PaletteEntryRec face = gPaletteEntries[Frame(left + 140, top + 90)];
  const PaletteEntryRec caption = gPaletteEntries[Frame(left + 140, top + 3)];
  EXPECT_EQ(face.red + face.green + face.blue, 3 * 192) << "the grey face";
  EXPECT_EQ(+caption.blue, 128) << "the blue caption bar";

  // With a palette loaded, nothing of it changes.
  std::memset(gPaletteEntries, 0, sizeof gPaletteEntries);
  // One entry that isn't black is enough to count as a loaded palette, and then all 256 entries
  // must stay as they were.
  gPaletteEntries[9] = {10, 20, 30, 0};
  PaletteEntryRec loaded[256];
  std::memcpy(loaded, gPaletteEntries, sizeof loaded);
  Type("\r");
  DialogBoxParam(nullptr, 950, nullptr, EndOnCommand, 0);
  EXPECT_EQ(std::memcmp(loaded, gPaletteEntries, sizeof loaded), 0);
  // The palette is global, so it is put back for the tests that follow.
  std::memcpy(gPaletteEntries, saved, sizeof saved);
}

}  // namespace
