// Start-up, devices, settings and callbacks of the sound library on the capture back end.
#include <cstring>
#include <string>

#include "tov_fixture.h"

namespace {

using tovfix::TovTest;

TEST_F(TovTest, StartsWithTheProgramsConfigurationAndStopsOnce) {
  Flat(1, 100);
  Bank(1, {1});
  ASSERT_EQ(Start(), 1u);
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStarted));
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStream));
  // The digital device is open by now, but it counts as available only once a bank is loaded; the
  // stream needs no bank.
  EXPECT_FALSE(TovIsDeviceAvailableYN(kTovDigital)) << "samples need a bank";
  EXPECT_EQ(TovLoadBank(1), 1u);
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovDigital));
  EXPECT_NE(gSndDigitalDriver, nullptr);
  EXPECT_EQ(TovChannelsInUseForTest(), 6u);
  // The second start changes nothing and still answers 1, so only the error record tells it from
  // the first.
  EXPECT_EQ(TovInit(), 1u) << "a second start answers 1";
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrAlreadyStarted);
  EXPECT_EQ(TovShutdown(), 1u);
  EXPECT_EQ(gSndDigitalDriver, nullptr);
  // A second stop answers 0, unlike a second start.
  EXPECT_EQ(TovShutdown(), 0u);
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrNotStarted);
}

// The driver falls back through the formats older cards take; the first it accepts is kept.
TEST_F(TovTest, DriverFallsBackToTheFirstFormatAccepted) {
  struct Case {
    const char* name;
    std::vector<AilFormatRec> refused;
    u32 rate, format;
    bool digital;
  };
  // Each case refuses one format more than the case before, which walks through the tries in
  // order: 22050 16-bit stereo, 22050 8-bit stereo, 11025 8-bit stereo, 22050 8-bit mono. With all
  // four refused, the getters report the first format again and digital sound is off.
  const Case cases[] = {
      {"first try", {}, 22050, kTov16Bit | kTovStereo, true},
      {"8-bit stereo", {{22050, 16, 2}}, 22050, kTov8Bit | kTovStereo, true},
      {"11 kHz", {{22050, 16, 2}, {22050, 8, 2}}, 11025, kTov8Bit | kTovStereo, true},
      {"mono", {{22050, 16, 2}, {22050, 8, 2}, {11025, 8, 2}}, 22050, kTov8Bit | kTovMono, true},
      {"none", {{22050, 16, 2}, {22050, 8, 2}, {11025, 8, 2}, {22050, 8, 1}}, 22050, kTov16Bit | kTovStereo, false},
  };
  for (const Case& c : cases) {
    // The library is reset before the back end is swapped, so no driver or state of the case
    // before carries over.
    TovResetForTest();
    AilCaptureOptionsRec options;
    for (const AilFormatRec& f : c.refused) options.refused[options.refusedCount++] = f;
    AilUseCaptureBackEnd(options);
    const u32 all = Start();
    // Start answers 0 when a requested device did not open, although the library itself is
    // running, as the last check of the loop shows.
    EXPECT_EQ(all, c.digital ? 1u : 0u) << c.name;
    EXPECT_EQ(TovIsDeviceEnabledYN(kTovDigital), c.digital) << c.name;
    EXPECT_EQ(TovGetDriverRate(), c.rate) << c.name;
    EXPECT_EQ(TovGetDriverFormat(), c.format) << c.name;
    EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStarted)) << c.name << ": started with what did open";
  }
}

// Gives the capture back end fewer sample handles than the program's configuration asks for.
class FiveHandlesTest : public TovTest {
  AilCaptureOptionsRec Options() const override {
    AilCaptureOptionsRec o;
    o.maxHandles = 5;
    return o;
  }
};

// Digital sound is all or nothing: five channels would be usable, but the missing sixth turns it
// off, and the stream goes with it. The library still counts as started, so it has to be shut down
// as usual.
TEST_F(FiveHandlesTest, FiveOfSixChannelsTurnDigitalSoundOff) {
  EXPECT_EQ(Start(), 0u);
  EXPECT_FALSE(TovIsDeviceEnabledYN(kTovDigital));
  EXPECT_FALSE(TovIsDeviceAvailableYN(kTovStream));
  EXPECT_EQ(TovPlayStream("1.mus", -1, -1), 0u);
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStarted));
  EXPECT_EQ(TovShutdown(), 1u) << "what did open closes again";
}

