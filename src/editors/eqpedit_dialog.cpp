// The equipment editor's three dialogs: their resources, their procedures and the editor's run.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editors/eqpedit.h"
#include "editors/eqpedit_state.h"
#include "editors/eqpfile.h"
#include "editors/eqpreport.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/fieldedit.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/soundfx.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace {

using Ctl = DialogControlResource;
using K = DialogControlKind;

constexpr u32 kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr u32 kSubDialogStyle = kDialogStyle | DS_CENTER;
// There is no sorting style here, and there must not be: a list item's position is used directly
// as an equipment index or a field value.
constexpr u32 kComboStyle = WS_VSCROLL | WS_TABSTOP;
constexpr u32 kEditStyle = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr u32 kButtonStyle = WS_TABSTOP;
constexpr u16 kFontPoints = 8;
constexpr u16 kNoId = kNoControlId;
// A label's width in dialog units: about four a character, as the 8-point font sets them.
constexpr i16 kLabelHeight = 8;
// Runs at compile time for the tables below; "Name" has 4 characters and gets 4 * 4 + 2 = 18
// units.
constexpr i16 LabelWidth(const char* text) {
  i16 n = 0;
  while (text[n] != '\0') ++n;
  return static_cast<i16>(n * 4 + 2);
}
constexpr Ctl Label(const char* text, i16 x, i16 y, u16 id = kNoId) {
  return Ctl{K::kStatic, id, text, x, y, LabelWidth(text), kLabelHeight, 0};
}
constexpr Ctl Edit(u16 id, i16 x, i16 y, i16 w, i16 h) { return Ctl{K::kEdit, id, "", x, y, w, h, kEditStyle}; }
constexpr Ctl Combo(u16 id, i16 x, i16 y, i16 w, i16 h) { return Ctl{K::kComboBox, id, "", x, y, w, h, kComboStyle}; }
constexpr Ctl Push(u16 id, const char* text, i16 x, i16 y, i16 w, i16 h) {
  return Ctl{K::kPushButton, id, text, x, y, w, h, kButtonStyle};
}

