/*
 * Checks the game-event records in both directions. Writers run inside CaptureRecords, which hands
 * back the bytes they put in the replay file, and those bytes are compared with hand-built layouts
 * or fed to Apply, after which the tests look at the game state that results. Captured records
 * start with a length field that Wire strips before Apply, while hand-made wire records are built
 * without one. The round-trip tests save a state, wipe the live tables and apply the records to
 * get it back. The units, hexes, players and counters are globals shared with the code under test,
 * so each step starts from what the step before left there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "ai/ai_state.h"
#include "engine/texts.h"
#include "world/availability.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/hexgrid.h"
#include "world/movestate.h"
#include "event_fixture.h"
#include "world_dialog_fixture.h"

namespace {

using eventfix::Builder;
using eventfix::Bytes;
using eventfix::CaptureRecords;
using eventfix::Wire;

class EventRecords : public eventfix::EventState {};

// Builder copies the value as it lies in memory, so the bytes come out low byte first on a
// little-endian host, which is what the expected byte lists assume.
Bytes Le32(u32 v) { return Builder{}.Add(v).bytes; }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Points go in with the end first and the start last, and gMovePathLength counts steps, not
// points: {{5, 4}, {4, 4}} is one step from (4,4) to (5,4). At least one point is needed, since an
// empty list would wrap the length round to the largest u32.
void SetPath(std::initializer_list<MovePathEntryRec> points) {
  gMovePathLength = static_cast<u32>(points.size()) - 1;
  u32 i = 0;
  for (const MovePathEntryRec& p : points) gMovePath[i++] = p;
}

// Builds the file form. The length counts itself and the type as well as the payload, so a
// draw-map record with its four payload bytes has length 12 and an end-combat record with no
// payload has length 8.
Bytes Record(u32 type, const Bytes& payload) {
  return Cat({Le32(static_cast<u32>(8 + payload.size())), Le32(type), payload});
}

TEST_F(EventRecords, EachWriterBuildsItsLayout) {
  // Index 35 on the 10-wide map is hex (5,3), the one the replace-hex case records. The first and
  // last captured flags are set and the middle ones left zero, so a lost or shifted byte shows.
  HexRec& hex = hexes_[3 * 10 + 5];
  hex.bombed = 1;
  hex.owner = 1;
  hex.captured[0] = 1;
  hex.captured[5] = 1;
  hex.nation = 28;
  // These six bytes pass into the update-combat record in this order. The last two are one 16-bit
  // value, 0x1234, stored low byte first.
  static constexpr u8 kResult[6] = {3, 1, 2, 0, 0x34, 0x12};
  // write is a plain function pointer, so the lambdas cannot capture and reach the battle through
  // the globals. They run later, one at a time, inside CaptureRecords, which opens a new file for
  // each.
  struct Case {
    const char* what;
    void (*write)();
    Bytes expected;
  };
  // A unit is named by player first and slot second, although gUnits is indexed by slot first. The
  // container and cap records also name the ship before the plane, while their writers take the
  // plane first: adding fighter 3 to battleship 2 gives {0, 2, 0, 3, 1}, with the cap direction
  // last. Builder takes the width of each field from the argument's type, hence the explicit u16
  // around constants and numbers.
  const Case cases[] = {
      {"update unit", [] { RecordUpdateUnit(2, 0); },
       Record(kRecUpdateUnit, Cat({{0, 2}, Builder{}.Add(u16{kBattleship}).Add(kNoEquip).Add(kNoEquip).Add(u16{6}).Add(u16{4}).bytes,
                                    {10, 0, 0, 0, 0, 0, 0}}))},
      {"add to container", [] { RecordAddToContainer(&gUnits[1][0], &gUnits[0][0]); },
       Record(kRecAddToContainer, {0, 0, 0, 1})},
      {"delete from container", [] { RecordDeleteFromContainer(&gUnits[1][0]); }, Record(kRecDeleteFromContainer, {0, 1})},
      {"add to cap", [] { RecordAddToCap(&gUnits[3][0], &gUnits[2][0]); }, Record(kRecAddToCap, {0, 2, 0, 3, 1})},
      {"delete from cap", [] { RecordDeleteFromCap(&gUnits[3][0]); }, Record(kRecDeleteFromCap, {0, 3})},
      {"move", [] { SetPath({{5, 4}, {4, 4}}); RecordMoveUnit(&gUnits[0][0], 0); },
       Record(kRecMoveUnit, {0, 0, 1, 5, 0, 4, 0, 4, 0, 4, 0, 0})},
      {"replace hex", [] { RecordReplaceHex(5, 3); }, Record(kRecReplaceHex, {5, 0, 3, 0, 1, 1, 1, 0, 0, 0, 0, 1, 28})},
      {"start combat", [] { RecordStartCombatReport(&gUnits[0][0], &gUnits[0][1]); }, Record(kRecStartCombat, {0, 0, 1, 0})},
      {"update combat", [] { RecordUpdateCombatReport(1, kResult, 7); },
       Record(kRecUpdateCombat, {1, 3, 1, 2, 0, 0x34, 0x12, 7, 0, 0, 0})},
      {"update combat, no equipment", [] { RecordUpdateCombatReport(0, kResult, kNoEquipIndex); },
       Record(kRecUpdateCombat, {0, 3, 1, 2, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"combat message", [] { RecordCombatMessage(0x0102); }, Record(kRecCombatMessage, {2, 1})},
      {"end combat", [] { RecordEndCombatReport(); }, Record(kRecEndCombat, {})},
      {"draw map", [] { RecordDrawMap(9, 7); }, Record(kRecDrawMap, {9, 0, 7, 0})},
      {"combat sound", [] { RecordCombatSound(2016); }, Record(kRecCombatSound, {0xE0, 0x07})},
      {"fire anim", [] { RecordFireAnim(&gUnits[0][1]); }, Record(kRecFireAnim, {1, 0})},
      {"note", [] { RecordTextMessage("Hi %s"); }, Record(kRecTextMessage, {5, 0, 0, 0, 'H', 'i', ' ', '%', 's'})},
  };
  for (const Case& c : cases) {
    const auto records = CaptureRecords(c.write);
    ASSERT_EQ(records.size(), 1u) << c.what;
    EXPECT_EQ(records[0], c.expected) << c.what;
  }

  // The replace-unit image carries the unit with its stored pointer fields zeroed.
  gUnits[2][0].curEquipRaw = 0xDEADBEEF;
  gUnits[2][0].capRaw[0] = 0x12345678;
  const auto unit = CaptureRecords([] { RecordReplaceUnit(2, 0); });
  ASSERT_EQ(unit.size(), 1u);
  // The length, the type and the two reference bytes take 10 bytes, which leaves 218 for the unit
  // image. A change to the size of UnitRec changes the record format and shows up here.
  ASSERT_EQ(unit[0].size(), 228u);
  UnitRec image;
  std::memcpy(&image, unit[0].data() + 10, sizeof image);
  EXPECT_EQ(unit[0][8], 0);
  EXPECT_EQ(unit[0][9], 2);
  // The unary plus hands the macro a temporary value instead of a reference to the field itself.
  EXPECT_EQ(+image.curEquipRaw, 0u);
  EXPECT_EQ(+image.capRaw[0], 0u);
  EXPECT_EQ(image.capSlot[0], 3);
  EXPECT_STREQ(image.name, "Unit 2/0");

  const auto vars = CaptureRecords([] { RecordCommonVariables(); });
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].size(), 1666u);
  // Byte 4 is the low byte of the type, right after the length field.
  EXPECT_EQ(vars[0][4], kRecCommonVars);
  EXPECT_TRUE(CaptureRecords([] { RecordTextMessage(""); }).empty()) << "an empty note is not recorded";
  const auto longNote = CaptureRecords([] { RecordTextMessage(std::string(300, 'x').c_str()); });
  ASSERT_EQ(longNote.size(), 1u);
  // The 300 characters are cut to kMaxNoteChars. The other 12 bytes are the length, the type and
  // the character count.
  EXPECT_EQ(longNote[0].size(), 12u + kMaxNoteChars);
}

// CaptureRecords opens a file before it calls the writers, so an empty result here comes from
// gReplayPlaying and not from a missing file. Were records written while others are applied, a
// replay would add to its own stream.
TEST_F(EventRecords, WritersStayQuietWhileARecordIsApplied) {
  gReplayPlaying = 1;
  const auto records = CaptureRecords([] {
    RecordReplaceUnit(0, 0);
    RecordAllUnits();
    RecordCommonVariables();
    RemoveFromCap(&gUnits[3][0]);
  });
  EXPECT_TRUE(records.empty());
  // Cleared before the network check, so that the next empty capture can only come from
  // gNetworkGame.
  gReplayPlaying = 0;
  // A network game sends instead of writing a file.
  gNetworkGame = 1;
  EXPECT_TRUE(CaptureRecords([] { RecordDrawMap(1, 1); }).empty());
  gNetworkGame = 0;
}

TEST_F(EventRecords, AFailedWriteClosesTheReplayForTheRestOfTheTurn) {
  const std::string path = (root_ / "readonly.rep").string();
  // Opening with "rb" needs a file that exists, so an empty one is created first.
  std::FILE* make = std::fopen(path.c_str(), "wb");
  std::fclose(make);
  gReplayFile = std::fopen(path.c_str(), "rb");  // every write to it fails
  ASSERT_NE(gReplayFile, nullptr);
  RecordDrawMap(1, 1);
  EXPECT_EQ(gReplayFile, nullptr);
  RecordDrawMap(2, 2);  // goes nowhere, harmlessly
  EXPECT_EQ(gReplayFile, nullptr);
}

// Fills the record from live globals, moves each of those globals to another value, restores, and
// fills again. The second fill reads the globals, so a field that RestoreCommonVars missed would
// carry the changed value into gCommonVars and fail the comparison.
TEST_F(EventRecords, CommonVariablesRoundTripAndLeaveTheReservedBytes) {
  gPlayers[1].state = kPlayerDormant;
  gPlayers[0].hadTurn = 1;
  gScenario.airTransports[1] = 3;
  gScenario.seaTransports[5] = 4;
  gPrecipKind = kWeatherSnow;
  gGroundCondition = kGroundFrozen;
  gWeather = kWeatherOvercast;
  gWeatherTurnsLeft = 6;
  gGroundWetness = 4;
  gSunOutYN = 1;
  gGameTurn = 7;
  // 64000 does not fit a signed 16-bit field and the 450000 below does not fit 16 bits at all,
  // while the negative AI loss points need their sign kept. A field with the wrong width or sign
  // would not survive the trip.
  gPrestige[2] = 64000;
  gScore[1] = 450000;
  gPointsLost[0] = 1234;
  gAvgExperience[3] = 2;
  gLossCounts[1][15] = {3, 9};
  gKillCounts[0][31] = {1, 2};
  gAiLossPoints[1] = -40;
  std::memset(gCommonVars.reserved, 0xA5, sizeof gCommonVars.reserved);
  FillCommonVars();
  // A copy is needed because the second FillCommonVars overwrites gCommonVars.
  const CommonVarsRec filled = gCommonVars;
  EXPECT_EQ(filled.reserved[0], 0xA5) << "reserved bytes are never written";
  EXPECT_EQ(+filled.prestige[2], 64000);
  EXPECT_EQ(+filled.losses[1][15].total, 9);

  gPlayers[1].state = kPlayerActive;
  gPlayers[0].hadTurn = 0;
  gScenario.airTransports[1] = 0;
  gScenario.seaTransports[5] = 0;
  gPrecipKind = gGroundCondition = gWeather = gWeatherTurnsLeft = gGroundWetness = 0;
  gSunOutYN = gGameTurn = 0;
  gPrestige[2] = 0;
  gScore[1] = gPointsLost[0] = 0;
  gAvgExperience[3] = 0;
  std::memset(gLossCounts, 0, sizeof gLossCounts);
  std::memset(gKillCounts, 0, sizeof gKillCounts);
  gAiLossPoints[1] = 0;
  RestoreCommonVars();
  FillCommonVars();
  EXPECT_EQ(std::memcmp(&gCommonVars, &filled, sizeof filled), 0);
  EXPECT_EQ(gPlayers[1].state, kPlayerDormant);
  EXPECT_EQ(+gKillCounts[0][31].total, 2);
}

TEST_F(EventRecords, AFullUnitTableSplitsAndAppliesBack) {
  // Each player gets the full range of core and auxiliary slots, so the record count below can be
  // worked out from the size of the table.
  for (u32 p = 0; p < kPlayerCount; ++p) {
    gPlayers[p].state = kPlayerActive;
    gPlayers[p].coreSlots = kCoreSlotCount;
    gPlayers[p].auxSlots = kAuxSlotCount;
  }
  // Starts at slot 10 to leave the fixture's own units and their links alone. The spread goes over
  // players 1 to 5 and keeps to the 10 x 8 map: slot 23 goes to player 4 at (3,2).
  for (u32 slot = 10; slot < kUnitSlotCount; ++slot) Put(slot, 1 + slot % 5, kInfantry, slot % 10, (slot / 10) % 8);
  const auto before = Take();
  const auto records = CaptureRecords([] { RecordAllUnits(); });
  // Every slot of every player yields a sub-record, used or not, so empty slots are part of the
  // count.
  constexpr u32 kSubs = kUnitSlotCount * kPlayerCount;
  constexpr u32 kPerRecord = 20;  // the 20th sub-record takes a record past 4,282 bytes
  // Rounds up, so that a remainder gets a record of its own: 45 sub-records would need (45 + 19) /
  // 20 = 3 records.
  ASSERT_EQ(records.size(), (kSubs + kPerRecord - 1) / kPerRecord);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Bytes& r = records[i];
    u32 tail = 0;
    // The last four bytes of each record tell the reader whether the list goes on in another
    // record or ends here.
    std::memcpy(&tail, r.data() + r.size() - 4, 4);
    const bool last = i + 1 == records.size();
    EXPECT_EQ(tail, last ? kRecListEnd : kRecListContinues) << i;
    if (!last) {
      // The 12 bytes are the length, the type and the closing tag. The last record is left out
      // because it may hold fewer sub-records.
      EXPECT_EQ(r.size(), 12u + kPerRecord * kUnitSubRecordSize) << i;
    }
  }

  std::memset(gUnits, 0, sizeof gUnits);
  // Brings the unit map in line with the emptied table, so the lookups at the end can only find
  // units that the records put back.
  RebuildUnitMap();
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_TRUE(eventfix::Apply(Wire(records[i]))) << i;
  }
  EXPECT_TRUE(Take() == before);
  EXPECT_TRUE(UnitLinksAgreeYN());
  EXPECT_EQ(GetUnitAtHex(7, 3, kLayerAir), &gUnits[3][0]);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerAir), nullptr) << "the plane aboard stays off the map";
}

TEST_F(EventRecords, EveryMarkedHexOfAFullMapComesBack) {
  BuildMap(kMaxMapSize, kMaxMapSize);
  u32 marked = 0;
  for (std::size_t i = 0; i < hexes_.size(); ++i) {
    HexRec& hex = hexes_[i];
    // A hex is marked when it is a city or has a victory value, and one that is both counts once.
    // Hex 21 is such a double and belongs to player 0; hex 7 is clear ground with a victory value
    // and a neutral owner. Nations run from 0 to 30, the full range the reader takes, as 31 is
    // refused.
    hex.terrain = i % 3 == 0 ? kTerrainCity : 2;
    if (i % 7 == 0) hex.victoryValue = 1;
    if (hex.terrain == kTerrainCity || hex.victoryValue != 0) ++marked;
    hex.owner = static_cast<i8>(i % 4 == 3 ? kNeutralOwner : i % 3);
    hex.bombed = i % 5 == 0;
    hex.captured[i % 6] = 1;
    hex.nation = static_cast<u8>(i % 31);
  }
  const auto before = Take();
  const auto records = CaptureRecords([] { RecordMarkedHexes(); });
  ASSERT_EQ(records.size(), (marked + kMaxHexSubRecords - 1) / kMaxHexSubRecords);
  for (const Bytes& r : records) EXPECT_LE(r.size(), kReplayBufferSize);
  // Wipes just the fields a hex record carries. Terrain and victory value must stay, since the
  // records do not bring them back and the comparison below covers the whole HexRec.
  for (HexRec& hex : hexes_) {
    hex.owner = kNeutralOwner;
    hex.bombed = 0;
    std::memset(hex.captured, 0, sizeof hex.captured);
    hex.nation = kNoNation;
  }
  for (const Bytes& r : records) ASSERT_TRUE(eventfix::Apply(Wire(r)));
  auto after = Take();
  // Unmarked hexes are not carried: compare only the marked ones.
  for (std::size_t i = 0; i < hexes_.size(); ++i) {
    HexRec expected;
    std::memcpy(&expected, before.hexes.data() + i * sizeof(HexRec), sizeof expected);
    if (expected.terrain != kTerrainCity && expected.victoryValue == 0) continue;
    ASSERT_EQ(std::memcmp(&expected, &hexes_[i], sizeof expected), 0) << i;
  }
}

TEST_F(EventRecords, MovesEndWhereTheirModeSays) {
  struct Case {
    u8 mode;
    u16 endX, endY;
  };
  // A three-step path from (1,1) to (4,1); the attack move ends on its start hex.
  const Case cases[] = {{0, 4, 1}, {1, 4, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    // Applying the previous case moved the fighter, so it is put back on the start hex that the
    // path ends with.
    Put(4, 0, kFighter, 1, 1);
    SetPath({{4, 1}, {3, 1}, {2, 1}, {1, 1}});
    const auto records = CaptureRecords([&] { RecordMoveUnit(&gUnits[4][0], c.mode); });
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(eventfix::Apply(Wire(records[0])));
    EXPECT_EQ(+gUnits[4][0].x, c.endX) << int(c.mode);
    EXPECT_EQ(+gUnits[4][0].y, c.endY) << int(c.mode);
    EXPECT_EQ(GetUnitAtHex(c.endX, c.endY, kLayerAir), &gUnits[4][0]);
  }
}

TEST_F(EventRecords, AGroupMovePlacesTheCapAroundTheShip) {
  // The second fighter joins the cap in the ship's own hex, and its position is set by hand to
  // match, so that the two fighters cover both a neighbouring hex and the same hex.
  AddToCap(&gUnits[2][0], &gUnits[4][0], kCapSameHex);
  gUnits[4][0].x = 6;
  gUnits[4][0].y = 4;
  SetPath({{6, 2}, {6, 3}, {6, 4}});
  const auto records = CaptureRecords([&] { RecordMoveUnit(&gUnits[2][0], 0); });
  // at() throws when nothing was captured, where an index would read past the end.
  ASSERT_TRUE(eventfix::Apply(Wire(records.at(0))));
  EXPECT_EQ(+gUnits[2][0].x, 6);
  EXPECT_EQ(+gUnits[2][0].y, 2);
  // The fighters stand around the start hex until their own records follow.
  EXPECT_EQ(+gUnits[3][0].x, 7);
  EXPECT_EQ(+gUnits[3][0].y, 3);
  EXPECT_EQ(+gUnits[4][0].x, 6);
  EXPECT_EQ(+gUnits[4][0].y, 4);
}

TEST_F(EventRecords, LinkRecordsApplyBothEnds) {
  // Off the cap, onto another ship's cap, then the plane lands and leaves the carrier.
  auto run = [](auto write) {
    const auto records = CaptureRecords(write);
    // A failed ASSERT leaves only this lambda, so the checks after the run call still execute.
    for (const Bytes& r : records) ASSERT_TRUE(eventfix::Apply(Wire(r)));
  };
  UnitRec& carrier = gUnits[0][0];
  UnitRec& plane = gUnits[1][0];
  UnitRec& ship = gUnits[2][0];
  UnitRec& fighter = gUnits[3][0];
  run([&] { RecordDeleteFromCap(&fighter); });
  EXPECT_EQ(GetCapOf(&fighter), nullptr);
  EXPECT_EQ(GetCapUnit(&ship, 0), nullptr);
  run([&] {
    // The record takes its direction from the fighter, so this must be set before the writer runs.
    fighter.capDirection = 4;
    RecordAddToCap(&fighter, &carrier);
  });
  EXPECT_EQ(GetCapOf(&fighter), &carrier);
  EXPECT_EQ(fighter.capDirection, 4);
  // One landing record does two things: it lists the fighter aboard the carrier and takes it off
  // the cap, with no delete-from-cap record in between.
  run([&] { RecordAddToContainer(&fighter, &carrier); });
  EXPECT_EQ(GetContainer(&fighter), &carrier);
  EXPECT_EQ(GetCapOf(&fighter), nullptr) << "a landing plane leaves the cap";
  EXPECT_EQ(GetUnitAtHex(7, 3, kLayerAir), nullptr) << "and the map";
  EXPECT_TRUE(UnitLinksAgreeYN());
  (void)plane;
}

// One bad record per check: each is dropped with the state untouched, and the good record
// after it is applied.
TEST_F(EventRecords, BadRecordsAreDroppedWhole) {
  const i32 textCount = gCombatTextCount;
  // With five texts the valid numbers are 0 to 4, which makes message 5 the first one refused. The
  // old count is put back at the end of the test.
  gCombatTextCount = 5;
  // The base image is valid and differs from the live unit in x, so a bad variant that was applied
  // even in part would show in the snapshot.
  UnitRec goodImage = gUnits[4][0];
  goodImage.x = 2;
  auto image = [&](auto change) {
    UnitRec u = goodImage;
    change(u);
    return Builder{}.Add(u32{kRecReplaceUnit}).Ref(0, 4).Add(u).bytes;
  };
  auto hex = [](u16 x, u16 y, i8 owner, u8 nation) {
    return Builder{}.Add(x).Add(y).Add(u8{0}).Add(owner).Add(std::array<u8, 6>{}).Add(nation).bytes;
  };
  // A path of n steps carries n + 1 points, all of them (x, 1) here, followed by the mode byte.
  auto move = [](u8 n, u16 x, u8 mode) {
    Builder b;
    b.Add(u32{kRecMoveUnit}).Ref(0, 4).Add(n);
    for (u32 i = 0; i <= n; ++i) b.Add(x).Add(u16{1});
    return b.Add(mode).bytes;
  };
  CommonVarsRec vars{};
  vars.playerState[0] = vars.playerState[1] = kPlayerActive;
  auto common = [&](auto change) {
    CommonVarsRec c = vars;
    change(c);
    return Builder{}.Add(u32{kRecCommonVars}).Add(c).bytes;
  };
  UnitRec stranger = gUnits[1][0];  // the plane aboard the carrier
  // Cuts the plane's side of the link while the carrier still lists it, which would leave a link
  // with one end.
  stranger.containerSlot = kNoSlot;
  struct Case {
    const char* what;
    Bytes record;
  };
  // Each record breaks one rule. The first is 4 + kWireRecordMax - 3 bytes long, one more than the
  // limit. Rows run from 0 to 7 and columns from 0 to 9, so y = 8 and x = 10 are the first values
  // off the map, and turn 10 is the first one past a scenario of 10 turns. For the lists, one bad
  // entry or a wrong closing tag must refuse the whole record, including the good entries before
  // it.
  const Case cases[] = {
      {"too long for the buffer", Cat({Le32(kRecCombatSound), Bytes(kWireRecordMax - 3, 0)})},
      {"wrong length", Cat({Le32(kRecDrawMap), {1, 0, 1, 0, 0}})},
      {"short", Le32(kRecDeleteFromCap)},
      {"no type", {1, 0}},
      {"bad player", Builder{}.Add(u32{kRecFireAnim}).Ref(6, 0).bytes},
      {"bad slot", Builder{}.Add(u32{kRecFireAnim}).Ref(0, 200).bytes},
      {"unit without strength", Builder{}.Add(u32{kRecFireAnim}).Ref(0, 9).bytes},
      {"image with bad equipment", image([](UnitRec& u) { u.equip = kTestEquipCount; })},
      {"image off the map", image([](UnitRec& u) { u.x = 10; })},
      {"image with bad mode", image([](UnitRec& u) { u.mode = 3; })},
      {"image with bad cap direction", image([](UnitRec& u) { u.capDirection = 2; })},
      {"image with bad link slot", image([](UnitRec& u) { u.capOfSlot = 200; })},
      {"image linked one way", image([](UnitRec& u) { u.containerSlot = 0, u.containerOwner = 0; })},
      {"image that drops its partner", Builder{}.Add(u32{kRecReplaceUnit}).Ref(0, 1).Add(stranger).bytes},
      {"update to no strength", Builder{}.Add(u32{kRecUpdateUnit}).Ref(0, 4).Add(u16{kFighter}).Add(kNoEquip).Add(kNoEquip)
                                    .Add(u16{1}).Add(u16{1}).Add(u8{0}).Add(std::array<u8, 6>{}).bytes},
      {"update off the map", Builder{}.Add(u32{kRecUpdateUnit}).Ref(0, 4).Add(u16{kFighter}).Add(kNoEquip).Add(kNoEquip)
                                 .Add(u16{1}).Add(u16{8}).Add(u8{5}).Add(std::array<u8, 6>{}).bytes},
      {"plane aboard a second carrier", Builder{}.Add(u32{kRecAddToContainer}).Ref(0, 2).Ref(0, 1).bytes},
      {"plane listed twice", Builder{}.Add(u32{kRecAddToContainer}).Ref(0, 0).Ref(0, 1).bytes},
      {"landing of a ship", Builder{}.Add(u32{kRecAddToContainer}).Ref(0, 0).Ref(0, 2).bytes},
      {"launch of a plane no carrier lists", Builder{}.Add(u32{kRecDeleteFromContainer}).Ref(0, 4).bytes},
      {"fighter on a second cap", Builder{}.Add(u32{kRecAddToCap}).Ref(0, 0).Ref(0, 3).Add(u8{1}).bytes},
      {"fighter twice on one cap", Builder{}.Add(u32{kRecAddToCap}).Ref(0, 2).Ref(0, 3).Add(u8{1}).bytes},
      {"cap direction along the row", Builder{}.Add(u32{kRecAddToCap}).Ref(0, 2).Ref(0, 4).Add(u8{6}).bytes},
      {"a ship covering itself", Builder{}.Add(u32{kRecAddToCap}).Ref(0, 2).Ref(0, 2).Add(u8{1}).bytes},
      {"path of 84 steps", move(84, 1, 0)},
      {"path off the map", move(2, 10, 0)},
      {"move mode 3", move(1, 1, 3)},
      {"hex off the map", Cat({Le32(kRecReplaceHex), hex(0, 8, 0, 0)})},
      {"hex owner 6", Cat({Le32(kRecReplaceHex), hex(0, 0, 6, 0)})},
      {"hex nation 31", Cat({Le32(kRecReplaceHex), hex(0, 0, 0, 31)})},
      {"combat side 2", Builder{}.Add(u32{kRecUpdateCombat}).Add(u8{2}).Add(std::array<u8, 10>{}).bytes},
      {"combat message 5", Builder{}.Add(u32{kRecCombatMessage}).Add(u16{5}).bytes},
      {"combat with an empty slot", Builder{}.Add(u32{kRecStartCombat}).Ref(0, 0).Ref(1, 5).bytes},
      {"hex list without its end", Cat({Le32(kRecAllHexes), Le32(kRecReplaceHex), hex(1, 1, 0, 0)})},
      {"hex list with a bad tag", Cat({Le32(kRecAllHexes), Le32(kRecReplaceUnit), hex(1, 1, 0, 0), Le32(kRecListEnd)})},
      {"hex list with bytes after its end", Cat({Le32(kRecAllHexes), Le32(kRecListEnd), {0}})},
      {"hex list with a bad hex", Cat({Le32(kRecAllHexes), Le32(kRecReplaceHex), hex(1, 9, 0, 0), Le32(kRecListEnd)})},
      {"unit list ending in 17 early", Cat({Le32(kRecAllUnits), Le32(kRecListContinues), Le32(kRecListEnd)})},
      {"unit list with a bad image", Cat({Le32(kRecAllUnits), Bytes(image([](UnitRec& u) { u.mode = 9; })), Le32(kRecListEnd)})},
      {"player state 4", common([](CommonVarsRec& c) { c.playerState[2] = 4; })},
      {"had turn 2", common([](CommonVarsRec& c) { c.playerHadTurn[0] = 2; })},
      {"sun 2", common([](CommonVarsRec& c) { c.sunOut = 2; })},
      {"precipitation 4", common([](CommonVarsRec& c) { c.precipitation = 4; })},
      {"ground 3", common([](CommonVarsRec& c) { c.groundState = 3; })},
      {"weather 4", common([](CommonVarsRec& c) { c.weather = 4; })},
      {"wetness 6", common([](CommonVarsRec& c) { c.ground = 6; })},
      {"turn past the scenario", common([](CommonVarsRec& c) { c.turn = 10; })},
      {"draw map off the map", Builder{}.Add(u32{kRecDrawMap}).Add(u16{0}).Add(u16{8}).bytes},
      {"note of 128 characters", Cat({Le32(kRecTextMessage), Le32(128), Bytes(128, 'a')})},
      {"note longer than its count", Cat({Le32(kRecTextMessage), Le32(2), Bytes(3, 'a')})},
  };
  const Bytes good = Builder{}.Add(u32{kRecReplaceHex}).Add(u16{9}).Add(u16{7}).Add(u8{1}).Add(i8{1})
                         .Add(std::array<u8, 6>{}).Add(u8{3}).bytes;
  for (const Case& c : cases) {
    // The good record sets this flag, so it is cleared each round to show that the record was
    // applied again after this bad one. The snapshot must come after the reset, or the reset
    // itself would count as a change.
    GetHex(9, 7)->bombed = 0;
    const auto before = Take();
    EXPECT_FALSE(eventfix::Apply(c.record)) << c.what;
    EXPECT_TRUE(Take() == before) << c.what;
    EXPECT_TRUE(eventfix::Apply(good)) << c.what;
    EXPECT_EQ(GetHex(9, 7)->bombed, 1) << c.what;
  }
  // The good forms of what was refused pass, and counters come as they are.
  EXPECT_TRUE(eventfix::Apply(image([](UnitRec&) {})));
  // Prestige and score are not range-checked, so even the largest values of their fields are
  // accepted.
  EXPECT_TRUE(eventfix::Apply(common([](CommonVarsRec& c) { c.prestige[1] = 65535, c.score[0] = 0xFFFFFFFF; })));
  EXPECT_EQ(gPrestige[1], 65535);
  EXPECT_TRUE(eventfix::Apply(Builder{}.Add(u32{99}).Add(u32{1}).bytes)) << "unknown types pass and do nothing";
  EXPECT_TRUE(UnitLinksAgreeYN());
  gCombatTextCount = textCount;
}

TEST_F(EventRecords, ACombatReportShowsTheEquipmentTheSideEndedWith) {
  const Bytes start = Builder{}.Add(u32{kRecStartCombat}).Ref(0, 0).Ref(1, 0).bytes;
  ASSERT_TRUE(eventfix::Apply(start));
  EXPECT_EQ(gCombatSides[kSideAttacker].equip, &gEquipment[kCarrier]);
  EXPECT_EQ(gCombatSides[kSideDefender].equip, &gEquipment[kInfantry]);
  // After the side come the kills, the permanent kills, two more result bytes, a signed 16-bit
  // value and the 32-bit equipment index.
  auto update = [](u8 side, u32 equip) {
    return Builder{}.Add(u32{kRecUpdateCombat}).Add(side).Add(u8{2}).Add(u8{1}).Add(u8{0}).Add(u8{0}).Add(i16{-5}).Add(equip).bytes;
  };
  ASSERT_TRUE(eventfix::Apply(update(1, kTruck)));
  EXPECT_EQ(gCombatSides[kSideDefender].equip, &gEquipment[kTruck]);
  EXPECT_EQ(gDefenderCombatResult.kills, 2);
  EXPECT_EQ(+gDefenderCombatResult.value, -5);
  // None, or an index past the table (an older file's address): the side keeps its own.
  for (u32 none : {kNoEquipIndex, u32{kTestEquipCount}, 0x0041F2C0u}) {
    ASSERT_TRUE(eventfix::Apply(update(0, none)));
    EXPECT_EQ(gCombatSides[kSideAttacker].equip, &gEquipment[kCarrier]);
  }
  // The result bytes were taken even though the index that came with them named no equipment.
  EXPECT_EQ(gAttackerCombatResult.permanentKills, 1);
  // Besides being checked, this ends the fight, so gCombatInProgress does not stay set for a later
  // test.
  ASSERT_TRUE(eventfix::Apply(Le32(kRecEndCombat)));
  EXPECT_EQ(gCombatInProgress, 0);
}

// A fight applied from a record leaves the players as the fight left them where it was fought:
// at war with each other, and a dormant defender awake.
TEST_F(EventRecords, AStartedFightPutsItsPlayersAtWarAsWhereItWasFought) {
  struct Case {
    const char* what;
    u8 attackerPlayer, defenderPlayer;
    u8 defenderState;
  };
  const Case cases[] = {
      {"the third player attacks player 0", 2, 0, kPlayerActive},
      {"player 0 attacks the dormant third player", 0, 2, kPlayerDormant},
      {"player 1 attacks the third player", 1, 2, kPlayerActive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hostility left by the previous case would make the checks below pass without the record
    // doing anything.
    for (PlayerRec& p : gPlayers) std::memset(p.hostile, 0, sizeof p.hostile);
    gPlayers[2].state = kPlayerActive;
    // Must follow the line above: when player 2 is the defender, the dormant state has to replace
    // the active one.
    gPlayers[c.defenderPlayer].state = c.defenderState;
    Put(5, c.attackerPlayer, kInfantry, 1, 6);
    Put(6, c.defenderPlayer, kInfantry, 2, 6);
    RebuildUnitMap();
    ASSERT_TRUE(eventfix::Apply(
        Builder{}.Add(u32{kRecStartCombat}).Ref(c.attackerPlayer, 5).Ref(c.defenderPlayer, 6).bytes));
    EXPECT_EQ(gPlayers[c.attackerPlayer].hostile[c.defenderPlayer], 1);
    EXPECT_EQ(gPlayers[c.defenderPlayer].hostile[c.attackerPlayer], 1);
    EXPECT_EQ(gPlayers[c.defenderPlayer].state, kPlayerActive);
    ASSERT_TRUE(eventfix::Apply(Le32(kRecEndCombat)));
    // Both units go before the next case, which puts units of other players on the same two hexes.
    gUnits[5][c.attackerPlayer] = UnitRec{};
    gUnits[6][c.defenderPlayer] = UnitRec{};
  }
}

// With strength 0 the image skips the checks a living unit must pass: equipment 9999 and mode 7
// are accepted, although mode 3 is refused for a unit with strength. The name is filled to its
// last byte with no terminator, and the reader must add one.
TEST_F(EventRecords, AnEmptySlotsImageIsTakenAsItIs) {
  UnitRec empty{};
  empty.equip = 9999;
  empty.mode = 7;
  std::memset(empty.name, 'z', sizeof empty.name);
  EXPECT_TRUE(eventfix::Apply(Builder{}.Add(u32{kRecReplaceUnit}).Ref(1, 7).Add(empty).bytes));
  EXPECT_EQ(gUnits[7][1].mode, 7);
  EXPECT_EQ(gUnits[7][1].slot, 7) << "slot and owner come from the reference";
  EXPECT_EQ(gUnits[7][1].owner, 1);
  EXPECT_EQ(gUnits[7][1].name[kUnitNameSize - 1], '\0');
}

TEST_F(EventRecords, AnEmptyImageLeavesItsPartnersLists) {
  // The copy still lists the plane aboard, so the reader has to undo both ends of the link itself
  // and not just store the image.
  UnitRec sunk = gUnits[0][0];
  sunk.strength = 0;
  sunk.offMap = 1;
  UnitRec shotDown = gUnits[3][0];
  // This image still names its place on the battleship's cap, and applying it must also clear the
  // entry in the ship's list.
  shotDown.strength = 0;
  EXPECT_TRUE(eventfix::Apply(Builder{}.Add(u32{kRecReplaceUnit}).Ref(0, 0).Add(sunk).bytes));
  EXPECT_EQ(GetContainer(&gUnits[1][0]), nullptr);
  EXPECT_EQ(gUnits[1][0].offMap, 1) << "the plane aboard goes down with its carrier";
  EXPECT_TRUE(eventfix::Apply(Builder{}.Add(u32{kRecReplaceUnit}).Ref(0, 3).Add(shotDown).bytes));
  EXPECT_EQ(GetCapUnit(&gUnits[2][0], 0), nullptr);
  EXPECT_TRUE(UnitLinksAgreeYN());
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerAir), nullptr);
  EXPECT_EQ(GetUnitAtHex(7, 3, kLayerAir), nullptr);
}

class EventNote : public WorldDialogTest {};

// The text holds %s and %n, which would be acted on if the note were used as a format string. Its
// nine characters must reach the box unchanged.
TEST_F(EventNote, ANoteIsShownAsTyped) {
  // This fixture does not go through EventState, so the network flag is set here.
  gNetworkGame = 0;
  const Bytes note = Cat({Le32(kRecTextMessage), Le32(9), {'1', '0', '0', '%', 's', ' ', '%', 'n', '!'}});
  EXPECT_EQ(BoxesShownBy([&] { EXPECT_TRUE(eventfix::Apply(note)); }), 1u);
  EXPECT_STREQ(gDlgOutText, "100%s %n!");
}

}  // namespace
