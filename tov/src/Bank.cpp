// Sound banks and samples: the bank table in the arena, samples loaded with the bank or on
// demand, and the channels that play them under handle numbers.
#include <algorithm>
#include <cstring>

#include "tov_internal.h"

namespace {

// Loads a bank's table and samples into the arena and plays them on channels that callers address
// by handle. TovLoadBank resets the arena, places the table first and then the listed samples as
// permanent blocks. TovPlaySample finds the sample's entry, or loads it as a purgeable block into
// a free entry, then starts it on an idle channel and returns a new handle. Later calls for
// volume, pitch or stopping search the channels for that handle. Samples play in place, so a
// channel must end before its arena memory is reused.
constexpr const char* kModule = "Bank";
constexpr u32 kFirstHandleCounter = 4;
constexpr i32 kMaxPitchPercent = 200;

// The bank table's entry: the file's layout, filled at load. The sample's bytes are named by
// their offset in the arena (0: none), since a host pointer does not fit the 4-byte field.
#pragma pack(push, 1)
struct TovBankEntry {
  u32 id;
  u32 size;
  u32 data;
  u8 header[kTovSampleHeaderSize];
};
#pragma pack(pop)
// The table is read from the file in one piece and stepped through by kTovBankEntrySize, so
// padding or a changed field would shift every later entry.
static_assert(sizeof(TovBankEntry) == kTovBankEntrySize);

// Header fields of a sample file.
constexpr u32 kRateAt = 4;
constexpr u32 kUpperAt = 8;
constexpr u32 kLowerAt = 12;
constexpr u32 kLoopAt = 16;
constexpr u32 kVolumeOffsetAt = 20;

struct BankRec {
  bool loaded = false;
  i32 current = -1;
  u8* table = nullptr;  // in the arena
  u32 count = 0;
};

BankRec gBank;
u32 gHandleCounter = kFirstHandleCounter;
// A hint only: ChannelOf compares the handle stored there before using it, so a stale index costs
// nothing but a full search.
u32 gLastVolumeChannel = 0;
u32 gLastPitchChannel = 0;

// Copies the entry out with memcpy, since entries in the packed table need not be aligned. Changes
// to the copy reach the table only through PutEntry.
TovBankEntry GetEntry(u32 i) {
  TovBankEntry e;
  std::memcpy(&e, gBank.table + static_cast<std::size_t>(i) * kTovBankEntrySize, sizeof e);
  return e;
}

void PutEntry(u32 i, const TovBankEntry& e) {
  std::memcpy(gBank.table + static_cast<std::size_t>(i) * kTovBankEntrySize, &e, sizeof e);
}

// An entry is free when its id is kTovNoId; FirstFreeEntry looks for exactly that.
void FreeEntry(u32 i) { PutEntry(i, TovBankEntry{kTovNoId, 0, 0, {}}); }

u32 HeaderField(const TovBankEntry& e, u32 at) {
  u32 v;
  std::memcpy(&v, e.header + at, sizeof v);
  return v;
}

// Points at the sample's header, not its sound data. The entry must hold loaded bytes, as an
// offset of 0 would give the arena's start.
const u8* EntryBytes(const TovBankEntry& e) { return gTovArena.block + e.data; }

u32 OffsetOf(const u8* block) { return static_cast<u32>(block - gTovArena.block); }

// Handles start at 5 and never take 0, 2 or 3, also once the counter has wrapped.
u32 NextHandle() {
  // The counter holds the last handle given. At UINT32_MAX it returns to 4, so the next handle is
  // 5.
  if (gHandleCounter < kFirstHandleCounter || gHandleCounter == UINT32_MAX) gHandleCounter = kFirstHandleCounter;
  return ++gHandleCounter;
}

i32 FindEntry(u32 id) {
  for (u32 i = 0; i < gBank.count; ++i) {
    const TovBankEntry e = GetEntry(i);
    // Only entries that hold loaded bytes: those behind the list's end keep stray file bytes.
    if (e.id == id && e.id != kTovNoId && e.data != 0 && e.size >= kTovSampleHeaderSize) return static_cast<i32>(i);
  }
  return -1;
}

i32 FirstFreeEntry() {
  for (u32 i = 0; i < gBank.count; ++i)
    if (GetEntry(i).id == kTovNoId) return static_cast<i32>(i);
  return -1;
}

// A sample file must hold its header.
u32 SampleFileSize(u32 id, char* name) {
  // Also fills the caller's name buffer, which the later read uses. A return of 0 covers a name
  // that cannot be made, a missing or empty file and one too short for its header.
  if (!TovMakeFileName(kTovSampleFile, id, name)) return 0;
  const u32 size = TovFileSize(name);
  if (size == 0) return 0;
  if (size < kTovSampleHeaderSize) {
    TovRecordError(kModule, kTovErrCannotRead);
    return 0;
  }
  return size;
}

bool ReadSampleInto(u32 index, u32 id, const char* name, u32 size, u8* block) {
  // The entry is written only after the read succeeds, so a failed read leaves the table
  // untouched. The header is then copied into the entry, where HeaderField reads the rate, loop
  // and volume fields.
  if (!TovFileRead(name, block, size)) return false;
  TovBankEntry e{id, size, OffsetOf(block), {}};
  std::memcpy(e.header, block, kTovSampleHeaderSize);
  PutEntry(index, e);
  return true;
}

// Works in two passes. The first result is taken as the space a purge could yield, and the real
// purge runs only if that is enough, so a sample that cannot fit does not cost others their place.
bool MakeRoom(u32 size) {
  if (TovArenaFree() >= size) return true;
  const u32 could = TovPurgeArena(size, 1);
  if (could == 0) return false;
  if (could < size) {
    TovRecordError(kModule, kTovErrCannotFit);
    return false;
  }
  return TovPurgeArena(size, 0) >= size;
}

i32 LoadOnDemand(u32 id) {
  char name[kTovNameSize];
  const u32 size = SampleFileSize(id, name);
  if (size == 0 || !MakeRoom(size)) return -1;
  // The entry is found before the block is taken, so a full table leaves no block to give back.
  const i32 index = FirstFreeEntry();
  if (index < 0) {
    TovRecordError(kModule, kTovErrBankFull);
    return -1;
  }
  u8* block = TovTakeBlock(size, kTovPurgeable);
  if (block == nullptr) return -1;
  if (!ReadSampleInto(static_cast<u32>(index), id, name, size, block)) {
    // The block would otherwise stay behind with no entry owning it, and break the next purge.
    TovDropTopBlock(block);
    FreeEntry(static_cast<u32>(index));
    return -1;
  }
  return index;
}

i32 FindOrLoad(u32 id) {
  i32 index = FindEntry(id);
  if (index >= 0) return index;
  LoadOnDemand(id);
  // Searches again instead of using the returned index, so the new entry must pass the same tests
  // as any other. The error check below relies on the caller having cleared the record, as
  // TovPlaySample does.
  index = FindEntry(id);
  // The load's own reason, when it gave one, says more than "not in the bank".
  if (index < 0 && TovGetErrorRecord()->number == 0) TovRecordError(kModule, kTovErrNotInBank);
  return index;
}

u32 SampleRate(const TovBankEntry& e) {
  const u32 rate = HeaderField(e, kRateAt);
  if (rate != kTovRandomRate) return std::clamp(rate, kAilMinRate, kAilMaxRate);
  const i64 upper = HeaderField(e, kUpperAt);
  const i64 lower = HeaderField(e, kLowerAt);
  // The upper bound itself is not reached: bounds 20000 and 22000 give rates from 20000 to 21999.
  // The minimum of 1 keeps equal or reversed bounds from dividing by zero and yields the lower
  // bound. TovRandom stops at 32767, so a wider span is covered only in its lower part.
  const i64 span = std::max<i64>(upper - lower, 1);
  return static_cast<u32>(std::clamp<i64>(lower + TovRandom() % span, kAilMinRate, kAilMaxRate));
}

i32 MasteredVolume(i64 volume, i64 offset) {
  // The master volume is subtracted, not multiplied: a master 20 below kTovMaxVolume lowers each
  // sample by 20. The sum uses 64 bits so that a large offset from a file cannot overflow before
  // the clamp.
  const i64 v = std::min<i64>(volume, kTovMaxVolume) - (kTovMaxVolume - gTovConfig.masterVolume) + offset;
  return static_cast<i32>(std::clamp<i64>(v, 0, kTovMaxMusicVolume));
}

u32 Status(const TovChannelRec& c) { return AIL_sample_status(c.sample); }

// Tries the hinted channel first, then all of them. Passing gTovChannelsInUse as the hint skips
// that first try. Handle 0 is refused because idle channels carry it and would match.
i32 ChannelOf(u32 handle, u32 firstLook) {
  if (handle == 0) return -1;
  if (firstLook < gTovChannelsInUse && gTovChannels[firstLook].handle == handle) return static_cast<i32>(firstLook);
  for (u32 i = 0; i < gTovChannelsInUse; ++i)
    if (gTovChannels[i].handle == handle) return static_cast<i32>(i);
  return -1;
}

// Goes through all channels even after finding one, because it also clears the handles of finished
// samples. Old handles then no longer match anything.
i32 FreeChannel() {
  i32 found = -1;
  for (u32 i = 0; i < gTovChannelsInUse; ++i) {
    if (Status(gTovChannels[i]) != SMP_DONE) continue;
    if (found < 0) found = static_cast<i32>(i);
    gTovChannels[i].handle = 0;
  }
  return found;
}

void Start(TovChannelRec& c, const TovBankEntry& e, u32 handle, i32 volume, i32 pan) {
  const u32 frameBytes = TovIsSampleFormatYN(kTov8Bit) ? 1 : 2;
  const u32 channels = TovIsSampleFormatYN(kTovMono) ? 1 : 2;
  const u32 pcm = e.size - kTovSampleHeaderSize;
  // Cuts the length to whole frames. For 16-bit stereo a frame is 4 bytes, so 1003 bytes of sound
  // become 1000.
  const u32 length = pcm - pcm % (frameBytes * channels);  // a stray last byte is no sample
  const u32 rate = SampleRate(e);
  const u32 loops = HeaderField(e, kLoopAt);
  i32 format = 0;
  u32 flags = 0;
  TovSampleType(gTovConfig.sampleFormat, false, &format, &flags);
  const u8* data = EntryBytes(e) + kTovSampleHeaderSize;
  // Must precede the settings below, since it puts the sample back to its defaults.
  AIL_init_sample(c.sample);
  AIL_set_sample_type(c.sample, format, flags);
  AIL_set_sample_address(c.sample, data, length);
  AIL_set_sample_playback_rate(c.sample, static_cast<i32>(rate));
  AIL_set_sample_volume(c.sample, volume);
  AIL_set_sample_pan(c.sample, pan < 0 ? kTovCentrePan : pan);
  AIL_set_sample_loop_count(c.sample, static_cast<i32>(std::min<u32>(loops, INT32_MAX)));
  c.handle = handle;
  // Kept as the base for TovSetSamplePitch, so repeated pitch changes do not build on each other.
  c.startRate = rate;
  // Start of the whole block including the header, which is the address TovEndChannelsReading
  // compares with the arena range.
  c.data = EntryBytes(e);
  c.length = e.size;
  AIL_start_sample(c.sample);
}

}  // namespace

