// The check every record from a file or the network opponent passes before it is applied: a
// record is taken whole or not at all.
#include <cstring>

#include "engine/debuglog.h"
#include "engine/texts.h"
#include "world/events.h"
#include "world/hexgrid.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/turn_state.h"

namespace {

// Judges a wire-form record against the map, units and scenario as they stand, changing none of
// them, so the verdict holds only for the state the record is about to meet. CheckReplayRecord
// tests the framing, then CheckByType hands a RecordReader, already past the type, to the check
// for that type. The checks take fields in the order the writers put them. Unit images are first
// gathered in an Overlay, and their links are judged once the whole record is read, because one
// image may link to a later one. UnitLinksAgreeYN runs the same link test on the unit table
// itself.
constexpr u32 kTypeSize = 4;
constexpr u32 kRefSize = sizeof(UnitRefRec);
// Two bytes each for x and y, one each for bombed and owner, six for captured (one per player) and
// one for nation make 13. CheckHexPayload and PutHexPayload must keep to the same layout.
constexpr u32 kHexPayloadSize = 13;
constexpr u32 kUnitPayloadSize = kRefSize + sizeof(UnitRec);
// With 4996 bytes per record and 224 per unit sub-record this is 22 + 1 = 23. The type and the end
// tag take 8 bytes, so at most 22 whole images fit and one entry is spare.
constexpr u32 kMaxImagesPerRecord = kWireRecordMax / kUnitSubRecordSize + 1;
constexpr u8 kMaxPlayerState = kPlayerEliminated;
constexpr u32 kMaxMoveMode = 2;

// The fixed wire lengths (type field included); 0 for the types whose length varies.
constexpr u32 kFixedWireLength[kRecLastType + 1] = {
    0, 4, 4 + kUnitPayloadSize, 23, 8, 6, 9, 6, 0, 4 + kHexPayloadSize, 8, 15, 6, 4, 0, 0, 0, 0,
    4 + sizeof(CommonVarsRec), 8, 6, 6, 0,
};

// The result is false in every case, so a check can end in "condition || Drop(...)": the message
// is printed only when the condition fails, and the caller gets the verdict in one expression.
bool Drop(u32 type, const char* why) {
  DebugPrint("Event record of type %u dropped: %s.\n", type, why);
  return false;
}

bool IsLiveYN(const UnitRec* unit) { return unit != nullptr && unit->strength > 0; }

// The range test comes before IsNeighbourDirYN, so that call only sees values below kDirCount;
// kCapSameHex is accepted on its own.
bool IsCapDirectionOkYN(u8 dir) { return dir == kCapSameHex || (dir < kDirCount && IsNeighbourDirYN(dir)); }

bool IsInMapYN(u16 x, u16 y) { return x < gMap.width && y < gMap.height; }

// Reads little-endian values from a record; every read past the end fails.
class RecordReader {
 public:
  RecordReader(const u8* data, u32 size) : data_(data), size_(size) {}
  template <typename T>
  bool Read(T* out) {
    // pos_ never passes size_, so the subtraction cannot wrap, while pos_ + sizeof(T) > size_
    // could for a huge size. A failed read moves nothing and leaves *out as it was, which is why
    // callers set their variables to zero first.
    if (sizeof(T) > size_ - pos_) return false;
    std::memcpy(out, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool Skip(u32 n) {
    if (n > size_ - pos_) return false;
    pos_ += n;
    return true;
  }
  const u8* Here() const { return data_ + pos_; }
  u32 Left() const { return size_ - pos_; }

 private:
  const u8* data_;
  u32 size_;
  u32 pos_ = 0;
};

// A referenced unit: a real slot of a real player.
const UnitRec* ReadRef(RecordReader& in, UnitRefRec* ref = nullptr) {
  // Null stands for two cases, a record too short for the reference and a reference GetUnit does
  // not accept. The unit returned may still be an empty slot; ReadLiveRef rules that out.
  UnitRefRec r{};
  if (!in.Read(&r)) return nullptr;
  if (ref != nullptr) *ref = r;
  return GetUnit(r.slot, r.player);
}

const UnitRec* ReadLiveRef(RecordReader& in) {
  // The reference is consumed even when its unit is empty, so a check can read two references in a
  // row and test both afterwards.
  const UnitRec* unit = ReadRef(in);
  return IsLiveYN(unit) ? unit : nullptr;
}

// ---- Unit images and the links they carry ----

// The units of a record's images over the table: what the table will hold once it is applied.
class Overlay {
 public:
  // The links of a record's images are looked up many times each: an index of each unit's last
  // image keeps that from scanning the images every time.
  Overlay() { std::memset(last_, kNoImage, sizeof last_); }
  // A second image of the same unit gets an entry of its own and takes over last_, so the later
  // one wins, as it does when the images are applied in order. The earlier entry stays but
  // IsLastYN is false for it.
  bool Add(u8 slot, u8 player, const UnitRec& image) {
    if (count_ == kMaxImagesPerRecord || slot >= kUnitSlotCount || player >= kPlayerCount) return false;
    entries_[count_] = {slot, player, image};
    last_[slot][player] = static_cast<u8>(count_++);
    return true;
  }
  // The last image of the unit, or null.
  const UnitRec* Image(u32 slot, u32 player) const {
    // The bounds are tested before last_ is indexed, because callers pass link fields straight
    // from units and those may name no slot at all.
    if (slot >= kUnitSlotCount || player >= kPlayerCount || last_[slot][player] == kNoImage) return nullptr;
    return &entries_[last_[slot][player]].image;
  }
  // A unit the record does not replace is taken from the live table, so links from an image to
  // units outside the record can be followed too.
  const UnitRec* Get(u32 slot, u32 player) const {
    const UnitRec* image = Image(slot, player);
    return image != nullptr ? image : GetUnit(slot, player);
  }
  // Compares addresses, not contents: two equal images of one unit are still told apart, and just
  // the later one counts.
  bool IsLastYN(u32 index) const { return Image(entries_[index].slot, entries_[index].player) == &entries_[index].image; }
  u32 Count() const { return count_; }
  u8 Slot(u32 i) const { return entries_[i].slot; }
  u8 Player(u32 i) const { return entries_[i].player; }
  const UnitRec& At(u32 i) const { return entries_[i].image; }

 private:
  struct Entry {
    u8 slot;
    u8 player;
    UnitRec image;
  };
  static constexpr u8 kNoImage = 0xFF;
  // Indexes into entries_ are stored as u8 with 0xFF meaning none, so the count must stay below
  // that value.
  static_assert(kMaxImagesPerRecord < kNoImage);
  Entry entries_[kMaxImagesPerRecord];
  u8 last_[kUnitSlotCount][kPlayerCount];
  u32 count_ = 0;
};

template <u32 N>
u32 CountEntries(const u8 (&slots)[N], const u8 (&owners)[N], u32 slot, u32 player) {
  u32 n = 0;
  // Slot and owner are compared as a pair: slot 5 of player 0 and slot 5 of player 1 are different
  // units.
  for (u32 i = 0; i < N; ++i) n += slots[i] == slot && owners[i] == player;
  return n;
}

bool Names(u8 linkSlot, u8 linkOwner, u32 slot, u32 player) { return linkSlot == slot && linkOwner == player; }

// Every link the unit at (slot, player) holds names a live unit, not itself, that lists it
// back exactly once; lookup gives the units as they will be.
template <typename Lookup>
bool OutgoingLinksAgreeYN(const UnitRec& u, u32 slot, u32 player, Lookup lookup) {
  // An empty unit's link fields carry no meaning, so whatever is left in them is accepted.
  if (u.strength == 0) return true;
  // Turns every unusable target into null: the unit itself, a slot that does not exist and a unit
  // without strength. The tests below then need a single null check for all of them.
  auto target = [&](u8 s, u8 o) -> const UnitRec* {
    if (s == slot && o == player) return nullptr;
    const UnitRec* t = lookup(s, o);
    return IsLiveYN(t) ? t : nullptr;
  };
  // GetUnit decides here whether a link is set at all: a pair that names no real slot means no
  // link and is passed over. A pair that does name one must then hold up in the state after the
  // record, which is what target looks at.
  if (GetUnit(u.containerSlot, u.containerOwner) != nullptr) {
    const UnitRec* c = target(u.containerSlot, u.containerOwner);
    if (c == nullptr || CountEntries(c->carriedSlot, c->carriedOwner, slot, player) != 1) return false;
  }
  if (GetUnit(u.capOfSlot, u.capOfOwner) != nullptr) {
    const UnitRec* s = target(u.capOfSlot, u.capOfOwner);
    if (s == nullptr || CountEntries(s->capSlot, s->capOwner, slot, player) != 1) return false;
  }
  for (u32 i = 0; i < kCarriedCount; ++i) {
    if (GetUnit(u.carriedSlot[i], u.carriedOwner[i]) == nullptr) continue;
    const UnitRec* p = target(u.carriedSlot[i], u.carriedOwner[i]);
    if (p == nullptr || !Names(p->containerSlot, p->containerOwner, slot, player)) return false;
    // Catches a unit listed twice in this list. If slot 5 of player 0 stands in two entries, its
    // own container link agrees both times, but the count is 2 and the unit is refused.
    if (CountEntries(u.carriedSlot, u.carriedOwner, u.carriedSlot[i], u.carriedOwner[i]) != 1) return false;
  }
  for (u32 i = 0; i < kCapCount; ++i) {
    if (GetUnit(u.capSlot[i], u.capOwner[i]) == nullptr) continue;
    const UnitRec* f = target(u.capSlot[i], u.capOwner[i]);
    if (f == nullptr || !Names(f->capOfSlot, f->capOfOwner, slot, player)) return false;
    if (CountEntries(u.capSlot, u.capOwner, u.capSlot[i], u.capOwner[i]) != 1) return false;
  }
  return true;
}

// A unit outside the record that was linked both ways with the replaced one must still be
// listed by the new image, so no link is left pointing one way. An empty image is taken out of
// its partners' lists when it is applied.
bool KeepsPartnersYN(const Overlay& overlay, u32 index) {
  const u8 slot = overlay.Slot(index);
  const u8 player = overlay.Player(index);
  // The old state comes from the live table, so this has to run before the record is applied.
  const UnitRec& old = gUnits[slot][player];
  const UnitRec& now = overlay.At(index);
  if (old.strength == 0 || now.strength == 0) return true;
  auto partner = [&](u8 s, u8 o) -> const UnitRec* {
    // Partners with an image in the same record are left out: their new links are judged from
    // their own side by OutgoingLinksAgreeYN, and their old ones no longer matter.
    if (overlay.Image(s, o) != nullptr || (s == slot && o == player)) return nullptr;
    const UnitRec* t = GetUnit(s, o);
    return IsLiveYN(t) ? t : nullptr;
  };
  if (const UnitRec* c = partner(old.containerSlot, old.containerOwner)) {
    // The old link binds only if the carrier lists this unit as well. A link that was already one
    // way does not have to be kept by the new image.
    if (CountEntries(c->carriedSlot, c->carriedOwner, slot, player) != 0 &&
        !Names(now.containerSlot, now.containerOwner, old.containerSlot, old.containerOwner)) {
      return false;
    }
  }
  if (const UnitRec* s = partner(old.capOfSlot, old.capOfOwner)) {
    if (CountEntries(s->capSlot, s->capOwner, slot, player) != 0 &&
        !Names(now.capOfSlot, now.capOfOwner, old.capOfSlot, old.capOfOwner)) {
      return false;
    }
  }
  for (u32 i = 0; i < kCarriedCount; ++i) {
    const UnitRec* p = partner(old.carriedSlot[i], old.carriedOwner[i]);
    // Here the old image is the carrier: each live plane outside the record that points back to it
    // must appear in the new list, though its position there may change.
    if (p == nullptr || !Names(p->containerSlot, p->containerOwner, slot, player)) continue;
    if (CountEntries(now.carriedSlot, now.carriedOwner, old.carriedSlot[i], old.carriedOwner[i]) == 0) return false;
  }
  for (u32 i = 0; i < kCapCount; ++i) {
    const UnitRec* f = partner(old.capSlot[i], old.capOwner[i]);
    if (f == nullptr || !Names(f->capOfSlot, f->capOfOwner, slot, player)) continue;
    if (CountEntries(now.capSlot, now.capOwner, old.capSlot[i], old.capOwner[i]) == 0) return false;
  }
  return true;
}

// One image as the applier will take it: the reference names the slot and owner, the name is
// terminated; an empty slot's image is taken as it is.
bool ReadImage(RecordReader& in, u32 type, Overlay* overlay) {
  UnitRefRec ref{};
  UnitRec image{};
  if (!in.Read(&ref) || !in.Read(&image)) return Drop(type, "short unit image");
  if (GetUnit(ref.slot, ref.player) == nullptr) return Drop(type, "bad unit reference");
  // The image's own slot and owner are overwritten before CheckUnit sees them, so the reference
  // alone decides which unit is meant and the two cannot disagree.
  image.slot = ref.slot;
  image.owner = ref.player;
  image.name[kUnitNameSize - 1] = '\0';
  // An image with strength 0 clears its slot, so its other fields are not tested.
  // OutgoingLinksAgreeYN and KeepsPartnersYN let such an image through as well.
  if (image.strength > 0) {
    if (!CheckUnit(image, ref.slot, ref.player, gMap.width, gMap.height)) return Drop(type, "bad unit image");
    if (!IsCapDirectionOkYN(image.capDirection)) return Drop(type, "bad cap direction");
  }
  if (!overlay->Add(ref.slot, ref.player, image)) return Drop(type, "too many unit images");
  return true;
}

bool ImagesKeepLinksYN(const Overlay& overlay, u32 type) {
  auto lookup = [&](u32 s, u32 p) { return overlay.Get(s, p); };
  for (u32 i = 0; i < overlay.Count(); ++i) {
    // An image followed by a later one of the same unit will not be in the table at the end, so
    // its links are not judged.
    if (!overlay.IsLastYN(i)) continue;
    if (!OutgoingLinksAgreeYN(overlay.At(i), overlay.Slot(i), overlay.Player(i), lookup)) {
      return Drop(type, "unit image links one way");
    }
    if (!KeepsPartnersYN(overlay, i)) return Drop(type, "unit image drops a link");
  }
  return true;
}

// ---- The record types ----

bool CheckReplaceUnit(RecordReader& in) {
  Overlay overlay;
  return ReadImage(in, kRecReplaceUnit, &overlay) && ImagesKeepLinksYN(overlay, kRecReplaceUnit);
}

bool CheckUpdateUnit(RecordReader& in) {
  const UnitRec* unit = ReadLiveRef(in);
  if (unit == nullptr) return Drop(kRecUpdateUnit, "unit without strength");
  // The fields are laid over a copy of the live unit and CheckUnit judges the result as a whole,
  // so a value that is fine alone but not with the unchanged fields is caught. The live unit is
  // not touched.
  UnitRec image = *unit;
  u16 words[5] = {};
  u8 bytes[7] = {};
  // The results need no test: CheckReplayRecord has fixed the length at 23, and after 4 bytes of
  // type and 2 of reference, 17 are left, 10 for the words and 7 for the bytes. The order is that
  // of RecordUpdateUnit.
  in.Read(&words);
  in.Read(&bytes);
  image.equip = words[0];
  image.mountEquip = words[1];
  image.embarkEquip = words[2];
  image.x = words[3];
  image.y = words[4];
  image.strength = bytes[0];
  image.mode = bytes[1];
  image.experienceLevel = bytes[2];
  image.offMap = bytes[3];
  image.capDirection = bytes[4];
  image.permanentLoss = bytes[5];
  image.submerged = bytes[6];
  // An update never destroys a unit: that would leave its partners linked to an empty slot.
  if (image.strength == 0) return Drop(kRecUpdateUnit, "update to no strength");
  if (!CheckUnit(image, unit->slot, unit->owner, gMap.width, gMap.height)) return Drop(kRecUpdateUnit, "bad fields");
  if (!IsCapDirectionOkYN(image.capDirection)) return Drop(kRecUpdateUnit, "bad cap direction");
  return true;
}

// A unit some live unit's list holds.
template <typename ListOf>
bool IsListedAnywhereYN(const UnitRec* unit, ListOf list) {
  // Walks the whole table, since a unit's own link says nothing of a list that names it without
  // being linked back. list is CarriedCount or CapCount and picks which list is searched.
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      const UnitRec& u = gUnits[slot][p];
      if (u.strength > 0 && list(u, unit->slot, unit->owner) != 0) return true;
    }
  }
  return false;
}

u32 CarriedCount(const UnitRec& u, u32 slot, u32 player) { return CountEntries(u.carriedSlot, u.carriedOwner, slot, player); }
u32 CapCount(const UnitRec& u, u32 slot, u32 player) { return CountEntries(u.capSlot, u.capOwner, slot, player); }

bool CheckAddToContainer(RecordReader& in) {
  const UnitRec* carrier = ReadLiveRef(in);
  const UnitRec* plane = ReadLiveRef(in);
  if (carrier == nullptr || plane == nullptr) return Drop(kRecAddToContainer, "unit without strength");
  if (carrier == plane || !IsPlaneYN(plane)) return Drop(kRecAddToContainer, "not a plane for a carrier");
  // Both directions are tested: the plane's own link, and any carrier's list that still holds it.
  // Adding it in either case would leave it in two places.
  if (GetContainer(plane) != nullptr || IsListedAnywhereYN(plane, CarriedCount)) {
    return Drop(kRecAddToContainer, "plane already aboard");
  }
  return true;
}

bool CheckDeleteFromContainer(RecordReader& in) {
  const UnitRec* plane = ReadLiveRef(in);
  if (plane == nullptr) return Drop(kRecDeleteFromContainer, "unit without strength");
  const UnitRec* carrier = GetContainer(plane);
  // A count of 1 is required, not just any: the delete must find one entry to take out, and a link
  // the carrier does not return is refused.
  if (!IsLiveYN(carrier) || CarriedCount(*carrier, plane->slot, plane->owner) != 1) {
    return Drop(kRecDeleteFromContainer, "no carrier lists the plane");
  }
  return true;
}

bool CheckAddToCap(RecordReader& in) {
  const UnitRec* ship = ReadLiveRef(in);
  const UnitRec* fighter = ReadLiveRef(in);
  u8 dir = 0;
  if (ship == nullptr || fighter == nullptr) return Drop(kRecAddToCap, "unit without strength");
  if (!in.Read(&dir) || !IsCapDirectionOkYN(dir)) return Drop(kRecAddToCap, "bad cap direction");
  if (ship == fighter) return Drop(kRecAddToCap, "a unit covering itself");
  // As for a carrier, the fighter must be free from both sides: it covers no ship, and no ship's
  // cap list names it.
  if (GetCapOf(fighter) != nullptr || IsListedAnywhereYN(fighter, CapCount)) return Drop(kRecAddToCap, "fighter already on cap");
  return true;
}

bool CheckLiveUnit(RecordReader& in, u32 type) {
  return ReadLiveRef(in) != nullptr || Drop(type, "unit without strength");
}

bool CheckMoveUnit(RecordReader& in, u32 length) {
  const UnitRec* unit = ReadLiveRef(in);
  u8 n = 0;
  if (unit == nullptr) return Drop(kRecMoveUnit, "unit without strength");
  if (!in.Read(&n) || n >= kMaxPathPoints) return Drop(kRecMoveUnit, "path too long");
  // Type 4, reference 2, count 1, mode 1 and n + 1 points of 4 bytes give 12 + 4n. A move with n =
  // 3 has four points and is 24 bytes long; the largest, n = 83, is 344. With the length settled,
  // the reads below cannot fail.
  if (length != 12 + 4u * n) return Drop(kRecMoveUnit, "wrong length");
  for (u32 i = 0; i <= n; ++i) {
    HexPosRec point{};
    in.Read(&point);
    if (!IsInMapYN(point.x, point.y)) return Drop(kRecMoveUnit, "path leaves the map");
  }
  u8 mode = 0;
  in.Read(&mode);
  return mode <= kMaxMoveMode || Drop(kRecMoveUnit, "bad move mode");
}

bool CheckHexPayload(RecordReader& in, u32 type) {
  u16 x = 0, y = 0;
  u8 bombed = 0;
  i8 owner = 0;
  u8 captured[kPlayerCount] = {};
  u8 nation = 0;
  // Each read is tested, unlike in the fixed-length checks, because inside an all-hexes list
  // nothing has measured this payload beforehand. All 13 bytes are taken even where a field is not
  // judged, so the reader ends at the next tag.
  if (!in.Read(&x) || !in.Read(&y) || !in.Read(&bombed) || !in.Read(&owner) || !in.Read(&captured) ||
      !in.Read(&nation)) {
    return Drop(type, "short hex");
  }
  if (!IsInMapYN(x, y)) return Drop(type, "hex outside the map");
  return IsHexOwnerAndNationOkYN(owner, nation) || Drop(type, "bad hex owner or nation");
}

bool CheckHexAt(RecordReader& in, u32 type) {
  u16 x = 0, y = 0;
  in.Read(&x);
  in.Read(&y);
  return IsInMapYN(x, y) || Drop(type, "hex outside the map");
}

bool CheckStartCombat(RecordReader& in) {
  const UnitRec* attacker = ReadLiveRef(in);
  const UnitRec* defender = ReadLiveRef(in);
  if (attacker == nullptr || defender == nullptr) return Drop(kRecStartCombat, "unit without strength");
  // The two sides must be ones a combat can be set up for.
  if (attacker->offMap != 0 || defender->offMap != 0) return Drop(kRecStartCombat, "side off the map");
  return true;
}

bool CheckUpdateCombat(RecordReader& in) {
  u8 side = 0;
  in.Read(&side);
  return side <= 1 || Drop(kRecUpdateCombat, "bad side");
}

bool CheckCombatMessage(RecordReader& in) {
  u16 n = 0;
  in.Read(&n);
  // Both sides are compared as signed values; a u16 widened to i32 stays positive, so large
  // numbers do not turn into small ones.
  return static_cast<i32>(n) < gCombatTextCount || Drop(kRecCombatMessage, "no such combat message");
}

// A list of tagged sub-records that fills the record exactly, closed by one of the end tags.
template <typename Sub>
bool CheckList(RecordReader& in, u32 type, u32 itemTag, u32 endA, u32 endB, Sub sub) {
  // Each round takes at least the 4 tag bytes, so the loop ends on any input. An empty list, just
  // an end tag, passes. sub must consume exactly one payload and log its own failure, otherwise
  // the next tag is read from the wrong place.
  for (;;) {
    u32 tag = 0;
    if (!in.Read(&tag)) return Drop(type, "list without its end");
    if (tag == itemTag) {
      if (!sub(in)) return false;
      continue;
    }
    if (tag != endA && tag != endB) return Drop(type, "bad list tag");
    return in.Left() == 0 || Drop(type, "bytes after the list end");
  }
}

bool CheckCommonVars(RecordReader& in) {
  CommonVarsRec c{};
  in.Read(&c);
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (c.playerState[p] > kMaxPlayerState || c.playerHadTurn[p] > 1) return Drop(kRecCommonVars, "bad player state");
  }
  if (c.sunOut > 1 || c.precipitation >= kWeatherCount || c.groundState >= kGroundConditions ||
      c.weather >= kWeatherCount || c.ground > kMaxGroundWetness) {
    return Drop(kRecCommonVars, "bad weather");
  }
  // The turn must be below the scenario's count: with 10 turns, 9 passes and 10 does not.
  return c.turn < gScenario.turns || Drop(kRecCommonVars, "turn past the scenario");
}

