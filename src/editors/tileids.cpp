/*
 * Lets the user pick a terrain for tagging palette tiles and writes the tagged palettes out as
 * .tnm files. MapEditIdTiles opens the dialog; its procedure stores the picked row in gIdTerrain,
 * and the dialog's result decides whether the editor goes on in ID mode or back to laying tiles.
 * While ID mode lasts, clicks on the palette put gIdTerrain into its cells. The files are offered
 * for saving after "Apply to all" and after "Stop IDing Tiles".
 */
#include "editors/tileids.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editors/mapedit_state.h"
#include "editors/tilepalette.h"
#include "engine/debuglog.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"
#include "world/mapfile.h"

namespace {

constexpr u16 kTerrainList = 1012;
constexpr u16 kApplyToAll = 1013;
constexpr u16 kStopIding = 1014;
constexpr u32 kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DialogControlResource kControls[] = {
    {DialogControlKind::kDefPushButton, IDOK, "OK", 129, 7, 50, 14, WS_TABSTOP},
    {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 129, 24, 50, 14, WS_TABSTOP},
    {DialogControlKind::kListBox, kTerrainList, "", 20, 10, 70, 185, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
    {DialogControlKind::kPushButton, kStopIding, "Stop IDing Tiles", 125, 45, 55, 14, WS_TABSTOP},
    {DialogControlKind::kCheckBox, kApplyToAll, "Apply to all", 135, 180, 50, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
};
constexpr DialogResource kResource{kChooseTileIdDialog, "Choose Tile Id", 0, 0, 186, 206, kDialogStyle, 8, kControls};
const bool kRegistered = RegisterDialogResource(kResource);

constexpr u32 kMessageSize = 512;

// The list box has no LBS_SORT, so rows stay in the order added and a row's index is its terrain
// number, which TakeChosenTerrain relies on.
void InitTerrainList(DialogRec* d) {
  const i32 names = std::clamp<i32>(gTerrainNameCount, 0, kTerrainCount);
  for (i32 t = 0; t < names; ++t) {
    SendDlgItemMessage(d, kTerrainList, LB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(gTerrainNames[t]));
  }
  SendDlgItemMessage(d, kTerrainList, LB_SETCURSEL, gIdTerrain, 0);
}

// OK with no terrain chosen keeps the last one: 255 would index past every terrain table.
void TakeChosenTerrain(DialogRec* d) {
  const std::intptr_t item = SendDlgItemMessage(d, kTerrainList, LB_GETCURSEL, 0, 0);
  if (item >= 0 && item < kTerrainCount) gIdTerrain = static_cast<u8>(item);
}

}  // namespace

// The count goes out low byte first, as ApplyTerrainIds reads it: 300 tiles give the bytes 0x2C
// and 0x01, then 300 records. Unused cells at the end of the palette's last row are left out, and
// a set without a palette gives a count of 0 and no records.
std::string TerrainIdFileBytes(u32 set) {
  const MapRec& palette = gTilePaletteMaps[set];
  const u32 cells = u32{palette.width} * palette.height;
  const u32 count = std::min<u32>(gTileSets[set].tacticalCount & 0xFFFF, palette.hexes != nullptr ? cells : 0);
  std::string bytes;
  bytes.push_back(static_cast<char>(count & 0xFF));
  bytes.push_back(static_cast<char>(count >> 8));
  bytes.append(reinterpret_cast<const char*>(palette.hexes), count * sizeof(HexRec));
  return bytes;
}

bool SaveTerrainIdFiles() {
  if (AskMessageBox("Would you like to save all tile terrain ID files?", "Save Terrain ID's", MB_YESNO) != IDYES)
    return false;
  std::string unwritten;
  for (u32 set = 0; set < gTileFilesLoaded && set < kTileSetNameCapacity; ++set) {
    const std::string name = std::string(gTileSetNames[set] != nullptr ? gTileSetNames[set] : "") + ".tnm";
    const std::string bytes = TerrainIdFileBytes(set);
    // A set that fails is noted and the loop goes on, so one bad name or write does not keep the
    // other sets from being saved.
    if (!IsSafeFileName(name) || !WriteGameFileAtomic(name.c_str(), bytes.data(), bytes.size())) {
      DebugPrint("Unable to save %s.\n", name.c_str());
      unwritten += (unwritten.empty() ? "" : ", ") + name;
      continue;
    }
    DebugPrint("Saved out %s (with %d tiles.)\n", name.c_str(), static_cast<int>((bytes.size() - 2) / sizeof(HexRec)));
  }
  if (unwritten.empty()) {
    ShowMessageBox("All .TNM files saved in current working directory.\nMake sure to incorporate them into VLX file.\n");
    return true;
  }
  char message[kMessageSize];
  std::snprintf(message, sizeof message, "These .TNM files could not be saved:\n%s", unwritten.c_str());
  ShowMessageBox(message);
  return false;
}

i32 ChooseTileIdDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  if (message == WM_INITDIALOG) {
    InitTerrainList(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(wParam)) {
    case IDOK:
      TakeChosenTerrain(dialog);
      gMapEditMode = kMapEditIdTiles;
      if (IsDlgButtonChecked(dialog, kApplyToAll) != 0) {
        // The order matters: the terrain is taken from the list first, then put on every cell of
        // the shown set, and only then are the files written. Closing with 0 makes MapEditIdTiles
        // return to laying tiles.
        IdAllTiles();
        SaveTerrainIdFiles();
        EndDialog(dialog, 0);
      } else {
        EndDialog(dialog, 1);
      }
      return 1;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return 1;
    case kStopIding:
      gMapEditMode = kMapEditLayTiles;
      SaveTerrainIdFiles();
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

i32 MapEditIdTiles(ElementRec* /*element*/) {
  (void)kRegistered;
  const i32 result = DialogBoxParam(gInstance, kChooseTileIdDialog, nullptr, ChooseTileIdDialogProc, 0);
  // This overrides whatever mode the dialog procedure set: any result but 1 ends ID mode, so
  // Cancel ends it too.
  gMapEditMode = result == 1 ? kMapEditIdTiles : kMapEditLayTiles;
  gRedrawNeeded = 1;
  return 0;
}