// The editor: every field with its label, then the buttons, the status line and the two frames.
constexpr Ctl kEditorControls[] = {
    Label("Name", 5, 15),                Combo(1015, 35, 15, 180, 80),
    Label("Prestige Multiple", 5, 40),   Edit(1030, 61, 40, 40, 14),
    Label("Max Move", 5, 60),            Edit(1025, 60, 60, 40, 14),
    Label("Move Mode", 5, 81),           Combo(1045, 60, 80, 65, 60),
    Label("Spot Range", 5, 100),         Edit(1022, 61, 100, 40, 14),
    Label("Max Fuel", 5, 120),           Edit(1026, 61, 120, 40, 14),
    Label("Max Ammo", 5, 140),           Edit(1027, 61, 140, 40, 14),
    Label("Initiative", 5, 160),         Edit(1020, 61, 160, 40, 14),
    Label("Range", 5, 184),              Edit(1021, 61, 180, 40, 14),
    Label("Attack Soft", 5, 205),        Edit(1046, 61, 200, 40, 14),
    Label("Attack Hard", 5, 225),        Edit(1047, 61, 220, 40, 14),
    Label("Attack Air", 130, 40),        Edit(1048, 185, 40, 40, 14),
    Label("Attack Sea", 130, 59),        Edit(1049, 185, 59, 40, 14),
    Label("*Attack Sub", 129, 81, 1100), Edit(1099, 186, 77, 40, 14),
    Label("Defend Ground", 130, 94),     Edit(1042, 185, 94, 40, 14),
    Label("Defend Air", 130, 114),       Edit(1050, 185, 114, 40, 14),
    Label("Defend Assault", 130, 134),   Edit(1043, 185, 134, 40, 14),
    Label("*Defend Torpedo", 127, 154),  Edit(1053, 183, 154, 40, 14),
    Label("*Defend Depth Charge", 127, 175), Edit(1062, 183, 175, 40, 14),
    Label("Target Type", 127, 205),      Combo(1018, 183, 207, 48, 60),
    Label("End Year", 243, 50),          Edit(1035, 299, 50, 40, 14),
    Label("Container Max", 243, 67),     Edit(1059, 293, 67, 40, 15),
    Label("Medium Name", 243, 87),       Combo(1044, 293, 87, 65, 55),
    Label("Max Strength", 243, 107),     Edit(1028, 293, 107, 40, 14),
    Label("Transportable", 243, 127),    Combo(1036, 293, 127, 65, 65),
    Label("Shape", 245, 140),            Edit(1031, 295, 140, 40, 14),
    Label("Anim Shape", 245, 165),       Edit(1032, 295, 165, 40, 14),
    Label("Class", 245, 185),            Combo(1016, 280, 185, 80, 55),
    Label("Bomber Size", 243, 205, 1103), Edit(1102, 293, 201, 40, 14),
    Label("move", 345, 99),              Edit(1128, 383, 97, 32, 14),
    Label("Attack", 347, 113),           Edit(1129, 385, 113, 30, 14),
    Label("Die", 361, 130),              Edit(1130, 384, 129, 31, 14),
    Label("Month", 359, 148),            Edit(1033, 359, 158, 19, 14),
    Label("Year", 384, 148),             Edit(1034, 383, 158, 19, 14),
    Push(1051, "&Add", 15, 255, 50, 14),
    Push(1052, "Save &Edits", 75, 255, 55, 14),
    Push(1055, "&Copy", 140, 255, 50, 14),
    Push(1063, "&Delete", 200, 255, 50, 14),
    Push(1070, "Set Nations", 250, 225, 50, 14),
    Push(1074, "Specials", 305, 225, 50, 14),
    Push(1061, "&Jump", 320, 260, 50, 14),
    Edit(1060, 375, 260, 40, 14),
    Push(1038, "&Save File", 370, 5, 50, 14),
    Push(1057, "&Load File", 370, 25, 50, 14),
    Push(1056, "&Quit", 370, 45, 50, 14),
    Push(1058, "&Report", 370, 65, 50, 15),
    Push(1132, "", 372, 100, 8, 8),
    Push(1133, "", 373, 114, 8, 8),
    Push(1134, "", 374, 131, 8, 8),
    Ctl{K::kStatic, 1054, "Current Equip#", 0, 5, 140, 10, 0},
    Ctl{K::kGroupBox, kNoId, "", 240, 215, 180, 30, 0},
    Ctl{K::kGroupBox, kNoId, "", 5, 245, 255, 30, 0},
};

// Set Nations: OK and Cancel, then a column of twenty boxes at x 10 and another at x 70.
constexpr u32 kNationColumn = 20;
constexpr i16 kNationRowStep = 8;
// Builds the table at compile time, with the two buttons first and box i at position 2 + i. The
// ids run on from kFirstNationBox in bit order, which the load and store loops depend on.
constexpr std::array<Ctl, 2 + kNationBoxCount> NationControls() {
  std::array<Ctl, 2 + kNationBoxCount> c{};
  c[0] = Ctl{K::kDefPushButton, IDOK, "OK", 140, 5, 50, 14, kButtonStyle};
  c[1] = Ctl{K::kPushButton, IDCANCEL, "Cancel", 140, 30, 50, 14, kButtonStyle};
  for (u32 i = 0; i < kNationBoxCount; ++i) {
    const i16 x = i < kNationColumn ? 10 : 70;
    // Box 25 is in the second column at row 5, so it lies at x 70 and y 5 + 8 * 5 = 45, with id
    // 1098.
    const i16 y = static_cast<i16>(5 + kNationRowStep * static_cast<i16>(i % kNationColumn));
    c[2 + i] = Ctl{K::kCheckBox, static_cast<u16>(kFirstNationBox + i), "Check1", x, y, 41, 10, WS_TABSTOP};
  }
  return c;
}
constexpr auto kNationControls = NationControls();

constexpr Ctl kSpecialsControls[] = {
    Ctl{K::kDefPushButton, IDOK, "OK", 180, 5, 50, 14, kButtonStyle},
    Ctl{K::kPushButton, IDCANCEL, "Cancel", 180, 22, 50, 14, kButtonStyle},
    Label("Special 1", 10, 5),  Combo(1078, 50, 5, 105, 50),
    Label("Special 2", 10, 25), Combo(1079, 50, 25, 105, 50),
    Label("Special 3", 10, 45), Combo(1080, 50, 45, 105, 50),
    Label("Special 4", 10, 65), Combo(1081, 50, 65, 105, 60),
};

