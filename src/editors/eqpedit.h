// The equipment editor: a developer's dialog over the live equipment table (every type's values,
// dates, nations and sounds), with two small dialogs for an entry's nations and its special
// abilities, and the buttons that save, load and report the table.
#pragma once

#include <array>
#include <string>

#include "engine/types.h"

struct DialogRec;
struct EquipDataRec;

// Dialog resources.
inline constexpr u16 kEquipEditorDialogId = 109;
inline constexpr u16 kSetNationsDialogId = 113;
inline constexpr u16 kSpecialsDialogId = 115;

// Controls of the editor that are not record fields.
inline constexpr u16 kEquipNameList = 1015;
inline constexpr u16 kEquipAddButton = 1051;
inline constexpr u16 kEquipSaveEditsButton = 1052;
inline constexpr u16 kEquipCopyButton = 1055;
inline constexpr u16 kEquipDeleteButton = 1063;
inline constexpr u16 kEquipSetNationsButton = 1070;
inline constexpr u16 kEquipSpecialsButton = 1074;
inline constexpr u16 kEquipJumpButton = 1061;
inline constexpr u16 kEquipJumpField = 1060;
inline constexpr u16 kEquipSaveFileButton = 1038;
inline constexpr u16 kEquipLoadFileButton = 1057;
inline constexpr u16 kEquipQuitButton = 1056;
inline constexpr u16 kEquipReportButton = 1058;
inline constexpr u16 kEquipStatusLine = 1054;
// The sound-test buttons play the number in the edit beside them.
inline constexpr u16 kEquipMoveSoundTest = 1132;
inline constexpr u16 kEquipAttackSoundTest = 1133;
inline constexpr u16 kEquipDieSoundTest = 1134;
inline constexpr u16 kEquipMoveSoundField = 1128;
inline constexpr u16 kEquipAttackSoundField = 1129;
inline constexpr u16 kEquipDieSoundField = 1130;

// The sub-dialogs' controls: nation i's check box, special k's list.
inline constexpr u16 kFirstNationBox = 1073;
inline constexpr u32 kNationBoxCount = 40;
inline constexpr u16 kFirstSpecialList = 1078;

// Where the edited entry's unit picture shows over the dialog, corners included.
inline constexpr i32 kEquipPictureLeft = 365;
inline constexpr i32 kEquipPictureTop = 22;
inline constexpr i32 kEquipPictureRight = 545;
inline constexpr i32 kEquipPictureBottom = 76;

// How a record field is shown: a number in an edit (one byte or a word) or the index of a list
// item (one byte).
enum class EquipFieldKind : u8 { kByte, kWord, kList };
// The name table a list field offers.
enum class EquipListKind : u8 { kNone, kMoveTypes, kTargetTypes, kMediums, kTransportKinds, kClasses };
struct EquipFieldRec {
  u16 control;
  EquipFieldKind kind;
  u8 offset;  // in EquipDataRec
  EquipListKind list;
};
inline constexpr u32 kEquipFieldCount = 33;

// The editor's fields in dialog order; an entry's control id leads to its record field.
const std::array<EquipFieldRec, kEquipFieldCount>& EquipEditorFields();
// A field's value in the record, and the record's field set to value.
u32 GetEquipField(const EquipDataRec& record, const EquipFieldRec& field);
void SetEquipField(EquipDataRec* record, const EquipFieldRec& field, u32 value);

// What the dialog's controls hold: the Name field's text, and per field the number typed in an
// edit or the item chosen in a list (-1 for none).
struct EquipFormRec {
  std::string name;
  std::array<i32, kEquipFieldCount> values{};
};
// The form that shows the record (a list chooses the item of the field's value).
EquipFormRec EquipFormOf(const EquipDataRec& record);
// Stores the form's fields into the record. A number is clamped to its field (300 in a byte is
// 255, -1 is 0); a list without a chosen item keeps the field's value, which no list item may
// name (a move mode of 11). Nations, specials and the bytes without a control are left alone.
void StoreEquipForm(const EquipFormRec& form, EquipDataRec* record);

// The table changes the buttons make. Each keeps every name a heap block of its own and ends the
// program through FatalError when the heap has no room for one.
// Add: the first free entry, else a new one at the end; the index, or -1 (after the box "Too
// many pieces of equipment.") when the table is full. *appended says which.
i32 AddEquipmentEntry(const EquipFormRec& form, bool* appended);
// Save Edits: the typed name and fields into the entry; false for an index past the table.
bool SaveEquipmentEdits(u32 index, const EquipFormRec& form);
// Copy: a whole copy of the entry at the end; its index, or -1 (full, with the box, or an index
// past the table).
i32 CopyEquipmentEntry(u32 index);
// Delete: the entry's name becomes the free mark; false for an index past the table.
bool DeleteEquipmentEntry(u32 index);
// The name a typed text makes: cut to what a names-file line holds, line ends dropped.
std::string EquipNameFromTyped(const char* text);

// Shows "Error with equip name %d" for every entry whose name is not a live heap block.
void CheckEquipmentNames();

// The entry the editor opens on: 1 when the table holds two or more, else 0.
u32 FirstEditedEquipEntry();

// Runs the editor's dialog over the current screen until its Quit, then redraws the screen.
void RunEquipmentEditor();
i32 EquipEditorDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// The edited entry's nations and special abilities, each in a dialog over the editor's; neither
// opens while another of the program's small dialogs is up.
void OpenSetNationsDialog(DialogRec* owner);
void OpenSpecialsDialog(DialogRec* owner);
i32 SetNationsDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
i32 SpecialsDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Set Nations' boxes: the nation names as captions, ticked from the entry's nation bits, and
// the bits stored back; boxes past the nations are left alone.
void FillNationBoxLabels(DialogRec* dialog);
void LoadNationBoxes(DialogRec* dialog);
void StoreNationBoxes(DialogRec* dialog);
