/*
 * Runs the map editor's two modal hex dialogs and applies their values to the map. The properties
 * dialog works in two ways, chosen by gMapEditMode: normally OK writes to the hex at gWorkHexX and
 * gWorkHexY, but in mass edit it fills the gMassEdit values, which MassEditHex later stamps on the
 * hexes it is given. The roads dialog opens from inside the first and edits the same remembered
 * hex directly. Place names typed by the designer go through PlaceNameIndex, which finds them in
 * the map's shared name table or adds them.
 */
#include "editors/hexprops.h"

#include <cstdio>
#include <cstring>

#include "editors/mapedit_state.h"
#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "world/movestate.h"

// The mass edit values outlive the dialog: StoreHexDialog sets them on OK, and MassEditHex reads
// them until the next OK replaces them.
u16 gMassEditName = 0;
u8 gMassEditNation = 0;
u32 gMassEditVictoryValue = 0;
i8 gMassEditOwner = 0;
// Points into gMap.hexes and owns nothing. It is set when the roads dialog opens, so OK writes to
// the hex whose boxes were shown.
HexRec* gRoadDialogHex = nullptr;

namespace {

constexpr u16 kNameCombo = 1010;
constexpr u16 kNationCombo = 1007;
constexpr u16 kOwnerCombo = 1088;
constexpr u16 kVictoryBox = 1091;
constexpr u16 kVictoryEdit = 1127;
constexpr u16 kRoadsButton = 1090;
constexpr u32 kTextChars = 64;  // 63 characters are read
constexpr u32 kCaptionSize = 32;
constexpr u32 kLastPlaceName = kMaxPlaceNames - 1;

constexpr u32 kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr u32 kComboStyle = WS_TABSTOP | WS_VSCROLL;
constexpr DialogControlResource kHexControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 155, 5, 50, 14, WS_TABSTOP},
    {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 155, 22, 50, 14, WS_TABSTOP},
    {DialogControlKind::kStatic, 1005, "String", 10, 5, 22, 8, 0},
    {DialogControlKind::kComboBox, kNameCombo, "", 33, 5, 120, 85, kComboStyle},
    {DialogControlKind::kStatic, 1004, "Nation", 10, 30, 30, 8, 0},
    {DialogControlKind::kComboBox, kNationCombo, "", 65, 30, 70, 50, kComboStyle},
    {DialogControlKind::kStatic, 1089, "Owner", 10, 55, 30, 8, 0},
    {DialogControlKind::kComboBox, kOwnerCombo, "", 65, 55, 70, 40, kComboStyle},
    {DialogControlKind::kCheckBox, kVictoryBox, "Victory Hex", 10, 75, 52, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {DialogControlKind::kEdit, kVictoryEdit, "", 7, 86, 40, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::kStatic, kNoControlId, "Vic Hex Value", 51, 89, 52, 8, 0},
    {DialogControlKind::kPushButton, kRoadsButton, "Roads", 155, 80, 50, 14, WS_TABSTOP},
};
constexpr DialogResource kHexResource{kHexPropertiesDialog, "Hex Properties", 0, 0, 205, 113, kDialogStyle, 8,
                                      kHexControls};

