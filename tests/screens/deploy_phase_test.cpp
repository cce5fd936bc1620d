// The deployment phase of a campaign's later scenario: placing the side's off-map units on its
// deployment hexes, its buttons and questions, and the start of play.
#include <gtest/gtest.h>

#include <string>

#include "deploy_fixture.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "frontend/campaign_state.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/menucmds.h"
#include "screens/purchasescr.h"
#include "world/map.h"
#include "world/orderflags.h"
#include "world/scenario_state.h"
#include "world/unitrules.h"

namespace {

// Places units in the phase by scripted clicks, or calls a button's handler directly after setting
// the globals it reads. OpenInPhase takes the first land units off the map, and gUndeployedUnitPtr
// then names the one to place next. A hex has to be brought into view with CentreOn before
// ClickHex, which works out the screen position from the current view. The results are read from
// the unit records, the count of waiting units, the deploy mode and the current screen.
constexpr char kScenario[] = "C:\\SCEN\\frisco.scn";

class DeployPhaseTest : public deployfix::DeployTest {
 protected:
  // The side's lit deployment hexes where the unit may stand with no transport, in list order.
  static std::vector<std::pair<u16, u16>> LandHexesFor(UnitRec* u) {
    // The highlight and the occupants are read at the time of the call, so the list is good for
    // one placement and has to be built again after it. It may come back empty; callers check that
    // before taking the front.
    std::vector<std::pair<u16, u16>> out;
    for (u32 i = 0; i < gScenario.deployHexCount[0]; ++i) {
      const u16 x = static_cast<u16>(gScenario.deployHexes[i][0].x);
      const u16 y = static_cast<u16>(gScenario.deployHexes[i][0].y);
      u16 t = 0;
      // CanPlaceUnitYN can accept a hex and name a transport in t; such a hex is left out, so the
      // click places the unit as it is.
      if (GetHex(x, y)->highlight[0] == kHighlightLit && CanPlaceUnitYN(u, x, y, &t) && t == kNoEquip &&
          GetUnitAtHex(x, y, kLayerAir) == nullptr)
        out.emplace_back(x, y);
    }
    return out;
  }
  // Takes the position in the screen's array, whereas Element and ElementOf style look-ups go by
  // id.
  static ElementRec& PhaseElement(u32 index) { return gDeployPhaseScreen[index]; }
  static SDL_Event Press(bool down) { return Button(down, 320, 240); }
};

TEST_F(DeployPhaseTest, BothWaitingUnitsArePlacedOnLitHexesAndDoneStartsPlay) {
  OpenInPhase(kScenario, 2);
  ASSERT_EQ(gUndeployedCount, 2);
  EXPECT_EQ(gDeployDone[0], 0u);
  std::vector<std::pair<u16, u16>> placed;
  for (int k = 0; k < 2; ++k) {
    // The phase decides which unit comes next. The last loop of this test expects the order to be
    // that in which OpenInPhase took the units off: waiting_[0] at placed[0], waiting_[1] at
    // placed[1].
    UnitRec* u = gUndeployedUnitPtr;
    ASSERT_NE(u, nullptr);
    const auto hexes = LandHexesFor(u);
    ASSERT_FALSE(hexes.empty());
    const auto [x, y] = hexes.front();
    CentreOn(x, y);
    // The last placement tells the player with a box.
    ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {Enter()}));
    ASSERT_EQ(+u->x, x);
    ASSERT_EQ(+u->y, y);
    EXPECT_EQ(GetUnitAtHex(x, y, kLayerGround), u);
    placed.emplace_back(x, y);
  }
  EXPECT_EQ(gUndeployedCount, 0);
  EXPECT_EQ(gDeployDone[0], 1u);
  // With nobody left to place, the phase changes by itself from placing to selecting and moving.
  EXPECT_EQ(gDeployMode, kDeploySelectMove);
  // The press and release after Done are one click in the middle of the screen, queued ahead for
  // what opens before play starts.
  ASSERT_TRUE(ClickThen(PhaseElement(kDeployPhaseDoneElement), {Press(true), Press(false)}));
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(+waiting_[k]->x, placed[k].first);
    EXPECT_EQ(+waiting_[k]->y, placed[k].second);
    EXPECT_EQ(+waiting_[k]->offMap, 0);
  }
}

