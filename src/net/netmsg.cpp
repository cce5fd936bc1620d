/*
 * Builds and sends the messages of a two-player network game, acts on those from the peer, and
 * drives the game from setup through loading to play and farewell. Senders compose a message in
 * the shared gNetOutMessage, with the sub-kind or payload after a three-word header, and pass it
 * to SendNetMessage. Receivers check a message against gNetPhase and the loaded flag first, and
 * end the session when the peer breaks the order. BeginNetworkGame must come first, since it
 * resets the phase, the setup and the counters. A successful LoadNetworkScenario then reports Load
 * Ok, and the peer's Load Ok leads to StartNetworkPlay, which opens the playing phase.
 */
#include "net/netmsg.h"

#include <cstdio>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "frontend/scentable.h"
#include "frontend/startplay.h"
#include "net/chat.h"
#include "net/netgame_state.h"
#include "net/netnames.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/files.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/menubar.h"
#include "sound/music.h"
#include "tov.h"
#include "world/events.h"
#include "world/netturn.h"
#include "world/replayflag.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/units.h"

// The current setup, kept in the form in which it travels: a valid Scen message from the peer
// replaces it whole, and ApplySetup reads the rules from it after the load.
NetScenMsgRec gNetScenMessage{};
// File name used for loading only while gNetScenarioIndex is kNetCustomScenario; a stock scenario
// goes by its index instead.
char gNetCustomScenario[kNetScenarioFieldSize] = {};
NetIAmRec gNetIAmMessage{{kNetKindProg, 0, 0}, kProgIAm, 0, {}};
u8 gNetIAmReceived = 0;
u8 gNetPhase = kNetPhaseNone;
// While this is set, setup messages from the peer are dropped. A failed load on either side or the
// start of play clears it.
u8 gNetStartPending = 0;
// Rows 24, 27 and 30 of the stock table are not offered for network play.
const u8 kNetScenarioRows[kNetScenarios] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                            15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 28, 29, 31};

