// smack\*.smk: the demo's clips. The names are the game's own; the content is palette video
// with PCM sound in a common container, which the player recognises by its bytes.
#include "movie_clips.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "canvas.h"
#include "kit.h"
#include "platform/movie.h"

namespace datakit {
namespace {

// Size of the block in which libavformat hands its output to WriteSink.
constexpr int kIoBufferSize = 32 * 1024;
constexpr double kPi = 3.14159265358979323846;

// A seekable output in memory: the container goes back to fill in its sizes and index.
struct SinkRec {
  // Grows only when a write ends past its end, so patching an earlier header never shortens the
  // file.
  std::vector<u8> bytes;
  // The next write goes here; after a seek back it lies inside bytes, not at the end.
  std::size_t pos = 0;
};

// Overwrites what lies at pos and grows the buffer only for the part beyond its end: 4 bytes
// written at pos 4 of a 100-byte file leave it at 100 bytes with pos at 8. The returned count
// tells libavformat that the whole block was taken.
int WriteSink(void* opaque, uint8_t* buf, int size) {
  auto* s = static_cast<SinkRec*>(opaque);
  if (size <= 0) return 0;
  if (s->pos + static_cast<std::size_t>(size) > s->bytes.size()) s->bytes.resize(s->pos + static_cast<std::size_t>(size));
  std::memcpy(s->bytes.data() + s->pos, buf, static_cast<std::size_t>(size));
  s->pos += static_cast<std::size_t>(size);
  return size;
}

// AVSEEK_SIZE only asks for the file's size, so the answer is returned without moving pos.
// AVSEEK_FORCE may be mixed into whence and is masked off before that test. A negative result is
// passed on as the error and also leaves pos alone.
int64_t SeekSink(void* opaque, int64_t offset, int whence) {
  auto* s = static_cast<SinkRec*>(opaque);
  const i64 to = SeekInMemory(s->pos, s->bytes.size(), offset, whence);
  if (to >= 0 && (whence & ~AVSEEK_FORCE) != AVSEEK_SIZE) s->pos = static_cast<std::size_t>(to);
  return to;
}

// Everything one write holds, released in one place.
struct WriterRec {
  // The I/O context keeps a pointer to this member, so the record must stay where it is once
  // WriteInto has begun.
  SinkRec sink;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  // Both streams belong to format and go with it, which is why the destructor does not free them.
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Runs after a failure at any step, so members may still be null; the library's free functions
  // accept that. The I/O context is not freed with format and needs its own release. Its buffer is
  // freed through io->buffer because the library may have replaced the one first given to it.
  ~WriterRec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_free_context(format);
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

// Needs w.format to exist already, as the container decides whether codec headers are global.
// Gives null when the codec is not built in or refuses the settings.
AVCodecContext* OpenEncoder(AVCodecID id, WriterRec& w, const ClipRec& clip, bool video) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (c == nullptr) return nullptr;
  // Bit-exact mode and a single thread keep the output the same from run to run.
  c->flags |= AV_CODEC_FLAG_BITEXACT;
  c->thread_count = 1;
  // Has to be set before the encoder is opened, because opening it is what produces the header
  // data.
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (video) {
    c->width = clip.width;
    c->height = clip.height;
    c->pix_fmt = AV_PIX_FMT_PAL8;
    // One tick is one frame, so WriteVideoFrame can use the frame's index as its time.
    c->time_base = AVRational{1, static_cast<int>(clip.framesPerSecond)};
    c->framerate = AVRational{static_cast<int>(clip.framesPerSecond), 1};
    // Asks for a key frame about once a second.
    c->gop_size = static_cast<int>(clip.framesPerSecond);
  } else {
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = static_cast<int>(kClipSoundRate);
    c->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    c->time_base = AVRational{1, static_cast<int>(kClipSoundRate)};
  }
  // Freeing also sets c to null, so a failed open returns null below.
  if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
  return c;
}

// Call it with an opened encoder, so that the copied parameters include its header data. The time
// base is only a wish: writing the file header may change it, and Encode converts for that reason.
AVStream* AddStream(WriterRec& w, const AVCodecContext* c) {
  AVStream* s = avformat_new_stream(w.format, nullptr);
  if (s == nullptr || avcodec_parameters_from_context(s->codecpar, c) < 0) return nullptr;
  s->time_base = c->time_base;
  return s;
}

// Sends a frame (null: the end) and writes every packet it gives.
bool Encode(WriterRec& w, AVCodecContext* c, AVStream* s, const AVFrame* frame) {
  // One frame may give no packet or several. EAGAIN means the encoder wants more input and EOF
  // that it is drained; both end the loop as success.
  if (avcodec_send_frame(c, frame) < 0) return false;
  while (true) {
    const int r = avcodec_receive_packet(c, w.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    av_packet_rescale_ts(w.packet, c->time_base, s->time_base);
    w.packet->stream_index = s->index;
    // The call takes over the packet's data and leaves it blank, so the one packet serves the
    // whole clip.
    if (av_interleaved_write_frame(w.format, w.packet) < 0) return false;
  }
}

bool WriteVideoFrame(WriterRec& w, const ClipRec& clip, u32 index) {
  AVFrame* f = w.frame;
  // Sound and pictures share this one frame, so the buffer and settings of the previous use must
  // be dropped first.
  av_frame_unref(f);
  f->format = AV_PIX_FMT_PAL8;
  f->width = clip.width;
  f->height = clip.height;
  if (av_frame_get_buffer(f, 0) < 0) return false;
  // Copied row by row because the library may pad its rows: linesize can be larger than the width.
  for (i32 y = 0; y < clip.height; ++y)
    std::memcpy(f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0],
                clip.frames[index].data() + static_cast<std::size_t>(y) * clip.width, static_cast<std::size_t>(clip.width));
  // In PAL8 the second plane holds 256 colours as native 32-bit words with alpha on top: r 0x10, g
  // 0x20, b 0x30 becomes 0xFF102030.
  auto* argb = reinterpret_cast<uint32_t*>(f->data[1]);
  for (u32 i = 0; i < 256; ++i) {
    const Rgb& c = clip.palettes[index][i];
    argb[i] = 0xFF000000u | static_cast<u32>(c.r) << 16 | static_cast<u32>(c.g) << 8 | c.b;
  }
  f->pts = index;
  return Encode(w, w.video, w.videoStream, f);
}

// The sound that goes with video frame index.
bool WriteSoundPiece(WriterRec& w, const ClipRec& clip, u32 index) {
  // Both ends are counted from the start of the clip, so rounding never adds up. At 12 frames a
  // second a picture lasts 1837.5 samples: piece 0 is 0 to 1837, piece 1 is 1837 to 3675, and each
  // piece starts where the last one ended.
  const u64 from = static_cast<u64>(index) * kClipSoundRate / clip.framesPerSecond;
  // Sound shorter than the pictures just ends early; samples beyond the last picture are not
  // written.
  const u64 to = std::min<u64>(static_cast<u64>(index + 1) * kClipSoundRate / clip.framesPerSecond, clip.sound.size());
  if (to <= from) return true;
  AVFrame* f = w.frame;
  av_frame_unref(f);
  f->format = AV_SAMPLE_FMT_S16;
  f->sample_rate = static_cast<int>(kClipSoundRate);
  f->ch_layout = AV_CHANNEL_LAYOUT_MONO;
  f->nb_samples = static_cast<int>(to - from);
  if (av_frame_get_buffer(f, 0) < 0) return false;
  std::memcpy(f->data[0], clip.sound.data() + from, (to - from) * sizeof(i16));
  // The sound's time base is one sample, so its first sample's number is its time.
  f->pts = static_cast<i64>(from);
  return Encode(w, w.audio, w.audioStream, f);
}

// WriteVideoFrame copies width bytes for each row and indexes palettes by frame without checks,
// and WriteSoundPiece divides by the frame rate; they rely on these conditions.
bool IsWritableClip(const ClipRec& clip) {
  return clip.width > 0 && clip.height > 0 && clip.framesPerSecond > 0 && !clip.frames.empty() &&
         clip.palettes.size() == clip.frames.size() &&
         std::all_of(clip.frames.begin(), clip.frames.end(), [&](const std::vector<u8>& f) {
           return f.size() == static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height);
         });
}

// Builds the file in a fixed order: container, memory output, encoders with their streams, header,
// frames, trailer. It stops at the first failure and leaves what it has made in w for the
// destructor.
bool WriteInto(WriterRec& w, const ClipRec& clip) {
  if (avformat_alloc_output_context2(&w.format, nullptr, "avi", nullptr) < 0 || w.format == nullptr) return false;
  w.format->flags |= AVFMT_FLAG_BITEXACT;
  w.io = avio_alloc_context(static_cast<unsigned char*>(av_malloc(kIoBufferSize)), kIoBufferSize, 1, &w.sink, nullptr,
                            WriteSink, SeekSink);
  if (w.io == nullptr) return false;
  // Lets the muxer seek back and fill in sizes it does not know when it writes the header.
  w.io->seekable = AVIO_SEEKABLE_NORMAL;
  w.format->pb = w.io;
  w.video = OpenEncoder(AV_CODEC_ID_ZMBV, w, clip, true);
  if (w.video == nullptr || (w.videoStream = AddStream(w, w.video)) == nullptr) return false;
  // A silent clip gets no sound stream; the null w.audio is what the later steps test.
  if (!clip.sound.empty()) {
    w.audio = OpenEncoder(AV_CODEC_ID_PCM_S16LE, w, clip, false);
    if (w.audio == nullptr || (w.audioStream = AddStream(w, w.audio)) == nullptr) return false;
  }
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (w.frame == nullptr || w.packet == nullptr) return false;
  // Every stream must have been added by now, since the header describes them all.
  if (avformat_write_header(w.format, nullptr) < 0) return false;
  for (u32 i = 0; i < clip.frames.size(); ++i) {
    if (w.audio != nullptr && !WriteSoundPiece(w, clip, i)) return false;
    if (!WriteVideoFrame(w, clip, i)) return false;
  }
  // A null frame drains packets an encoder still holds, which must be in the file before the
  // trailer closes it.
  if (!Encode(w, w.video, w.videoStream, nullptr)) return false;
  if (w.audio != nullptr && !Encode(w, w.audio, w.audioStream, nullptr)) return false;
  if (av_write_trailer(w.format) < 0) return false;
  // Moves anything left in the I/O buffer to the sink before WriteClip takes its bytes.
  avio_flush(w.io);
  return true;
}

// --- the demo's pictures ------------------------------------------------------------------

constexpr i32 kClipWidth = 320;
constexpr i32 kClipHeight = 200;
constexpr u32 kClipFps = 12;
constexpr u32 kFadeFrames = 4;
constexpr i32 kHorizon = 120;
constexpr u32 kSideAllied = 1;

// Only the colours fade; the pixels keep their indices. Brightness goes up in fifths: a 255
// becomes 51, 102, 153 and 204 in frames 0 to 3, and is whole from frame 4.
Palette FadedPalette(u32 frame) {
  Palette p = DemoPalette();
  if (frame >= kFadeFrames) return p;
  for (Rgb& c : p) {
    c.r = static_cast<u8>(c.r * (frame + 1) / (kFadeFrames + 1));
    c.g = static_cast<u8>(c.g * (frame + 1) / (kFadeFrames + 1));
    c.b = static_cast<u8>(c.b * (frame + 1) / (kFadeFrames + 1));
  }
  return p;
}

// The sky goes up from shade 4 to 11 in bands of 15 rows, and the sea down from 10 to 3 in bands
// of 10.
void DrawSkyAndSea(Canvas& c) {
  for (i32 y = 0; y < kHorizon; ++y) c.FillRect(0, y, kClipWidth, 1, static_cast<u8>(pal::kIce + 4 + y * 8 / kHorizon));
  for (i32 y = kHorizon; y < kClipHeight; ++y)
    c.FillRect(0, y, kClipWidth, 1, static_cast<u8>(pal::kSea + 10 - (y - kHorizon) * 8 / (kClipHeight - kHorizon)));
}

// Drawn straight into the frame's pixels: the backdrop is drawn once per clip, the ship on
// each frame, which keeps the demo folder quick to build.
void FillRow(std::vector<u8>& pixels, i32 y, i32 xa, i32 xb, u8 colour) {
  // The ship starts left of the picture and leaves on the right, so rows are clipped here. The
  // span runs from xa up to but not including xb.
  if (y < 0 || y >= kClipHeight) return;
  xa = std::max(xa, 0);
  xb = std::min(xb, kClipWidth);
  // A span wholly outside has xb at or below xa after clipping; its negative length would turn
  // into a huge size.
  if (xb > xa) std::memset(pixels.data() + static_cast<std::size_t>(y) * kClipWidth + xa, colour, static_cast<std::size_t>(xb - xa));
}

// x is the left end of the hull's top row and may be negative. The hull narrows downward, from x
// to x + 70 in row 0 to x + 7 to x + 61 in row 9.
void DrawShip(std::vector<u8>& pixels, i32 x) {
  constexpr i32 kHullRows = 10;
  for (i32 r = 0; r < kHullRows; ++r) FillRow(pixels, kHorizon - 2 + r, x + r * 8 / kHullRows, x + 70 - r, static_cast<u8>(pal::kGreys + 5));
  for (i32 r = 0; r < 10; ++r) FillRow(pixels, kHorizon - 12 + r, x + 22, x + 46, static_cast<u8>(pal::kGreys + 7));
  for (i32 r = 0; r < 10; ++r) FillRow(pixels, kHorizon - 22 + r, x + 30, x + 36, static_cast<u8>(pal::kGreys + 6));
  FillRow(pixels, kHorizon - 9, x + 46, x + 64, static_cast<u8>(pal::kGreys + 4));
}

void DrawFlag(Canvas& c, u32 side) {
  constexpr i32 kX = 12, kY = 12, kW = 48, kH = 30;
  if (side == kSideAllied) {
    // Stripes are 5 rows apart but 6 high, so they overlap; the last one's extra row is covered by
    // the outline drawn at the end.
    for (i32 stripe = 0; stripe < 6; ++stripe)
      c.FillRect(kX, kY + stripe * kH / 6, kW, kH / 6 + 1, stripe % 2 == 0 ? pal::kFlagRed : pal::kFlagWhite);
    c.FillRect(kX, kY, kW / 2, kH / 2, pal::kFlagNavy);
  } else {
    c.FillRect(kX, kY, kW, kH, pal::kFlagWhite);
    c.FillCircle(kX + kW / 2, kY + kH / 2, kH / 3, pal::kFlagRed);
  }
  c.Rect(kX - 1, kY - 1, kW + 2, kH + 2, pal::kBlack);
}

std::vector<u8> PixelsOf(const Canvas& c) {
  std::vector<u8> pixels(static_cast<std::size_t>(c.Width()) * c.Height());
  for (i32 y = 0; y < c.Height(); ++y)
    for (i32 x = 0; x < c.Width(); ++x) pixels[static_cast<std::size_t>(y) * c.Width() + x] = c.At(x, y);
  return pixels;
}

// A rising tone with a soft swell and an echo of its fifth: enough to hear that a clip plays.
std::vector<i16> ClipSound(u32 frames, u32 tone) {
  // The same rounding as in WriteSoundPiece, so the track ends with the last picture: 24 frames
  // give 44,100 samples.
  const std::size_t n = static_cast<std::size_t>(frames) * kClipSoundRate / kClipFps;
  std::vector<i16> out(n);
  const double base = 110.0 + 20.0 * tone;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kClipSoundRate;
    const double along = static_cast<double>(i) / static_cast<double>(n);
    // Zero at the start and near zero at the end, so the clip neither starts nor stops with a
    // click.
    const double swell = std::sin(kPi * along);
    const double v = 0.5 * std::sin(2 * kPi * base * t) + 0.25 * std::sin(2 * kPi * base * 1.5 * t);
    // The two waves add up to at most 0.75, so a sample stays within 6750 and fits 16 bits.
    out[i] = static_cast<i16>(std::lround(v * swell * 9000.0));
  }
  return out;
}