// Gives -1 until a bank has loaded completely, which also makes digital sound unavailable through
// TovIsDeviceAvailableYN.
i32 TovGetCurrentBank() { return gBank.loaded ? gBank.current : -1; }

bool TovIsSampleInBankYN(u32 id) { return gBank.loaded && FindEntry(id) >= 0; }

void TovForgetBank() { gBank = BankRec{}; }

// The address must be the start of a sample's block, as offsets are compared for equality. Free
// entries are skipped, and false means no entry owned the block.
bool TovFreeEntryOwning(const u8* address) {
  const u32 offset = OffsetOf(address);
  for (u32 i = 0; i < gBank.count; ++i) {
    if (GetEntry(i).data == offset && GetEntry(i).id != kTovNoId) {
      FreeEntry(i);
      return true;
    }
  }
  return false;
}

void TovEndEveryChannel() {
  for (u32 i = 0; i < gTovChannelsInUse; ++i) {
    if (gTovChannels[i].sample != nullptr) AIL_end_sample(gTovChannels[i].sample);
    // The handle number stays, so a caller's handle still finds the channel; only the link to the
    // arena bytes is cut.
    gTovChannels[i].data = nullptr;
  }
}

// Ends the channels whose block starts within the size bytes from start; the end address itself is
// outside. Channels with no data are passed over.
void TovEndChannelsReading(const u8* start, u32 size) {
  for (u32 i = 0; i < gTovChannelsInUse; ++i) {
    TovChannelRec& c = gTovChannels[i];
    if (c.data == nullptr || c.data < start || c.data >= start + size) continue;
    AIL_end_sample(c.sample);
    c.data = nullptr;
  }
}

