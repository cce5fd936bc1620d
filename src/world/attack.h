// Who may fire on whom, and the at-war matrix that fighting keeps up to date.
#pragma once

#include "engine/types.h"
#include "world/units.h"

// Whether u may fire on t now. initiating: the attacker's own attack or a check made for the
// attacker's side; 0 for return fire. surprise: the combat's ambush or rugged-defence flag.
bool CanAttackYN(const UnitRec* u, const UnitRec* t, u8 initiating, u8 surprise);
// A level bomber that may bomb the hex below it.
bool CanBombOwnHexYN(const UnitRec* unit);
// Puts the attacker's owner and the defender's owner (the hex's owner for own-hex bombing) at
// war with each other, both ways; nothing in a preview or for an owner outside 0..2.
void MarkPlayersAtWar(const UnitRec* attacker, const UnitRec* defender, u8 preview);
