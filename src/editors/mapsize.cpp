/*
 * Asks for a new map size and rebuilds gMap's hexes to fit, keeping a block of the old map. The
 * size dialog stores the wanted sides in gEditMapWidth and gEditMapHeight, and ResizeEditMap
 * compares them with the map. Where a side changes, the player is asked how far the old and new
 * origins lie apart, through a second dialog that hands its answer back in gEnteredNumber. The
 * view origin is clamped last, once the new size is in place.
 */
#include "editors/mapsize.h"

#include <algorithm>
#include <cstdio>

#include "editors/editview.h"
#include "editors/mapedit_state.h"
#include "editors/mapsize_state.h"
#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/tools.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/map_state.h"

// Carries the answer out of the dialog procedure; after a cancel it holds kEnterNumberCancelled.
u16 gEnteredNumber = 0;

namespace {

constexpr u16 kNumberEdit = 1002;
constexpr u16 kPromptText = 1003;
constexpr u32 kNumberChars = 64;  // 63 characters are read

constexpr u32 kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DialogControlResource kEnterNumberControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 123, 44, 50, 14, WS_TABSTOP},
    {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 123, 62, 50, 14, WS_TABSTOP},
    {DialogControlKind::kEdit, kNumberEdit, "", 150, 15, 29, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::kStatic, kPromptText, "Static", 7, 18, 143, 8, 0},
};
constexpr DialogResource kEnterNumberResource{kEnterNumberDialog, "Enter number", 0, 0, 186, 95, kDialogStyle, 8,
                                              kEnterNumberControls};
// Registers the dialog during static initialisation, so its id is known by the time AskForNumber
// opens it.
const bool kRegistered = RegisterDialogResource(kEnterNumberResource);

constexpr const char* kModule = "mapsize";
constexpr u16 kWidthEdit = 1001;
// 1002 and 1003 also occur in the number dialog; control ids need to be distinct only within one
// dialog.
constexpr u16 kHeightEdit = 1002;
constexpr u16 kWidthLabel = 1003;
constexpr u16 kHeightLabel = 1004;
constexpr i16 kMapViewId = 0;
constexpr DialogControlResource kMapSizeControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 129, 7, 50, 14, WS_TABSTOP},
    {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 129, 24, 50, 14, WS_TABSTOP},
    {DialogControlKind::kEdit, kWidthEdit, "", 55, 15, 40, 15, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::kStatic, kWidthLabel, "Width (X)", 15, 15, 38, 8, 0},
    {DialogControlKind::kEdit, kHeightEdit, "", 55, 40, 40, 15, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::kStatic, kHeightLabel, "Height (Y)", 15, 40, 38, 8, 0},
};
constexpr DialogResource kMapSizeResource{kMapSizeDialog, "Enter map dimensions.", 0, 0, 186, 95, kDialogStyle, 8,
                                          kMapSizeControls};
const bool kMapSizeRegistered = RegisterDialogResource(kMapSizeResource);

i32 ReadSide(DialogRec* dialog, u16 edit) {
  char text[kNumberChars] = {};
  GetDlgItemText(dialog, edit, text, sizeof text);
  return ReadDecimalSaturated(text);
}

// A side the map can have, questioned when it is large; false keeps the dialog open.
bool AcceptSide(i32 side, const char* name) {
  char text[kNumberChars * 2];
  // The hard limits come first and cannot be confirmed away. A side above kOddMapSide but within
  // them passes only on Yes.
  if (side < kMinMapSide || side > kMaxMapSide) {
    std::snprintf(text, sizeof text, "%d entered for map %s.\nA map is %d to %d hexes.", side, name, kMinMapSide,
                  kMaxMapSide);
    ShowMessageBox(text);
    return false;
  }
  if (side <= kOddMapSide) return true;
  std::snprintf(text, sizeof text, "%d entered for map %s. Is this correct?", side, name);
  return AskMessageBox(text, "Odd settings...", MB_YESNO) == IDYES;
}