u32 TovLoadBank(u32 bank) {
  TovClearError();
  // The old table lies in the arena that is about to be reset, so the record is emptied first.
  // From here on, any failure leaves no current bank.
  gBank = BankRec{};
  if (!TovResetArena()) return 0;
  char name[kTovNameSize];
  if (!TovMakeFileName(kTovBankFile, bank, name)) return 0;
  const u32 size = TovFileSize(name);
  if (size == 0) return 0;
  const u32 fileEntries = size / kTovBankEntrySize;
  // Calculated in 64 bits, so a large spare count cannot wrap round and pass the size check below.
  // The full file size is used, so bytes after the last whole entry fit too.
  const u64 tableSize = u64{size} + u64{kTovBankEntrySize} * gTovConfig.spareEntries;
  if (tableSize > gTovArena.size) {
    TovRecordError(kModule, kTovErrArenaFull);
    return 0;
  }
  u8* table = TovTakeBlock(static_cast<u32>(tableSize), kTovPermanent);
  if (table == nullptr) return 0;
  if (!TovFileRead(name, table, size)) {
    TovResetArena();
    return 0;
  }
  gBank.table = table;
  gBank.count = fileEntries + gTovConfig.spareEntries;
  // The spare entries lie behind the file's own and hold no file data, so they are marked free
  // before anything searches the table.
  for (u32 i = fileEntries; i < gBank.count; ++i) FreeEntry(i);
  bool listed = true;
  for (u32 i = 0; i < fileEntries; ++i) {
    TovBankEntry e = GetEntry(i);
    // The first free id ends the list. Later entries still get their size and offset cleared, but
    // their samples are not loaded.
    if (e.id == kTovNoId) listed = false;
    // What the file holds behind the id is no size or offset of ours.
    PutEntry(i, TovBankEntry{e.id, 0, 0, {}});
    if (!listed) continue;
    char sample[kTovNameSize];
    const u32 sampleSize = SampleFileSize(e.id, sample);
    if (sampleSize == 0) return 0;
    u8* block = TovTakeBlock(sampleSize, kTovPermanent);
    if (block == nullptr || !ReadSampleInto(i, e.id, sample, sampleSize, block)) return 0;
  }
  // Set only once every listed sample is in, so a bank that failed halfway never counts as loaded.
  gBank.loaded = true;
  gBank.current = static_cast<i32>(bank);
  return 1;
}

