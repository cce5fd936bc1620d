// The menu commands on the demo scenario: quick save and load, the strategic map, renaming,
// embarking at an airfield and air cover.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/dlgout.h"
#include "engine/equip.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "engine/yesno.h"
#include "game_screen_fixture.h"
#include "screens/menubar.h"
#include "screens/menucmds.h"
#include "world/orderflags.h"
#include "world/scenario_state.h"
#include "world/turn.h"
#include "world/unitrules.h"

namespace {

using gamescreenfix::GameScreenTest;

// Runs the menu commands against the loaded demo scenario. A command that asks something takes its
// answer from the message queue, so a test types the keys first and calls the command afterwards.
class MenuCommandTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // QuickSave writes into this folder, so it has to exist before a test saves.
    std::filesystem::create_directories(folder_ / "SAVE");
    gPlayers[0].computer = 0;
  }
  // Posts one WM_CHAR per byte and returns without handling them; they wait in the queue until a
  // dialog reads them. The loop variable is unsigned so that a byte above 127 is not passed on as
  // a negative number.
  static void Type(const std::string& keys) {
    for (unsigned char c : keys) PostMessage(WM_CHAR, c, 0);
  }
  // The order matters: the unit leaves its cell while x and y still name the old hex, and enters
  // the new one once they are changed. Setting the position alone would leave the old cell
  // pointing at the unit.
  static void MoveTo(UnitRec* unit, u16 x, u16 y) {
    LeaveUnitMapCell(unit, unit->x, unit->y, IsPlaneYN(unit) ? kLayerAir : kLayerGround);
    unit->x = x;
    unit->y = y;
    EnterUnitMapCell(unit);
  }
  // Looks through player 0's units for one that stands on the map itself, not inside a container.
  // The answer is null when the demo has none, so callers check it before use.
  static UnitRec* FirstOfClass(u8 unitClass) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][0];
      if (IsUnitOnMapYN(u) && GetContainer(u) == nullptr && GetCurEquip(u) != nullptr &&
          GetCurEquip(u)->unitClass == unitClass)
        return u;
    }
    return nullptr;
  }
};

TEST_F(MenuCommandTest, QuickSaveThenQuickLoadBringsBackPositionViewAndOptions) {
  UnitRec* unit = FirstUnitOf(0);
  const u16 x = unit->x, viewX = gMap.viewX, viewY = gMap.viewY;
  // The grid is on when saved and off before the load, so the 1 expected at the end can only come
  // from the file.
  gHexGridOn = 1;
  QuickSave();
  ASSERT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "quick.svg"));
  // Position, view and grid are all moved away from their saved values; a load that did nothing
  // would fail the checks below.
  unit->x = static_cast<u16>(x + 3);
  gMap.viewX = static_cast<u16>(viewX + 4);
  gMap.viewY = static_cast<u16>(viewY + 2);
  gHexGridOn = 0;
  // The load replaces the units, so a selection made before it must not survive.
  SelectUnitAt(unit, unit->x, unit->y);
  // The answer to the question QuickLoad asks has to be waiting before the call.
  Type("Y");
  QuickLoad();
  // The plus turns the field into a plain int value, so the macro binds no reference to the
  // record's member.
  EXPECT_EQ(+FirstUnitOf(0)->x, x);
  EXPECT_EQ(gMap.viewX, viewX);
  EXPECT_EQ(gMap.viewY, viewY);
  EXPECT_EQ(gHexGridOn, 1u);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gSaveGame, 0u);
}

TEST_F(MenuCommandTest, AFailedQuickLoadTellsThePlayerAndLeavesTheGame) {
  // Makes sure the load fails; removing a file that does not exist is no error here.
  std::filesystem::remove(folder_ / "SAVE" / "quick.svg");
  UnitRec* unit = FirstUnitOf(0);
  unit->x = static_cast<u16>(unit->x);
  // The whole record is kept, so the memcmp below notices a change in whichever field a half-done
  // load might touch.
  const UnitRec before = *unit;
  const u16 viewX = gMap.viewX;
  gDlgOutText[0] = '\0';
  // Y agrees to the load, and the carriage return then closes the message about its failure.
  Type("Y\r");
  QuickLoad();
  EXPECT_STREQ(gDlgOutText, gTempText[230]);
  EXPECT_EQ(std::memcmp(unit, &before, sizeof before), 0);
  EXPECT_EQ(gMap.viewX, viewX);
  EXPECT_EQ(gSaveGame, 0u);

  // No to the question: nothing at all.
  gDlgOutText[0] = '\0';
  // The file is still missing, so a load tried in spite of the N would have put the failure text
  // into the emptied buffer.
  Type("N");
  QuickLoad();
  EXPECT_EQ(gDlgOutText[0], '\0');
}