namespace {

constexpr u32 kGuestArrivalText = 296;
constexpr i32 kMessageBoxMode = 1;
constexpr u32 kWaitCursorFrame = 7;
constexpr u32 kNormalCursorFrame = 0;
constexpr const char kNotImplementedText[] = "Scenario will be implemented later.";

// The record types a network game sends: the file-only ones (hex lists, notes, list ends) and
// the replay's end never travel.
constexpr bool kWireRecordTypes[kRecLastType + 1] = {
    false, false, true,  true, true, true, true, true, true, true, true, true,
    true,  true,  false, false, true, false, true, true, true, true, false};

// Counts records being applied inside one another; a depth above 1 is only logged.
u8 gReplayDepth = 0;
u8 gSavedMusicOn = 0;
// Tells whether gSavedMusicOn holds the player's own switch, so that it is saved once and restored
// once.
bool gMusicSwitchSaved = false;

// Copies the bytes because a message pointer need not be aligned for a u32; the value is taken in
// the machine's own byte order.
u32 ReadU32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void WriteU32(u8* p, u32 v) { std::memcpy(p, &v, sizeof v); }

// Clears the two header words after the kind, so nothing of the previous message in the shared
// buffer remains there. What follows from offset 12 is the caller's to write.
void StartMessage(u32 kind) {
  WriteU32(gNetOutMessage, kind);
  WriteU32(gNetOutMessage + 4, 0);
  WriteU32(gNetOutMessage + 8, 0);
}

void SendProg(u32 subKind) {
  StartMessage(kNetKindProg);
  WriteU32(gNetOutMessage + 12, subKind);
  SendNetMessage(gNetOpponentId, kNetProgSize);
}

// Returns normally after ending the session, so a caller must leave its handler at once and not
// act on the refused message.
void Violation(const char* what) { EndNetworkSessionFor(what, kNetEndedLost); }

// An index outside the network list falls back to entry 0, which keeps the lookup inside
// kNetScenarioRows. Index 24, for example, gives table row 25, because row 24 is not offered.
const char* StockStem(u32 netScenario) {
  return gScenarioTable[kNetScenarioRows[netScenario < kNetScenarios ? netScenario : 0]].stem;
}

bool AdvantageOkYN(i8 a) { return a >= kMinAdvantage && a <= kMaxAdvantage; }

// Accepts only the number directly after the last one received. With 3 received, 4 is taken, while
// a repeated 3 or a skipped-to 5 ends the session.
void ActOnCodeStop(const u8* message) {
  const u32 number = ReadU32(message + 16);
  if (number != gCodeStopReceived + 1) {
    Violation("Code Stop out of order from the peer.\n");
    return;
  }
  DebugPrint("Acting on Code Stop Message\n");
  gCodeStopReceived = number;
}

// Needs the scenario already loaded, because it reads gScenario.firstPlayer. The host plays the
// first player and the guest the other one: with firstPlayer 1 the host is 1 and the guest 1 - 1 =
// 0.
void ApplySetup() {
  gWeatherRuleOn = static_cast<u32>(static_cast<i32>(static_cast<i8>(gNetScenMessage.weatherRule)));
  gSupplyRuleOn = gNetScenMessage.supplyRule;
  gFogOfWarOn = static_cast<u32>(static_cast<i32>(static_cast<i8>(gNetScenMessage.fogOfWar)));
  ApplyNetAdvantages(gNetScenMessage.prestigeAdvantage, gNetScenMessage.experienceAdvantage);
  gLocalPlayer = gNetHost != 0 ? gScenario.firstPlayer : static_cast<u8>(1 - gScenario.firstPlayer);
}

void TurnNetworkMusicOff() {
  if (TovIsStreamPlayingYN() != 0) TovStopStream();
  gMusicCommand = 0;
  // Only the first call saves the switch; a second one would otherwise save the 0 written below
  // and lose the player's choice.
  if (!gMusicSwitchSaved) {
    gSavedMusicOn = gMusicOn;
    gMusicSwitchSaved = true;
  }
  gMusicOn = 0;
}

// With side bars on, the flags are put to the bars-off state before ToggleSideBars is called, and
// the screen opens with its full element count. Otherwise the count without bars is used.
void OpenGameScreenForNetwork() {
  if (gSideBarsOn != 0) {
    gSideBarsOn = 0;
    gFullScreenMap = 1;
    ToggleSideBars();
    switchToScreen(gMainGameScreen, gMainGameScreenCount);
    return;
  }
  switchToScreen(gMainGameScreen, gMainGameScreenCountNoBars);
}

// Waits, busy, until the peer has confirmed the farewell or the session is gone.
void WaitForFarewellOkay() {
  // Must be raised before the loop, which runs until it is cleared during Pump or NetWaitOverYN
  // reports the end of the wait. Callers send their farewell first.
  gNetQuitPending = 1;
  gNetWaiting = 1;
  SetMouseCursor(kWaitCursorFrame);
  while (gNetQuitPending != 0 && !NetWaitOverYN()) Pump();
  SetMouseCursor(kNormalCursorFrame);
  gNetWaiting = 0;
}

}  // namespace

// ---- Senders ----

void SendIAmMessage() {
  gNetIAmMessage.playerId = gNetLocalPlayerId;
  // The whole field is cleared first, so that no tail of an earlier, longer name travels behind
  // the new one.
  std::memset(gNetIAmMessage.name, 0, sizeof gNetIAmMessage.name);
  CopyText(gNetIAmMessage.name, gDefaultPlayerName);
  std::memcpy(gNetOutMessage, &gNetIAmMessage, sizeof gNetIAmMessage);
  WriteU32(gNetOutMessage + 4, 0);
  WriteU32(gNetOutMessage + 8, 0);
  SendNetMessage(gNetOpponentId, kNetIAmSize);
}

void SendStartGameMessage() { SendProg(kProgStartGame); }
void SendQuitGameMessage() { SendProg(kProgQuitGame); }
void SendEndTurnMessage() { SendProg(kProgEndTurn); }
void SendLoadOkMessage() { SendProg(kProgLoadOk); }
void SendLoadFailedMessage() { SendProg(kProgLoadFailed); }
void SendNextScreenMessage() { SendProg(kProgNextScreen); }

// Carries the barrier's number at offset 16, where the peer's ActOnCodeStop compares it with the
// number it expects. The number is not advanced here.
void SendCodeStopMessage() {
  StartMessage(kNetKindProg);
  WriteU32(gNetOutMessage + 12, kProgCodeStop);
  WriteU32(gNetOutMessage + 16, gCodeStopNumber);
  SendNetMessage(gNetOpponentId, kNetCodeStopSize);
}

