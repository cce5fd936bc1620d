/*
 * Saves maps from memory, loads them back and feeds the loader damaged files, comparing bytes,
 * globals and message boxes. A map is two files: the map itself, with a 4-byte size, 37 bytes per
 * hex and a 101-byte tail, and a text file of place names whose name puts an s before the map's.
 * The hexes refer to names by index, so the two files must agree. The remaining tests call the
 * tile set check and the name parser directly, without a map file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/dlgout.h"
#include "engine/heap.h"
#include "engine/texts.h"
#include "world/mapfile.h"
#include "world_dialog_fixture.h"

namespace {

constexpr const char* kModule = "mapfile_test";

// Builds a 6x5 map in gMap with names, tiles and reserved bytes set.
void BuildMapInMemory() {
  // Both blocks come from the engine heap, because the round-trip test hands them back through
  // Freemem.
  gMap.width = 6;
  gMap.height = 5;
  gMap.hexes = static_cast<HexRec*>(MemCalloc(30, sizeof(HexRec), __LINE__, kModule));
  gMap.names = static_cast<char*>(MemCalloc(kMaxPlaceNames, kPlaceNameSize, __LINE__, kModule));
  for (u32 i = 0; i < 30; ++i) {
    HexRec& hex = gMap.hexes[i];
    hex.name = kNoPlaceName;
    hex.tile = kNoTile;
    hex.tileSet = kNoTileSet;
    hex.owner = -1;
    hex.terrain = static_cast<u8>(i % kTerrainCount);
    // A different nonzero mark per hex shows that reserved bytes survive a round trip and stay
    // with their hex. Hex (3,1) is index 1 * 6 + 3 = 9 and holds 10.
    hex.reserved[3] = static_cast<u8>(i + 1);
    // Nonzero on purpose, so that the cleared bytes after a load prove the loader did it.
    hex.visible[2] = 1;
    hex.highlight[1] = 2;
  }
  gMap.hexes[7].tileSet = 2;  // no tile: marks no set as used
  gMap.hexes[9].name = 0;
  gMap.hexes[10].name = 2;
  std::strcpy(gMap.names, "Harbour Town");
  std::strcpy(gMap.names + 2 * kPlaceNameSize, "Ridge");  // name 1 stays empty
  // The count includes the empty name 1. Leaving it out would move "Ridge" to index 1, while hex
  // 10 refers to index 2.
  gPlaceNameCount = 3;
  gMap.mapType = 1;
  gMap.islandRangeModifier = 3;
}

char kNoNamesText[] = "No place names";
char kMapTypeTitle[] = "Map type: ";
char kMapTypeMessage[] = "Plan for the terrain.";

// Supplies the texts the loader shows in its boxes, and takes them away again before the base
// fixture shuts down.
class MapFileTest : public WorldDialogTest {
 protected:
  void SetUp() override {
    WorldDialogTest::SetUp();
    gTempText[59] = kNoNamesText;
    gTempText[300] = kMapTypeTitle;
    gTempText[301] = kMapTypeMessage;
    std::strcpy(gMapTypeNames[1], "Islands");
  }
  void TearDown() override {
    gTempText[59] = gTempText[300] = gTempText[301] = nullptr;
    gMapTypeNames[1][0] = '\0';
    WorldDialogTest::TearDown();
  }
  // Loads path; the number of message boxes the load showed.
  static u32 LoadShowingBoxes(const char* path, int expected) {
    // The load runs inside the callback, so one call checks both its result and the number of
    // boxes it raised.
    return BoxesShownBy([&] { EXPECT_EQ(LoadMapFile(path), expected) << path; });
  }
};

TEST_F(MapFileTest, SaveThenLoadRestoresTheMapAndItsNames) {
  BuildMapInMemory();
  ASSERT_TRUE(SaveMapFile("demo.map"));
  const auto saved = ReadFile("demo.map");
  // For 6 by 5 hexes this is 4 + 1110 + 101 = 1215 bytes.
  ASSERT_EQ(saved.size(), 4 + 30 * 37 + 101u);
  // The empty name is written as a blank line, which keeps the later names at their index.
  EXPECT_EQ(ReadFile("sdemo.tst"), std::vector<unsigned char>({'H', 'a', 'r', 'b', 'o', 'u', 'r', ' ', 'T', 'o', 'w',
                                                               'n', '\n', '\n', 'R', 'i', 'd', 'g', 'e', '\n'}));
  EXPECT_EQ(gMap.tileSetUsed[2], 0);
  // Map type first, then the island modifier: the reverse of the scenario file.
  EXPECT_EQ(saved[4 + 30 * 37 + 98], 1);
  EXPECT_EQ(saved[4 + 30 * 37 + 99], 3);

  // Freed and zeroed, so what is checked below can come only from the files.
  Freemem(gMap.hexes, __LINE__, kModule);
  Freemem(gMap.names, __LINE__, kModule);
  gMap = MapRec{};
  ASSERT_EQ(LoadShowingBoxes("C:\\MAPS\\demo.map", 1), 1u) << "falls back to the bare name";
  EXPECT_STREQ(gDialogTitle, "Map type: Islands");
  EXPECT_STREQ(gDlgOutText, kMapTypeMessage);
  EXPECT_EQ(gMap.width, 6);
  EXPECT_EQ(gMap.height, 5);
  EXPECT_EQ(gMap.viewX, 1);
  EXPECT_EQ(gMap.mapType, 1);
  EXPECT_EQ(gMap.islandRangeModifier, 3);
  EXPECT_EQ(gPlaceNameCount, 3u);
  EXPECT_STREQ(GetPlaceName(0), "Harbour Town");
  EXPECT_STREQ(GetPlaceName(1), "");
  EXPECT_STREQ(GetPlaceName(2), "Ridge");
  EXPECT_EQ(GetHex(3, 1)->reserved[3], 10);
  EXPECT_EQ(GetHex(3, 1)->visible[2], 0) << "visibility cleared";
  EXPECT_EQ(GetHex(3, 1)->highlight[1], 0) << "highlights cleared";
  EXPECT_STREQ(gMapFileName, "demo.map");
  // The path as given is remembered here, while gMapFileName keeps the bare name that was found.
  EXPECT_STREQ(gLastMapName, "C:\\MAPS\\demo.map");
  ASSERT_TRUE(SaveMapFile("again.map"));
  auto again = ReadFile("again.map");
  // Only the visibility and highlight bytes differ from the first save.
  for (u32 i = 0; i < 30; ++i) {
    // The 12 bytes from offset 17 of a hex record are zeroed in both copies: the first save still
    // holds the marks set in memory, the second holds the loader's zeros. The other 25 bytes must
    // match.
    std::memset(&again[4 + i * 37 + 17], 0, 12);
    std::memset(const_cast<unsigned char*>(&saved[4 + i * 37 + 17]), 0, 12);
  }
  EXPECT_EQ(again, saved);
}

TEST_F(MapFileTest, PlaceNamesFromTheMapsFolderComeFirst) {
  BuildMapInMemory();
  ASSERT_TRUE(SaveMapFile("demo.map"));
  // SaveMapFile has already written a names file next to the map, so "Two" can come only from the
  // MAPS folder. Three lines are needed because hex 10 uses name 2.
  WriteText("MAPS/sdemo.tst", "One\nTwo\nThree\n");
  EXPECT_EQ(LoadShowingBoxes("demo.map", 1), 1u);
  EXPECT_STREQ(GetPlaceName(1), "Two");
}

TEST_F(MapFileTest, AMissingPlaceNameFileIsToldAfterTheMapTypeAndTheMapLoadsWithoutNames) {
  BuildMapInMemory();
  // Without a names file the count is 0, and a hex that still refers to a name would have the map
  // refused for an index past the names.
  for (u32 i = 0; i < 30; ++i) gMap.hexes[i].name = kNoPlaceName;
  gMap.mapType = 2;
  ASSERT_TRUE(SaveMapFile("bare.map"));
  // The save has just written this file, so it must be removed to make it missing.
  std::filesystem::remove(root_ / "sbare.tst");
  EXPECT_EQ(LoadShowingBoxes("bare.map", 1), 2u);
  // The title left behind is that of the last box, which shows that the names message comes
  // second.
  EXPECT_STREQ(gDialogTitle, kNoNamesText);
  EXPECT_STREQ(gDlgOutText, kNoNamesText);
  EXPECT_EQ(gPlaceNameCount, 0u);
  EXPECT_EQ(gMap.mapType, 2);
}

TEST_F(MapFileTest, TileSetsUsedFollowTheHexesThatHaveTiles) {
  BuildMapInMemory();
  gMap.hexes[3].tile = 4;
  gMap.hexes[3].tileSet = 7;
  gMap.hexes[4].tile = 1;
  gMap.hexes[4].tileSet = 200;  // past the sets: marks nothing
  // A leftover flag with no hex behind it, which the recomputation must clear and not merely add
  // to.
  gMap.tileSetUsed[9] = 1;
  RecomputeTileSetsUsed();
  for (u32 set = 0; set < kTileSetCount; ++set) EXPECT_EQ(gMap.tileSetUsed[set], set == 7 ? 1 : 0) << set;
}

TEST(MapTileSets, RefusedWhenTheyCannotAllBeLoaded) {
  char names[3][4] = {"aa", "bb", "cc"};
  // The global table points into the local array, so the count goes back to 0 at the end to keep
  // later tests from following dead pointers.
  for (u32 i = 0; i < 3; ++i) gTileSetNames[i] = names[i];
  gTileSetCount = 3;
  MapData map;
  map.width = 2;
  map.height = 1;
  map.hexes.assign(2, HexRec{});
  for (HexRec& hex : map.hexes) hex.tile = kNoTile;
  EXPECT_TRUE(CheckMapTileSets(map)) << "no tiles, no sets";
  map.hexes[1].tile = 0;
  // Set 1 has a name here; what fails is that its used flag is still 0 while a hex draws from it.
  map.hexes[1].tileSet = 1;
  EXPECT_FALSE(CheckMapTileSets(map)) << "a hex with a tile of an unflagged set";
  map.hexes[1].tile = kNoTile;
  map.tileSetUsed[5] = 1;
  EXPECT_FALSE(CheckMapTileSets(map)) << "set 5 has no name";
  map.tileSetUsed[5] = 0;
  map.tileSetUsed[1] = 1;
  EXPECT_FALSE(CheckMapTileSets(map)) << "its tile files are not archived";
  for (u32 set = 0; set < 14; ++set) map.tileSetUsed[set] = 1;
  EXPECT_FALSE(CheckMapTileSets(map)) << "14 sets";
  gTileSetCount = 0;
}

// One way to damage a good file. The change is made to a fresh copy, so a refusal has a single
// cause.
struct BadMap {
  const char* what;
  void (*spoil)(std::vector<unsigned char>& bytes);
};

// Offset of the first hex record, after the 2-byte width and height. Inside a record the cases
// below use the name at 0, the tile set at 14 and the terrain at 15.
constexpr u32 kHex0 = 4;

// The values sit just past a limit where there is one: width 73 against a largest map of 72,
// terrain 37 against 0 to 36, name 3 against the three names 0 to 2. The cuts end the file inside
// the size, inside the hexes and one byte before the end.
const BadMap kBadMaps[] = {
    {"width 0", [](auto& b) { b[0] = 0; b[1] = 0; }},
    {"width 73", [](auto& b) { b[0] = 73; }},
    {"height 200", [](auto& b) { b[2] = 200; }},
    {"terrain 37", [](auto& b) { b[kHex0 + 15] = 37; }},
    {"tile set 98", [](auto& b) { b[kHex0 + 14] = 98; }},
    {"name past the names", [](auto& b) { b[kHex0] = 3; b[kHex0 + 1] = 0; }},
    {"map type 3", [](auto& b) { b[4 + 30 * 37 + 98] = 3; }},
    {"cut in the hexes", [](auto& b) { b.resize(4 + 37 * 10); }},
    {"cut before the tail", [](auto& b) { b.resize(b.size() - 1); }},
    {"cut in the size", [](auto& b) { b.resize(3); }},
};

TEST_F(MapFileTest, BadFilesAreRefusedAndTheLoadedMapStays) {
  BuildMapInMemory();
  ASSERT_TRUE(SaveMapFile("good.map"));
  ASSERT_EQ(LoadShowingBoxes("good.map", 1), 1u);
  // The pointer is kept, not the contents, so even swapping in an equal copy of the map would fail
  // the test.
  const HexRec* before = gMap.hexes;
  const auto good = ReadFile("good.map");
  for (const BadMap& bad : kBadMaps) {
    auto bytes = good;
    bad.spoil(bytes);
    WriteFile("bad.map", bytes);
    // A good names file with three lines makes sure that the map bytes are what gets refused, not
    // a lack of names.
    WriteText("sbad.tst", "a\nb\nc\n");
    EXPECT_EQ(LoadShowingBoxes("bad.map", 0), 0u) << "the caller tells the player: " << bad.what;
    EXPECT_EQ(gMap.hexes, before) << bad.what;
    EXPECT_EQ(gMap.width, 6) << bad.what;
    EXPECT_STREQ(gMapFileName, "good.map") << bad.what;
  }
  EXPECT_EQ(LoadShowingBoxes("missing.map", 0), 0u);
}

TEST(PlaceNameText, TwoReadersOfLinesAndTheirLimits) {
  // Covers a carriage return, a blank line, an overlong name and a last line without a line end.
  const std::string text = "Alpha\r\n\nA name that is far longer than twenty-nine\nlast";
  PlaceNameTable kept;
  ASSERT_TRUE(ParsePlaceNameText(reinterpret_cast<const u8*>(text.data()), text.size(), true, &kept));
  // Passing true keeps blank lines as empty names: "Alpha", "" and the long one cut to 29
  // characters.
  EXPECT_EQ(kept.count, 3u) << "the last line has no line end";
  EXPECT_STREQ(kept.bytes, "Alpha");
  EXPECT_STREQ(kept.bytes + kPlaceNameSize, "");
  EXPECT_EQ(std::strlen(kept.bytes + 2 * kPlaceNameSize), 29u);
  PlaceNameTable skipped;
  ASSERT_TRUE(ParsePlaceNameText(reinterpret_cast<const u8*>(text.data()), text.size(), false, &skipped));
  // Passing false drops the blank line, so the long name moves up to index 1.
  EXPECT_EQ(skipped.count, 2u);
  EXPECT_EQ(std::strncmp(skipped.bytes + kPlaceNameSize, "A name", 6), 0);

  std::string many;
  // One line more than the 100 names a table takes. Removing the last two characters below drops
  // exactly one line, and the text then fits.
  for (int i = 0; i < 101; ++i) many += "n\n";
  PlaceNameTable table;
  EXPECT_FALSE(ParsePlaceNameText(reinterpret_cast<const u8*>(many.data()), many.size(), true, &table));
  many.resize(many.size() - 2);
  EXPECT_TRUE(ParsePlaceNameText(reinterpret_cast<const u8*>(many.data()), many.size(), true, &table));
  EXPECT_EQ(table.count, 100u);
}

}  // namespace
