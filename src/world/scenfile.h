// Scenario and saved-game files: built-in scenarios with their side files, players' scenarios
// and saved games, in one format whose optional sections the two file flags select.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ai/ai_state.h"
#include "engine/types.h"
#include "frontend/campaign_state.h"
#include "world/combat.h"
#include "world/fileflags.h"
#include "world/map.h"
#include "world/mapfile.h"
#include "world/replay.h"
#include "world/scenario_state.h"
#include "world/turnchange.h"
#include "world/units.h"

inline constexpr u32 kScenarioFileNameSize = 80;  // gScenarioFileName: 79 characters
inline constexpr u32 kMaxCarriers = 20;            // gCarrierList
inline constexpr u32 kStockScenarioCount = 32;     // rows of the stock scenario table
inline constexpr u32 kUnitTableBytes = kUnitSlotCount * kPlayerCount * sizeof(UnitRec);
inline constexpr u32 kMaxDescriptionChars = 1023;
inline constexpr u32 kScenarioTitleDefaultSize = 64;
inline constexpr u32 kScenarioDescriptionDefaultSize = 128;
static_assert(kUnitTableBytes == 261600);

extern char gScenarioFileName[kScenarioFileNameSize];
extern u16 gScenarioNumber;    // the row of the stock scenario table being played
extern UnitRec* gCarrierList[kMaxCarriers];  // the on-map carriers of one player
extern u8 gCarrierCount;

#pragma pack(push, 1)
// The game-state block of a saved game: the globals it saves, in file order.
struct GameStateRec {
  u8 currentPlayer;
  u16 viewX;
  u16 viewY;
  u32 animationsOn;
  u32 fogOfWarOn;
  u32 hexGridOn;
  u8 supplyRuleOn;
  u32 weatherRuleOn;
  u32 unitStrengthShown;
  u32 sideBarsOn;        // written; on reading, the setting in force is kept
  u32 precipKind;
  u8 weather;
  u32 groundCondition;
  u8 weatherTurnsLeft;
  u8 groundWetness;
  u32 sunOutYN;
  u16 scenarioNumber;
  u8 gameTurn;
  u8 majorVictoryYN;
  HexPosRec victoryHexes[kSpecialHexListSize];
  HexPosRec airfieldList[kSpecialHexListSize];
  u8 victoryHexCount;
  u8 airfieldCount;
  u16 prestige[kPlayerCount];
  u8 winner;
  u32 score[kPlayerCount];
  u32 pointsLost[kPlayerCount];
  u32 campaignScore;
  u8 campaignSide;
  u8 avgExperience[kPlayerCount];
  u8 aiPlanBuilt[kPlayerCount];
  u8 showAiMovesOn;
  AiFocusRec aiFocusList[kAiFocusEntries][kPlayerCount];
  u32 aiArmyPlan[kUnitSlotCount][kPlayerCount];
  LossCountRec killCounts[kPlayerCount][kLossClassCount];
  LossCountRec lossCounts[kPlayerCount][kLossClassCount];
  u8 viewingPlayer;
  i16 aiLossPoints[kPlayerCount];
  u32 gameMode;
  CampaignRec campaigns[kCampaignCount];
  CampaignScenarioRec campaignScenarios[kCampaignScenarioCount];
  u16 campaignStartWord;
  u16 campaignIndex;
  u8 hotSeatOn;
  char hotSeatPasswords[2][kHotSeatPasswordSize];
};
#pragma pack(pop)
static_assert(sizeof(GameStateRec) == 11844);
static_assert(offsetof(GameStateRec, animationsOn) == 5);
static_assert(offsetof(GameStateRec, supplyRuleOn) == 17);
static_assert(offsetof(GameStateRec, sideBarsOn) == 26);
static_assert(offsetof(GameStateRec, weather) == 34);
static_assert(offsetof(GameStateRec, sunOutYN) == 41);
static_assert(offsetof(GameStateRec, scenarioNumber) == 45);
static_assert(offsetof(GameStateRec, victoryHexes) == 49);
static_assert(offsetof(GameStateRec, airfieldList) == 249);
static_assert(offsetof(GameStateRec, victoryHexCount) == 449);
static_assert(offsetof(GameStateRec, prestige) == 451);
static_assert(offsetof(GameStateRec, winner) == 463);
static_assert(offsetof(GameStateRec, score) == 464);
static_assert(offsetof(GameStateRec, pointsLost) == 488);
static_assert(offsetof(GameStateRec, campaignScore) == 512);
static_assert(offsetof(GameStateRec, campaignSide) == 516);
static_assert(offsetof(GameStateRec, avgExperience) == 517);
static_assert(offsetof(GameStateRec, aiPlanBuilt) == 523);
static_assert(offsetof(GameStateRec, showAiMovesOn) == 529);
static_assert(offsetof(GameStateRec, aiFocusList) == 530);
static_assert(offsetof(GameStateRec, aiArmyPlan) == 2546);
static_assert(offsetof(GameStateRec, killCounts) == 7346);
static_assert(offsetof(GameStateRec, lossCounts) == 8114);
static_assert(offsetof(GameStateRec, viewingPlayer) == 8882);
static_assert(offsetof(GameStateRec, aiLossPoints) == 8883);
static_assert(offsetof(GameStateRec, gameMode) == 8895);
static_assert(offsetof(GameStateRec, campaigns) == 8899);
static_assert(offsetof(GameStateRec, campaignScenarios) == 9549);
static_assert(offsetof(GameStateRec, campaignStartWord) == 11799);
static_assert(offsetof(GameStateRec, campaignIndex) == 11801);
static_assert(offsetof(GameStateRec, hotSeatOn) == 11803);
static_assert(offsetof(GameStateRec, hotSeatPasswords) == 11804);

