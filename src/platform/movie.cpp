/*
 * Plays palette video clips with sound by driving FFmpeg over a file or a block of memory. Opening
 * picks one video stream and at most one audio stream, then decodes two frames, current and ahead.
 * One demuxer serves both streams: video packets wait in a queue, while sound is decoded at once,
 * resampled into a fifo and handed to the mixer voice in slots. A caller sets a target, then
 * repeats MovieWait, MovieDoFrame and MovieNextFrame; only these calls feed the voice, so sound
 * runs dry when they stop. Handles stay in one list until MovieClose.
 */
#include "platform/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include "platform/files.h"
#include "platform/timers.h"

namespace {

constexpr int kIoBufferSize = 32 * 1024;
constexpr u32 kDefaultFrameMs = 100;          // a clip that gives no rate: ten frames a second
constexpr std::size_t kMaxQueuedVideo = 64;   // video packets read ahead while sound is gathered
constexpr u32 kSoundLeadFrames = kAilOutputRate / 2;  // keep half a second of sound decoded
// Reading on for a video packet can pass any amount of sound, so AppendSound drops whole decoded
// frames once this much waits.
constexpr u32 kSoundMaxFrames = kAilOutputRate * 8;   // never more than this waits in the queue
constexpr u32 kSlotFrames = 2048;             // one stream slot, about 93 ms
constexpr int kMaxSourceRate = 384000;
constexpr int kMaxSourceChannels = 8;
constexpr u32 kFullPanRange = 65536;

// Only the containers and codecs of the game's clips and the demo's are ever opened: a file in
// a player's folder must not reach the rest of the library's formats.
constexpr const char* kAllowedFormats = "smk,avi";
constexpr AVCodecID kVideoCodecs[] = {AV_CODEC_ID_SMACKVIDEO, AV_CODEC_ID_ZMBV};
constexpr AVCodecID kAudioCodecs[] = {AV_CODEC_ID_SMACKAUDIO, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_U8};

// Read only while a clip is opened; a later change leaves the voices of open clips alone.
HDIGDRIVER gMovieDriver = nullptr;

template <std::size_t N>
bool IsOneOf(AVCodecID id, const AVCodecID (&list)[N]) {
  return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// Where the clip's bytes come from: a file we opened, or memory the caller keeps.
struct SourceRec {
  // Non-null makes both callbacks use the file and ignore the other fields. ~MovieStream closes
  // it, but data stays the caller's.
  std::FILE* file = nullptr;
  const u8* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

int ReadSource(void* opaque, uint8_t* buf, int size) {
  auto* s = static_cast<SourceRec*>(opaque);
  if (size <= 0) return 0;
  if (s->file != nullptr) {
    const std::size_t got = std::fread(buf, 1, static_cast<std::size_t>(size), s->file);
    // FFmpeg expects AVERROR_EOF at the end, not 0. A read error that yields no bytes is reported
    // the same way.
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
  }
  if (s->pos >= s->size) return AVERROR_EOF;
  // With size 100 and pos 90, a request for 32 bytes copies the last 10; the next call reports the
  // end.
  const std::size_t n = std::min(static_cast<std::size_t>(size), s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  return static_cast<int>(n);
}

int64_t SeekSource(void* opaque, int64_t offset, int whence) {
  auto* s = static_cast<SourceRec*>(opaque);
  // The force bit can be combined with any whence value and would make the comparisons below miss.
  whence &= ~AVSEEK_FORCE;
  if (s->file != nullptr) {
    if (whence == AVSEEK_SIZE) {
      // A size query must not move the stream, so the position is saved, the end measured and the
      // position put back.
      const long here = std::ftell(s->file);
      if (here < 0 || std::fseek(s->file, 0, SEEK_END) != 0) return -1;
      const long end = std::ftell(s->file);
      std::fseek(s->file, here, SEEK_SET);
      return end;
    }
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // long may be narrower than the 64-bit offset, and the cast below would then seek to a wrong
    // place.
    if (offset > std::numeric_limits<long>::max() || offset < std::numeric_limits<long>::min()) return -1;
    if (std::fseek(s->file, static_cast<long>(offset), whence) != 0) return -1;
    return std::ftell(s->file);
  }
  const i64 to = SeekInMemory(s->pos, s->size, offset, whence);
  // For a size query the result is the stream's length, not a new position, so pos must stay.
  if (to >= 0 && whence != AVSEEK_SIZE) s->pos = static_cast<std::size_t>(to);
  return to;
}

// One decoded frame: its pixels packed row after row, its palette and its time in the clip.
struct FrameRec {
  std::vector<u8> pixels;
  u8 palette[kMoviePaletteBytes] = {};
  // Counted from the clip's first timestamp, so it compares directly with the time elapsed since
  // startMs.
  u32 ms = 0;
  bool valid = false;
};

}  // namespace

struct MovieStream {
  // Its address is given to the io context, so a MovieStream must not move while open; MovieRec
  // keeps it on the heap.
  SourceRec source;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;
  // Owns its packets: NextVideoPacket passes each on to DecodeFrame, and the destructor frees
  // those left.
  std::deque<AVPacket*> videoPackets;
  // The three ends come in order: the demuxer gives no more packets, the video decoder has been
  // sent its null packet, and no further frame will come out. Frames may still come between the
  // last two.
  bool demuxEnded = false;
  bool videoFlushed = false;
  bool videoEnded = false;
  AVRational timeBase{1, 1000};
  i64 firstPts = AV_NOPTS_VALUE;
  u32 frameMs = kDefaultFrameMs;
  u32 decodedCount = 0;
  FrameRec current;
  FrameRec ahead;
  u8 lastPalette[kMoviePaletteBytes] = {};
  bool havePalette = false;
  // The clock.
  bool clockStarted = false;
  // The timeGetTime value at which clip time 0 falls.
  u32 startMs = 0;
  // The target.
  u8* target = nullptr;
  u32 left = 0, top = 0, pitch = 0, targetHeight = 0;
  // The sound.
  SwrContext* resampler = nullptr;
  int resamplerRate = 0;
  int resamplerFormat = -1;
  int resamplerChannels = 0;
  HSAMPLE voice = nullptr;
  std::vector<i16> fifo;  // stereo frames waiting for a slot
  // Counts i16 values already handed out, not stereo frames, so it moves by two for each frame.
  std::size_t fifoRead = 0;
  // One buffer per stream slot, refilled only after the voice reports that slot ready.
  std::vector<i16> slots[2];
  bool audioEnded = false;
  bool endSent = false;

  // Also cleans up after a failed open, so any member may still be null. The voice is ended first,
  // before the slot buffers it was given are destroyed with the members. The io context outlives
  // the format context that reads through it, and the file outlives both.
  ~MovieStream() {
    if (voice != nullptr) {
      AIL_end_sample(voice);
      AIL_release_sample_handle(voice);
    }
    for (AVPacket* p : videoPackets) av_packet_free(&p);
    av_packet_free(&packet);
    av_frame_free(&decoded);
    swr_free(&resampler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    if (io != nullptr) {
      // avformat_close_input leaves a custom io context alone. Its buffer is freed through
      // io->buffer because FFmpeg may have replaced the one first passed in.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (source.file != nullptr) std::fclose(source.file);
  }
};

// Defined here because the unique_ptr member needs the complete MovieStream, which the header only
// declares.
MovieRec::MovieRec() = default;
MovieRec::~MovieRec() = default;

namespace {

// Owns every open clip. It holds pointers, so a handle stays valid when the vector grows.
std::vector<std::unique_ptr<MovieRec>>& OpenMovies() {
  static std::vector<std::unique_ptr<MovieRec>> movies;
  return movies;
}

AVCodecContext* OpenDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  // Makes the decoder refuse frames above 640 x 480 = 307,200 pixels, even when the stream changes
  // its size after the header.
  context->max_pixels = static_cast<int64_t>(kMovieMaxWidth) * kMovieMaxHeight;
  context->thread_count = 1;
  // On failure the free call also sets context to null, so the return below reports it.
  if (avcodec_open2(context, codec, nullptr) < 0) avcodec_free_context(&context);
  return context;
}

u32 FrameCountOf(const AVStream* stream) {
  if (stream->nb_frames > 0 && stream->nb_frames <= std::numeric_limits<u32>::max())
    return static_cast<u32>(stream->nb_frames);
  return std::numeric_limits<u32>::max();  // unknown: the end of the stream says
}

u32 FrameMsOf(const AVStream* stream) {
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return kDefaultFrameMs;
  // Whole milliseconds, rounded down: 15/1 gives 66, 30000/1001 gives 33. Zero (above 1000 frames
  // a second) or more than ten seconds falls back to the default.
  const i64 ms = static_cast<i64>(rate.den) * 1000 / rate.num;
  return ms <= 0 || ms > 10000 ? kDefaultFrameMs : static_cast<u32>(ms);
}

// Returns false with whatever was built so far still in s; OpenFrom then drops the movie and
// ~MovieStream releases it.
bool OpenStreams(MovieStream& s, MovieRec& movie) {
  s.io = avio_alloc_context(static_cast<unsigned char*>(av_malloc(kIoBufferSize)), kIoBufferSize, 0, &s.source,
                            ReadSource, nullptr, SeekSource);
  if (s.io == nullptr) return false;
  s.format = avformat_alloc_context();
  if (s.format == nullptr) return false;
  s.format->pb = s.io;
  s.format->format_whitelist = av_strdup(kAllowedFormats);
  // All bytes come through the custom io, so no protocol is needed, and a demuxer cannot open
  // further files or URLs by itself.
  s.format->protocol_whitelist = av_strdup("none");
  if (avformat_open_input(&s.format, nullptr, nullptr, nullptr) < 0) return false;  // frees format
  // The first stream of each kind with a listed codec wins; others are ignored, and their packets
  // are dropped later.
  for (unsigned i = 0; i < s.format->nb_streams; ++i) {
    const AVStream* stream = s.format->streams[i];
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && s.videoIndex < 0 && IsOneOf(par->codec_id, kVideoCodecs))
      s.videoIndex = static_cast<int>(i);
    else if (par->codec_type == AVMEDIA_TYPE_AUDIO && s.audioIndex < 0 && IsOneOf(par->codec_id, kAudioCodecs))
      s.audioIndex = static_cast<int>(i);
  }
  if (s.videoIndex < 0) return false;
  const AVStream* stream = s.format->streams[s.videoIndex];
  if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0) return false;
  movie.width = static_cast<u32>(stream->codecpar->width);
  movie.height = static_cast<u32>(stream->codecpar->height);
  movie.frames = FrameCountOf(stream);
  s.timeBase = stream->time_base;
  s.frameMs = FrameMsOf(stream);
  // A clip too large to show is opened (the game asks its size and closes it) but never decoded.
  if (movie.width > kMovieMaxWidth || movie.height > kMovieMaxHeight) return true;
  s.video = OpenDecoder(stream);
  if (s.video == nullptr) return false;
  if (s.audioIndex >= 0) {
    s.audio = OpenDecoder(s.format->streams[s.audioIndex]);
    // Sound is optional: without a decoder the clip plays on silent, whereas a missing video
    // decoder fails the open.
    if (s.audio == nullptr) s.audioIndex = -1;
  }
  s.packet = av_packet_alloc();
  s.decoded = av_frame_alloc();
  return s.packet != nullptr && s.decoded != nullptr;
}

// --- sound -------------------------------------------------------------------------------

std::size_t FifoFrames(const MovieStream& s) { return (s.fifo.size() - s.fifoRead) / kAilOutputChannels; }

// Ends sound but not the clip: index -1 makes ReadOnePacket discard later audio packets, and
// audioEnded lets FeedVoice play out what waits and close the stream.
void StopSound(MovieStream& s) {
  s.audioIndex = -1;
  s.audioEnded = true;
}

// Keeps the resampler while rate, format and channel count stay the same and rebuilds it when one
// changes. False makes AppendSound stop the sound.
bool PrepareResampler(MovieStream& s, const AVFrame* frame) {
  const int channels = frame->ch_layout.nb_channels;
  if (frame->sample_rate <= 0 || frame->sample_rate > kMaxSourceRate || channels <= 0 ||
      channels > kMaxSourceChannels)
    return false;
  if (s.resampler != nullptr && s.resamplerRate == frame->sample_rate && s.resamplerFormat == frame->format &&
      s.resamplerChannels == channels)
    return true;
  swr_free(&s.resampler);
  AVChannelLayout in{};
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&in, channels);
  else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
    return false;
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  const int made = swr_alloc_set_opts2(&s.resampler, &out, AV_SAMPLE_FMT_S16, static_cast<int>(kAilOutputRate), &in,
                                       static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
  // Released before the result is checked, so success and failure both free the copied layout.
  av_channel_layout_uninit(&in);
  if (made < 0 || swr_init(s.resampler) < 0) {
    swr_free(&s.resampler);
    return false;
  }
  s.resamplerRate = frame->sample_rate;
  s.resamplerFormat = frame->format;
  s.resamplerChannels = channels;
  return true;
}

void AppendSound(MovieStream& s, const AVFrame* frame) {
  if (s.voice == nullptr || FifoFrames(s) >= kSoundMaxFrames) return;
  if (!PrepareResampler(s, frame)) {
    StopSound(s);
    return;
  }
  // An upper bound that includes samples the resampler still holds. The fifo grows by this much,
  // then shrinks to what was really written; a negative result appends nothing.
  const int room = swr_get_out_samples(s.resampler, frame->nb_samples);
  if (room <= 0) return;
  // Once everything is handed out the vector starts again from zero, and fifoRead must be reset
  // with it or FifoFrames would underflow.
  if (s.fifoRead > 0 && s.fifoRead == s.fifo.size()) {
    s.fifo.clear();
    s.fifoRead = 0;
  }
  const std::size_t at = s.fifo.size();
  s.fifo.resize(at + static_cast<std::size_t>(room) * kAilOutputChannels);
  uint8_t* out = reinterpret_cast<uint8_t*>(s.fifo.data() + at);
  const int got = swr_convert(s.resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                              frame->nb_samples);
  s.fifo.resize(at + static_cast<std::size_t>(std::max(got, 0)) * kAilOutputChannels);
}

// A null packet drains the decoder at the end of the file. It shares s.decoded with DecodeFrame,
// which works because DecodeFrame holds no picture there while it reads packets.
void DecodeSound(MovieStream& s, const AVPacket* packet) {
  if (s.audio == nullptr || s.audioIndex < 0) return;
  if (avcodec_send_packet(s.audio, packet) < 0) {
    StopSound(s);
    return;
  }
  while (true) {
    const int r = avcodec_receive_frame(s.audio, s.decoded);
    // Neither is a fault: the decoder wants another packet, or it has been fully drained.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    if (r < 0) {
      StopSound(s);
      return;
    }
    AppendSound(s, s.decoded);
    av_frame_unref(s.decoded);
  }
}

// Hands the voice every slot it can take: full slots while sound is decoded, then the rest and
// the end of the stream.
void FeedVoice(MovieStream& s) {
  if (s.voice == nullptr || s.endSent) return;
  while (true) {
    const std::size_t waiting = FifoFrames(s);
    // demuxEnded counts too, because ReadOnePacket can set it without audioEnded when a packet
    // cannot be allocated.
    const bool ended = s.audioEnded || s.demuxEnded;
    if (waiting < kSlotFrames && !ended) return;  // only whole slots until the sound ends
    const i32 slot = AIL_sample_buffer_ready(s.voice);
    if (slot < 0) return;
    // Reached only after the sound has ended. The empty buffer marks the end of the stream, and
    // endSent keeps it from being sent twice.
    if (waiting == 0) {
      AIL_load_sample_buffer(s.voice, static_cast<u32>(slot), nullptr, 0);
      s.endSent = true;
      return;
    }
    // The last slot may be short: at the end, 5,000 waiting frames go out as 2,048, 2,048 and 904,
    // as slots come free.
    const std::size_t frames = std::min<std::size_t>(waiting, kSlotFrames);
    std::vector<i16>& buffer = s.slots[slot];
    buffer.assign(s.fifo.begin() + static_cast<std::ptrdiff_t>(s.fifoRead),
                  s.fifo.begin() + static_cast<std::ptrdiff_t>(s.fifoRead + frames * kAilOutputChannels));
    s.fifoRead += frames * kAilOutputChannels;
    AIL_load_sample_buffer(s.voice, static_cast<u32>(slot), buffer.data(),
                           static_cast<u32>(buffer.size() * sizeof(i16)));
  }
}

// --- demuxing and video ------------------------------------------------------------------

// Reads one packet: video is queued, sound decoded at once. False at the end of the file.
bool ReadOnePacket(MovieStream& s) {
  if (s.demuxEnded) return false;
  // A read error is treated as the end of the file; frames already queued still play.
  if (av_read_frame(s.format, s.packet) < 0) {
    s.demuxEnded = true;
    // Drains samples the decoder still holds, which must reach the fifo before audioEnded is set.
    if (s.audio != nullptr && s.audioIndex >= 0) DecodeSound(s, nullptr);
    s.audioEnded = true;
    return false;
  }
  if (s.packet->stream_index == s.videoIndex) {
    AVPacket* queued = av_packet_alloc();
    if (queued == nullptr) {
      av_packet_unref(s.packet);
      s.demuxEnded = true;
      return false;
    }
    // Moves the data without copying and leaves s.packet blank for the next read.
    av_packet_move_ref(queued, s.packet);
    s.videoPackets.push_back(queued);
    return true;
  }
  if (s.packet->stream_index == s.audioIndex) DecodeSound(s, s.packet);
  av_packet_unref(s.packet);
  return true;
}

// Reads ahead until enough sound waits, within the bound of queued video.
void GatherSound(MovieStream& s) {
  if (s.voice == nullptr) return;
  // Stops at 11,025 waiting frames, or at 64 queued video packets (6.4 seconds at ten frames a
  // second) even if sound is still short.
  while (!s.demuxEnded && !s.audioEnded && FifoFrames(s) < kSoundLeadFrames && s.videoPackets.size() < kMaxQueuedVideo)
    ReadOnePacket(s);
}

// The next video packet, or null at the end of the file.
AVPacket* NextVideoPacket(MovieStream& s) {
  // Sound packets met on the way are decoded, so asking for video also fills the fifo.
  while (s.videoPackets.empty())
    if (!ReadOnePacket(s)) return nullptr;
  AVPacket* p = s.videoPackets.front();
  s.videoPackets.pop_front();
  return p;
}

// For PAL8, data[0] holds the indices and data[1] the palette. Requiring a stride of at least the
// width also refuses bottom-up frames, whose stride is negative.
bool IsShowableFrame(const AVFrame* f, const MovieRec& movie) {
  return f->format == AV_PIX_FMT_PAL8 && f->width == static_cast<int>(movie.width) &&
         f->height == static_cast<int>(movie.height) && f->data[0] != nullptr && f->data[1] != nullptr &&
         f->linesize[0] >= f->width;
}

u32 FrameTimeMs(MovieStream& s, const AVFrame* f) {
  const i64 pts = f->best_effort_timestamp;
  // Without a usable timestamp the time is counted: at 66 ms a frame, the frame with three before
  // it falls at 198.
  if (pts == AV_NOPTS_VALUE || s.timeBase.num <= 0 || s.timeBase.den <= 0)
    return s.decodedCount * s.frameMs;
  if (s.firstPts == AV_NOPTS_VALUE) s.firstPts = pts;
  if (pts < s.firstPts) return 0;
  // With a time base of 1/15, a timestamp 3 past the first gives 200 ms. Results beyond half the
  // u32 range use the counted time instead.
  const i64 ms = av_rescale_q(pts - s.firstPts, s.timeBase, AVRational{1, 1000});
  return ms < 0 || ms > std::numeric_limits<u32>::max() / 2 ? s.decodedCount * s.frameMs : static_cast<u32>(ms);
}

void KeepFrame(MovieStream& s, const MovieRec& movie, const AVFrame* f, FrameRec& into) {
  into.pixels.resize(static_cast<std::size_t>(movie.width) * movie.height);
  // Rows are copied singly because the decoder may pad them, while pixels keeps them exactly width
  // apart.
  for (u32 y = 0; y < movie.height; ++y)
    std::memcpy(into.pixels.data() + static_cast<std::size_t>(y) * movie.width,
                f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0], movie.width);
  // Each palette entry is a native-order 0xAARRGGBB word: 0xFF102030 is stored as 0x10, 0x20,
  // 0x30, without the alpha.
  const auto* argb = reinterpret_cast<const u32*>(f->data[1]);
  for (u32 i = 0; i < 256; ++i) {
    into.palette[i * 3] = static_cast<u8>(argb[i] >> 16);
    into.palette[i * 3 + 1] = static_cast<u8>(argb[i] >> 8);
    into.palette[i * 3 + 2] = static_cast<u8>(argb[i]);
  }
  into.ms = FrameTimeMs(s, f);
  into.valid = true;
}

// Decodes the next frame into `into`; false at the end of the stream or on any fault, which
// ends the clip there.
bool DecodeFrame(MovieStream& s, const MovieRec& movie, FrameRec& into) {
  // Cleared first, so a failed call never leaves the previous picture marked as showable.
  into.valid = false;
  if (s.video == nullptr || s.videoEnded) return false;
  while (true) {
    const int r = avcodec_receive_frame(s.video, s.decoded);
    if (r == 0) {
      const bool ok = IsShowableFrame(s.decoded, movie);
      if (ok) KeepFrame(s, movie, s.decoded, into);
      av_frame_unref(s.decoded);
      if (!ok) break;
      // Counted after KeepFrame, so FrameTimeMs sees the number of earlier frames and the first
      // gets time 0.
      ++s.decodedCount;
      return true;
    }
    if (r != AVERROR(EAGAIN) || s.videoFlushed) break;
    AVPacket* p = NextVideoPacket(s);
    // p is null at the end of the file, which starts draining; the loop then collects the frames
    // the decoder still holds.
    const int sent = avcodec_send_packet(s.video, p);
    if (p == nullptr) s.videoFlushed = true;
    av_packet_free(&p);
    if (sent < 0) break;
  }
  // Every failure ends up here, and later calls return false at once.
  s.videoEnded = true;
  return false;
}

void PublishCurrent(MovieRec& movie) {
  MovieStream& s = *movie.stream;
  // Compared with the palette last published, so newPalette is set for the first frame and then
  // only on a real change. Call this each time current is replaced.
  const bool changed = !s.havePalette || std::memcmp(s.lastPalette, s.current.palette, kMoviePaletteBytes) != 0;
  movie.newPalette = changed ? 1 : 0;
  std::memcpy(movie.palette, s.current.palette, kMoviePaletteBytes);
  std::memcpy(s.lastPalette, s.current.palette, kMoviePaletteBytes);
  s.havePalette = true;
}

// Frame 0 and the one after it; the count shrinks to what the stream holds.
void DecodeFirstFrames(MovieRec& movie) {
  MovieStream& s = *movie.stream;
  if (!DecodeFrame(s, movie, s.current)) {
    movie.frames = 0;
    return;
  }
  PublishCurrent(movie);
  if (!DecodeFrame(s, movie, s.ahead)) movie.frames = 1;
}

HMOVIE OpenFrom(std::unique_ptr<MovieRec> movie) {
  av_log_set_level(AV_LOG_QUIET);
  MovieStream& s = *movie->stream;
  if (!OpenStreams(s, *movie)) return nullptr;
  if (s.video != nullptr) {
    // The voice must exist before the first frames are decoded, because AppendSound throws sound
    // away while voice is null.
    if (gMovieDriver != nullptr && s.audioIndex >= 0) {
      s.voice = AIL_allocate_sample_handle(gMovieDriver);
      if (s.voice != nullptr) {
        AIL_init_sample(s.voice);
        AIL_set_sample_type(s.voice, DIG_F_STEREO_16, DIG_PCM_SIGN);
        AIL_set_sample_playback_rate(s.voice, static_cast<i32>(kAilOutputRate));
        AIL_set_sample_volume(s.voice, kAilMaxVolume);
        AIL_set_sample_pan(s.voice, kAilCentrePan);
      }
    }
    DecodeFirstFrames(*movie);
  }
  OpenMovies().push_back(std::move(movie));
  return OpenMovies().back().get();
}

// False also for a clip opened only for its size, which has no video decoder.
bool Decodable(HMOVIE movie) { return movie != nullptr && movie->stream != nullptr && movie->stream->video != nullptr; }

}  // namespace

