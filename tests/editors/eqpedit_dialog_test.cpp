// The equipment editor's dialogs driven as a developer drives them: the entry the editor opens
// on and what its fields show, Add, Save Edits, Copy, Delete and Jump through the dialog, the
// nations and specials dialogs over it, the file buttons, and the keys that do not close it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "../platform/dialog_script.h"
#include "editors/eqpedit.h"
#include "editors/eqpedit_state.h"
#include "editors/eqpfile.h"
#include "engine/fieldedit.h"
#include "equip_table_fixture.h"
#include "platform/dialogs.h"

namespace {

using Step = std::function<void(DialogRec*)>;
// What a script does next: look into the dialog on top, or type keys into it.
using Act = std::variant<Step, std::string>;

// WM_USER goes to the dialog script, which serves the peeks; other messages get the usual test
// window's handling.
i32 EditorTestWindow(u32 message, u32 wParam, i32 lParam) {
  if (message == WM_USER) return dialogscript::PeekingWindow(message, wParam, lParam);
  return dialogfix::TestWindowProc(message, wParam, lParam);
}

class EquipEditorTest : public EquipTableTest {
 protected:
  // The window is made again with EditorTestWindow, since the peeks need its WM_USER branch. The
  // nation count is saved because a test changes it and it is a global.
  void SetUp() override {
    EquipTableTest::SetUp();
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(&EditorTestWindow));
    gWin32DialogOpen = 0;
    savedNationCount_ = gNationNameCount;
  }
  void TearDown() override {
    dialogscript::gPeek = nullptr;
    gWin32DialogOpen = 0;
    gNationNameCount = savedNationCount_;
    EquipTableTest::TearDown();
  }
  // Runs the editor through the acts; whatever dialogs they leave open are then closed, so a
  // failed step cannot leave the test waiting.
  void RunEditor(std::vector<Act> acts) {
    // Keys and peeks go into the queue in the order of the acts, while the callbacks wait in steps
    // and each peek takes the next one. For a step, "\r" and a step, the queue holds peek, Enter,
    // peek, and steps holds two callbacks.
    std::vector<Step> steps;
    for (Act& act : acts) {
      if (auto* keys = std::get_if<std::string>(&act)) {
        dialogscript::Type(*keys);
      } else {
        steps.push_back(std::get<Step>(act));
        dialogscript::Peek();
      }
    }
    // These extra peeks come after the last step, and each ends the dialog then on top. A
    // sub-dialog left open over the editor uses two of them; the others find no dialog and do
    // nothing.
    constexpr int kClosers = 4;
    for (int i = 0; i < kClosers; ++i) dialogscript::Peek();
    std::size_t next = 0;
    dialogscript::gPeek = [&](DialogRec* d) {
      if (d == nullptr) return;
      if (next < steps.size()) {
        // The index moves on before the step runs. A step that opens a modal dialog has not
        // returned when the next peek arrives, and that nested peek must get the following step,
        // not the same one again.
        steps[next++](d);
      } else {
        EndDialog(d, 0);
      }
    };
    // The editor is modal and returns only after it is closed, so the whole script has to be
    // queued by now. Drain then clears what was not used, and the hook is dropped because its
    // lambda refers to locals of this function.
    RunEquipmentEditor();
    dialogscript::Drain();
    dialogscript::gPeek = nullptr;
  }
  static void Command(DialogRec* d, u16 id, u16 notification = 0) {
    // WM_COMMAND carries the notification in the high word and the control id in the low one:
    // CBN_SELCHANGE, which is 1, from control 1016 gives 0x103F8. The result is dropped, so tests
    // that need it call the procedure directly.
    EquipEditorDialogProc(d, WM_COMMAND, static_cast<u32>(notification) << 16 | id, 0);
  }
  static std::string TextOf(DialogRec* d, u16 id) {
    char text[kScratchTextSize] = {};
    GetDlgItemText(d, id, text, sizeof text);
    return text;
  }
  // CB_GETCURSEL gives -1 when no item is selected, which the tests use to recognise a value the
  // list cannot show.
  static i32 Chosen(DialogRec* d, u16 id) { return static_cast<i32>(SendDlgItemMessage(d, id, CB_GETCURSEL, 0, 0)); }
  static std::vector<std::string> Items(DialogRec* d, u16 id) {
    std::vector<std::string> items;
    const auto n = SendDlgItemMessage(d, id, CB_GETCOUNT, 0, 0);
    for (std::intptr_t i = 0; i < n; ++i) {
      char text[kScratchTextSize] = {};
      SendDlgItemMessage(d, id, CB_GETLBTEXT, static_cast<u32>(i), reinterpret_cast<std::intptr_t>(text));
      items.emplace_back(text);
    }
    return items;
  }
  // The user picks an entry in the Name list.
  static void Pick(DialogRec* d, u32 index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification a user's choice would
    // cause is sent by hand.
    SendDlgItemMessage(d, kEquipNameList, CB_SETCURSEL, index, 0);
    Command(d, kEquipNameList, CBN_SELCHANGE);
  }
  static std::vector<std::string> Numbered(u32 n) {
    std::vector<std::string> names;
    for (u32 i = 0; i < n; ++i) names.push_back("Type " + std::to_string(i));
    return names;
  }
  static std::string Status(u32 index) {
    // The second number is the last index, not the count: entry 1 of five reads "Selected
    // Equipment : 1/4".
    return "Selected Equipment : " + std::to_string(index) + "/" + std::to_string(gEquipCount - 1);
  }
  static constexpr u16 kPrestige = 1030, kMaxMove = 1025, kMoveMode = 1045, kClass = 1016, kShape = 1031;

