// From the main menu into the demo's island scenario and onto the purchase screen through the
// game menu's buy button, scripted through the window system: what the screen shows, a purchase
// that waits to be placed, and the right click that takes it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/tools.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "program_fixture.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/purchasescr.h"
#include "world/equipavail.h"
#include "world/fog.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kMidwayRow = 3;
// The value CommandElement looks for among the elements that send menu commands.
constexpr u32 kBuyButton = 6;

class PurchaseRoadTest : public programfix::ProgramTest {
 protected:
  // The base fixture leaves these two alone, and an earlier test may have scrolled the list or
  // chosen another row.
  void SetUp() override {
    gPickScenListTop = 0;
    gPickScenSelectedRow = 0;
    programfix::ProgramTest::SetUp();
  }
  void StartMidway() {
    PlayStockScenario(kMidwayRow);
    // A failed ASSERT returns only from the function it stands in, so the failure has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    // The menu bar's buttons are in the side bars: Space shows them when they are hidden.
    if (gCurrentScreenCount != gMainGameScreenCount) {
      ASSERT_TRUE(Run({Key(SDLK_SPACE, SDL_SCANCODE_SPACE, 0), Typed(' ')}));
    }
    ASSERT_EQ(gCurrentScreenCount, gMainGameScreenCount);
  }
  // Every pixel the drawing puts on a blank frame is on the screen's frame too.
  template <typename F>
  static void ExpectShown(const char* what, F draw) {
    // The drawing is repeated on a black frame of its own by pointing the screen view there for a
    // moment. Colour 0 counts as not drawn, so the background between the strokes is not compared,
    // and neither is any black the drawing itself puts down.
    std::vector<u8> blank(640 * 480, 0);
    // The bitmap holds its last column and row, not its size, so 640 by 480 is written as 639 and
    // 479.
    BitmapRec scratch{blank.data(), 639, 479};
    const ViewportRec saved = gScreenView;
    gScreenView = {&scratch, 0, 0, 639, 479};
    draw();
    gScreenView = saved;
    u32 drawn = 0;
    for (u32 i = 0; i < blank.size(); ++i) {
      if (blank[i] == 0) continue;
      ++drawn;
      ASSERT_EQ(gScreenBitmap.pixels[i], blank[i]) << what << " at " << i % 640 << "," << i / 640;
    }
    // Without this a drawing that puts nothing down would pass, having no pixel to compare.
    EXPECT_GT(drawn, 10u) << what;
  }
  // The key command writes its bitmap into the test's folder, which TearDown deletes, so the
  // picture is copied to test_output under the current directory. An older picture of that name is
  // replaced.
  void KeepScreenshot(const char* name) {
    ASSERT_TRUE(Run({Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), Key(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL)}));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() != ".bmp") continue;
      const std::filesystem::path out = std::filesystem::current_path() / "test_output";
      std::filesystem::create_directories(out);
      std::filesystem::copy_file(entry.path(), out / name, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    ADD_FAILURE() << "no screenshot was written";
  }
};

TEST_F(PurchaseRoadTest, FromTheMainMenuAPlayerBuysAUnitAndTakesItBack) {
  StartMidway();
  ASSERT_EQ(gCurrentPlayer, 0);
  // Read before anything is bought; both the deduction and the refund are measured against it.
  const u16 prestige = gPrestige[0];
  const ElementRec* buy = CommandElement(kBuyButton);
  ASSERT_NE(buy, nullptr) << "the buy button in the side bars";
  ASSERT_TRUE(Click(*buy));
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  ASSERT_EQ(gMenuBarEnabled, 0u) << "the game menu is off while the screen is up";
  ASSERT_GT(gBuyableCount, 0u);

  // The first tile shows the first buyable type's icon, the counter the side's prestige.
  const ElementRec& tile = ElementOf(gPurchaseScreen, gPurchaseScreenCount, 27);
  const EquipRec& first = gEquipment[gBuyableList[0]];
  ExpectShown("the first type's icon", [&] {
    // The icon is placed 30 pixels left of the tile's middle, level with its top edge.
    DrawUnitShape(tile.x + tile.w / 2 - 30, tile.y, &gScreenView, gUnitIconShapes, first.shape, false);
  });
  const std::string shown = std::to_string(prestige);
  ExpectShown("the prestige", [&] {
    DrawTextInRect(shown.c_str(), 567, 348, 567 + GetTextWidth(shown.c_str()), 358, 1, 3);
  });
  const u16 price = GetPurchaseCost(false);
  // Checked before the price becomes text, since the value for an impossible purchase would
  // otherwise be compared as if it were an amount.
  ASSERT_NE(price, kNotPossible);
  const std::string priceText = std::to_string(price);
  const ElementRec& cost = ElementOf(gPurchaseScreen, gPurchaseScreenCount, 69);
  ExpectShown("the price", [&] {
    DrawTextInRect(priceText.c_str(), cost.x, cost.y + 11, cost.x + GetTextWidth(priceText.c_str()), cost.y + 21, 0, 3);
  });
  KeepScreenshot("purchase_screen.bmp");

  ASSERT_TRUE(Click(ElementOf(gPurchaseScreen, gPurchaseScreenCount, 37)));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  ASSERT_NE(gPurchasedUnit, nullptr);
  // The price is taken at once, while the unit still waits for its hex, which is why taking it
  // back has to refund it.
  EXPECT_EQ(gPrestige[0], prestige - price);
  EXPECT_EQ(gCursorFrame, 1u) << "a land unit's placing cursor";
  u32 lit = 0;
  // The width is widened to u32 before the multiplication, and the hexes are walked as one flat
  // array.
  for (u32 i = 0; i < u32{gMap.width} * gMap.height; ++i) lit += gMap.hexes[i].highlight[0] != 0 ? 1 : 0;
  EXPECT_GT(lit, 0u) << "the placement hexes are lit";
  // Kept because the global becomes null when the purchase is taken back, while the unit's slot
  // must still be looked at.
  UnitRec* bought = gPurchasedUnit;

  const ElementRec* map = GetGameMapElement();
  const i32 x = map->x + map->w / 2, y = map->y + map->h / 2;
  // A right click on the map gives the waiting unit back instead of placing it, so any point of
  // the map will do and its middle is used.
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gPurchasedUnit, nullptr);
  EXPECT_EQ(gPrestige[0], prestige);
  EXPECT_EQ(+bought->strength, 0) << "the slot is empty again";
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

}  // namespace