void MovieUseSoundDriver(HDIGDRIVER driver) { gMovieDriver = driver; }

i64 SeekInMemory(std::size_t pos, std::size_t size, i64 offset, int whence) {
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return static_cast<i64>(size);
  i64 base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<i64>(pos);
  else if (whence == SEEK_END)
    base = static_cast<i64>(size);
  else if (whence != SEEK_SET)
    return -1;
  // base is never negative, so only a positive offset can overflow the sum.
  if (offset > std::numeric_limits<i64>::max() - base) return -1;
  const i64 to = base + offset;
  // Standing exactly at the end is allowed: with size 100, SEEK_END and 0 give 100, while SEEK_CUR
  // and -50 from pos 40 give -1.
  return to < 0 || static_cast<u64>(to) > size ? -1 : to;
}

HMOVIE MovieOpen(const char* path, u32 /*flags*/, i32 /*extraBuffer*/) {
  if (path == nullptr) return nullptr;
  std::FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return nullptr;
  auto movie = std::make_unique<MovieRec>();
  movie->stream = std::make_unique<MovieStream>();
  movie->stream->source.file = file;
  return OpenFrom(std::move(movie));
}

HMOVIE MovieOpenMemory(const u8* data, std::size_t size) {
  // Null is accepted only with size 0, where ReadSource reports the end before touching data.
  if (data == nullptr && size != 0) return nullptr;
  auto movie = std::make_unique<MovieRec>();
  movie->stream = std::make_unique<MovieStream>();
  movie->stream->source.data = data;
  movie->stream->source.size = size;
  return OpenFrom(std::move(movie));
}