void SendScenEndMessage() {
  DebugPrint("***** Sending scen end msg with winner = %d(%d)\n", static_cast<int>(static_cast<i8>(gWinner)),
             static_cast<int>(static_cast<i8>(gWinner)));
  StartMessage(kNetKindProg);
  WriteU32(gNetOutMessage + 12, kProgScenEnd);
  // One byte behind the sub-kind; ActOnProgMessage notes that the game has ended but does not read
  // this winner.
  gNetOutMessage[16] = gWinner;
  SendNetMessage(gNetOpponentId, kNetScenEndSize);
}

void SendReplayMessage() {
  // The record must hold at least its type word, and the finished message must fit the receive
  // capacity. One that fails is logged and not sent.
  if (gReplayLength < kReplayLengthFieldSize + sizeof(u32) || gReplayLength + 8 > kNetReceiveCapacity) {
    DebugPrint("A record of %u bytes does not fit a message.\n", gReplayLength);
    return;
  }
  StartMessage(kNetKindReplay);
  // The buffer's leading length field stays behind and the 12-byte header takes its place, hence
  // the + 8 below: a gReplayLength of 20 gives 16 record bytes and a message of 28.
  std::memcpy(gNetOutMessage + kNetHeaderSize, gReplayBuffer + kReplayLengthFieldSize,
              gReplayLength - kReplayLengthFieldSize);
  SendNetMessage(gNetOpponentId, gReplayLength + 8);
}

void SendScenMessage() {
  gNetScenMessage.header = {kNetKindScen, 0, 0};
  // Forces a terminator into the last byte, since NetSetupValidYN at the peer refuses a name
  // without one.
  gNetScenMessage.scenario[kNetScenarioFieldSize - 1] = '\0';
  std::memcpy(gNetOutMessage, &gNetScenMessage, sizeof gNetScenMessage);
  SendNetMessage(gNetOpponentId, kNetScenSize);
}

// ---- Receivers ----

void ActOnProgMessage(const u8* message) {
  const u32 sub = ReadU32(message + 12);
  switch (sub) {
    case kProgIAm: ActOnIAmMessage(message); return;
    case kProgStartGame:
      // A start is accepted only during setup and only while no scenario is loaded here, so a
      // repeated one cannot load over a scenario that is ready.
      if (gNetPhase != kNetPhaseSetup || gNetScenarioLoaded != 0) return Violation("Start Game out of place.\n");
      if (IsGameModeYN(kModeTextEntry)) gTextInputCancel = 1;
      StartNetworkScenario();
      return;
    case kProgQuitGame: gNetQuitReceived = 1; return;
    case kProgEndTurn:
      // The peer can end only its own turn, so this is refused while the local side is to move.
      if (gNetPhase != kNetPhasePlaying || IsLocalSideToMoveYN()) return Violation("End Turn out of place.\n");
      DebugPrint("Receive End Turn Message\n");
      ActOnEndTurnMessage();
      return;
    case kProgLoadOk:
      if (gNetPhase != kNetPhaseSetup) return Violation("Successful Load out of place.\n");
      // Each machine reports its own load and starts play on the other's report, provided its own
      // scenario is loaded. A report that comes earlier is ignored.
      if (gNetScenarioLoaded != 0) StartNetworkPlay();
      return;
    case kProgLoadFailed:
      if (gNetPhase != kNetPhaseSetup) return Violation("unsuccessful load out of place.\n");
      // Drops this machine's load as well, so that setup changes are taken again and a new Start
      // Game is not refused.
      gNetScenarioLoaded = 0;
      gNetStartPending = 0;
      return;
    case kProgNextScreen:
      // The peer may pass both barriers of the turn end and click its picture away before this
      // machine has passed them: acted on then, it would find this side still to move and be
      // lost, and both machines would wait for each other. The wait for the picture takes it.
      gNetNextScreenPending = 1;
      return;
    case kProgCodeStop: ActOnCodeStop(message); return;
    case kProgScenEnd: gNetScenEndReceived = 1; return;
    default: return;  // never sent; ignored
  }
}

void ActOnIAmMessage(const u8* message) {
  // Stored before the greeting is sent, because the senders here address their messages to
  // gNetOpponentId.
  gNetOpponentId = ReadU32(message + kNetIAmIdOffset);
  gNetworkGame = 1;
  char line[kChatSendChars + 1];
  CopyText(line, gTempText[kGuestArrivalText]);
  SendChatMessage(line);
}

