// The network calls the lower floors make (pumps, timers, the turn sequence, the game screen),
// handed to them at start-up. One that is not set is skipped.
#pragma once

#include "engine/types.h"

struct NetCallsRec {
  void (*receive)();                         // every waiting message received and stored or handled
  bool (*act)();                             // the stored message with the lowest id acted on
  void (*receiveConfirm)();                  // the next message taken only when it is a Confirm
  void (*refreshSessions)();                 // the join pop-up's session list, while it shows
  void (*resend)();                          // the pending message with the lowest id sent again
  void (*sendReplay)();                      // the record in gReplayBuffer to the peer
  void (*sendCodeStop)();                    // the turn-end barrier's message
  void (*sendNextScreen)();                  // the turn-change screen goes on at the peer
  void (*sendEndTurn)();                     // the local side's turn ends
  void (*endNetworkScenario)();              // the farewell of a decided game, then the close
  void (*quitNetworkGame)();                 // the farewell of a quit, waited for, then the close
  void (*closeSession)();                    // leaves the session; safe outside a network game
  void (*sendChat)(char* text);              // one chat line to the peer and the local ring
  u8 (*fitChatLines)(u8* first, u8* last);   // the run of chat lines the game screen shows
  void (*drawRecentChatLines)();             // that run, drawn into the game screen's chat box
};
extern NetCallsRec gNetCalls;
