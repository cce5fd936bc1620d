/*
 * Runs a modal one-line text prompt. DlgIn saves the current screen and game mode, switches to its
 * own screen and loops: WaitForInput pumps until a character, OK or a cancel arrives, the loop
 * edits gInputText, and the draw handler paints the text from shared globals. FinishInput then
 * takes the saved entry off the stack and picks the answer. The title, text edges and OK flags are
 * the same globals the message box uses, and DefineDlgInScreen has to run before the first DlgIn.
 */
#include "engine/dlgin.h"

#include <algorithm>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/wndproc.h"

char gInputText[kInputTextSize];
u8 gInputLength = 0;
u16 gInputPixelWidth = 0;
u8 gDlgInDone = 0;
i32 gDlgInNumber = 0;
u16 gSavedGameMode = 0;
u8 gTextInputCancel = 0;
ElementRec* gDlgInScreen = nullptr;
u32 gDlgInScreenCount = 0;

namespace {

constexpr const char* kModule = "dlgin";
constexpr u32 kDlgInElementCount = 3;
constexpr u32 kMaxInputChars = kInputTextSize - 1;
constexpr i32 kFieldLeftInBox = 234;
constexpr i32 kFieldRightInBox = 407;
constexpr i32 kBoxX = 220, kBoxY = 191;
constexpr i32 kTitleBarX = 234, kTitleBarY = 199;
constexpr i32 kTitleBarWidth = 173;
constexpr i32 kTitleMeasureLimit = 211;
constexpr i32 kTitleRightLimit = 407;
constexpr i32 kTallestTitleFont = 15;
constexpr i32 kTypedTextY = 225;
constexpr i32 kOkX = 315, kOkY = 223;
constexpr u32 kEnter = 13;
constexpr u32 kBackspace = 8;

// Frames of dlgin.shp.
constexpr i32 kFrameTitleBar = 0;
constexpr i32 kFrameOkHover = 1;
constexpr i32 kFrameOkPressed = 2;
constexpr i32 kFrameOkNormal = 3;
constexpr i32 kFrameBox = 4;

void DrawDlgInFrame(i32 frame, i32 x, i32 y) { DrawShape(&gScreenView, gDlgInShp, frame, x, y, __LINE__, kModule); }

i32 GlyphWidth(const void* font, u8 c) { return static_cast<i32>(GetGlyphWidth(font, c)); }

bool IsDigit(u32 c) { return c >= '0' && c <= '9'; }

bool IsMaskedYN(i32 flags) { return (flags & kDlgInMasked) != 0; }

// What a typed character shows as: a masked field shows only stars.
u8 ShownChar(i32 flags, u8 c) { return IsMaskedYN(flags) ? static_cast<u8>('*') : c; }

u32 MaxInputChars(i32 flags) { return IsMaskedYN(flags) ? kDlgInMaskedChars : kMaxInputChars; }

// Keeps the program pumping while it waits. The ready flag is cleared on the way out so that the
// next wait does not take the same key twice.
void WaitForInput() {
  while (gTypedCharReady == 0 && gDlgInDone == 0 && gTextInputCancel == 0) PumpForConfirm();
  gTypedCharReady = 0;
}

void* FinishInput(i32 flags, bool cancelled) {
  gDlgInDone = 1;
  gDialogOkHover = 0;
  if (cancelled) {
    // Cleared here, or this cancel would end the next input as well.
    gTextInputCancel = 0;
    // A cancel stays on the screen it finds; only the game mode goes back.
    SetGameMode(PopSavedScreen(false).gameMode);
  } else {
    PopSavedScreen(true);
  }
  if (flags != kDlgInNumber) return gInputText;
  gDlgInNumber = ReadDecimalSaturated(gInputText);
  return &gDlgInNumber;
}

}  // namespace

void* DlgIn(const char* title, i32 flags, const char* initial) {
  std::memset(gInputText, 0, sizeof gInputText);
  gInputPixelWidth = 0;
  gSavedGameMode = static_cast<u16>(GetGameMode());
  // Pushed before the mode changes, because the stack entry records the game mode that FinishInput
  // later puts back.
  PushSavedScreen();
  SetGameMode(kModeTextEntry);
  const void* font = GetCurrentFont();
  if (font == nullptr) FatalError("\nGetCurrentFont () = NULL in dlgin.c DlgIn()\n");
  CopyText(gInputText, initial != nullptr ? initial : "");
  gInputLength = static_cast<u8>(std::strlen(gInputText));
  gInputPixelWidth = 0;
  // An initial text uses up field width just as typed text does. A masked one is measured in
  // stars: 3 characters with a 6-pixel star give 18.
  for (u32 k = 0; k < gInputLength; ++k)
    gInputPixelWidth = static_cast<u16>(gInputPixelWidth + GlyphWidth(font, ShownChar(flags, static_cast<u8>(gInputText[k]))));
  gDialogOkPressed = 0;
  gDialogOkHover = 0;
  gTextColors[1] = gDialogTextColor;
  CopyText(gDialogTitle, title != nullptr ? title : "");
  gDialogTextLeft = static_cast<u16>(gDialogMarginX + kFieldLeftInBox);
  // One 'W' is kept free at the right for the '_' cursor: with no margin and a 10-pixel W the text
  // may run from 234 to 397.
  gDialogTextRight = static_cast<u16>(kFieldRightInBox - (gDialogMarginX + GlyphWidth(font, 'W')));
  // DlgInScreenDraw is not given flags and reads the masking from here.
  gDialogMode = static_cast<u16>(flags);
  switchToScreen(gDlgInScreen, gDlgInScreenCount);
  // FinishInput leaves this at 1; without the reset the first wait would return at once and end
  // the dialog.
  gDlgInDone = 0;
  for (;;) {
    WaitForInput();
    if (gTextInputCancel != 0) return FinishInput(flags, true);
    const u32 c = gTypedChar;
    // After a click on OK gTypedChar may still hold an older key, so the finished flag has to be
    // tested before the character is used.
    if (c == kEnter || gDlgInDone != 0) return FinishInput(flags, false);
    if (c == kBackspace) {
      if (gInputLength == 0) continue;
      const u8 last = static_cast<u8>(gInputText[--gInputLength]);
      gInputText[gInputLength] = '\0';
      gInputPixelWidth = static_cast<u16>(std::max(gInputPixelWidth - GlyphWidth(font, ShownChar(flags, last)), 0));
      RedrawScreen(gCurrentScreen, gCurrentScreenCount);
      continue;
    }
    if (c > 0xFF || (flags == kDlgInNumber && !IsDigit(c))) continue;
    const i32 width = GlyphWidth(font, ShownChar(flags, static_cast<u8>(c)));
    // The field's pixel width alone does not bound the text: glyphs may be 0 wide.
    if (gDialogTextLeft + gInputPixelWidth + width > gDialogTextRight || gInputLength >= MaxInputChars(flags)) continue;
    // No terminator is written: the buffer was zeroed at the start, a backspace puts its zero
    // back, and the limit of 127 characters leaves the last byte alone.
    gInputText[gInputLength++] = static_cast<char>(c);
    gInputPixelWidth = static_cast<u16>(gInputPixelWidth + width);
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  }
}