void ActOnEndTurnMessage() {
  // Only leaves a request; the turn is not ended inside the message handler. An open text entry is
  // cancelled as well.
  gEndTurnRequest = 1;
  if (IsGameModeYN(kModeTextEntry)) gTextInputCancel = 1;
}

void ActOnScenMessage(const u8* message) {
  if (gNetPhase != kNetPhaseSetup) return Violation("Scen message out of place.\n");
  // Checked in a local copy, so a refused or stale message leaves the current setup untouched.
  // Validity is tested before staleness: a bad setup ends the session even when a start is
  // pending.
  NetScenMsgRec setup;
  std::memcpy(&setup, message, sizeof setup);
  if (!NetSetupValidYN(setup)) return Violation("Bad setup message from the peer.\n");
  // A change the peer made before it heard of our start is stale: both load what we sent.
  if (gNetStartPending != 0 || gNetScenarioLoaded != 0) return;
  gNetScenMessage = setup;
  // Custom is assumed first and stands when the name matches no stock stem. A match is turned from
  // table row to network index, for instance row 25 to index 24.
  gNetScenarioIndex = kNetCustomScenario;
  DebugPrint("Searching for %s\n", gNetScenMessage.scenario);
  const i32 row = FindStockStem(gNetScenMessage.scenario);
  if (row >= 0) {
    gNetScenarioIndex = kNetSearchingScenario;
    const i32 n = NetScenarioForRow(static_cast<u32>(row));
    gNetScenarioIndex = static_cast<u8>(n >= 0 ? n : 0);
    DebugPrint("Found %s at index:%d (new:%d)\n", gNetScenMessage.scenario, static_cast<int>(row),
               static_cast<int>(gNetScenarioIndex));
  } else {
    CopyText(gNetCustomScenario, gNetScenMessage.scenario);
  }
  gRedrawNeeded = 1;
}

void PlayReplayMessage(const u8* message, u32 length) {
  if (gNetPhase != kNetPhasePlaying) return Violation("REPLAY before play began.\n");
  // The lower bound is tested first, because the unsigned subtraction would wrap for a message
  // shorter than its header. The smallest length accepted is 12 + 4 = 16.
  if (length < kNetHeaderSize + sizeof(u32) || length - kNetHeaderSize > kWireRecordMax)
    return Violation("REPLAY of a bad length.\n");
  const u8* record = message + kNetHeaderSize;
  const u32 recordLength = length - kNetHeaderSize;
  // The type is compared with kRecLastType before it indexes the table of wire types. Type 1, the
  // end of a replay, is within range but marked false there, so it is refused.
  const u32 type = ReadU32(record);
  // A record the peer's game could not have made would part the two games.
  if (type > kRecLastType || !kWireRecordTypes[type] || !CheckReplayRecord(record, recordLength))
    return Violation("REPLAY record refused.\n");
  // The record lands at the start of the buffer without a length field, unlike the layout
  // SendReplayMessage reads. The length is passed separately.
  std::memmove(gReplayBuffer, record, recordLength);
  // Has to be set before the record is applied, as it marks the changes as coming from a replay.
  gReplayPlaying = 1;
  if (++gReplayDepth > 1) DebugPrint("This is it... we've found it. Oil in the hills.  We're rich.\n");
  ApplyReplayRecord(gReplayBuffer, recordLength);
  gReplayPlaying = 0;
  --gReplayDepth;
}

// ---- Start and end ----

void BeginNetworkGame() {
  gNetworkGame = 1;
  UseSetupChatRect();
  // Starts from an empty record, so no name or advantage from an earlier game survives. The three
  // rules are then switched on.
  gNetScenMessage = NetScenMsgRec{};
  gNetScenMessage.header.kind = kNetKindScen;
  gNetScenMessage.weatherRule = 1;
  gNetScenMessage.supplyRule = 1;
  gNetScenMessage.fogOfWar = 1;
  // The name in the message and the index below must mean the same scenario: the peer is sent the
  // name, while the local load goes by the index.
  CopyText(gNetScenMessage.scenario, StockStem(0));
  gNetScenarioIndex = 0;
  gNetScenarioTop = 0;
  gChatLineCount = 0;
  gChatFirstLine = 0;
  for (u32 p = 0; p < 3; ++p) gPlayers[p].computer = 0;
  ResetChannel(gNetHost != 0);
  // Sending starts at 1 and the last received is 0, so the peer's first Code Stop meets the
  // received + 1 test.
  gCodeStopNumber = 1;
  gCodeStopSent = 0;
  gCodeStopReceived = 0;
  gNetPhase = kNetPhaseSetup;
  gNetStartPending = 0;
  gNetScenarioLoaded = 0;
  gNetNextScreenPending = 0;
}

