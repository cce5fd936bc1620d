/*
 * Runs a modal dialog that edits player 2's settings in gScenario and gPlayers.
 * RunThirdPlayerDialog opens it, ThirdPlayerDialogProc fills the controls through ShowSettings and
 * passes commands to Command. OK stores the numbers, then the presence and hostility ticks; a
 * number out of range leaves its old setting in place. The buttons for transports, nations and the
 * AI bucket close the dialog without storing the boxes and leave in gThirdPlayerEditMode which
 * editor is wanted next.
 */
#include "editors/thirdplayer.h"

#include <cstring>

#include "editors/scenedit_state.h"
#include "engine/debuglog.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "world/scenario_state.h"
#include "world/units_state.h"

namespace {

constexpr u32 kThirdPlayer = 2;
constexpr u32 kAxis = 0, kAllies = 1;

constexpr u16 kEnable = 1117, kDormant = 1120, kHostileAxis = 1122, kHostileAllies = 1123, kHostileNeither = 1124;
constexpr u16 kPrestige = 1105, kStance = 1107, kReinforcements = 1106, kAiBucket = 1110, kSetNations = 1116;
constexpr u16 kPointsLost = 1111, kUnitsLeft = 1112, kHexesLeft = 1113, kSeaTransports = 1108, kAirTransports = 1109;
constexpr u16 kPickSea = 1118, kPickAir = 1119;

// What a typed number may be, as the create-scenario screen's own fields take them.
constexpr i32 kPrestigeLimit = 20000;          // below
// Shared by two counts: the room left for reinforcements shrinks as the player's auxSlots grows.
constexpr i32 kAuxiliarySlotLimit = 120;       // auxiliaries plus reinforcements stay below
constexpr i32 kTransportLimit = 100;           // at most
constexpr i32 kPointsLostLimit = 99999;        // at most: five digits
constexpr i32 kHexesLeftLimit = 255;           // at most: the byte
constexpr i32 kUnitsLeftLimit = 9999;          // at most: four digits
// Stances the button steps through; StanceName has its own, separate bounds for what it can show.
constexpr u8 kStanceCount = 2;

using Kind = DialogControlKind;
constexpr u32 kStop = WS_TABSTOP;
constexpr u32 kBox = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DialogControlResource kThirdPlayerControls[] = {
    {Kind::kCheckBox, kEnable, "Enable 3rd Player", 19, 20, 71, 10, kStop},
    {Kind::kCheckBox, kDormant, "Dormant", 19, 31, 43, 10, kStop},
    {Kind::kCheckBox, kHostileAxis, "Axis", 112, 23, 29, 10, kStop | WS_GROUP},
    {Kind::kCheckBox, kHostileAllies, "Allies", 112, 33, 32, 10, kStop | WS_GROUP},
    {Kind::kCheckBox, kHostileNeither, "Neither", 112, 42, 39, 10, kStop | WS_GROUP},
    {Kind::kEdit, kPrestige, "", 99, 83, 40, 14, kBox},
    {Kind::kPushButton, kStance, "", 99, 104, 50, 14, kStop},
    {Kind::kEdit, kReinforcements, "", 100, 124, 40, 14, kBox},
    {Kind::kPushButton, kAiBucket, "AI Bucket", 42, 150, 50, 14, kStop},
    {Kind::kPushButton, kSetNations, "SetNations", 42, 167, 50, 14, kStop},
    {Kind::kEdit, kPointsLost, "", 298, 70, 40, 14, kBox},
    {Kind::kEdit, kUnitsLeft, "", 299, 87, 40, 14, kBox},
    {Kind::kEdit, kHexesLeft, "", 299, 106, 40, 14, kBox},
    {Kind::kEdit, kSeaTransports, "", 270, 149, 40, 14, kBox},
    {Kind::kEdit, kAirTransports, "", 270, 175, 40, 14, kBox},
    {Kind::kPushButton, kPickSea, "Pick Sea Trans", 316, 149, 50, 14, kStop},
    {Kind::kPushButton, kPickAir, "Pick AirTrans", 316, 174, 50, 14, kStop},
    {Kind::kDefPushButton, IDOK, "OK", 339, 7, 50, 14, kStop},
    {Kind::kPushButton, IDCANCEL, "Cancel", 339, 31, 50, 14, kStop},
    {Kind::kGroupBox, kNoControlId, "3rd Player Activity Table", 13, 7, 166, 50, 0},
    {Kind::kStatic, kNoControlId, "Hostile Towards...", 109, 14, 58, 8, 0},
    {Kind::kGroupBox, kNoControlId, "Generic Player Info", 25, 74, 145, 119, 0},
    {Kind::kStatic, kNoControlId, "Prestige", 44, 86, 26, 8, 0},
    {Kind::kStatic, kNoControlId, "Stance", 42, 107, 24, 8, 0},
    {Kind::kStatic, kNoControlId, "Reinforcements", 41, 127, 50, 8, 0},
    {Kind::kGroupBox, kNoControlId, "Victory Conditions", 212, 59, 142, 73, 0},
    {Kind::kStatic, kNoControlId, "Vic Con Pts Lost", 220, 70, 53, 8, 0},
    {Kind::kStatic, kNoControlId, "Vic Units Left", 220, 89, 59, 8, 0},
    {Kind::kStatic, kNoControlId, "Vic Con Hexes Left", 220, 110, 62, 8, 0},
    {Kind::kGroupBox, kNoControlId, "Transports", 210, 139, 164, 61, 0},
    {Kind::kStatic, kNoControlId, "Trans Max Sea", 212, 150, 49, 8, 0},
    {Kind::kStatic, kNoControlId, "Trans Max air", 212, 177, 44, 8, 0},
};
constexpr DialogResource kThirdPlayerResource{kThirdPlayerDialog, "3rd Player", 0, 0, 404, 207,
                                              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 8,
                                              kThirdPlayerControls};
// Initialising this constant registers the layout, so the dialog is known by its id before
// RunThirdPlayerDialog asks for it.
const bool kRegistered = RegisterDialogResource(kThirdPlayerResource);

PlayerRec& ThirdPlayer() { return gPlayers[kThirdPlayer]; }

// The stance's name; a stance past the table shows nothing.
const char* StanceName(u8 stance) {
  // Two bounds apply: the size of the name array and the number of names counted in
  // gStanceNameCount. The entry itself may still be null, which the next line turns into an empty
  // text.
  if (stance >= kStanceNameSlots || static_cast<i32>(stance) >= gStanceNameCount) return "";
  return gStanceNames[stance] != nullptr ? gStanceNames[stance] : "";
}

void ShowSettings(DialogRec* d) {
  SetDlgItemInt(d, kPrestige, gScenario.startPrestige[kThirdPlayer], true);
  SetDlgItemInt(d, kReinforcements, gScenario.reinforcements[kThirdPlayer], true);
  SetDlgItemInt(d, kSeaTransports, gScenario.seaTransports[kThirdPlayer], true);
  SetDlgItemInt(d, kAirTransports, gScenario.airTransports[kThirdPlayer], true);
  SetDlgItemInt(d, kPointsLost, static_cast<i32>(gScenario.lossLimit[kThirdPlayer]), true);
  SetDlgItemInt(d, kUnitsLeft, gScenario.minUnits[kThirdPlayer], true);
  SetDlgItemInt(d, kHexesLeft, gScenario.minVictoryHexes[kThirdPlayer], true);
  // Dormant is looked at just for a player who is in the game; for an absent one neither box is
  // set here.
  if (IsPlayerInGameYN(kThirdPlayer)) {
    DebugPrint("3rd player is ACTIVE.\n");
    CheckDlgButton(d, kEnable, BST_CHECKED);
    CheckDlgButton(d, kDormant, ThirdPlayer().state == kPlayerDormant ? BST_CHECKED : BST_UNCHECKED);
  } else {
    DebugPrint("3rd player is INACTIVE.\n");
  }
  SetDlgItemText(d, kStance, StanceName(ThirdPlayer().stance));
  // Each side from its own entry, so a player hostile to both opens with both ticked.
  const bool axis = ThirdPlayer().hostile[kAxis] != 0;
  const bool allies = ThirdPlayer().hostile[kAllies] != 0;
  CheckDlgButton(d, kHostileAxis, axis ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(d, kHostileAllies, allies ? BST_CHECKED : BST_UNCHECKED);
  // Neither is worked out from the other two entries and has no field of its own, which is why
  // StorePresence does not read it.
  CheckDlgButton(d, kHostileNeither, !axis && !allies ? BST_CHECKED : BST_UNCHECKED);
}

// The box's number when it is one the field takes; a refused box keeps its setting.
bool ReadBox(DialogRec* d, u16 id, i32 low, i32 high, i32* out) {
  const i32 n = GetDlgItemInt(d, id, nullptr, true);
  // Both ends are inclusive, so a limit meant as "below" is passed less one: prestige takes 0 to
  // 19999. On refusal out is left alone, and callers must use it only after true.
  if (n < low || n > high) return false;
  *out = n;
  return true;
}

// Each box is judged by itself, so one refused number does not stop the others from being stored.
// The upper limits also keep each value within the type it is cast to, such as 255 for the u8 hex
// count.
void StoreNumbers(DialogRec* d) {
  i32 n = 0;
  if (ReadBox(d, kPrestige, 0, kPrestigeLimit - 1, &n)) gScenario.startPrestige[kThirdPlayer] = static_cast<u16>(n);
  // The top of the range depends on the slots in use: with 30 auxiliaries it is 120 - 1 - 30 = 89,
  // for a total of 119. From 119 auxiliaries up the range is empty and the old count stays. Zero
  // is refused too.
  if (ReadBox(d, kReinforcements, 1, kAuxiliarySlotLimit - 1 - ThirdPlayer().auxSlots, &n)) {
    gScenario.reinforcements[kThirdPlayer] = static_cast<u8>(n);
  }
  if (ReadBox(d, kSeaTransports, 0, kTransportLimit, &n)) gScenario.seaTransports[kThirdPlayer] = static_cast<u8>(n);
  if (ReadBox(d, kAirTransports, 0, kTransportLimit, &n)) gScenario.airTransports[kThirdPlayer] = static_cast<u8>(n);
  if (ReadBox(d, kPointsLost, 0, kPointsLostLimit, &n)) gScenario.lossLimit[kThirdPlayer] = static_cast<u32>(n);
  if (ReadBox(d, kUnitsLeft, 0, kUnitsLeftLimit, &n)) gScenario.minUnits[kThirdPlayer] = static_cast<u16>(n);
  if (ReadBox(d, kHexesLeft, 0, kHexesLeftLimit, &n)) gScenario.minVictoryHexes[kThirdPlayer] = static_cast<u8>(n);
}

void StorePresence(DialogRec* d) {
  const bool enabled = IsDlgButtonChecked(d, kEnable) == BST_CHECKED;
  const bool dormant = IsDlgButtonChecked(d, kDormant) == BST_CHECKED;
  // Dormant counts only together with Enable; ticked alone it falls through to the last branch and
  // the player is stored as absent.
  if (enabled && dormant) {
    ThirdPlayer().state = kPlayerDormant;
    DebugPrint("You have 3rd player DORMAN\n");
  } else if (enabled) {
    ThirdPlayer().state = kPlayerActive;
    DebugPrint("You have 3rd player ON\n");
  } else {
    ThirdPlayer().state = kPlayerAbsent;
    DebugPrint("You have 3rd player OFF\n");
  }
  // Clearing the whole array first means an unticked side ends at 0, and so does any entry other
  // than the two sides. With neither side ticked, all stay 0.
  std::memset(ThirdPlayer().hostile, 0, sizeof ThirdPlayer().hostile);
  if (IsDlgButtonChecked(d, kHostileAxis) == BST_CHECKED) ThirdPlayer().hostile[kAxis] = 1;
  if (IsDlgButtonChecked(d, kHostileAllies) == BST_CHECKED) ThirdPlayer().hostile[kAllies] = 1;
}

// A sub-screen button: the boxes are not read.
i32 CloseFor(DialogRec* d, u8 mode) {
  // The mode is left in a global because the dialog's result is 1 for OK and for each sub-screen
  // button alike.
  gThirdPlayerEditMode = mode;
  EndDialog(d, 1);
  return 1;
}

i32 Command(DialogRec* d, u16 id) {
  switch (id) {
    case kPickSea: return CloseFor(d, kThirdPlayerEditSeaTransport);
    case kPickAir: return CloseFor(d, kThirdPlayerEditAirTransport);
    case kSetNations: return CloseFor(d, kThirdPlayerEditNations);
    case kAiBucket: return CloseFor(d, kThirdPlayerEditPrestige);
    case kStance: {
      u8& stance = ThirdPlayer().stance;
      // Steps 0 to 1 and back to 0; a stored stance of 2 or more also goes to 0. The reference
      // writes straight into the player record, so the change is made on the click and does not
      // wait for OK.
      stance = stance + 1 >= kStanceCount ? 0 : stance + 1;
      SetDlgItemText(d, kStance, StanceName(stance));
      return 1;
    }
    case IDOK:
      // Numbers and ticks must be read before CloseFor ends the dialog that holds them.
      StoreNumbers(d);
      StorePresence(d);
      return CloseFor(d, kThirdPlayerEditNothing);
    case IDCANCEL:
      // Resets the mode as well, so a sub-screen chosen earlier is not taken up again after a
      // cancel.
      gThirdPlayerEditMode = kThirdPlayerEditNothing;
      EndDialog(d, 0);
      return 1;
    default: return 0;  // the boxes tick themselves
  }
}

}  // namespace

// Returns 1 for a message it has handled and 0 to leave it to the dialog's default handling. The
// control id is the low word of wParam; the high word, the notification code, is not looked at.
i32 ThirdPlayerDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  switch (message) {
    case WM_INITDIALOG:
      ShowSettings(dialog);
      return 1;
    case WM_COMMAND: return Command(dialog, LOWORD(wParam));
    default: return 0;
  }
}

// Returns 1 after OK or a sub-screen button and 0 after Cancel; gThirdPlayerEditMode tells the
// first two apart. ShowCursor keeps a count, so the call before the dialog and the one after it
// must stay paired.
i32 RunThirdPlayerDialog() {
  (void)kRegistered;
  ShowCursor(true);
  const i32 result = DialogBoxParam(gInstance, kThirdPlayerDialog, nullptr, ThirdPlayerDialogProc, 0);
  ShowCursor(false);
  return result;
}