  i32 savedNationCount_ = 0;
};

TEST_F(EquipEditorTest, ItOpensOnTheSecondEntryWithEveryFieldShowingIt) {
  SetTable(Numbered(5));
  gEquipment[1].prestigeMultiple = 17;
  gEquipment[1].maxMove = 6;
  gEquipment[1].moveMode = 3;
  gEquipment[1].shape = 1234;
  // The checks sit in a callback, and if it were never called they would be skipped in silence.
  // The flag turns that into a failure.
  bool looked = false;
  RunEditor({Step([&](DialogRec* d) {
    looked = true;
    EXPECT_EQ(gEquipEditIndex, 1);
    EXPECT_EQ(Chosen(d, kEquipNameList), 1);
    EXPECT_EQ(TextOf(d, kEquipNameList), "Type 1");
    EXPECT_EQ(Items(d, kEquipNameList), Numbered(5));
    EXPECT_EQ(TextOf(d, kEquipStatusLine), Status(1));
    EXPECT_EQ(TextOf(d, kPrestige), "17");
    EXPECT_EQ(TextOf(d, kMaxMove), "6");
    EXPECT_EQ(TextOf(d, kShape), "1234");
    EXPECT_EQ(Chosen(d, kMoveMode), 3);
    EXPECT_EQ(Chosen(d, kClass), 1) << "the table's classes run 0, 1, 2...";
    EXPECT_EQ(Items(d, kClass).size(), static_cast<std::size_t>(gClassNameCount));
    EXPECT_EQ(Items(d, kMoveMode).front(), gMoveTypeNames[0]);
    // Choosing another entry in the list shows it.
    Pick(d, 3);
    EXPECT_EQ(gEquipEditIndex, 3);
    EXPECT_EQ(TextOf(d, kEquipStatusLine), Status(3));
    EXPECT_EQ(Chosen(d, kClass), 3);
  })});
  EXPECT_TRUE(looked);
}

TEST_F(EquipEditorTest, EnterEscapeAndOkDoNotCloseItOnlyQuitDoes) {
  SetTable(Numbered(3));
  bool stillOpen = false;
  DialogRec* editor = nullptr;
  // The dialog's address is kept as its identity, so later steps can tell whether the same editor
  // is still on top after Enter, Escape and Cancel.
  RunEditor({Step([&](DialogRec* d) { editor = d; }), std::string("\r\x1b"),
             Step([&](DialogRec* d) {
               stillOpen = d == editor;
               EXPECT_EQ(EquipEditorDialogProc(d, WM_COMMAND, IDCANCEL, 0), 1);
             }),
             Step([&](DialogRec* d) {
               EXPECT_EQ(d, editor) << "Cancel left it open";
               // Once the editor is gone the peeks find no dialog and take no step, so the last
               // step runs only if some dialog is still open, and fails if that is the editor.
               Command(d, kEquipQuitButton);
             }),
             Step([&](DialogRec* d) { EXPECT_NE(d, editor) << "Quit closed it"; })});
  EXPECT_TRUE(stillOpen);
}

