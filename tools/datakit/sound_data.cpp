// The demo's sound: banks and samples (bnk\), music tracks and announcer clips (stream\), the
// sound library's message file and the audio options panel (audio.shp). Everything is
// synthesised here: clicks, tones, noise bursts with decays and engine buzz for the effects,
// shaped noise for the ambient loops, and short tunes for the music.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr u32 kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr u32 kLoopForever = 0;
constexpr u32 kPlayOnce = 1;
constexpr u32 kRandomRate = 0xFFFFFFFF;
constexpr u32 kBankEntrySize = 36;

// The effects every bank carries: the click, the audio screen's test sounds, the unit sounds
// of every class, the closing effect, the combat effect of the replays, the battleships' salvo.
constexpr u32 kEffects[] = {1,    4,    5,    1001, 1002, 1008, 1013, 1015, 1023, 1029, 1031, 2001,
                            2005, 2012, 2016, 2100, 3001, 3002, 3003, 3004, 3005};
constexpr u32 kRandomRateEffect = 2001;
constexpr u32 kRandomRateLower = 20000;
constexpr u32 kRandomRateUpper = 24000;

struct AmbientRec {
  u32 bank;
  u32 sample;
};

// Each ambient candidate's bank and sample (bank 1 is also the start-up bank).
constexpr AmbientRec kAmbient[] = {
    {1, 20001},  {2, 20002},  {3, 20003},  {6, 21001},  {7, 21002},  {8, 21003},  {11, 22001}, {12, 22002},
    {13, 22003}, {14, 22004}, {15, 22005}, {16, 23001}, {17, 23002}, {18, 23003}, {19, 23004}, {20, 23005},
    {21, 24001}, {22, 24002}, {23, 24003}, {24, 24004}, {26, 25001}, {27, 25002}, {28, 25003}, {29, 25004},
    {30, 26001}, {31, 26002}, {32, 26003},
};

constexpr u32 kTracks[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 20, 21, 30, 31, 100};
constexpr u32 kAnnouncerClips[] = {300, 301, 302, 303, 304, 305, 208, 209, 201, 211, 212, 400, 401, 500,
                                   501, 502, 503, 600, 601, 602, 603, 604, 700, 701, 702, 703, 800, 801,
                                   802, 803, 900, 901, 902, 903, 200, 202, 203, 204, 205, 206, 207};

// The campaign briefings' voice-overs: a voice-like warble of a second or two each.
constexpr const char* kVoiceOvers[] = {"vo_i_02", "vo_i_03", "vo_i_07", "vo_l_02", "vo_l_03",
                                       "vo_l_07", "c_m_usa", "c_m_jpn", "c_d_usa", "c_d_jpn"};
constexpr double kVoiceOverSeconds = 1.5;

// A small generator of our own, so the data is the same on every run.
struct Noise {
  u32 state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
  }
};

i16 ToSample(double v) { return static_cast<i16>(std::clamp(v, -1.0, 1.0) * 30000.0); }

void PutU32(std::vector<u8>& out, u32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(v >> (8 * i)));
}

void PutI16(std::vector<u8>& out, i16 v) {
  out.push_back(static_cast<u8>(v));
  out.push_back(static_cast<u8>(static_cast<u16>(v) >> 8));
}

// A sample file: the 24-byte header and 16-bit mono PCM.
std::vector<u8> SampleFile(const std::vector<double>& wave, u32 rate, u32 upper, u32 lower, u32 loops) {
  std::vector<u8> out;
  PutU32(out, 0);
  PutU32(out, rate);
  PutU32(out, upper);
  PutU32(out, lower);
  PutU32(out, loops);
  PutU32(out, 0);  // volume offset
  for (double v : wave) PutI16(out, ToSample(v));
  return out;
}

// What an effect sounds like, by its number's family.
std::vector<double> EffectWave(u32 id) {
  Noise noise{id * 7919u + 13u};
  const u32 family = id / 1000;
  const double seconds = id < 100 ? 0.06 : family == 1 ? 0.35 : family == 2 ? 0.3 : 0.4;
  const u32 n = static_cast<u32>(seconds * kRate);
  std::vector<double> wave(n);
  const double pitch = 110.0 + static_cast<double>(id % 97) * 7.0;
  for (u32 i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double decay = std::exp(-t * (id < 100 ? 60.0 : 9.0));
    double v = 0;
    if (id < 100) {  // a click
      v = std::sin(2 * kPi * 1800.0 * t) * decay;
    } else if (family == 1) {  // engines: a buzz with a little grit
      const double buzz = std::sin(2 * kPi * pitch * t) > 0 ? 0.5 : -0.5;
      v = (buzz + 0.2 * noise.Next()) * (1.0 - t / seconds) * 0.7;
    } else if (family == 2) {  // shots: a noise burst over a falling tone
      v = (0.7 * noise.Next() + 0.3 * std::sin(2 * kPi * pitch * 2 * t * (1.0 - t))) * decay;
    } else {  // hits and explosions: low rumble of noise
      v = (0.8 * noise.Next() * decay + 0.4 * std::sin(2 * kPi * 55.0 * t) * decay);
    }
    wave[i] = v;
  }
  return wave;
}