bool CheckTextMessage(RecordReader& in, u32 length) {
  u32 n = 0;
  in.Read(&n);
  // The limit is tested before the sum, so 8 + n cannot wrap around for a huge n. A note of 5
  // characters must come in a record of 13 bytes.
  if (n > kMaxNoteChars) return Drop(kRecTextMessage, "note too long");
  return length == 8 + n || Drop(kRecTextMessage, "wrong length");
}

bool CheckByType(u32 type, RecordReader& in, u32 length) {
  switch (type) {
    case kRecReplaceUnit: return CheckReplaceUnit(in);
    case kRecUpdateUnit: return CheckUpdateUnit(in);
    case kRecAddToContainer: return CheckAddToContainer(in);
    case kRecDeleteFromContainer: return CheckDeleteFromContainer(in);
    case kRecAddToCap: return CheckAddToCap(in);
    case kRecDeleteFromCap:
    case kRecFireAnim: return CheckLiveUnit(in, type);
    case kRecMoveUnit: return CheckMoveUnit(in, length);
    case kRecReplaceHex: return CheckHexPayload(in, type);
    case kRecStartCombat: return CheckStartCombat(in);
    case kRecUpdateCombat: return CheckUpdateCombat(in);
    case kRecCombatMessage: return CheckCombatMessage(in);
    case kRecAllHexes:
      return CheckList(in, type, kRecReplaceHex, kRecListEnd, kRecListEnd,
                       [](RecordReader& r) { return CheckHexPayload(r, kRecAllHexes); });
    case kRecAllUnits: {
      Overlay overlay;
      // The operands must stay in this order: the list fills the overlay, and links are tested
      // only after every image has been read and accepted. Either end tag is allowed here, because
      // RecordAllUnits splits a long list over several records.
      return CheckList(in, type, kRecReplaceUnit, kRecListEnd, kRecListContinues,
                       [&](RecordReader& r) { return ReadImage(r, kRecAllUnits, &overlay); }) &&
             ImagesKeepLinksYN(overlay, type);
    }
    case kRecCommonVars: return CheckCommonVars(in);
    case kRecDrawMap: return CheckHexAt(in, type);
    case kRecTextMessage: return CheckTextMessage(in, length);
    default: return true;  // the end record, the list tags and the sound: nothing to refer to
  }
}

}  // namespace

