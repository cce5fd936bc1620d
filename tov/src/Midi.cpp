// MIDI music from XMI sequences. Start-up never opens a MIDI driver, so there is no sequence
// and every call answers 0.
#include <cstdlib>

#include "tov_internal.h"

namespace {

struct MidiRec {
  HMDIDRIVER driver = nullptr;
  HSEQUENCE sequence = nullptr;
  u8* xmi = nullptr;
};

MidiRec gMidi;

}  // namespace

u32 TovMidiPlaying() { return gMidi.driver != nullptr && AIL_active_sequence_count(gMidi.driver) > 0 ? 1 : 0; }

u32 TovMidiSetVolume(i32 volume) {
  if (gMidi.sequence == nullptr) return 0;
  AIL_set_sequence_volume(gMidi.sequence, volume, 0);
  return 1;
}

u32 TovMidiStop() {
  if (gMidi.sequence == nullptr) return 0;
  AIL_end_sequence(gMidi.sequence);
  return 1;
}

void TovMidiRelease() {
  if (gMidi.sequence != nullptr) AIL_release_sequence_handle(gMidi.sequence);
  TovReleaseBlock(gMidi.xmi);
  gMidi = MidiRec{};
}
