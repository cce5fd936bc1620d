// The message box: a title and a formatted message, word-wrapped with colour codes into a fixed
// box in the middle of the screen, scrolled line by line, closed with OK or Enter.
//
// Also the stack of screens the modal dialogs return to, shared with the Yes/No and text-input
// dialogs: a dialog opened while another waits (a network message shown during a question)
// returns to the dialog below it instead of taking its slot.
#pragma once

#include <cstdarg>

#include "engine/types.h"

inline constexpr u32 kDialogTitleSize = 160;
inline constexpr u32 kDlgOutTextSize = 8192;
inline constexpr u32 kDlgOutMaxLines = 32;
inline constexpr u32 kDlgOutLineSize = 128;  // 127 characters and the terminator

// Mode bits of the box.
inline constexpr u16 kDlgOutCentre = 1;
inline constexpr u16 kDlgOutRightAlign = 4;
inline constexpr u16 kDlgOutHardBreak = 8;

// The margins the text area keeps inside the box.
inline constexpr i32 gDialogMarginX = 10;
inline constexpr i32 gDialogMarginY = 1;

// One wrapped line of the message.
struct DlgOutLineRec {
  char chars[kDlgOutLineSize];   // zero-terminated
  u8 colours[kDlgOutLineSize];   // palette colour of each character
  u16 width;                     // sum of the glyph widths
};

// The width of every glyph of a font, so the wrapping can run on any font.
struct GlyphWidthsRec {
  i32 widths[256];
};

extern char gDialogTitle[kDialogTitleSize];  // title of the open box or text input; "" for none
extern char gDlgOutText[kDlgOutTextSize];    // the formatted message
extern u16 gDialogMode;                      // mode bits of the box, or the text input's flags
extern DlgOutLineRec gDlgOutLines[kDlgOutMaxLines];  // the wrapped message
extern u8 gDlgOutLineCount;     // lines in gDlgOutLines
extern u8 gDlgOutVisibleLines;  // lines the text area shows at once
extern u8 gDlgOutScrollsYN;     // more lines than fit: the arrows work
extern u8 gDlgOutFirstLine;     // first line shown
extern u8 gDlgOutLineHeight;    // font height + 8
extern u16 gDialogTextLeft;     // text area of the box, or the text input's field
extern u16 gDialogTextRight;
extern u16 gDlgOutTextTop;
extern u16 gDlgOutTextBottom;
extern u8 gDialogOkPressed;     // the OK button shows pressed for one drawing
extern u8 gDialogOkHover;       // the pointer is on OK
extern u8 gDialogTextColor;     // colour of dialog texts, and of a message after "@*"

// ---- Wrapping, as pure functions of the text and the glyph widths ----

// Lays text out into at most capacity lines between left and right (screen x, inclusive) and
// returns the line count (at least 1). Tabs in the text become spaces in place. Sets
// *unwrappable when a word wider than the area had to be cut at the edge.
u8 WrapDlgOutLines(unsigned char* text, i32 left, i32 right, u16 mode, const GlyphWidthsRec& glyphs,
                   u8 textColour, DlgOutLineRec* lines, u32 capacity, bool* unwrappable);

// The length of the colour code at text (0 when there is none) and the colour it sets.
u32 ReadColourCode(const unsigned char* text, u8 textColour, u8* colour);

// How many lines of lineHeight fit from top, for a font of fontHeight.
u8 DlgOutVisibleLineCount(i32 fontHeight, i32 top, i32 lineHeight);
// The scroll thumb's y for the first shown line.
i32 DlgOutThumbY(i32 lineCount, i32 visibleLines, i32 firstLine);
// The x where a line of the given width starts, by the mode bits.
i32 DlgOutLineX(u16 mode, i32 left, i32 right, i32 width);
// The y of the first line of a box that does not scroll: the block centred vertically.
i32 DlgOutCentredTop(i32 top, i32 bottom, i32 lineCount, i32 lineHeight);

// The message as it stands (no formatting), cut to the buffer.
void SetDlgOutText(const char* text);
// The message formatted, cut to the buffer.
void FormatDlgOutText(const char* format, std::va_list args);

// ---- The box on screen ----

struct ElementRec;

// One screen a modal dialog returns to, with the game mode in force when it opened.
struct SavedScreenRec {
  ElementRec* screen;
  u32 count;
  u32 gameMode;
};
inline constexpr u32 kSavedScreenDepth = 8;

extern ElementRec* gDlgOutScreen;  // the box's screen, built at start-up
extern u32 gDlgOutScreenCount;
extern SavedScreenRec gSavedScreens[kSavedScreenDepth];  // innermost last
extern u32 gSavedScreenDepth;

// Remembers the current screen, its count and the game mode for the dialog about to open.
void PushSavedScreen();
// Forgets the innermost remembered screen; with switchBack, returns to it (redrawing the screens
// under it first when it is itself a pop-up) and restores its game mode.
SavedScreenRec PopSavedScreen(bool switchBack);

// Shows the message and waits for OK or Enter; always 0. A text given without arguments is shown
// as it stands ('%' included); with arguments it is a printf format.
int DlgOut(const char* title, i32 mode, const char* text);
int DlgOutFormatted(const char* title, i32 mode, const char* format, ...) __attribute__((format(printf, 3, 4)));
template <typename... Args>
  requires(sizeof...(Args) > 0)
int DlgOut(const char* title, i32 mode, const char* format, Args... args) {
  return DlgOutFormatted(title, mode, format, args...);
}

// Lays gDlgOutText out for the current font (logs a word that had to be cut).
u8 WrapDlgOutText(char* text, i32 left, i32 right, u16 mode);
void DlgOutFillRect(i32 x0, i32 y0, i32 x1, i32 y1, u8 colour);
// Sets the text colours of the dialogs' glyph-by-glyph drawing: letters and shade in colour.
void SetDialogTextColour(u8 colour);
void DefineDlgOutScreen();

i32 DlgOutScreenDraw(ElementRec* element);
i32 DlgOutOkDraw(ElementRec* element);
i32 DlgOutOkPress(ElementRec* element);
i32 DlgOutOkEnter(ElementRec* element);
i32 DlgOutOkLeave(ElementRec* element);
i32 DlgOutOkClick(ElementRec* element);
i32 DlgOutScrollUpClick(ElementRec* element);
i32 DlgOutScrollDownClick(ElementRec* element);