constexpr DialogResource kEditorDialog{kEquipEditorDialogId, "Equipment Editor", 0, 0, 422, 276, kDialogStyle,
                                       kFontPoints, kEditorControls};
constexpr DialogResource kNationsDialog{kSetNationsDialogId, "Set Nations", 0, 0, 232, 210, kSubDialogStyle,
                                        kFontPoints, kNationControls};
constexpr DialogResource kSpecialsDialog{kSpecialsDialogId, "Specials", 0, 0, 237, 95, kSubDialogStyle, kFontPoints,
                                         kSpecialsControls};

constexpr const char* kStatusFormat = "Selected Equipment : %d/%d";
constexpr const char* kCopyFormat = "Copy of %s";
constexpr const char* kBadJumpFormat = "%d is an invalid entry.";
constexpr const char* kMissingBoxText = "NUll";
constexpr i32 kSoundTestVolume = 100;
constexpr i32 kSoundTestPan = -1;
// The nations are bits of one 32-bit number, so a box beyond the 32nd would have no bit to stand
// for.
constexpr u32 kNationBits = 32;
constexpr u32 kNameFieldSize = kScratchTextSize;

// Registration happens as a side effect of initialising this constant, before the dialogs can be
// opened by id. The chain stops at the first resource that fails to register.
const bool kRegistered =
    RegisterDialogResource(kEditorDialog) && RegisterDialogResource(kNationsDialog) && RegisterDialogResource(kSpecialsDialog);

