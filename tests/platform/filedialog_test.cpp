/*
 * Tests the open and save choosers on a temporary game folder, which the dialogs show as drive C.
 * Input is posted to the message queue first, then the chooser runs and consumes it until a choice
 * or an Escape ends it. The cases cover moving through the list, typed names and their extensions,
 * mouse clicks, and the hook called after a dialog closes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/fieldedit.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"
#include "../engine/shape_fixture.h"
#include "dialog_script.h"

namespace {

i32 IgnoreAll(u32, u32, i32) { return 0; }

using dialogscript::ClickAt;
using dialogscript::Key;
using dialogscript::Type;

// A game folder with a few files of several kinds and one sub-folder.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that share the temporary folder apart. Removing the folder
    // first clears what a run with the same id may have left.
    root_ = std::filesystem::temp_directory_path() / ("korvan_filedialog_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Maps");
    // Names in both upper and lower case, plus kinds that a map listing has to leave out.
    for (const char* f : {"ISLES.MAP", "b.map", "notes.txt", "war.scn"}) std::ofstream(root_ / f) << "x";
    std::ofstream(root_ / "Maps" / "deep.map") << "x";
    SetGameFolderForTest(root_.string());
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(IgnoreAll));
    SetDialogCanvasOn(&canvas_.view, font_.data(), nullptr, nullptr);
  }
  void TearDown() override {
    SetDialogCanvas({});
    ResetWindowForTest();
    std::filesystem::remove_all(root_);
  }
  // Posts the keys, then an Escape that ends whatever dialog is left, and runs the chooser.
  std::string Choose(const std::function<void()>& keys, u32 kind, bool saving, i32* result = nullptr) {
    // Posted before the chooser starts, because the chooser does not return until its dialog is
    // finished.
    keys();
    Type("\x1b\x1b\x1b");
    // Filled with junk so that a cancelled chooser has to empty the path itself; the check below
    // would catch one that left it alone.
    char path[kChosenPathSize] = "junk";
    const i32 r = saving ? ChooseFileToSave(nullptr, path, kind) : ChooseFileToOpen(nullptr, path, kind);
    if (result != nullptr) *result = r;
    // A dialog that ended by a choice leaves the extra Escapes queued. Without this they would
    // cancel the next case's dialog.
    dialogscript::Drain();
    EXPECT_EQ(r != 0, path[0] != '\0') << "a path only when one was chosen";
    return path;
  }
  std::filesystem::path root_;
  shapefix::Canvas canvas_{640, 480};
  std::vector<u8> font_ = shapefix::BuildFont(8, {});
};

TEST_F(FileDialogTest, ListsFoldersThenTheKindsFiles) {
  std::vector<std::string> names;
  for (const FileChoiceRec& e : ListFileChoices("C:\\", 1)) names.push_back(e.folder ? "[" + e.name + "]" : e.name);
  // Folders come first. Among files, capitals sort before small letters, so ISLES.MAP precedes
  // b.map, and the text and scenario files do not match kind 1.
  EXPECT_EQ(names, (std::vector<std::string>{"[Maps]", "ISLES.MAP", "b.map"}));
  names.clear();
  for (const FileChoiceRec& e : ListFileChoices("C:\\Maps\\", 1)) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"..", "deep.map"})) << "a sub-folder leads back up";
  EXPECT_STREQ(FileKindText(4), ".SCN Files");
  EXPECT_STREQ(FileKindPattern(7), "*.eml;*.sav");
}

// One run of a chooser: the input, the file kind, which dialog to open, and the expected path. An
// empty path means that nothing was chosen.
struct ChooseCase {
  const char* what;
  std::function<void()> keys;
  u32 kind;
  bool saving;
  std::string path;
};

TEST_F(FileDialogTest, ChoosesByListOrByName) {
  // The list starts with nothing selected, so the first Down picks [Maps] and the second
  // ISLES.MAP. Inside Maps the first row is "..", hence two Downs to deep.map. In the open dialog
  // Tab leads from the list to the name field, while the save dialog takes typing at once. A typed
  // name gets its extension before it is compared with the files, so "isles" finds ISLES.MAP and
  // comes back in the spelling on disk.
  const std::vector<ChooseCase> cases = {
      {"the list's second entry", [] { Key(VK_DOWN); Key(VK_DOWN); Type("\r"); }, 1, false, "C:\\ISLES.MAP"},
      {"into a folder and its file",
       [] { Key(VK_DOWN); Type("\r"); Key(VK_DOWN); Key(VK_DOWN); Type("\r"); }, 1, false, "C:\\Maps\\deep.map"},
      {"up again from the folder, never above the game folder",
       [] { Key(VK_DOWN); Type("\r"); Key(VK_DOWN); Type("\r"); Type("\t..\r"); Type("b.map\r"); },
       1, false, "C:\\b.map"},
      {"a typed name, any case, with the kind's extension added",
       [] { Type("\t"); Type("isles\r"); }, 1, false, "C:\\ISLES.MAP"},
      {"a name that is not there stays unchosen in the open dialog",
       [] { Type("\t"); Type("nothing.map\r"); }, 1, false, ""},
      {"the open dialog adds the scenario extension", [] { Type("\twar\r"); }, 4, false, "C:\\war.scn"},
      {"a new name in the save dialog, with its extension", [] { Type("mine\r"); }, 3, true, "C:\\mine.EQP"},
      {"no default extension for scenarios when saving", [] { Type("mine\r"); }, 4, true, "C:\\mine"},
      {"an existing file keeps its own spelling", [] { Type("B\r"); }, 1, true, "C:\\b.map"},
      {"names with folders in them are refused", [] { Type("..\\up.map\r"); }, 1, true, ""},
      {"Cancel", [] { Type("\x1b"); }, 1, true, ""},
  };
  for (const ChooseCase& c : cases) {
    // Puts the case's description into the failure text, since the cases share one check.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Choose(c.keys, c.kind, c.saving), c.path);
  }
}

TEST_F(FileDialogTest, AClickSelectsAndASecondClickOpens) {
  // The dialog (360 x 289 client pixels under a 14-pixel caption bar) is centred: its list's
  // first row starts at (150, 135), one row every 10 pixels.
  const std::string path = Choose(
      [&] {
        // Row 0 covers y 135 to 144 and row 1 y 145 to 154, so 139 and 149 fall in the middle of a
        // row. Once inside Maps, row 0 is ".." and deep.map is in row 1.
        ClickAt(160, 139);  // [Maps]
        ClickAt(160, 139);  // into it
        ClickAt(160, 149);  // deep.map
        ClickAt(160, 149);
      },
      1, false);
  EXPECT_EQ(path, "C:\\Maps\\deep.map");
}

int gClosedCount = 0;

TEST_F(FileDialogTest, ClosingEitherDialogLetsTheProgramRepaint) {
  gClosedCount = 0;
  // The hook is a plain function without captures, which is why the count is a global.
  SetFileDialogClosedHook([] { ++gClosedCount; });
  // No keys of its own, so the added Escape cancels this one. The second dialog ends with a chosen
  // name, and the hook must run in both cases.
  Choose([] {}, 1, false);
  Choose([] { Type("new\r"); }, 1, true);
  SetFileDialogClosedHook(nullptr);
  EXPECT_EQ(gClosedCount, 2);
}

}  // namespace
