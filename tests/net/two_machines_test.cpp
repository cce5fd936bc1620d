// Two machines playing one network game on 127.0.0.1: two processes forked from this test, each
// running the whole program headless in its own copy of the demo folder, driven by scripted input
// through the window system and the game's own click handlers. The host opens a session, the
// guest finds and joins it, both edit the set-up, the host starts, and each side moves a unit and
// attacks on each of its turns. At the start of every game turn both machines save, and the saved
// games must be equal byte for byte but for the fields each machine keeps for its own view.
//
// The parent plays nothing: it waits for both under one time limit, then kills them. A machine
// that hangs, shows a message box or loses the session fails the test within that limit.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/yesno.h"
#include "engine/gametimers.h"
#include "frontend/program_fixture.h"
#include "net/channel.h"
#include "net/channel_state.h"
#include "net/chat.h"
#include "net/guest.h"
#include "net/host.h"
#include "net/loopback_pair.h"
#include "net/multip.h"
#include "net/multopt.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/dplay.h"
#include "platform/files.h"
#include "screens/carrier.h"
#include "screens/deploy_state.h"
#include "screens/examine.h"
#include "screens/gamescr.h"
#include "screens/menucmds.h"
#include "screens/purchasescr.h"
#include "screens/quickmenu.h"
#include "screens/score.h"
#include "world/hexgrid.h"
#include "world/movement.h"
#include "world/netturn.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Role { Host, Guest };
enum class Variant { TwoSides, ThirdPlayer };

// One limit for the whole game: a hang anywhere fails the test here. A game takes well under a
// minute on an idle machine; the room is for the sanitizer build on a busy one. Each machine
// gives up a little earlier, so it can say where it stood.
constexpr auto kGameLimit = std::chrono::seconds(240);
constexpr auto kMachineLimit = kGameLimit - std::chrono::seconds(20);
constexpr unsigned kMachineAlarmSeconds = 300;  // a machine outliving its parent's limit ends itself
constexpr u8 kTurnsPlayed = 3;
constexpr u32 kMidwayNetScenario = 3;  // the island scenario; network scenario 3 is stock row 3
constexpr const char kThirdPlayerScenario[] = "trio.scn";
constexpr u8 kThirdPlayer = 2;
constexpr i32 kPictureX = 320, kPictureY = 240;
constexpr auto kPictureRetry = std::chrono::milliseconds(1000);

// What a machine tells its parent, one byte at a time.
constexpr char kHosting = 'h';  // the host's session is open: the guest may look for it
constexpr char kDone = 'k';     // every save is written
constexpr char kFailed = 'f';

// Connection screen, join pop-up and setup screen element ids.
constexpr i16 kHostChoiceId = 6, kJoinChoiceId = 7, kConnectOkId = 2;
constexpr i16 kFirstSessionRowId = 4, kJoinButtonId = 2;
constexpr i16 kStartButtonId = 2, kFogSwitchId = 14, kFirstScenarioRowId = 17;

// Unit steps on the hex grid (2 and 6 are no hex neighbours).
constexpr u8 kDirections[] = {0, 1, 3, 4, 5, 7};

const char* RoleName(Role r) { return r == Role::Host ? "host" : "guest"; }

std::string SaveName(Role r, u32 turn) { return std::string(RoleName(r)) + "-turn" + std::to_string(turn) + ".svg"; }

std::vector<u8> Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- One machine, inside its own process ----

class Machine;
Machine* gMachine = nullptr;
void (*gDisplayPresent)() = nullptr;
void WatchingPresent();
void (*gComputerTurn)() = nullptr;
u32 gComputerTurnsHere = 0;
void CountedComputerTurn() {
  ++gComputerTurnsHere;
  if (gComputerTurn != nullptr) gComputerTurn();
}

class Machine : public programfix::ProgramTest {
 public:
  Machine(Role role, Variant variant, u16 port, std::filesystem::path results)
      : role_(role), variant_(variant), port_(port), results_(std::move(results)) {}
  void TestBody() override {}

  bool Start() {
    SetUp();
    if (HasFatalFailure()) return Fail("the program did not come up on the main menu");
    gMachine = this;
    gDisplayPresent = gPresentHook;
    gPresentHook = &WatchingPresent;
    gComputerTurn = gTurnHooks.computerTurn;
    gTurnHooks.computerTurn = &CountedComputerTurn;
    return true;
  }

