// The weather: the climate table, the spells of clear and bad weather, precipitation and the
// ground it wets or dries.
#include <algorithm>

#include "engine/dice.h"
#include "world/mapfile.h"
#include "world/scenario_state.h"
#include "world/turn.h"

const u8 gClimateTable[kClimateCount][kClimateMonths][kClimateEntry] = {
    {{30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}},
    {{5, 5, 95, 60}, {5, 5, 95, 50}, {10, 5, 35, 40}, {10, 5, 0, 30}, {12, 5, 0, 20}, {12, 4, 0, 20}, {12, 4, 0, 20}, {12, 4, 0, 20}, {12, 5, 5, 20}, {10, 5, 5, 35}, {8, 5, 35, 50}, {5, 5, 75, 60}},
    {{5, 5, 60, 20}, {5, 5, 60, 30}, {5, 5, 15, 50}, {5, 5, 5, 60}, {10, 5, 0, 50}, {12, 3, 0, 20}, {12, 3, 0, 20}, {12, 3, 0, 20}, {10, 5, 0, 20}, {5, 5, 10, 20}, {5, 5, 25, 20}, {5, 14, 100, 75}},
    {{5, 5, 100, 60}, {3, 6, 100, 60}, {5, 5, 80, 50}, {5, 5, 60, 40}, {10, 5, 0, 20}, {12, 4, 0, 20}, {12, 4, 0, 20}, {12, 4, 0, 20}, {10, 5, 0, 20}, {5, 5, 80, 40}, {5, 5, 95, 50}, {5, 5, 100, 60}},
    {{5, 12, 95, 85}, {3, 10, 95, 85}, {5, 8, 75, 80}, {5, 5, 45, 75}, {10, 5, 10, 35}, {12, 4, 0, 30}, {12, 4, 0, 30}, {12, 4, 0, 30}, {10, 5, 10, 35}, {5, 5, 50, 45}, {5, 8, 55, 65}, {5, 14, 65, 85}},
    {{12, 3, 0, 10}, {12, 3, 0, 10}, {12, 4, 0, 20}, {12, 4, 0, 20}, {10, 5, 0, 50}, {10, 5, 0, 50}, {10, 5, 0, 50}, {12, 3, 0, 10}, {12, 3, 0, 10}, {12, 3, 0, 10}, {12, 3, 0, 10}, {12, 3, 0, 10}},
    {{10, 5, 0, 20}, {10, 5, 0, 20}, {4, 14, 0, 70}, {4, 14, 0, 70}, {4, 14, 0, 70}, {12, 4, 0, 0}, {12, 4, 0, 0}, {12, 4, 0, 0}, {8, 7, 0, 20}, {8, 7, 0, 20}, {8, 7, 0, 20}, {10, 5, 0, 20}},
    {{10, 5, 0, 20}, {10, 5, 0, 20}, {12, 8, 0, 30}, {12, 8, 0, 30}, {12, 8, 0, 30}, {12, 4, 0, 0}, {12, 4, 0, 0}, {12, 4, 0, 0}, {8, 7, 0, 20}, {8, 7, 0, 20}, {8, 7, 0, 20}, {10, 5, 0, 20}},
};

namespace {

constexpr u32 kClearLength = 0;
constexpr u32 kBadLength = 1;
constexpr u32 kSnowChance = 2;
constexpr u32 kPrecipChance = 3;
constexpr u8 kWetnessStep = 2;
constexpr u8 kMudWetness = 3;        // wetness from which the ground turns to mud or frost
constexpr u8 kBadGroundWetness = 5;  // a scenario that starts on bad ground
constexpr u8 kMinStartSpell = 2;
constexpr u8 kChangingSpell = 2;     // fewer turns left than this: the weather changes next turn
constexpr u8 kMapTypeDry = 1;        // maps where a bad spell never brings rain or snow
constexpr i32 kPercent = 100;

bool RollAtMostYN(u8 chance) { return RollDice(1, kPercent) <= chance; }

}  // namespace

