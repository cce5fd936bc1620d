// One scripted run through the window system: the main menu's editor button; a demo scenario
// loaded for editing and its purchase screen opened, as the create-scenario screen does; a unit
// bought and Done onto the deploy screen; the unit placed with a click; the nation picker; then,
// standing in for a campaign's transition, two units placed in the deployment phase and play
// started on the game screen.
#include <gtest/gtest.h>

#include "deploy_fixture.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/texts.h"
#include "screens/gamescreen_state.h"
#include "screens/nationhex.h"
#include "screens/purchase.h"
#include "screens/purchasescr.h"
#include "world/map.h"
#include "world/scenario_state.h"

namespace {

class DeployRoadTest : public deployfix::DeployTest {
 protected:
  static ElementRec& Purchase(i16 id) { return ElementOf(gPurchaseScreen, gPurchaseScreenCount, id); }
  // The first of the side's deployment hexes where the unit may stand on its own.
  static bool LitHexFor(UnitRec* u, u16* x, u16* y) {
    for (u32 i = 0; i < gScenario.deployHexCount[0]; ++i) {
      const u16 hx = static_cast<u16>(gScenario.deployHexes[i][0].x),
                hy = static_cast<u16>(gScenario.deployHexes[i][0].y);
      u16 t = 0;
      if (GetHex(hx, hy)->highlight[0] != kHighlightLit || GetUnitAtHex(hx, hy, kLayerAir) != nullptr) continue;
      if (!CanPlaceUnitYN(u, hx, hy, &t) || t != kNoEquip) continue;
      *x = hx;
      *y = hy;
      return true;
    }
    return false;
  }
};

TEST_F(DeployRoadTest, FromTheEditorButtonThroughTheDeployScreenToADeploymentPhaseAndPlay) {
  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEditorId)));
  ASSERT_TRUE(IsGameModeYN(kModeScenarioEditor));
  LoadScenario("C:\\SCEN\\frisco.scn");
  OpenPurchaseForPlacement();
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);

  // Buy the unit shown and go on.
  ASSERT_TRUE(Click(Purchase(37)));
  UnitRec* bought = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* u = &gUnits[slot][0];
    if (u->strength != 0 && u->offMap != 0) bought = u;
  }
  ASSERT_NE(bought, nullptr) << "the bought unit waits off the map";
  ASSERT_TRUE(Click(Purchase(2)));
  ASSERT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_EQ(gUndeployedUnitPtr, bought) << "the carousel's middle shows it";
  const ElementRec& middle = gDeployScreen[3];
  EXPECT_EQ(FramePixel(middle.x, middle.y + 5), kFrameRectColour);

  // Place it: its icon on the map and the box that says every unit is placed.
  EXPECT_EQ(gDeployMode, kDeployPlaceUndeployed);
  EXPECT_EQ(gDeployDone[0], 0u);
  u16 x = 0, y = 0;
  ASSERT_TRUE(FreeHexInView(bought, &x, &y));
  const auto [px, py] = HexCentre(x, y);
  std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + kScreenWidth * kScreenHeight);
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {Enter()}));
  EXPECT_STREQ(gDlgOutText, gTempText[213]) << "the box told the author every unit is placed";
  ASSERT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_EQ(+bought->x, x);
  EXPECT_EQ(+bought->y, y);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  u32 changed = 0;
  for (i32 dy = -15; dy <= 15; ++dy) {
    for (i32 dx = -15; dx <= 15; ++dx)
      changed += before[(py + dy) * kScreenWidth + px + dx] != FramePixel(px + dx, py + dy);
  }
  EXPECT_GT(changed, 40u) << "the unit's icon is drawn on its hex";

  // Lay nations: a right click on the map opens the picker; a flag, then Done.
  ASSERT_TRUE(Click(*GetDeployButton(4)));
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_RIGHT));
  ASSERT_EQ(gCurrentScreen, gNationHexScreen);
  ASSERT_TRUE(Click(gNationHexScreen[2]));
  EXPECT_EQ(gLayNationIndex[0], 0);
  ASSERT_TRUE(Click(gNationHexScreen[1]));
  ASSERT_EQ(gCurrentScreen, gDeployScreen);

  // Standing in for the campaign's transition: two units off the map, then the phase.
  SetGameMode(kModeCampaign);
  waiting_.clear();
  for (u32 n = 0; waiting_.size() < 2; ++n) {
    UnitRec* u = NthUnitOf(0, n);
    ASSERT_NE(u, nullptr);
    if (!IsPlaneYN(u) && !IsShipYN(u) && u->slot < kCoreSlotCount && u != bought) waiting_.push_back(u);
  }
  for (UnitRec* u : waiting_) TakeOff(u);
  SetGameMode(kModeCampaignTransit);
  BeginDeploymentPhase();
  switchToScreen(gDeployPhaseScreen, gDeployPhaseScreenCount);
  ASSERT_EQ(gUndeployedCount, 2);
  std::vector<std::pair<u16, u16>> placed;
  for (int k = 0; k < 2; ++k) {
    UnitRec* u = gUndeployedUnitPtr;
    ASSERT_NE(u, nullptr);
    u16 hx = 0, hy = 0;
    ASSERT_TRUE(LitHexFor(u, &hx, &hy));
    CentreOn(hx, hy);
    ASSERT_TRUE(ClickHex(hx, hy, SDL_BUTTON_LEFT, {Enter()}));
    ASSERT_EQ(+u->x, hx);
    placed.emplace_back(hx, hy);
  }
  const ElementRec& done = gDeployPhaseScreen[kDeployPhaseDoneElement];
  ASSERT_TRUE(ClickThen(done, {Button(true, 320, 240), Button(false, 320, 240)}));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(+waiting_[k]->x, placed[k].first);
    EXPECT_EQ(+waiting_[k]->y, placed[k].second);
    EXPECT_EQ(GetUnitAtHex(placed[k].first, placed[k].second, kLayerGround), waiting_[k]);
  }
}

}  // namespace
