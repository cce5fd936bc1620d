// Recording a turn into the replay file and playing it back: the records run on the live state,
// which is put back afterwards; damaged files play up to the damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "event_fixture.h"
#include "world/playback.h"
#include "world/turn.h"

namespace {

using eventfix::Bytes;

Bytes Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

u32 TypeAt(const Bytes& file, std::size_t at) {
  u32 type = 0;
  std::memcpy(&type, file.data() + at + 4, 4);
  return type;
}

u32 LengthAt(const Bytes& file, std::size_t at) {
  u32 length = 0;
  std::memcpy(&length, file.data() + at, 4);
  return length;
}

// A hot-seat game (both players human, so every turn is recorded) on the small battle.
class Playback : public eventfix::EventState {
 protected:
  void SetUp() override {
    EventState::SetUp();
    SetReplayFolderProbeForTest(nullptr);
    gCurrentPlayer = 0;
    gReplayFilePlaying = 0;
  }
  void TearDown() override {
    gReplayFilePlaying = 0;
    EventState::TearDown();
  }
  // Player 0's turn: the free fighter flies to (3,1), a hex changes hands, prestige is paid.
  void RecordATurn() {
    StartReplayRecording();
    ASSERT_NE(gReplayFile, nullptr);
    gUnits[4][0].x = 3;
    gUnits[4][0].y = 1;
    RebuildUnitMap();
    RecordReplaceUnit(4, 0);
    GetHex(5, 5)->owner = 0;
    RecordReplaceHex(5, 5);
    gPrestige[0] = 321;
    EndReplayRecording();
    EXPECT_EQ(gReplayFile, nullptr);
    file_ = Slurp(root_ / "player0.rep");
  }
  void WriteReplay(u32 player, const Bytes& bytes) { WriteFile("player" + std::to_string(player) + ".rep", bytes); }
  // The live state moves on after the recorded turn, so a playback has something to undo.
  void MoveOn() {
    gUnits[4][0].x = 8;
    gUnits[4][0].y = 6;
    gPrestige[0] = 999;
    gWeather = 1;
    RebuildUnitMap();
  }

  Bytes file_;
};

TEST_F(Playback, ARecordedTurnHoldsItsStartStateItsEventsAndItsEnd) {
  RecordATurn();
  ASSERT_GE(file_.size(), 8u);
  std::vector<u32> types;
  for (std::size_t at = 0; at + 8 <= file_.size(); at += LengthAt(file_, at)) types.push_back(TypeAt(file_, at));
  ASSERT_GE(types.size(), 6u);
  EXPECT_EQ(types.front(), kRecAllUnits);
  const std::vector<u32> tail(types.end() - 5, types.end());
  EXPECT_EQ(tail, (std::vector<u32>{kRecCommonVars, kRecReplaceUnit, kRecReplaceHex, kRecCommonVars, kRecEndReplay}));
}

TEST_F(Playback, AHumansTurnAgainstTheComputerIsNotRecorded) {
  gPlayers[1].computer = 1;
  StartReplayRecording();
  EXPECT_EQ(gReplayFile, nullptr);
  gCurrentPlayer = 1;
  StartReplayRecording();
  EXPECT_NE(gReplayFile, nullptr) << "the computer's turns are";
  CloseReplayFile();
  gNetworkGame = 1;
  StartReplayRecording();
  EXPECT_EQ(gReplayFile, nullptr) << "nor anything in a network game";
  gNetworkGame = 0;
}

TEST_F(Playback, TheTurnEndClosesTheRecordingAndEmptiesASkippedPlayersReplay) {
  // Player 0 keeps an older turn in its file; this game turn it is dormant and is passed over
  // as player 1 hands on to a third player.
  RecordATurn();
  gPlayers[0].state = kPlayerDormant;
  gPlayers[2].state = kPlayerActive;
  for (u32& limit : gScenario.lossLimit) limit = 100000;  // nobody is out on losses
  gWinner = kWinnerRunning;
  gCurrentPlayer = 1;
  StartReplayRecording();
  ASSERT_NE(gReplayFile, nullptr);
  EndPlayerTurn();
  EXPECT_EQ(gReplayFile, nullptr) << "the turn's recording is closed";
  EXPECT_EQ(gCurrentPlayer, 2);
  const Bytes own = Slurp(root_ / "player1.rep");
  ASSERT_GE(own.size(), 16u);
  EXPECT_EQ(TypeAt(own, own.size() - 8), u32{kRecEndReplay}) << "and ends with the end record";
  EXPECT_EQ(gPlayers[0].hadTurn, 1);
  EXPECT_EQ(Slurp(root_ / "player0.rep"), (Bytes{8, 0, 0, 0, kRecEndReplay, 0, 0, 0}))
      << "the skipped player's replay shows nothing";
}

TEST_F(Playback, APlaybackRunsTheTurnAndPutsEverythingBack) {
  RecordATurn();
  MoveOn();
  const Snapshot before = Take();
  std::FILE* recording = std::tmpfile();
  gReplayFile = recording;
  gCurrentPlayer = 1;
  PlayReplayFile(0);
  EXPECT_EQ(gReplayFile, recording) << "the turn being recorded goes on";
  gReplayFile = nullptr;
  std::fclose(recording);
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(gReplayPlaying, 0);
  EXPECT_EQ(gReplayFilePlaying, 0);
  Snapshot after = Take();
  after.vars = before.vars;
  EXPECT_TRUE(after == before);
  EXPECT_EQ(GetUnitAtHex(8, 6, kLayerAir), &gUnits[4][0]) << "the unit map is rebuilt";

  // The records themselves bring the recorded end of the turn back.
  gReplayPlaying = 1;
  EXPECT_GE(PlayReplayRecords(file_.data(), file_.size()), 6u);
  gReplayPlaying = 0;
  EXPECT_EQ(+gUnits[4][0].x, 3);
  EXPECT_EQ(+GetHex(5, 5)->owner, 0);
  EXPECT_EQ(gPrestige[0], 321);
}

TEST_F(Playback, DamagedFilesPlayUpToTheDamageAndChangeNothingAfterwards) {
  RecordATurn();
  MoveOn();
  const Snapshot before = Take();
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{9}, file_.size() / 2, file_.size() - 8,
                          file_.size() - 1}) {
    cases.push_back({"cut", Bytes(file_.begin(), file_.begin() + static_cast<long>(cut))});
  }
  for (u32 bad : {0u, 3u, 7u, 5001u, 0xFFFFFFFFu}) {
    Bytes b = file_;
    std::memcpy(b.data(), &bad, 4);
    cases.push_back({"bad first length", b});
  }
  cases.push_back({"no end record", Bytes(file_.begin(), file_.end() - 8)});
  for (const Case& c : cases) {
    WriteReplay(0, c.bytes);
    const u32 failures = gReplayReadFailures;
    gCurrentPlayer = 1;
    PlayReplayFile(0);
    gCurrentPlayer = 0;
    Snapshot after = Take();
    after.vars = before.vars;
    EXPECT_TRUE(after == before) << c.what << " " << c.bytes.size();
    EXPECT_LE(gReplayReadFailures, failures + 1) << c.what;
  }
  // A file that lost its end record ends where its data ends, every time.
  const u32 failures = gReplayReadFailures;
  gReplayPlaying = 1;
  for (int k = 0; k < 8; ++k) PlayReplayRecords(file_.data(), file_.size() - 8);
  gReplayPlaying = 0;
  EXPECT_EQ(gReplayReadFailures, failures + 8);
}

