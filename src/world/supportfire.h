// Support fire and the special engagements around a combat: what a level bomber may bomb.
#pragma once

#include "engine/types.h"

struct UnitRec;

// Terrain 0, 1, 26, 33, 34 or 36, owned by someone other than the player, and not yet bombed.
bool IsBombableHexYN(u16 x, u16 y, i32 player);
// The hex's owner: 0..5, -1 neutral, -2 true neutral.
i32 GetHexOwner(u16 x, u16 y);

// Combat messages of the support fire and the special engagements (combat.txt).
inline constexpr u32 kMsgInterceptors = 2;
inline constexpr u32 kMsgAirDefence = 3;
inline constexpr u32 kMsgArtillery = 4;
inline constexpr u32 kMsgShipEscaped = 5;
inline constexpr u32 kMsgShipSunkInPort = 6;
inline constexpr u32 kMsgSubDived = 7;             // 8 with special 18
inline constexpr u32 kMsgSubEvaded = 9;            // 10 with special 18

// Results of ResolveShipInPort.
inline constexpr i32 kShipNotInPort = 0;
inline constexpr i32 kShipEscaped = 1;
inline constexpr i32 kShipSunk = 2;

// No protected player: the combat's hex belongs to nobody.
inline constexpr i32 kNoProtectedPlayer = -1;

// The player whose units support the defender: the defender's owner, or for a bomber over its
// own hex that hex's owner (none when it is neutral).
i32 GetProtectedPlayer();

// An enemy fighter next to the defender meets an attacking plane; true when one fought.
bool FlyInterceptors(u32 a, u32 d, u8 preview);
// The fighter of player p in the air at (x, y) that may intercept now, or null.
UnitRec* FindInterceptorAt(i32 p, u16 x, u16 y, u8 preview);
// Air defence next to an attacking plane fires on it; true when any unit fired.
bool FireAirDefence(u32 a, u32 d, u8 preview);
// Artillery next to the defender fires on a land attacker; true when any unit fired.
bool FireSupportArtillery(u32 a, u32 d, u8 preview, u8 surprise);
// A ship in port attacked from land escapes to open water or is sunk (real combats only).
i32 ResolveShipInPort(u32 a, u32 d);
// An attacked submarine dives or slips away; true when it escaped and the combat ends.
bool SubmarineEvadesYN(u32 a, u32 d, u8 surprise);

// What a side's bombs do: suppression and the percentage chance, from its shots and bomb size.
void ComputeBombLoad(u32 side, i32* suppression, i32* chance);
// A level bomber bombs the hex below it: a neutralised hex, or prestige lost on a victory hex.
void BombHex(u32 a, u32 d, u8 surprise, u8 preview);
// A level bomber hits its target's fuel and ammunition and suppresses it.
void BombUnitSupplies(u32 a, u32 d, u8 surprise);
