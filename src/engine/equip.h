// The equipment types: the table every unit refers to by equipment id, read from the equipment
// file ("DATA\korequip.eqp") and its names file beside it, and written back by the editor.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/types.h"

inline constexpr u32 kEquipCapacity = 1500;
inline constexpr u32 kEquipRecordSize = 168;  // one record of the equipment file
inline constexpr u32 kEquipCountSize = 2;     // the u16 count that starts the file
inline constexpr u32 kEquipSpecialCount = 4;
inline constexpr u32 kEquipReservedSize = 120;

#pragma pack(push, 1)
// The stored part of an equipment type, exactly as the equipment file holds it.
struct EquipDataRec {
  u8 unitClass;          // 0..19, names in gClassNames
  u8 attackSoft;         // attack against target type 0
  u8 attackHard;         // ... type 1
  u8 attackAir;          // ... type 2
  u8 attackSea;          // ... type 3
  u8 attackSub;          // against a submerged submarine
  u8 defendGround;
  u8 defendAir;
  u8 defendAssault;
  u8 defendTorpedo;
  u8 defendDepthCharge;
  u8 targetType;         // 0 soft, 1 hard, 2 air, 3 naval
  u16 bomberSize;
  u8 initiative;
  u8 range;              // hexes, times the map's island-range modifier
  u8 spotRange;
  u8 medium;             // 0 surface, 1 air
  u8 moveMode;           // movement class 0..10; 11 cannot move
  u8 maxMove;
  u8 maxFuel;            // 0 uses no fuel
  u8 maxAmmo;
  u8 maxStrength;
  u8 reserved23;         // kept as read
  u8 prestigeMultiple;   // price per strength step
  u16 shape;             // frame of uniticon.shp
  u16 animShape;
  u8 month;              // first month available
  u8 year;               // first year available - 1900
  u8 endYear;            // no longer available from this year - 1900
  u8 transportable;      // 0 none, else a kind of gTransportKindNames
  u8 containerMax;       // aircraft a carrier holds
  u32 nations;           // bit n: nation n may buy it
  u8 specials[kEquipSpecialCount];  // special-ability numbers
  u16 moveSound;         // 0: the class's default
  u16 attackSound;
  u16 dieSound;
  u8 reserved48[kEquipReservedSize];  // kept as read
};
#pragma pack(pop)

static_assert(sizeof(EquipDataRec) == kEquipRecordSize);
static_assert(offsetof(EquipDataRec, targetType) == 11 && offsetof(EquipDataRec, bomberSize) == 12);
static_assert(offsetof(EquipDataRec, initiative) == 14 && offsetof(EquipDataRec, moveMode) == 18);
static_assert(offsetof(EquipDataRec, maxStrength) == 22 && offsetof(EquipDataRec, reserved23) == 23);
static_assert(offsetof(EquipDataRec, prestigeMultiple) == 24 && offsetof(EquipDataRec, shape) == 25);
static_assert(offsetof(EquipDataRec, animShape) == 27 && offsetof(EquipDataRec, month) == 29);
static_assert(offsetof(EquipDataRec, endYear) == 31 && offsetof(EquipDataRec, containerMax) == 33);
static_assert(offsetof(EquipDataRec, nations) == 34 && offsetof(EquipDataRec, specials) == 38);
static_assert(offsetof(EquipDataRec, moveSound) == 42 && offsetof(EquipDataRec, attackSound) == 44);
static_assert(offsetof(EquipDataRec, dieSound) == 46 && offsetof(EquipDataRec, reserved48) == 48);

// One equipment type: the stored record and its name (a heap string; "I'm dead" marks a slot
// the editor deleted). Loaded entries always have a name, "" when the names file had none.
struct EquipRec : EquipDataRec {
  char* name;
};

extern EquipRec gEquipment[kEquipCapacity];  // the equipment types, by equipment id
extern u16 gEquipCount;                      // entries loaded; 0 until the file is read

// Start-up: loads the equipment file from the install folder, else from the CD drive, unless a
// table is already loaded (the equipment editor's entry then goes back to 0); both failing is
// fatal. Then clears the purchase screen's remembered nation tab, class, grid and top entry.
void LoadDataResources();

// Loads an equipment file and its names file. 1 when both were read. A file that is missing,
// short or holds more than 1,500 records is refused and the table stays as it was (0); a
// missing names file still installs the records, with empty names (0). Needs the unit icons.
// A null path asks for the file with the open dialog (0 when none is chosen).
int LoadEquipmentFile(const char* path);

// Writes gEquipment's records as an equipment file, whole or not at all; false on failure.
bool WriteEquipmentFile(const char* path);
// Writes the names file that belongs to the equipment file at path (one CR LF line per entry).
bool WriteEquipmentNamesFile(const char* path);

// ---- Cores, from memory and without touching the table ----

// The names file of an equipment file: the same path with its extension made ".TXT".
std::string EquipmentNamesPath(const char* path);

// Checks and reads an equipment file image: a count of at most 1,500 and exactly that many
// records. Icon numbers not below iconCount (at least 1) become random icons. False on refusal.
bool ParseEquipmentFile(const u8* data, u32 size, u32 iconCount, std::vector<EquipDataRec>* records);

// The first count lines of a names file, a trailing CR dropped; lines it lacks are "".
std::vector<std::string> ParseEquipmentNames(const u8* data, u32 size, u32 count);

// The file images the writers produce from the table.
std::vector<u8> EquipmentFileBytes();
std::vector<u8> EquipmentNamesBytes();

// The first equipment entry whose name marks it deleted (the equipment editor's free slot), or -1.
i32 FindFreeEquipmentSlot();
