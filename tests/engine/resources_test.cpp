/*
 * Runs the game's own loaders for shapes, texts, equipment and tile buffers on demo files and
 * checks the resulting globals. A hook turns a fatal error into an exception, so a test can take
 * away or damage a file, start the load and read the message. The heap, the archive indexes and
 * the shape globals hang together: globals are dropped first, then the archives closed, then the
 * heap shut down, and a repeated load starts again from a fresh heap.
 */
#include <gtest/gtest.h>

#include "game_folder.h"
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "platform/files.h"
#include "shapefile.h"
#include "world/turn_state.h"

namespace {

// Owns a copy of the text, so the message stays readable after the loader's stack has been
// unwound.
struct FatalErrorThrown {
  std::string message;
};

// Throwing leaves the loader at the point of the error, so no later step runs with the missing
// shape.
void ThrowFatal(const char* message) { throw FatalErrorThrown{message}; }

void WriteBytes(const std::filesystem::path& path, const std::vector<u8>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A game folder with a fresh heap; the shape globals start empty.
class GraphicResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = UseFreshGameFolder("shapes");
    FreshHeap();
    gFatalErrorTestHook = &ThrowFatal;
  }
  // The reverse of setting up: the shapes are given back while their heap still exists, the
  // archives close before the heap that holds their indexes, and the folder goes last.
  void TearDown() override {
    gFatalErrorTestHook = nullptr;
    Forget();
    CloseVlx();
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }
  // Besides freeing the shapes, it clears the menu button, command-centre and equipment globals by
  // hand. Otherwise they would keep addresses into a heap that is about to be shut down.
  static void Forget() {
    FreeGraphicResources();
    for (MenuButtonShapeRec& button : gMenuButtonShapes) button = {};
    gCommandCenterShapes = nullptr;
    for (EquipRec& equip : gEquipment) equip = EquipRec{};
    gEquipCount = 0;
  }
  // The archive indexes live on the heap, so they are closed with it and opened again.
  void FreshHeap() {
    Forget();
    CloseVlx();
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
    // False during SetUp, when the folder has no archives yet; WriteLooseShapes sets it, and later
    // fresh heaps then reopen them.
    if (archived_) {
      ASSERT_TRUE(InitVlx(VlxReadFile, VlxFreeFile));
    }
  }
  // The demo's shape files loose in the folder (the loader falls back to them), except the
  // command-centre art, which loads into fixed buffers and so must come from the archives.
  void WriteLooseShapes() {
    const datakit::Kit kit = datakit::BuildKit();
    datakit::Kit archived;
    for (const datakit::FileEntry& file : kit.Files()) {
      // The length is checked first because size() - 4 would wrap around for a shorter name.
      if (file.path.size() <= 4 || file.path.substr(file.path.size() - 4) != ".shp") continue;
      // Calling rfind with position 0 can match only at the start, which makes it a prefix test.
      if (file.path.rfind("BORD_", 0) == 0 || file.path.rfind("btn_", 0) == 0) {
        archived.Add(file.path, file.bytes, datakit::Placement::Archive, file.purpose);
      } else {
        WriteBytes(root_ / file.path, file.bytes);
      }
    }
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(archived, root_.string(), &error)) << error;
    archived_ = true;
    // The archives have just been written, so their indexes must be read anew.
    CloseVlx();
    ASSERT_TRUE(InitVlx(VlxReadFile, VlxFreeFile));
  }
  bool archived_ = false;
  std::string FatalMessage() {
    try {
      LoadGraphicResources();
    } catch (const FatalErrorThrown& fatal) {
      return fatal.message;
    }
    // Must differ from an empty text, since some files in the table below end the load with an
    // empty message.
    return "(no fatal error)";
  }

  std::filesystem::path root_;
};