  // The whole game; false with the reason written to stderr.
  bool Play(int statusFd) {
    if (variant_ == Variant::ThirdPlayer && !WriteThirdPlayerScenario()) return false;
    if (!Connect(statusFd)) return false;
    Note("on the setup screen");
    if (!SetUpGame()) return false;
    Note("playing");
    if (!PlayTurns()) return false;
    // Player 2 had a turn in each of the game turns played: on the host, and only there.
    const u32 expected = variant_ == Variant::ThirdPlayer && role_ == Role::Host ? kTurnsPlayed : 0;
    if (gComputerTurnsHere != expected)
      return Fail("the computer played " + std::to_string(gComputerTurnsHere) + " turns here, not " +
                  std::to_string(expected));
    return true;
  }

  // After its part is done a machine goes on answering its peer until it is killed.
  void Idle() {
    finished_ = true;
    Run({});
    ::usleep(2000);
  }

  // Called whenever the program presents, pumps or reads the clock, nested waits included: the
  // player's eye on the screen. It clicks the turn picture away on the side to move and gives up
  // on any message box, which no step of this game should bring.
  void Watch() {
    // Once its part is done the peer is killed under it, which the box would tell.
    if (gCurrentScreen == gDlgOutScreen && gDlgOutScreen != nullptr && !finished_) {
      std::fprintf(stderr, "[%s] a message box came up: \"%s\" / \"%s\"\n", RoleName(role_), gDialogTitle,
                   gDlgOutText);
      std::fflush(nullptr);
      ::_exit(2);
    }
    const auto now = Clock::now();
    if (now - started_ > kMachineLimit && !finished_) {
      Fail("stuck inside a wait");
      std::fflush(nullptr);
      ::_exit(3);
    }
    if (gCurrentScreen == gDlgInScreen && gDlgInScreen != nullptr && !addressTyped_) {
      // The join's one question: where the host is. The player types this machine's loopback
      // address with the session's port.
      addressTyped_ = true;
      const std::string address = "127.0.0.1:" + std::to_string(port_);
      for (char c : address) {
        SDL_Event ev = sdlev::Typed(c);
        SDL_PushEvent(&ev);
      }
      SDL_Event enter = sdlev::Key(SDLK_RETURN, SDL_SCANCODE_RETURN);
      SDL_PushEvent(&enter);
      return;
    }
    if (gCurrentScreen != gTurnArtScreen || gNetworkGame == 0 || !IsLocalSideToMoveYN()) return;
    if (now - lastPictureClick_ < kPictureRetry) return;
    lastPictureClick_ = now;
    for (bool down : {true, false}) {
      SDL_Event ev = sdlev::Button(down, kPictureX, kPictureY);
      SDL_PushEvent(&ev);
    }
  }