i32 MovieMixerVolume(u32 volume) {
  // Louder values are clamped, and the division rounds down: 32,500 becomes 63.
  return static_cast<i32>(std::min(volume, kMovieMaxVolume) * static_cast<u32>(kAilMaxVolume) / kMovieMaxVolume);
}

i32 MovieMixerPan(u32 pan) {
  // The clamp to 65,535 keeps the result at kAilMaxPan at most; 32,768 gives half of kAilMaxPan +
  // 1.
  return static_cast<i32>(std::min<u32>(pan, kFullPanRange - 1) * (kAilMaxPan + 1) / kFullPanRange);
}

void MovieSetVolume(HMOVIE movie, u32 trackMask, u32 volume, u32 pan) {
  if (!Decodable(movie) || (trackMask & kMovieAllTracks) == 0 || movie->stream->voice == nullptr) return;
  AIL_set_sample_volume(movie->stream->voice, MovieMixerVolume(volume));
  AIL_set_sample_pan(movie->stream->voice, MovieMixerPan(pan));
}

u32 MovieMsUntilFrame(HMOVIE movie) {
  if (!Decodable(movie)) return 0;
  MovieStream& s = *movie->stream;
  if (!s.clockStarted || !s.current.valid) return 0;
  // Unsigned subtraction stays right when the millisecond counter wraps past zero.
  const u32 elapsed = timeGetTime() - s.startMs;
  return elapsed >= s.current.ms ? 0 : s.current.ms - elapsed;
}

