// The demo's movie clips: palette video (lossless) with PCM sound in a common container, written
// with the codec library in its bit-exact mode so two runs give the same bytes.
#pragma once

#include <vector>

#include "engine/types.h"
#include "palette.h"

namespace datakit {

// A clip to write: frames of width x height palette indices, each with its palette, and a
// mono 22,050 Hz sound track (may be empty).
struct ClipRec {
  i32 width = 0;
  i32 height = 0;
  u32 framesPerSecond = 12;
  std::vector<std::vector<u8>> frames;
  std::vector<Palette> palettes;  // one per frame
  std::vector<i16> sound;
};

inline constexpr u32 kClipSoundRate = 22050;

// The clip's file; empty when the encoder or the container refuses it.
std::vector<u8> WriteClip(const ClipRec& clip);

// A demo clip drawn in code: a sky and a sea, a ship crossing, a flag of the side and a title,
// fading in from black; at most 320 x 200, 12 frames a second.
ClipRec DemoClip(const char* title, u32 side, u32 seconds, u32 tone);

}  // namespace datakit
