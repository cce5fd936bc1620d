// One scripted run through the window system: the main menu's Editor button; a demo map loaded
// from the create-scenario screen; the axis prestige typed into its box; Alt+T and the third
// player enabled; OK to the purchase
// screen, a unit bought and Done onto the deploy screen; the unit placed and the scenario saved
// by a typed name; back to the main menu, into the editor again and the saved scenario loaded:
// its prestige shows in the box, the third player is in and the unit stands where it was placed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "../screens/deploy_fixture.h"
#include "editors/crtscn.h"
#include "editors/scenedit_state.h"
#include "engine/dlgout.h"
#include "frontend/loadsave.h"
#include "screens/deploybuttons.h"
#include "screens/purchasescr.h"
#include "world/scenario_state.h"

namespace {

class EditorRoadTest : public deployfix::DeployTest {
 protected:
  static ElementRec& Scen(i16 id) { return ElementOf(gCreateScenScreen, gCreateScenScreenCount, id); }
  static ElementRec& Purchase(i16 id) { return ElementOf(gPurchaseScreen, gPurchaseScreenCount, id); }
  // Picks the listed file by name and presses the load/save screen's OK.
  bool PickListed(const char* name) {
    i32 row = -1;
    for (i32 i = 0; i < gFileListCount; ++i)
      if (std::strcmp(gFileListNames[i], name) == 0) row = i;
    EXPECT_GE(row, 0) << name << " is listed";
    if (row < 0) return false;
    return Click(gLoadSaveScreen[6 + row]) && ClickThen(gLoadSaveScreen[2], {Enter()});
  }
  bool TypeInto(const ElementRec& e, const char* text) {
    std::vector<SDL_Event> then;
    for (int k = 0; k < 6; ++k) then.push_back(Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    for (const char* c = text; *c != '\0'; ++c) then.push_back(Typed(*c));
    then.push_back(Enter());
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    for (SDL_Event ev : {Motion(x, y), Button(true, x, y), Button(false, x, y)}) SDL_PushEvent(&ev);
    for (SDL_Event& ev : then) SDL_PushEvent(&ev);
    return Run({});
  }
  static std::vector<u8> BoxPixels(const ElementRec& e) {
    std::vector<u8> out;
    for (i32 y = e.y; y < e.y + e.h; ++y)
      for (i32 x = e.x; x < e.x + e.w; ++x) out.push_back(FramePixel(x, y));
    return out;
  }
};

TEST_F(EditorRoadTest, AScenarioMadeFromAMapIsSavedAndLoadedBackIntoTheEditor) {
  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEditorId)));
  ASSERT_EQ(gCurrentScreen, gCreateScenScreen);

  ASSERT_TRUE(Click(Scen(kCreateScenLoadMapId)));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  ASSERT_TRUE(PickListed("ISLES.MAP"));
  ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  ASSERT_NE(gMap.hexes, nullptr);

  ASSERT_TRUE(TypeInto(Scen(kCreateScenPrestigeId[0]), "1500"));
  EXPECT_EQ(+gScenario.startPrestige[0], 1500);

  // Alt+T: the third-player dialog; "Enable 3rd Player" ticked and OK.
  ASSERT_TRUE(Run({Key(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), Key(SDLK_t, SDL_SCANCODE_T, KMOD_LALT), Typed('t'),
                   Typed(' '), Enter()}));
  ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  ASSERT_EQ(+gPlayers[2].state, kPlayerActive);
  if (gScenario.nationCount[2] == 0) {
    // The third player needs a nation before OK goes on.
    gScenario.nations[0][2] = 5;
    gScenario.nationCount[2] = 1;
  }

  ASSERT_TRUE(ClickThen(Scen(kCreateScenOkId), {Enter()}));
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  ASSERT_TRUE(Click(Purchase(37)));
  UnitRec* bought = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* u = &gUnits[slot][0];
    if (u->strength != 0 && u->offMap != 0) bought = u;
  }
  ASSERT_NE(bought, nullptr);
  const u8 boughtSlot = bought->slot;
  ASSERT_TRUE(ClickThen(Purchase(2), {Enter(), Enter()}));
  ASSERT_EQ(gCurrentScreen, gDeployScreen);
  u16 x = 0, y = 0;
  ASSERT_TRUE(FreeHexInView(bought, &x, &y));
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {Enter()}));
  ASSERT_EQ(+bought->x, x);

  ASSERT_TRUE(Click(*GetDeployButton(0)));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  ASSERT_TRUE(ClickThen(gLoadSaveScreen[5], {Typed('a'), Typed('b'), Typed('c'), Enter(), Enter()}));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "ABC.SCN"));
  ASSERT_EQ(gCurrentScreen, gDeployScreen);
  ASSERT_TRUE(Click(*GetDeployButton(21)));
  ASSERT_EQ(gCurrentScreen, gMainMenuScreen);

  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEditorId)));
  EXPECT_NE(+gScenario.startPrestige[0], 1500) << "the editor starts a new scenario";
  ASSERT_TRUE(Click(Scen(kCreateScenLoadScenarioId)));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  ASSERT_TRUE(PickListed("ABC.SCN"));
  ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  EXPECT_EQ(+gScenario.startPrestige[0], 1500);
  const UnitRec& placed = gUnits[boughtSlot][0];
  EXPECT_EQ(+placed.x, x);
  EXPECT_EQ(+placed.y, y);
  EXPECT_EQ(+placed.offMap, 0);
  EXPECT_EQ(+gPlayers[2].state, kPlayerActive) << "the third player is in the saved scenario";

  // The box shows the loaded prestige: the same pixels as 1500 drawn afresh, not those of another.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const ElementRec& box = Scen(kCreateScenPrestigeId[0]);
  const std::vector<u8> shown = BoxPixels(box);
  gScenario.startPrestige[0] = 1501;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  EXPECT_NE(BoxPixels(box), shown);
  gScenario.startPrestige[0] = 1500;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  EXPECT_EQ(BoxPixels(box), shown);
}

}  // namespace