TEST_F(MenuCommandTest, LeavingTheStrategicMapRestoresItsSideBarsAndOrigin) {
  for (bool bars : {false, true}) {
    EnterForm(bars);
    // The two origins differ from each other, so swapped coordinates would show up after the
    // return.
    gMap.viewX = 4;
    gMap.viewY = 6;
    ToggleStrategicMap();
    ASSERT_EQ(gStrategicMapOn, 1) << bars;
    EXPECT_EQ(gSideBarsOn, 1u) << "the strategic map shows the side bars";
    UpdateMenuButtonEnables();
    EXPECT_EQ(gMenuButtonEnables[0], 0);
    EXPECT_EQ(gMenuButtonEnables[20], 1);
    // The second toggle has to bring back what EnterForm set up, not a fixed layout: with bars
    // false the side bars go off again and the full-screen map returns.
    ToggleStrategicMap();
    EXPECT_EQ(gStrategicMapOn, 0);
    EXPECT_EQ(gSideBarsOn, bars ? 1u : 0u);
    EXPECT_EQ(gFullScreenMap, bars ? 0 : 1);
    EXPECT_EQ(gMap.viewX, 4);
    EXPECT_EQ(gMap.viewY, 6);
    EXPECT_EQ(gCurrentScreenCount, bars ? 46u : 12u);
  }
}

TEST_F(MenuCommandTest, ARenameKeepsThirtyNineCharactersAndMarksTheName) {
  UnitRec* unit = FirstUnitOf(0);
  SelectUnitAt(unit, unit->x, unit->y);
  // The backspaces wipe the old name, sixty letters then overrun the field, and the return ends
  // the input.
  Type(std::string(kUnitNameSize, '\b') + std::string(60, 'i') + "\r");
  RenameCommand();
  EXPECT_LE(std::strlen(unit->name), 39u);
  EXPECT_GT(std::strlen(unit->name), 0u);
  EXPECT_EQ(unit->name[39], '\0');
  // Nothing but the typed letter may remain, which shows that no part of the old name was left in
  // front or behind.
  EXPECT_EQ(std::string(unit->name).find_first_not_of('i'), std::string::npos);
  EXPECT_EQ(unit->ownName, 1);
}

TEST_F(MenuCommandTest, EmbarkingAtAnAirfieldAsksToGiveUpTheOwnTransport) {
  // A land unit that can fly, moved onto an airfield with a transport of its own.
  UnitRec* unit = FirstOfClass(0);
  if (unit == nullptr) GTEST_SKIP() << "no infantry in the demo";
  // 0xFFFF stands for not found. The break below leaves just the inner loop, and the outer loop
  // stops because ax no longer holds that mark.
  u16 ax = 0xFFFF, ay = 0xFFFF;
  for (u16 y = 0; y < gMap.height && ax == 0xFFFF; ++y)
    for (u16 x = 0; x < gMap.width; ++x)
      if (GetHex(x, y)->terrain == kTerrainAirfield || GetHex(x, y)->terrain == kTerrainAirbase) {
        ax = x;
        ay = y;
        break;
      }
  ASSERT_NE(ax, 0xFFFF);
  gHexUnits[ax][ay] = {};  // whoever stood there is out of the way
  MoveTo(unit, ax, ay);
  // From here on the unit and its hex are given what embarking needs: an unbombed field, equipment
  // that can go by air, no move made yet and a transport in the pool. The assertion on
  // CanSetTransportModeYN confirms it before a key is typed.
  GetHex(ax, ay)->bombed = 0;
  gEquipment[unit->equip].transportable = kTransportableByAir;
  unit->mode = kModeOwn;
  unit->moved = 0;
  unit->done = 0;
  unit->mountEquip = unit->equip;  // any valid id stands for the organic transport
  // Two are available, so a refusal leaves 2 and a single boarding leaves 1.
  gScenario.airTransports[0] = 2;
  SelectUnitAt(unit, ax, ay);
  ASSERT_TRUE(CanSetTransportModeYN(unit, kModeEmbarked));

  Type("N");
  EmbarkOrDebarkCommand();
  EXPECT_EQ(unit->mode, kModeOwn);
  EXPECT_EQ(+unit->mountEquip, +unit->equip);
  EXPECT_EQ(gScenario.airTransports[0], 2);

  // The same command with the other answer: the own transport is lost, one leaves the pool, and
  // the unit changes from the ground cell to the air cell of the same hex.
  Type("Y");
  EmbarkOrDebarkCommand();
  EXPECT_EQ(unit->mode, kModeEmbarked);
  EXPECT_EQ(+unit->mountEquip, +kNoEquip) << "given up for good";
  EXPECT_EQ(+unit->embarkEquip, +gScenario.airTransportEquip[0]);
  EXPECT_EQ(gScenario.airTransports[0], 1);
  EXPECT_EQ(gHexUnits[ax][ay].air, unit);
  EXPECT_EQ(gHexUnits[ax][ay].ground, nullptr);
}