TEST_F(TovTest, BeforeStartSettingsAreRefusedOnceStarted) {
  ASSERT_EQ(Start(), 1u);
  using Setter = u32 (*)(u32);
  using Getter = u32 (*)();
  // Each setter is paired with its getter, so the loop can show that a refused call leaves the
  // stored value alone.
  const struct {
    Setter set;
    Getter get;
  } settings[] = {{&TovSetHeapSize, &TovGetHeapSize},
                  {&TovSetHeapRecordCount, &TovGetHeapRecordCount},
                  {&TovSetSpareEntries, &TovGetSpareEntries},
                  {&TovSetSpareSize, &TovGetSpareSize},
                  {&TovSetStreamBufferSize, &TovGetStreamBufferSize}};
  for (const auto& s : settings) {
    const u32 before = s.get();
    // The value differs from the current one by 4096, so a setter that took it would show in the
    // getter. It is also a multiple of 4, so rounding cannot hide the change in the stream buffer
    // size.
    EXPECT_EQ(s.set(before + 4096), 0u);
    EXPECT_EQ(TovGetErrorRecord()->number, kTovErrAfterStart);
    EXPECT_EQ(s.get(), before);
  }
  EXPECT_EQ(TovSetChannelCount(3), 1u) << "the others may change any time";
}

void* Allocate(u32 size) { return std::malloc(size); }
// The callback type returns a pointer, so the function has to give one back after freeing; null
// serves here.
void* Release(void* block) {
  std::free(block);
  return nullptr;
}

TEST_F(TovTest, CallbackRegistrationRefusesNullsAndKeepsThePrevious) {
  EXPECT_EQ(TovSetMemoryCallbacks(&Allocate, &Release), 1u);
  // A pair with one null is refused as a whole, so the two functions registered before it stay
  // together and the start below can use them.
  EXPECT_EQ(TovSetMemoryCallbacks(&Allocate, nullptr), 0u);
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrNullMemoryCallback);
  EXPECT_EQ(TovSetFileCallbacks(nullptr, &TovAilFileSize), 0u);
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrNoFileCallbacks);
  EXPECT_EQ(TovGetErrorRecord()->severity, 2);
  ASSERT_EQ(Start(), 1u) << "the kept callbacks serve";
}

TEST_F(TovTest, NotStartedEveryCallAnswersZero) {
  EXPECT_FALSE(TovIsDeviceAvailableYN(kTovStarted));
  EXPECT_EQ(TovPlaySample(1, -1, -1), 0u);
  EXPECT_EQ(TovStopSample(kTovEveryChannel), 0u);
  EXPECT_EQ(TovIsSamplePlayingYN(kTovFirstChannel), 0u);
  EXPECT_EQ(TovPlayStream("10.mus", -1, -1), 0u);
  EXPECT_EQ(TovStopStream(), 0u);
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
  EXPECT_EQ(TovFadeOutMusic(5, kTovStream), 0u);
  EXPECT_EQ(TovIsMusicFadingYN(), 0u);
  // This is the one call here that answers something other than zero: it returns the volume in
  // force, so the 50 was not stored.
  EXPECT_EQ(TovSetMusicVolume(50, kTovStream), 127) << "the stored volume, unchanged";
  EXPECT_EQ(TovLoadBank(1), 0u);
}

TEST_F(TovTest, AnAbsentCdDeviceLeavesDigitalSoundWorking) {
  Flat(1, 100);
  Bank(1, {1});
  Configure();
  // The device mask is read by TovInit, so it has to be set between the configuration and the
  // start.
  TovSetDeviceMask(kTovDigital | kTovCdAudio);
  // The start answers 0 because one requested device is absent, yet the others stay usable;
  // callers have to ask for each device instead of relying on this answer.
  EXPECT_EQ(TovInit(), 0u);
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStarted));
  EXPECT_FALSE(TovIsDeviceEnabledYN(kTovCdAudio));
  ASSERT_EQ(TovLoadBank(1), 1u);
  EXPECT_NE(TovPlaySample(1, -1, -1), 0u);
  EXPECT_EQ(TovPlayMusicAtVolume(3, 100, kTovCdAudio), 0u);
  EXPECT_EQ(TovSetCdVolume(50), 0u);
  // The value -7 is no possible volume, so finding it unchanged shows that a failed call does not
  // write to its output.
  i32 volume = -7;
  EXPECT_EQ(TovGetCdVolume(&volume), 0u);
  EXPECT_EQ(volume, -7);
}

