// The unit screens over the placement screens: a carrier's deck opened from the editor's deploy
// screen and from the deployment phase, and the examine window the phase opens, each coming back
// to the screen it was opened from.
#include <gtest/gtest.h>

#include <vector>

#include "deploy_fixture.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/resources.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/examine.h"
#include "screens/gamescreen_state.h"
#include "screens/quickmenu.h"
#include "world/orderflags.h"

namespace {

constexpr char kScenario[] = "C:\\SCEN\\midway.scn";  // each side has a carrier with planes aboard
constexpr u32 kCarrierCapButton = 20;
constexpr u32 kSelectModeButton = 7;
constexpr u32 kPhaseCapElement = 9;

class DeployUnitScreensTest : public deployfix::DeployTest {
 protected:
  static UnitRec* FirstCarrierOf(u32 player) {
    for (u32 n = 0; UnitRec* u = NthUnitOf(player, n); ++n) {
      if (GetCurEquip(u)->unitClass == kClassCarrier && GetCarriedUnit(u, 0) != nullptr) return u;
    }
    return nullptr;
  }
  static ElementRec& Deck(i16 id) { return ElementOf(gCarrierScreen, gCarrierScreenCount, id); }
  static ElementRec& Place(u32 k) { return Deck(static_cast<i16>(kCarrierFirstPlaceId + k)); }
  static std::vector<u8> Frame() { return {gScreenBitmap.pixels, gScreenBitmap.pixels + kScreenWidth * kScreenHeight}; }
  // Whether the frame holds, inside the element, exactly the deck's art for a place with a
  // plane (the empty place, then the plane over it), and that art changed what was there.
  static bool ShowsPlane(const ElementRec& place, const std::vector<u8>& before) {
    std::vector<u8> plate = before;
    BitmapRec bitmap{plate.data(), kScreenWidth - 1, kScreenHeight - 1};
    ViewportRec canvas{&bitmap, 0, 0, kScreenWidth - 1, kScreenHeight - 1};
    BlitShape(&canvas, gCarrierDeck, 4, place.x, place.y);
    BlitShape(&canvas, gCarrierDeck, 5, place.x, place.y);
    bool changed = false;
    for (i32 y = place.y; y < place.y + place.h; ++y) {
      for (i32 x = place.x; x < place.x + place.w; ++x) {
        const i32 at = y * kScreenWidth + x;
        if (FramePixel(x, y) != plate[at]) return false;
        changed = changed || plate[at] != before[at];
      }
    }
    return changed;
  }
};

// Main menu → Editor → the deploy screen; select mode, the carrier clicked, its deck button;
// a plane chosen and handed to the quick menu; Close back to the deck; Done back to the deploy
// screen.
TEST_F(DeployUnitScreensTest, TheEditorsCarrierButtonOpensTheDeckAndItsDoneComesBack) {
  OpenInEditor(kScenario);
  UnitRec* carrier = FirstCarrierOf(0);
  ASSERT_NE(carrier, nullptr) << "the demo's carrier with planes aboard";
  UnitRec* fighter = GetCarriedUnit(carrier, 0);
  ASSERT_TRUE(Click(*GetDeployButton(kSelectModeButton)));
  ASSERT_EQ(gDeployMode, kDeploySelectMove);
  gAirLayerShown = 0;
  CentreOn(carrier->x, carrier->y);
  ASSERT_TRUE(ClickHex(carrier->x, carrier->y));
  ASSERT_EQ(gDeploySelectedUnit, carrier);
  // What a side change back and forth may leave behind: the game's selection on another unit.
  gSelectedUnit = NthUnitOf(1, 0);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const std::vector<u8> before = Frame();

  ASSERT_TRUE(Click(*GetDeployButton(kCarrierCapButton)));
  ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, carrier) << "the deck shows the carrier chosen on the map";
  EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
  EXPECT_TRUE(ShowsPlane(Place(0), before)) << "the fighter's place";

