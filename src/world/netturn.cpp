#include "world/netturn.h"

#include "net/netgame_state.h"
#include "net/session_state.h"
#include "world/turn_state.h"

namespace {
constexpr u8 kThirdPlayer = 2;
}

bool IsLocalSideToMoveYN() {
  if (gNetworkGame == 0) return true;
  return gCurrentPlayer == gLocalPlayer || (gCurrentPlayer == kThirdPlayer && gNetHost != 0);
}
