/*
 * Passes a sound request to the optional hook and then to the library, so the hook also sees
 * requests that fail to play.
 */
#include "engine/soundfx.h"

#include "engine/debuglog.h"
#include "platform/timers.h"
#include "tov.h"

void (*gSoundEffectTestHook)(i32 id, i32 volume, i32 pan) = nullptr;

u32 PlaySoundEffect(i32 id, i32 volume, i32 pan) {
  if (gSoundEffectTestHook != nullptr) gSoundEffectTestHook(id, volume, pan);
  const u32 handle = TovPlaySample(static_cast<u32>(id), volume, pan);
  if (handle == 0)
    DebugPrint("VOSK: error: game play sound effect:%d\t(time:%lu)\n", id, static_cast<unsigned long>(timeGetTime()));
  return handle;
}
