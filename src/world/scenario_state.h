// The scenario settings block: everything a scenario defines besides the map and the units.
// Its layout is a file record, stored whole in every scenario and saved-game file.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/map_state.h"

inline constexpr u32 kMaxNationsPerPlayer = 5;
inline constexpr u32 kMaxTurns = 30;            // the per-turn tables hold 30 entries
inline constexpr u32 kDeployHexRoom = 200;      // entries per player in deployHexes
inline constexpr u32 kMaxDeployHexes = 199;     // deployHexCount at most
inline constexpr u8 kClimateCount = 8;          // climates 0..7
inline constexpr u8 kGroundConditions = 3;  // 0 dry, 1 mud, 2 frozen
inline constexpr u8 kNationCount = 31;          // nations 0..30 in the nation tables
inline constexpr u32 kScenarioTitleRoom = 128;  // the editor writes up to 127 characters

#pragma pack(push, 1)
struct DeployHexRec {
  u32 x;
  u32 y;
};

// Two-dimensional tables keep the player as the inner index: entry (k, player) at [k][player].
struct ScenarioRec {
  u8 nations[kMaxNationsPerPlayer][kPlayerCount];  // k = 0 is the player's main nation
  u8 nationCount[kPlayerCount];                    // at most 5
  u8 facing;                                       // 1 mirrors every unit icon
  u16 startPrestige[kPlayerCount];
  u8 reinforcements[kPlayerCount];                 // auxiliary slots bought during play
  u8 airTransports[kPlayerCount];                  // air transports still available
  u8 seaTransports[kPlayerCount];
  u8 startWeather;                                 // 0 none, 2 rain, 3 snow
  u8 climate;                                      // 0..7
  u8 day;                                          // current game date
  u8 month;                                        // 1..12
  u8 year;                                         // year - 1900
  u8 turns;                                        // at most 30
  u8 turnsPerDay;
  u8 daysPerTurn;
  u16 aiPrestige[kMaxTurns][kPlayerCount];         // computer allotment per turn
  u16 turnPrestige[kMaxTurns][kPlayerCount];       // prestige at each turn start
  u8 night[kMaxTurns];                             // 1 = night turn
  DeployHexRec deployHexes[kDeployHexRoom][kPlayerCount];
  u8 deployHexCount[kPlayerCount];                 // at most 199
  u8 firstPlayer;                                  // 0 or 1
  u8 coreLimit[kPlayerCount];                      // non-naval core units allowed
  u8 navalCoreLimit[kPlayerCount];                 // naval core units allowed
  u32 nameRaw;                                     // stored pointer field; the text is gScenarioName
  u32 descriptionRaw;                              // stored pointer field; gScenarioDescription
  u8 startGround;                                  // 0 dry, 1 mud, 2 frozen
  u8 startWeatherDays;
  u8 bonusMonth;
  u8 bonusYear;
  u32 lossLimit[kPlayerCount];
  u8 minVictoryHexes[kPlayerCount];
  u16 minUnits[kPlayerCount];
  u16 airTransportEquip[kPlayerCount];             // class-18 equipment id
  u16 seaTransportEquip[kPlayerCount];             // class-19 equipment id
};
#pragma pack(pop)
static_assert(sizeof(DeployHexRec) == 8);
static_assert(sizeof(ScenarioRec) == 10522);
static_assert(offsetof(ScenarioRec, nationCount) == 30);
static_assert(offsetof(ScenarioRec, facing) == 36);
static_assert(offsetof(ScenarioRec, startPrestige) == 37);
static_assert(offsetof(ScenarioRec, reinforcements) == 49);
static_assert(offsetof(ScenarioRec, airTransports) == 55);
static_assert(offsetof(ScenarioRec, seaTransports) == 61);
static_assert(offsetof(ScenarioRec, startWeather) == 67);
static_assert(offsetof(ScenarioRec, climate) == 68);
static_assert(offsetof(ScenarioRec, turns) == 72);
static_assert(offsetof(ScenarioRec, aiPrestige) == 75);
static_assert(offsetof(ScenarioRec, turnPrestige) == 435);
static_assert(offsetof(ScenarioRec, night) == 795);
static_assert(offsetof(ScenarioRec, deployHexes) == 825);
static_assert(offsetof(ScenarioRec, deployHexCount) == 10425);
static_assert(offsetof(ScenarioRec, firstPlayer) == 10431);
static_assert(offsetof(ScenarioRec, coreLimit) == 10432);
static_assert(offsetof(ScenarioRec, navalCoreLimit) == 10438);
static_assert(offsetof(ScenarioRec, nameRaw) == 10444);
static_assert(offsetof(ScenarioRec, descriptionRaw) == 10448);
static_assert(offsetof(ScenarioRec, startGround) == 10452);
static_assert(offsetof(ScenarioRec, bonusYear) == 10455);
static_assert(offsetof(ScenarioRec, lossLimit) == 10456);
static_assert(offsetof(ScenarioRec, minVictoryHexes) == 10480);
static_assert(offsetof(ScenarioRec, minUnits) == 10486);
static_assert(offsetof(ScenarioRec, airTransportEquip) == 10498);
static_assert(offsetof(ScenarioRec, seaTransportEquip) == 10510);

extern ScenarioRec gScenario;       // the scenario in play or being edited
extern char* gScenarioName;         // the title text ScenarioRec.name stands for (program heap)
extern char* gScenarioDescription;  // the description text (program heap, up to 1,023 characters)

// Deployment-hex lists: a player's hexes stay contiguous at the front of its column.
// Appends (x, y) to the player's list; false when the list is full.
bool AddDeployHex(u32 player, u32 x, u32 y);
// Removes entry index, moving the later entries down; false when there is no such entry.
bool RemoveDeployHex(u32 player, u32 index);
// Finds (x, y) in the lists, players 0..5 and entries in order; false when no list holds it.
bool FindDeployHexEntry(u32 x, u32 y, u32* player, u32* index);
