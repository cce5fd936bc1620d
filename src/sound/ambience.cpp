/*
 * Keeps one ambient sample running that suits the scenario and the weather. UpdateAmbi turns the
 * scenario number into a set and gWeather into a weather argument; AmbiPlay then picks a bank and
 * sample from the matching table, loads the bank and starts the sample. The handle and sample id
 * stay in globals, through which the stop, resume and volume calls reach the sample later.
 */
#include "sound/ambience.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "engine/dice.h"
#include "engine/prefs.h"
#include "sound/music.h"
#include "tov.h"
#include "world/scenfile.h"
#include "world/turn_state.h"

u32 gAmbienceSet = 0;
u32 gAmbienceHandle = 0;
u32 gAmbiencePlaying = 0;
u32 gAmbienceSample = 26001;
// Reaches a running sample through AmbiChangeVolume; AmbiPlay and AmbiResume start theirs at
// gAmbienceVolume instead.
i32 gAmbienceLoopVolume = 100;

namespace {

constexpr i32 kMaxLoopVolume = 127;
constexpr i32 kCentrePan = 64;

// The bank has to be loaded before its sample can be played; its number also serves to bar
// repeats.
struct CandidateRec {
  u32 bank;
  u32 sample;
};

// No bank number occurs in two tables, so a comparison with the last bank holds across a change of
// set or weather. Each table needs at least two banks, or the redraw in PickCandidate could run
// forever.
constexpr CandidateRec kDesert[] = {{1, 20001}, {2, 20002}, {3, 20003}};
constexpr CandidateRec kJungle[] = {{6, 21001}, {7, 21002}, {8, 21003}};
constexpr CandidateRec kIsland[] = {{11, 22001}, {12, 22002}, {13, 22003}, {14, 22004}, {15, 22005}};
constexpr CandidateRec kWater[] = {{16, 23001}, {17, 23002}, {18, 23003}, {19, 23004}, {20, 23005}};
constexpr CandidateRec kLand[] = {{30, 26001}, {31, 26002}, {32, 26003}};
constexpr CandidateRec kSnow[] = {{26, 25001}, {27, 25002}, {28, 25003}, {29, 25004}};
constexpr CandidateRec kRain[] = {{21, 24001}, {22, 24002}, {23, 24003}, {24, 24004}};

// No scenario may stand in two of these lists, or the order of the tests in AmbienceSetOf would
// decide. Numbers in none of them, such as 4 or 7, get the island set.
constexpr u32 kLandScenarios[] = {0, 5, 6, 10, 12, 15, 16, 24, 27, 28, 29, 30};
constexpr u32 kJungleScenarios[] = {1, 2, 14, 18, 20, 22, 23};
constexpr u32 kWaterScenarios[] = {3, 8, 11, 25};
constexpr u32 kDesertScenarios[] = {21, 26};

// No table has a bank 0, so the first pick is unrestricted.
u32 gLastBank = 0;
i16 gLastPick = -1;

template <std::size_t N>
bool Lists(const u32 (&numbers)[N], u32 scenario) {
  return std::find(std::begin(numbers), std::end(numbers), scenario) != std::end(numbers);
}

// Rain and snow override the set: a desert scenario in snow draws from kSnow.
std::span<const CandidateRec> CandidatesOf(u32 set, u32 weather) {
  if (weather == kAmbiWeatherSnow) return kSnow;
  if (weather == kAmbiWeatherRain) return kRain;
  switch (set) {
    case kAmbienceDesert: return kDesert;
    case kAmbienceJungle: return kJungle;
    case kAmbienceWater: return kWater;
    case kAmbienceLand: return kLand;
    default: return kIsland;
  }
}

// AmbiPick bars only the last index, and other callers may have drawn through it since; the bank
// test still prevents a repeat then.
CandidateRec PickCandidate(std::span<const CandidateRec> table) {
  CandidateRec pick = table[static_cast<std::size_t>(AmbiPick(static_cast<i32>(table.size()), 0))];
  while (pick.bank == gLastBank) pick = table[static_cast<std::size_t>(AmbiPick(static_cast<i32>(table.size()), 0))];
  gLastBank = pick.bank;
  return pick;
}

void LogChosenSet(u32 set, u32 scenario) {
  switch (set) {
    case kAmbienceLand: AudioDebugf("UpdateAmbi() - Land Scenario # %d chosen\n", static_cast<int>(scenario)); break;
    case kAmbienceJungle: AudioDebugf("UpdateAmbi() - Jungle Scenario # %d chosen\n", static_cast<int>(scenario)); break;
    case kAmbienceWater: AudioDebugf("UpdateAmbi() - Water Scenario # %d chosen\n", static_cast<int>(scenario)); break;
    case kAmbienceDesert: AudioDebugf("UpdateAmbi() - Desert Scenario # %d chosen\n", static_cast<int>(scenario)); break;
    default:
      AudioDebugf("UpdateAmbi() - default case - Island Scenario # %d chosen\n", static_cast<int>(scenario));
      break;
  }
}

}  // namespace