TEST_F(EquipEditorTest, WithOneEntryItOpensOnItAndWithNoneOnlyAddChangesTheTable) {
  SetTable(Numbered(1));
  RunEditor({Step([&](DialogRec* d) {
    EXPECT_EQ(gEquipEditIndex, 0);
    EXPECT_EQ(TextOf(d, kEquipStatusLine), Status(0));
  })});

  SetTable({});
  // A stale index from an earlier session: opening on an empty table must set it back to 0.
  gEquipEditIndex = 7;
  RunEditor({Step([&](DialogRec* d) {
    EXPECT_EQ(gEquipEditIndex, 0);
    EXPECT_EQ(TextOf(d, kEquipStatusLine), "Current Equip#") << "nothing is shown";
    // These commands work on the current entry, and with an empty table there is none, so each has
    // to leave the table alone and open nothing.
    for (u16 button : {kEquipSaveEditsButton, kEquipCopyButton, kEquipDeleteButton, kEquipSetNationsButton,
                       kEquipSpecialsButton})
      Command(d, button);
    EXPECT_EQ(+gEquipCount, 0u);
    EXPECT_EQ(gWin32DialogOpen, 0u) << "no sub-dialog opened";
    // Add builds the entry from what the fields hold, so the typed name and prestige must turn up
    // in gEquipment[0].
    SetDlgItemText(d, kEquipNameList, "First");
    SetDlgItemText(d, kPrestige, "12");
    Command(d, kEquipAddButton);
    ASSERT_EQ(+gEquipCount, 1u);
    EXPECT_STREQ(gEquipment[0].name, "First");
    EXPECT_EQ(+gEquipment[0].prestigeMultiple, 12);
    EXPECT_EQ(Items(d, kEquipNameList), std::vector<std::string>{"First"});
    EXPECT_EQ(TextOf(d, kEquipStatusLine), Status(0));
  })});
}

TEST_F(EquipEditorTest, SaveEditsStoresTheTypedValuesClampedAndKeepsAnUnchosenList) {
  SetTable(Numbered(4));
  gEquipment[2].moveMode = 11;  // cannot move: no list item names it
  RunEditor({Step([&](DialogRec* d) {
    Pick(d, 2);
    EXPECT_EQ(Chosen(d, kMoveMode), -1);
    SetDlgItemText(d, kEquipNameList, "Renamed");
    // The three values try the limits of a number field: 300 is cut to 255, -1 is raised to 0, and
    // text that is no number is stored as 0.
    SetDlgItemText(d, kPrestige, "300");
    SetDlgItemText(d, kMaxMove, "-1");
    SetDlgItemText(d, kShape, "abc");
    Command(d, kEquipSaveEditsButton);
    EXPECT_EQ(Items(d, kEquipNameList)[2], "Renamed") << "the list is filled again";
    EXPECT_EQ(Chosen(d, kEquipNameList), 2);
    EXPECT_EQ(TextOf(d, kPrestige), "255") << "the fields show what was stored";
  })});
  EXPECT_STREQ(gEquipment[2].name, "Renamed");
  EXPECT_EQ(+gEquipment[2].prestigeMultiple, 255);
  EXPECT_EQ(+gEquipment[2].maxMove, 0);
  EXPECT_EQ(+gEquipment[2].shape, 0);
  // The list had no selection, so Save Edits must leave the move type at 11 instead of storing the
  // -1 that stands for no choice.
  EXPECT_EQ(+gEquipment[2].moveMode, 11);
}