u32 MovieWait(HMOVIE movie) {
  if (!Decodable(movie)) return 0;
  MovieStream& s = *movie->stream;
  if (!s.clockStarted) {
    s.clockStarted = true;
    // Dated back by the current frame's time so that frame is due at once: at 5,000 with a frame
    // at 400, the start is 4,600.
    s.startMs = timeGetTime() - (s.current.valid ? s.current.ms : 0);
  }
  GatherSound(s);
  FeedVoice(s);
  return MovieMsUntilFrame(movie) > 0 ? 1 : 0;
}

// Only stores the values; pixels must stay valid for each later MovieDoFrame.
void MovieSetTarget(HMOVIE movie, u32 left, u32 top, u32 pitch, u32 height, u8* pixels, u32 /*flags*/) {
  if (movie == nullptr || movie->stream == nullptr) return;
  MovieStream& s = *movie->stream;
  s.target = pixels;
  s.left = left;
  s.top = top;
  s.pitch = pitch;
  s.targetHeight = height;
}

void MovieDoFrame(HMOVIE movie) {
  if (!Decodable(movie)) return;
  MovieStream& s = *movie->stream;
  if (!s.current.valid || s.target == nullptr) return;
  // The target's height counts rows from its top-left pixel, as the clip's rows are placed.
  if (static_cast<u64>(s.left) + movie->width > s.pitch || movie->height > s.targetHeight) return;
  for (u32 y = 0; y < movie->height; ++y)
    std::memcpy(s.target + static_cast<std::size_t>(s.top + y) * s.pitch + s.left,
                s.current.pixels.data() + static_cast<std::size_t>(y) * movie->width, movie->width);
  FeedVoice(s);
}

void MovieNextFrame(HMOVIE movie) {
  if (!Decodable(movie)) return;
  MovieStream& s = *movie->stream;
  if (!s.ahead.valid) {
    movie->frames = movie->frameNum + 1;
    return;
  }
  // Swapping hands over the pixel buffers without copying, and the next decode reuses the old one.
  std::swap(s.current, s.ahead);
  ++movie->frameNum;
  PublishCurrent(*movie);
  // If frame 41 fails to decode while 40 is current, the count becomes 41, so 40 is known to be
  // the last.
  if (movie->frameNum + 1 < movie->frames && !DecodeFrame(s, *movie, s.ahead)) movie->frames = movie->frameNum + 1;
  GatherSound(s);
  FeedVoice(s);
}

void MovieClose(HMOVIE movie) {
  auto& open = OpenMovies();
  // Handles are compared, not followed, so null or an already closed handle matches nothing.
  // Erasing the record runs ~MovieStream.
  std::erase_if(open, [movie](const std::unique_ptr<MovieRec>& m) { return m.get() == movie; });
}
