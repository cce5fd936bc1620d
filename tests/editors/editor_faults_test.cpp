// What the scenario editor does where a careless version would lose or corrupt the scenario: a
// missing picture, a save without a map, a smaller map loaded over a scenario, and file values
// past the name tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "createscen_fixture.h"
#include "editors/SETTRANS.h"
#include "editors/scenfields.h"
#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "frontend/loadsave.h"
#include "world/fileflags.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/units.h"

namespace {

using createscenfix::CreateScenTest;

struct FatalSeen {
  std::string message;
};
// Throwing from the hook leaves the failing function at the point of the error, so the test can go
// on and read the message.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

// Built on ProgramTest and not on CreateScenTest, whose SetUp clicks the editor button and would
// meet the missing picture before the hook is in place.
class MissingEditorArtTest : public programfix::ProgramTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "batlscrn.shp"; }
};

TEST_F(MissingEditorArtTest, TheEditorCannotBeLaidOutWithoutItsPicture) {
  // The hook is a global, so it is set just before the load and cleared before the checks.
  gFatalErrorTestHook = &ThrowFatal;
  std::string message;
  try {
    LoadBattleGenShapes();
  } catch (const FatalSeen& seen) {
    message = seen.message;
  }
  gFatalErrorTestHook = nullptr;
  EXPECT_EQ(message, "Unable to read gBattleGenShapes shapes.\n");
  EXPECT_EQ(gCreateScenScreen, nullptr) << "nothing was laid out over a missing picture";
}

TEST_F(CreateScenTest, F2WithoutAMapWritesNothing) {
  ASSERT_EQ(gMap.hexes, nullptr);
  ASSERT_TRUE(Run({Key(SDLK_F2, SDL_SCANCODE_F2)}));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen) << "F2 opens the deploy screen's save";
  // Typing abc would name the file ABC.SCN in SAVE. The first Enter ends the name, and the second
  // is there for the message, whose text stays in gDlgOutText for the check below.
  ASSERT_TRUE(ClickThen(gLoadSaveScreen[5], {Typed('a'), Typed('b'), Typed('c'), Enter(), Enter()}));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "SAVE" / "ABC.SCN"));
  EXPECT_STREQ(gDlgOutText, gTempText[68]);
  EXPECT_EQ(gCurrentScreen, gLoadSaveScreen) << "the author can still go back";
}

TEST_F(CreateScenTest, ASmallerMapKeepsTheScenarioReadable) {
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\Burma42.scn"), 1);
  u32 outside = 0;
  for (u32 p = 0; p < 2; ++p)
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec& u = gUnits[slot][p];
      // Counts units that exist, stand on the map and lie outside the 12 by 10 hexes of the small
      // map. With none of them, the checks after the load would pass without proving anything.
      if (u.strength != 0 && u.offMap == 0 && (u.x >= 12 || u.y >= 10)) ++outside;
    }
  ASSERT_GT(outside, 0u) << "the scenario has units beyond the small map";
  // The load may tell the author about the map in a box: Enter answers it.
  SDL_Event enter = Enter();
  SDL_PushEvent(&enter);
  ASSERT_EQ(LoadMapFile("C:\\MAPS\\isles.map"), 1);
  ASSERT_EQ(gMap.width, 12);
  for (u32 p = 0; p < kPlayerCount; ++p) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec& u = gUnits[slot][p];
      // Empty slots, units off the map and units carried inside another one are passed over; the
      // bounds are checked for units that stand on a hex themselves.
      if (u.strength == 0 || u.offMap != 0 || u.containerSlot != kNoSlot) continue;
      EXPECT_LT(+u.x, 12) << "slot " << slot;
      EXPECT_LT(+u.y, 10) << "slot " << slot;
    }
    // Only the first deployHexCount[p] entries are in use, so the rest of the array is not looked
    // at.
    for (u32 i = 0; i < gScenario.deployHexCount[p]; ++i) {
      EXPECT_LT(+gScenario.deployHexes[i][p].x, 12u);
      EXPECT_LT(+gScenario.deployHexes[i][p].y, 10u);
    }
  }
  std::filesystem::create_directories(folder_ / "SAVE");
  ASSERT_EQ(SaveScenarioFile("C:\\SAVE\\FIT.SCN"), 1);
  gSaveGame = 0;
  EXPECT_EQ(LoadScenarioFile("C:\\SAVE\\FIT.SCN"), 1) << "the saved scenario reads back";
}

TEST_F(CreateScenTest, FileValuesPastTheNameTablesShowNothing) {
  // Index 7 is past the stance names and must give empty text instead of reading beyond the array;
  // index 0 still gives its name.
  EXPECT_STREQ(NameOrEmpty(gStanceNames, kStanceNameSlots, 7), "");
  EXPECT_STREQ(NameOrEmpty(gStanceNames, kStanceNameSlots, 0), gStanceNames[0]);
  // A transport that cannot move (move type 11) and a target type past the table.
  gCurrentPlayer = 0;
  gSetTransClass = 19;
  // One candidate, choice 0 and equipment 0 all lead to gEquipment[0], the entry altered below.
  // Its saved copy is put back once the rows are formed.
  gSeaTransportChoiceCount = 1;
  gSeaTransportChoices[0] = 0;
  gScenario.seaTransportEquip[0] = 0;
  const EquipDataRec saved = gEquipment[0];
  gEquipment[0].moveMode = 11;
  gEquipment[0].targetType = 9;
  gEquipment[0].maxMove = 0;
  SetTransStatRec rows[kSetTransStatRows];
  ASSERT_TRUE(FormSetTransStats(rows));
  static_cast<EquipDataRec&>(gEquipment[0]) = saved;
  // The row joins the movement, a space and the move type's name. With movement 0 and no name for
  // type 11, "0 " is left.
  EXPECT_STREQ(rows[2].value, "0 ");
  EXPECT_STREQ(rows[3].value, "");
  EXPECT_STREQ(rows[0].label, gTempText[76]);
  EXPECT_STREQ(rows[14].label, gTempText[92]);
  gScenario.seaTransportEquip[0] = 0xFFFF;
  EXPECT_FALSE(FormSetTransStats(rows)) << "no choice shows no statistics";
  gSeaTransportChoiceCount = 0;
  gScenario.seaTransportEquip[0] = 0;
  EXPECT_FALSE(FormSetTransStats(rows)) << "nor does a class without candidates";
}

}  // namespace