std::intptr_t Send(DialogRec* d, u16 id, u32 message, u32 wParam = 0, std::intptr_t lParam = 0) {
  return SendDlgItemMessage(d, id, message, wParam, lParam);
}
std::intptr_t Text(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// The names a list field offers.
void FillList(DialogRec* d, u16 id, EquipListKind list) {
  // A null name is added as an empty item and not skipped, because skipping it would shift the
  // later items away from the values they stand for.
  auto add = [&](const char* name) { Send(d, id, CB_ADDSTRING, 0, Text(name != nullptr ? name : "")); };
  switch (list) {
    case EquipListKind::kMoveTypes: for (const auto& n : gMoveTypeNames) add(n); break;
    case EquipListKind::kTargetTypes: for (const auto& n : gTargetTypeNames) add(n); break;
    case EquipListKind::kMediums: for (const auto& n : gMediumNames) add(n); break;
    case EquipListKind::kTransportKinds: for (const auto& n : gTransportKindNames) add(n); break;
    case EquipListKind::kClasses:
      // The count is also held to the array's capacity, so a count that is too large cannot read
      // past the names.
      for (i32 i = 0; i < gClassNameCount && i < static_cast<i32>(kClassNameCapacity); ++i) add(gClassNames[i]);
      break;
    case EquipListKind::kNone: break;
  }
}

void FillNameList(DialogRec* d) {
  Send(d, kEquipNameList, CB_RESETCONTENT);
  // Items are added in table order, deleted entries included, so item i is entry i. The selection
  // code and the handlers that replace a single item rely on this.
  for (u32 i = 0; i < gEquipCount; ++i) Send(d, kEquipNameList, CB_ADDSTRING, 0, Text(gEquipment[i].name));
}

// The sign is tested first, since a negative index would turn into a large number in the unsigned
// comparison.
bool EntryShownYN() { return gEquipEditIndex >= 0 && static_cast<u32>(gEquipEditIndex) < gEquipCount; }

// The edited entry's unit picture over the dialog's top right, straight to the display.
void DrawEquipPicture() {
  if (!EntryShownYN() || gScreenBitmap.pixels == nullptr) return;
  // The area is cleared first, so that a smaller picture leaves nothing of the previous one around
  // it.
  ClearPixelRect(gScreenBitmap.pixels, kEquipPictureLeft, kEquipPictureTop, kEquipPictureRight, kEquipPictureBottom);
  if (gUnitIconShapes != nullptr)
    BlitShape(&gScreenView, gUnitIconShapes, gEquipment[gEquipEditIndex].shape, kEquipPictureLeft, kEquipPictureTop);
  // The shape was drawn into the off-screen bitmap; this copies just the picture's rectangle to
  // the display.
  OffscreenToPrimary(kEquipPictureLeft, kEquipPictureTop, kEquipPictureRight, kEquipPictureBottom);
}

EquipFormRec ReadForm(DialogRec* d) {
  EquipFormRec form;
  std::vector<char> name(kNameFieldSize);
  // The name comes from the text of the combo box, not from its selection, so a typed name is
  // picked up as well.
  GetDlgItemText(d, kEquipNameList, name.data(), kNameFieldSize);
  form.name = name.data();
  const auto& fields = EquipEditorFields();
  for (u32 k = 0; k < kEquipFieldCount; ++k) {
    const EquipFieldRec& f = fields[k];
    if (f.kind == EquipFieldKind::kList) {
      // With no item chosen this gives -1, which StoreEquipForm takes as leave the field alone.
      form.values[k] = static_cast<i32>(Send(d, f.control, CB_GETCURSEL));
    } else {
      bool translated = false;
      // Read as signed, so a typed -1 arrives as -1 and is stored as 0. The translated flag is not
      // looked at: as in Win32, text that is not a number reads as 0, so an emptied edit stores 0.
      form.values[k] = GetDlgItemInt(d, f.control, &translated, true);
    }
  }
  return form;
}

void ShowForm(DialogRec* d, const EquipFormRec& form) {
  const auto& fields = EquipEditorFields();
  for (u32 k = 0; k < kEquipFieldCount; ++k) {
    const EquipFieldRec& f = fields[k];
    if (f.kind == EquipFieldKind::kList) {
      // A value beyond the list's last item leaves nothing selected. ReadForm then gets -1 for
      // that field, and the record keeps its value through a save.
      Send(d, f.control, CB_SETCURSEL, static_cast<u32>(form.values[k]));
    } else {
      // Shown as unsigned, since values from a record lie between 0 and 65535.
      SetDlgItemInt(d, f.control, form.values[k], false);
    }
  }
}

// The selection step: the entry becomes the edited one, its picture, the status line and every
// field show it.
void ShowEntry(DialogRec* d, u32 index) {
  // The index is set first because DrawEquipPicture reads it. The caller must pass an index below
  // gEquipCount, as the entry is read here without a check.
  gEquipEditIndex = static_cast<i32>(index);
  // Selecting by message sends no CBN_SELCHANGE in Win32, so this does not lead back into
  // ShowEntry through OnCommand.
  Send(d, kEquipNameList, CB_SETCURSEL, index);
  DrawEquipPicture();
  // The second number is the last index, not the count: entry 3 of a table of 500 shows as 3/499.
  std::snprintf(gScratchText, kScratchTextSize, kStatusFormat, static_cast<int>(index), gEquipCount - 1);
  SetDlgItemText(d, kEquipStatusLine, gScratchText);
  ShowForm(d, EquipFormOf(gEquipment[index]));
}

void ShowAgain(DialogRec* d, u32 index) {
  ShowEntry(d, index);
  SetFocus(d, kEquipNameList);
}

i32 OnAdd(DialogRec* d) {
  bool appended = false;
  // The whole form becomes the new entry, so whatever the controls show at that moment, saved or
  // not, goes into it. The entry on display before is not changed.
  const i32 index = AddEquipmentEntry(ReadForm(d), &appended);
  if (index < 0) return 0;
  const char* name = gEquipment[index].name;
  if (appended) {
    Send(d, kEquipNameList, CB_ADDSTRING, 0, Text(name));
  } else {
    // A reused entry already has an item with its old name; removing it and inserting the new one
    // at the same index keeps the later items in line with the table.
    Send(d, kEquipNameList, CB_DELETESTRING, static_cast<u32>(index));
    Send(d, kEquipNameList, CB_INSERTSTRING, static_cast<u32>(index), Text(name));
  }
  ShowAgain(d, static_cast<u32>(index));
  return 1;
}

void OnSaveEdits(DialogRec* d) {
  if (!EntryShownYN()) return;
  const u32 index = static_cast<u32>(gEquipEditIndex);
  // The form is read before the list is refilled, since resetting a combo box also clears its text
  // and the typed name would be lost.
  SaveEquipmentEdits(index, ReadForm(d));
  FillNameList(d);
  ShowAgain(d, index);
}

void OnCopy(DialogRec* d) {
  if (!EntryShownYN()) return;
  const i32 index = CopyEquipmentEntry(static_cast<u32>(gEquipEditIndex));
  if (index < 0) return;
  // The "Copy of" text goes into the list only; the entry itself has the same name as its source.
  // Since ShowEntry selects this item, Save Edits would then read that text from the name box and
  // store it as the name. Refilling the list without saving first brings back the plain name.
  std::snprintf(gScratchText, kScratchTextSize, kCopyFormat, gEquipment[index].name);
  Send(d, kEquipNameList, CB_ADDSTRING, 0, Text(gScratchText));
  ShowEntry(d, static_cast<u32>(index));
}

void OnDelete(DialogRec* d) {
  if (!EntryShownYN()) return;
  const u32 index = static_cast<u32>(gEquipEditIndex);
  Send(d, kEquipNameList, CB_DELETESTRING, index);
  DeleteEquipmentEntry(index);
  // The item is put back under the entry's new name at the same index, because deleting keeps the
  // entry in the table.
  Send(d, kEquipNameList, CB_INSERTSTRING, index, Text(gEquipment[index].name));
  ShowEntry(d, index);
}

void OnJump(DialogRec* d) {
  bool translated = false;
  const i32 to = GetDlgItemInt(d, kEquipJumpField, &translated, true);
  // Valid targets run from 0 to the count less one: with 500 entries 499 is accepted and 500 gets
  // the message. An empty field reads as 0 and jumps to the first entry.
  if (to < 0 || to >= static_cast<i32>(gEquipCount)) {
    std::snprintf(gMessageText, sizeof gMessageText, kBadJumpFormat, to);
    ShowMessageBox(gMessageText);
    return;
  }
  ShowEntry(d, static_cast<u32>(to));
}

void OnSoundTest(DialogRec* d, u16 field) {
  bool translated = false;
  // The number comes from the edit and not from the record, so a sound can be heard before it is
  // saved.
  PlaySoundEffect(GetDlgItemInt(d, field, &translated, true), kSoundTestVolume, kSoundTestPan);
}

// The records and names as they stand, to tell whether a load changed the table.
std::vector<u8> TableImage() {
  // Both the records and the names go into the image, so a load that changes just one of the two
  // is still noticed.
  std::vector<u8> image = EquipmentFileBytes();
  const std::vector<u8> names = EquipmentNamesBytes();
  image.insert(image.end(), names.begin(), names.end());
  return image;
}

i32 OnLoadFile(DialogRec* d) {
  // The image must be taken before the load, which changes the table in place. It decides the
  // outcome when the load does not report 1: if the table is as it was, the dialog stays as it is,
  // unsaved typing included.
  const std::vector<u8> before = TableImage();
  const int loaded = LoadEquipmentFile(nullptr);
  // A names file that is missing still installs the records: the list must follow them.
  if (loaded != 1 && TableImage() == before) return 0;
  FillNameList(d);
  // Set even when the loaded table is empty, in which case ShowEntry is skipped and EntryShownYN
  // is false for index 0.
  gEquipEditIndex = 0;
  if (gEquipCount > 0) ShowEntry(d, 0);
  return 1;
}

i32 OnCommand(DialogRec* d, u16 id, u16 code) {
  switch (id) {
    case kEquipNameList: {
      // The combo box also reports typing, focus changes and opening its list; acting on those
      // would overwrite the form while the user is still editing it.
      if (code != CBN_SELCHANGE) return 1;
      const std::intptr_t chosen = Send(d, kEquipNameList, CB_GETCURSEL);
      // The chosen position is used as the entry's index. Showing it replaces the whole form, so
      // edits that were not saved are dropped.
      if (chosen >= 0 && chosen < static_cast<std::intptr_t>(gEquipCount)) ShowEntry(d, static_cast<u32>(chosen));
      return 1;
    }
    case kEquipAddButton: return OnAdd(d);
    case kEquipSaveEditsButton: OnSaveEdits(d); return 1;
    case kEquipCopyButton: OnCopy(d); return 1;
    case kEquipDeleteButton: OnDelete(d); return 1;
    case kEquipSetNationsButton:
      // The sub-dialogs index the table with gEquipEditIndex unchecked, so they are opened only
      // when that index names an entry.
      if (EntryShownYN()) OpenSetNationsDialog(d);
      return 1;
    case kEquipSpecialsButton:
      if (EntryShownYN()) OpenSpecialsDialog(d);
      return 1;
    case kEquipJumpButton: OnJump(d); return 1;
    case kEquipMoveSoundTest: OnSoundTest(d, kEquipMoveSoundField); return 1;
    case kEquipAttackSoundTest: OnSoundTest(d, kEquipAttackSoundField); return 1;
    case kEquipDieSoundTest: OnSoundTest(d, kEquipDieSoundField); return 1;
    case kEquipSaveFileButton: SaveEquipmentFile(); return 1;
    case kEquipLoadFileButton: return OnLoadFile(d);
    case kEquipReportButton: WriteEquipmentReport(); return 1;
    case kEquipQuitButton: EndDialog(d, 0); return 1;
    default: return 1;  // OK and Cancel (Enter, Escape, the close box) do nothing here
  }
}

void OnInit(DialogRec* d) {
  // The name list and the field lists are filled before ShowEntry, because an item can be selected
  // only once it exists.
  FillNameList(d);
  for (const EquipFieldRec& f : EquipEditorFields())
    if (f.kind == EquipFieldKind::kList) FillList(d, f.control, f.list);
  // With an empty table nothing is shown and nothing but Add changes the table.
  if (gEquipCount == 0) {
    gEquipEditIndex = 0;
    return;
  }
  ShowEntry(d, FirstEditedEquipEntry());
}

u32 NationBoxesUsed() {
  // A negative count is turned into 0 before the cast, which would otherwise make it huge.
  const u32 names = gNationNameCount > 0 ? static_cast<u32>(gNationNameCount) : 0;
  // The smallest limit wins: 24 names use 24 boxes, while 45 names are held to 32 by the bits
  // although there are 40 boxes. The label, load and store loops all take their range from here,
  // so they agree on which boxes count.
  return std::min({names, kNationBoxCount, kNationBits});
}

// No range check is made here; callers depend on the test done before the sub-dialog was opened.
EquipRec& EditedEntry() { return gEquipment[gEquipEditIndex]; }

}  // namespace