u32 TovPlaySample(u32 id, i32 volume, i32 pan) {
  if (!TovIsDeviceAvailableYN(kTovDigital)) return 0;
  TovClearError();
  // Only exactly -1 means the default here, full volume or centre pan; -5 is clamped to 0.
  if (volume != -1) volume = std::clamp(volume, 0, kTovMaxVolume);
  if (pan != -1) pan = std::clamp(pan, 0, kTovMaxPan);
  // The number is used up even if the sample then cannot be found or no channel is idle.
  const u32 handle = NextHandle();
  const i32 index = FindOrLoad(id);
  if (index < 0) return 0;
  const TovBankEntry e = GetEntry(static_cast<u32>(index));
  const i32 mastered = MasteredVolume(volume == -1 ? kTovMaxVolume : volume, static_cast<i32>(HeaderField(e, kVolumeOffsetAt)));
  const i32 channel = FreeChannel();
  if (channel < 0) return 0;
  Start(gTovChannels[channel], e, handle, mastered, pan);
  return handle;
}

u32 TovStopSample(u32 handle) {
  if (!TovIsDeviceAvailableYN(kTovDigital)) return 0;
  if (handle == kTovEveryChannel) {
    for (u32 i = 0; i < gTovChannelsInUse; ++i)
      if (Status(gTovChannels[i]) == SMP_PLAYING) AIL_end_sample(gTovChannels[i].sample);
    // A second look confirms the stop: 0 is returned if any channel still reports that it is
    // playing.
    for (u32 i = 0; i < gTovChannelsInUse; ++i)
      if (Status(gTovChannels[i]) == SMP_PLAYING) return 0;
    return 1;
  }
  const i32 channel = ChannelOf(handle, gTovChannelsInUse);
  if (channel < 0 || Status(gTovChannels[channel]) == SMP_DONE) return 0;
  AIL_end_sample(gTovChannels[channel].sample);
  return 1;
}

