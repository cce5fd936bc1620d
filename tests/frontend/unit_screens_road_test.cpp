// From the main menu into the demo's island scenario and through the unit pop-ups and pages,
// scripted through the window system: the carrier's deck and its planes, the quick menu of a
// plane, the examine window, the go-to-unit page and the score page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/resources.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "program_fixture.h"
#include "screens/carrier.h"
#include "screens/examine.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/gotounit.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/quickmenu.h"
#include "screens/score.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kMidwayRow = 3;
constexpr u8 kTextColour = 3;

class UnitScreensRoadTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    gPickScenListTop = 0;
    gPickScenSelectedRow = 0;
    programfix::ProgramTest::SetUp();
  }
  void StartMidway() { PlayStockScenario(kMidwayRow); }
  bool RightClick(i32 x, i32 y) { return Run({Motion(x, y), Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}); }
  bool ClickAt(i32 x, i32 y) { return Run({Motion(x, y), Button(true, x, y), Button(false, x, y)}); }
  static UnitRec* OwnOfClass(u8 unitClass) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][0];
      const EquipRec* e = GetCurEquip(u);
      if (IsUnitOnMapYN(u) && GetContainer(u) == nullptr && e != nullptr && e->unitClass == unitClass) return u;
    }
    return nullptr;
  }
  // The element shows the frame where the frame has pixels, all of them or, under what is drawn
  // over it, most.
  static bool ShowsFrame(const ElementRec& e, const u8* shapes, i32 frame, bool whole = true) {
    std::vector<u8> plate(640 * 480, 0);
    BitmapRec bitmap{plate.data(), 639, 479};
    ViewportRec canvas{&bitmap, 0, 0, 639, 479};
    BlitShape(&canvas, shapes, frame, e.x, e.y);
    u32 pixels = 0, shown = 0;
    for (i32 y = e.y; y < e.y + e.h; ++y) {
      for (i32 x = e.x; x < e.x + e.w; ++x) {
        const u8 want = plate[y * 640 + x];
        if (want == 0) continue;
        ++pixels;
        shown += FramePixel(x, y) == want ? 1 : 0;
      }
    }
    return pixels > 0 && (whole ? shown == pixels : shown > pixels / 2);
  }
  static u32 ColourIn(i32 x0, i32 y0, i32 x1, i32 y1, u8 colour) {
    u32 n = 0;
    for (i32 y = y0; y <= y1; ++y)
      for (i32 x = x0; x <= x1; ++x) n += FramePixel(x, y) == colour ? 1 : 0;
    return n;
  }
};

TEST_F(UnitScreensRoadTest, APlayerOpensTheDeckExaminesAUnitFindsOneAndReadsTheScore) {
  StartMidway();
  ASSERT_EQ(gCurrentPlayer, 0);
  gMap.viewX = 0;
  gMap.viewY = 0;
  gRedrawNeeded = 1;
  UnitRec* carrier = OwnOfClass(kClassCarrier);
  ASSERT_NE(carrier, nullptr);
  const auto [cx, cy] = HexCentre(carrier->x, carrier->y);
  // The turn opens on a unit of its own; a right click lets it go, so the click selects.
  if (gSelectedUnit != nullptr) {
    ASSERT_TRUE(RightClick(cx, cy));
  }
  ASSERT_EQ(gSelectedUnit, nullptr);
  ASSERT_TRUE(ClickAt(cx, cy));
  ASSERT_EQ(gSelectedUnit, carrier);

  // Space brings the side bars when the turn opened without them.
  if (gCurrentScreenCount != gMainGameScreenCount) {
    SDL_Event space = Key(SDLK_SPACE, SDL_SCANCODE_SPACE, 0);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = ' ';
    ASSERT_TRUE(Run({space, typed}));
  }
  ASSERT_EQ(gCurrentScreenCount, gMainGameScreenCount);

  // Order 32: the left column's last button while a unit is selected.
  ASSERT_TRUE(Click(gMainGameScreen[12 + 10]));
  ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  const ElementRec& place0 = ElementOf(gCarrierScreen, gCarrierScreenCount, kCarrierFirstPlaceId);
  const ElementRec& place1 = ElementOf(gCarrierScreen, gCarrierScreenCount, kCarrierFirstPlaceId + 1);
  EXPECT_TRUE(ShowsFrame(place0, gCarrierDeck, 5)) << "the fighter";
  EXPECT_TRUE(ShowsFrame(place1, gCarrierDeck, 6)) << "the dive bomber";

  // The fighter twice: its quick menu; Close comes back to the deck.
  ASSERT_TRUE(Click(place0));
  ASSERT_TRUE(Click(place0));
  ASSERT_EQ(gCurrentScreen, gQuickMenuScreen);
  EXPECT_EQ(gSelectedUnit, GetCarriedUnit(carrier, 0));
  ASSERT_TRUE(Click(ElementOf(gQuickMenuScreen, gQuickMenuScreenCount, kQuickMenuFirstButtonId + 11)));
  ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, carrier);
  ASSERT_TRUE(Click(ElementOf(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId)));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);

  // A right click drops the selection; another on an own unit examines it.
  UnitRec* tank = OwnOfClass(1);
  ASSERT_NE(tank, nullptr);
  const auto [tx, ty] = HexCentre(tank->x, tank->y);
  ASSERT_TRUE(RightClick(tx, ty));
  ASSERT_EQ(gSelectedUnit, nullptr);
  ASSERT_TRUE(RightClick(tx, ty));
  ASSERT_EQ(gCurrentScreen, gExamineUnitScreen);
  EXPECT_EQ(gExaminedUnit, tank);
  EXPECT_GT(ColourIn(215, 100, 430, 110, kTextColour), 10u) << "the unit's name on the first line";
  ASSERT_TRUE(RightClick(tx, ty));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);

  // Go to unit: the right column's ninth button; the rows are drawn; back.
  ASSERT_TRUE(Click(gMainGameScreen[23 + 8]));
  ASSERT_EQ(gCurrentScreen, gGotoUnitScreen);
  const ElementRec& row0 = ElementOf(gGotoUnitScreen, gGotoUnitScreenCount, kGotoFirstRowId);
  EXPECT_TRUE(ShowsFrame(row0, gGotoUnitShapes, 1, false));
  ASSERT_TRUE(Click(ElementOf(gGotoUnitScreen, gGotoUnitScreenCount, kGotoBackId)));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);

  // The score: the left column's tenth button with no unit selected; the estimate is written.
  ASSERT_TRUE(Click(gMainGameScreen[12 + 9]));
  ASSERT_EQ(gCurrentScreen, gScoreScreen);
  const ElementRec& estimate = ElementOf(gScoreScreen, gScoreScreenCount, 45);
  EXPECT_GT(ColourIn(estimate.x, estimate.y + 17, estimate.x + estimate.w, estimate.y + estimate.h, kTextColour), 10u);
  ASSERT_TRUE(Click(ElementOf(gScoreScreen, gScoreScreenCount, kScoreContinueId)));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

}  // namespace