TEST_F(GraphicResourcesTest, EachMissingFileEndsStartUpWithItsOwnMessage) {
  WriteLooseShapes();
  struct Case {
    const char* file;
    const char* message;
  };
  // The messages are compared exactly as the program gives them. Several files share one, such as
  // str_ul.shp and str_ul2.shp, and an empty entry still means that the load was ended, not that
  // it succeeded.
  const Case cases[] = {
      {"uniticon.shp", ""},
      {"hexsides.shp", ""},
      {"dlgin.shp", ""},
      {"buttons.shp", ""},
      {"joinnet.shp", "Unable to read joinNet shapes.\n"},
      {"creatnet.shp", "Unable to read create net background shapes.\n"},
      {"waitroom.shp", "Unable to read gWaitRoomBackground background shapes.\n"},
      {"scenchs.shp", "Unable to read selectscen background shapes.\n"},
      {"loadsave.shp", "Unable to read gLoadSaveBackground background shapes.\n"},
      {"flagssm.shp", "Unable to read gFlagShapes shapes.\n"},
      {"flagslg.shp", "Unable to read gBigFlagShapes shapes.\n"},
      {"flagbag.shp", "Unable to read gFlagBagShape shapes.\n"},
      {"aibucket.shp", "Unable to read gSetPrestBackground shapes.\n"},
      {"dayntscn.shp", "Unable to read gSetNightBackground shapes.\n"},
      {"selunit.shp", "Unable to read gSetTransBackground shapes.\n"},
      {"setprest.shp", "Unable to read gNationHexBackground shapes.\n"},
      {"mainmenu.shp", "Unable to read gMainMenuBackgroundShp shapes.\n"},
      {"str_jl.shp", "Unable to read axis LIGHT strength shapes.\n"},
      {"str_jd.shp", "Unable to read axis dark strength shapes.\n"},
      {"str_ul.shp", "Unable to read allied LIGHT strength shapes.\n"},
      {"str_ud.shp", ""},
      {"str_nl.shp", "Unable to read 3rd player LIGHT strength shapes.\n"},
      {"str_nd.shp", "Unable to read 3rd player dark strength shapes.\n"},
      {"str_ul2.shp", "Unable to read allied LIGHT strength shapes.\n"},
      {"str_ud2.shp", ""},
      {"str_jl2.shp", "Unable to read axis LIGHT strength shapes.\n"},
      {"str_jd2.shp", "Unable to read axis dark strength shapes.\n"},
      {"indicatr.shp", "Unable to read on unit indicator shapes.\n"},
      {"dlgout.shp", "Unable to read gDlgOutShp shapes.\n"},
      {"plcemnt.shp", "Unable to read gPlacementIcons shapes.\n"},
      {"audio.shp", "Unable to read gAudioControlShapes shapes.\n"},
      {"carrier.shp", "Unable to read gCarrierDeck shapes.\n"},
      {"cmbtrslt.shp", "Unable to read gCombatResultShapes shapes.\n"},
      {"ctrlbar.shp", "Unable to read gQuickUnitMenuShapes shapes.\n"},
      {"deploy.shp", "Unable to read gDeployShapes shapes.\n"},
      {"gotounit.shp", "Unable to read gGotoUnitShapes shapes.\n"},
      {"fuelpump.shp", "Unable to read gFuelBoxShapes shapes.\n"},
      {"disbname.shp", "Unable to read gDisbandNameShapes shapes.\n"},
      {"score.shp", "Unable to read gScoreShapes shapes.\n"},
      {"yesno.shp", "Unable to read gYesNoShp shapes.\n"},
      {"expstars.shp", "Unable to read gExperienceStarShapes shapes.\n"},
      {"stacking.shp", "Unable to read gStackingShapes shapes.\n"},
      {"glossary.shp", "Unable to read gGlossaryShapes shapes.\n"},
      {"strticon.shp", "Unable to read gStratInfoShapes shapes.\n"},
      {"deploy_u.shp", "Unable to read gDeployPhaseShapes shapes.\n"},
      {"mltistrt.shp", "Unable to read gMultiplayerStartShapes shapes.\n"},
      {"guest.shp", "Unable to read gGuestPopUpShapes shapes.\n"},
      {"host.shp", "Unable to read gHostPopUpShapes shapes.\n"},
      {"mltichat.shp", "Unable to read gMultiOptionShapes shapes.\n"},
      {"exmnunit.shp", "Unable to read gExamineUnitShapes shapes.\n"},
      {"redblue.shp", "Unable to read gRedBlueDot shapes.\n"},
      {"exptloss.shp", "Unable to read gTargetCursor shapes.\n"},
      {"infoscrn.shp", "Unable to read gInfoScreenShapes shapes.\n"},
  };
  for (const Case& c : cases) {
    // The previous round was broken off halfway, leaving some shapes loaded, so each round begins
    // with empty globals and an unused heap.
    FreshHeap();
    const std::filesystem::path file = root_ / c.file;
    const std::filesystem::path away = root_ / "away.bin";
    // The file is moved aside rather than deleted so it can come back, leaving exactly one file
    // missing in each round.
    std::filesystem::rename(file, away);
    EXPECT_EQ(FatalMessage(), c.message) << c.file;
    std::filesystem::rename(away, file);
  }
  // A last load with everything in place shows that the failures came from the missing files and
  // not from the set-up.
  FreshHeap();
  EXPECT_EQ(FatalMessage(), "(no fatal error)");
}