const u8* GetClimateEntry() {
  const u32 climate = gScenario.climate < kClimateCount ? gScenario.climate : 0;
  const u32 month = gScenario.month >= 1 && gScenario.month <= kClimateMonths ? gScenario.month - 1u : 0;
  return gClimateTable[climate][month];
}

void SetWeatherDuration(u32 n) {
  // Four rolls of d(n) give a spell near n turns; the bounds keep it between n/2 and 2n - n/2,
  // which a u8 holds only up to 255.
  const i32 rolled = (RollDice(4, static_cast<i32>(n)) - 2) / 2;
  const i32 low = static_cast<i32>(n / 2);
  const i32 high = static_cast<i32>(2 * n - n / 2);
  gWeatherTurnsLeft = static_cast<u8>(std::min(std::clamp(rolled, low, high), 255));
}

void UpdateGroundState() {
  const u32 before = gGroundCondition;
  if (gWeatherRuleOn == 0 || gGroundWetness < kMudWetness) {
    gGroundCondition = kGroundDry;
  } else {
    gGroundCondition = gPrecipKind == kWeatherRain ? kGroundMud : kGroundFrozen;
  }
  if (gGroundCondition != before) LoadMapTileSets();
}

void WeatherTurn() {
  const u8* e = GetClimateEntry();
  // A stored 0 has already run out: it does not wrap round to 255.
  if (gWeatherTurnsLeft > 0) --gWeatherTurnsLeft;
  if (gWeatherTurnsLeft == 0) {
    const bool bad = gWeather != kWeatherClear || gScenario.climate == 0;
    if (!bad) {
      gPrecipKind = RollAtMostYN(e[kSnowChance]) ? kWeatherSnow : kWeatherRain;
      gWeather = kWeatherOvercast;
      SetWeatherDuration(e[kBadLength]);
    } else {
      SetWeatherDuration(e[kClearLength]);
      gWeather = kWeatherClear;
    }
  }
  if (gWeather != kWeatherClear) {
    const bool falls = gMap.mapType != kMapTypeDry && RollAtMostYN(e[kPrecipChance]);
    gWeather = falls ? static_cast<u8>(gPrecipKind) : kWeatherOvercast;
  }
  if (gWeather == kWeatherClear) {
    gGroundWetness = static_cast<u8>(gGroundWetness > kWetnessStep ? gGroundWetness - kWetnessStep : 0);
  } else if (gWeather != kWeatherOvercast) {
    gGroundWetness = std::min<u8>(gGroundWetness + kWetnessStep, kMaxGroundWetness);
  }
  UpdateGroundState();
}

u8 ForecastWeather() {
  const u8* e = GetClimateEntry();
  u8 next = 0;
  u8 kind = static_cast<u8>(gPrecipKind);
  if (gWeatherTurnsLeft < kChangingSpell) {
    // The spell ends next turn: clear weather turns bad, anything else clears.
    if (gWeather == kWeatherClear) {
      kind = RollDice(1, kPercent) > e[kSnowChance] ? kWeatherRain : kWeatherSnow;
      next = kind;
    }
  } else if (gWeather != kWeatherClear) {
    next = kind;
  }
  if (next == kWeatherClear) return kWeatherClear;
  const bool dry = gMap.mapType == kMapTypeDry || RollDice(1, kPercent) > e[kPrecipChance];
  // A spell with no kind of its own (a start without precipitation) forecasts no rain or snow.
  return dry || kind < kWeatherRain ? kWeatherOvercast : kind;
}

void InitScenarioWeather() {
  gPrecipKind = gScenario.startWeather;
  SetWeatherDuration(gScenario.startWeatherDays);
  gWeatherTurnsLeft = std::max(gWeatherTurnsLeft, kMinStartSpell);
  gGroundWetness = gScenario.startGround != 0 ? kBadGroundWetness : 0;
  UpdateGroundState();
  gWeather = gPrecipKind != 0 ? kWeatherOvercast : kWeatherClear;
}