 private:
  bool Fail(const std::string& what) const {
    u32 lowest = 0;
    const u32 pending = CountPendingMessages(&lowest);
    std::fprintf(stderr,
                 "[%s %.1fs] %s (screen %s, game turn %d, player %d, phase %d, code stops %u/%u/%u, ended %d, "
                 "waiting %d, pending %u, resend timer %u, end turn %d)\n",
                 RoleName(role_), Seconds(), what.c_str(), ScreenName(), gGameTurn, gCurrentPlayer, gNetPhase,
                 gCodeStopNumber, gCodeStopSent, gCodeStopReceived, gNetSessionEnded, gNetWaiting, pending,
                 gNetResendTimerId, gEndTurnRequest);
    return false;
  }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }
  // Where the script stands, for a failure's output.
  void Note(const std::string& what) const {
    std::fprintf(stderr, "[%s %.1fs] %s\n", RoleName(role_), Seconds(), what.c_str());
  }
  static const char* ScreenName() {
    if (gCurrentScreen == gMainMenuScreen) return "main menu";
    if (gCurrentScreen == gMultiplayerStartScreen) return "connection";
    if (gCurrentScreen == gHostScreen) return "host pop-up";
    if (gCurrentScreen == gGuestScreen) return "join pop-up";
    if (gCurrentScreen == gMultiOptionScreen) return "setup";
    if (gCurrentScreen == gTurnArtScreen) return "turn picture";
    if (gCurrentScreen == gMainGameScreen) return "game";
    const std::pair<ElementRec*, const char*> others[] = {
        {gYesNoScreen, "question"},     {gExamineUnitScreen, "examine"}, {gCarrierScreen, "carrier deck"},
        {gQuickMenuScreen, "quick menu"}, {gEndGameScreen, "end of game"}, {gScoreScreen, "score"},
        {gPurchaseScreen, "purchase"},  {gListPickScreen, "list pick"},  {gDlgInScreen, "text input"}};
    for (const auto& [screen, name] : others)
      if (screen != nullptr && gCurrentScreen == screen) return name;
    return "other";
  }

  // Runs the program until the condition holds; false (with the reason) when the game's limit
  // passes first or the session ends.
  bool RunUntil(const std::function<bool()>& done, const std::string& what) {
    while (!done()) {
      if (!Run({})) return Fail("the program ended while waiting until " + what);
      if (done()) break;
      if (gNetSessionEnded != kNetEndedNot) return Fail("the session ended while waiting until " + what);
      if (Clock::now() - started_ > kMachineLimit) return Fail("timed out waiting until " + what);
      ::usleep(1000);
    }
    return true;
  }

  bool ClickId(ElementRec* screen, u32 count, i16 id) {
    const i16 k = FindElementById(id, screen, count);
    if (k < 0) return Fail("no element " + std::to_string(id));
    return Click(screen[k]) || Fail("the program ended on a click");
  }

  // ---- Connecting ----

  bool Connect(int statusFd) {
    if (!ClickId(gMainMenuScreen, gMainMenuScreenCount, kMainMenuMultiplayerId)) return false;
    if (gCurrentScreen != gMultiplayerStartScreen) return Fail("the multiplayer button did not open the connection");
    const bool host = role_ == Role::Host;
    if (!ClickId(gMultiplayerStartScreen, gMultiplayerStartScreenCount, host ? kHostChoiceId : kJoinChoiceId) ||
        !ClickId(gMultiplayerStartScreen, gMultiplayerStartScreenCount, kConnectOkId))
      return false;
    if (host) {
      if (gCurrentScreen != gHostScreen) return Fail("OK did not open the host's pop-up");
      const char c = kHosting;
      if (::write(statusFd, &c, 1) != 1) return Fail("the parent is gone");
      return RunUntil([] { return gCurrentScreen == gMultiOptionScreen; }, "the guest joins");
    }
    if (gCurrentScreen != gGuestScreen) return Fail("OK did not open the join pop-up");
    if (!RunUntil([] { return gNetSessionCount > 0; }, "the host's session is listed")) return false;
    if (!ClickId(gGuestScreen, gGuestScreenCount, kFirstSessionRowId)) return false;
    if (gNetSelectedSession != 0) return Fail("the session row did not select the session");
    if (!ClickId(gGuestScreen, gGuestScreenCount, kJoinButtonId)) return false;
    return gCurrentScreen == gMultiOptionScreen || Fail("Join did not open the setup screen");
  }

  // ---- The set-up: the guest turns fog of war off, the host picks the scenario and starts ----

  bool SetUpGame() {
    if (role_ == Role::Guest) {
      if (!RunUntil([] { return gNetOpponentId != 0; }, "the host introduces itself")) return false;
      if (!ClickId(gMultiOptionScreen, gMultiOptionScreenCount, kFogSwitchId)) return false;
      if (gNetScenMessage.fogOfWar != 0) return Fail("the fog switch did not turn fog of war off");
      return RunUntil([] { return gNetPhase == kNetPhasePlaying; }, "play begins");
    }
    if (!RunUntil([] { return gNetScenMessage.fogOfWar == 0; }, "the guest's fog switch reaches the host")) return false;
    if (variant_ == Variant::ThirdPlayer) {
      // What the custom-scenario button does once the file dialog has named the file.
      CopyText(gNetScenMessage.scenario, kThirdPlayerScenario);
      CopyText(gNetCustomScenario, kThirdPlayerScenario);
      gNetScenarioIndex = kNetCustomScenario;
      SendScenMessage();
    } else {
      gNetScenarioTop = 0;
      if (!ClickId(gMultiOptionScreen, gMultiOptionScreenCount, kFirstScenarioRowId + kMidwayNetScenario)) return false;
      if (gNetScenarioIndex != kMidwayNetScenario || std::strcmp(gNetScenMessage.scenario, "midway") != 0)
        return Fail("the scenario row did not choose the island scenario");
    }
    if (!ClickId(gMultiOptionScreen, gMultiOptionScreenCount, kStartButtonId)) return false;
    return RunUntil([] { return gNetPhase == kNetPhasePlaying; }, "play begins");
  }

  // ---- Play ----

  bool PlayTurns() {
    if (gFogOfWarOn != 0) return Fail("the guest's setup did not reach the game");
    if (gLocalPlayer != (role_ == Role::Host ? gScenario.firstPlayer : 1 - gScenario.firstPlayer))
      return Fail("the host does not play the side that moves first");
    u32 synced = 0;  // the last game turn whose start both machines saved
    i32 actedTurn = -1, actedPlayer = -1;
    while (synced < kTurnsPlayed) {
      if (!Run({})) return Fail("the program ended during play");
      if (gNetSessionEnded != kNetEndedNot || gNetworkGame == 0) return Fail("the session ended during play");
      if (Clock::now() - started_ > kMachineLimit) return Fail("timed out during play");
      if (gWinner != kWinnerRunning) return Fail("the game was decided before its third turn ended");
      if (gGameTurn > synced) {
        if (!SyncTurnStart(synced + 1, &synced)) return false;
        continue;
      }
      if (gGameTurn > synced || gCurrentScreen != gMainGameScreen || gEndTurnRequest != 0) {
        ::usleep(1000);
        continue;
      }
      const bool ours = gCurrentPlayer == gLocalPlayer && gPlayers[gCurrentPlayer].computer == 0;
      if (ours && (actedTurn != gGameTurn || actedPlayer != gCurrentPlayer)) {
        actedTurn = gGameTurn;
        actedPlayer = gCurrentPlayer;
        Note("plays game turn " + std::to_string(gGameTurn + 1));
        if (!MoveAndAttack()) return false;
        // What the end-turn command does once its question is answered.
        gEndTurnRequest = 1;
      }
      ::usleep(1000);
    }
    return true;
  }

  // At the start of a game turn the host saves and says so; the guest, which then has acted on
  // everything the host sent before, saves and says so; only then does the host play on.
  bool SyncTurnStart(u32 turn, u32* synced) {
    const std::string hostLine = "host saved turn " + std::to_string(turn);
    const std::string guestLine = "guest saved turn " + std::to_string(turn);
    if (role_ == Role::Host) {
      const u8 first = gScenario.firstPlayer;
      if (!RunUntil([&] { return gCurrentScreen == gMainGameScreen && gCurrentPlayer == first; },
                    "the host's turn " + std::to_string(turn) + " begins"))
        return false;
      if (!Save(turn)) return false;
      Note("saved at the start of game turn " + std::to_string(turn + 1));
      Say(hostLine);
      if (!RunUntil([&] { return ChatHasYN(guestLine); }, "the guest has saved turn " + std::to_string(turn)))
        return false;
    } else {
      if (!RunUntil([&] { return ChatHasYN(hostLine); }, "the host has saved turn " + std::to_string(turn)))
        return false;
      if (!Save(turn)) return false;
      Note("saved at the start of game turn " + std::to_string(turn + 1));
      Say(guestLine);
    }
    *synced = turn;
    return true;
  }

  static bool ChatHasYN(const std::string& text) {
    for (u32 k = 0; k < gChatLineCount; ++k)
      if (std::strstr(gChatLines[k].text, text.c_str()) != nullptr) return true;
    return false;
  }

  static void Say(const std::string& text) {
    char line[kChatSendChars + 1] = {};
    CopyText(line, text.c_str());
    SendChatMessage(line);
  }

  // The game menu's quick save, kept for the parent under this machine's name.
  bool Save(u32 turn) {
    QuickSave();
    char path[kQuickSavePathSize];
    FormQuickSavePath(path, sizeof path);
    std::error_code error;
    std::filesystem::copy_file(ResolvePath(path), results_ / SaveName(role_, turn),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error || Fail("the quick save was not written: " + error.message());
  }

  bool EnemyOfYN(const UnitRec* u) const {
    return u != nullptr && IsUnitOnMapYN(u) && u->strength > 0 && u->owner != gLocalPlayer &&
           u->owner < kPlayerCount && gPlayers[gLocalPlayer].hostile[u->owner] != 0;
  }

  // A land unit of ours standing on its hex's ground layer.
  static bool LandUnitYN(const UnitRec* u) {
    return IsUnitOnMapYN(u) && u->strength > 0 && !IsPlaneYN(u) && !IsShipYN(u) &&
           GetUnitAtHex(u->x, u->y, kLayerGround) == u;
  }

  template <typename F>
  static void ForEachUnitOf(u32 player, F f) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      if (IsUnitOnMapYN(u) && u->strength > 0) f(u);
    }
  }

  bool ClickHex(u16 x, u16 y) {
    const auto [cx, cy] = HexCentre(x, y);
    return Run({Motion(cx, cy), Button(true, cx, cy), Button(false, cx, cy)}) || Fail("the program ended on a click");
  }

  bool Select(UnitRec* u) {
    DeselectUnit();
    // A click on its hex would address another unit there (a plane over someone's troops).
    if (PickUnitAtHex(u->x, u->y) != u) return false;
    mapviewkit::CentreOn(u);
    gRedrawNeeded = 1;
    if (!Run({}) || !ClickHex(u->x, u->y)) return false;
    if (gCurrentScreen != gMainGameScreen) return Fail("a click on a unit left the game screen");
    if (gSelectedUnit != u) Note("a click on " + std::string(u->name) + " did not select it");
    return gSelectedUnit == u;
  }

  // A land unit of ours steps to a free neighbouring hex it can reach.
  bool StepOneUnit() {
    std::vector<UnitRec*> movers;
    ForEachUnitOf(gLocalPlayer, [&](UnitRec* u) {
      if (LandUnitYN(u) && u->done == 0 && u->moved == 0) movers.push_back(u);
    });
    for (UnitRec* u : movers) {
      if (!Select(u)) continue;
      for (u8 d : kDirections) {
        u16 x = u->x, y = u->y;
        u8 layer = 0;
        if (!StepHex(d, &x, &y) || GetReachAt(x, y, &layer) == kUnreachable ||
            GetUnitAtHex(x, y, kLayerGround) != nullptr)
          continue;
        if (!ClickHex(x, y)) return false;
        DeselectUnit();
        if (u->x == x && u->y == y) return true;
        break;
      }
    }
    DeselectUnit();
    return Fail("no land unit of ours could step to a free hex");
  }

  // A unit of ours attacks an enemy in its reach, as the player would: select it, point at the
  // enemy, click. The game decides what may attack what; the first pair it takes will do.
  bool AttackOnce() {
    struct Pair {
      UnitRec* attacker;
      UnitRec* defender;
    };
    std::vector<Pair> pairs;
    ForEachUnitOf(gLocalPlayer, [&](UnitRec* a) {
      const EquipRec* equip = GetCurEquip(a);
      // A click on a carrier opens its deck, and one on a plane aboard finds the carrier: only
      // units standing on the map on their own are tried.
      const bool alone = GetUnitAtHex(a->x, a->y, kLayerGround) == a || GetUnitAtHex(a->x, a->y, kLayerAir) == a;
      // A click on a unit that is done shows its details instead.
      if (!alone || a->done != 0 || (equip != nullptr && equip->containerMax > 0)) return;
      const i16 reach = static_cast<i16>(std::max<u32>(1, equip != nullptr ? equip->range : 1));
      for (u32 p = 0; p < kPlayerCount; ++p) {
        ForEachUnitOf(p, [&](UnitRec* d) {
          if (EnemyOfYN(d) && GetHexDistance(static_cast<i16>(a->x), static_cast<i16>(a->y), static_cast<i16>(d->x),
                                             static_cast<i16>(d->y)) <= reach)
            pairs.push_back({a, d});
        });
      }
    });
    for (const Pair& pair : pairs) {
      UnitRec* a = pair.attacker;
      UnitRec* d = pair.defender;
      if (a->attacked != 0 || !IsUnitOnMapYN(a) || !EnemyOfYN(d) || !Select(a)) continue;
      const u8 strength = d->strength;
      const u16 dx = d->x, dy = d->y;
      const auto [cx, cy] = HexCentre(dx, dy);
      if (!Run({Motion(cx, cy)}) || !Run({Button(true, cx, cy), Button(false, cx, cy)}))
        return Fail("the program ended on the attack");
      DeselectUnit();
      if (gCurrentScreen != gMainGameScreen) return Fail("an attack left the game screen");
      if (a->attacked != 0 || d->strength != strength || d->x != dx || d->y != dy) return true;
    }
    return Fail("no unit of ours could attack an enemy (" + std::to_string(pairs.size()) + " pairs in reach)");
  }

  bool MoveAndAttack() { return StepOneUnit() && AttackOnce(); }

  // ---- The fixture with an active third player ----

  // The island scenario with the allied garrison of Torv handed to player 2, an active computer
  // player at war with player 0; written under its own name beside the stock scenarios.
  bool WriteThirdPlayerScenario() {
    gSaveGame = 0;
    if (LoadScenarioFile("C:\\SCEN\\midway.scn") != 1) return Fail("the island scenario did not load");
    ScenarioRec& s = gScenario;
    for (auto& row : s.nations) row[kThirdPlayer] = row[1];
    s.nationCount[kThirdPlayer] = s.nationCount[1];
    s.startPrestige[kThirdPlayer] = s.startPrestige[1];
    for (u32 t = 0; t < kMaxTurns; ++t) {
      s.aiPrestige[t][kThirdPlayer] = s.aiPrestige[t][1];
      s.turnPrestige[t][kThirdPlayer] = s.turnPrestige[t][1];
    }
    s.coreLimit[kThirdPlayer] = s.coreLimit[1];
    s.navalCoreLimit[kThirdPlayer] = s.navalCoreLimit[1];
    s.minVictoryHexes[kThirdPlayer] = 0;
    s.minUnits[kThirdPlayer] = 0;
    s.lossLimit[kThirdPlayer] = s.lossLimit[1];
    PlayerRec& third = gPlayers[kThirdPlayer];
    third = gPlayers[1];
    third.state = kPlayerActive;
    third.computer = 1;
    std::memset(third.hostile, 0, sizeof third.hostile);
    third.hostile[0] = 1;
    third.auxSlots = 0;
    u8 handed = 0;
    for (u32 slot = 0; slot < kFirstAuxSlot; ++slot) {
      UnitRec& u = gUnits[slot][1];
      if (!LandUnitYN(&u) || u.x < kTorvFirstColumn || handed == kHandedUnits) continue;
      gUnits[slot][kThirdPlayer] = u;
      gUnits[slot][kThirdPlayer].owner = kThirdPlayer;
      u = UnitRec{};
      third.coreSlots = static_cast<u8>(std::max<u32>(third.coreSlots, slot + 1));
      ++handed;
    }
    if (handed == 0) return Fail("no allied land unit on Torv to hand over");
    if (SaveScenarioFile((std::string("C:\\SCEN\\") + kThirdPlayerScenario).c_str()) != 1)
      return Fail("the third player's scenario was not written");
    std::error_code error;
    const std::filesystem::path names = ResolvePath("C:\\SCEN\\smidway.tst");
    std::filesystem::copy_file(names, names.parent_path() / "strio.tst", error);
    return !error || Fail("the place names were not copied: " + error.message());
  }
  static constexpr u16 kTorvFirstColumn = 8;  // the island east of the sound
  static constexpr u8 kHandedUnits = 2;

  Role role_;
  Variant variant_;
  u16 port_;
  std::filesystem::path results_;
  bool addressTyped_ = false;
  bool finished_ = false;
  Clock::time_point started_ = Clock::now();
  Clock::time_point lastPictureClick_{};
};