TEST_F(TovTest, MidiIsNeverStarted) {
  Configure();
  TovSetDeviceMask(kTovDigital | kTovMidi);
  // Asking for this device makes the start answer 0, and the music calls for it then do nothing
  // and answer 0.
  EXPECT_EQ(TovInit(), 0u);
  EXPECT_FALSE(TovIsDeviceEnabledYN(kTovMidi));
  EXPECT_EQ(TovIsMusicPlayingYN(kTovMidi), 0u);
  EXPECT_EQ(TovStopMusic(kTovMidi), 0u);
}

// A stream buffer of 0 bytes would end every stream at once; one that is no multiple of 4 would
// split a stereo frame between two buffers.
TEST_F(TovTest, StreamBufferSizeIsWholeFramesAndAtLeastFourKilobytes) {
  // Sizes are first a matter of whole stereo frames of 4 bytes, rounded down, and then of the
  // minimum: 10001 becomes 10000, 4099 becomes 4096, and 0 and 100 are raised to 4096.
  const struct {
    u32 asked, kept;
  } cases[] = {{0, 4096}, {100, 4096}, {10001, 10000}, {100000, 100000}, {4099, 4096}};
  for (const auto& c : cases) {
    EXPECT_EQ(TovSetStreamBufferSize(c.asked), 1u);
    EXPECT_EQ(TovGetStreamBufferSize(), c.kept) << c.asked;
  }
}

TEST_F(TovTest, FoldersAreBoundedAndANameThatDoesNotFitCannotBeOpened) {
  const std::string longFolder(100, 'a');
  TovSetBankFolder(longFolder.c_str());
  // A longer folder name is cut to 79 characters without an error; trouble shows only when a file
  // is opened.
  EXPECT_EQ(std::strlen(TovGetBankFolder()), 79u);
  ASSERT_EQ(Start(), 1u);
  TovSetBankFolder((std::string(79, 'b')).c_str());
  EXPECT_EQ(TovLoadBank(1), 0u) << "79 + \"1.bnk\" is past 95 characters";
  // After the failed load a folder that fits works at once, without a restart.
  TovSetBankFolder("bnk\\");
  Flat(1, 10);
  Bank(1, {1});
  EXPECT_EQ(TovLoadBank(1), 1u);
}

TEST_F(TovTest, MasterAndMuteSettersClamp) {
  EXPECT_EQ(TovSetDigitalMasterVolume(150), 100);
  EXPECT_EQ(TovSetDigitalMasterVolume(-3), 0);
  // Taken as bits, 99 is 64 + 32 + 2 + 1 and does not contain the stream's mute bit; the stream is
  // silenced because the mask is limited to its highest value.
  EXPECT_EQ(TovSetMuteMask(99), 1u);
  ASSERT_EQ(Start(), 1u);
  EXPECT_FALSE(TovIsDeviceAvailableYN(kTovStream)) << "mute bit 4 silences the stream";
  // The mask takes effect at once, even while the library is running.
  TovSetMuteMask(0);
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStream));
}

// The program's read callback takes at most the size asked: a file that grew since it was sized
// cannot run past the block.
TEST_F(TovTest, TheAilReadTakesAtMostTheSizeAsked) {
  Write("bnk/big.tov", std::vector<u8>(100, 0xAB));
  // The block is larger than each size asked for, so a read that went too far would show up in the
  // zeros instead of damaging other memory.
  std::vector<u8> block(120, 0);
  EXPECT_EQ(TovAilFileRead("bnk\\big.tov", block.data(), 50), 1);
  for (u32 i = 50; i < 60; ++i) EXPECT_EQ(block[i], 0) << i;
  // The file has 100 bytes, so asking for 101 must fail as a whole instead of returning a partly
  // filled block.
  EXPECT_EQ(TovAilFileRead("bnk\\big.tov", block.data(), 101), 0) << "a file shorter than asked fails";
  EXPECT_EQ(TovAilFileSize("bnk\\big.tov"), 100u);
  // A missing file has size 0, the same answer as an empty one.
  EXPECT_EQ(TovAilFileSize("bnk\\none.tov"), 0u);
}

}  // namespace