void StartNetworkScenario() {
  // The turn counter is reset here and not in LoadNetworkScenario. That function's result can be
  // dropped, because it has already reported a failure to the player and the peer.
  gGameTurn = 0;
  LoadNetworkScenario();
}

bool LoadNetworkScenario() {
  // Cleared before the attempt, so a failed load cannot leave an earlier scenario marked as ready.
  gNetScenarioLoaded = 0;
  const bool custom = gNetScenarioIndex == kNetCustomScenario;
  char path[kInstallPathSize + kNetScenarioFieldSize + 16];
  bool loaded = false;
  if (custom) {
    // The name came from the peer or the file dialog: it names a file of SCEN\, nothing else.
    std::snprintf(path, sizeof path, "%sSCEN\\%s", gInstallPath, gNetCustomScenario);
    // The name is tested before the file is opened, and a refused name takes the same path as a
    // failed load.
    loaded = IsSafeFileName(gNetCustomScenario) && LoadScenarioFile(path) != 0;
  } else {
    const char* stem = StockStem(gNetScenarioIndex);
    std::snprintf(path, sizeof path, "%sSCEN\\%s.scn", gInstallPath, stem);
    loaded = LoadScenarioFile(path) != 0;
    if (!loaded) {
      // Only stock scenarios are looked for on the CD, after the install folder has failed. The
      // path then holds the last place tried, which is what the message box gets.
      std::snprintf(path, sizeof path, "%c:\\SCEN\\%s.scn", gCdDriveLetter, stem);
      loaded = LoadScenarioFile(path) != 0;
      if (loaded) DebugPrint("*** I've loaded the scenario OK.\n");
    }
  }
  if (!loaded) {
    CopyText(gMessageText, kNotImplementedText);
    DlgOut(path, kMessageBoxMode, gMessageText);
    gNetStartPending = 0;
    SendLoadFailedMessage();
    return false;
  }
  // The order matters: ApplySetup reads the loaded scenario's first player and puts the agreed
  // rules and advantages in place. The loaded flag is set before the peer hears of it.
  SetUpLoadedScenario();
  ApplySetup();
  gNetScenarioLoaded = 1;
  SendLoadOkMessage();
  TurnNetworkMusicOff();
  return true;
}

void StartNetworkPlay() {
  // From here on replay records and End Turn are accepted, while setup and load messages count as
  // violations.
  gNetPhase = kNetPhasePlaying;
  gNetStartPending = 0;
  UseGameChatRect();
  // The setup chat is dropped, so the game screen starts with an empty chat.
  gChatLineCount = 0;
  gChatFirstLine = 0;
  BeginGameTurn();
  BeginPlayerTurn();
  UpdateMenuButtonEnables();
  OpenGameScreenForNetwork();
}

void EndNetworkScenario() {
  if (gDirectPlay == nullptr) return;
  // The farewell has to go out and be waited for before the close, since it needs the open
  // session.
  SendScenEndMessage();
  WaitForFarewellOkay();
  CloseNetworkSession();
}

void QuitNetworkGame() {
  if (gDirectPlay == nullptr) return;
  SendQuitGameMessage();
  WaitForFarewellOkay();
}

void RestoreNetworkMusicSwitch() {
  // Does nothing unless a switch was saved, so it may be called without a network game having
  // started. Clearing the flag lets the next game save afresh.
  if (!gMusicSwitchSaved) return;
  gMusicOn = gSavedMusicOn;
  gMusicSwitchSaved = false;
}

// ---- Helpers the screens and tests share ----

i32 NetScenarioForRow(u32 row) {
  // The inverse of kNetScenarioRows: row 31 gives 28, and the rows not offered, such as 27, give
  // -1.
  for (u32 n = 0; n < kNetScenarios; ++n)
    if (kNetScenarioRows[n] == row) return static_cast<i32>(n);
  return -1;
}

i32 FindStockStem(const char* field) {
  // The whole stem must match, including case; a name with an extension therefore counts as custom
  // unless a stem has it too.
  for (u32 r = 0; r < kStockScenarioRows; ++r)
    if (std::strcmp(field, gScenarioTable[r].stem) == 0) return static_cast<i32>(r);
  return -1;
}