bool CheckReplayRecord(const u8* record, u32 length) {
  u32 type = 0;
  if (record == nullptr || length < kTypeSize) return Drop(0, "no type");
  std::memcpy(&type, record, sizeof type);
  if (length > kWireRecordMax) return Drop(type, "longer than the buffer");
  // This also keeps the index into kFixedWireLength in range, so it has to come before the lookup.
  if (type == 0 || type > kRecLastType) return true;  // unknown types are ignored
  const u32 fixed = kFixedWireLength[type];
  if (fixed != 0 && length != fixed) return Drop(type, "wrong length");
  // 12 bytes is a move with n = 0, its single point included. Types of varying length have 0 in
  // the table, so their smallest size is set here.
  if (type == kRecMoveUnit && length < 12) return Drop(type, "wrong length");
  if (type == kRecTextMessage && length < 8) return Drop(type, "wrong length");
  RecordReader in(record + kTypeSize, length - kTypeSize);
  return CheckByType(type, in, length);
}

bool UnitLinksAgreeYN() {
  auto lookup = [](u32 s, u32 p) { return GetUnit(s, p); };
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      // Each unit answers for the links it holds itself, so a one-way link is found at the end
      // that still has it. No overlay is involved: the table is judged as it is.
      if (!OutgoingLinksAgreeYN(gUnits[slot][p], slot, p, lookup)) return false;
    }
  }
  return true;
}