TEST_F(EquipEditorTest, DeleteThenAddFillTheSameListPlace) {
  SetTable(Numbered(5));
  RunEditor({Step([&](DialogRec* d) {
    Pick(d, 3);
    // Deleting renames the entry and keeps its place, so the entries after it keep their indices.
    Command(d, kEquipDeleteButton);
    EXPECT_EQ(Items(d, kEquipNameList)[3], kDeletedEquipName);
    EXPECT_EQ(Chosen(d, kEquipNameList), 3);
    SetDlgItemText(d, kEquipNameList, "Again");
    // Add takes the deleted place 3 before it would lengthen the table, which is why the count
    // stays 5 and the new entry is current at index 3.
    Command(d, kEquipAddButton);
    std::vector<std::string> expected = Numbered(5);
    expected[3] = "Again";
    EXPECT_EQ(Items(d, kEquipNameList), expected);
    EXPECT_EQ(gEquipEditIndex, 3);
    EXPECT_EQ(+gEquipCount, 5u);
  })});
}

TEST_F(EquipEditorTest, ACopyIsListedAsACopyAndSaveEditsGivesItThatName) {
  SetTable(Numbered(6));
  RunEditor({Step([&](DialogRec* d) {
    Pick(d, 4);
    // The copy goes to the end: six entries become seven, and the new one, index 6, becomes
    // current.
    Command(d, kEquipCopyButton);
    EXPECT_EQ(+gEquipCount, 7u);
    EXPECT_EQ(gEquipEditIndex, 6);
    EXPECT_EQ(Items(d, kEquipNameList).back(), "Copy of Type 4");
    EXPECT_EQ(TextOf(d, kEquipNameList), "Copy of Type 4");
    EXPECT_STREQ(gEquipment[6].name, "Type 4") << "the entry's own name is a copy of the source's";
    // Save Edits stores the text shown in the Name list, so the prefix that was only displayed
    // until now becomes part of the entry's name.
    Command(d, kEquipSaveEditsButton);
  })});
  EXPECT_STREQ(gEquipment[6].name, "Copy of Type 4");
  EXPECT_EQ(+gEquipment[6].unitClass, +gEquipment[4].unitClass);
}

TEST_F(EquipEditorTest, JumpGoesToAnEntryAndRefusesOnesOutsideTheTable) {
  SetTable(Numbered(10));
  struct Case {
    const char* typed;
    i32 index;  // -1: refused
    const char* box;
  };
  // The last index is 9, so 10 is the first one refused, and -1 is refused at the other end. An
  // empty field counts as 0 and jumps to the first entry.
  const Case cases[] = {{"7", 7, nullptr}, {"", 0, nullptr}, {"-1", -1, "-1 is an invalid entry.\n"},
                        {"10", -1, "10 is an invalid entry.\n"}};
  RunEditor({Step([&](DialogRec* d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // Each case starts from entry 2, so a refused jump has a known entry to stay on and an
      // accepted one is seen to move.
      Pick(d, 2);
      SetDlgItemText(d, kEquipJumpField, c.typed);
      const Texts boxes = BoxesBy([&] { Command(d, kEquipJumpButton); });
      EXPECT_EQ(gEquipEditIndex, c.index < 0 ? 2 : c.index);
      EXPECT_EQ(Chosen(d, kEquipNameList), c.index < 0 ? 2 : c.index);
      EXPECT_EQ(boxes, c.box == nullptr ? Texts{} : Texts{c.box});
    }
  })});
}

