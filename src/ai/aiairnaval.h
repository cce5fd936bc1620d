// The orders of aircraft and ships: care of a damaged or fuel-short plane, attacks, and the
// missions that keep fighters over carriers, other planes beside fighters, carriers clear of
// submarines and enemy ships, escorts beside carriers, and warships on enemy ships and coasts.
#pragma once

#include "engine/types.h"

struct UnitRec;

inline constexpr u8 kAiSubSearchRadius = 5;
inline constexpr i16 kAiStandOffRange = 20;

void AiOrderAirUnit(UnitRec* unit);
// The fuel a plane short of it may spend beyond what brings it back to a base (kAiNoSpareFuel
// for a plane that is not short): short means it can still reach a base, with less than two
// turns' flying to spare.
i32 AiPlaneSpareFuel(const UnitRec* unit);
void AiOrderNavalUnit(UnitRec* ship);
void AiAirMission(UnitRec* unit, bool careful);
void AiFighterCoverCarrier(UnitRec* fighter);
void AiBomberJoinFighter(UnitRec* plane);
void AiAirPatrol(UnitRec* plane);
void AiNavalMission(UnitRec* ship);
void AiCarrierAvoidSubs(UnitRec* carrier);
bool AiNoEnemySubNearYN(u16 x, u16 y, u8 owner);
void AiCarrierStandOff(UnitRec* carrier);
void AiEscortCarrier(UnitRec* ship);
void AiNavalHunt(UnitRec* ship, bool spottedOnly);
void AiNavalBombard(UnitRec* ship);
// A ship's reach for coastal goals: range times the island modifier, at most 255.
u8 AiBombardReach(const UnitRec* ship);
// The corners of the stand-off box of a carrier at (x, y) with search radius r, narrowed to the
// side away from direction dir (0 north, clockwise to 7).
void AiStandOffBox(i32 x, i32 y, i32 r, u8 dir, struct AiBoxCornerRec* lo, struct AiBoxCornerRec* hi);
