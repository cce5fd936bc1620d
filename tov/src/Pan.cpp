// Pan sweeps: a sample started at one end of a band around the centre and moved a pan step at
// a time to the other end. Nothing in the game starts one; the service still steps them.
#include <algorithm>

#include "platform/timers.h"
#include "tov_internal.h"

namespace {

constexpr i32 kPanSteps = 127;

struct SweepRec {
  bool used;
  bool pending;
  u32 sample;
  i32 volume;
  i32 width;
  u32 direction;  // 0 left to right, 1 right to left
  u32 milliseconds;
  u32 handle;
  i32 pan;
  i32 endPan;
  u32 lastStep;
};

SweepRec gSweeps[kTovMaxChannels];

void Begin(SweepRec& s, u32 now) {
  const i32 half = std::clamp(s.width, 0, kTovMaxPan) / 2;
  const i32 left = std::max(kTovCentrePan - half, 0);
  const i32 right = std::min(kTovCentrePan + half, kTovMaxPan);
  s.pan = s.direction == 0 ? left : right;
  s.endPan = s.direction == 0 ? right : left;
  s.handle = TovPlaySample(s.sample, s.volume, s.pan);
  s.pending = false;
  s.lastStep = now;
  if (s.handle == 0) s.used = false;
}

void Step(SweepRec& s, u32 now) {
  if (!TovIsSamplePlayingYN(s.handle) || s.pan == s.endPan) {
    s.used = false;
    return;
  }
  if (!TovTimeReached(now, s.lastStep, s.milliseconds / kPanSteps)) return;
  s.lastStep = now;
  s.pan += s.endPan > s.pan ? 1 : -1;
  TovSetSampleVolumePan(s.handle, -1, s.pan);
}

}  // namespace

void TovResetPanSweeps() {
  for (SweepRec& s : gSweeps) s = SweepRec{};
}

u32 TovPanSweep(u32 sample, i32 volume, i32 width, u32 direction, u32 milliseconds) {
  for (u32 i = 0; i < gTovChannelsInUse; ++i) {
    SweepRec& s = gSweeps[i];
    if (s.used) continue;
    s = SweepRec{true, true, sample, volume, width, direction != 0 ? 1u : 0u, milliseconds, 0, 0, 0, 0};
    return 1;
  }
  return 0;
}

void TovPanStep() {
  bool any = false;
  for (const SweepRec& s : gSweeps) any |= s.used;
  if (!any) return;
  const u32 now = timeGetTime();
  for (SweepRec& s : gSweeps) {
    if (!s.used) continue;
    if (s.pending)
      Begin(s, now);
    else
      Step(s, now);
  }
}

// Tests: the pan a sweep stands at (-1 when the record is free).
i32 TovSweepPanForTest(u32 index) { return index < kTovMaxChannels && gSweeps[index].used ? gSweeps[index].pan : -1; }