TEST_F(EquipEditorTest, SetNationsLabelsTheNationsBoxesAndStoresOnlyOnOk) {
  SetTable(Numbered(3));
  // With 20 nations, boxes 0 to 19 get names, and box 20 is the first that keeps the text from its
  // template.
  gNationNameCount = 20;
  gEquipment[1].nations = 1u << 2 | 1u << 25;  // a bit past the nations the boxes stand for
  // The sub-dialog is modal, so this step stays inside Command while the next step works in the
  // nations dialog.
  auto openNations = [](DialogRec* d) { Command(d, kEquipSetNationsButton); };
  RunEditor({Step(openNations), Step([&](DialogRec* d) {
               EXPECT_EQ(gWin32DialogOpen, 1u);
               EXPECT_EQ(TextOf(d, kFirstNationBox), gNationNames[0]);
               EXPECT_EQ(TextOf(d, kFirstNationBox + 19), gNationNames[19]);
               EXPECT_EQ(TextOf(d, kFirstNationBox + 20), "Check1") << "boxes past the nations";
               EXPECT_EQ(IsDlgButtonChecked(d, kFirstNationBox + 2), BST_CHECKED);
               EXPECT_EQ(IsDlgButtonChecked(d, kFirstNationBox + 3), BST_UNCHECKED);
               CheckDlgButton(d, kFirstNationBox + 2, BST_UNCHECKED);
               CheckDlgButton(d, kFirstNationBox + 5, BST_CHECKED);
               CheckDlgButton(d, kFirstNationBox + 30, BST_CHECKED);  // stands for nothing
               SetNationsDialogProc(d, WM_COMMAND, IDOK, 0);
             }),
             Step(openNations), Step([&](DialogRec* d) {
               CheckDlgButton(d, kFirstNationBox + 7, BST_CHECKED);
               SetNationsDialogProc(d, WM_COMMAND, IDCANCEL, 0);
             })});
  // OK cleared bit 2 and set bit 5, turning 0x02000004 into 0x02000020. Bit 25 has no nation box
  // and is carried over, the tick in box 30 is not stored, and the tick in box 7 was dropped by
  // Cancel.
  EXPECT_EQ(+gEquipment[1].nations, 1u << 5 | 1u << 25);
  EXPECT_EQ(gWin32DialogOpen, 0u);
}

TEST_F(EquipEditorTest, ASubDialogDoesNotOpenOverAnotherOfTheProgramsDialogs) {
  SetTable(Numbered(3));
  RunEditor({Step([&](DialogRec* d) {
    // Pretends that another dialog is open, so both buttons must refuse. The flag goes back to 0
    // before the step ends.
    gWin32DialogOpen = 1;
    Command(d, kEquipSetNationsButton);
    Command(d, kEquipSpecialsButton);
    EXPECT_EQ(OpenDialogForTest(), d) << "still the editor on top";
    gWin32DialogOpen = 0;
  })});
}

TEST_F(EquipEditorTest, SpecialsOffersEveryAbilityAndAListLeftEmptyKeepsItsAbility) {
  SetTable(Numbered(3));
  gEquipment[1].specials[0] = 2;
  gEquipment[1].specials[1] = 3;
  gEquipment[1].specials[2] = 200;  // past the names: no item shows it
  RunEditor({Step([](DialogRec* d) { Command(d, kEquipSpecialsButton); }), Step([&](DialogRec* d) {
               EXPECT_EQ(Items(d, kFirstSpecialList).size(), static_cast<std::size_t>(gSpecialNameCount));
               EXPECT_EQ(Chosen(d, kFirstSpecialList), 2);
               EXPECT_EQ(Chosen(d, kFirstSpecialList + 2), -1);
               SendDlgItemMessage(d, kFirstSpecialList, CB_SETCURSEL, 4, 0);
               // An index of -1 clears the list's selection, so the second ability must stay at 3
               // when OK stores the rest.
               SendDlgItemMessage(d, kFirstSpecialList + 1, CB_SETCURSEL, static_cast<u32>(-1), 0);
               SpecialsDialogProc(d, WM_COMMAND, IDOK, 0);
             })});
  EXPECT_EQ(+gEquipment[1].specials[0], 4);
  EXPECT_EQ(+gEquipment[1].specials[1], 3) << "nothing chosen: kept";
  // This list showed no selection from the start, since 200 has no name, and the value must
  // survive OK in the same way.
  EXPECT_EQ(+gEquipment[1].specials[2], 200);
}

TEST_F(EquipEditorTest, SaveFileAsksForANameAndWritesThePair) {
  SetTable(Numbered(3));
  RunEditor({Step([](DialogRec* d) { Command(d, kEquipSaveFileButton); }), std::string("mine\r")});
  EXPECT_TRUE(std::filesystem::exists(root_ / "mine.EQP"));
  EXPECT_TRUE(std::filesystem::exists(root_ / "mine.TXT"));
  const std::vector<u8> names = ReadFile("mine.TXT");
  // The names file holds one name a line in table order, and each line, the last included, ends
  // with a carriage return and a line feed.
  EXPECT_EQ(std::string(names.begin(), names.end()), "Type 0\r\nType 1\r\nType 2\r\n");
  // Cancelled: nothing is written.
  RunEditor({Step([](DialogRec* d) { Command(d, kEquipSaveFileButton); }), std::string("other\x1b")});
  EXPECT_FALSE(std::filesystem::exists(root_ / "other.EQP"));
}