TEST_F(DeployPhaseTest, DoneWithUnitsWaitingAsksAndNoKeepsThePhase) {
  OpenInPhase(kScenario, 1);
  ASSERT_TRUE(ClickThen(PhaseElement(kDeployPhaseDoneElement), {KeyN()}));
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaignTransit));
}

TEST_F(DeployPhaseTest, AStrengthPointCostsMoreThanThePriceExactlyThePriceIsNotEnough) {
  OpenInPhase(kScenario, 1);
  UnitRec* u = NthUnitOf(0, 0);
  ASSERT_NE(u, nullptr);
  ASSERT_FALSE(IsRepairableShipYN(u));
  // The mode is set before GetCurEquip is called, because the current equipment depends on it. The
  // limit of 12 leaves room above strength 8, so prestige alone decides whether a point can be
  // bought.
  u->mode = kModeOwn;
  gEquipment[u->equip].maxStrength = 12;
  const EquipRec* e = GetCurEquip(u);
  u->strength = 8;
  u->experienceLevel = 0;
  gDeploySelectedUnit = u;
  gPrestige[0] = e->prestigeMultiple;
  // The handler works on gDeploySelectedUnit and can do without an element.
  DeployPhaseBuyStrengthClick(nullptr);
  EXPECT_EQ(+u->strength, 8);
  // The comparison is strict. With a price of 20, 20 points of prestige buy nothing and the
  // strength stays 8; 21 points raise it to 9 and leave 21 - 20 = 1.
  gPrestige[0] = static_cast<u16>(e->prestigeMultiple + 1);
  DeployPhaseBuyStrengthClick(nullptr);
  EXPECT_EQ(+u->strength, 9);
  EXPECT_EQ(gPrestige[0], 1);
}

TEST_F(DeployPhaseTest, ARightClickReturnsAnOwnCoreUnitButNeitherAnAuxiliaryNorAnEnemy) {
  OpenInPhase(kScenario, 1);
  UnitRec* core = NthUnitOf(0, 0);
  ASSERT_NE(core, nullptr);
  UnitRec* enemy = NthUnitOf(1, 0);
  ASSERT_NE(enemy, nullptr);
  UnitRec* aux = nullptr;
  // Auxiliary units start at kFirstAuxSlot. The scenario may have none on the map; the pointer
  // then stays null and the loop below skips it.
  for (u32 slot = kFirstAuxSlot; slot < kUnitSlotCount && aux == nullptr; ++slot) {
    if (IsUnitOnMapYN(&gUnits[slot][0])) aux = &gUnits[slot][0];
  }
  for (UnitRec* other : {enemy, aux}) {
    if (other == nullptr) continue;
    CentreOn(other->x, other->y);
    // The shown layer has to match the unit, so that the click means this unit and a refusal is
    // really about its kind.
    gAirLayerShown = IsPlaneYN(other) ? 1 : 0;
    ASSERT_TRUE(ClickHex(other->x, other->y, SDL_BUTTON_RIGHT));
    EXPECT_EQ(+other->offMap, 0);
    EXPECT_EQ(gUndeployedCount, 1);
  }
  gAirLayerShown = IsPlaneYN(core) ? 1 : 0;
  CentreOn(core->x, core->y);
  ASSERT_TRUE(ClickHex(core->x, core->y, SDL_BUTTON_RIGHT));
  EXPECT_EQ(+core->offMap, 1);
  // One unit was waiting already and the returned one makes two, so the side no longer counts as
  // done.
  EXPECT_EQ(gUndeployedCount, 2);
  EXPECT_EQ(gDeployDone[0], 0u);
}