// Ambient loops: 1 to 2 s of shaped noise, faded at both ends so the repeat does not click.
std::vector<double> AmbientWave(u32 sample) {
  Noise noise{sample};
  const u32 kind = sample / 1000;  // 20 desert .. 26 land
  const double seconds = 1.0 + static_cast<double>(sample % 5) * 0.2;
  const u32 n = static_cast<u32>(seconds * kRate);
  std::vector<double> wave(n);
  double low = 0;
  for (u32 i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double edge = std::min({1.0, t / 0.1, (seconds - t) / 0.1});
    const double white = noise.Next();
    low += (white - low) * (kind == 24 ? 0.6 : 0.05);  // rain keeps its hiss, the rest is soft
    double v = low;
    if (kind == 21) v += 0.3 * std::sin(2 * kPi * (2500.0 + 400.0 * std::sin(2 * kPi * 9 * t)) * t) *
                         (std::fmod(t, 0.5) < 0.1 ? 1.0 : 0.0);  // jungle chirps
    if (kind == 23) v *= 0.6 + 0.4 * std::sin(2 * kPi * t / seconds);  // surf swells
    wave[i] = v * 0.5 * edge;
  }
  return wave;
}

// Music: a few bars of a tune in stereo, its notes from the track number.
std::vector<u8> TuneFile(u32 track, double seconds, bool voice) {
  const u32 n = static_cast<u32>(seconds * kRate);
  constexpr double kScale[] = {261.6, 293.7, 329.6, 349.2, 392.0, 440.0, 493.9, 523.3};
  std::vector<u8> out;
  out.reserve(static_cast<std::size_t>(n) * 4);
  const double noteSeconds = voice ? 0.08 : 0.25;
  for (u32 i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const u32 note = static_cast<u32>(t / noteSeconds);
    const double f = kScale[(note * (track % 5 + 1) + track) % 8] * (voice ? 1.5 : 1.0);
    const double within = std::fmod(t, noteSeconds) / noteSeconds;
    const double envelope = (1.0 - within) * std::min(1.0, (seconds - t) / 0.05);
    const double melody = std::sin(2 * kPi * f * t) * envelope * 0.4;
    const double bass = voice ? 0 : std::sin(2 * kPi * f / 2 * t) * 0.2;
    PutI16(out, ToSample(melody + bass));
    PutI16(out, ToSample(melody * 0.8 + bass));
  }
  return out;
}

std::vector<u8> BankFile(const std::vector<u32>& ids) {
  std::vector<u8> out;
  for (u32 id : ids) {
    PutU32(out, id);
    out.resize(out.size() + kBankEntrySize - 4, 0);
  }
  return out;
}

std::string Numbered(const char* folder, u32 n, const char* extension) {
  char name[48];
  std::snprintf(name, sizeof name, "%s%u%s", folder, n, extension);
  return name;
}

// ---- audio.shp ----

constexpr i32 kPanelW = 400;
constexpr i32 kPanelH = 330;
constexpr i32 kSwitchW = 24;
constexpr i32 kSwitchH = 16;
constexpr i32 kSliderTop = 110;
constexpr i32 kSliderH = 115;
constexpr i32 kSwitchY = 251;
constexpr i32 kHelpW = 316;
constexpr i32 kHelpH = 22;
constexpr i32 kSwitchXs[] = {53, 122, 192, 262, 334};
constexpr i32 kSliderXs[] = {59, 128, 198, 268, 340};
constexpr const char* kSwitchLabels[] = {"Sound", "Music", "Moves", "Combat", "Ambient"};
constexpr const char* kSliderLabels[] = {"Master", "Music", "Moves", "Combat", "Ambient"};

Canvas AudioPanel() {
  Canvas c(kPanelW, kPanelH, pal::kSteel + 3);
  c.Panel(0, 0, kPanelW, kPanelH);
  c.TextCentred(0, 6, kPanelW, 18, "Audio settings", pal::kText);
  for (u32 i = 0; i < 5; ++i) {
    const i32 groove = kSliderXs[i] + kSwitchW / 2 - 2;
    c.FillRect(groove, kSliderTop, 4, kSliderH, pal::kBlack);
    c.TextCentred(kSliderXs[i] - 20, kSliderTop - 18, kSwitchW + 40, 14, kSliderLabels[i], pal::kText);
    c.TextCentred(kSwitchXs[i] - 20, kSwitchY + kSwitchH + 4, kSwitchW + 40, 14, kSwitchLabels[i], pal::kText);
  }
  c.TextCentred(150, 293 + 4, 40, 20, "Done", pal::kText);
  return c;
}

