/*
 * Exercises the per-player replay files and the replay block that a saved game carries. Block
 * builds such a block by hand, Parse turns its bytes into entries, LoadReplayWithFile writes those
 * entries out as playerN.rep files, and SaveReplayWithFile gathers the files into a block again.
 * The player records and gNetworkGame are shared globals that decide which turns are recorded, so
 * a test sets them before it parses or writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/netgame_state.h"
#include "world/replay.h"
#include "world/turn_state.h"
#include "world/units.h"
#include "world_fixture.h"

namespace {

// One end record and nothing else: a little-endian length of 8, which counts its own eight header
// bytes, then type 1.
const std::vector<u8> kEmpty = {8, 0, 0, 0, 1, 0, 0, 0};

// A file that can't be opened reads as empty, so a missing replay fails the comparison with kEmpty
// instead of throwing.
std::vector<u8> Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two present players; by default both human (a hot-seat game: every turn is recorded).
class ReplayFiles : public WorldFolderTest {
 protected:
  void SetUp() override {
    WorldFolderTest::SetUp();
    SetReplayFolderProbeForTest(nullptr);
    // Clearing every record first leaves players 0 and 1 as the only present ones; the refusal
    // cases rely on player 3 being absent.
    for (PlayerRec& p : gPlayers) p = PlayerRec{};
    gPlayers[0].state = kPlayerActive;
    gPlayers[1].state = kPlayerActive;
    gNetworkGame = 0;
    gCurrentPlayer = 0;
  }
  void TearDown() override {
    CloseReplayFile();
    SetReplayFolderProbeForTest(nullptr);
    WorldFolderTest::TearDown();
  }
  // A block as a saved game holds it: has replays, open player, then (player, bytes) entries.
  static std::vector<u8> Block(u8 openPlayer, const std::vector<std::pair<u8, std::vector<u8>>>& entries) {
    std::vector<u8> b = {1, openPlayer};
    for (const auto& [player, bytes] : entries) {
      b.push_back(player);
      const u32 size = static_cast<u32>(bytes.size());
      for (int k = 0; k < 4; ++k) b.push_back(static_cast<u8>(size >> (8 * k)));
      b.insert(b.end(), bytes.begin(), bytes.end());
    }
    return b;
  }
  // Players are judged by the live gPlayers, so their states must be set before the call.
  static bool Parse(const std::vector<u8>& bytes, ReplayBlockData* out) {
    ByteReader in(bytes.data(), bytes.size());
    return ParseReplayBlock(in, gPlayers, false, out);
  }
};

TEST_F(ReplayFiles, ABlockThatSkipsAPlayerLoadsWithAnEmptyReplayForIt) {
  // Two records: 12 bytes of type 19 with four bytes of payload, then the 8-byte end record, 20
  // bytes in all.
  const std::vector<u8> turn = {12, 0, 0, 0, 19, 0, 0, 0, 3, 0, 4, 0, 8, 0, 0, 0, 1, 0, 0, 0};
  ReplayBlockData block;
  ASSERT_TRUE(Parse(Block(kNoOpenReplayPlayer, {{1, turn}}), &block));
  // Stale bytes show that loading overwrites the skipped player's file and doesn't just leave it
  // alone.
  WriteFile("player0.rep", {1, 2, 3});
  LoadReplayWithFile(block);
  EXPECT_EQ(Slurp(root_ / "player0.rep"), kEmpty) << "the skipped player plays nothing";
  EXPECT_EQ(Slurp(root_ / "player1.rep"), turn);
  EXPECT_EQ(gReplayFile, nullptr);
}

TEST_F(ReplayFiles, OtherBlocksAreRefused) {
  gPlayers[2].state = kPlayerActive;
  gPlayers[2].computer = 1;
  struct Case {
    const char* what;
    std::vector<u8> bytes;
  };
  const Case cases[] = {
      {"players out of order", Block(kNoOpenReplayPlayer, {{1, kEmpty}, {0, kEmpty}})},
      {"a player twice", Block(kNoOpenReplayPlayer, {{0, kEmpty}, {0, kEmpty}})},
      {"an absent player", Block(kNoOpenReplayPlayer, {{3, kEmpty}})},
      {"player 6", Block(kNoOpenReplayPlayer, {{6, kEmpty}})},
      {"a size past the end", [] {
         // The entry still announces 8 bytes but only 7 follow.
         auto b = Block(kNoOpenReplayPlayer, {{0, kEmpty}});
         b.pop_back();
         return b;
       }()},
      {"a player byte alone", [] {
         // The extra byte names player 1, and the block ends before any size.
         auto b = Block(kNoOpenReplayPlayer, {{0, kEmpty}});
         b.push_back(1);
         return b;
       }()},
      {"open player 7", Block(7, {})},
  };
  for (const Case& c : cases) {
    ReplayBlockData block;
    EXPECT_FALSE(Parse(c.bytes, &block)) << c.what;
  }
  ReplayBlockData block;
  EXPECT_TRUE(Parse(Block(2, {{0, kEmpty}, {2, kEmpty}}), &block)) << "the computer's turns are recorded too";
  // Only players 0 and 2 were written; the third entry is for player 1, who is present but
  // skipped.
  EXPECT_EQ(block.entries.size(), 3u);
}

TEST_F(ReplayFiles, OnlyRecordedPlayersGetAnEmptyReplayAtTheirSkippedTurn) {
  gPlayers[1].computer = 1;  // one human against the computer: only the computer's turns
  WriteFile("player0.rep", {9});
  WriteFile("player1.rep", {9});
  WriteEmptyReplayFile(0);
  WriteEmptyReplayFile(1);
  EXPECT_EQ(Slurp(root_ / "player0.rep"), std::vector<u8>({9}));
  EXPECT_EQ(Slurp(root_ / "player1.rep"), kEmpty);
  gNetworkGame = 1;
  // The call above replaced the marker byte with an end record, so it is put back before the
  // network case.
  WriteFile("player1.rep", {9});
  WriteEmptyReplayFile(1);
  EXPECT_EQ(Slurp(root_ / "player1.rep"), std::vector<u8>({9})) << "no replays in a network game";
  gNetworkGame = 0;
}

TEST_F(ReplayFiles, AGameFolderThatCannotBeWrittenSendsTheFilesToTheUsersFolder) {
  const std::filesystem::path home = root_ / "home";
  const char* oldData = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string kept = oldData != nullptr ? oldData : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  SetReplayFolderProbeForTest([](const std::string&) { return false; });
  CreateEmptyReplayFiles();
  EXPECT_FALSE(std::filesystem::exists(root_ / "player0.rep"));
  EXPECT_EQ(Slurp(home / "korvan" / "player0.rep"), kEmpty);
  EXPECT_EQ(Slurp(home / "korvan" / "player1.rep"), kEmpty);
  // The saved game's block reads from the same place.
  WriteFile("player0.rep", {7, 7, 7});
  // The decoy 7, 7, 7 sits in the game folder, so a block of empty replays can only have come from
  // the user's folder.
  ByteWriter out;
  SaveReplayWithFile(out);
  const std::vector<u8> expected = Block(kNoOpenReplayPlayer, {{0, kEmpty}, {1, kEmpty}});
  EXPECT_EQ(out.Bytes(), expected);
  if (oldData != nullptr) {
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    // An unset variable is not the same as an empty one, so it is removed again if it wasn't there
    // at the start.
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