TEST_F(GraphicResourcesTest, AMalformedFileCountsAsMissing) {
  WriteLooseShapes();
  // The file is present and can be opened, so the loader has to judge its contents to refuse it.
  WriteBytes(root_ / "carrier.shp", {0, 0, 0, 0, 200, 0, 0, 0});
  EXPECT_EQ(FatalMessage(), "Unable to read gCarrierDeck shapes.\n");
}

TEST_F(GraphicResourcesTest, MissingDimIconsFallBackToASeparateCopy) {
  WriteLooseShapes();
  std::filesystem::remove(root_ / "strtdim.shp");
  LoadGraphicResources();
  ASSERT_NE(gStratInfoShapesDim, nullptr);
  // Two separate blocks with equal bytes, so the dim icons do not alias the normal ones.
  ASSERT_NE(gStratInfoShapesDim, gStratInfoShapes);
  const u32 size = static_cast<u32>(std::filesystem::file_size(root_ / "strticon.shp"));
  EXPECT_EQ(std::memcmp(gStratInfoShapesDim, gStratInfoShapes, size), 0);
  // With both files gone there is nothing to copy from, and the load ends with the message for the
  // normal icons.
  std::filesystem::remove(root_ / "strticon.shp");
  FreshHeap();
  EXPECT_EQ(FatalMessage(), "Unable to read gStratInfoShapes shapes.\n");
}

TEST_F(GraphicResourcesTest, AShortStackingTableIsLoggedAndItsFramesBounded) {
  WriteLooseShapes();
  std::vector<datakit::Frame> frames;
  // Eighty frames are numbered 0 to 79, so 79 is the last one accepted and 80 the first refused.
  for (int i = 0; i < 80; ++i) frames.push_back({datakit::Canvas(4, 4, 7), 0, 0});
  WriteBytes(root_ / "stacking.shp", datakit::WriteShapeFile(frames));
  // The short table must not be fatal: an error here would throw out of the test and fail it.
  LoadGraphicResources();
  EXPECT_EQ(GetShapeCount(gStackingShapes), 80u);
  EXPECT_TRUE(IsStackingFrameYN(79));
  EXPECT_FALSE(IsStackingFrameYN(80));
  EXPECT_FALSE(IsStackingFrameYN(87));
}

TEST_F(GraphicResourcesTest, WorkBuffersAndPanelSizes) {
  WriteLooseShapes();
  LoadGraphicResources();
  EXPECT_NE(gExplosionShapes, nullptr);
  EXPECT_NE(gAmpShapes, nullptr);
  EXPECT_NE(gWeatherShapes, nullptr);
  for (const MenuButtonShapeRec& button : gMenuButtonShapes) {
    ASSERT_NE(button.shapes, nullptr);
    EXPECT_TRUE(IsMemBlockLiveYN(button.shapes));  // the shut-down returns them to the heap
    EXPECT_GE(GetMemBlockSize(button.shapes), kMenuButtonBufferSize);
  }
  // A frame size is packed into one word, width in the upper 16 bits and height in the lower: 640
  // by 480 would be 0x028001E0, where >> 16 gives 640 and & 0xFFFF gives 480.
  EXPECT_EQ(gHotTextPanelWidth, GetShapeFrameSize(gButtonShapes, kHotTextPanelFrame) >> 16);
  EXPECT_EQ(gSetPrestWidth, GetShapeFrameSize(gSetPrestBackground, 0) >> 16);
  EXPECT_EQ(gNationHexHeight, GetShapeFrameSize(gNationHexBackground, 0) & 0xFFFF);
  EXPECT_EQ(gCurrentPlayer, 1);
}