TEST_F(EquipEditorTest, LoadFileRefillsTheListWhenTheTableChangedEvenWithoutItsNames) {
  SetTable(Numbered(3));
  // Three entries are saved and the table is then set to five, so the load has a real change to
  // make. With the names file removed, the entries must still load, with empty names.
  ASSERT_TRUE(SaveEquipmentFileAs("C:\\three.eqp"));
  std::filesystem::remove(root_ / "three.TXT");
  SetTable(Numbered(5));
  RunEditor({Step([](DialogRec* d) { Pick(d, 4); }),
             Step([](DialogRec* d) { EXPECT_EQ(EquipEditorDialogProc(d, WM_COMMAND, kEquipLoadFileButton, 0), 1); }),
             std::string("\tthree.eqp\r"), Step([](DialogRec* d) {
               EXPECT_EQ(+gEquipCount, 3u);
               EXPECT_EQ(Items(d, kEquipNameList), (std::vector<std::string>{"", "", ""}));
               // Entry 4 was current and does not exist in a table of three, so the editor has to
               // move to a valid index.
               EXPECT_EQ(gEquipEditIndex, 0);
               EXPECT_EQ(TextOf(d, kEquipStatusLine), Status(0));
             }),
             // A load that is cancelled changes nothing and says so.
             Step([](DialogRec* d) { EXPECT_EQ(EquipEditorDialogProc(d, WM_COMMAND, kEquipLoadFileButton, 0), 0); }),
             std::string("\x1b")});
  EXPECT_EQ(+gEquipCount, 3u);
}

TEST_F(EquipEditorTest, ReportWritesTheListingIntoTheGameFolder) {
  SetTable(Numbered(3));
  RunEditor({Step([](DialogRec* d) { Command(d, kEquipReportButton); })});
  EXPECT_TRUE(std::filesystem::exists(root_ / "report.txt"));
}

// A nations dialog without its boxes is a broken program: the fatal ending with its shut-down,
// not a bare exit.
struct FatalSeen {
  std::string message;
};
void ThrowFatal(const char* message) { throw FatalSeen{message}; }
constexpr u16 kBoxlessDialogId = 950;
// The dialog has an OK button and no nation boxes, so the first box looked up cannot be found.
constexpr DialogControlResource kBoxlessControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 10, 10, 40, 14, WS_TABSTOP}};
constexpr DialogResource kBoxlessDialog{kBoxlessDialogId, "Boxless", 0, 0, 80, 40, WS_POPUP, 8, kBoxlessControls};
std::string gFatalText;
i32 BoxlessProc(DialogRec* d, u32 message, u32, i32) {
  if (message != WM_INITDIALOG) return 0;
  // The exception is caught inside the dialog procedure, so it never unwinds through
  // DialogBoxParam. The message is kept in a global for the test to read afterwards.
  try {
    FillNationBoxLabels(d);
  } catch (const FatalSeen& seen) {
    gFatalText = seen.message;
  }
  // Ending the dialog while it is still being set up lets DialogBoxParam return without any input.
  EndDialog(d, 0);
  return 1;
}

TEST_F(EquipEditorTest, ANationBoxThatCannotBeFoundEndsTheProgramThroughTheFatalPath) {
  SetTable(Numbered(3));
  gEquipEditIndex = 1;
  // The template must be registered first, because DialogBoxParam is given only its id.
  RegisterDialogResource(kBoxlessDialog);
  gFatalText.clear();
  gFatalErrorTestHook = &ThrowFatal;
  DialogBoxParam(nullptr, kBoxlessDialogId, nullptr, &BoxlessProc, 0);
  gFatalErrorTestHook = nullptr;
  EXPECT_EQ(gFatalText, "NUll");
}

}  // namespace
