// The sound library on the capture back end: no device and no thread, a game folder of hand-made
// banks and samples, a clock the test moves, and frames mixed by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_folder.h"
#include "platform/ail.h"
#include "platform/timers.h"
#include "tov.h"

namespace tovfix {

inline u32 gNow = 1000;
inline u32 Clock() { return gNow; }

inline void PutU32(std::vector<u8>& out, u32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(v >> (8 * i)));
}

// A sample file: header (rate, random range, loop count, volume offset) and 16-bit PCM.
inline std::vector<u8> SampleBytes(const std::vector<i16>& pcm, u32 rate = 22050, u32 loops = 1, i32 offset = 0,
                                   u32 upper = 0, u32 lower = 0) {
  std::vector<u8> out;
  PutU32(out, 0);
  PutU32(out, rate);
  PutU32(out, upper);
  PutU32(out, lower);
  PutU32(out, loops);
  PutU32(out, static_cast<u32>(offset));
  for (i16 v : pcm) {
    out.push_back(static_cast<u8>(v));
    out.push_back(static_cast<u8>(static_cast<u16>(v) >> 8));
  }
  return out;
}

// A bank file of 36-byte entries; filler goes into the 32 bytes behind each id.
inline std::vector<u8> BankBytes(std::initializer_list<u32> ids, u8 filler = 0) {
  std::vector<u8> out;
  for (u32 id : ids) {
    PutU32(out, id);
    out.resize(out.size() + 32, filler);
  }
  return out;
}

class TovTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = UseFreshGameFolder("tov");
    std::filesystem::create_directories(folder_ / "bnk");
    std::filesystem::create_directories(folder_ / "stream");
    TovResetForTest();
    AilUseCaptureBackEnd(Options());
    gNow = 1000;
    SetTimerClock(&Clock);
    SetTimerRunningFlag(nullptr);  // no program runs here: the refill ticks always run
  }
  void TearDown() override {
    TovResetForTest();
    AilUseDeviceBackEnd();
    SetTimerClock(nullptr);
    std::filesystem::remove_all(folder_);
  }
  virtual AilCaptureOptionsRec Options() const { return AilCaptureOptionsRec{}; }

  // The program's own configuration.
  void Configure() {
    TovSetStreamRate(22050);
    TovSetStreamFormat(kTov16Bit | kTovStereo);
    TovSetSampleFormat(kTov16Bit | kTovMono);
    TovSetDriverRate(22050);
    TovSetDriverFormat(kTov16Bit | kTovStereo);
    TovSetDeviceMask(kTovDigital);
    TovSetHeapSize(1000000);
    TovSetSpareSize(100);
    TovSetStreamBufferSize(8000);
    TovSetBankFolder("bnk\\");
    TovSetStreamFolder("stream\\");
    TovSetDigitalMasterVolume(100);
    TovSetStreamVolume(100);
    TovSetChannelCount(6);
    TovSetFileCallbacks(&TovAilFileRead, &TovAilFileSize);
  }
  u32 Start() {
    Configure();
    return TovInit();
  }

  void Write(const std::string& relative, const std::vector<u8>& bytes) {
    std::ofstream out(folder_ / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Sample(u32 id, const std::vector<u8>& bytes) { Write("bnk/" + std::to_string(id) + ".tov", bytes); }
  // A sample of n frames of a constant value.
  void Flat(u32 id, u32 frames, i16 value = 1000, u32 loops = 1) {
    Sample(id, SampleBytes(std::vector<i16>(frames, value), 22050, loops));
  }
  void Bank(u32 n, std::initializer_list<u32> ids, u8 filler = 0) {
    Write("bnk/" + std::to_string(n) + ".bnk", BankBytes(ids, filler));
  }
  // Stereo frames of the stream file: value v on both sides.
  void Stream(const std::string& name, u32 frames, i16 value) {
    std::vector<u8> bytes;
    for (u32 i = 0; i < frames * 2; ++i) {
      bytes.push_back(static_cast<u8>(value));
      bytes.push_back(static_cast<u8>(static_cast<u16>(value) >> 8));
    }
    Write("stream/" + name, bytes);
  }

  std::vector<i16> Render(u32 frames) {
    std::vector<i16> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(AilRenderFrames(out.data(), frames));
    return out;
  }

  std::filesystem::path folder_;
};

}  // namespace tovfix