void WatchingPresent() {
  if (gDisplayPresent != nullptr) gDisplayPresent();
  if (gMachine != nullptr) gMachine->Watch();
}

[[noreturn]] void RunMachine(Role role, Variant variant, u16 port, const std::filesystem::path& results, int statusFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::alarm(kMachineAlarmSeconds);
  SetDplayPortForTest(port);
  Machine machine(role, variant, port, results);
  const bool ok = machine.Start() && machine.Play(statusFd);
  const char status = ok ? kDone : kFailed;
  std::fflush(nullptr);
  if (::write(statusFd, &status, 1) != 1 || !ok) ::_exit(1);
  // The peer may still wait for our confirms; the parent ends us.
  for (;;) machine.Idle();
}

// ---- The parent ----

struct MachineProcess {
  pid_t pid = -1;
  int status = -1;  // the read end of its status pipe
  std::string said;  // every byte it sent
  bool closed = false;
};

class TwoMachinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    results_ = std::filesystem::temp_directory_path() /
               ("korvan_two_machines_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(results_);
    std::filesystem::create_directories(results_);
    // Built once here, so both machines inherit it instead of building it twice.
    programfix::DemoKit();
  }
  void TearDown() override {
    for (MachineProcess* m : {&host_, &guest_}) End(*m);
    std::filesystem::remove_all(results_);
  }

  void Fork(MachineProcess& m, Role role, Variant variant) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    m.pid = ::fork();
    ASSERT_GE(m.pid, 0);
    if (m.pid == 0) {
      ::close(fds[0]);
      RunMachine(role, variant, port_, results_, fds[1]);
    }
    ::close(fds[1]);
    m.status = fds[0];
  }

  // Reads what the machines say until `done` holds or the limit passes.
  bool Listen(const std::function<bool()>& done) {
    while (!done()) {
      const auto left = kGameLimit - (Clock::now() - started_);
      if (left <= Clock::duration::zero()) return false;
      std::vector<pollfd> fds;
      for (MachineProcess* m : {&host_, &guest_})
        if (m->status >= 0 && !m->closed) fds.push_back({m->status, POLLIN, 0});
      if (fds.empty()) return done();
      const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
      if (::poll(fds.data(), fds.size(), ms) < 0) return false;
      for (MachineProcess* m : {&host_, &guest_}) {
        if (m->status < 0 || m->closed) continue;
        pollfd probe{m->status, POLLIN, 0};
        if (::poll(&probe, 1, 0) <= 0) continue;
        char c = 0;
        if (::read(m->status, &c, 1) == 1)
          m->said += c;
        else
          m->closed = true;
      }
    }
    return true;
  }

  // Killed, reaped and its game folder removed (it never gets to tidy up itself).
  static void End(MachineProcess& m) {
    if (m.pid > 0) {
      ::kill(m.pid, SIGKILL);
      ::waitpid(m.pid, nullptr, 0);
      std::error_code ignored;
      std::filesystem::remove_all(programfix::ProgramTest::FolderFor(m.pid), ignored);
      m.pid = -1;
    }
    if (m.status >= 0) ::close(m.status);
    m.status = -1;
  }

  static bool SaidYN(const MachineProcess& m, char c) { return m.said.find(c) != std::string::npos; }
  static bool FinishedYN(const MachineProcess& m) { return m.closed || SaidYN(m, kDone) || SaidYN(m, kFailed); }

  void PlayGame(Variant variant) {
    Fork(host_, Role::Host, variant);
    ASSERT_TRUE(Listen([&] { return SaidYN(host_, kHosting) || FinishedYN(host_); }))
        << "the host did not open its session in time";
    ASSERT_TRUE(SaidYN(host_, kHosting)) << "the host failed before it opened its session";
    Fork(guest_, Role::Guest, variant);
    const bool inTime = Listen([&] { return FinishedYN(host_) && FinishedYN(guest_); });
    for (MachineProcess* m : {&host_, &guest_}) End(*m);
    ASSERT_TRUE(inTime) << "the game did not end within its limit (host said \"" << host_.said << "\", guest \""
                        << guest_.said << "\")";
    ASSERT_TRUE(SaidYN(host_, kDone)) << "the host's machine failed; its reason is in the output above";
    ASSERT_TRUE(SaidYN(guest_, kDone)) << "the guest's machine failed; its reason is in the output above";
  }

  std::filesystem::path results_;
  u16 port_ = loopback::TestPort();
  Clock::time_point started_ = Clock::now();
  MachineProcess host_, guest_;
};

