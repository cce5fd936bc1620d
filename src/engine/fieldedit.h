// Typing into the screen itself: a number or a line of text edited in place over a shape frame,
// and the multi-line text dialog of the scenario editor.
#pragma once

#include <cstdint>

#include "engine/types.h"

struct DialogRec;
struct ViewportRec;

inline constexpr u32 kEditTextResultSize = 1024;
inline constexpr u32 kEditTextTemplateSize = 2048;

// What the in-place editors answer when the input was ended from elsewhere (gDlgInDone).
inline const std::uintptr_t kFieldEndedElsewhere = 1;

extern i32 gEditedNumber;  // the number EditNumberField answers with
extern char gEditTextInitial[kEditTextResultSize];  // the multi-line dialog's initial text
extern char gEditTextCaption[kEditTextResultSize];  // its caption
extern char* gEditTextResult;   // the text the dialog hands back; null when it was cancelled
extern u8 gEditOkPressed;
extern u8 gEditCancelPressed;
extern u32 gWin32DialogOpen;    // one of the program's dialogs is open: no second one opens

// Edits a number in frame `frame` of shapes drawn at (x, y): &gEditedNumber on Enter; null on
// Escape (the old text shown again) or when the frame is too small; kFieldEndedElsewhere.
i32* EditNumberField(const void* shapes, i32 frame, i32 x, i32 y, const i32* value, u32 maxDigits);
// Edits a line of text the same way: gInputText on Enter or a network cancel; text itself when
// the frame is too small; kFieldEndedElsewhere.
const char* EditTextField(const void* shapes, i32 frame, i32 x, i32 y, const char* text, u32 maxLength);
// The multi-line dialog: the length of the text written to out (which holds maxLength + 1
// bytes); 0 when cancelled (out unchanged) or when another dialog is open.
u32 EditTextDialog(void* owner, const char* caption, const char* initial, char* out, u32 maxLength);
i32 EditTextDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// address rounded up to a multiple of 4.
u8* AlignDword(u8* address);
// Writes the multi-line dialog's template into block (kEditTextTemplateSize bytes); its size.
u32 BuildEditTextTemplate(u8* block, u32 baseUnits);

// Points the dialogs of platform/dialogs at a frame and a font (null view: they draw nothing;
// null font: the game's current font).
void SetDialogCanvasOn(ViewportRec* view, const void* font, void (*copyToDisplay)(i32, i32, i32, i32),
                       u8 (*nearestColour)(u32));
// The dialogs draw into the game's off-screen frame in its current font and copy to the display;
// a closed file dialog requests a redraw.
void UseGameDialogCanvas();