TEST_F(DeployPhaseTest, BoardingASeaTransportFromTheAirGivesTheAirTransportBack) {
  OpenInPhase(kScenario, 1);
  UnitRec* u = waiting_.front();
  u16 sx = 0, sy = 0;
  bool found = false;
  // Looks for a hex of terrain 31 that is free on both layers, at least one row and two columns
  // inside the map's edge. The found flag ends both loops.
  for (u16 y = 1; y + 1 < gMap.height && !found; ++y) {
    for (u16 x = 2; x + 2 < gMap.width && !found; ++x) {
      if (GetHexTerrain(x, y) == 31 && GetUnitAtHex(x, y, kLayerGround) == nullptr &&
          GetUnitAtHex(x, y, kLayerAir) == nullptr) {
        sx = x;
        sy = y;
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  u->x = sx;
  u->y = sy;
  u->offMap = 0;
  u->mode = kModeEmbarked;
  u->embarkEquip = gScenario.airTransportEquip[0];
  // The unit was put on the map by writing its fields, so the hex grid has to be rebuilt before
  // the handler can find it there.
  RebuildUnitMap();
  gDeploySelectedUnit = u;
  // Starting from 0 and 2 makes both movements visible: the air transport comes back (0 to 1) and
  // a sea transport is used up (2 to 1).
  gScenario.airTransports[0] = 0;
  gScenario.seaTransports[0] = 2;
  DeployPhaseTransportClick(nullptr);
  EXPECT_EQ(+u->mode, kModeEmbarked);
  EXPECT_EQ(+u->embarkEquip, gScenario.seaTransportEquip[0]);
  EXPECT_EQ(+gScenario.airTransports[0], 1);
  EXPECT_EQ(+gScenario.seaTransports[0], 1);
  EXPECT_EQ(+gAirLayerShown, 0);
}

TEST_F(DeployPhaseTest, APlacedUnitLeftAsTheOneToPlaceIsNotPlacedTwice) {
  OpenInPhase(kScenario, 1);
  UnitRec* placed = NthUnitOf(0, 0);
  ASSERT_NE(placed, nullptr);
  const u16 oldX = placed->x, oldY = placed->y;
  gUndeployedUnitPtr = placed;
  // The hexes are worked out for the unit that really waits, so the clicked hex is a valid target.
  // The unit named in gUndeployedUnitPtr is already on the map and must stay where it is.
  const auto hexes = LandHexesFor(waiting_.front());
  ASSERT_FALSE(hexes.empty());
  const auto [x, y] = hexes.front();
  CentreOn(x, y);
  ASSERT_TRUE(ClickHex(x, y));
  EXPECT_EQ(+placed->x, oldX);
  EXPECT_EQ(+placed->y, oldY);
  EXPECT_EQ(GetUnitAtHex(x, y, kLayerGround), nullptr);
}

TEST_F(DeployPhaseTest, AShipChoiceBegunInThePhaseEndsThereWithTheDeploymentHexesLit) {
  OpenInPhase(kScenario, 1);
  UnitRec* fighter = nullptr;
  UnitRec* ship = nullptr;
  // The loop ends when NthUnitOf runs out of units and returns null. The first fighter and the
  // first ship are kept; later ones do not replace them.
  for (u32 n = 0; UnitRec* u = NthUnitOf(0, n); ++n) {
    const EquipRec* e = GetCurEquip(u);
    if (e->unitClass == kClassFighter && fighter == nullptr) fighter = u;
    if (IsShipYN(u) && ship == nullptr) ship = u;
  }
  ASSERT_NE(fighter, nullptr);
  ASSERT_NE(ship, nullptr);
  // The choice as the air-patrol command leaves it with two ships to choose from.
  gSelectedUnit = fighter;
  // One candidate goes in place 0 and the other places are emptied, so nothing from an earlier
  // choice can be picked.
  gCapCandidates[0] = ship;
  gCapCandidateSlots[0] = kCapSameHex;
  for (u32 i = 1; i < kCapCount; ++i) gCapCandidates[i] = nullptr;
  gDeployMode = kDeployCapShipChoice;
  // The highlights are wiped first, so the lit deployment hex found at the end proves that
  // finishing the choice lit it again.
  ClearHexHighlights();
  CentreOn(ship->x, ship->y);
  gAirLayerShown = 0;
  ASSERT_TRUE(ClickHex(ship->x, ship->y));
  EXPECT_EQ(GetCapOf(fighter), ship);
  EXPECT_EQ(gDeployMode, kDeployPlaceUndeployed) << "a unit still waits";
  EXPECT_EQ(gSelectedUnit, nullptr);
  const DeployHexRec& first = gScenario.deployHexes[0][0];
  EXPECT_EQ(+GetHex(static_cast<u16>(first.x), static_cast<u16>(first.y))->highlight[0], kHighlightLit);
  // A right click ends a choice without choosing.
  gDeployMode = kDeployCapShipChoice;
  ASSERT_TRUE(ClickHex(ship->x, ship->y, SDL_BUTTON_RIGHT));
  EXPECT_EQ(gDeployMode, kDeployPlaceUndeployed);
}

TEST_F(DeployPhaseTest, TheScrollLimitsAreThoseOfThePhasesOwnMapArea) {
  OpenInPhase(kScenario, 1);
  CalcVisibleHexes(&GetDeployPhaseMapElement()->view);
  const u32 columns = gViewColumns, rows = gViewRows;
  // Leaves the column and row counts at the game screen's values on purpose. The scroll then has
  // to work them out again for the phase's own map area, or the last two checks fail.
  CalcVisibleHexes(&GetGameMapElement()->view);
  ASSERT_TRUE(gViewColumns != columns || gViewRows != rows) << "the two map areas differ";
  gShownMap = gMap;
  ScrollMapView(kDirSouth);
  EXPECT_EQ(gViewColumns, columns);
  EXPECT_EQ(gViewRows, rows);
}

TEST_F(DeployPhaseTest, TheViewOpensOnTheFirstDeploymentHexInsideTheMap) {
  // Does not use OpenInPhase, because the deployment hexes have to be changed between loading the
  // scenario and beginning the phase.
  SetGameMode(kModeCampaign);
  LoadScenario(kScenario);
  ASSERT_GE(gScenario.deployHexCount[0], 2);
  const DeployHexRec second = gScenario.deployHexes[1][0];
  // The first hex gets a column 40 past the map's width. The view must pass over it and open on
  // the second one.
  gScenario.deployHexes[0][0] = DeployHexRec{gMap.width + 40u, 3};
  SetGameMode(kModeCampaignTransit);
  BeginDeploymentPhase();
  EXPECT_EQ(gViewCenterX, static_cast<i32>(second.x));
  EXPECT_EQ(gViewCenterY, static_cast<i32>(second.y));
}

struct FatalSeen {
  std::string message;
};
// Put in place of the fatal error's normal course: throwing carries the message out of
// BeginDeploymentPhase and stops that call at the point of failure.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

class MissingPhaseArtTest : public DeployPhaseTest {
 protected:
  // Leaves the one art file out of the folder the program runs on, so the phase's loader meets a
  // missing file.
  bool KeepFile(const std::string& path) const override { return path.find("deploy_j.shp") == std::string::npos; }
};

TEST_F(MissingPhaseArtTest, APhaseWithoutItsArtEndsWithAWord) {
  SetGameMode(kModeCampaignTransit);
  gCampaignSide = 0;
  gFatalErrorTestHook = &ThrowFatal;
  std::string message;
  try {
    BeginDeploymentPhase();
  } catch (const FatalSeen& seen) {
    message = seen.message;
  }
  // The hook and the campaign side are globals, so both are put back before the check. Had no
  // fatal error come, the message would still be empty and the comparison would fail.
  gFatalErrorTestHook = nullptr;
  gCampaignSide = kNoCampaignSide;
  EXPECT_EQ(message, "Unable to read gDeployPhaseShapes shapes.\n");
}

}  // namespace

namespace {

TEST_F(DeployPhaseTest, TheStrategicMapOpensAndClosesInsideThePhase) {
  OpenInPhase(kScenario, 1);
  // Side bars and view position are noted before the map opens, so that closing it can be shown to
  // leave them as they were. The same button opens and closes the map.
  const u32 sideBars = gSideBarsOn;
  const u16 viewX = gMap.viewX, viewY = gMap.viewY;
  ASSERT_TRUE(Click(PhaseElement(12)));
  EXPECT_EQ(gStrategicMapOn, 1);
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  ASSERT_TRUE(Click(PhaseElement(12)));
  EXPECT_EQ(gStrategicMapOn, 0);
  EXPECT_EQ(gSideBarsOn, sideBars) << "the phase has no side bars to change";
  EXPECT_EQ(gMap.viewX, viewX);
  EXPECT_EQ(gMap.viewY, viewY);
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
}

TEST_F(DeployPhaseTest, ThePurchaseScreensExitComesBackToThePhaseWithTheListRebuilt) {
  OpenInPhase(kScenario, 1);
  ASSERT_TRUE(Click(PhaseElement(7)));
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  // Taken off the map while the purchase screen is up, behind the phase's back. The count of 2,
  // one waiting before and this one, is reached only if the list is built again on return.
  TakeOff(NthUnitOf(0, 0));
  ASSERT_TRUE(Click(ElementOf(gPurchaseScreen, gPurchaseScreenCount, 1)));
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  EXPECT_EQ(gUndeployedCount, 2);
}

}  // namespace