// ---- Comparing the saves ----

// Where the fields of a saved game stand: the map (with its place names), the scenario block, the
// units, the deploy flags, the players, the game state, then the replays.
struct SaveLayout {
  std::size_t hexes = 0, hexCount = 0, gameState = 0;
};

bool ReadLayout(const std::vector<u8>& bytes, SaveLayout* layout) {
  u16 w = 0, h = 0;
  u32 names = 0;
  if (bytes.size() < 8) return false;
  std::memcpy(&w, bytes.data(), 2);
  std::memcpy(&h, bytes.data() + 2, 2);
  std::memcpy(&names, bytes.data() + 4, 4);
  layout->hexes = 8 + names * kPlaceNameSize;
  layout->hexCount = static_cast<std::size_t>(w) * h;
  const std::size_t map = layout->hexes + layout->hexCount * sizeof(HexRec) + kTileSetCount + 2 + 1;
  layout->gameState = map + sizeof(ScenarioRec) + kUnitTableBytes + sizeof gDeployDone + sizeof gPlayers;
  return layout->gameState + sizeof(GameStateRec) <= bytes.size();
}

// The fields each machine keeps for its own player's view, blanked in a copy; with a computer
// player in the game also the computer's own plans, which live only on the host that plays it.
std::vector<u8> WithoutViewFields(std::vector<u8> bytes, Variant variant) {
  SaveLayout at;
  if (!ReadLayout(bytes, &at)) return bytes;
  for (std::size_t k = 0; k < at.hexCount; ++k) {
    u8* hex = bytes.data() + at.hexes + k * sizeof(HexRec);
    // What each player sees and which hexes are lit: fog of war is worked out for the local
    // player on each machine (and the highlight follows it).
    std::memset(hex + offsetof(HexRec, visible), 0, sizeof HexRec::visible);
    std::memset(hex + offsetof(HexRec, highlight), 0, sizeof HexRec::highlight);
  }
  u8* state = bytes.data() + at.gameState;
  // Where each player left the map view.
  std::memset(state + offsetof(GameStateRec, viewX), 0, sizeof GameStateRec::viewX);
  std::memset(state + offsetof(GameStateRec, viewY), 0, sizeof GameStateRec::viewY);
  // Each machine views the game as its own player, whoever moves.
  std::memset(state + offsetof(GameStateRec, viewingPlayer), 0, sizeof GameStateRec::viewingPlayer);
  if (variant == Variant::ThirdPlayer) {
    // What the computer has planned and where it looks: the guest never plans for player 2.
    std::memset(state + offsetof(GameStateRec, aiPlanBuilt), 0, sizeof GameStateRec::aiPlanBuilt);
    std::memset(state + offsetof(GameStateRec, aiFocusList), 0, sizeof GameStateRec::aiFocusList);
    std::memset(state + offsetof(GameStateRec, aiArmyPlan), 0, sizeof GameStateRec::aiArmyPlan);
  }
  return bytes;
}