TEST_F(MenuCommandTest, AFighterBesideOneCarrierGoesOnCoverAndOffAgain) {
  UnitRec* carrier = FirstOfClass(kClassCarrier);
  UnitRec* fighter = FirstOfClass(kClassFighter);
  if (carrier == nullptr || fighter == nullptr) GTEST_SKIP() << "no carrier and fighter on the demo map";
  // Keep other ships out of the way: the fighter goes to the carrier's own hex.
  MoveTo(fighter, carrier->x, carrier->y);
  // FindCapShips has to run first, because CountCapShips takes no unit and counts what that search
  // found.
  ASSERT_TRUE(FindCapShips(fighter));
  // With exactly one ship the command has nothing to choose between, so the cover must go to this
  // carrier.
  if (CountCapShips() != 1) GTEST_SKIP() << "more than one ship nearby";
  SelectUnitAt(fighter, fighter->x, fighter->y);
  CarrierOrCapCommand();
  EXPECT_EQ(GetCapOf(fighter), carrier);
  EXPECT_EQ(gSelectedUnit, nullptr) << "deselected after going on cover";
  // Going on cover dropped the selection, so the fighter is selected again before the command can
  // take it off.
  SelectUnitAt(fighter, fighter->x, fighter->y);
  CarrierOrCapCommand();
  EXPECT_EQ(GetCapOf(fighter), nullptr);
}

TEST_F(MenuCommandTest, TheAnimationsToggleRunsTheHundredMillisecondTimer) {
  // Both start at zero so that the first toggle is the one that switches on and the timer id seen
  // afterwards is a new one.
  gAnimationsOn = 0;
  gAnimTimerId = 0;
  ToggleAnimations();
  EXPECT_EQ(gAnimationsOn, 1u);
  EXPECT_EQ(gWeatherAnimOn, 1u);
  EXPECT_NE(gAnimTimerId, 0u);
  EXPECT_EQ(MsUntilTimer(gAnimTimerId), 100u);
  ToggleAnimations();
  EXPECT_EQ(gAnimTimerId, 0u);
  EXPECT_EQ(gFuelBoxAnimOn, 0);
}

TEST_F(MenuCommandTest, TheWeatherRuleToggleDriesOrSoaksTheGroundAtOnce) {
  gWeatherRuleOn = 1;
  gGroundWetness = 5;
  gPrecipKind = kWeatherRain;
  UpdateGroundState();
  ASSERT_EQ(gGroundCondition, kGroundMud);
  // UpdateGroundState is not called again by the test, so the command itself has to bring the
  // ground condition up to date.
  RunMenuCommand(16);
  EXPECT_EQ(gWeatherRuleOn, 0u);
  EXPECT_EQ(gGroundCondition, kGroundDry) << "without the rule the ground is dry";
  // The wetness of 5 was kept while the rule was off, so switching it back on gives mud again
  // without new rain.
  RunMenuCommand(16);
  EXPECT_EQ(gGroundCondition, kGroundMud);
  // These globals outlive the test and are set back for the ones that follow.
  gWeatherRuleOn = 1;
  gGroundWetness = 0;
}

TEST_F(MenuCommandTest, TerrainOnlyLastsUntilTheNextRelease) {
  gShowTerrainOn = 0;
  UpdateMenuButtonEnables();
  // The command shows the bare terrain and leaves UnshowTerrain as the pending click hook; the
  // next release calls it, and both are cleared.
  RunMenuCommand(14);
  EXPECT_EQ(gShowTerrainOn, 1u);
  EXPECT_EQ(gPendingClickHook, &UnshowTerrain);
  const auto [x, y] = HexCentre(FirstUnitOf(0)->x, FirstUnitOf(0)->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y)}));
  EXPECT_EQ(gShowTerrainOn, 0u);
  EXPECT_EQ(gPendingClickHook, nullptr);
  EXPECT_EQ(gSelectedUnit, nullptr) << "the release went to the hook, not to the unit";
}

TEST_F(MenuCommandTest, ARightClickCancelsADebark) {
  UnitRec* unit = FirstUnitOf(0);
  SelectUnitAt(unit, unit->x, unit->y);
  // The debark state is set by hand, with the menu bar locked as it goes with it; the right click
  // has to undo both and drop the selection.
  gDebarkMode = 1;
  gMenuBarEnabled = 0;
  const auto [x, y] = HexCentre(unit->x, unit->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gDebarkMode, 0);
  EXPECT_EQ(gMenuBarEnabled, 1u);
  EXPECT_EQ(gSelectedUnit, nullptr);
}

}  // namespace
