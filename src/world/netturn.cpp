/*
 * Holds a network game at two numbered code stops as a turn ends, and tells which side is moved
 * and viewed here. Between the stops the moving machine records its units. Without a network game
 * the stops are skipped.
 */
#include "world/netturn.h"

#include "engine/debuglog.h"
#include "engine/pump.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "net/netplay_state.h"
#include "net/session_state.h"
#include "world/events.h"
#include "world/turn_state.h"
#include "world/turnchange.h"


namespace {
constexpr u8 kThirdPlayer = 2;
}

bool IsLocalSideToMoveYN() {
  if (gNetworkGame == 0) return true;
  // Player 2 has no machine of its own, so the host moves it.
  return gCurrentPlayer == gLocalPlayer || (gCurrentPlayer == kThirdPlayer && gNetHost != 0);
}

namespace {

void Barrier(const char* logFormat, const char* passed) {
  ShowNetWaitCursor();
  if (gNetCalls.sendCodeStop != nullptr) gNetCalls.sendCodeStop();
  DebugPrint(logFormat, static_cast<int>(gCodeStopNumber), static_cast<int>(gCodeStopSent),
             static_cast<int>(gCodeStopReceived));
  // With the number at 5, sent 5 and received 4 still waits; a dropped game or ended session also
  // releases the loop.
  while ((gCodeStopSent < gCodeStopNumber || gCodeStopReceived < gCodeStopNumber) && gNetworkGame != 0 &&
         gNetSessionEnded == kNetEndedNot) {
    gNetWaiting = 1;
    PumpAndAct();
  }
  HideNetWaitCursor();
  ++gCodeStopNumber;
  DebugPrint("%s", passed);
}

}  // namespace

void RunNetworkTurnEndBarriers(bool moverHere) {
  if (gNetworkGame == 0) return;
  Barrier("CodeStopNumber = %d, I sent %d, he sent %d\n", "Got Past Code Stop\n");
  gNetTurnEnding = 0;
  if (moverHere && gNetworkGame != 0) RecordAllUnits();
  // The game may have ended during the first wait, so test again before the second.
  if (gNetworkGame == 0) return;
  Barrier("2nd CodeStopNumber = %d, I sent %d, he sent %d\n", "Got Past 2nd Code Stop\n");
}

void ViewFromLocalSideInNetworkGame() {
  if (gNetworkGame != 0 && gCurrentPlayer != gLocalPlayer) gViewingPlayer = gLocalPlayer;
}
