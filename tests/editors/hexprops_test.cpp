/*
 * Drives the hex properties, mass edit and road dialogs with queued key presses, then checks what
 * they stored in the map. The dialogs read their keys from the message queue, so a test posts them
 * before opening the dialog. All of them work on the hex that gWorkHexX and gWorkHexY select in a
 * small global map. Place names are also tested directly through PlaceNameIndex, whose table and
 * count the dialogs share.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../world/world_dialog_fixture.h"
#include "editors/hexprops.h"
#include "editors/mapedit_state.h"
#include "engine/heap.h"
#include "engine/texts.h"
#include "platform/window.h"
#include "world/movestate.h"

namespace {

// A 4 x 4 map with a place-name table, and the dialogs' window.
class HexPropertiesTest : public WorldDialogTest {
 protected:
  void SetUp() override {
    WorldDialogTest::SetUp();
    gMap.width = 4;
    gMap.height = 4;
    gMap.hexes = static_cast<HexRec*>(MemCalloc(16, sizeof(HexRec), __LINE__, "test"));
    gMap.names = static_cast<char*>(MemCalloc(kMaxPlaceNames, kPlaceNameSize, __LINE__, "test"));
    // The allocation is zeroed, and 0 would name every hex Harbour, so the marker for no name has
    // to be set explicitly.
    for (u32 i = 0; i < 16; ++i) gMap.hexes[i].name = kNoPlaceName;
    Name(0, "Harbour");
    // An empty entry in the middle of the table, there to be reused by a new name.
    Name(1, "");
    Name(2, "Ridge");
    gPlaceNameCount = 3;
    gMapEditMode = kMapEditEditTiles;
    gWorkHexX = 1;
    gWorkHexY = 2;
    gMassEditName = 0;
    gMassEditNation = 0;
    gMassEditVictoryValue = 0;
    gMassEditOwner = 0;
    nations_ = gNationNameCount;
    gNationNameCount = 8;
    for (i32 n = 0; n < 8; ++n) {
      kept_[n] = gNationNames[n];
      // The global pointers now lead into this fixture object, so TearDown has to put the old ones
      // back before the object is destroyed.
      gNationNames[n] = nationText_[n];
    }
  }
  void TearDown() override {
    for (i32 n = 0; n < 8; ++n) gNationNames[n] = kept_[n];
    gNationNameCount = nations_;
    gMapEditMode = kMapEditLayTiles;
    WorldDialogTest::TearDown();
  }
  char nationText_[8][8] = {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7"};
  char* kept_[8] = {};
  i32 nations_ = 0;
  static void Name(u32 i, const char* text) { CopyText(gMap.names + i * kPlaceNameSize, kPlaceNameSize, text); }
  // Hexes are stored row by row: x 1 and y 2 on a map 4 wide give index 2 × 4 + 1 = 9.
  static HexRec& Work() { return gMap.hexes[u32{gWorkHexY} * 4 + gWorkHexX]; }
  // The dialog run with the keys already queued.
  static void RunWith(const std::string& keys) {
    // Going through unsigned char keeps a character above 127 from turning negative when it is
    // widened to the message's parameter.
    for (unsigned char c : keys) PostMessage(WM_CHAR, c, 0);
    RunHexPropertiesDialog();
  }
};

// OK writes back whatever item the list has selected, so merely opening and accepting the dialog
// can change an owner: 2 becomes -1 and 3 becomes -2.
TEST_F(HexPropertiesTest, OkWithoutChangesStoresTheOwnerTheListShows) {
  struct Case {
    i8 owner, stored;
  };
  // Player 2 shows as neutral and is stored so; player 3 shares the true neutrals' item; 4
  // and 5 select nothing, which stores neutral.
  constexpr Case kCases[] = {{-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, -1}, {3, -2}, {4, -1}, {5, -1}};
  for (const Case& c : kCases) {
    Work().owner = c.owner;
    RunWith("\r");
    EXPECT_EQ(+Work().owner, c.stored) << "owner " << +c.owner;
  }
}

TEST_F(HexPropertiesTest, TheOtherFieldsAndCancel) {
  HexRec& hex = Work();
  hex.nation = 4;
  hex.victoryValue = 3;
  hex.name = 2;
  hex.owner = 1;
  RunWith("\r");
  EXPECT_EQ(+hex.nation, 4);
  EXPECT_EQ(+hex.victoryValue, 3);
  EXPECT_EQ(+hex.name, 2);
  hex.nation = kNoNation;
  hex.name = kNoPlaceName;
  RunWith("\r");
  EXPECT_EQ(+hex.nation, kNoNation) << "no nation selected stays none";
  EXPECT_EQ(+hex.name, kNoPlaceName) << "an empty name field names nothing";
  const HexRec before = hex;
  // Set after the dialog last closed, so the 0 must survive Escape.
  hex.owner = 0;
  RunWith("\x1b");
  EXPECT_EQ(+hex.owner, 0);
  EXPECT_EQ(+hex.nation, +before.nation);
}

TEST_F(HexPropertiesTest, PlaceNamesAreFoundReusedAddedOrRefused) {
  u16 index = 7;
  struct Case {
    const char* text;
    u16 index;
    u32 count;
  };
  const std::string thirty(30, 'x');
  const std::vector<Case> cases = {
      {"Ridge", 2, 3},
      {"", kNoPlaceName, 3},
      {"Fort", 1, 3},       // the last empty entry is reused
      {"Bay", 3, 4},        // none empty: appended
      {thirty.c_str(), 4, 5},
  };
  // The cases build on one another: Fort fills empty entry 1, which is why Bay finds none free and
  // goes to index 3, raising the count to 4. An empty text adds nothing, even while an empty entry
  // exists.
  for (const Case& c : cases) {
    ASSERT_TRUE(PlaceNameIndex(c.text, &index)) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
    EXPECT_EQ(gPlaceNameCount, c.count) << c.text;
  }
  EXPECT_EQ(std::string(gMap.names + 4 * kPlaceNameSize), std::string(29, 'x')) << "cut to 29 characters";
  ASSERT_TRUE(PlaceNameIndex(thirty.c_str(), &index));
  EXPECT_EQ(index, 4) << "the cut name is found again";

  // Fills entries 5 to 97 with text, so no empty one is left to reuse and the next name must be
  // appended. It takes index 98 and brings the count to 99, where further names are refused.
  for (u32 i = 5; i < 98; ++i) Name(i, ("P" + std::to_string(i)).c_str());
  gPlaceNameCount = 98;
  ASSERT_TRUE(PlaceNameIndex("Ninety-ninth", &index));
  EXPECT_EQ(index, 98);
  EXPECT_EQ(gPlaceNameCount, 99u);
  // A value no earlier call returned, to show that a refusal leaves the output alone.
  index = 55;
  EXPECT_EQ(BoxesShownBy([&] { EXPECT_FALSE(PlaceNameIndex("Hundredth", &index)); }), 1u)
      << "\"Too many terrain strings.\"";
  EXPECT_EQ(index, 55) << "the hex keeps its word";
  EXPECT_EQ(gPlaceNameCount, 99u);
}

TEST_F(HexPropertiesTest, MassEditStoresItsValuesAndPaintsThemLater) {
  HexRec& work = Work();
  work.nation = 6;
  work.victoryValue = 2;
  work.owner = 0;
  work.name = 0;
  PostMessage(WM_CHAR, '\r', 0);
  // The first call opens the dialog, and OK copies its values into the gMassEdit variables and
  // turns the mode on. Painting waits for MassEditHex, which is given a hex.
  MapEditMassEdit(nullptr);
  EXPECT_EQ(gMapEditMode, kMapEditMassEdit);
  EXPECT_EQ(gMassEditNation, 6);
  EXPECT_EQ(gMassEditVictoryValue, 2u);
  EXPECT_EQ(gMassEditOwner, 0);
  EXPECT_EQ(gMassEditName, 0);
  for (u32 i = 0; i < 16; ++i) {
    if (&gMap.hexes[i] != &work) {
      EXPECT_EQ(+gMap.hexes[i].nation, 0) << "OK touches no hex";
    }
  }
  MassEditHex(3, 3);
  EXPECT_EQ(+gMap.hexes[15].nation, 6);
  EXPECT_EQ(+gMap.hexes[15].victoryValue, 2);
  EXPECT_EQ(+gMap.hexes[15].name, 0);
  // The kept name is index 0, which is valid only while the count is above 0, so the painted hex
  // gets no name.
  gPlaceNameCount = 0;  // a map with no names: the kept name names nothing
  MassEditHex(0, 0);
  EXPECT_EQ(+gMap.hexes[0].name, kNoPlaceName);
  // With the mode already on, the call just switches back to laying tiles, so no key is queued for
  // it.
  MapEditMassEdit(nullptr);
  EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
}

TEST_F(HexPropertiesTest, RoadBoxesFollowAndSetTheRoadBits) {
  HexRec& hex = Work();
  // 0x44 is bits 2 and 6, and 0x01 is North. Together they make 0x45, and clearing North must
  // leave 0x44 because OK keeps the bits without a box.
  hex.roads = 0x44 | 0x01;  // bits 2 and 6 have no box
  PostMessage(WM_CHAR, '\r', 0);
  OpenRoadDirections();
  EXPECT_EQ(+hex.roads, 0x45) << "OK keeps what the boxes showed";
  // Tab to the first box (North), clear it with Space, and OK.
  PostMessage(WM_CHAR, '\t', 0);
  PostMessage(WM_CHAR, '\t', 0);
  PostMessage(WM_CHAR, ' ', 0);
  PostMessage(WM_CHAR, '\r', 0);
  OpenRoadDirections();
  EXPECT_EQ(+hex.roads, 0x44);
  // Column 9 is outside a map 4 wide, and the index 2 × 4 + 9 = 17 would lie past the 16 hexes.
  // The dialog must end up with no hex.
  gWorkHexX = 9;  // a hex of an earlier, larger map
  PostMessage(WM_CHAR, '\r', 0);
  OpenRoadDirections();
  EXPECT_EQ(gRoadDialogHex, nullptr);
}

}  // namespace