struct DemoClipRec {
  const char* name;
  const char* title;
  u32 side;
  u32 seconds;
};

constexpr u32 kSideAxis = 0;
constexpr DemoClipRec kDemoClips[] = {
    {"korintro.smk", "Korvan", kSideAxis, 3},        {"introusa.smk", "The Allied war", kSideAllied, 2},
    {"introjpn.smk", "The Axis war", kSideAxis, 2},   {"credits.smk", "Made by the Korvan team", kSideAllied, 3},
    {"02.smk", "Guadalcanal", kSideAllied, 2},        {"03.smk", "Midway", kSideAxis, 2},
    {"07.smk", "Hawaii 1944", kSideAllied, 2},        {"win-USA.smk", "Allied victory", kSideAllied, 2},
    {"lose-USA.smk", "Allied defeat", kSideAllied, 2}, {"win-jpn.smk", "Axis victory", kSideAxis, 2},
    {"lose-jpn.smk", "Axis defeat", kSideAxis, 2},
};

void Produce(Kit& kit) {
  u32 tone = 0;
  for (const DemoClipRec& d : kDemoClips) {
    // The tone number advances even when a clip is left out, so the others keep their pitch.
    std::vector<u8> bytes = WriteClip(DemoClip(d.title, d.side, d.seconds, tone++));
    if (bytes.empty()) continue;  // an encoder library without the codec: the game logs the missing clip
    kit.Add(std::string("smack\\") + d.name, std::move(bytes), Placement::Loose, "PlayMovie");
  }
}

