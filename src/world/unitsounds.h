// The sounds of units: what a unit sounds like when it fires, is hit and moves, chosen from its
// equipment or, when the equipment names none, from its class.
#pragma once

#include "engine/types.h"

struct EquipRec;

inline constexpr i16 kNoSoundId = -1;

extern i16 gFireSoundId;  // last fire sound; -1 none
extern i16 gHitSoundId;   // last hit sound; -1 none
extern i16 gMoveSoundId;  // last move sound; -1 none

// The class defaults of one class (a null equipment, or a class beyond the table, takes the row
// of every other class).
struct ClassSoundsRec {
  u16 fire;
  u16 hit;
  u16 move;
};
const ClassSoundsRec& GetClassSounds(const EquipRec* equip);

// Both the sound switch and the combat-sound switch are on.
bool CombatSoundsOnYN();

// Each records its sound for replays and the peer whether or not sound is on, then plays it when
// the sound and the combat sounds are on.
void PlayFireSound(const EquipRec* equip);
void PlayHitSound(const EquipRec* equip);
// Plays the move sound when the sound and the move sounds are on; nothing is recorded.
void PlayMoveSound(const EquipRec* equip);
