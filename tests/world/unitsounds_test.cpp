/*
 * Checks which sound id firing, being hit and moving choose, and whether the sound library is then
 * asked to play it. An equipment's own sound comes before the one from its class's row, and the id
 * is left in a global for the action. SetUp installs a hook that appends each request to
 * gRequests, turns the switches on and clears the ids, so a test can compare both the id chosen
 * and the requests made.
 */
#include "world/unitsounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/soundfx.h"

namespace {

struct RequestRec {
  i32 id, volume, pan;
  // Lets the expected and recorded lists be compared as whole vectors, order and count included.
  bool operator==(const RequestRec&) const = default;
};

// Lives outside the fixture because the hook is a lambda without captures and cannot reach the
// fixture's members.
std::vector<RequestRec> gRequests;

class UnitSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRequests.clear();
    gSoundEffectTestHook = [](i32 id, i32 volume, i32 pan) { gRequests.push_back({id, volume, pan}); };
    gSoundOn = gCombatSoundsOn = gMoveSoundsOn = 1;
    // The two volumes differ so that a request shows which one was used: 70 for fire and hit, 40
    // for moves.
    gCombatSoundVolume = 70;
    gMoveSoundVolume = 40;
    gFireSoundId = gHitSoundId = gMoveSoundId = kNoSoundId;
  }
  void TearDown() override {
    gSoundEffectTestHook = nullptr;
    gSoundOn = gCombatSoundsOn = gMoveSoundsOn = 1;
    // These globals outlive the test, so the volumes go back to 100 for whatever runs next.
    gCombatSoundVolume = gMoveSoundVolume = 100;
  }
  // A sound of 0 means the equipment has none of its own, and the class's sound is used.
  static EquipRec Equip(u8 unitClass, u16 attack = 0, u16 die = 0, u16 move = 0) {
    EquipRec e{};
    e.unitClass = unitClass;
    e.attackSound = attack;
    e.dieSound = die;
    e.moveSound = move;
    return e;
  }
};

enum class Action { Fire, Hit, Move };

struct SoundCase {
  const char* name;
  Action action;
  u8 unitClass;
  u16 own;  // the equipment's own sound for the action
  u8 soundOn, combatOn, moveOn;
  bool nullEquip;
  i16 chosen;                        // the id left in the action's global
  std::vector<RequestRec> requests;  // what the sound library was asked
};

TEST_F(UnitSoundsTest, EachActionChoosesItsSoundAndPlaysItOnlyWhenSwitchedOn) {
  // Switched-off sounds differ by action: firing still leaves its id, 2016 for the fighter, and
  // just makes no request, while a move leaves kNoSoundId. Combat and move sounds have separate
  // switches, and gSoundOn silences both.
  const SoundCase cases[] = {
      {"a fighter fires with its class's sound", Action::Fire, 15, 0, 1, 1, 1, false, 2016, {{2016, 70, -1}}},
      {"a fighter with its own fire sound", Action::Fire, 15, 2100, 1, 1, 1, false, 2100, {{2100, 70, -1}}},
      {"fire with the sound off still chooses", Action::Fire, 15, 0, 0, 1, 1, false, 2016, {}},
      {"fire with combat sounds off", Action::Fire, 4, 0, 1, 0, 1, false, 2012, {}},
      {"a submarine is hit", Action::Hit, 14, 0, 1, 1, 1, false, 3005, {{3005, 70, -1}}},
      {"a hit with its own sound", Action::Hit, 0, 3300, 1, 1, 1, false, 3300, {{3300, 70, -1}}},
      {"a submarine moves", Action::Move, 14, 0, 1, 1, 1, false, 1023, {{1023, 40, -1}}},
      {"a tank moves with its own sound", Action::Move, 1, 1100, 1, 1, 1, false, 1100, {{1100, 40, -1}}},
      {"a move with the sound off leaves no id", Action::Move, 1, 0, 0, 1, 1, false, kNoSoundId, {}},
      {"a move with move sounds off", Action::Move, 1, 0, 1, 1, 0, false, kNoSoundId, {}},
      {"move sounds ignore the combat switch", Action::Move, 8, 0, 1, 0, 1, false, 1013, {{1013, 40, -1}}},
      {"a class past the table", Action::Fire, 25, 0, 1, 1, 1, false, 2001, {{2001, 70, -1}}},
      {"no equipment fires as any other class", Action::Fire, 0, 0, 1, 1, 1, true, 2001, {{2001, 70, -1}}},
      {"no equipment is hit as any other class", Action::Hit, 0, 0, 1, 1, 1, true, 3005, {{3005, 70, -1}}},
      {"no equipment moves as any other class", Action::Move, 0, 0, 1, 1, 1, true, 1001, {{1001, 40, -1}}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties gRequests and resets the ids. Otherwise the requests of earlier rows would add up
    // and no later row would match.
    SetUp();
    gSoundOn = c.soundOn;
    gCombatSoundsOn = c.combatOn;
    gMoveSoundsOn = c.moveOn;
    // The own sound goes only into the field of the action under test, so a function that reads
    // another field would fall back to the class's sound and fail.
    EquipRec equip = Equip(c.unitClass, c.action == Action::Fire ? c.own : 0, c.action == Action::Hit ? c.own : 0,
                           c.action == Action::Move ? c.own : 0);
    const EquipRec* e = c.nullEquip ? nullptr : &equip;
    i16 chosen = 0;
    switch (c.action) {
      case Action::Fire: PlayFireSound(e); chosen = gFireSoundId; break;
      case Action::Hit: PlayHitSound(e); chosen = gHitSoundId; break;
      case Action::Move: PlayMoveSound(e); chosen = gMoveSoundId; break;
    }
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(gRequests, c.requests);
  }
}

TEST_F(UnitSoundsTest, TheClassTableHasEveryRow) {
  struct Row {
    u8 unitClass;
    ClassSoundsRec sounds;
  };
  // The pairs 3 and 6, 9 and 13, and 15 and 18 are the ends of runs that share a row. Classes 20
  // and 255 get 2001, 3005 and 1001, the same sounds as a call without equipment.
  const Row rows[] = {{0, {2005, 3001, 1002}},  {1, {2012, 3003, 1008}},  {2, {2005, 3001, 1002}},
                      {3, {2012, 3004, 1015}},  {6, {2012, 3004, 1015}},  {7, {2001, 3005, 1001}},
                      {8, {2001, 3001, 1013}},  {9, {2001, 3004, 1023}},  {13, {2001, 3004, 1023}},
                      {14, {2001, 3005, 1023}}, {15, {2016, 3002, 1029}}, {18, {2016, 3002, 1029}},
                      {19, {2001, 3004, 1023}}, {20, {2001, 3005, 1001}}, {255, {2001, 3005, 1001}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.unitClass);
    EquipRec e = Equip(r.unitClass);
    const ClassSoundsRec& s = GetClassSounds(&e);
    EXPECT_EQ(s.fire, r.sounds.fire);
    EXPECT_EQ(s.hit, r.sounds.hit);
    EXPECT_EQ(s.move, r.sounds.move);
  }
}

}  // namespace
