/*
 * Chooses the sample for a unit's fire, hit or move from its equipment, falling back to its class,
 * and plays it when the preferences allow. Fire and hit sounds are recorded as events even when
 * muted, while a muted move sound is not even chosen. The last chosen ids stay in the three
 * globals.
 */
#include "world/unitsounds.h"

#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/soundfx.h"
#include "world/events.h"

i16 gFireSoundId = kNoSoundId;  // sample id of the last fire sound
i16 gHitSoundId = kNoSoundId;   // sample id of the last hit sound
i16 gMoveSoundId = kNoSoundId;  // sample id of the last move sound

namespace {

constexpr u32 kClassRows = 20;  // classes 0..19; the row after them is every other class

// The row index is the class number, so the order of rows matters.
constexpr ClassSoundsRec kClassSounds[kClassRows + 1] = {
    {2005, 3001, 1002},  // 0
    {2012, 3003, 1008},  // 1
    {2005, 3001, 1002},  // 2
    {2012, 3004, 1015},  // 3
    {2012, 3004, 1015},  // 4
    {2012, 3004, 1015},  // 5
    {2012, 3004, 1015},  // 6
    {2001, 3005, 1001},  // 7
    {2001, 3001, 1013},  // 8
    {2001, 3004, 1023},  // 9
    {2001, 3004, 1023},  // 10
    {2001, 3004, 1023},  // 11
    {2001, 3004, 1023},  // 12
    {2001, 3004, 1023},  // 13
    {2001, 3005, 1023},  // 14
    {2016, 3002, 1029},  // 15
    {2016, 3002, 1029},  // 16
    {2016, 3002, 1029},  // 17
    {2016, 3002, 1029},  // 18
    {2001, 3004, 1023},  // 19
    {2001, 3005, 1001},  // any other
};

// The equipment's own sound, else its class's.
i16 ChooseSound(const EquipRec* equip, u16 EquipDataRec::*own, u16 ClassSoundsRec::*byClass) {
  // A zero own sound means none is set: class 15 with attackSound 0 fires with 2016.
  if (equip != nullptr && equip->*own != 0) return static_cast<i16>(equip->*own);
  return static_cast<i16>(GetClassSounds(equip).*byClass);
}

}  // namespace

bool CombatSoundsOnYN() { return gSoundOn != 0 && gCombatSoundsOn != 0; }

const ClassSoundsRec& GetClassSounds(const EquipRec* equip) {
  // A null record or a class of 20 and above shares the extra last row.
  if (equip == nullptr || equip->unitClass >= kClassRows) return kClassSounds[kClassRows];
  return kClassSounds[equip->unitClass];
}

void PlayFireSound(const EquipRec* equip) {
  gFireSoundId = ChooseSound(equip, &EquipDataRec::attackSound, &ClassSoundsRec::fire);
  // Recorded before the preference test, so the event record does not depend on the sound
  // settings.
  RecordCombatSound(static_cast<u16>(gFireSoundId));
  if (CombatSoundsOnYN()) PlaySoundEffect(gFireSoundId, gCombatSoundVolume, kSoundDefault);
}

void PlayHitSound(const EquipRec* equip) {
  gHitSoundId = ChooseSound(equip, &EquipDataRec::dieSound, &ClassSoundsRec::hit);
  RecordCombatSound(static_cast<u16>(gHitSoundId));
  if (CombatSoundsOnYN()) PlaySoundEffect(gHitSoundId, gCombatSoundVolume, kSoundDefault);
}

void PlayMoveSound(const EquipRec* equip) {
  // Reset first, so a muted move leaves no id of an earlier one behind.
  gMoveSoundId = kNoSoundId;
  if (gSoundOn == 0 || gMoveSoundsOn == 0) return;
  gMoveSoundId = ChooseSound(equip, &EquipDataRec::moveSound, &ClassSoundsRec::move);
  PlaySoundEffect(gMoveSoundId, gMoveSoundVolume, kSoundDefault);
}
