// The movie library the game asks for its full-screen clips: open a clip, ask whether the next
// frame is due, decode the current frame into an 8-bit target, advance, close, the sound's
// volume and pan and the digital driver it plays through.
//
// Clips are recognised by their content, not their names: the game's own movie format and the
// demo's lossless clips (palette video with PCM sound in a common container) both play. Only
// those two containers and their codecs are opened; anything else is refused at open. A clip is
// outside input: every frame's size, pixel format and palette are checked before a byte is
// copied, and a frame that fails a check or does not decode ends the clip.
//
// Frames are decoded one ahead, so the current frame's palette is known before it is drawn and
// the end of the stream is known on the last frame shown: when the stream ends early, the
// handle's frame count shrinks to the frames it really had. Timing runs on platform/timers'
// clock (injectable in tests) from the first time the clip is asked whether a frame is due.
//
// Sound is converted to the mixer's 22,050 Hz signed 16-bit stereo and fed to one stream voice
// of the driver given to MovieUseSoundDriver; without a driver the clip plays silent.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/types.h"
#include "platform/ail.h"

inline constexpr u32 kMovieMaxWidth = 640;   // the largest frame that can be shown
inline constexpr u32 kMovieMaxHeight = 480;
inline constexpr u32 kMoviePaletteBytes = 768;  // 256 entries of red, green, blue
inline constexpr u32 kMovieMaxVolume = 65000;
inline constexpr u32 kMovieCentrePan = 32768;
inline constexpr u32 kMovieOpenAllTracks = 0xFE060;  // all seven audio tracks, volume and pan control
inline constexpr u32 kMovieAllTracks = 0xFE000;

struct MovieStream;  // the decoder's own state

// An open clip: what the game reads of it.
struct MovieRec {
  u32 width = 0;
  u32 height = 0;
  u32 frames = 0;      // the frame count; shrinks when the stream ends before it
  u32 frameNum = 0;    // the current frame, 0-based
  u32 newPalette = 0;  // the current frame brings its own palette
  u8 palette[kMoviePaletteBytes] = {};  // the current frame's palette
  std::unique_ptr<MovieStream> stream;
  MovieRec();
  ~MovieRec();
};
using HMOVIE = MovieRec*;

// The sound driver clips opened from now on play through; null: silent.
void MovieUseSoundDriver(HDIGDRIVER driver);
// Opens a clip by its Windows-form path; null when it cannot be opened or is not a clip this
// player takes. flags and extraBuffer are what the game passes; sound is always taken.
HMOVIE MovieOpen(const char* path, u32 flags, i32 extraBuffer);
// The same from bytes in memory, which the caller keeps until MovieClose.
HMOVIE MovieOpenMemory(const u8* data, std::size_t size);
// Volume 0..65,000 (mapped linearly onto the mixer's 0..127) and pan 0..65,535 (32,768 centre)
// of the audio tracks in the mask.
void MovieSetVolume(HMOVIE movie, u32 trackMask, u32 volume, u32 pan);
// Non-zero while it is too early for the current frame; the first call starts the clip's clock.
// Also feeds the sound voice.
u32 MovieWait(HMOVIE movie);
// Milliseconds until the current frame is due (0: now).
u32 MovieMsUntilFrame(HMOVIE movie);
// Where MovieDoFrame writes: the clip's top-left pixel lands at (left, top) of a target with the
// given row pitch and height in rows, whose top-left pixel is pixels.
void MovieSetTarget(HMOVIE movie, u32 left, u32 top, u32 pitch, u32 height, u8* pixels, u32 flags);
// Writes the current frame into the target; nothing when the frame does not fit it.
void MovieDoFrame(HMOVIE movie);
// Advances to the next frame (the frame count shrinks when there is none).
void MovieNextFrame(HMOVIE movie);
void MovieClose(HMOVIE movie);

// Where a seek of the codec library's custom input or output moves on a stream of size bytes
// in memory that stands at pos (whence as the library passes it, its size query included);
// -1 when the seek would leave the stream.
i64 SeekInMemory(std::size_t pos, std::size_t size, i64 offset, int whence);

// The volume the mixer is given for a clip volume (0..65,000), and the pan for 0..65,535.
i32 MovieMixerVolume(u32 volume);
i32 MovieMixerPan(u32 pan);
