// Network play's calls handed to the floors below it at start-up, and its part of the idle pass.
#pragma once

void InstallNetCalls();
// Idle pass steps 2-4 (receive, act on one message, the session list) and an ended session.
void RunNetworkIdleSteps();
// Idle pass step 11.1: the local side's end of turn is told to the peer first.
void TellPeerOfTurnEnd();
