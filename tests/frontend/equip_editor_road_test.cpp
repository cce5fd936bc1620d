// The equipment editor reached as a developer reaches it, through the window system: the main
// menu's developer button in debug mode, and the "nopal" start-up that runs the editor alone.
// A test clock looks at the dialog once it is up and clicks its Quit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/eqpedit.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/vfx.h"
#include "engine/startup.h"
#include "platform/dialogs.h"
#include "platform/timers.h"
#include "program_fixture.h"

namespace {

constexpr u16 kQuitButton = 1056;

// What the clock saw of the editor's dialog.
struct SeenRec {
  bool open = false;
  std::string status;
  std::set<u32> statusColours;  // the colours of the status line's pixels, as shown
  std::set<u32> dialogColours;  // and of the whole dialog
  std::vector<u8> picture;      // the unit picture's rectangle of the frame
  DialogBoxRec frame{};
  std::vector<u16> coveredControls;  // controls the picture would hide
};
SeenRec gSeen;

u32 Rgb(u8 index) {
  const PaletteEntryRec& p = gPaletteEntries[index];
  return static_cast<u32>(p.red) | p.green << 8 | p.blue << 16;
}

std::set<u32> ColoursIn(const DialogBoxRec& box) {
  std::set<u32> colours;
  for (i32 y = std::max(box.top, 0); y <= std::min(box.bottom, 479); ++y)
    for (i32 x = std::max(box.left, 0); x <= std::min(box.right, 639); ++x)
      colours.insert(Rgb(gScreenBitmap.pixels[y * 640 + x]));
  return colours;
}

// Read at every pump: the first time the editor is up, note what it shows and click its Quit.
u32 LookingClock() {
  static u32 now = 0;
  DialogRec* d = OpenDialogForTest();
  if (d != nullptr && !gSeen.open) {
    gSeen.open = true;
    char text[128] = {};
    GetDlgItemText(d, kEquipStatusLine, text, sizeof text);
    gSeen.status = text;
    DialogBoxRec status{}, quit{};
    if (GetDlgItemRectOnFrame(d, kEquipStatusLine, &status)) gSeen.statusColours = ColoursIn(status);
    gSeen.frame = GetDialogFrame(d);
    gSeen.dialogColours = ColoursIn(gSeen.frame);
    for (i32 y = kEquipPictureTop; y <= kEquipPictureBottom; ++y)
      for (i32 x = kEquipPictureLeft; x <= kEquipPictureRight; ++x) gSeen.picture.push_back(gScreenBitmap.pixels[y * 640 + x]);
    for (const DialogControlResource& c : FindDialogResource(kEquipEditorDialogId)->controls) {
      DialogBoxRec r{};
      if (c.id == kNoControlId || !GetDlgItemRectOnFrame(d, c.id, &r)) continue;
      if (r.left <= kEquipPictureRight && r.right >= kEquipPictureLeft && r.top <= kEquipPictureBottom &&
          r.bottom >= kEquipPictureTop)
        gSeen.coveredControls.push_back(c.id);
    }
    if (GetDlgItemRectOnFrame(d, kQuitButton, &quit)) {
      const i32 x = (quit.left + quit.right) / 2, y = (quit.top + quit.bottom) / 2;
      for (SDL_Event ev : {sdlev::Motion(x, y), sdlev::Button(true, x, y), sdlev::Button(false, x, y)})
        SDL_PushEvent(&ev);
    }
  }
  return now += 10;
}

std::string StatusOfEntryOne() { return "Selected Equipment : 1/" + std::to_string(gEquipCount - 1); }

class EquipEditorRoadTest : public programfix::ProgramTest {
 protected:
  void BeforeInit() override {
    gSeen = SeenRec{};
    gDebugMode = 1;  // the main menu gets its developer buttons
  }
  void TearDown() override {
    gPaletteOn = 1;
    programfix::ProgramTest::TearDown();
  }
  static i32 CursorCount() {
    const i32 count = ShowCursor(true) - 1;
    ShowCursor(false);
    return count;
  }
};

TEST_F(EquipEditorRoadTest, TheDeveloperButtonOpensTheEditorAndQuitRedrawsTheMainMenu) {
  ElementRec& button = ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEquipEditorId);
  ASSERT_STREQ(button.text, "*Equip Editor");
  const i32 cursor = CursorCount();
  SetTimerClock(&LookingClock);
  ASSERT_TRUE(Click(button));
  SetTimerClock(nullptr);
  ASSERT_TRUE(gSeen.open) << "the editor's dialog came up";
  EXPECT_EQ(gSeen.status, StatusOfEntryOne());
  EXPECT_GE(gSeen.statusColours.size(), 2u) << "the status line's text is drawn";
  // The entry's unit icon on black, in the dialog's free corner.
  std::vector<u8> plate(640 * 480, 0);
  BitmapRec bitmap{plate.data(), 639, 479};
  ViewportRec canvas{&bitmap, 0, 0, 639, 479};
  BlitShape(&canvas, gUnitIconShapes, gEquipment[1].shape, kEquipPictureLeft, kEquipPictureTop);
  std::vector<u8> expected;
  for (i32 y = kEquipPictureTop; y <= kEquipPictureBottom; ++y)
    for (i32 x = kEquipPictureLeft; x <= kEquipPictureRight; ++x) expected.push_back(plate[y * 640 + x]);
  EXPECT_EQ(gSeen.picture, expected);
  EXPECT_LE(gSeen.frame.left, kEquipPictureLeft);
  EXPECT_GE(gSeen.frame.right, kEquipPictureRight);
  EXPECT_TRUE(gSeen.coveredControls.empty()) << gSeen.coveredControls.front();
  EXPECT_EQ(OpenDialogForTest(), nullptr) << "Quit closed it";
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(CursorCount(), cursor) << "the system cursor is hidden again";
  // The main menu is whole again where the dialog and the unit picture were.
  const std::vector<u8> after(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), gScreenBitmap.pixels));
}

class NoPaletteStartTest : public EquipEditorRoadTest {
 protected:
  void BeforeInit() override {
    EquipEditorRoadTest::BeforeInit();
    gDebugMode = 0;
    gPaletteOn = 0;
    SetTimerClock(&LookingClock);
  }
  bool StartsOnMainMenu() const override { return false; }
};

TEST_F(NoPaletteStartTest, TheEditorRunsAloneInItsOwnColoursAndQuitEndsTheProgram) {
  SetTimerClock(nullptr);
  ASSERT_TRUE(gSeen.open) << "start-up ran the editor";
  EXPECT_EQ(gSeen.status, StatusOfEntryOne());
  EXPECT_GE(gSeen.dialogColours.size(), 3u) << "no palette, yet the dialog is not black on black";
  EXPECT_NE(gCurrentScreen, gMainMenuScreen);
  EXPECT_FALSE(Run({})) << "the loop ends at once";
  EXPECT_EQ(exitCode_, 0);
}

}  // namespace
