// The text-input dialog: one line of text, or a number, typed under a title.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kInputTextSize = 128;  // 127 characters and the terminator
// DlgIn's flags: digits only, and the answer is a pointer to the number.
inline constexpr i32 kDlgInNumber = 4;
inline constexpr i32 kDlgInText = 8;
// Added to kDlgInText: every character shows as '*' and at most kDlgInMaskedChars are taken.
inline constexpr i32 kDlgInMasked = 16;
inline constexpr u32 kDlgInMaskedChars = 19;

extern char gInputText[kInputTextSize];  // the text being typed; shared with the field editors
extern u8 gInputLength;                  // characters in gInputText
extern u16 gInputPixelWidth;             // width of the typed text in the current font
extern u8 gDlgInDone;                    // the input is finished (OK, Enter or a cancel)
extern i32 gDlgInNumber;                 // the number of number mode
extern u16 gSavedGameMode;               // the game mode in force when the input began
extern u8 gTextInputCancel;              // set by network play to end the open text input
extern ElementRec* gDlgInScreen;         // the dialog's screen, built at start-up
extern u32 gDlgInScreenCount;

// Asks for a line under title, starting from initial (null for none). The answer is gInputText,
// or with flags kDlgInNumber gDlgInNumber; both stay valid until the next input.
void* DlgIn(const char* title, i32 flags, const char* initial);

void DefineDlgInScreen();
i32 DlgInScreenDraw(ElementRec* element);
i32 DlgInOkDraw(ElementRec* element);
i32 DlgInOkPress(ElementRec* element);
i32 DlgInOkEnter(ElementRec* element);
i32 DlgInOkLeave(ElementRec* element);
i32 DlgInOkClick(ElementRec* element);