void FillNationBoxLabels(DialogRec* d) {
  for (u32 i = 0; i < NationBoxesUsed(); ++i) {
    const i32 id = static_cast<i32>(kFirstNationBox + i);
    // A resource without the box is a broken build of the program, not a user's mistake.
    if (GetDlgItem(d, id) == nullptr) FatalError("%s", kMissingBoxText);
    SetDlgItemText(d, id, gNationNames[i] != nullptr ? gNationNames[i] : "");
  }
}

void LoadNationBoxes(DialogRec* d) {
  const u32 nations = EditedEntry().nations;
  for (u32 i = 0; i < NationBoxesUsed(); ++i)
    CheckDlgButton(d, static_cast<i32>(kFirstNationBox + i), IsBitSetYN(nations, i) ? BST_CHECKED : BST_UNCHECKED);
}

void StoreNationBoxes(DialogRec* d) {
  // Starts from the bits the entry has, and the loop sets or clears only those with a box in use.
  // With 24 names, bit 30 comes through an OK unchanged.
  u32 nations = EditedEntry().nations;
  for (u32 i = 0; i < NationBoxesUsed(); ++i) {
    if (IsDlgButtonChecked(d, static_cast<i32>(kFirstNationBox + i)) == BST_CHECKED) {
      SetBit(&nations, i);
    } else {
      ClearBit(&nations, i);
    }
  }
  EditedEntry().nations = nations;
}

