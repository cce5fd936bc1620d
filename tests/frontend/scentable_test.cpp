/*
 * Checks how scenario titles and descriptions get into gScenarioTable, how the copy routine cuts
 * and terminates a text, and whether the stock table agrees with the demo globe. The fixture
 * builds a fresh game folder holding .tit and .des files for two stems, starts a small heap and
 * points one gTempText entry at a known placeholder. Its tests then add files or change the
 * placeholder, call LoadScenarioTexts and read the rows. Table, heap and temp text are globals
 * shared between tests, so the fixture resets them on both sides. The copy and table tests at the
 * end work without the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "frontend/scentable.h"
#include "game_folder.h"
#include "kit.h"
#include "platform/files.h"

namespace {

constexpr u32 kTestHeapSize = 400000;
// Index in gTempText of the text that stands in for a title or description without a file.
constexpr u32 kMissingText = 59;
// Row numbers in gScenarioTable. The files written by the tests must carry the stems of these
// rows, such as frisco for row 0 and dutch for row 31.
constexpr u32 kFrisco = 0, kIndia = 1, kGuadalcanal = 2, kMidway = 3, kDutch = 31;

// Replaces a file that is already there, which the test of the second call relies on. The stream
// is a temporary that closes at the end of its statement, so the bytes are on disk before a load
// follows.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A game folder with the texts of two stems, the heap and the placeholder text.
class ScenarioTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = UseFreshGameFolder("scentexts");
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kTestHeapSize));
    ForgetScenarioTexts();
    // The fixture's own string is lent to the global table, so the former pointer has to be kept
    // and put back before missing_ is destroyed.
    saved_ = gTempText[kMissingText];
    gTempText[kMissingText] = missing_.data();
    // The title is 8 bytes long, its own terminator included, while guadcnl.tit below has none;
    // the loader has to cope with both forms.
    WriteFile(root_ / "SCEN" / "frisco.tit", std::string("Harbour", 7) + '\0');
    WriteFile(root_ / "SCEN" / "frisco.des", "A long sail.");
    WriteFile(root_ / "SCEN" / "guadcnl.tit", "The Straits");
    WriteFile(root_ / "SCEN" / "guadcnl.des", "");
  }
  void TearDown() override {
    // The texts lie on the program heap, so the table lets go of them before the heap is shut
    // down.
    ForgetScenarioTexts();
    gTempText[kMissingText] = saved_;
    ShutDownHeap();
    SetCdFolderForTest("");
    gCdDriveLetter = 'C';
    std::filesystem::remove_all(root_);
    // Just one test sets cd_; in the others the path is empty and there is nothing to remove.
    if (!cd_.empty()) std::filesystem::remove_all(cd_);
  }
  static const ScenarioListRec& Row(u32 row) { return gScenarioTable[row]; }

  std::filesystem::path root_;
  std::filesystem::path cd_;
  std::string missing_ = "Unavailable";
  char* saved_ = nullptr;
};

TEST_F(ScenarioTextsTest, FilesGiveTheTextsAndMissingOnesThePlaceholders) {
  LoadScenarioTexts();
  EXPECT_STREQ(Row(kFrisco).title, "Harbour") << "the stored terminator ends the title";
  EXPECT_STREQ(Row(kFrisco).description, "A long sail.");
  EXPECT_STREQ(Row(kGuadalcanal).title, "The Straits");
  EXPECT_STREQ(Row(kGuadalcanal).description, "") << "a file of 0 bytes is an empty text";
  EXPECT_STREQ(Row(kIndia).title, "Unavailable");
  // India has neither file. Its description is the placeholder with a full stop added, its title
  // the placeholder alone.
  EXPECT_STREQ(Row(kIndia).description, "Unavailable.");
  for (u32 row = 0; row < kStockScenarioRows; ++row) {
    ASSERT_NE(Row(row).title, nullptr) << row;
    ASSERT_NE(Row(row).description, nullptr) << row;
    EXPECT_TRUE(IsMemBlockLiveYN(Row(row).title)) << "texts live on the program heap";
  }
}

TEST_F(ScenarioTextsTest, TheCdFolderServesWhatTheInstallFolderLacks) {
  // The process id keeps test runs that share the temporary folder apart; the removal below clears
  // what an earlier process with the same id may have left.
  cd_ = std::filesystem::temp_directory_path() / ("korvan_scentexts_cd_" + std::to_string(::getpid()));
  std::filesystem::remove_all(cd_);
  WriteFile(cd_ / "SCEN" / "midway.tit", "From the CD");
  // A rival for the frisco.tit of the install folder, to show which of the two folders is asked
  // first.
  WriteFile(cd_ / "SCEN" / "frisco.tit", "Not this one");
  SetCdFolderForTest(cd_.string());
  gCdDriveLetter = kCdDriveLetter;
  LoadScenarioTexts();
  EXPECT_STREQ(Row(kMidway).title, "From the CD");
  // Title and description are looked up separately: Midway takes its title from the CD folder, yet
  // gets the placeholder for the description that neither folder has.
  EXPECT_STREQ(Row(kMidway).description, "Unavailable.");
  EXPECT_STREQ(Row(kFrisco).title, "Harbour") << "the install folder comes first";
}

TEST_F(ScenarioTextsTest, ASecondCallChangesNothingAndRowsOffTheGlobeGetTextsToo) {
  WriteFile(root_ / "SCEN" / "dutch.tit", "Spice Islands");
  LoadScenarioTexts();
  EXPECT_STREQ(Row(kDutch).title, "Spice Islands");
  for (u32 row = kPickMapRows; row < kStockScenarioRows; ++row) EXPECT_NE(Row(row).description, nullptr) << row;
  // Pointers are kept rather than strings: an equal address after the second call, together with
  // an unchanged MemUsed, shows that nothing was allocated again. The altered frisco.tit would
  // betray a second reading.
  std::vector<const char*> before;
  for (const ScenarioListRec& r : gScenarioTable) before.push_back(r.title);
  WriteFile(root_ / "SCEN" / "frisco.tit", "Changed");
  const u32 used = MemUsed();
  LoadScenarioTexts();
  EXPECT_EQ(MemUsed(), used);
  for (u32 row = 0; row < kStockScenarioRows; ++row) EXPECT_EQ(Row(row).title, before[row]) << row;
  EXPECT_STREQ(Row(kFrisco).title, "Harbour");
}

// The editor writes at most 1,023 description and 127 title characters; a longer file is cut
// there rather than read whole into the heap, and start-up goes on.
TEST_F(ScenarioTextsTest, OverlongFilesAreCutToTheEditorsLimits) {
  // 10u << 20 is 10,485,760 bytes, far beyond the test heap of 400,000, so a loader that took in
  // the whole file could not succeed.
  WriteFile(root_ / "SCEN" / "india.des", std::string(10u << 20, 'd'));
  WriteFile(root_ / "SCEN" / "india.tit", std::string(300, 't'));
  LoadScenarioTexts();
  EXPECT_EQ(std::strlen(Row(kIndia).description), kScenarioDescriptionChars);
  EXPECT_EQ(std::strlen(Row(kIndia).title), kScenarioTitleChars);
  EXPECT_LT(MemUsed(), kTestHeapSize / 2);
  EXPECT_STREQ(Row(kMidway).title, "Unavailable") << "the rows after it are still filled";
}

TEST_F(ScenarioTextsTest, APlaceholderIsTheTempTextAsLongAsItIs) {
  missing_.assign(2000, 'm');
  // The assignment to missing_ may have moved its characters, so the pointer taken in SetUp has to
  // be renewed.
  gTempText[kMissingText] = missing_.data();
  LoadScenarioTexts();
  // The title limit of 127 applies to files and not to the placeholder: all 2,000 characters
  // arrive, and the description has one more for its full stop.
  EXPECT_EQ(std::strlen(Row(kIndia).title), 2000u);
  EXPECT_EQ(std::strlen(Row(kIndia).description), 2001u);
}

TEST(ScenarioTextCoreTest, CopiesAtMostTheLimitAndTerminates) {
  const std::string data = "abcdef";
  char out[8];
  // The filler leaves no zero byte in the buffer, so the string can end after "abcd" only if the
  // copy writes the terminator itself, as a fifth byte beyond the limit of 4.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(CopyScenarioText(reinterpret_cast<const u8*>(data.data()), data.size(), 4, out), 4u);
  EXPECT_STREQ(out, "abcd");
  EXPECT_EQ(CopyScenarioText(reinterpret_cast<const u8*>(data.data()), 2, 4, out), 2u);
  EXPECT_STREQ(out, "ab");
  // A null source is allowed when the size is 0, and still gives a terminated empty string.
  EXPECT_EQ(CopyScenarioText(nullptr, 0, 4, out), 0u);
  EXPECT_STREQ(out, "");
}

TEST(ScenarioTableTest, RowsOnTheGlobeHavePositionsAndTheRestNone) {
  std::set<std::string> stems;
  for (u32 row = 0; row < kStockScenarioRows; ++row) {
    const StockScenarioRec& s = kStockScenarios[row];
    // insert reports false for a stem already in the set, so two rows sharing a stem, and with it
    // their files, fail here.
    EXPECT_TRUE(stems.insert(s.stem).second) << s.stem;
    EXPECT_STREQ(gScenarioTable[row].stem, s.stem);
    EXPECT_EQ(gScenarioTable[row].picture, s.picture);
    if (row < kPickMapRows) {
      EXPECT_GT(s.x, 0) << row;
      EXPECT_GT(s.y, 0) << row;
    } else {
      EXPECT_EQ(s.x, kNotOnPickMap) << row;
      EXPECT_EQ(s.y, kNotOnPickMap) << row;
    }
  }
  EXPECT_STREQ(kStockScenarios[20].stem, "Burma42") << "stems keep their case";
}

// Every marker, after the one-time shift, sits on the demo globe's disc with its hit window, and
// its scenario has its texts in the demo folder.
TEST(ScenarioTableTest, DemoGlobeShowsEveryMarkerOnItsDisc) {
  const datakit::Kit kit = datakit::BuildKit();
  const datakit::FileEntry* globe = kit.Find("globe.shp");
  ASSERT_NE(globe, nullptr);
  const u8* shapes = globe->bytes.data();
  ASSERT_TRUE(IsShapeFileValidYN(shapes, static_cast<u32>(globe->bytes.size())));
  for (u32 row = 0; row < kPickMapRows; ++row) {
    const StockScenarioRec& s = kStockScenarios[row];
    SCOPED_TRACE(s.stem);
    // A marker's picture may not be one of the last two shapes of the globe file.
    ASSERT_LT(s.picture, GetShapeCount(shapes) - 2);
    // The frame size packs the width into the upper 16 bits and the height into the lower:
    // 0x00640050 is 100 by 80. The bitmap and the view take the highest index instead, hence the
    // minus 1, and a pixel row is maxX + 1 long.
    const u32 size = GetShapeFrameSize(shapes, s.picture);
    std::vector<u8> pixels((size >> 16) * (size & 0xFFFF), 0);
    BitmapRec bitmap{pixels.data(), static_cast<i32>(size >> 16) - 1, static_cast<i32>(size & 0xFFFF) - 1};
    ViewportRec view{&bitmap, 0, 0, bitmap.maxX, bitmap.maxY};
    BlitShape(&view, shapes, s.picture, 0, 0);
    // The shift is one pixel left and two up. A marker stored at 100, 50 is tested at 99, 48, and
    // the far point of its window at 104, 54.
    const i32 x = s.x - 1, y = s.y - 2;
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{5, 6}}) {
      // Asserted before the pixel is read, because a marker outside the picture would index past
      // the vector.
      ASSERT_TRUE(x + dx >= 0 && x + dx <= bitmap.maxX && y + dy >= 0 && y + dy <= bitmap.maxY);
      // The buffer started as zeros, so any other value was drawn by the globe's shape.
      EXPECT_NE(pixels[(y + dy) * (bitmap.maxX + 1) + x + dx], 0) << "off the disc at " << dx << ", " << dy;
    }
  }
  for (const StockScenarioRec& s : kStockScenarios) {
    EXPECT_NE(kit.Find(std::string("SCEN\\") + s.stem + ".tit"), nullptr) << s.stem;
    EXPECT_NE(kit.Find(std::string("SCEN\\") + s.stem + ".des"), nullptr) << s.stem;
  }
}

}  // namespace