void ApplyNetAdvantages(i8 prestige, i8 experience) {
  // Both players are cleared first, because each value below is given to one side only and an
  // older bonus could otherwise stay with the other.
  for (u32 p = 0; p < 2; ++p) {
    gPlayers[p].prestigeBonus = 0;
    gPlayers[p].experienceBonus = 0;
  }
  // The sign chooses the side: -3 gives player 0 a bonus of 3, and 3 gives it to player 1.
  // Experience works the same way.
  if (prestige < 0)
    gPlayers[0].prestigeBonus = static_cast<i8>(-prestige);
  else
    gPlayers[1].prestigeBonus = prestige;
  if (experience < 0)
    gPlayers[0].experienceBonus = static_cast<i8>(-experience);
  else
    gPlayers[1].experienceBonus = experience;
}

bool NetSetupValidYN(const NetScenMsgRec& setup) {
  if (setup.weatherRule > 1 || setup.supplyRule > 1 || setup.fogOfWar > 1) return false;
  if (!AdvantageOkYN(setup.prestigeAdvantage) || !AdvantageOkYN(setup.experienceAdvantage)) return false;
  // The terminator must be found inside the field before IsSafeFileName reads it as a string;
  // otherwise the read could run past the field.
  const void* nul = std::memchr(setup.scenario, '\0', kNetScenarioFieldSize);
  return nul != nullptr && IsSafeFileName(setup.scenario);
}

// ---- The debug description ----

void DescribeNetMessage(const u8* message) {
  // Indexed by type - 1, so type 2 is "replace one unit record". The later record types are
  // matched one by one below.
  static constexpr const char* kReplayTexts[] = {
      "end of replay message",     "replace one unit record",
      "update unit record",        "add to container list",
      "delete from container list", "add to cap list",
      "delete from cap list",      "move unit",
      "replace one hex ",          "start combat report",
      "update combat report (show losses)", "combat message",
      "end combat report",         "replace all hexes"};
  // Indexed by sub-kind. The empty entries 2 to 4 and anything beyond the end are logged as
  // unknown, with their number.
  static constexpr const char* kProgTexts[] = {"IAM", "Start Game", nullptr, nullptr, nullptr, "End Turn",
                                               "Successful Load", "unsuccessful load", "Next Screen", "Code Stop"};
  static constexpr const char* kConfirmTexts[] = {"Okay", "Rejected", "Wait", "Continue"};
  // No length is passed in, so the caller must supply a whole message: the replay, Prog and
  // Confirm cases also read the word at offset 12.
  const u32 kind = ReadU32(message);
  switch (kind) {
    case kNetKindReplay: {
      const u32 type = ReadU32(message + 12);
      const char* text = "unknown message";
      if (type >= 1 && type <= 14) text = kReplayTexts[type - 1];
      if (type == kRecAllUnits) text = "mass replace units";
      if (type == kRecCommonVars) text = "common variables";
      if (type == kRecDrawMap) text = "draw map";
      if (type == kRecCombatSound) text = "play combat sound";
      if (type == kRecFireAnim) text = "fire anim message";
      DebugPrint("Act on Message is REPLAY: %s\n", text);
      return;
    }
    case kNetKindChat: DebugPrint("Act on Message is Chat Message\n"); return;
    case kNetKindProg: {
      const u32 sub = ReadU32(message + 12);
      if (sub < std::size(kProgTexts) && kProgTexts[sub] != nullptr)
        DebugPrint("Act on Message is PROG %s message\n", kProgTexts[sub]);
      else
        DebugPrint("Act on Message is Unknown Prog Message %d\n", static_cast<int>(sub));
      return;
    }
    case kNetKindScen: DebugPrint("Act on Message is Scen Message\n"); return;
    case kNetKindConfirm: {
      const u32 verdict = ReadU32(message + 12);
      if (verdict < std::size(kConfirmTexts))
        DebugPrint("Act on Message is Confirm %s message\n", kConfirmTexts[verdict]);
      else
        DebugPrint("Act on Message is Unknown Confirm Message %d\n", static_cast<int>(verdict));
      return;
    }
    default: DebugPrint("Act on Message is Unknown Message %d\n", static_cast<int>(kind)); return;
  }
}