TEST_F(Playback, ALengthOutsideTheBufferEndsThePlaybackAfterTheGoodRecords) {
  RecordATurn();
  // Spoil the length of the replace-unit record near the end.
  std::size_t at = 0;
  u32 before = 0;
  while (TypeAt(file_, at) != kRecReplaceUnit) {
    at += LengthAt(file_, at);
    ++before;
  }
  const u32 huge = 6000;
  std::memcpy(file_.data() + at, &huge, 4);
  gReplayPlaying = 1;
  EXPECT_EQ(PlayReplayRecords(file_.data(), file_.size()), before);
  gReplayPlaying = 0;
}

TEST_F(Playback, AFreshScenariosReplayShowsAndChangesNothing) {
  CreateEmptyReplayFiles();
  const Snapshot before = Take();
  gCurrentPlayer = 1;
  GameScreenReplayClick();
  Snapshot after = Take();
  after.vars = before.vars;
  EXPECT_TRUE(after == before);
}

TEST_F(Playback, TheReplayButtonPlaysTheOtherSidesTurnOnly) {
  // Player 1's file lacks its end record: each playback of it counts one failed read.
  RecordATurn();
  WriteReplay(1, Bytes(file_.begin(), file_.end() - 8));
  struct Case {
    const char* what;
    u8 player, network, playing;
    u32 plays;
  };
  const Case cases[] = {
      {"player 0 watches player 1", 0, 0, 0, 1},
      {"player 1 watches player 0, which ends well", 1, 0, 0, 0},
      {"a third player watches nothing", 2, 0, 0, 0},
      {"nothing in a network game", 0, 1, 0, 0},
      {"nothing while a replay plays", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const u32 failures = gReplayReadFailures;
    gCurrentPlayer = c.player;
    gNetworkGame = c.network;
    gReplayFilePlaying = c.playing;
    GameScreenReplayClick();
    gReplayFilePlaying = 0;
    gNetworkGame = 0;
    EXPECT_EQ(gReplayReadFailures, failures + c.plays) << c.what;
  }
}

TEST_F(Playback, AFileLongerThanAReplayCanBePlaysNothing) {
  RecordATurn();
  Bytes big = file_;
  big.resize(kMaxReplayFileBytes + 1, 0);
  WriteReplay(0, big);
  MoveOn();
  const u32 failures = gReplayReadFailures;
  gCurrentPlayer = 1;
  PlayReplayFile(0);
  EXPECT_EQ(gReplayReadFailures, failures) << "no record was read";
  EXPECT_EQ(+gUnits[4][0].x, 8);
}

}  // namespace
