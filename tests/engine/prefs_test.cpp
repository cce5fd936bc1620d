/*
 * Checks the bit helpers behind the game mode and the reading and writing of the settings file.
 * Tables of flag words go through the helpers, and both the word left behind and the answer are
 * compared. The file tests each get a temporary game folder and user data home, put byte images of
 * a PrefsRec there, and look at which globals or files ReadPrefs and WritePrefs change. The
 * settings are process-wide globals, so SetUp returns them to defaults, and round trips reset them
 * between writing and reading so that the values must come from the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graph.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "tov.h"
#include "screens/gamescreen_state.h"
#include "platform/files.h"

namespace {

// GetGameMode over raw words: the lowest of bits 0..9, else 0.
struct ModeWordCase {
  u32 word;
  u32 mode;
};

// Bits from 10 up are ignored: bit 12 alone gives 0, and bits 10 and 8 together give 8. An answer
// of 0 therefore means either bit 0 or no mode bit at all.
constexpr ModeWordCase kModeWords[] = {
    {0u, 0},
    {1u << 4 | 1u << 9, 4},
    {1u << 12, 0},
    {1u << 9, 9},
    {1u << 1 | 1u << 31, 1},
    {1u << 10 | 1u << 8, 8},
};

TEST(GameModeTest, GetGameModeReturnsLowestOfFirstTenBits) {
  for (const ModeWordCase& c : kModeWords) {
    gGameMode = c.word;
    EXPECT_EQ(GetGameMode(), c.mode) << "word " << std::hex << c.word;
  }
}

TEST(GameModeTest, SetGameModeReplacesTheWholeWord) {
  // Starting from all ones exposes a setter that merely adds its bit to the old word.
  gGameMode = 0xFFFFFFFFu;
  SetGameMode(kModeTextEntry);
  EXPECT_EQ(gGameMode, 1u << kModeTextEntry);
  EXPECT_TRUE(IsGameModeYN(kModeTextEntry));
  EXPECT_FALSE(IsGameModeYN(kModeScenarioGame));
  SetGameMode(kModeMainMenu + 32);  // taken modulo 32
  EXPECT_EQ(gGameMode, 1u << kModeMainMenu);
  EXPECT_TRUE(IsGameModeYN(kModeMainMenu + 64));
}

// One step of a bit helper on a start value and what it leaves or answers.
enum class Op { Set, Clear, Test, SetByte, ClearByte, TestByte };

struct BitCase {
  Op op;
  u32 start;
  u32 bit;
  u32 after;   // the flag word afterwards (Set/Clear)
  bool answer; // the test's answer (Test)
};

// The word helpers take the bit number modulo 32, so 33 acts on bit 1, 34 on bit 2 and 35 on bit
// 3. The byte helpers do not wrap: from bit 8 up they change nothing and test as false. For the
// tests, the expected word equals the start, which shows that asking has no side effect.
constexpr BitCase kBitCases[] = {
    {Op::Set, 0x0, 0, 0x1, false},
    {Op::Set, 0x0, 31, 0x80000000u, false},
    {Op::Set, 0x0, 33, 0x2, false},  // modulo 32
    {Op::Clear, 0xFFFFFFFFu, 31, 0x7FFFFFFFu, false},
    {Op::Clear, 0x4, 34, 0x0, false},
    {Op::Test, 0x8, 3, 0x8, true},
    {Op::Test, 0x8, 35, 0x8, true},
    {Op::Test, 0x8, 4, 0x8, false},
    {Op::SetByte, 0x00, 7, 0x80, false},
    {Op::SetByte, 0x00, 9, 0x00, false},  // out of range: nothing
    {Op::SetByte, 0x00, 8, 0x00, false},
    {Op::ClearByte, 0xFF, 0, 0xFE, false},
    {Op::ClearByte, 0xFF, 8, 0xFF, false},
    {Op::TestByte, 0x80, 7, 0x80, true},
    {Op::TestByte, 0xFF, 8, 0xFF, false},
    {Op::TestByte, 0x01, 1, 0x01, false},
};

TEST(BitHelpersTest, Table) {
  for (const BitCase& c : kBitCases) {
    u32 word = c.start;
    u8 byte = static_cast<u8>(c.start);
    bool answer = false;
    switch (c.op) {
      case Op::Set: SetBit(&word, c.bit); break;
      case Op::Clear: ClearBit(&word, c.bit); break;
      case Op::Test: answer = IsBitSetYN(word, c.bit); break;
      // The byte result is widened back into word so that one comparison after the switch serves
      // both families.
      case Op::SetByte: SetByteBit(&byte, c.bit); word = byte; break;
      case Op::ClearByte: ClearByteBit(&byte, c.bit); word = byte; break;
      case Op::TestByte: answer = IsByteBitSetYN(byte, c.bit); break;
    }
    EXPECT_EQ(word, c.after) << "op " << static_cast<int>(c.op) << " bit " << c.bit;
    EXPECT_EQ(answer, c.answer) << "op " << static_cast<int>(c.op) << " bit " << c.bit;
  }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A game folder and a per-user data home of its own, with the settings at their defaults.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name go into the folder name, so tests running side by side do
    // not share files.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::temp_directory_path() / ("korvan_prefs_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "game" / "DATA");
    fs::create_directories(root_ / "home");
    SetGameFolderForTest((root_ / "game").string());
    ::setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
    // The overlong folder test replaces this global, so each test starts by setting it again.
    CopyText(gInstallPath, "C:\\");
    SetDefaults();
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
  }

  // Also called in the middle of a test, to wipe the values just written before they are read
  // back.
  static void SetDefaults() {
    gHexGridOn = 0;
    gSideBarsOn = gAnimationsOn = gUnitStrengthShown = gAmbienceOn = 1;
    gSoundOn = gMusicOn = gMoveSoundsOn = gCombatSoundsOn = 1;
    gMasterVolume = gMusicVolume = gMoveSoundVolume = gCombatSoundVolume = gAmbienceVolume = 100;
  }

  static void WriteBytes(const fs::path& path, const std::vector<u8>& bytes) {
    // The per-user folder is not made by SetUp, so a file planted there needs its parent created
    // first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<u8> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }

  // The file is the record's memory as it stands, so a shortened image is a file cut off at that
  // byte offset.
  static std::vector<u8> Image(const PrefsRec& rec) {
    const u8* p = reinterpret_cast<const u8*>(&rec);
    return std::vector<u8>(p, p + sizeof rec);
  }

  fs::path GamePrefs() const { return root_ / "game" / "DATA" / "prefs.dat"; }
  fs::path UserPrefs() const { return root_ / "home" / "korvan" / "prefs.dat"; }

  fs::path root_;
};

TEST_F(PrefsFileTest, NoFileKeepsDefaultsAndShutDownWritesAllThirtyFourBytes) {
  ReadPrefs();
  EXPECT_EQ(gHexGridOn, 0u);
  EXPECT_EQ(gSideBarsOn, 1u);
  EXPECT_EQ(gSoundOn, 1);
  EXPECT_EQ(gAmbienceVolume, 100);
  gMusicVolume = 37;
  WritePrefs();
  const std::vector<u8> stored = ReadBytes(GamePrefs());
  // Has to stop the test on a mismatch, because the copy below reads a whole record from this
  // buffer.
  ASSERT_EQ(stored.size(), kPrefsFileSize);
  PrefsRec rec;
  std::memcpy(&rec, stored.data(), sizeof rec);
  EXPECT_EQ(rec.hexGridOn, 0u);
  EXPECT_EQ(rec.sideBarsOn, 1u);
  EXPECT_EQ(rec.combatSoundsOn, 1);
  EXPECT_EQ(rec.musicVolume, 37);
  EXPECT_FALSE(fs::exists(UserPrefs()));
}

TEST_F(PrefsFileTest, ShortFileChangesOnlyTheFieldsItHolds) {
  PrefsRec rec{};
  rec.hexGridOn = 1;
  rec.soundOn = 0;
  rec.masterVolume = 5;
  std::vector<u8> bytes = Image(rec);
  // The first 16 bytes are four 4-byte switches: hex grid, side bars, animations and unit
  // strength. The sound switch starts at byte 16, just past the end.
  bytes.resize(16);
  WriteBytes(GamePrefs(), bytes);
  ReadPrefs();
  EXPECT_EQ(gHexGridOn, 1u);
  EXPECT_EQ(gSideBarsOn, 0u);
  EXPECT_EQ(gAnimationsOn, 0u);
  EXPECT_EQ(gUnitStrengthShown, 0u);
  EXPECT_EQ(gSoundOn, 1) << "beyond the file";
  EXPECT_EQ(gMasterVolume, 100) << "beyond the file";

  // The master volume takes bytes 24 and 25, so 25 bytes include only its first half and the old
  // 100 stays. The sound switch at 16 is now inside the file and is read.
  bytes.resize(25);  // half of the master volume: not reached
  WriteBytes(GamePrefs(), bytes);
  ReadPrefs();
  EXPECT_EQ(gSoundOn, 0);
  EXPECT_EQ(gMasterVolume, 100);
}

TEST_F(PrefsFileTest, SideBarsOffMeansTheFullWidthMap) {
  PrefsRec rec{};
  rec.sideBarsOn = 0;
  std::vector<u8> bytes = Image(rec);
  // Eight bytes hold the hex grid and side bar switches and nothing more.
  bytes.resize(8);
  WriteBytes(GamePrefs(), bytes);
  gFullScreenMap = 0;
  // A marker that is neither on nor off, so an entry the read skipped would show.
  for (u32& p : gSideBarsOnByPlayer) p = 7;
  ReadPrefs();
  EXPECT_EQ(gFullScreenMap, 1);
  for (u32 p : gSideBarsOnByPlayer) EXPECT_EQ(p, 0u) << "every player starts with the stored choice";
  rec.sideBarsOn = 1;
  WriteBytes(GamePrefs(), Image(rec));
  ReadPrefs();
  EXPECT_EQ(gFullScreenMap, 0);
  for (u32 p : gSideBarsOnByPlayer) EXPECT_EQ(p, 1u);
  bytes.resize(4);  // the switch is not reached: the map setting stays
  WriteBytes(GamePrefs(), bytes);
  // Both values contradict what the previous read left, so they survive only if a file without the
  // switch touches neither.
  gFullScreenMap = 1;
  gSideBarsOnByPlayer[3] = 0;
  ReadPrefs();
  EXPECT_EQ(gFullScreenMap, 1);
  EXPECT_EQ(gSideBarsOnByPlayer[3], 0u);
}

TEST_F(PrefsFileTest, VolumesAreClampedAfterReading) {
  PrefsRec rec{};
  // One value above the range, one below it, and others at or just inside its ends: 150 becomes
  // 100 and -20 becomes 0, while 100 and 99 stay as they are.
  rec.masterVolume = 150;
  rec.musicVolume = -20;
  rec.ambienceVolume = 100;
  rec.moveSoundVolume = 0;
  rec.combatSoundVolume = 99;
  WriteBytes(GamePrefs(), Image(rec));
  ReadPrefs();
  EXPECT_EQ(gMasterVolume, 100);
  EXPECT_EQ(gMusicVolume, 0);
  EXPECT_EQ(gAmbienceVolume, 100);
  EXPECT_EQ(gCombatSoundVolume, 99);
}

// The sound library gets the volumes once clamped, and only those the file holds.
TEST_F(PrefsFileTest, TheSoundLibraryGetsTheClampedVolumes) {
  PrefsRec rec{};
  rec.masterVolume = 30;
  rec.musicVolume = 150;
  WriteBytes(GamePrefs(), Image(rec));
  // The library starts from values that differ from the expected ones, so each must really be
  // passed on. The music volume of 150 reaches both the music and the stream setting as 100.
  TovSetDigitalMasterVolume(100);
  gSndMusicVolume = gSndStreamVolume = 0;
  ReadPrefs();
  EXPECT_EQ(TovGetDigitalMasterVolume(), 30);
  EXPECT_EQ(gSndMusicVolume, 100);
  EXPECT_EQ(gSndStreamVolume, 100);
  std::vector<u8> shortFile = Image(rec);
  // Cuts the file exactly where the volumes begin, keeping all the switches.
  shortFile.resize(offsetof(PrefsRec, masterVolume));
  WriteBytes(GamePrefs(), shortFile);
  TovSetDigitalMasterVolume(77);
  gSndMusicVolume = 5;
  ReadPrefs();
  EXPECT_EQ(TovGetDigitalMasterVolume(), 77) << "a file that stops before the volumes passes none";
  EXPECT_EQ(gSndMusicVolume, 5);
}

TEST_F(PrefsFileTest, RootFileIsTheFallbackWhenTheDataFolderHasNone) {
  PrefsRec rec{};
  // Neither the default 0 nor a plain 1, so the value can only come from this file.
  rec.hexGridOn = 7;
  WriteBytes(root_ / "game" / "prefs.dat", Image(rec));
  ReadPrefs();
  EXPECT_EQ(gHexGridOn, 7u);
}

TEST_F(PrefsFileTest, UnwritableGameFolderUsesThePerUserFile) {
  // A game folder under a plain file can be neither read nor created, even by root.
  WriteBytes(root_ / "plain", {1});
  SetGameFolderForTest((root_ / "plain" / "game").string());
  gMasterVolume = 42;
  gHexGridOn = 1;
  WritePrefs();
  ASSERT_EQ(ReadBytes(UserPrefs()).size(), kPrefsFileSize);

  // Replaces the 42 still in memory, otherwise the read could fail unnoticed.
  SetDefaults();
  ReadPrefs();
  EXPECT_EQ(gMasterVolume, 42);
  EXPECT_EQ(gHexGridOn, 1u);
}

TEST_F(PrefsFileTest, PerUserFileIsReadFirstAndKeepsBeingWritten) {
  PrefsRec game{};
  game.masterVolume = 10;
  WriteBytes(GamePrefs(), Image(game));
  PrefsRec user{};
  // The two files hold different volumes, so the value loaded tells which one was read.
  user.masterVolume = 20;
  WriteBytes(UserPrefs(), Image(user));
  ReadPrefs();
  EXPECT_EQ(gMasterVolume, 20);

  gMasterVolume = 30;
  WritePrefs();
  SetDefaults();
  ReadPrefs();
  EXPECT_EQ(gMasterVolume, 30);
  EXPECT_EQ(ReadBytes(GamePrefs()), Image(game)) << "the game folder's copy is left alone";
}

TEST_F(PrefsFileTest, OverlongInstallFolderFallsBackToTheRootFile) {
  // Makes a path of 3 + 60 + 1 = 64 characters before the data folder and file name are added.
  std::string longFolder = "C:\\" + std::string(60, 'x') + "\\";
  CopyText(gInstallPath, longFolder.c_str());
  WritePrefs();
  EXPECT_EQ(ReadBytes(root_ / "game" / "prefs.dat").size(), kPrefsFileSize);
}

}  // namespace
