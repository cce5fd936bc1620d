#include "engine/soundfx.h"

void (*gSoundEffectTestHook)(i32 id, i32 volume, i32 pan) = nullptr;

u32 PlaySoundEffect(i32 id, i32 volume, i32 pan) {
  if (gSoundEffectTestHook != nullptr) gSoundEffectTestHook(id, volume, pan);
  return 0;
}
