// What the two machines of a network game say to each other and what each does on hearing it:
// the game setup, the hand-shake that loads one scenario on both and starts play, each turn's
// event records, the turn end and its barrier, the end of the scenario, quitting, and the debug
// description of every received message.
#pragma once

#include "engine/types.h"
#include "net/channel.h"

// PROG sub-kinds.
inline constexpr u32 kProgIAm = 0;
inline constexpr u32 kProgStartGame = 1;
inline constexpr u32 kProgQuitGame = 2;
inline constexpr u32 kProgEndTurn = 5;
inline constexpr u32 kProgLoadOk = 6;
inline constexpr u32 kProgLoadFailed = 7;
inline constexpr u32 kProgNextScreen = 8;
inline constexpr u32 kProgCodeStop = 9;
inline constexpr u32 kProgScenEnd = 10;

inline constexpr u32 kNetProgSize = 16;
inline constexpr u32 kNetScenEndSize = 17;
inline constexpr u32 kNetCodeStopSize = 20;
inline constexpr u32 kNetIAmSize = 50;
inline constexpr u32 kNetIAmIdOffset = 16;
inline constexpr u32 kNetScenSize = 81;
inline constexpr u32 kNetScenarioFieldSize = 64;
inline constexpr u32 kNetScenarios = 29;          // network scenarios 0..28
inline constexpr u8 kNetCustomScenario = 100;
inline constexpr u8 kNetSearchingScenario = 99;
inline constexpr u32 kChatSendChars = 60;
inline constexpr i8 kMinAdvantage = -2;
inline constexpr i8 kMaxAdvantage = 2;

#pragma pack(push, 1)
struct NetScenMsgRec {
  NetMsgRec header;
  u8 weatherRule;
  u8 supplyRule;
  u8 fogOfWar;
  i8 prestigeAdvantage;
  i8 experienceAdvantage;
  char scenario[kNetScenarioFieldSize];
};
struct NetIAmRec {
  NetMsgRec header;
  u32 subKind;
  u32 playerId;
  char name[30];
};
#pragma pack(pop)
static_assert(sizeof(NetScenMsgRec) == kNetScenSize);
static_assert(sizeof(NetIAmRec) == kNetIAmSize);

// Where a network game stands on this machine.
inline constexpr u8 kNetPhaseNone = 0;
inline constexpr u8 kNetPhaseSetup = 1;    // BeginNetworkGame: the setup screen
inline constexpr u8 kNetPhasePlaying = 2;  // StartNetworkPlay: the game runs

extern NetScenMsgRec gNetScenMessage;
extern char gNetCustomScenario[kNetScenarioFieldSize];
extern NetIAmRec gNetIAmMessage;
extern u8 gNetIAmReceived;   // the guest has taken the host's IAM
extern u8 gNetPhase;         // kNetPhase*
extern u8 gNetStartPending;  // the host pressed Start and the start has not finished
// The network scenario list: row of the stock table for each network scenario number.
extern const u8 kNetScenarioRows[kNetScenarios];

void SendIAmMessage();
void SendStartGameMessage();
void SendQuitGameMessage();
void SendEndTurnMessage();
void SendLoadOkMessage();
void SendLoadFailedMessage();
void SendNextScreenMessage();
void SendCodeStopMessage();
void SendScenEndMessage();
void SendReplayMessage();
void SendScenMessage();

void ActOnProgMessage(const u8* message);
void ActOnIAmMessage(const u8* message);
void ActOnEndTurnMessage();
void ActOnScenMessage(const u8* message);
void PlayReplayMessage(const u8* message, u32 length);

void BeginNetworkGame();
void StartNetworkScenario();
bool LoadNetworkScenario();
void StartNetworkPlay();
void EndNetworkScenario();
// The menu's quit in a network game: the farewell, the wait for its Okay.
void QuitNetworkGame();
// The music switch the network load turned off comes back when the session closes.
void RestoreNetworkMusicSwitch();

void DescribeNetMessage(const u8* message);

// The network scenario number whose list entry is stock row r, or -1 when r is not offered.
i32 NetScenarioForRow(u32 row);
// The scenario field's match among the stock stems (exact, case-sensitive): its row, or -1.
i32 FindStockStem(const char* field);
// Applies the setup's advantages to players 0 and 1 (their bonuses are cleared first).
void ApplyNetAdvantages(i8 prestige, i8 experience);
// The setup record holds only values the setup screen can make: rules 0/1, advantages
// -2..+2, a scenario field with its NUL that is a safe bare file name.
bool NetSetupValidYN(const NetScenMsgRec& setup);