// How the file is to be read: the two file flags and what the load starts from.
struct ScenarioLoadFlags {
  bool saveGame = false;
  bool namesInFile = false;
  bool networkGame = false;   // players 0 and 1 become human
  bool hotSeat = false;       // likewise
};

// Everything a scenario or saved-game file holds, parsed and checked, before it replaces the
// current game.
struct ScenarioFileData {
  MapData map;
  bool namesInFile = false;
  PlaceNameTable names;
  ScenarioRec scenario{};
  bool hasTexts = false;
  std::string description;
  std::string title;
  std::vector<UnitRec> units;  // slot-major, as gUnits
  u32 deployDone[kPlayerCount] = {};
  PlayerRec players[kPlayerCount] = {};
  bool hasGameState = false;
  GameStateRec state{};
  ReplayBlockData replays;
};

// Parses the file's sections in the order the flags select. Units, players and the game state
// are checked against the equipment table; controllers are forced as a load forces them (the
// replay block depends on them). False, with the reason logged, for a bad or short file.
bool ParseScenarioFile(const u8* data, std::size_t size, const ScenarioLoadFlags& flags, ScenarioFileData* out);

// The sections of the current game as a file of the kind the two flags select.
std::vector<u8> BuildScenarioFile();

// Writes the file (and, by the flags, its side files and the developer report); 1 written,
// 0 when it could not be written (the old file is then whole and the player is told).
int SaveScenarioFile(const char* path);

// Loads a scenario or saved game by the two flags; 1 loaded, 0 not found or refused (logged;
// the game in memory is then unchanged).
int LoadScenarioFile(const char* path);
// Run at the end of every successful saved-game load (the menu bar's enables); set at start-up.
extern void (*gSavedGameLoadedHook)();
// Run by every successful load once the unit map is rebuilt: the computer opponent's tables of
// the new map. Set at start-up.
extern void (*gMapTablesHook)();
// The music service, run between the loader's steps so streamed music does not stall during a
// long load; set at start-up.
extern void (*gMusicServiceHook)();

// A unit record of a file or an event against the equipment table and a map of the size given:
// equipment, transport, mode, nation, position and link slots. The name gets its terminator.
bool CheckUnit(UnitRec& u, u32 slot, u32 player, u16 mapWidth, u16 mapHeight);
// The new-game reset of the turn state a loaded scenario (not a saved game) runs; set at
// start-up, since it reaches every screen's state.
extern void (*gResetGameStateHook)();

void FillGameState(GameStateRec* state);
void RestoreGameState(const GameStateRec& state);

void BuildVictoryHexList();
void BuildAirfieldList();
void BuildCarrierList(u32 player);
void RefillFuelAmmo(UnitRec* unit);
