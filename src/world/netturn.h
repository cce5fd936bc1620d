// Which side this machine moves in a network game.
#pragma once

// The side to move is played here: the current player is gLocalPlayer, or it is the third
// player and this machine hosts (the loader makes player 2 computer-controlled on both
// machines, and only one of them may play it). Outside network games always true.
bool IsLocalSideToMoveYN();

// The turn end's two barriers with the peer; between them, the machine whose side moved sends
// every unit at once. Nothing outside a network game. The wait ends when the session does.
void RunNetworkTurnEndBarriers(bool moverHere);
// The viewing player of the other side's network turn is the local one.
void ViewFromLocalSideInNetworkGame();