// Ties a check box to its bit in the hex's road byte. A hex has six sides, so bits 2 and 6 have no
// box, and OK leaves them as they were.
struct RoadBoxRec {
  u16 id;
  u8 dir;
};
constexpr RoadBoxRec kRoadBoxes[] = {{1093, 0}, {1094, 1}, {1095, 3}, {1096, 4}, {1097, 5}, {1098, 7}};
constexpr DialogControlResource kRoadControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 129, 7, 50, 14, WS_TABSTOP},
    {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 129, 24, 50, 14, WS_TABSTOP},
    {DialogControlKind::kCheckBox, 1093, "North", 40, 10, 33, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {DialogControlKind::kCheckBox, 1094, "NorthEast", 70, 25, 47, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {DialogControlKind::kCheckBox, 1095, "SouthEast", 65, 45, 49, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {DialogControlKind::kCheckBox, 1096, "South", 40, 60, 35, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {DialogControlKind::kCheckBox, 1097, "SouthWest", 10, 45, 51, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {DialogControlKind::kCheckBox, 1098, "NorthWest", 5, 25, 50, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
};
constexpr DialogResource kRoadResource{kRoadDirectionDialog, "Road Direction", 0, 0, 186, 95, kDialogStyle, 8,
                                       kRoadControls};
// Registration happens during static initialization, so both templates are known by number before
// a dialog is run.
const bool kRegistered = RegisterDialogResource(kHexResource) && RegisterDialogResource(kRoadResource);

struct OwnerItemRec {
  const char* text;
  i8 owner;
};
// The position in this list is the combo item number. SelectedOwner indexes the list with it, and
// the two neutral item constants and OwnerItem depend on the same order, so they must change
// together.
constexpr OwnerItemRec kOwnerItems[] = {{"Axis", 0}, {"Allies", 1}, {"Neutral", -1}, {"True Neutral", -2}};
constexpr i32 kNeutralItem = 2;
constexpr i32 kTrueNeutralItem = 3;

bool IsMassEditYN() { return gMapEditMode == kMapEditMassEdit; }

// The hex the dialogs edit, or null when the remembered hex lies outside the map.
HexRec* WorkHex() {
  // Both coordinates are checked because the remembered hex may come from a larger map than the
  // one now loaded. Callers must handle null.
  if (gMap.hexes == nullptr || gWorkHexX >= gMap.width || gWorkHexY >= gMap.height) return nullptr;
  return &gMap.hexes[u32{gWorkHexY} * gMap.width + gWorkHexX];
}

std::intptr_t Send(DialogRec* d, u16 id, u32 message, u32 wParam = 0, std::intptr_t lParam = 0) {
  return SendDlgItemMessage(d, id, message, wParam, lParam);
}

// Turns an owner into its combo item, or -1 for no selection. Two values share an item with
// another: 2 is shown as Neutral and 3 as True Neutral. Since SelectedOwner reads the list back,
// pressing OK on such a hex stores -1 or -2 in place of 2 or 3.
i32 OwnerItem(i8 owner) {
  if (owner == -1 || owner == 2) return kNeutralItem;
  if (owner == -2) return kTrueNeutralItem;
  return owner == 0 || owner == 1 || owner == 3 ? owner : -1;
}

void FillLists(DialogRec* d, const HexRec& hex) {
  for (i32 n = 0; n < gNationNameCount; ++n) {
    // The item number serves as the nation number, so a missing name still adds an empty item;
    // skipping it would shift all later nations. The combo style has no sorting for the same
    // reason.
    Send(d, kNationCombo, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(gNationNames[n] != nullptr ? gNationNames[n] : ""));
  }
  if (hex.nation != kNoNation) Send(d, kNationCombo, CB_SETCURSEL, hex.nation);
  for (u32 i = 0; i < gPlaceNameCount && gMap.names != nullptr; ++i) {
    char name[kPlaceNameSize];
    // The name is copied first so that the combo receives terminated text even if the table entry
    // fills its whole slot.
    CopyText(name, sizeof name, gMap.names + i * kPlaceNameSize);
    Send(d, kNameCombo, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(name));
  }
  if (hex.name != kNoPlaceName) Send(d, kNameCombo, CB_SETCURSEL, hex.name);
  for (const OwnerItemRec& item : kOwnerItems) Send(d, kOwnerCombo, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(item.text));
  DebugPrint("THe value i'm filling out:%d\n", hex.owner);
  const i32 item = OwnerItem(hex.owner);
  if (item >= 0) Send(d, kOwnerCombo, CB_SETCURSEL, static_cast<u32>(item));
}

void InitHexDialog(DialogRec* d) {
  char caption[kCaptionSize];
  if (IsMassEditYN()) {
    CopyText(caption, sizeof caption, "MassEdit ");
  } else {
    std::snprintf(caption, sizeof caption, "Edit Hex (%d, %d)", gWorkHexX, gWorkHexY);
  }
  SetWindowText(d, caption);
  const HexRec* hex = WorkHex();
  // Without a valid hex the lists stay empty, in mass edit too, because the starting values come
  // from the remembered hex.
  if (hex == nullptr) return;
  FillLists(d, *hex);
  CheckDlgButton(d, kVictoryBox, hex->victoryValue != 0 ? 1 : 0);
  SetDlgItemInt(d, kVictoryEdit, hex->victoryValue, true);
}

i8 SelectedOwner(DialogRec* d) {
  const std::intptr_t item = Send(d, kOwnerCombo, CB_GETCURSEL);
  // CB_GETCURSEL gives a negative number when nothing is selected, which becomes the neutral
  // owner.
  return item >= 0 && item < static_cast<std::intptr_t>(std::size(kOwnerItems)) ? kOwnerItems[item].owner : kNeutralOwner;
}

// Reads all controls first and then stores by mode. PlaceNameIndex may add the typed name to the
// map's table, so it runs only on OK. When it fails, the old name is kept while the other fields
// are still stored.
void StoreHexDialog(DialogRec* d) {
  const std::intptr_t nationItem = Send(d, kNationCombo, CB_GETCURSEL);
  const u8 nation = nationItem < 0 ? kNoNation : static_cast<u8>(nationItem);
  char text[kTextChars] = {};
  GetDlgItemText(d, kVictoryEdit, text, sizeof text);
  const i32 victory = ReadDecimalSaturated(text);
  const i8 owner = SelectedOwner(d);
  GetDlgItemText(d, kNameCombo, text, sizeof text);
  HexRec* hex = WorkHex();
  u16 name = IsMassEditYN() || hex == nullptr ? gMassEditName : hex->name;
  const bool named = PlaceNameIndex(text, &name);
  if (IsMassEditYN()) {
    gMassEditNation = nation;
    gMassEditVictoryValue = static_cast<u16>(victory);
    gMassEditOwner = owner;
    if (named) gMassEditName = name;
    // Mass edit ends here with no hex changed; the values wait for MassEditHex.
    return;
  }
  if (hex == nullptr) return;
  hex->nation = nation;
  hex->victoryValue = static_cast<u8>(victory);
  const i32 item = OwnerItem(owner);
  DebugPrint("applying owner %d (%s)\n", owner, item >= 0 ? kOwnerItems[item].text : "");
  hex->owner = owner;
  if (named) hex->name = name;
}

}  // namespace

// Finds the table index for a name, adding the name if needed. Empty or null text counts as
// success and gives kNoPlaceName. False means there is no table or no room, and the caller's index
// is then left unchanged.
bool PlaceNameIndex(const char* text, u16* index) {
  if (text == nullptr || text[0] == '\0') {
    *index = kNoPlaceName;
    return true;
  }
  char wanted[kPlaceNameSize];
  CopyText(wanted, sizeof wanted, text);  // a stored name holds at most 29 characters
  i32 lastEmpty = -1;
  for (u32 i = 0; i < gPlaceNameCount && gMap.names != nullptr; ++i) {
    const char* entry = gMap.names + i * kPlaceNameSize;
    // The whole text can match an entry that fills its slot without a terminator. The cut copy
    // matches a name stored shortened earlier: 35 typed characters are compared by their first 29,
    // so typing the same long name again does not add a second entry.
    if (std::strncmp(entry, text, kPlaceNameSize) == 0 || std::strncmp(entry, wanted, kPlaceNameSize) == 0) {
      *index = static_cast<u16>(i);
      return true;
    }
    // Later empty slots overwrite earlier ones. In a table of "Paris", "", "Caen", "", a new name
    // "Metz" goes to slot 3. The search must finish before a slot is used, or a match further on
    // would be missed.
    if (entry[0] == '\0') lastEmpty = static_cast<i32>(i);
  }
  if (gMap.names == nullptr) return false;
  if (lastEmpty < 0) {
    // The last entry is never counted, so it is never saved: a name there would be lost.
    if (gPlaceNameCount >= kLastPlaceName) {
      DlgOut("Error", 1, "Too many terrain strings.");
      return false;
    }
    // The new slot is the old count, and the count grows so that later searches and the name list
    // include it.
    lastEmpty = static_cast<i32>(gPlaceNameCount++);
  }
  CopyText(gMap.names + lastEmpty * kPlaceNameSize, kPlaceNameSize, wanted);
  *index = static_cast<u16>(lastEmpty);
  return true;
}

// Returns 1 for the messages it handles and 0 to leave the rest to default handling. Only OK
// stores the controls.
i32 HexPropertiesDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  if (message == WM_INITDIALOG) {
    InitHexDialog(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(wParam)) {
    case IDOK:
      StoreHexDialog(dialog);
      EndDialog(dialog, 1);
      return 1;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return 1;
    case kRoadsButton:
      // This opens a second modal dialog on top. Its OK writes the roads to the hex at once, so
      // cancelling the properties dialog afterwards does not undo them.
      OpenRoadDirections();
      return 1;
    default:
      return 0;
  }
}

// Loads the boxes from the hex's road byte when opened and writes them back only on OK. With no
// valid hex the boxes start clear and OK just closes the dialog.
i32 RoadDirectionDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  if (message == WM_INITDIALOG) {
    gRoadDialogHex = WorkHex();
    for (const RoadBoxRec& box : kRoadBoxes) {
      const bool set = gRoadDialogHex != nullptr && IsByteBitSetYN(gRoadDialogHex->roads, box.dir);
      CheckDlgButton(dialog, box.id, set ? 1 : 0);
      DebugPrint("Direction:%d\n", box.dir);
    }
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(wParam)) {
    case IDOK:
      for (const RoadBoxRec& box : kRoadBoxes) {
        if (gRoadDialogHex == nullptr) break;
        // Unchecked boxes clear their bits as well, so the six directions end up exactly as shown.
        // Only this hex is changed; the neighbour across each side keeps its own road bits.
        if (IsDlgButtonChecked(dialog, box.id) != 0) {
          SetByteBit(&gRoadDialogHex->roads, box.dir);
        } else {
          ClearByteBit(&gRoadDialogHex->roads, box.dir);
        }
      }
      EndDialog(dialog, 1);
      return 1;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

void RunHexPropertiesDialog() {
  (void)kRegistered;
  DialogBoxParam(gInstance, kHexPropertiesDialog, nullptr, HexPropertiesDialogProc, 0);
}

void OpenRoadDirections() { DialogBoxParam(gInstance, kRoadDirectionDialog, nullptr, RoadDirectionDialogProc, 0); }

// Works as a switch: the first call turns mass edit on and asks for the values, the next returns
// to laying tiles without a dialog.
i32 MapEditMassEdit(ElementRec* /*element*/) {
  if (gMapEditMode == kMapEditMassEdit) {
    gMapEditMode = kMapEditLayTiles;
  } else {
    // The mode must be set before the dialog runs, because both its caption and where OK stores
    // the values depend on it. Cancel leaves mass edit on with the values from before.
    gMapEditMode = kMapEditMassEdit;
    RunHexPropertiesDialog();
  }
  gRedrawNeeded = 1;
  return 0;
}

// Overwrites the name, nation, victory value and owner of one hex with the mass edit values, and
// leaves its roads alone. Coordinates outside the map are ignored.
void MassEditHex(u16 col, u16 row) {
  if (gMap.hexes == nullptr || col >= gMap.width || row >= gMap.height) return;
  HexRec& hex = gMap.hexes[u32{row} * gMap.width + col];
  // A name from an earlier map's longer table names nothing here.
  hex.name = gMassEditName == kNoPlaceName || gMassEditName < gPlaceNameCount ? gMassEditName : kNoPlaceName;
  hex.nation = gMassEditNation;
  hex.victoryValue = static_cast<u8>(gMassEditVictoryValue);
  hex.owner = gMassEditOwner;
}