// Asks until the answer lies in 0..limit (and is even when asked for).
u16 AskOffset(const char* format, i32 limit, bool even) {
  char prompt[kNumberChars * 2];
  std::snprintf(prompt, sizeof prompt, format, limit);
  // Cancel has no way out of its own: kEnterNumberCancelled is tested like a typed number. The
  // answer is unsigned, so only the upper limit needs a check.
  for (;;) {
    const u16 answer = AskForNumber(prompt);
    if (answer <= limit && (!even || answer % 2 == 0)) return answer;
  }
}

// Where the kept block of one axis comes from and goes to, and how long it is.
struct AxisCopy {
  // At most one of from and to is above 0: growing shifts the target, shrinking shifts the source.
  i32 from = 0;
  i32 to = 0;
  i32 count = 0;
};

AxisCopy ColumnCopy(i32 w0, i32 w1) {
  const i32 d = std::abs(w1 - w0);
  // Only even offsets are taken, so an even column stays even and an odd one odd, which a
  // staggered hex grid needs. With a difference of 1 the only even offset is 0, so nothing is
  // asked.
  const i32 offset = d >= 2 ? AskOffset(w1 > w0 ? "Place old X origin at what new even X (0-%d)"
                                                : "Place new X origin at what old even X (0-%d)?",
                                        d, true)
                            : 0;
  // Growing from 40 to 46 with answer 4 puts old columns 0-39 at 4-43. Shrinking from 46 to 40
  // with answer 4 keeps old columns 4-43.
  if (w1 > w0) return {0, offset, w0};
  return {offset, 0, w1};
}

// Rows may shift by an odd number, so even a difference of 1 is asked about. An offset never
// exceeds the difference, which keeps the block inside both maps.
AxisCopy RowCopy(i32 h0, i32 h1) {
  if (h1 == h0) return {0, 0, h1};
  const i32 d = std::abs(h1 - h0);
  if (h1 > h0) return {0, AskOffset("Place old Y origin at what new Y (0-%d)?", d, false), h0};
  return {AskOffset("Place new Y origin at what old Y (0-%d)?", d, false), 0, h1};
}

// The filler for cells of the new map that no old hex lands on.
HexRec EmptyHex() {
  HexRec hex{};
  hex.name = kNoPlaceName;
  hex.tile = kNoTile;
  hex.owner = kNeutralOwner;
  // Holes must not pass the save check as cities of player 2's nation.
  hex.tileSet = kNoTileSet;
  hex.nation = kNoNation;
  return hex;
}

// The view origin stays inside the new map, as the editor's scroller keeps it.
void ClampEditView() {
  if (gMapEditScreen != nullptr) {
    const i16 at = FindElementById(kMapViewId, gMapEditScreen, gMapEditScreenCount);
    // Run before the limits below are worked out, as they read gViewColumns and gViewRows.
    if (at >= 0) CalcVisibleHexes(&gMapEditScreen[at].view);
  }
  // A map 30 wide with 20 columns in view can start at column 10 at most; a map narrower than the
  // view gives 0, not a negative limit.
  const i32 maxX = std::max(0, gMap.width - static_cast<i32>(gViewColumns));
  const i32 maxY = std::max(0, gMap.height - static_cast<i32>(gViewRows));
  gMap.viewX = static_cast<u16>(std::min<i32>(gMap.viewX, maxX));
  gMap.viewY = static_cast<u16>(std::min<i32>(gMap.viewY, maxY));
  // So is the tactical origin the whole-map view keeps.
  gTacticalViewX = static_cast<u32>(std::min<i64>(gTacticalViewX, maxX));
  // Compared in 64 bits, so that a large unsigned origin does not turn negative and slip past the
  // limit.
  gTacticalViewY = static_cast<u32>(std::min<i64>(gTacticalViewY, maxY));
}

}  // namespace

