/*
 * Saves a small game with SaveScenarioFile, loads it back with LoadScenarioFile and checks the
 * bytes, the globals and the side files. BuildGame fills the shared globals before a test starts;
 * gSaveGame and gPlaceNamesInFile then select one of three forms: a scenario with its texts in
 * side files, a scenario that carries them, or a saved game with turn state and replays. The
 * refusal test spoils a good saved game at offsets taken from Layout and checks that the game in
 * memory stays as it was. The others cover campaign carry-over, lack of memory and failures told
 * in a message box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/startup.h"
#include "net/netgame_state.h"
#include "screens/deploy_state.h"
#include "world/hotseat.h"
#include "world/replay.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world_dialog_fixture.h"

namespace {

constexpr const char* kModule = "scenfile_test";
constexpr u16 kW = 8;
constexpr u16 kH = 6;

// The room may be larger than the text, so that the block can later take a longer one; text and
// terminator must fit in it.
char* HeapText(const char* text, u32 room) {
  auto* p = static_cast<char*>(MemCalloc(room, 1, __LINE__, kModule));
  std::strcpy(p, text);
  return p;
}

// A small game built in code: a map with names and special hexes, two sides with a few units,
// scenario settings inside every limit and reserved bytes that must survive.
void BuildGame() {
  gMap.width = kW;
  gMap.height = kH;
  gMap.hexes = static_cast<HexRec*>(MemCalloc(kW * kH, sizeof(HexRec), __LINE__, kModule));
  gMap.names = static_cast<char*>(MemCalloc(kMaxPlaceNames, kPlaceNameSize, __LINE__, kModule));
  for (u32 i = 0; i < u32{kW} * kH; ++i) {
    HexRec& hex = gMap.hexes[i];
    hex.name = kNoPlaceName;
    hex.tile = kNoTile;
    hex.tileSet = static_cast<u8>(i % 3);
    hex.terrain = static_cast<u8>(i % 28);
    // Owners run -1, 0, 1 along the hexes, so hex (0, 0) has owner -1 and hex (1, 0) has owner 0.
    // The startOwner checks after a load rely on this.
    hex.owner = static_cast<i8>(i % 3) - 1;
    hex.nation = kNoNation;
    hex.reserved[6] = 0xA5;
  }
  // Rows are 8 hexes wide, so index 9 is (1, 1), the single victory hex, and index 20 is (4, 2),
  // the single airfield. Later checks expect exactly one of each.
  gMap.hexes[9].victoryValue = 2;
  gMap.hexes[9].name = 1;
  gMap.hexes[20].terrain = kTerrainAirfield;
  std::strcpy(gMap.names, "Port Esk");
  std::strcpy(gMap.names + kPlaceNameSize, "Torv");
  gPlaceNameCount = 2;
  gMap.islandRangeModifier = 1;
  gMap.mapType = 2;

  gScenario = ScenarioRec{};
  gScenario.nations[0][0] = 14;
  gScenario.nations[0][1] = 28;
  gScenario.nationCount[0] = 1;
  gScenario.nationCount[1] = 1;
  gScenario.day = 9;
  gScenario.month = 2;
  gScenario.year = 41;
  gScenario.turns = 8;
  gScenario.turnsPerDay = 5;
  gScenario.night[0] = 1;
  gScenario.startGround = 2;
  gScenario.lossLimit[0] = 1000;
  gScenario.deployHexes[0][1] = {3, 4};
  gScenario.deployHexCount[1] = 1;
  gScenario.nameRaw = 0x12345678;  // a stored pointer: never written

  std::memset(gUnits, 0, sizeof gUnits);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      UnitRec& u = gUnits[slot][p];
      // Zeroed memory is not an empty link, because slot 0 is a real slot. The links therefore
      // need kNoSlot, or the blank units would seem tied to the unit in slot 0.
      u.equip = 0xFFFF;
      u.containerSlot = kNoSlot;
      u.capOfSlot = kNoSlot;
      for (u8& s : u.carriedSlot) s = kNoSlot;
      for (u8& s : u.capSlot) s = kNoSlot;
    }
  }
  struct Placed {
    u32 slot, player;
    u16 x, y;
  };
  // Slots 80 and 82 lie past the 80 core slots, so player 0 has two core and two auxiliary units
  // here, while both units of player 1 are core units.
  for (const Placed& at : {Placed{0, 0, 2, 2}, Placed{1, 0, 3, 2}, Placed{80, 0, 4, 4}, Placed{82, 0, 5, 4},
                           Placed{0, 1, 6, 1}, Placed{5, 1, 6, 3}}) {
    UnitRec& u = gUnits[at.slot][at.player];
    std::snprintf(u.name, sizeof u.name, "Unit %u of %u", at.slot, at.player);
    u.equip = 0;
    u.mountEquip = kNoEquip;
    u.embarkEquip = kNoEquip;
    u.strength = 10;
    u.x = at.x;
    u.y = at.y;
    u.slot = static_cast<u8>(at.slot);
    u.owner = static_cast<u8>(at.player);
    u.reserved201[16] = 0x5A;
    u.reserved70 = 7;
    u.ownName = 1;
  }
  gUnits[1][0].slot = 7;  // a wrong stored slot, repaired on load
  gUnits[80][0].owner = 3;  // a wrong stored owner, repaired on load too
  gUnits[0][1].equip = kCarrier;
  // An embarked unit whose transport id is bad is given the side's sea transport.
  gUnits[82][0].mode = kModeEmbarked;
  gUnits[82][0].embarkEquip = kNoEquip;
  gScenario.seaTransportEquip[0] = kSeaTransport;
  gScenario.airTransportEquip[0] = kAirTransport;
  for (PlayerRec& p : gPlayers) p = PlayerRec{};
  // The 84 is a wrong auxiliary count on purpose: the save recounts slots 80 and 82 and makes it
  // 2. Both sides are also marked hostile to player 2, who is not in the game, and the load must
  // clear that.
  gPlayers[0] = PlayerRec{1, 0, 0, 0, 0, 84, 2, {0, 1, 1, 0, 0, 0}, 0, 0};
  gPlayers[1] = PlayerRec{1, 0, 1, 1, 1, 0, 6, {1, 0, 1, 0, 0, 0}, 1, -1};
  std::memset(gDeployDone, 0, sizeof gDeployDone);
  gDeployDone[1] = 1;
  gScenarioName = HeapText("Straits of Torv", kScenarioTitleRoom);
  gScenarioDescription = HeapText("Two fleets meet in the straits.", 1024);
  gCurrentPlayer = 1;
  gViewingPlayer = 1;
  gGameTurn = 3;
  gWeather = 2;
  gGameMode = 1u << kModeScenarioGame;
  gScenarioNumber = 4;
  gCampaignIndex = 0;
  gCampaignSide = kNoCampaignSide;
  gPrestige[0] = 1500;
  gScore[1] = 77;
  std::strcpy(gHotSeatPasswords[0], "TORV");
}

class ScenarioFileTest : public WorldFolderTest {
 protected:
  void SetUp() override {
    WorldFolderTest::SetUp();
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    gNetworkGame = 0;
    gHotSeatOn = 0;
    BuildGame();
  }
  void TearDown() override {
    // A load can leave gReplayFile open on a file in the test's folder, so it is closed before the
    // base class tears down.
    CloseReplayFile();
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    WorldFolderTest::TearDown();
  }
  void SetFlags(u32 saveGame, u8 namesInFile) {
    // The tests use three pairs: 0, 0 puts texts and names in side files, 0, 1 keeps them inside
    // the scenario, and 1, 0 makes a saved game, which holds its place names even though the
    // second flag is 0.
    gSaveGame = saveGame;
    gPlaceNamesInFile = namesInFile;
  }
  // Saves to path and reads the bytes back.
  std::vector<unsigned char> SaveAndRead(const char* path, const std::string& rel) {
    EXPECT_EQ(SaveScenarioFile(path), 1);
    return ReadFile(rel);
  }
  // load F -> save A -> load A -> save B; A must equal B.
  std::vector<unsigned char> RoundTrip(const char* path, const std::string& rel) {
    // The first file is not compared, because the load repairs slots and owners and refills
    // ammunition and fuel. From A on there is nothing left to repair, so another load and save
    // must give the same bytes.
    const auto f = SaveAndRead(path, rel);
    EXPECT_EQ(LoadScenarioFile(path), 1);
    const auto a = SaveAndRead(path, rel);
    EXPECT_EQ(LoadScenarioFile(path), 1);
    const auto b = SaveAndRead(path, rel);
    EXPECT_EQ(a, b);
    return a;
  }
};

TEST_F(ScenarioFileTest, BuiltInScenarioHasNoNamesOrTextsAndUsesSideFiles) {
  const auto first = SaveAndRead("C:\\SCEN\\demo.scn", "SCEN/demo.scn");
  // The fixed part is 4 bytes of map size, 101 after the hexes, 10522 for the scenario block,
  // 261600 + 24 for the units and 108 for the players: 272359. The 48 hexes add 37 bytes each,
  // 1776 in all.
  EXPECT_EQ(first.size(), 272359u + 37u * kW * kH);
  // The end of a string literal lies past its terminator, so the title file must hold 16 bytes: 15
  // characters and the zero.
  EXPECT_EQ(ReadFile("SCEN/demo.tit"), std::vector<unsigned char>(std::begin("Straits of Torv"), std::end("Straits of Torv")));
  EXPECT_EQ(ReadFile("SCEN/demo.des").size(), std::strlen("Two fleets meet in the straits.") + 1);
  WriteText("SCEN/sdemo.tst", "Port Esk\n\nTorv\n");  // the empty line is skipped
  const auto a = RoundTrip("C:\\SCEN\\demo.scn", "SCEN/demo.scn");
  EXPECT_STREQ(GetPlaceName(1), "Torv");
  EXPECT_STREQ(gScenarioName, "Straits of Torv");
  EXPECT_GE(GetMemBlockSize(gScenarioName), kScenarioTitleRoom) << "the editor writes up to 127 characters";
  EXPECT_STREQ(gScenarioDescription, "Two fleets meet in the straits.");
  // What the load does on purpose.
  EXPECT_EQ(GetHex(0, 0)->startOwner, GetHex(0, 0)->owner);
  EXPECT_EQ(GetHex(1, 0)->startOwner, 0);
  EXPECT_EQ(+gUnits[1][0].slot, 1) << "a wrong stored slot is repaired";
  EXPECT_EQ(gUnits[80][0].owner, 0) << "a wrong stored owner is repaired";
  EXPECT_EQ(gUnits[0][0].ammo, 6) << "ammunition refilled";
  EXPECT_EQ(gUnits[0][1].fuel, 90) << "fuel refilled";
  EXPECT_EQ(+gUnits[82][0].embarkEquip, kSeaTransport);
  ASSERT_NE(GetCurEquip(&gUnits[82][0]), nullptr);
  EXPECT_EQ(GetCurEquip(&gUnits[82][0])->unitClass, kClassSeaTransport);
  EXPECT_EQ(GetUnitAtHex(2, 2, kLayerGround), &gUnits[0][0]) << "the unit map is rebuilt";
  // Player 2 was built as a blank record. The load hands it to the computer and clears the hostile
  // marks that both sides had set against it.
  EXPECT_EQ(+gPlayers[2].computer, 1u);
  EXPECT_EQ(gPlayers[0].hostile[2], 0);
  EXPECT_EQ(gPlayers[1].hostile[2], 0);
  EXPECT_EQ(gScore[1], 0u);
  // The game was built on turn 3, but a scenario, unlike a saved game, starts again at turn 0, and
  // night[0] is set.
  EXPECT_EQ(gSunOutYN, 0u) << "turn 0 is a night turn";
  EXPECT_EQ(gGroundCondition, 2u);
  EXPECT_EQ(gVictoryHexCount, 1);
  EXPECT_EQ(+gVictoryHexes[0].x, 1);
  EXPECT_EQ(+gVictoryHexes[0].y, 1);
  EXPECT_EQ(+gVictoryHexes[1].x, +kNoHexEntry);
  EXPECT_EQ(gAirfieldCount, 1);
  // What the save does on purpose: the auxiliary count of players 0 and 1 is recounted.
  EXPECT_EQ(gPlayers[0].auxSlots, 2);
  EXPECT_EQ(gPlayers[1].auxSlots, 0);
  // Reserved bytes and the stored pointer fields.
  EXPECT_EQ(GetHex(3, 2)->reserved[6], 0xA5);
  EXPECT_EQ(gUnits[82][0].reserved201[16], 0x5A);
  EXPECT_EQ(gUnits[82][0].reserved70, 7);
  // This form has no names in the file, so the block follows 4 bytes of map size, 1776 bytes of
  // hexes and 101 bytes: offset 1881.
  const u32 blockAt = 4 + 37u * kW * kH + 101;
  u32 storedName = 0xFFFFFFFF;
  std::memcpy(&storedName, &a[blockAt + offsetof(ScenarioRec, nameRaw)], 4);
  EXPECT_EQ(storedName, 0u);
  // Every present player starts with an empty replay.
  EXPECT_EQ(ReadFile("player0.rep"), std::vector<unsigned char>({8, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(ReadFile("player1.rep").size(), 8u);
  EXPECT_TRUE(ReadFile("player2.rep").empty());
}

TEST_F(ScenarioFileTest, DeveloperModeWritesTheUnitReport) {
  // With gDebugMode set, the save also writes a .nfo report beside the scenario. Units with a name
  // of their own are listed as renamed; the unit in slot 80 has ownName cleared and so appears
  // under its type name.
  gDebugMode = 1;
  gUnits[80][0].ownName = 0;
  SaveAndRead("C:\\SCEN\\demo.scn", "SCEN/demo.scn");
  gDebugMode = 0;
  const auto bytes = ReadFile("SCEN/demo.nfo");
  const std::string report(bytes.begin(), bytes.end());
  EXPECT_NE(report.find("Name                           x ,y   Ent  Exp  Strength\n"), std::string::npos) << report;
  EXPECT_NE(report.find("*Renamed:Unit 0 of 0                    2 ,2   0   0   10\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nType 0                         4 ,4   0   0   10\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Vic Hexes\n\n====="), std::string::npos);
  EXPECT_NE(report.find("1, 1    Value: 2\n"), std::string::npos);
}

TEST_F(ScenarioFileTest, SpecialHexListsHoldFortyNineAndKeepTheirEndMark) {
  for (u32 i = 0; i < u32{kW} * kH; ++i) gMap.hexes[i] = HexRec{};
  for (u32 i = 0; i < 48; ++i) {
    gMap.hexes[i].victoryValue = 1;
    gMap.hexes[i].terrain = i % 2 == 0 ? kTerrainAirfield : kTerrainAirbase;
  }
  BuildVictoryHexList();
  BuildAirfieldList();
  EXPECT_EQ(gVictoryHexCount, 48);
  // Columns outer, rows inner: hex 8 is (0, 1), the second entry.
  EXPECT_EQ(+gVictoryHexes[1].x, 0);
  EXPECT_EQ(+gVictoryHexes[1].y, 1);
  std::vector<HexRec> big(72 * 60);
  for (HexRec& hex : big) {
    hex.victoryValue = 3;
    hex.terrain = kTerrainAirfield;
  }
  // The map borrows the vector's hexes for a while. The heap block and the real size must be put
  // back before the vector goes out of scope, or gMap would point at freed memory.
  HexRec* own = gMap.hexes;
  gMap.hexes = big.data();
  gMap.width = 72;
  gMap.height = 60;
  BuildVictoryHexList();
  BuildAirfieldList();
  // The map offers 72 * 60 = 4320 matching hexes, but the lists stop at 49 entries, so that index
  // 49 is left for the end mark.
  EXPECT_EQ(gVictoryHexCount, 49);
  EXPECT_EQ(gAirfieldCount, 49);
  EXPECT_EQ(+gVictoryHexes[49].x, +kNoHexEntry);
  EXPECT_EQ(+gAirfieldList[49].y, +kNoHexEntry);
  gMap.hexes = own;
  gMap.width = kW;
  gMap.height = kH;
}

TEST_F(ScenarioFileTest, MissingSideFilesGiveEmptyTexts) {
  SaveAndRead("C:\\SCEN\\demo.scn", "SCEN/demo.scn");
  std::filesystem::remove(root_ / "SCEN" / "demo.des");
  std::filesystem::remove(root_ / "SCEN" / "demo.tit");
  // A side file that is gone does not fail the load: both texts must still be non-null afterwards.
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\demo.scn"), 1);
  ASSERT_NE(gScenarioDescription, nullptr);
  ASSERT_NE(gScenarioName, nullptr);
  EXPECT_EQ(gPlaceNameCount, 0u) << "no .tst: no names";
}

TEST_F(ScenarioFileTest, PlayersScenarioCarriesItsNamesAndTexts) {
  SetFlags(0, 1);
  const auto a = RoundTrip("C:\\SAVE\\mine.scn", "SAVE/mine.scn");
  // 15 + 31 characters and 4 further bytes make 50. The names add a 4-byte count and two entries
  // of 30 bytes.
  const u32 texts = std::strlen("Straits of Torv") + std::strlen("Two fleets meet in the straits.") + 4;
  EXPECT_EQ(a.size(), 272359u + 37u * kW * kH + 4 + 2 * 30 + texts);
  EXPECT_STREQ(GetPlaceName(0), "Port Esk");
  EXPECT_STREQ(gScenarioName, "Straits of Torv");
  EXPECT_FALSE(std::filesystem::exists(root_ / "SAVE" / "mine.tit"));
}

TEST_F(ScenarioFileTest, SavedGameKeepsTheTurnStateAndReplays) {
  SetFlags(1, 0);
  gPlayers[1].computer = 0;  // two humans: every turn is recorded
  WriteFile("player0.rep", {20, 0, 0, 0, 18, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 8, 0, 0, 0, 1, 0, 0, 0});
  // player1.rep is missing: it is saved as an empty replay.
  gCurrentPlayer = 0;
  // The save runs while this file is open for appending. It must still store the replay's contents
  // and leave recording switched on.
  gReplayFile = OpenGameFile("c:\\player0.rep", "ab");
  ASSERT_NE(gReplayFile, nullptr);
  const auto first = SaveAndRead("C:\\SAVE\\game.svg", "SAVE/game.svg");
  ASSERT_NE(gReplayFile, nullptr) << "recording goes on after the save";
  CloseReplayFile();
  // With both replay files gone and the turn and weather overwritten below, the values checked
  // after the load can come from nowhere but the saved game.
  std::filesystem::remove(root_ / "player0.rep");
  std::filesystem::remove(root_ / "player1.rep");

  gGameTurn = 0;
  gWeather = 0;
  gSideBarsOn = 0;
  ASSERT_EQ(LoadScenarioFile("C:\\SAVE\\game.svg"), 1);
  EXPECT_EQ(gGameTurn, 3);
  EXPECT_EQ(gWeather, 2);
  EXPECT_EQ(gCurrentPlayer, 0);
  EXPECT_EQ(gPrestige[0], 1500);
  EXPECT_EQ(gSideBarsOn, 0u) << "the saved side-bar setting is read and dropped";
  // The clear password of the file is held as a digest once the game is loaded.
  EXPECT_TRUE(IsMarkedPasswordYN(gHotSeatPasswords[0]));
  EXPECT_TRUE(HotSeatPasswordMatchesYN(gHotSeatPasswords[0], "torv"));
  // The string is built from the whole array, not up to the first zero, so a remnant of the clear
  // password behind the digest would be found as well.
  EXPECT_EQ(std::string(gHotSeatPasswords[0], sizeof gHotSeatPasswords[0]).find("TORV"), std::string::npos);
  EXPECT_STREQ(GetPlaceName(1), "Torv");
  EXPECT_EQ(gScenarioName, nullptr) << "a saved game has no texts";
  EXPECT_EQ(ReadFile("player0.rep").size(), 28u);
  EXPECT_EQ(ReadFile("player1.rep"), std::vector<unsigned char>({8, 0, 0, 0, 1, 0, 0, 0}));
  ASSERT_NE(gReplayFile, nullptr) << "the open replay is reopened for appending";
  CloseReplayFile();
  // The earlier save still held the clear password and the unrepaired units, so the comparison
  // starts from a save made after a load.
  const auto a = SaveAndRead("C:\\SAVE\\game.svg", "SAVE/game.svg");
  ASSERT_EQ(LoadScenarioFile("C:\\SAVE\\game.svg"), 1);
  CloseReplayFile();
  const auto b = SaveAndRead("C:\\SAVE\\game.svg", "SAVE/game.svg");
  EXPECT_EQ(a, b);
  // After the state come 2 bytes, then 5 bytes in front of each replay: one for the player and
  // four for the size. Player 0 has 28 bytes, a record of 20 and one of 8; player 1 has the empty
  // replay of 8.
  EXPECT_EQ(a.size(), 272359u + 37u * kW * kH + 4 + 60 + 11844 + 2 + (5 + 28) + (5 + 8));
}

// ---- Refusals ----

struct Layout {
  // Offsets into a saved game of this 8 by 6 map with two place names: width and height take 2
  // bytes each and the name count 4, so the names start at 8 and the hexes at 68. The tail is then
  // at 68 + 1776 = 1844 and the block at 1945. Later members are computed from earlier ones and
  // are initialised in declaration order, so that order must stay.
  u32 names = 8;
  u32 hexes = 8 + 2 * 30;
  u32 tail = hexes + 37 * kW * kH;
  u32 block = tail + 101;
  u32 units = block + 10522;
  u32 players = units + 261600 + 24;
  u32 state = players + 108;
  u32 replays = state + 11844;
  // Records lie slot by slot with the six players side by side: slot 1 of player 0 is 6 * 218 =
  // 1308 bytes after slot 0 of player 0.
  u32 Unit(u32 slot, u32 player) const { return units + (slot * 6 + player) * 218; }
};

struct BadFile {
  // Names the spoiled field in the failure message, since the whole table runs in one loop.
  const char* what;
  std::function<void(std::vector<unsigned char>&, const Layout&)> spoil;
};

// Copies through memcpy because the offsets may be odd, as in a unit's equipment at 41.
void Put16(std::vector<unsigned char>& b, u32 at, u16 v) { std::memcpy(&b[at], &v, 2); }

// An entry spoils one thing in a fresh copy of the good file, often by the smallest step past a
// limit: with 8 turns the current turn becomes 9, and with two names a hex refers to name 2. The
// game mode is a bit mask that needs exactly one bit, so both 0 and 3 are refused. The cuts end
// the file within one section after another, down to a last replay that is one byte short.
std::vector<BadFile> BadSavedGames() {
  using B = std::vector<unsigned char>;
  using L = Layout;
  return {
      {"width 0", [](B& b, const L&) { Put16(b, 0, 0); }},
      {"height 73", [](B& b, const L&) { Put16(b, 2, 73); }},
      {"101 names", [](B& b, const L&) { b[4] = 101; }},
      {"terrain 37", [](B& b, const L& l) { b[l.hexes + 15] = 37; }},
      {"tile set 98", [](B& b, const L& l) { b[l.hexes + 14] = 98; }},
      {"name past the names", [](B& b, const L& l) { Put16(b, l.hexes, 2); }},
      {"map type 3", [](B& b, const L& l) { b[l.tail + 100] = 3; }},
      {"31 turns", [](B& b, const L& l) { b[l.block + 72] = 31; }},
      {"6 nations", [](B& b, const L& l) { b[l.block + 30] = 6; }},
      {"nation 31", [](B& b, const L& l) { b[l.block + 0] = 31; }},
      {"200 deploy hexes", [](B& b, const L& l) { b[l.block + 10425] = 200; }},
      {"climate 8", [](B& b, const L& l) { b[l.block + 68] = 8; }},
      {"month 0", [](B& b, const L& l) { b[l.block + 70] = 0; }},
      {"month 13", [](B& b, const L& l) { b[l.block + 70] = 13; }},
      {"ground 3", [](B& b, const L& l) { b[l.block + 10452] = 3; }},
      {"first player 2", [](B& b, const L& l) { b[l.block + 10431] = 2; }},
      {"equipment past the table", [](B& b, const L& l) { Put16(b, l.Unit(0, 0) + 41, kTestEquipCount); }},
      {"organic transport past the table", [](B& b, const L& l) { Put16(b, l.Unit(1, 0) + 43, 5000); }},
      {"21 carriers",
       [](B& b, const L& l) {
         // Slots 100 to 120 are the 21 records of the label. They are turned into carriers of
         // player 1 at hex (1, 1), next to the one this player already has in slot 0.
         for (u32 slot = 100; slot < 121; ++slot) {
           const u32 at = l.Unit(slot, 1);
           Put16(b, at + 41, kCarrier);
           b[at + 55] = 5;
           b[at + 71] = 0;
           Put16(b, at + 51, 1);
           Put16(b, at + 53, 1);
           b[at + 191] = 1;
         }
       }},
      {"unit mode 3", [](B& b, const L& l) { b[l.Unit(0, 0) + 58] = 3; }},
      {"unit off the map edge", [](B& b, const L& l) { Put16(b, l.Unit(0, 0) + 51, kW); }},
      {"carried slot 200", [](B& b, const L& l) { b[l.Unit(0, 1) + 112] = 200; }},
      {"cap owner 6", [](B& b, const L& l) { b[l.Unit(0, 1) + 160] = 3; b[l.Unit(0, 1) + 167] = 6; }},
      {"container slot 254", [](B& b, const L& l) { b[l.Unit(5, 1) + 178] = 254; }},
      {"81 core slots", [](B& b, const L& l) { b[l.players + 9] = 81; }},
      {"121 aux slots", [](B& b, const L& l) { b[l.players + 18 + 8] = 121; }},
      {"player on turn 6", [](B& b, const L& l) { b[l.state + 0] = 6; }},
      {"viewing player 6", [](B& b, const L& l) { b[l.state + 8882] = 6; }},
      {"turn past the turns", [](B& b, const L& l) { b[l.state + 47] = 9; }},
      {"scenario number 32", [](B& b, const L& l) { Put16(b, l.state + 45, 32); }},
      {"campaign 10", [](B& b, const L& l) { Put16(b, l.state + 11801, 10); }},
      {"no game mode", [](B& b, const L& l) { std::memset(&b[l.state + 8895], 0, 4); }},
      {"two game modes", [](B& b, const L& l) { b[l.state + 8895] = 3; }},
      {"map editor mode", [](B& b, const L& l) { b[l.state + 8895] = 1 << 6; }},
      {"weather 4", [](B& b, const L& l) { b[l.state + 34] = 4; }},
      {"precipitation 4", [](B& b, const L& l) { b[l.state + 30] = 4; }},
      {"wetness 6", [](B& b, const L& l) { b[l.state + 40] = 6; }},
      {"winner 6", [](B& b, const L& l) { b[l.state + 463] = 6; }},
      {"winner 253", [](B& b, const L& l) { b[l.state + 463] = 253; }},
      {"starting weather 4", [](B& b, const L& l) { b[l.block + 67] = 4; }},
      {"hex owner 6", [](B& b, const L& l) { b[l.hexes + 4] = 6; }},
      {"hex owner -3", [](B& b, const L& l) { b[l.hexes + 4] = 0xFD; }},
      {"hex nation 31", [](B& b, const L& l) { b[l.hexes + 16] = 31; }},
      {"50 victory hexes", [](B& b, const L& l) { b[l.state + 449] = 50; }},
      {"50 airfields", [](B& b, const L& l) { b[l.state + 450] = 50; }},
      {"replay size past the end", [](B& b, const L& l) { b[l.replays + 6] = 0xFF; }},
      {"replay of the wrong player", [](B& b, const L& l) { b[l.replays + 2] = 0; }},
      {"open replay player 6", [](B& b, const L& l) { b[l.replays + 1] = 6; }},
      {"cut in the names", [](B& b, const L& l) { b.resize(l.names + 10); }},
      {"cut in the hexes", [](B& b, const L& l) { b.resize(l.hexes + 100); }},
      {"cut in the block", [](B& b, const L& l) { b.resize(l.block + 5000); }},
      {"cut in the units", [](B& b, const L& l) { b.resize(l.units + 100000); }},
      {"cut in the players", [](B& b, const L& l) { b.resize(l.players + 17); }},
      {"cut in the state", [](B& b, const L& l) { b.resize(l.state + 11843); }},
      {"cut before the replays", [](B& b, const L& l) { b.resize(l.replays); }},
      {"cut in a replay", [](B& b, const L&) { b.resize(b.size() - 1); }},
  };
}

TEST_F(ScenarioFileTest, BadSavedGamesAreRefusedAndTheGameStays) {
  SetFlags(1, 0);
  WriteFile("player0.rep", {8, 0, 0, 0, 1, 0, 0, 0});
  const auto good = SaveAndRead("C:\\SAVE\\good.svg", "SAVE/good.svg");
  ASSERT_EQ(LoadScenarioFile("C:\\SAVE\\good.svg"), 1);
  // The snapshot is taken after a good load, so repairs are already part of it. Comparing the hex
  // pointer, and not just the contents, shows that a refused file does not even replace the map
  // block. One snapshot serves the whole loop, so a change that slipped through would also show in
  // the entries that follow.
  const HexRec* hexesBefore = gMap.hexes;
  const std::vector<unsigned char> unitsBefore(reinterpret_cast<const u8*>(gUnits),
                                               reinterpret_cast<const u8*>(gUnits) + sizeof gUnits);
  const ScenarioRec scenarioBefore = gScenario;
  const Layout layout;
  for (const BadFile& bad : BadSavedGames()) {
    auto bytes = good;
    bad.spoil(bytes, layout);
    WriteFile("SAVE/bad.svg", bytes);
    EXPECT_EQ(LoadScenarioFile("C:\\SAVE\\bad.svg"), 0) << bad.what;
    EXPECT_EQ(gMap.hexes, hexesBefore) << bad.what;
    EXPECT_EQ(std::memcmp(gUnits, unitsBefore.data(), sizeof gUnits), 0) << bad.what;
    EXPECT_EQ(std::memcmp(&gScenario, &scenarioBefore, sizeof gScenario), 0) << bad.what;
    EXPECT_EQ(gGameTurn, 3) << bad.what;
    EXPECT_STREQ(gScenarioFileName, "C:\\SAVE\\good.svg") << bad.what;
  }
}

TEST_F(ScenarioFileTest, NamesAndPasswordsWithoutTerminatorAreEnded) {
  SetFlags(1, 0);
  const Layout l;
  auto bytes = SaveAndRead("C:\\SAVE\\g.svg", "SAVE/g.svg");
  // Text without a terminator is cut, not refused. The 30 bytes fill the first name entry
  // completely; without the cut, reading it would run on into "Torv". One byte of each field goes
  // to the zero, which leaves 29, 19 and 39 characters.
  std::memset(&bytes[l.names], 'x', 30);
  std::memset(&bytes[l.state + 11804], 'P', 20);
  std::memset(&bytes[l.Unit(0, 0)], 'u', 40);
  WriteFile("SAVE/g.svg", bytes);
  ASSERT_EQ(LoadScenarioFile("C:\\SAVE\\g.svg"), 1);
  EXPECT_EQ(std::strlen(GetPlaceName(0)), 29u);
  // The clear entry was ended at 19 characters, then held as its digest.
  EXPECT_EQ(gHotSeatPasswords[0][19], '\0');
  EXPECT_TRUE(HotSeatPasswordMatchesYN(gHotSeatPasswords[0], std::string(19, 'p').c_str()));
  EXPECT_EQ(std::strlen(gUnits[0][0].name), 39u);
}

TEST_F(ScenarioFileTest, CampaignContinuationKeepsTheHumanSidesCoreUnits) {
  // The next scenario's file: player 0 has its own core units, one of them embarked.
  gUnits[0][0].mode = kModeEmbarked;
  gUnits[0][0].embarkEquip = kSeaTransport;
  // The pool is written as 2. Dropping the embarked unit in slot 0 gives one transport back, so 3
  // is expected. Slot 82 is embarked too, but it is not a core unit and returns none.
  gScenario.seaTransports[0] = 2;
  gScenario.startWeather = kWeatherRain;
  gScenario.startWeatherDays = 4;
  SaveAndRead("C:\\SCEN\\next.scn", "SCEN/next.scn");
  gWeather = kWeatherClear;
  gPrecipKind = 0;
  // The units the player brings from the previous scenario.
  for (u32 slot = 0; slot < kCoreSlotCount; ++slot) gUnits[slot][0].strength = 0;
  UnitRec& veteran = gUnits[3][0];
  veteran = gUnits[1][0];
  veteran.slot = 3;
  veteran.strength = 4;
  veteran.fuel = 0;
  veteran.ammo = 0;
  veteran.entrench = 3;
  veteran.experience = 55;
  veteran.containerSlot = 9;
  veteran.containerOwner = 0;
  gGameMode = 1u << kModeCampaign;
  // The campaign begins with scenario 0 and the load is for scenario 4, so units are brought along
  // from an earlier scenario.
  gCampaigns[0].firstScenario = 0;
  gCampaignIndex = 0;
  gScenarioNumber = 4;
  gCampaignSide = 0;
  gCurrentPlayer = 0;
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\next.scn"), 1);
  EXPECT_EQ(gUnits[0][0].strength, 0) << "the file's own core units of the side are dropped";
  EXPECT_EQ(gScenario.seaTransports[0], 3) << "their transports went back to the pool";
  const UnitRec& kept = gUnits[3][0];
  EXPECT_EQ(kept.strength, 10) << "raised to full strength";
  EXPECT_EQ(kept.offMap, 1);
  EXPECT_EQ(kept.entrench, 0);
  EXPECT_EQ(kept.experience, 55);
  EXPECT_EQ(kept.ammo, 6);
  // The old link to slot 9 belonged to the previous scenario, where that slot could hold another
  // unit; it must not be carried over.
  EXPECT_EQ(kept.containerSlot, kNoSlot);
  EXPECT_EQ(gUnits[0][1].strength, 10) << "the other side comes from the file";
  EXPECT_EQ(+gPlayers[0].computer, 0u);
  EXPECT_EQ(+gPlayers[1].computer, 1u);
  EXPECT_EQ(gPrecipKind, kWeatherRain) << "the next scenario opens in its own starting weather";
  EXPECT_EQ(gWeather, kWeatherOvercast);
  gGameMode = 1u << kModeScenarioGame;
}

TEST_F(ScenarioFileTest, CampaignContinuationControllersGiveWayToHotSeatAndNetworkGames) {
  SaveAndRead("C:\\SCEN\\next.scn", "SCEN/next.scn");
  gGameMode = 1u << kModeCampaign;
  gCampaigns[0].firstScenario = 0;
  gCampaignIndex = 0;
  gScenarioNumber = 4;
  struct Case {
    u8 hotSeat, network, campaignSide;
    u32 computer0, computer1;
  };
  // The campaign rule alone would give 0, 1 in the third row and 1, 0 in the fourth. The expected
  // 0, 0 shows that the hot-seat and network rules are applied after it.
  const Case cases[] = {
      {0, 0, 0, 0, 1},  // the campaign side is human, the other side the computer
      {0, 0, 1, 1, 0},
      {1, 0, 0, 0, 0},  // a hot-seat game makes both sides human after the campaign rule
      {0, 1, 1, 0, 0},  // so does a network game
  };
  for (const Case& c : cases) {
    gHotSeatOn = c.hotSeat;
    gNetworkGame = c.network;
    gCampaignSide = c.campaignSide;
    gCurrentPlayer = c.campaignSide;
    ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\next.scn"), 1);
    EXPECT_EQ(+gPlayers[0].computer, c.computer0) << "hot seat " << +c.hotSeat << ", network " << +c.network;
    EXPECT_EQ(+gPlayers[1].computer, c.computer1) << "hot seat " << +c.hotSeat << ", network " << +c.network;
    EXPECT_EQ(+gPlayers[2].computer, 1u);
  }
  gGameMode = 1u << kModeScenarioGame;
}

struct FatalEnding {
  std::string message;
};

// Throwing leaves LoadScenarioFile at the point of the fatal error, so the test can catch the
// message and go on.
void ThrowFatal(const char* message) { throw FatalEnding{message}; }

TEST_F(ScenarioFileTest, APlaceNameTableThatCannotBeMadeEndsTheLoadOutOfMemory) {
  SaveAndRead("C:\\SCEN\\demo.scn", "SCEN/demo.scn");
  // A heap with room for the hexes but not for the 3,000-byte name table.
  ShutDownHeap();
  // Shutting down the heap took away the blocks that the map and the two texts pointed to. The
  // pointers are cleared so that the load does not touch them, and the file had to be saved while
  // the old heap was still there.
  gMap = MapRec{};
  gScenarioName = nullptr;
  gScenarioDescription = nullptr;
  ASSERT_TRUE(InitHeap(2600));
  gFatalErrorTestHook = &ThrowFatal;
  // Stays empty if the load returns normally, which makes the comparison below fail.
  std::string message;
  try {
    LoadScenarioFile("C:\\SCEN\\demo.scn");
  } catch (const FatalEnding& ending) {
    message = ending.message;
  }
  gFatalErrorTestHook = nullptr;
  EXPECT_EQ(message, "Out of memory.\n");
}

char kSaveFailedTitle[] = "Unavailable";
char kSaveFailedText[] = "The file could not be written.";

// The saves that tell the player of a failure, with the message box up.
class ScenarioSaveBoxTest : public ScenarioFileTest {
 protected:
  void SetUp() override {
    ScenarioFileTest::SetUp();
    dialogs_.Open();
    // These entries hold the title and the text of the box for a failed save. TearDown sets them
    // back to null and closes the dialogs before the base class, the reverse of the order here.
    gTempText[59] = kSaveFailedTitle;
    gTempText[68] = kSaveFailedText;
  }
  void TearDown() override {
    gTempText[59] = gTempText[68] = nullptr;
    gDebugMode = 0;
    dialogs_.Close();
    ScenarioFileTest::TearDown();
  }
  // Saves to path; the number of message boxes the save showed.
  static u32 SaveShowingBoxes(const char* path, int expected) {
    // The return value is checked inside the call, so one helper covers both what the save reports
    // and how many boxes it shows.
    return worldfix::HeadlessDialogs::BoxesShownBy([&] { EXPECT_EQ(SaveScenarioFile(path), expected) << path; });
  }

  worldfix::HeadlessDialogs dialogs_;
};

TEST_F(ScenarioSaveBoxTest, SaveThatCannotBeWrittenIsReportedAndLeavesTheOldFile) {
  SetFlags(0, 1);
  const auto old = SaveAndRead("C:\\SAVE\\keep.scn", "SAVE/keep.scn");
  // A folder where the file should go cannot be replaced by the save.
  std::filesystem::create_directories(root_ / "SAVE" / "busy.scn");
  // The file inside keeps the folder from being empty, so it cannot simply be replaced, and it
  // shows afterwards that the failed save left the folder alone.
  WriteText("SAVE/busy.scn/inside", "x");
  EXPECT_EQ(SaveShowingBoxes("C:\\SAVE\\busy.scn", 0), 1u);
  EXPECT_STREQ(gDialogTitle, kSaveFailedTitle);
  EXPECT_STREQ(gDlgOutText, kSaveFailedText);
  EXPECT_TRUE(std::filesystem::exists(root_ / "SAVE" / "busy.scn" / "inside"));
  std::filesystem::permissions(root_ / "SAVE", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Some accounts, such as root, may write in spite of the permission bits. The save is then
  // skipped, because it would succeed and overwrite keep.scn.
  const bool enforced = ::access((root_ / "SAVE").c_str(), W_OK) != 0;
  gGameTurn = 5;
  if (enforced) {
    EXPECT_EQ(SaveShowingBoxes("C:\\SAVE\\keep.scn", 0), 1u);
  }
  // Write permission comes back before the test ends, so that the files in the folder can be
  // removed again.
  std::filesystem::permissions(root_ / "SAVE", std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile("SAVE/keep.scn"), old);
}

TEST_F(ScenarioSaveBoxTest, AReportThatCannotBeWrittenIsToldAndTheSaveStands) {
  gDebugMode = 1;
  // A folder stands where the report should go. The scenario itself is written, so the save still
  // returns 1 and the box speaks of the .nfo file alone.
  std::filesystem::create_directories(root_ / "SCEN" / "demo.nfo" / "busy");
  EXPECT_EQ(SaveShowingBoxes("C:\\SCEN\\demo.scn", 1), 1u);
  EXPECT_STREQ(gDialogTitle, "Error");
  EXPECT_STREQ(gDlgOutText, "Cant save the nfo file.");
  EXPECT_FALSE(ReadFile("SCEN/demo.scn").empty());
  gDebugMode = 0;
  EXPECT_EQ(SaveShowingBoxes("C:\\SCEN\\demo.scn", 1), 0u) << "no report outside developer mode";
}

}  // namespace
