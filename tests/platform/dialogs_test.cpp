/*
 * Tests the edit control logic, the dialog template reader and the modal dialog loop. The first
 * group drives an EditText directly with characters and key codes. The template tests use a byte
 * image built by OneEditTemplate, and the host tests run the same image as a live dialog on an
 * in-memory canvas. Host tests post their input before the dialog opens, because
 * DialogBoxIndirectParam does not return until the dialog has ended. What TestDialogProc saw is
 * kept in globals, which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/fieldedit.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "platform/timers.h"
#include "../engine/shape_fixture.h"

namespace {

// Goes through unsigned char so that a byte above 0x7F reaches Type as 128 to 255 and not as a
// negative number.
void TypeAll(EditText& edit, const std::string& keys) {
  for (unsigned char c : keys) edit.Type(c);
}

TEST(EditTextTest, TypingBackspaceAndLineEnds) {
  EditText edit;
  // Enter arrives as a lone CR and is stored as CR LF, so four keys give five characters. The
  // first Backspace removes the c, and the second has to remove both halves of the line end.
  TypeAll(edit, "ab\rc");
  EXPECT_EQ(edit.Text(), "ab\r\nc");
  edit.Type(8);
  edit.Type(8);
  EXPECT_EQ(edit.Text(), "ab") << "Backspace takes a line end whole";
  EXPECT_FALSE(edit.Type(27)) << "control characters are not text";
  EXPECT_TRUE(edit.Type(0xE9));
  EXPECT_EQ(edit.Text(), "ab\xE9");
}

TEST(EditTextTest, CaretMovesOverLineEndsWhole) {
  EditText edit;
  // The text becomes eight characters with the line end at 3 and 4. Home from the end goes to 5,
  // the start of the second line, and Left then jumps to 3, since a caret at 4 would split the
  // pair. Delete at 3 removes both halves.
  edit.SetText("one\ntwo");
  EXPECT_EQ(edit.Text(), "one\r\ntwo");
  EXPECT_EQ(edit.Caret(), edit.Text().size());
  edit.Key(VK_HOME);
  EXPECT_EQ(edit.Caret(), 5u);
  edit.Key(VK_LEFT);
  EXPECT_EQ(edit.Caret(), 3u);
  edit.Key(VK_DELETE);
  EXPECT_EQ(edit.Text(), "onetwo");
  // The caret starts at 8, column 2 of the second line, so Up lands on 2. End moves it to column
  // 4, which the two-character line below does not have, so Down stops at the end of the text.
  edit.SetText("abcd\r\nxy");
  edit.Key(VK_UP);
  EXPECT_EQ(edit.Caret(), 2u) << "same column on the line above";
  edit.Key(VK_END);
  edit.Key(VK_DOWN);
  EXPECT_EQ(edit.Caret(), edit.Text().size()) << "held at the shorter line's end";
}

TEST(EditTextTest, HoldsAtMost1023Characters) {
  EditText edit;
  // The overlong text is cut to the limit, not refused. One Backspace then frees a single place:
  // too little for CR LF, enough for a y.
  edit.SetText(std::string(2000, 'x').c_str());
  EXPECT_EQ(edit.Text().size(), kEditControlMaxChars);
  EXPECT_FALSE(edit.Type('y'));
  edit.Type(8);
  EXPECT_FALSE(edit.Type(13)) << "a line end needs two places";
  EXPECT_TRUE(edit.Type('y'));
  EXPECT_EQ(edit.Text().size(), kEditControlMaxChars);
}

TEST(EditTextTest, AWholeSelectionIsReplacedByWhatIsTypedNext) {
  // The true argument makes a single-line field, which drops line ends from text that is set and
  // refuses Enter.
  EditText field(true);
  field.SetText("0");
  field.SelectAll();
  field.Type('7');
  EXPECT_EQ(field.Text(), "7");
  field.SelectAll();
  // Left must end the selection and put the caret before the 7. If the selection survived, typing
  // 1 would give "1" and not "17".
  field.Key(VK_LEFT);
  field.Type('1');
  EXPECT_EQ(field.Text(), "17") << "moving the caret ends the selection";
  field.SelectAll();
  field.Type(8);
  EXPECT_EQ(field.Text(), "") << "Backspace clears it";
  field.SetText("a\r\nb\nc");
  EXPECT_EQ(field.Text(), "abc") << "a single-line field holds no line ends";
  EXPECT_FALSE(field.Type(13));
}

// A template of one dialog at (100, 50) 200x100 with one edit control 7 at (10, 20) 80x30.
std::vector<u8> OneEditTemplate() {
  // Zero filled, so the parts skipped below already read as empty fields.
  std::vector<u8> t(256, 0);
  DLGTEMPLATE d{WS_POPUP | WS_VISIBLE, 0, 1, 100, 50, 200, 100};
  std::memcpy(t.data(), &d, sizeof d);
  std::size_t p = sizeof d + 6;  // no menu, class or title
  // An item header has to start on a multiple of four bytes from the start of the template: an
  // offset of 24 stays, 25 would become 28.
  p = (p + 3) & ~std::size_t{3};
  DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 10, 20, 80, 30, 7};
  std::memcpy(t.data() + p, &item, sizeof item);
  p += sizeof item;
  // The words after the item header are the class, given as a marker and an atom, then an empty
  // title and a zero count of creation data.
  const u16 words[] = {kClassAtomMarker, kEditClassAtom, 0, 0};
  std::memcpy(t.data() + p, words, sizeof words);
  // Trimmed to the last used byte. The truncation test relies on this: with spare bytes at the
  // end, a slightly shorter image would still be complete.
  t.resize(p + sizeof words);
  return t;
}

TEST(DialogTemplateTest, ReadsTheDialogAndItsControlsInPixels) {
  DialogLayout layout;
  const std::vector<u8> t = OneEditTemplate();
  // The expected pixels equal the numbers in the template, so the base units have to convert one
  // to one here.
  ASSERT_TRUE(ReadDialogTemplate(t.data(), t.size(), GetDialogBaseUnits(), &layout));
  EXPECT_EQ(layout.x, 100);
  EXPECT_EQ(layout.h, 100);
  ASSERT_EQ(layout.items.size(), 1u);
  EXPECT_EQ(layout.items[0].id, 7);
  EXPECT_EQ(layout.items[0].classAtom, kEditClassAtom);
  EXPECT_EQ(layout.items[0].w, 80);
  // Cuts the image at each length from zero to one byte short. The reader has to notice the end
  // inside the header, the padding, the item and its trailing words alike.
  for (std::size_t cut = 0; cut < t.size(); ++cut) {
    EXPECT_FALSE(ReadDialogTemplate(t.data(), cut, GetDialogBaseUnits(), &layout)) << "cut at " << cut;
  }
}

i32 IgnoreAll(u32, u32, i32) { return 0; }

std::vector<MSG> gSeen;   // what the test procedure received
std::string gTextAtEnd;   // control 7 when the dialog ended

// Records each message before acting on it, so the tests can check order and parameters. It fills
// control 7 at the start, colours it white on black, and ends the dialog on a button release.
i32 TestDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam) {
  gSeen.push_back({message, wParam, lParam});
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, 7, "start");
      return 1;
    case WM_CTLCOLOREDIT:
      // For this message wParam carries the device context, so the colours are set on it, and the
      // returned brush paints the background.
      SetTextColor(wParam, RGB(255, 255, 255));
      SetBkColor(wParam, RGB(0, 0, 0));
      return static_cast<i32>(GetStockObject(BLACK_BRUSH));
    case WM_LBUTTONUP: {
      char text[64];
      // The text is read before EndDialog, while the control still exists. The 5 comes out as the
      // result of DialogBoxIndirectParam.
      GetDlgItemText(dialog, 7, text, sizeof text);
      gTextAtEnd = text;
      EndDialog(dialog, 5);
      return 1;
    }
    default:
      return 0;
  }
}

// Reduces colours to two palette indices, 15 for white and 0 for everything else, so a canvas
// pixel tells text from background.
u8 NearestForTest(u32 rgb) { return rgb == RGB(255, 255, 255) ? 15 : 0; }

class DialogHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(IgnoreAll));
    // These globals outlive the fixture object, so what an earlier test left in them has to go.
    gSeen.clear();
    gTextAtEnd.clear();
    SetDialogCanvasOn(&canvas_.view, font_.data(), nullptr, NearestForTest);
  }
  void TearDown() override {
    SetDialogCanvas({});
    ResetWindowForTest();
  }
  shapefix::Canvas canvas_{640, 480};
  // Each glyph is 3 wide with 12 values, 3 times 4. The pixel check below looks at the s, the
  // first letter of "startx".
  std::vector<u8> font_ = shapefix::BuildFont(4, {{'s', {3, std::vector<u8>(12, 0)}},
                                                  {'x', {3, std::vector<u8>(12, 0)}}});
};

TEST_F(DialogHostTest, KeysGoToTheEditAndClicksArriveInClientCoordinates) {
  // All input is queued before the dialog exists, yet WM_INITDIALOG must still be the first
  // message seen. The x goes after "start", Home moves the caret to 0, and Backspace there changes
  // nothing.
  PostMessage(WM_CHAR, 'x', 0);
  PostMessage(WM_KEYDOWN, VK_HOME, 0);
  PostMessage(WM_CHAR, 8, 0);  // nothing before the caret
  PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 10 << 16 | 10);  // outside the dialog: swallowed
  // The low half of lParam is x and the high half y: (130, 70) on the window, less the dialog's
  // origin (100, 50), arrives as (30, 20).
  PostMessage(WM_LBUTTONUP, 0, 70 << 16 | 130);
  const std::vector<u8> t = OneEditTemplate();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.data(), nullptr, TestDialogProc, 42), 5);
  EXPECT_EQ(gTextAtEnd, "startx");
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen.front().message, WM_INITDIALOG);
  EXPECT_EQ(gSeen.front().lParam, 42);
  EXPECT_EQ(gSeen.back().message, WM_LBUTTONUP);
  EXPECT_EQ(gSeen.back().lParam, 20 << 16 | 30);
  for (const MSG& m : gSeen) EXPECT_NE(m.message, WM_LBUTTONDOWN) << "a click outside reaches nothing";
  // The edit control's corner is the dialog's origin plus (10, 20). The glyph is looked for two
  // pixels further in on both axes.
  EXPECT_EQ(canvas_.At(100 + 10, 50 + 20), 0) << "the edit's background is black";
  EXPECT_EQ(canvas_.At(100 + 12, 50 + 22), 15) << "the first glyph is white";
  EXPECT_EQ(OpenDialogForTest(), nullptr);
}

TEST_F(DialogHostTest, AQuitEndsTheDialogAndStaysForTheMainLoop) {
  PostQuitMessage(3);
  const std::vector<u8> t = OneEditTemplate();
  // No button release is posted, so EndDialog is not called and the 0 comes from the quit. The
  // quit must remain visible to GetMessage with its code, or the program's own loop would go on
  // after the dialog.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.data(), nullptr, TestDialogProc, 0), 0);
  MSG msg{};
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