i32 SetNationsDialogProc(DialogRec* d, u32 message, u32 wParam, i32 /*lParam*/) {
  if (message == WM_INITDIALOG) {
    // Marks a small dialog as up, which makes both open functions return at once. Each way out
    // below must clear it again, or neither dialog could be opened any more.
    gWin32DialogOpen = 1;
    FillNationBoxLabels(d);
    LoadNationBoxes(d);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  const u16 id = LOWORD(wParam);
  if (id == IDOK) {
    gWin32DialogOpen = 0;
    // The boxes are read while the dialog still exists, so this comes before EndDialog. Cancel
    // leaves this step out, and the entry keeps its nations.
    StoreNationBoxes(d);
    EndDialog(d, 1);
    return 1;
  }
  if (id == IDCANCEL) {
    gWin32DialogOpen = 0;
    EndDialog(d, 0);
    return 1;
  }
  return 0;
}

i32 SpecialsDialogProc(DialogRec* d, u32 message, u32 wParam, i32 /*lParam*/) {
  if (message == WM_INITDIALOG) {
    gWin32DialogOpen = 1;
    // List k edits special k, so the resource needs one list for each of the kEquipSpecialCount
    // abilities, with consecutive ids from kFirstSpecialList.
    for (u32 k = 0; k < kEquipSpecialCount; ++k) {
      const u16 id = static_cast<u16>(kFirstSpecialList + k);
      for (i32 n = 0; n < gSpecialNameCount; ++n)
        Send(d, id, CB_ADDSTRING, 0, Text(gSpecialNames[n] != nullptr ? gSpecialNames[n] : ""));
      // The stored ability number is the item's index. A number past the last name selects
      // nothing, and OK then leaves it as it was.
      Send(d, id, CB_SETCURSEL, EditedEntry().specials[k]);
    }
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  const u16 id = LOWORD(wParam);
  if (id == IDOK) {
    gWin32DialogOpen = 0;
    for (u32 k = 0; k < kEquipSpecialCount; ++k) {
      // Nothing chosen keeps the ability the entry had.
      const std::intptr_t chosen = Send(d, static_cast<u16>(kFirstSpecialList + k), CB_GETCURSEL);
      // An ability is one byte, so an index above 255 is held at 255 instead of wrapping round to
      // a low number.
      if (chosen >= 0) EditedEntry().specials[k] = static_cast<u8>(std::min<std::intptr_t>(chosen, 0xFF));
    }
    EndDialog(d, 1);
    return 1;
  }
  if (id == IDCANCEL) {
    gWin32DialogOpen = 0;
    EndDialog(d, 0);
    return 1;
  }
  return 0;
}

void OpenSetNationsDialog(DialogRec* owner) {
  if (gWin32DialogOpen == 1) return;
  // The call is modal: it returns after the dialog procedure has called EndDialog, and until then
  // the editor below takes no input.
  DialogBoxParam(gInstance, kSetNationsDialogId, owner, &SetNationsDialogProc, 0);
}

void OpenSpecialsDialog(DialogRec* owner) {
  if (gWin32DialogOpen == 1) return;
  DialogBoxParam(gInstance, kSpecialsDialogId, owner, &SpecialsDialogProc, 0);
}

i32 EquipEditorDialogProc(DialogRec* d, u32 message, u32 wParam, i32 /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG: OnInit(d); return 1;
    // Windows painting the dialog covers the picture, so it is drawn again on each paint message;
    // returning 0 leaves the dialog's usual painting to go ahead.
    case WM_PAINT: DrawEquipPicture(); return 0;  // the picture lies over the dialog's free corner
    case WM_COMMAND: return OnCommand(d, LOWORD(wParam), HIWORD(wParam));
    default: return 0;
  }
}

void RunEquipmentEditor() {
  (void)kRegistered;
  // An empty table has no entry to show, so an index left from an earlier run is dropped before
  // the dialog opens.
  if (gEquipCount == 0) gEquipEditIndex = 0;
  DialogBoxParam(gInstance, kEquipEditorDialogId, nullptr, &EquipEditorDialogProc, 0);
  // Set before the call below, so that the game's screen is drawn again where the dialog and the
  // picture lay over it.
  gRedrawNeeded = 1;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
}