i32 EnterNumberDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  if (message == WM_INITDIALOG) {
    // The prompt arrives through gScratchText, which AskForNumber fills before it opens the
    // dialog.
    SetDlgItemText(dialog, kPromptText, gScratchText);
    SetDlgItemInt(dialog, kNumberEdit, 0, true);
    // The answer is typed at once, over the "0".
    SetFocus(dialog, kNumberEdit);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(wParam)) {
    case IDOK: {
      char text[kNumberChars] = {};
      GetDlgItemText(dialog, kNumberEdit, text, sizeof text);
      gEnteredNumber = static_cast<u16>(ReadDecimalSaturated(text));
      EndDialog(dialog, 1);
      return 1;
    }
    case IDCANCEL:
      gEnteredNumber = kEnterNumberCancelled;
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

u16 AskForNumber(const char* prompt) {
  (void)kRegistered;
  (void)kMapSizeRegistered;
  CopyText(gScratchText, prompt != nullptr ? prompt : "");
  DialogBoxParam(gInstance, kEnterNumberDialog, nullptr, EnterNumberDialogProc, 0);
  // The dialog's own result is ignored; a cancel shows only in the number returned.
  return gEnteredNumber;
}

i32 MapSizeDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  if (message == WM_INITDIALOG) {
    SetDlgItemInt(dialog, kWidthEdit, gEditMapWidth, true);
    SetDlgItemInt(dialog, kHeightEdit, gEditMapHeight, true);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(wParam)) {
    case IDOK: {
      const i32 width = ReadSide(dialog, kWidthEdit);
      // Returning without EndDialog keeps the dialog open for another try.
      if (!AcceptSide(width, "width")) return 1;
      const i32 height = ReadSide(dialog, kHeightEdit);
      if (!AcceptSide(height, "height")) return 1;
      // Stored only after both sides passed, so a refused height leaves the old width in place
      // too.
      gEditMapWidth = width;
      gEditMapHeight = height;
      EndDialog(dialog, 1);
      return 1;
    }
    case IDCANCEL:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

void ResizeEditMap() {
  const i32 w0 = gMap.width, h0 = gMap.height;
  // Clamped again here, since the wanted size need not have come through the dialog's checks.
  const i32 w1 = std::clamp(gEditMapWidth, kMinMapSide, kMaxMapSide);
  const i32 h1 = std::clamp(gEditMapHeight, kMinMapSide, kMaxMapSide);
  if (w1 == w0 && h1 == h0) return;
  // ColumnCopy treats an equal width as shrinking, so that case is settled here; RowCopy tests for
  // it itself.
  const AxisCopy columns = w1 == w0 ? AxisCopy{0, 0, w1} : ColumnCopy(w0, w1);
  const AxisCopy rows = RowCopy(h0, h1);
  auto* hexes = static_cast<HexRec*>(MemCalloc(static_cast<u32>(w1 * h1), sizeof(HexRec), __LINE__, kModule));
  if (hexes == nullptr) FatalError("Couldn't allocate memory for map.\n");
  const HexRec empty = EmptyHex();
  // Every cell is filled first and the kept block is then copied over it, so what remains is the
  // new border.
  for (i32 i = 0; i < w1 * h1; ++i) hexes[i] = empty;
  for (i32 j = 0; j < rows.count && gMap.hexes != nullptr; ++j) {
    for (i32 i = 0; i < columns.count; ++i) {
      // The two maps have different row lengths: going from 40 to 46 wide with offset 4 and no row
      // shift, old index 40 (column 0, row 1) lands at 46 + 4 = 50.
      hexes[(rows.to + j) * w1 + columns.to + i] = gMap.hexes[(rows.from + j) * w0 + columns.from + i];
    }
  }
  // Freed only now, because the copy above reads from the old block.
  Freemem(gMap.hexes, __LINE__, kModule);
  gMap.hexes = hexes;
  gMap.width = static_cast<u16>(w1);
  gMap.height = static_cast<u16>(h1);
  // Must follow the new width and height, from which the limits are taken.
  ClampEditView();
}

i32 MapEditResize(ElementRec* /*element*/) {
  DialogBoxParam(gInstance, kMapSizeDialog, nullptr, MapSizeDialogProc, 0);
  // Returns at once when the map already has the wanted size.
  ResizeEditMap();
  gRedrawNeeded = 1;
  return 0;
}