u32 TovIsSamplePlayingYN(u32 handle) {
  if (!TovIsDeviceAvailableYN(kTovDigital)) return 0;
  TovClearError();
  // Asks about channel 0 whatever handle it holds. This test needs the playing state, while the
  // handle search below accepts any state other than done.
  if (handle == kTovFirstChannel && gTovChannelsInUse > 0) return Status(gTovChannels[0]) == SMP_PLAYING ? 1 : 0;
  const i32 channel = ChannelOf(handle, gTovChannelsInUse);
  return channel >= 0 && Status(gTovChannels[channel]) != SMP_DONE ? 1 : 0;
}

u32 TovSetSampleVolumePan(u32 handle, i32 volume, i32 pan) {
  if (!TovIsDeviceAvailableYN(kTovDigital)) return 0;
  TovClearError();
  // Unlike in TovPlaySample, -1 means leave unchanged, and lower values are clamped to it, so -5
  // also changes nothing.
  volume = std::clamp(volume, -1, kTovMaxVolume);
  pan = std::clamp(pan, -1, kTovMaxPan);
  const i32 channel = ChannelOf(handle, gLastVolumeChannel);
  if (channel < 0 || Status(gTovChannels[channel]) == SMP_DONE) return 0;
  gLastVolumeChannel = static_cast<u32>(channel);
  if (pan != -1) AIL_set_sample_pan(gTovChannels[channel].sample, pan);
  // The offset from the sample's header is not applied again, so the same volume can sound
  // different from the one given at the start.
  if (volume != -1) AIL_set_sample_volume(gTovChannels[channel].sample, MasteredVolume(volume, 0));
  return 1;
}

u32 TovSetSamplePitch(u32 handle, i32 percent) {
  if (!TovIsDeviceAvailableYN(kTovDigital)) return 0;
  TovClearError();
  percent = std::clamp(percent, -kMaxPitchPercent, kMaxPitchPercent);
  const i32 channel = ChannelOf(handle, gLastPitchChannel);
  if (channel < 0) return 0;
  gLastPitchChannel = static_cast<u32>(channel);
  const i64 start = gTovChannels[channel].startRate;
  // The percentage is added to the starting rate, so 0 restores it and 100 doubles it apart from
  // rounding. The division comes first: 50 at 22050 adds 50 times 220, giving 33050 before the
  // clamp. From -100 down the result is near or below zero and is raised to kAilMinRate.
  const i64 rate = start + percent * (start / 100);
  AIL_set_sample_playback_rate(gTovChannels[channel].sample,
                               static_cast<i32>(std::clamp<i64>(rate, kAilMinRate, kAilMaxRate)));
  return 1;
}

// Tests: the handle counter, to reach its wrap.
void TovSetHandleCounterForTest(u32 value) { gHandleCounter = value; }