// The first bytes that differ, named by section, for the failure message.
std::string Differences(const std::vector<u8>& a, const std::vector<u8>& b) {
  SaveLayout at;
  ReadLayout(a, &at);
  std::string out;
  u32 shown = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()) && shown < 40; ++i) {
    if (a[i] == b[i]) continue;
    ++shown;
    std::string where;
    if (i < at.hexes) {
      where = "place names";
    } else if (i < at.hexes + at.hexCount * sizeof(HexRec)) {
      where = "hex " + std::to_string((i - at.hexes) / sizeof(HexRec)) + " byte " +
              std::to_string((i - at.hexes) % sizeof(HexRec));
    } else if (i >= at.gameState && i < at.gameState + sizeof(GameStateRec)) {
      where = "game state byte " + std::to_string(i - at.gameState);
    } else if (i >= at.gameState + sizeof(GameStateRec)) {
      where = "replays byte " + std::to_string(i - at.gameState - sizeof(GameStateRec));
    } else {
      const std::size_t players = at.gameState - sizeof gPlayers;
      const std::size_t units = players - sizeof gDeployDone - kUnitTableBytes;
      const std::size_t scenario = units - sizeof(ScenarioRec);
      if (i >= players)
        where = "players byte " + std::to_string(i - players);
      else if (i >= units + kUnitTableBytes)
        where = "deploy flags byte " + std::to_string(i - units - kUnitTableBytes);
      else if (i >= units)
        where = "unit " + std::to_string((i - units) / sizeof(UnitRec)) + " byte " +
                std::to_string((i - units) % sizeof(UnitRec));
      else if (i >= scenario)
        where = "scenario byte " + std::to_string(i - scenario);
      else
        where = "map tail byte " + std::to_string(i);
    }
    out += where + ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]) + "\n";
  }
  if (a.size() != b.size()) out += "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + "\n";
  return out;
}