// Start-up's resource steps on the demo folder: the texts, the shapes, the equipment file and
// the tile buffers, each through the program's own loaders and the archives.
TEST_F(GraphicResourcesTest, StartUpLoadsEveryDemoFile) {
  std::string error;
  ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), root_.string(), &error)) << error;
  // SetUp did not open the archives, because they exist only after the folder has been written.
  ASSERT_TRUE(InitVlx(&VlxReadFile, &VlxFreeFile));
  LoadTextResources();
  LoadGraphicResources();
  LoadDataResources();
  // The tile set-up borrows this local buffer through the global pointer, which is cleared right
  // afterwards so it does not outlast the vector.
  std::vector<u8> bigFat(kBigFatBufferSize);
  gBigFatBuffer = bigFat.data();
  InitTileShpBuffers();
  gBigFatBuffer = nullptr;

  EXPECT_GT(gUnitIconCount, 0u);
  ASSERT_GT(gEquipCount, 0);
  // The shape number selects a unit icon, so it must stay below the number of icons loaded; an
  // index equal to the count is already out of range.
  for (u32 i = 0; i < gEquipCount; ++i) EXPECT_LT(u32{gEquipment[i].shape}, gUnitIconCount) << i;
  EXPECT_GE(GetShapeCount(gStackingShapes), kStackingFrameCount);
  EXPECT_GT(gHotTextPanelWidth, 0);
  EXPECT_NE(gStratInfoShapesDim, gStratInfoShapes);
  for (const TileBufferRec& tiles : gTileBuffers) EXPECT_NE(tiles.strategic, nullptr);

  // The pieces other steps load: the cursors fit the save-under, the command-centre art its blocks.
  const i32 mouseSize = VlxGetFileSize("mouseshp.shp");
  ASSERT_GT(mouseSize, 0);
  u8* mouse = LoadDataFile("mouseshp.shp", nullptr, 0, __LINE__, "resources_test");
  // Checked with ASSERT because the loop below asks for frames 0 to 7.
  ASSERT_GE(GetShapeCount(mouse), 8u);
  for (i32 frame = 0; frame < 8; ++frame) {
    const u32 size = GetShapeFrameSize(mouse, frame);
    // The saved area is larger than the cursor, by 6 columns and 10 rows. A 32 by 42 frame needs
    // 38 * 52 = 1976 and just fits; one more row would not.
    EXPECT_LE(((size >> 16) + 6) * ((size & 0xFFFF) + 10), 1976u) << frame;
  }
  // The loaded file is a heap block owned by the caller, so the test returns it before TearDown
  // shuts the heap.
  Freemem(mouse, __LINE__, "resources_test");
  // The loops build each name from its parts: BORD_LCJ.shp is the first border and btn_LJ01.shp
  // the first button. There are 2 * 2 * 3 = 12 borders.
  for (const char* light : {"L", "D"}) {
    for (const char* side : {"J", "U"}) {
      for (const char* stage : {"C", "B", "W"}) {
        const std::string border = std::string("BORD_") + light + stage + side + ".shp";
        EXPECT_GT(VlxGetFileSize(border.c_str()), 0) << border;
        // These files load into buffers of fixed size, so a larger one would run past the end. The
        // limit is cast because the file size is signed.
        EXPECT_LE(VlxGetFileSize(border.c_str()), static_cast<i32>(kCommandCenterBufferSize)) << border;
      }
      for (u32 i = 1; i <= kMenuButtonCount; ++i) {
        // A name such as btn_LJ01.shp takes 12 characters and its terminator, which leaves room in
        // 16.
        char name[16];
        std::snprintf(name, sizeof name, "btn_%s%s%02u.shp", light, side, i);
        EXPECT_GT(VlxGetFileSize(name), 0) << name;
        EXPECT_LE(VlxGetFileSize(name), static_cast<i32>(kMenuButtonBufferSize)) << name;
      }
    }
  }
}

}  // namespace