Canvas Switch(bool on) {
  Canvas c(kSwitchW, kSwitchH, on ? pal::kGreen : pal::kGreys + 4);
  c.Bevel(0, 0, kSwitchW, kSwitchH, !on);
  c.TextCentred(0, 0, kSwitchW, kSwitchH, on ? "On" : "Off", pal::kText, false);
  return c;
}

std::vector<u8> AudioShapes() {
  std::vector<Frame> frames;
  frames.push_back(Frame{AudioPanel(), 0, 0});
  Canvas knob(kSwitchW, 9, pal::kGolds + 8);
  knob.Rect(0, 0, kSwitchW, 9, pal::kBlack);
  frames.push_back(Frame{knob, 0, 4});  // centred on the volume's row
  frames.push_back(Frame{Switch(false), 0, 0});
  frames.push_back(Frame{Switch(true), 0, 0});
  Canvas help(kHelpW, kHelpH, pal::kGreys + 2);
  help.Bevel(0, 0, kHelpW, kHelpH, false);
  frames.push_back(Frame{help, 0, 0});
  return WriteShapeFile(frames);
}

// ---- the message file ----

constexpr const char* kErrorTexts[] = {
    "5|A file of a kind the library does not know was asked for.",
    "6|A sound file could not be opened.",
    "7|A sound file was shorter than expected.",
    "8|The size of a sound file could not be found.",
    "9|The file routines were not set up.",
    "10|The size of a sound file could not be had.",
    "11|A sound file could not be read.",
    "17|There was no memory for the sound.",
    "18|The sample memory could not be set up.",
    "19|The sample memory's table could not be set up.",
    "20|The sample memory is full.",
    "21|The sample memory does not exist.",
    "22|The sample memory has no free record.",
    "23|A sample does not fit in the sample memory.",
    "24|The sample memory is out of order.",
    "28|A sample is not in the sound bank.",
    "29|A dropped sample had no bank entry.",
    "33|The sound bank has no free entry.",
    "34|The sound library was already started.",
    "35|The sound library was not started.",
    "36|This setting can only change before the sound starts.",
    "37|A memory routine was missing.",
    "38|The sample memory was asked to do something unknown.",
    "39|The file routines could not be set up.",
    "40|The memory routines could not be set up.",
    "41|A memory routine was missing when it was needed.",
};

std::vector<u8> MessageFile() {
  std::string text =
      "; The sound library's messages: [key] [value]; '|' breaks a line.\n"
      "[language] [english]\n"
      "[cr] [|]\n"
      "[english0] [Sound problem]\n";
  for (const char* entry : kErrorTexts) {
    const char* bar = std::strchr(entry, '|');
    text += "[english" + std::string(entry, bar) + "] [" + std::string(bar + 1) + "|Sound is switched off.]\n";
  }
  return std::vector<u8>(text.begin(), text.end());
}

void Produce(Kit& kit) {
  std::set<u32> written;
  auto addSample = [&](u32 id, std::vector<u8> bytes) {
    if (!written.insert(id).second) return;
    kit.Add(Numbered("bnk\\", id, ".tov"), std::move(bytes), Placement::Loose, "TovLoadBank, TovPlaySample");
  };
  for (u32 id : kEffects) {
    const bool random = id == kRandomRateEffect;
    addSample(id, SampleFile(EffectWave(id), random ? kRandomRate : kRate, random ? kRandomRateUpper : 0,
                             random ? kRandomRateLower : 0, kPlayOnce));
  }
  for (const AmbientRec& a : kAmbient) addSample(a.sample, SampleFile(AmbientWave(a.sample), kRate, 0, 0, kLoopForever));
  std::vector<u32> effects(std::begin(kEffects), std::end(kEffects));
  for (const AmbientRec& a : kAmbient) {
    std::vector<u32> ids = effects;
    ids.push_back(a.sample);
    kit.Add(Numbered("bnk\\", a.bank, ".bnk"), BankFile(ids), Placement::Loose, "TovLoadBank");
  }
  for (u32 track : kTracks)
    kit.Add(Numbered("stream\\", track, ".mus"), TuneFile(track, track == 100 ? 5.0 : 3.0, false), Placement::Loose,
            "MusicDoPlay");
  for (u32 clip : kAnnouncerClips)
    kit.Add(Numbered("stream\\", clip, ".mus"), TuneFile(clip, 0.5, true), Placement::Loose, "MusicGetRandomAnnouncer");
  u32 voice = 0;
  for (const char* name : kVoiceOvers)
    kit.Add(std::string("stream\\") + name + ".mus", TuneFile(700 + voice++, kVoiceOverSeconds, true),
            Placement::Loose, "PrepareTransitionScreen: the briefing's voice-over");
  kit.Add("toverror.txt", MessageFile(), Placement::Loose, "TovReportError");
  kit.Add("audio.shp", AudioShapes(), Placement::Archive, "LoadGraphicResources: gAudioControlShapes");
}

const Registrar kRegistrar("sound_data", &Produce);

}  // namespace
}  // namespace datakit