void ExpectSameGames(const std::filesystem::path& results, Variant variant) {
  for (u32 turn = 1; turn <= kTurnsPlayed; ++turn) {
    SCOPED_TRACE(testing::Message() << "the saves at the start of game turn " << turn + 1);
    const std::vector<u8> host = Slurp(results / SaveName(Role::Host, turn));
    const std::vector<u8> guest = Slurp(results / SaveName(Role::Guest, turn));
    ASSERT_FALSE(host.empty());
    ASSERT_FALSE(guest.empty());
    const std::vector<u8> a = WithoutViewFields(host, variant), b = WithoutViewFields(guest, variant);
    EXPECT_TRUE(a == b) << Differences(a, b);
  }
}

TEST_F(TwoMachinesTest, HostAndGuestPlayThreeTurnsAndSaveTheSameGame) {
  PlayGame(Variant::TwoSides);
  if (HasFatalFailure()) return;
  ExpectSameGames(results_, Variant::TwoSides);
}

TEST_F(TwoMachinesTest, OnlyTheHostPlaysAnActiveThirdPlayerAndBothKeepTheSameUnits) {
  PlayGame(Variant::ThirdPlayer);
  if (HasFatalFailure()) return;
  ExpectSameGames(results_, Variant::ThirdPlayer);
}

}  // namespace
