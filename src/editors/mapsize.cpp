#include "editors/mapsize.h"

#include "engine/debuglog.h"
#include "engine/startup.h"
#include "engine/tools.h"
#include "platform/dialogs.h"
#include "platform/window.h"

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
const bool kRegistered = RegisterDialogResource(kEnterNumberResource);

}  // namespace

i32 EnterNumberDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  if (message == WM_INITDIALOG) {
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
  CopyText(gScratchText, prompt != nullptr ? prompt : "");
  DialogBoxParam(gInstance, kEnterNumberDialog, nullptr, EnterNumberDialogProc, 0);
  return gEnteredNumber;
}
