// The combat display's game-event records: written whether or not anything is shown or heard,
// and applied to show and sound the same way on the other side.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/soundfx.h"
#include "engine/texts.h"
#include "event_fixture.h"
#include "platform/timers.h"
#include "world/combatanim.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/unitsounds.h"

namespace {

using eventfix::Bytes;
using eventfix::CaptureRecords;
using eventfix::Wire;

struct SoundAsk {
  // The defaulted comparison lets whole lists of requests be checked with EXPECT_EQ.
  i32 id, volume, pan;
  bool operator==(const SoundAsk&) const = default;
};
std::vector<SoundAsk> gAsked;

// The type is a 32-bit value at byte 4 of the record. It is copied out because a byte buffer
// promises no alignment for a u32.
u32 TypeOf(const Bytes& record) {
  u32 type = 0;
  std::memcpy(&type, record.data() + 4, 4);
  return type;
}

// The payload starts at byte 8 and the offset counts from there. T must be trivially copyable, and
// the caller must keep offset plus its size inside the record.
template <typename T>
T PayloadAt(const Bytes& record, u32 offset) {
  T value;
  std::memcpy(&value, record.data() + 8 + offset, sizeof value);
  return value;
}

class CombatRecords : public eventfix::EventState {
 protected:
  void SetUp() override {
    eventfix::EventState::SetUp();
    gAsked.clear();
    // Requests land in gAsked, so tests can check id, volume and pan without listening to
    // anything.
    gSoundEffectTestHook = [](i32 id, i32 volume, i32 pan) { gAsked.push_back({id, volume, pan}); };
    gOverlayPanelShown = 0;
    gCombatView = {};
    gSoundOn = gCombatSoundsOn = 1;
    gCombatSoundVolume = 60;
  }
  void TearDown() override {
    gSoundEffectTestHook = nullptr;
    gOverlayPanelShown = 0;
    gSoundOn = gCombatSoundsOn = 1;
    // These settings are globals that outlive the test, so the 60 chosen in SetUp must not leak
    // into the next one.
    gCombatSoundVolume = 100;
    gQuickMessage[0] = '\0';
    eventfix::EventState::TearDown();
  }
};

TEST_F(CombatRecords, FireAndHitSoundsAreRecordedWithTheSoundOff) {
  // The gun's attackSound stays 0, so 2012 is the id used without one; the applied-sound test
  // below sets 2100 and gets that instead.
  EquipRec gun{};
  gun.unitClass = 4;
  gSoundOn = 0;
  const auto records = CaptureRecords([&] {
    PlayFireSound(&gun);
    PlayHitSound(&gun);
    PlayMoveSound(&gun);
  });
  ASSERT_EQ(records.size(), 2u) << "a move sound is not recorded";
  EXPECT_EQ(TypeOf(records[0]), u32{kRecCombatSound});
  EXPECT_EQ(PayloadAt<u16>(records[0], 0), 2012);
  EXPECT_EQ(PayloadAt<u16>(records[1], 0), 3004);
  // Switching sound off silences this side but must not drop the records, or the other side would
  // miss the sounds.
  EXPECT_TRUE(gAsked.empty());
}

TEST_F(CombatRecords, MessagesAndMuzzleFireAreRecordedWhenNothingShows) {
  const auto records = CaptureRecords([] {
    ShowCombatMessage(3);
    PlayMuzzleFireAnim(&gUnits[1][0]);
  });
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(TypeOf(records[0]), u32{kRecCombatMessage});
  // The record carries the message's index, not its text, so the receiving side looks the words up
  // in its own table.
  EXPECT_EQ(PayloadAt<u16>(records[0], 0), 3);
  EXPECT_EQ(TypeOf(records[1]), u32{kRecFireAnim});
  // The first index of gUnits is the slot, so gUnits[1][0] is recorded as slot 1.
  EXPECT_EQ(PayloadAt<UnitRefRec>(records[1], 0).slot, 1);
  EXPECT_STREQ(gQuickMessage, "");
}

TEST_F(CombatRecords, AnAppliedSoundPlaysAtTheCombatVolumeOnlyWhenSwitchedOn) {
  EquipRec gun{};
  gun.attackSound = 2100;
  const auto records = CaptureRecords([&] { PlayFireSound(&gun); });
  ASSERT_EQ(records.size(), 1u);
  gAsked.clear();
  struct Case {
    u8 soundOn, combatOn;
    std::vector<SoundAsk> asked;
  };
  // The expected 60 is the fixture's combat volume. Turning off either switch is enough to silence
  // the sound.
  const Case cases[] = {{1, 1, {{2100, 60, -1}}}, {0, 1, {}}, {1, 0, {}}};
  for (const Case& c : cases) {
    gAsked.clear();
    gSoundOn = c.soundOn;
    gCombatSoundsOn = c.combatOn;
    // Apply succeeds even when the sound is off: a muted record is still a valid one.
    EXPECT_TRUE(eventfix::Apply(Wire(records[0])));
    EXPECT_EQ(gAsked, c.asked);
  }
}

TEST_F(CombatRecords, AnAppliedMessageShowsOnlyInTheOpenPanel) {
  static char text[] = "Air defence fires";
  gCombatText[3] = text;
  gCombatTextCount = 4;
  const auto records = CaptureRecords([] { ShowCombatMessage(3); });
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(eventfix::Apply(Wire(records[0])));
  EXPECT_STREQ(gQuickMessage, "") << "no panel";
  gOverlayPanelShown = 1;
  // Applying reaches the same display code that records messages, so a second capture surrounds
  // it; a record here would echo back to the sender.
  const auto again = CaptureRecords([&] { EXPECT_TRUE(eventfix::Apply(Wire(records[0]))); });
  EXPECT_STREQ(gQuickMessage, text);
  EXPECT_TRUE(again.empty()) << "nothing is recorded while a record is applied";
  gCombatText[3] = nullptr;
  gCombatTextCount = 0;
  // The shown message started its clearing timer, which must not tick during a later test.
  KillAllTimers();
}

}  // namespace