// noFill on element 0 is what PopSavedScreen recognises a pop-up by. Element 1 is the area that
// reacts to the mouse and Enter, while element 2 only draws the larger button picture around it.
void DefineDlgInScreen() {
  ElementRec* e = AllocateScreen(kDlgInElementCount, __LINE__, kModule);
  for (u32 k = 0; k < kDlgInElementCount; ++k) {
    e[k].noShape = 'Y';
    e[k].noFill = 'Y';
  }
  e[0].id = 0;
  e[0].w = 639;
  e[0].h = 479;
  e[0].onDraw = DlgInScreenDraw;
  e[1].id = 1;
  e[1].x = 336;
  e[1].y = 250;
  e[1].w = 34;
  e[1].h = 27;
  e[1].hotKey = '\r';
  e[1].onLeftDown = DlgInOkPress;
  e[1].onLeftUp = DlgInOkClick;
  e[1].onKey = DlgInOkClick;
  e[1].onEnter = DlgInOkEnter;
  e[1].onLeave = DlgInOkLeave;
  e[2].id = 2;
  e[2].x = kOkX;
  e[2].y = kOkY;
  e[2].w = 107;
  e[2].h = 67;
  e[2].onDraw = DlgInOkDraw;
  gDlgInScreen = e;
  gDlgInScreenCount = kDlgInElementCount;
}

i32 DlgInScreenDraw(ElementRec*) {
  DrawDlgInFrame(kFrameBox, kBoxX, kBoxY);
  DrawDlgInFrame(kFrameTitleBar, kTitleBarX, kTitleBarY);
  SetDialogTextColour(gDialogTextColor);
  const void* font = GetCurrentFont();
  if (font == nullptr) return 0;
  if (gDialogTitle[0] != '\0') {
    const i32 fontHeight = static_cast<i32>(GetFontHeight(font));
    if (fontHeight > kTallestTitleFont) FatalError("\nThe font is too big for title bar DLGIN.C\n");
    i32 width = 0;
    for (const char* c = gDialogTitle; *c != '\0' && width <= kTitleMeasureLimit; ++c)
      width += GlyphWidth(font, static_cast<u8>(*c));
    // A title 73 pixels wide starts at (173 - 73) / 2 + 234 = 284; a font 11 high is moved down by
    // 2 pixels.
    i32 x = (kTitleBarWidth - width) / 2 + kTitleBarX;
    const i32 y = kTitleBarY + (kTallestTitleFont - fontHeight) / 2;
    for (const char* c = gDialogTitle; *c != '\0' && x <= kTitleRightLimit; ++c)
      x += DrawGlyph(&gScreenView, x, y, font, static_cast<u8>(*c), gTextColors);
  }
  i32 x = gDialogTextLeft;
  for (const char* c = gInputText; *c != '\0' && x < gDialogTextRight; ++c)
    x += DrawGlyph(&gScreenView, x, kTypedTextY, font, ShownChar(gDialogMode, static_cast<u8>(*c)), gTextColors);
  DrawGlyph(&gScreenView, x, kTypedTextY, font, '_', gTextColors);
  return 0;
}

i32 DlgInOkDraw(ElementRec*) {
  if (gDialogOkPressed != 0) {
    DrawDlgInFrame(kFrameOkPressed, kOkX, kOkY);
    // The pressed picture lasts for one drawing; the next shows hover or normal again.
    gDialogOkPressed = 0;
  } else if (gDialogOkHover != 0) {
    DrawDlgInFrame(kFrameOkHover, kOkX, kOkY);
  } else {
    DrawDlgInFrame(kFrameOkNormal, kOkX, kOkY);
  }
  return 0;
}

i32 DlgInOkPress(ElementRec*) {
  gDialogOkPressed = 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 DlgInOkEnter(ElementRec*) {
  gDialogOkHover = 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 DlgInOkLeave(ElementRec*) {
  gDialogOkHover = 0;
  gRedrawNeeded = 1;
  return 0;
}

// Only raises the flag; DlgIn's loop does the closing once the pump returns.
i32 DlgInOkClick(ElementRec*) {
  gDlgInDone = 1;
  return 0;
}