u32 AmbienceSetOf(u32 scenario) {
  if (Lists(kLandScenarios, scenario)) return kAmbienceLand;
  if (Lists(kJungleScenarios, scenario)) return kAmbienceJungle;
  if (Lists(kWaterScenarios, scenario)) return kAmbienceWater;
  if (Lists(kDesertScenarios, scenario)) return kAmbienceDesert;
  return kAmbienceIsland;
}

u32 AmbienceWeatherOf(u8 weather) {
  if (weather == kWeatherRain) return kAmbiWeatherRain;
  if (weather == kWeatherSnow) return kAmbiWeatherSnow;
  return kAmbiWeatherBySet;
}

// AmbiPick(3, 0) draws from 0..2, and after a 1 it can give only 0 or 2. A span of one or less
// gives lower even when that repeats, since redrawing would never end.
i32 AmbiPick(i32 upper, i32 lower) {
  const i32 span = upper - lower > 1 ? upper - lower : 1;
  i32 value = lower + GetPresentationRandom(span);
  while (span > 1 && value == gLastPick) value = lower + GetPresentationRandom(span);
  gLastPick = static_cast<i16>(value);
  return value;
}

void UpdateAmbi() {
  const u32 scenario = gScenarioNumber;
  AudioDebugf("UpdateAmbi() - Global Scenario # %d\n", static_cast<int>(scenario));
  const u32 set = AmbienceSetOf(scenario);
  gAmbienceSet = set;
  LogChosenSet(set, scenario);
  const u32 weather = AmbienceWeatherOf(gWeather);
  const int on = static_cast<int>(gAmbienceOn);
  if (gAmbienceOn == 1) {
    const bool ok = AmbiPlay(set, weather, gAmbienceOn) != 0;
    AudioDebugf("UpdateAmbi() - calls AmbiPlay() - %s scenario=%d weather=%d onOrOff=%d\n", ok ? "SUCCESS" : "FAIL",
                static_cast<int>(set), static_cast<int>(weather), on);
  } else {
    const bool ok = AmbiStop() != 0;
    AudioDebugf("UpdateAmbi() - calls AmbiStop() - %s scenario=%d weather=%d onOrOff=%d\n", ok ? "SUCCESS" : "FAIL",
                static_cast<int>(set), static_cast<int>(weather), on);
  }
}

// The old sample stops before the new bank is loaded, so a failure leaves silence, with the old
// handle and sample id kept. The failed bank still counts as the last one, so the next call tries
// another.
u32 AmbiPlay(u32 set, u32 weather, u32 on) {
  if (on == 0) {
    AmbiStop();
    return 1;
  }
  if (TovIsSamplePlayingYN(gAmbienceHandle) != 0) TovStopSample(gAmbienceHandle);
  const CandidateRec pick = PickCandidate(CandidatesOf(set, weather));
  if (TovLoadBank(pick.bank) == 0) return 0;
  const u32 handle = TovPlaySample(pick.sample, gAmbienceVolume, -1);
  if (handle == 0) return 0;
  gAmbienceHandle = handle;
  gAmbienceSample = pick.sample;
  gAmbiencePlaying = 1;
  return 1;
}

// Returns 1 when no sample was ever started, but 0 when one was started and is already silent. The
// handle is kept, because AmbiResume needs it.
u32 AmbiStop() {
  if (gAmbiencePlaying == 0) return 1;
  if (TovIsSamplePlayingYN(gAmbienceHandle) == 0) return 0;
  return TovStopSample(gAmbienceHandle);
}

void AmbiHalt() { AmbiStop(); }

// Plays the last sample again without loading a bank, so it relies on the one AmbiPlay loaded. A
// handle of 0 means there is nothing to resume.
u32 AmbiResume() {
  if (gAmbienceHandle == 0) return 0;
  if (TovIsSamplePlayingYN(gAmbienceHandle) != 0) return 1;
  const u32 handle = TovPlaySample(gAmbienceSample, gAmbienceVolume, -1);
  if (handle == 0) return 0;
  gAmbienceHandle = handle;
  return 1;
}

bool AmbiIsPlayingYN() { return TovIsSamplePlayingYN(gAmbienceHandle) != 0; }

// Stores the volume without touching a running sample. Values are clamped: 200 becomes 127 and -5
// becomes 0.
i32 AmbiSetVolume(i32 volume) {
  gAmbienceLoopVolume = std::clamp(volume, 0, kMaxLoopVolume);
  return gAmbienceLoopVolume;
}

i32 AmbiGetVolume() { return gAmbienceLoopVolume; }

i32 AmbiChangeVolume(i32 volume) {
  gAmbienceLoopVolume = std::clamp(volume, 0, kMaxLoopVolume);
  if (AmbiIsPlayingYN()) TovSetSampleVolumePan(gAmbienceHandle, gAmbienceLoopVolume, kCentrePan);
  return gAmbienceLoopVolume;
}

// The last bank and index are reset too, or a test's first pick would depend on the test before
// it.
void ResetAmbienceForTest() {
  gAmbienceSet = 0;
  gAmbienceHandle = 0;
  gAmbiencePlaying = 0;
  gAmbienceSample = 26001;
  gAmbienceLoopVolume = 100;
  gLastBank = 0;
  gLastPick = -1;
}