  ASSERT_TRUE(Click(Place(0)));
  EXPECT_EQ(gCarrierSelectedSlot, 0);
  ASSERT_TRUE(Click(Place(0)));
  ASSERT_EQ(gCurrentScreen, gQuickMenuScreen);
  EXPECT_EQ(gSelectedUnit, fighter);
  ASSERT_TRUE(Click(ElementOf(gQuickMenuScreen, gQuickMenuScreenCount,
                              static_cast<i16>(kQuickMenuFirstButtonId + kActionCloseMenu))));
  ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, carrier);

  ASSERT_TRUE(Click(Deck(kCarrierDoneId)));
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
  EXPECT_EQ(gCarrierFromGotoUnit, 0);
  EXPECT_EQ(GetContainer(fighter), carrier) << "nothing launched";
}

TEST_F(DeployUnitScreensTest, ALaunchFromTheEditorsDeckPutsThePlaneOnTheMapAndComesBack) {
  OpenInEditor(kScenario);
  UnitRec* carrier = FirstCarrierOf(0);
  ASSERT_NE(carrier, nullptr);
  UnitRec* fighter = GetCarriedUnit(carrier, 0);
  gDeployMode = kDeploySelectMove;
  gDeploySelectedUnit = carrier;
  UpdateDeployButtons(carrier);
  gSelectedUnit = nullptr;
  ASSERT_TRUE(Click(*GetDeployButton(kCarrierCapButton)));
  ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  ASSERT_TRUE(Click(Place(0)));
  ASSERT_TRUE(Click(Deck(kCarrierLaunchId)));
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_EQ(GetContainer(fighter), nullptr);
  EXPECT_EQ(GetUnitAtHex(carrier->x, carrier->y, kLayerAir), fighter);
}

TEST_F(DeployUnitScreensTest, ThePhasesPatrolButtonOnACarrierOpensTheDeckAndDoneComesBack) {
  OpenInPhase(kScenario, 1);
  UnitRec* carrier = FirstCarrierOf(0);
  ASSERT_NE(carrier, nullptr);
  gDeploySelectedUnit = carrier;
  ASSERT_TRUE(Click(gDeployPhaseScreen[kPhaseCapElement]));
  ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, carrier);
  ASSERT_TRUE(Click(Deck(kCarrierDoneId)));
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaignTransit));
}

TEST_F(DeployUnitScreensTest, ThePhaseExaminesAnOwnCoreUnitOnASecondClickAndAnyOtherAtOnce) {
  OpenInPhase(kScenario, 1);
  UnitRec* own = nullptr;
  for (u32 n = 0; UnitRec* u = NthUnitOf(0, n); ++n) {
    if (u->slot < kCoreSlotCount && !IsPlaneYN(u) && !IsShipYN(u)) {
      own = u;
      break;
    }
  }
  UnitRec* enemy = NthUnitOf(1, 0);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(enemy, nullptr);
  UnitRec* aux = nullptr;
  for (u32 slot = kFirstAuxSlot; slot < kUnitSlotCount && aux == nullptr; ++slot) {
    if (IsUnitOnMapYN(&gUnits[slot][0])) aux = &gUnits[slot][0];
  }

  gAirLayerShown = 0;
  CentreOn(own->x, own->y);
  ASSERT_TRUE(ClickHex(own->x, own->y));
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen) << "the first click selects";
  EXPECT_EQ(gDeploySelectedUnit, own);
  ASSERT_TRUE(ClickHex(own->x, own->y));
  ASSERT_EQ(gCurrentScreen, gExamineUnitScreen);
  EXPECT_EQ(gExaminedUnit, own);
  // A right click anywhere closes the window onto the phase, not the game screen.
  ASSERT_TRUE(Run({Button(true, 20, 20, SDL_BUTTON_RIGHT), Button(false, 20, 20, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaignTransit));

  for (UnitRec* other : {enemy, aux}) {
    if (other == nullptr) continue;
    SCOPED_TRACE(other->owner == 0 ? "an auxiliary of the side" : "the other side's");
    gAirLayerShown = IsPlaneYN(other) ? 1 : 0;
    CentreOn(other->x, other->y);
    ASSERT_TRUE(ClickHex(other->x, other->y));
    ASSERT_EQ(gCurrentScreen, gExamineUnitScreen);
    EXPECT_EQ(gExaminedUnit, other);
    EXPECT_EQ(gDeploySelectedUnit, own) << "the selection stays";
    ExamineUnitClose(&gExamineUnitScreen[0]);
    EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  }
}

}  // namespace
