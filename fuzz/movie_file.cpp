// Opens arbitrary bytes as a clip through the movie layer's in-memory input and plays what it
// accepts to its end (at most a bounded number of frames) into a screen-sized target, with its
// sound going to a captured voice.
#include <cstddef>
#include <vector>

#include "platform/ail.h"
#include "platform/movie.h"
#include "platform/timers.h"

namespace {

constexpr u32 kMaxFrames = 64;
constexpr u32 kMixFrames = 512;

u32 gNow = 0;
u32 Clock() { return gNow += 40; }

HDIGDRIVER Driver() {
  static HDIGDRIVER driver = [] {
    AilUseCaptureBackEnd(AilCaptureOptionsRec{});
    AIL_startup();
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, kAilOutputRate, kAilOutputRate * 4, 4, 16};
    HDIGDRIVER d = nullptr;
    AIL_waveOutOpen(&d, nullptr, -1, &f);
    SetTimerClock(Clock);
    return d;
  }();
  return driver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  MovieUseSoundDriver(Driver());
  HMOVIE movie = MovieOpenMemory(data, size);
  if (movie == nullptr) return 0;
  static std::vector<u8> screen(kMovieMaxWidth * kMovieMaxHeight);
  static std::vector<i16> mixed(kMixFrames * 2);
  if (movie->width <= kMovieMaxWidth && movie->height <= kMovieMaxHeight) {
    MovieSetVolume(movie, kMovieAllTracks, kMovieMaxVolume, kMovieCentrePan);
    const u32 left = (kMovieMaxWidth - movie->width) / 2, top = (kMovieMaxHeight - movie->height) / 2;
    MovieSetTarget(movie, left, top, kMovieMaxWidth, movie->height, screen.data(), 0);
    for (u32 shown = 0; shown < kMaxFrames; ++shown) {
      MovieWait(movie);
      MovieDoFrame(movie);
      AilRenderFrames(mixed.data(), kMixFrames);
      if (movie->frameNum + 1 >= movie->frames) break;
      MovieNextFrame(movie);
    }
  }
  MovieClose(movie);
  return 0;
}
