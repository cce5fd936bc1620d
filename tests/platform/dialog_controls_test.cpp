/*
 * Runs modal dialogs from scripted input and checks the commands, control contents and pixels that
 * come out. A script runs in the dialog's WM_INITDIALOG and queues keys and clicks, which the
 * dialog's own loop then takes in order. The resulting commands reach TestProc, which records
 * them, calls the test's hook and ends the dialog on OK or Cancel. Hooks and records are globals
 * shared by stacked dialogs, so hooks are set before a dialog opens and cleared between tests.
 * Expected positions are worked out from the resource tables in dialog units, 6 x 13 pixels for
 * the 8-point font.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/fieldedit.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "../engine/shape_fixture.h"
#include "dialog_script.h"

namespace {

using Kind = DialogControlKind;

constexpr u16 kTestDialogId = 900;
constexpr u16 kOtherDialogId = 901;
constexpr u16 kPlainDialogId = 902;
constexpr u16 kName = 10, kNumber = 11, kTick = 12, kGo = 13, kPick = 14, kList = 15, kLabel = 16;
constexpr u32 kStop = WS_TABSTOP;

// The order of the rows is the Tab order: the name field has the focus first and Cancel is the
// last stop. The key tests count Tabs along it, so a stop added before the check box or the Go
// button changes them. Positions and sizes are in dialog units.
constexpr DialogControlResource kControls[] = {
    {Kind::kEdit, kName, "", 50, 12, 60, 12, WS_BORDER | kStop},
    {Kind::kEdit, kNumber, "", 50, 28, 60, 12, WS_BORDER | kStop},
    {Kind::kCheckBox, kTick, "&Tick", 8, 44, 50, 10, kStop},
    {Kind::kPushButton, kGo, "&Go", 130, 40, 40, 14, kStop},
    {Kind::kComboBox, kPick, "", 130, 60, 60, 40, WS_VSCROLL | kStop},
    {Kind::kListBox, kList, "", 8, 70, 100, 40, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | kStop},
    {Kind::kDefPushButton, IDOK, "OK", 130, 4, 40, 14, kStop},
    {Kind::kPushButton, IDCANCEL, "Cancel", 130, 22, 40, 14, kStop},
    {Kind::kGroupBox, kNoControlId, "Group", 4, 4, 120, 60, 0},
    {Kind::kStatic, kLabel, "Label", 8, 14, 40, 8, 0},
};
// At 8 points a unit is 6/4 pixels across and 13/8 down, so the client area is 300 x 195.
constexpr DialogResource kTestDialog{kTestDialogId, "Test", 0, 0, 200, 120,
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 8, kControls};

// A small dialog, opened over the test dialog.
constexpr DialogControlResource kOtherControls[] = {
    {Kind::kDefPushButton, IDOK, "OK", 10, 10, 40, 14, kStop},
};
// Centred like the test dialog but smaller, so it opens within the other's frame and covers some
// of its controls.
constexpr DialogResource kOtherDialog{kOtherDialogId, "Over", 0, 0, 60, 40, WS_POPUP | WS_CAPTION | DS_CENTER, 8,
                                      kOtherControls};

// No default button, no font: Enter still sends IDOK; 4 x 8 base units.
constexpr DialogControlResource kPlainControls[] = {
    {Kind::kEdit, kName, "", 10, 30, 40, 12, kStop},
    {Kind::kPushButton, kGo, "Go", 10, 10, 40, 14, kStop},
};
constexpr DialogResource kPlainDialog{kPlainDialogId, "Plain", 0, 0, 100, 50, WS_POPUP | DS_CENTER, 0, kPlainControls};

// The test palette: the few colours the dialogs draw with get distinct entries.
constexpr u8 kWhiteIndex = 15, kBlackIndex = 1, kFaceIndex = 7, kShadowIndex = 8, kNavyIndex = 4, kOtherIndex = 2;
// Maps each colour a test looks for to its own index, so a pixel read back tells which one was
// drawn. Any other colour becomes kOtherIndex and fails such a check.
u8 TestColour(u32 rgb) {
  switch (rgb) {
    case RGB(255, 255, 255): return kWhiteIndex;
    case RGB(0, 0, 0): return kBlackIndex;
    case RGB(192, 192, 192): return kFaceIndex;
    case RGB(128, 128, 128): return kShadowIndex;
    case RGB(0, 0, 128): return kNavyIndex;
    default: return kOtherIndex;
  }
}

// The control and notification halves of one WM_COMMAND; the comparison lets a test check a whole
// list at once.
struct CommandRec {
  u16 id;
  u16 notification;
  bool operator==(const CommandRec&) const = default;
};

// What the test procedure saw, and what it does.
std::vector<CommandRec> gCommands;
std::function<void(DialogRec*)> gOnInit;
std::function<void(DialogRec*, u16, u16)> gOnCommand;
std::vector<u32> gProcMessages;

// The low word of wParam is the control and the high word its notification. The result is 100 plus
// the button's id, so OK (1) gives 101 and Cancel (2) gives 102, which cannot be mistaken for the
// 0 of a quit or the -1 of an unknown resource.
i32 TestProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  gProcMessages.push_back(message);
  if (message == WM_INITDIALOG) {
    // A copy: the hook may replace itself.
    if (const auto init = gOnInit) init(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  const CommandRec c{LOWORD(wParam), HIWORD(wParam)};
  gCommands.push_back(c);
  // The hook runs before EndDialog, so on OK it can still read the controls. It is called through
  // a copy because a hook may put another in its place while it runs.
  if (const auto command = gOnCommand) command(dialog, c.id, c.notification);
  if (c.id == IDOK || c.id == IDCANCEL) EndDialog(dialog, 100 + c.id);
  return 1;
}

class DialogControlsTest : public ::testing::Test {
 protected:
  // The main window handles WM_USER for Peek, and the canvas is attached last, once the resources
  // are registered. Records and hooks start empty because they outlive each test.
  void SetUp() override {
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(dialogscript::PeekingWindow));
    gCommands.clear();
    gProcMessages.clear();
    gOnInit = nullptr;
    gOnCommand = nullptr;
    RegisterDialogResource(kTestDialog);
    RegisterDialogResource(kOtherDialog);
    RegisterDialogResource(kPlainDialog);
    SetDialogCanvasOn(&canvas_.view, font_.data(), nullptr, TestColour);
  }
  // The dialogs let go of the canvas and the font here, before the fixture's members are
  // destroyed. The hooks are dropped too, since they may refer to locals of the test body that has
  // just ended.
  void TearDown() override {
    SetDialogCanvas({});
    ResetWindowForTest();
    gOnInit = nullptr;
    gOnCommand = nullptr;
  }
  // Runs the test dialog; `script` posts its messages once the dialog is up.
  i32 Run(std::function<void(DialogRec*)> script, u16 id = kTestDialogId) {
    // This replaces any gOnInit the test has set, so tests that need their own call DialogBoxParam
    // directly. gOnCommand is left alone and has to be set before Run.
    gOnInit = [script](DialogRec* d) {
      if (script) script(d);
      // Whatever the script left undone, the dialog ends.
      PostMessage(WM_CHAR, 27, 0);
    };
    const i32 result = DialogBoxParam(nullptr, id, nullptr, TestProc, 0);
    // If the script has already ended the dialog, the Escape is still queued and would reach the
    // next dialog opened in the same test.
    dialogscript::Drain();
    return result;
  }

  shapefix::Canvas canvas_{640, 480};
  // Every printable character a solid 5 x 8 block of ink.
  std::vector<u8> font_ = [] {
    std::map<int, shapefix::GlyphSpec> glyphs;
    // Each glyph is 5 x 8 = 40 bytes, where 0 is ink and 0xFF is left clear, so the space draws
    // nothing.
    for (int c = 32; c < 127; ++c) glyphs[c] = {5, std::vector<u8>(40, c == ' ' ? 0xFF : 0)};
    return shapefix::BuildFont(8, glyphs);
  }();
};

using dialogscript::ClickAt;
using dialogscript::Key;
using dialogscript::Type;

// The edges are inclusive in frame pixels, so a width is right - left + 1. An id that is not found
// fails the test and gives the zeroed box.
DialogBoxRec RectOf(DialogRec* d, i32 id) {
  DialogBoxRec r{};
  EXPECT_TRUE(GetDlgItemRectOnFrame(d, id, &r)) << id;
  return r;
}
void Click(DialogRec* d, i32 id) {
  const DialogBoxRec r = RectOf(d, id);
  ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(DialogControlsTest, EightPointResourcesTakeSixByThirteenUnitsAndCentre) {
  // Filled in while the dialog is open, because the frame and its controls can only be asked for
  // then.
  DialogBoxRec frame{}, edit{};
  Run([&](DialogRec* d) {
    frame = GetDialogFrame(d);
    edit = RectOf(d, kName);
  });
  // 200 x 120 units are 300 x 195 pixels of client area, under a caption bar, with a border.
  const i32 w = frame.right - frame.left + 1, h = frame.bottom - frame.top + 1;
  EXPECT_EQ(w, 300 + 2);
  // The caption bar is the 8-pixel font plus 6, and the border takes one pixel on each side: 195 +
  // 14 + 2 = 211.
  EXPECT_EQ(h, 195 + 8 + 6 + 2);
  EXPECT_EQ(frame.left, (640 - w) / 2);
  EXPECT_EQ(frame.top, (480 - h) / 2);
  EXPECT_EQ(edit.left - frame.left - 1, 50 * 6 / 4);
  EXPECT_EQ(edit.right - edit.left + 1, 60 * 6 / 4);
  // 12 * 13 / 8 is 19.5 and is cut to 19.
  EXPECT_EQ(edit.bottom - edit.top + 1, 12 * 13 / 8);
  // The width is in the low word and the height in the high word.
  EXPECT_EQ(DialogBaseUnitsFor(8), 6u | 13u << 16);
  EXPECT_EQ(DialogBaseUnitsFor(0), GetDialogBaseUnits());
}

TEST_F(DialogControlsTest, AnUnknownResourceRunsNothing) {
  // -1 sets a missing resource apart from any result of TestProc, which is not called at all.
  EXPECT_EQ(DialogBoxParam(nullptr, 12345, nullptr, TestProc, 0), -1);
  EXPECT_TRUE(gProcMessages.empty());
}

// The command list is compared as a whole. Where the keys leave the dialog open, Run's Escape adds
// the closing IDCANCEL, so that entry also shows that the earlier keys did not end it.
struct KeyCase {
  const char* what;
  std::function<void(DialogRec*)> keys;
  std::vector<CommandRec> commands;
  i32 result;
};

TEST_F(DialogControlsTest, KeysBecomeCommands) {
  const std::vector<KeyCase> cases = {
      {"Enter presses the default button", [](DialogRec*) { Type("\r"); }, {{IDOK, BN_CLICKED}}, 101},
      {"Escape is Cancel", [](DialogRec*) { Type("\x1b"); }, {{IDCANCEL, BN_CLICKED}}, 102},
      {"Tab twice reaches the check box; Space ticks it",
       [](DialogRec*) { Type("\t\t \x1b"); }, {{kTick, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}, 102},
      {"Enter on a focused push button presses that one",
       [](DialogRec*) { Type("\t\t\t\r\x1b"); }, {{kGo, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}, 102},
      {"Shift+Tab goes back from the first to the last tab stop",
       [](DialogRec*) {
         // Shift has to be down when the Tab is handled, so its press and release are queued
         // around it. The focus wraps back to Cancel, and the Space presses that.
         PostMessage(WM_KEYDOWN, VK_SHIFT, 0);
         Type("\t");
         PostMessage(WM_KEYUP, VK_SHIFT, 0);
         Type(" ");
       },
       {{IDCANCEL, BN_CLICKED}}, 102},
      {"Alt and an underlined letter press its button", [](DialogRec*) { PostMessage(WM_SYSCHAR, 'g', 0); },
       {{kGo, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}, 102},
      {"the close box is Cancel",
       [](DialogRec* d) {
         const DialogBoxRec f = GetDialogFrame(d);
         // A point in the 14-pixel caption bar, close to its right end, where the close box is.
         ClickAt(f.right - 6, f.top + 7);
       },
       {{IDCANCEL, BN_CLICKED}}, 102},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.what);
    // SetUp clears the record once per test, but each case runs a dialog of its own.
    gCommands.clear();
    EXPECT_EQ(Run(k.keys), k.result);
    EXPECT_EQ(gCommands, k.commands);
  }
}

TEST_F(DialogControlsTest, EnterWithoutADefaultButtonStillSendsOk) {
  EXPECT_EQ(Run([](DialogRec*) { Type("\r"); }, kPlainDialogId), 101);
  EXPECT_EQ(gCommands.front(), (CommandRec{IDOK, BN_CLICKED}));
}

TEST_F(DialogControlsTest, SingleLineEditsTakeTypingButNoLineEnds) {
  std::string name, number;
  // Reads both fields at OK, the last moment the controls exist; after Run returns they are gone.
  gOnCommand = [&](DialogRec* d, u16 id, u16) {
    if (id != IDOK) return;
    char text[64];
    GetDlgItemText(d, kName, text, sizeof text);
    name = text;
    GetDlgItemText(d, kNumber, text, sizeof text);
    number = text;
  };
  // The name field has the focus: "xy", a backspace and "z" leave "xz", Home moves to the front
  // and "<" makes "<xz". The line end set into the number field is dropped, which leaves "ab".
  Run([](DialogRec* d) {
    SetDlgItemText(d, kNumber, "a\r\nb");
    Type("xy");
    PostMessage(WM_CHAR, 8, 0);
    Type("z");
    Key(VK_HOME);
    Type("<\r");
  });
  EXPECT_EQ(name, "<xz") << "Enter pressed OK instead of breaking the line";
  EXPECT_EQ(number, "ab");
}

TEST_F(DialogControlsTest, NumbersAreReadFromTheLeadingDigits) {
  struct NumberCase {
    const char* text;
    bool isSigned;
    i32 value;
    bool translated;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "42x"
  // is 42. Signed values too large for 32 bits stop at INT_MAX or INT_MIN and still count as
  // translated. Unsigned reading refuses a minus sign and returns values above INT_MAX with the
  // same bits, so 4000000000 comes back as -294967296.
  const NumberCase cases[] = {
      {"", true, 0, false},          {"abc", true, 0, false},        {"12", true, 12, true},
      {" -5", true, -5, true},       {"42x", true, 42, true},        {"-", true, 0, false},
      {"99999999999", true, INT_MAX, true}, {"-99999999999", true, INT_MIN, true},
      {"-5", false, 0, false},       {"4000000000", false, static_cast<i32>(4000000000u), true},
  };
  Run([&](DialogRec* d) {
    for (const NumberCase& c : cases) {
      SCOPED_TRACE(c.text);
      SetDlgItemText(d, kNumber, c.text);
      // Starts as the opposite of what is expected, so the check fails if the call leaves it
      // unwritten.
      bool translated = !c.translated;
      EXPECT_EQ(GetDlgItemInt(d, kNumber, &translated, c.isSigned), c.value);
      EXPECT_EQ(translated, c.translated);
    }
    SetDlgItemInt(d, kNumber, -70, true);
    char text[16];
    GetDlgItemText(d, kNumber, text, sizeof text);
    EXPECT_STREQ(text, "-70");
    // As an unsigned number, the bits of -1 read 4294967295.
    SetDlgItemInt(d, kNumber, -1, false);
    GetDlgItemText(d, kNumber, text, sizeof text);
    EXPECT_STREQ(text, "4294967295");
    // The translated flag is optional: null is passed here.
    EXPECT_EQ(GetDlgItemInt(d, 999, nullptr, true), 0) << "no such control";
  });
}

TEST_F(DialogControlsTest, ButtonsCheckBoxesAndCaptions) {
  Run([](DialogRec* d) {
    EXPECT_EQ(GetDlgItem(d, 999), nullptr);
    EXPECT_NE(GetDlgItem(d, kTick), nullptr);
    EXPECT_EQ(IsDlgButtonChecked(d, kTick), BST_UNCHECKED);
    EXPECT_TRUE(CheckDlgButton(d, kTick, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(d, kTick), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(d, kGo, BST_CHECKED)) << "a push button has no tick";
    EXPECT_TRUE(SetDlgItemText(d, kGo, "Walk"));
    EXPECT_TRUE(SetDlgItemText(d, kLabel, "Other"));
    char text[16];
    GetDlgItemText(d, kGo, text, sizeof text);
    EXPECT_STREQ(text, "Walk");
    // A size of 4 leaves room for three characters and the terminator.
    GetDlgItemText(d, kLabel, text, 4);
    EXPECT_STREQ(text, "Oth") << "cut to the buffer";
    // The click is only queued here and is handled after the script, so the checks above see the
    // box before it.
    Click(d, kTick);  // clears the tick again
  });
  EXPECT_EQ(gCommands.front(), (CommandRec{kTick, BN_CLICKED}));
}

TEST_F(DialogControlsTest, AClickTicksOnlyWhenReleasedOverTheBox) {
  // The state of the box at each of its commands. The tick has already changed when the command
  // arrives, so the hook reads the new state.
  std::vector<u32> ticks;
  gOnCommand = [&](DialogRec* d, u16 id, u16) {
    if (id == kTick) ticks.push_back(IsDlgButtonChecked(d, kTick));
  };
  Run([](DialogRec* d) {
    const DialogBoxRec r = RectOf(d, kTick);
    Click(d, kTick);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, (r.top + 2) << 16 | (r.left + 2));
    // The release is 40 pixels right of the box, so this press neither changes the tick nor sends
    // a command. Three presses therefore give two entries, and the last click unticks what the
    // first one ticked.
    PostMessage(WM_LBUTTONUP, 0, (r.top + 2) << 16 | (r.right + 40));  // released elsewhere
    Click(d, kTick);
  });
  EXPECT_EQ(ticks, (std::vector<u32>{BST_CHECKED, BST_UNCHECKED}));
}

TEST_F(DialogControlsTest, AHeldButtonShowsPressedOnlyWhileTheMouseIsOverIt) {
  // Inside its focus frame the button's top-left pixel is light standing out, grey pressed in.
  std::vector<u8> corners;
  // gPeek belongs to the script helpers, and the fixture does not reset it. It refers to locals of
  // this test, so it is cleared again once the dialog has closed.
  dialogscript::gPeek = [&](DialogRec* d) {
    const DialogBoxRec r = RectOf(d, kGo);
    corners.push_back(canvas_.At(r.left + 1, r.top + 1));
  };
  Run([](DialogRec* d) {
    const DialogBoxRec go = RectOf(d, kGo);
    const i32 x = (go.left + go.right) / 2, y = (go.top + go.bottom) / 2;
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, y << 16 | x);
    // A peek is queued like the mouse messages, so it sees the button after the message before it
    // and before the one that follows. Pressed, off the button and back on it give grey, white,
    // grey.
    dialogscript::Peek();
    PostMessage(WM_MOUSEMOVE, MK_LBUTTON, y << 16 | (go.right + 30));
    dialogscript::Peek();
    PostMessage(WM_MOUSEMOVE, MK_LBUTTON, y << 16 | x);
    dialogscript::Peek();
    PostMessage(WM_LBUTTONUP, 0, y << 16 | (go.right + 30));  // let go elsewhere: nothing
  });
  dialogscript::gPeek = nullptr;
  EXPECT_EQ(corners, (std::vector<u8>{kShadowIndex, kWhiteIndex, kShadowIndex}));
  EXPECT_EQ(gCommands, (std::vector<CommandRec>{{IDCANCEL, BN_CLICKED}}));
}

TEST_F(DialogControlsTest, ComboBoxItemsSelectionAndTyping) {
  std::vector<std::intptr_t> selections;
  gOnCommand = [&](DialogRec* d, u16 id, u16 note) {
    // Packs the notification above the selected index. The mask turns CB_ERR, which is -1, into
    // 0xFF, so that "nothing selected" does not overwrite the notification bits.
    if (id == kPick) selections.push_back(note << 8 | (SendDlgItemMessage(d, kPick, CB_GETCURSEL, 0, 0) & 0xFF));
  };
  Run([&](DialogRec* d) {
    const auto add = [d](const char* s) { return SendDlgItemMessage(d, kPick, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(s)); };
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_GETCURSEL, 0, 0), CB_ERR) << "nothing selected at first";
    EXPECT_EQ(add("alpha"), 0);
    EXPECT_EQ(add("gamma"), 1);
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_INSERTSTRING, 1, reinterpret_cast<std::intptr_t>("beta")), 1);
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_SETCURSEL, 2, 0), 2);
    char text[16];
    GetDlgItemText(d, kPick, text, sizeof text);
    EXPECT_STREQ(text, "gamma") << "the field shows the selection";
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_GETLBTEXT, 1, reinterpret_cast<std::intptr_t>(text)), 4);
    EXPECT_STREQ(text, "beta");
    // An index past the end does more than fail: it also clears the selection, as the next line
    // checks.
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_GETCURSEL, 0, 0), CB_ERR);
    SendDlgItemMessage(d, kPick, CB_SETCURSEL, 2, 0);
    // The return value is the number of items left. Deleting alpha moves gamma from 2 to 1, and
    // the selection moves with it.
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(d, kPick, CB_GETCURSEL, 0, 0), 1) << "the selection follows its item";
    EXPECT_EQ(SendDlgItemMessage(d, kList, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>("x")), CB_ERR)
        << "combo messages mean nothing to a list box";
    SetFocus(d, kPick);
    // From gamma at 1 to beta at 0. The second Up has nowhere to go and sends nothing, and the
    // CB_SETCURSEL calls above send nothing either, so only this key and the typing are recorded.
    Key(VK_UP);    // beta: a change
    Key(VK_UP);    // still beta: the top
    Type("z");     // typing clears the selection
  });
  EXPECT_EQ(selections, (std::vector<std::intptr_t>{CBN_SELCHANGE << 8 | 0, CBN_EDITCHANGE << 8 | 0xFF}));
}

TEST_F(DialogControlsTest, TheDropDownListOpensScrollsAndPicks) {
  std::string picked;
  gOnCommand = [&](DialogRec* d, u16 id, u16 note) {
    if (id != kPick || note != CBN_SELCHANGE) return;
    char text[16];
    GetDlgItemText(d, kPick, text, sizeof text);
    picked = text;
  };
  Run([&](DialogRec* d) {
    // Twenty items are more than the dropped list can show, so it gets a scroll bar.
    for (int k = 0; k < 20; ++k) {
      const std::string s = "item" + std::to_string(k);
      SendDlgItemMessage(d, kPick, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(s.c_str()));
    }
    const DialogBoxRec field = RectOf(d, kPick);
    // The arrow drops the list; the scroll bar's lower arrow moves it one item; the first row
    // shown is then item1.
    ClickAt(field.right - 4, field.top + 4);
    const i32 listTop = field.bottom + 1;
    // The combo box's 40 units of height, 65 pixels, cover the field and its dropped list
    // together, while RectOf gives the field alone. The list therefore ends at field.top + 64.
    const i32 listBottom = field.top + 40 * 13 / 8 - 1;
    // The lower arrow of the scroll bar, 3 pixels in from the list's bottom right corner.
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, (listBottom - 3) << 16 | (field.right - 3));
    PostMessage(WM_LBUTTONUP, 0, (listBottom - 3) << 16 | (field.right - 3));
    ClickAt(field.left + 5, listTop + 3);
  });
  EXPECT_EQ(picked, "item1");
}

TEST_F(DialogControlsTest, AClickOutsideTheDroppedListOnlyClosesIt) {
  Run([&](DialogRec* d) {
    SendDlgItemMessage(d, kPick, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>("one"));
    const DialogBoxRec field = RectOf(d, kPick);
    ClickAt(field.right - 4, field.top + 4);
    // The open list takes this click and closes, so Go is pressed once although it is clicked
    // twice.
    Click(d, kGo);  // swallowed by the open list
    Click(d, kGo);
  });
  EXPECT_EQ(gCommands, (std::vector<CommandRec>{{kGo, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
}

TEST_F(DialogControlsTest, ListBoxClicksAndKeysNotify) {
  std::vector<std::intptr_t> seen;
  gOnCommand = [&](DialogRec* d, u16 id, u16 note) {
    if (id == kList) seen.push_back(note << 8 | SendDlgItemMessage(d, kList, LB_GETCURSEL, 0, 0));
  };
  Run([&](DialogRec* d) {
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
      SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(s));
    }
    const DialogBoxRec r = RectOf(d, kList);
    // A row is the 8-pixel font plus 2. Past the 1-pixel border, item 1 covers offsets 10 to 19,
    // and the click lands at 12.
    const i32 row = 8 + 2;
    ClickAt(r.left + 5, r.top + 1 + row + 2);  // item 1
    // The second click on the same row is reported as LBN_DBLCLK in place of another selection
    // change. Down then goes to item 2 and End to item 7, the last of eight.
    ClickAt(r.left + 5, r.top + 1 + row + 2);  // item 1 again: a double click
    Key(VK_DOWN);
    Key(VK_END);
  });
  EXPECT_EQ(seen, (std::vector<std::intptr_t>{LBN_SELCHANGE << 8 | 1, LBN_DBLCLK << 8 | 1, LBN_SELCHANGE << 8 | 2,
                                              LBN_SELCHANGE << 8 | 7}));
}

TEST_F(DialogControlsTest, ADialogOverADialogLeavesTheLowerOneInertAndRepaintsIt) {
  std::vector<u16> lowerCommands;
  i32 upperResult = 0;
  DialogBoxRec lower{};
  // Held in a named variable so that it can put itself back after the upper dialog has run.
  std::function<void(DialogRec*, u16, u16)> lowerCommand = [&](DialogRec* d, u16 id, u16) {
    lowerCommands.push_back(id);
    if (id != kGo) return;
    lower = GetDialogFrame(d);
    // The upper dialog runs its own loop; its OK must not reach the lower procedure.
    gOnCommand = nullptr;
    gOnInit = [](DialogRec*) { Type("\r"); };
    upperResult = DialogBoxParam(nullptr, kOtherDialogId, nullptr, TestProc, 0);
    gOnCommand = lowerCommand;
    // Queued only once the upper dialog has closed, so that it ends the lower one.
    Type("\x1b");
  };
  gOnCommand = lowerCommand;
  // Run would queue its Escape right behind this click, and the upper dialog would take it before
  // its own Enter and return 102.
  gOnInit = [](DialogRec* d) { Click(d, kGo); };
  EXPECT_EQ(DialogBoxParam(nullptr, kTestDialogId, nullptr, TestProc, 0), 102);
  EXPECT_EQ(upperResult, 101);
  EXPECT_EQ(lowerCommands, (std::vector<u16>{kGo, IDCANCEL}));
  EXPECT_EQ(OpenDialogForTest(), nullptr);
  // The upper dialog's navy caption bar lay over the lower dialog's number field, which shows
  // white there again.
  ASSERT_LT(lower.left, 274);
  ASSERT_LT(lower.top, 200);
  // The number field covers x 245 to 334 and y 194 to 212. The upper dialog is 92 x 81 with its
  // corner at (274, 199), so its caption bar covers y 200 to 213, and this point lies in both.
  EXPECT_EQ(canvas_.At(320, 205), kWhiteIndex);
}

TEST_F(DialogControlsTest, ThePictureShowsCaptionTicksAndFields) {
  Run([](DialogRec* d) {
    SetDlgItemText(d, kName, "ab");
    CheckDlgButton(d, kTick, BST_CHECKED);
  });
  // Drawn into the frame: read it back after the dialog closed (nothing restores the screen).
  const i32 w = 302, h = 211;
  const i32 left = (640 - w) / 2, top = (480 - h) / 2;
  const i32 clientX = left + 1, clientY = top + 1 + 14;
  EXPECT_EQ(canvas_.At(left + 100, top + 2), kNavyIndex) << "caption bar";
  EXPECT_EQ(canvas_.At(left + 5, top + 4), kWhiteIndex) << "caption text in the caption bar";
  EXPECT_EQ(canvas_.At(clientX + 150, clientY + 190), kFaceIndex) << "the dialog's face";
  // The edit field: white inside its border, the glyphs black.
  const i32 editX = clientX + 75, editY = clientY + 12 * 13 / 8;
  // The two 5-pixel glyphs end far to the left of x 80, so this is empty field, while x 5 falls on
  // the text.
  EXPECT_EQ(canvas_.At(editX + 80, editY + 9), kWhiteIndex);
  EXPECT_EQ(canvas_.At(editX + 5, editY + 9), kBlackIndex);
  // The check box's square has its tick.
  const i32 boxX = clientX + 12, boxY = clientY + 44 * 13 / 8 + (16 - 13) / 2;
  EXPECT_EQ(canvas_.At(boxX + 6, boxY + 7), kBlackIndex);
  EXPECT_EQ(canvas_.At(boxX + 9, boxY + 10), kWhiteIndex);
  // The default button has a dark outer frame.
  EXPECT_EQ(canvas_.At(clientX + 130 * 6 / 4, clientY + 4 * 13 / 8 + 10), kBlackIndex);
}

TEST_F(DialogControlsTest, AStaticsLongTextWrapsBelowItsBoxAndGoesAgainWhenShortened) {
  std::vector<u8> third;  // the pixel of its third row, after each change
  gOnCommand = [&](DialogRec* d, u16 id, u16) {
    if (id != kGo) return;
    // The first press sets the long text and the second the short one, told apart by whether a
    // pixel has been recorded yet.
    SetDlgItemText(d, kLabel, third.empty() ? "one two three four five six" : "x");
    const DialogBoxRec r = RectOf(d, kLabel);
    // Rows are 8 + 2 pixels, so the third starts at 20, below the label's own 13-pixel box. The
    // pixel is read straight after the text is set, so the new text has to be on the canvas by
    // then, and the old rows erased.
    third.push_back(canvas_.At(r.left + 2, r.top + 2 * (8 + 2) + 2));
  };
  Run([](DialogRec* d) {
    Click(d, kGo);
    Click(d, kGo);
  });
  EXPECT_EQ(third, (std::vector<u8>{kBlackIndex, kFaceIndex}));
}

TEST_F(DialogControlsTest, AQuitClosesEveryDialogAndStaysForTheMainLoop) {
  gOnCommand = [&](DialogRec*, u16 id, u16) {
    if (id != kGo) return;
    // The quit is posted from the upper dialog while the lower one waits in its command. Both
    // return 0, a value that TestProc never passes to EndDialog.
    gOnInit = [](DialogRec*) { PostQuitMessage(4); };
    EXPECT_EQ(DialogBoxParam(nullptr, kOtherDialogId, nullptr, TestProc, 0), 0);
  };
  gOnInit = [](DialogRec* d) { Click(d, kGo); };
  EXPECT_EQ(DialogBoxParam(nullptr, kTestDialogId, nullptr, TestProc, 0), 0);
  MSG msg{};
  // GetMessage returns false for WM_QUIT. Finding it here with its exit code shows that neither
  // dialog loop used it up.
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.wParam, 4u);
}

}  // namespace