const Registrar kRegistrar("movie_clips", &Produce);

}  // namespace

std::vector<u8> WriteClip(const ClipRec& clip) {
  if (!IsWritableClip(clip)) return {};
  WriterRec w;
  if (!WriteInto(w, clip)) return {};
  // The bytes are a member, not a local, so without the move they would be copied.
  return std::move(w.sink.bytes);
}

ClipRec DemoClip(const char* title, u32 side, u32 seconds, u32 tone) {
  ClipRec clip;
  clip.width = kClipWidth;
  clip.height = kClipHeight;
  clip.framesPerSecond = kClipFps;
  const u32 frames = seconds * kClipFps;
  Canvas backdrop(kClipWidth, kClipHeight, pal::kBlack);
  DrawSkyAndSea(backdrop);
  DrawFlag(backdrop, side);
  backdrop.TextCentred(0, 150, kClipWidth, 30, title, pal::kText);
  const std::vector<u8> background = PixelsOf(backdrop);
  // With no frames the loop is skipped, and with it the division by frames; WriteClip then refuses
  // the clip.
  for (u32 i = 0; i < frames; ++i) {
    std::vector<u8> pixels = background;
    // The quotient is unsigned, so it is made signed before the -70 is added. Over 24 frames x
    // goes from -70 to 303.
    DrawShip(pixels, -70 + static_cast<i32>((kClipWidth + 70) * i / frames));
    clip.frames.push_back(std::move(pixels));
    clip.palettes.push_back(FadedPalette(i));
  }
  clip.sound = ClipSound(frames, tone);
  return clip;
}

}  // namespace datakit
