/*
 * Fills the gNetCalls table and two separate hooks with network and screen functions, so that code
 * holding the pointers needs no knowledge of where they are defined. Installation has to come
 * before the first call through a pointer. The idle steps and the turn-end notice call their
 * functions directly, without the table.
 */
#include "game/netwiring.h"

#include "engine/tools.h"
#include "frontend/mainmenu.h"
#include "engine/screens.h"
#include "net/channel.h"
#include "net/chat.h"
#include "net/guest.h"
#include "net/multip.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/session.h"
#include "world/events.h"
#include "world/netturn.h"
#include "world/turn_state.h"

namespace {

constexpr u32 kWaitCursorFrame = 7;

void OpenMainMenu() { switchToScreen(gMainMenuScreen, gMainMenuScreenCount); }

}  // namespace

void InstallNetCalls() {
  gNetCalls.receive = &ReceiveNetworkMessages;
  gNetCalls.act = &ActOnLowestIdMessage;
  gNetCalls.receiveConfirm = &ReceivePendingConfirm;
  gNetCalls.refreshSessions = &RefreshSessionListIfShown;
  gNetCalls.resend = &SendLowestIdMessage;
  gNetCalls.sendReplay = &SendReplayMessage;
  gNetCalls.sendCodeStop = &SendCodeStopMessage;
  gNetCalls.sendNextScreen = &SendNextScreenMessage;
  gNetCalls.sendEndTurn = &SendEndTurnMessage;
  gNetCalls.endNetworkScenario = &EndNetworkScenario;
  gNetCalls.quitNetworkGame = &QuitNetworkGame;
  gNetCalls.closeSession = &CloseNetworkSession;
  gNetCalls.sendChat = &SendChatMessage;
  gNetCalls.fitChatLines = &FitChatLines;
  gNetCalls.drawRecentChatLines = &DrawRecentChatLines;
  gOpenMainMenuHook = &OpenMainMenu;
  gOpenNetworkScreensHook = &OpenConnectionScreen;
}

void RunNetworkIdleSteps() {
  // Receiving comes first, so a message that arrives in this pass can be acted on in the same
  // pass.
  ReceiveNetworkMessages();
  ActOnLowestIdMessage();
  RefreshSessionListIfShown();
  ServiceEndedNetworkSession();
}

void TellPeerOfTurnEnd() {
  if (gNetworkGame == 0 || !IsLocalSideToMoveYN()) return;
  SetMouseCursor(kWaitCursorFrame);
  if (gWinner == kWinnerRunning) {
    RecordCommonVariables();
    SendEndTurnMessage();
  } else {
    // A decided game reports its end instead of handing over a turn. FinishScenario may call this
    // again for the same game.
    EndNetworkScenario();
  }
}
