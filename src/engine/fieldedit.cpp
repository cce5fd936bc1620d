/*
 * Runs two kinds of text entry drawn with the game's own shapes and fonts. The in-place editors
 * keep their text in the shared input buffer with its length and pixel width, and loop over
 * waiting for a key, changing the buffer and redrawing the field. The multi-line dialog is a modal
 * Windows dialog built from a template in memory; its procedure paints the panel, tracks the two
 * buttons and passes its result through globals. The last part supplies the drawing callbacks for
 * the platform dialogs, which must be installed before a dialog opens.
 */
#include "engine/fieldedit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "engine/wndproc.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/window.h"

i32 gEditedNumber = 0;
// The dialog is opened with a zero init parameter, so its procedure gets the initial text and the
// caption from these two buffers.
char gEditTextInitial[kEditTextResultSize];
char gEditTextCaption[kEditTextResultSize];
char* gEditTextResult = nullptr;
u8 gEditOkPressed = 0;
u8 gEditCancelPressed = 0;
u32 gWin32DialogOpen = 0;

namespace {

// One byte of the input buffer is kept for the terminator.
constexpr u32 kMaxInputChars = kInputTextSize - 1;
constexpr u32 kEnter = 13;
constexpr u32 kEscape = 27;
constexpr u32 kBackspace = 8;
// Lies above kLastCharacter, so it cannot be mistaken for a typed character.
constexpr u32 kLeftArrowCode = 0x2025;
constexpr u32 kFirstPrintable = 32;
constexpr u32 kLastCharacter = 255;
constexpr u32 kNoMemoryText = 19;

// The multi-line dialog: its place, its one control and the pictures it draws.
constexpr i32 kEditControlId = 300;
// Pixels are multiplied in advance by 4 across and 8 down, because a dialog unit is a quarter of
// the horizontal base unit and an eighth of the vertical one. Dividing by the base units then
// gives dialog units.
constexpr u32 kDialogX = 160 * 4, kDialogY = 120 * 8, kDialogW = 322 * 4, kDialogH = 244 * 8;
constexpr u32 kControlX = 30 * 4, kControlY = 45 * 8, kControlW = 263 * 4, kControlH = 135 * 8;
constexpr i32 kPanelX = 160, kPanelY = 120;
constexpr i32 kCaptionBarX = 184, kCaptionBarY = 141;
constexpr i32 kCaptionX = 190, kCaptionY = 146;
constexpr i32 kOkX = 320, kCancelX = 400, kButtonY = 308;
// Hit areas are relative to the dialog, while the drawing positions are on the screen: 308 - 120 =
// 188 down, 320 - 160 = 160 across for OK and 400 - 160 = 240 for Cancel. Moving the panel or a
// button means changing both sets.
constexpr i32 kButtonTop = 188, kButtonBottom = 220;
constexpr i32 kOkLeft = 160, kOkRight = 192, kCancelLeft = 240, kCancelRight = 272;
constexpr i32 kStripTop = 307, kStripBottom = 341;
constexpr i32 kOkNormal = 45, kOkPressedFrame = 44, kCancelNormal = 55, kCancelPressedFrame = 54;
constexpr i32 kOwnerDrawnOk = 100, kOwnerDrawnCancel = 200;
constexpr const char* kModule = "fieldedit";

// The field an in-place editor types into: frame `frame` of shapes drawn at (x, y).
struct FieldRec {
  const void* shapes;
  i32 frame;
  i32 x, y, w, h;
};

FieldRec FieldOf(const void* shapes, i32 frame, i32 x, i32 y) {
  return {shapes, frame, x, y, static_cast<i32>(GetShapeWidth(shapes, frame)),
          static_cast<i32>(GetShapeHeight(shapes, frame))};
}

i32 GlyphWidth(u8 c) { return static_cast<i32>(GetGlyphWidth(GetCurrentFont(), c)); }

// Null counts as empty text. The pixel width includes the caret from the start, and Append and
// RemoveLast keep it that way by adding or taking off one glyph.
void SetInputText(const char* text) {
  CopyText(gInputText, text != nullptr ? text : "");
  gInputLength = static_cast<u8>(std::strlen(gInputText));
  gInputPixelWidth = static_cast<u16>(GetTextWidth(gInputText) + GlyphWidth('_'));
}

// Shows the field with the text and its caret centred; false (logged) when the text does not fit.
bool DrawField(const FieldRec& f) {
  // Drawing the shape again wipes the previous text and caret.
  BlitShape(&gScreenView, f.shapes, f.frame, f.x, f.y);
  const void* font = GetCurrentFont();
  const i32 top = f.y + (f.h - static_cast<i32>(GetFontHeight(font))) / 2;
  // In a field 100 wide with 60 pixels of text and caret, the text starts 20 pixels in and the
  // caret ends 20 pixels before the right edge.
  const i32 left = f.x + (f.w - gInputPixelWidth) / 2;
  if (top < f.y || left < f.x) {
    DebugPrint("Too little room for input to be drawn!\n");
    return false;
  }
  gTextColors[0] = gDialogTextColor;
  gTextColors[1] = kGlyphTransparent;
  gTextColors[kGlyphTransparent] = kGlyphTransparent;
  DrawString(&gScreenView, left, top, font, gInputText, gTextColors);
  DrawGlyph(&gScreenView, left + gInputPixelWidth - GlyphWidth('_'), top, font, '_', gTextColors);
  OffscreenToPrimary(f.x, f.y, f.x + f.w, f.y + f.h);
  return true;
}

u32 BeginFieldEdit() {
  gInputPixelWidth = 0;
  // Cleared so that an end requested during an earlier edit does not stop this one at once.
  gDlgInDone = 0;
  const u32 saved = GetGameMode();
  gSavedGameMode = static_cast<u16>(saved);
  SetGameMode(kModeTextEntry);
  return saved;
}

// Pumps messages until a key arrives. Clearing the ready flag consumes the key, but its code stays
// in gTypedChar. After a cancel that code may be an old one, so the caller has to test the cancel
// flag too.
void WaitForKey(bool orCancel) {
  while (gTypedCharReady == 0 && !(orCancel && gTextInputCancel != 0)) PumpAndAct();
  gTypedCharReady = 0;
}

bool CanAppend(const FieldRec& f, u8 c, u32 maxLength) {
  // The stored width already contains the caret, so a character is accepted only if the text, the
  // new glyph and the caret fit the field together.
  return gInputLength < maxLength && gInputLength < kMaxInputChars && gInputPixelWidth + GlyphWidth(c) <= f.w;
}

void Append(u8 c) {
  gInputText[gInputLength++] = static_cast<char>(c);
  gInputText[gInputLength] = '\0';
  gInputPixelWidth = static_cast<u16>(gInputPixelWidth + GlyphWidth(c));
}

// The text must not be empty: the length is decremented before it is used as an index. Both
// editors check this first.
void RemoveLast() {
  const u8 last = static_cast<u8>(gInputText[--gInputLength]);
  gInputText[gInputLength] = '\0';
  gInputPixelWidth = static_cast<u16>(gInputPixelWidth - GlyphWidth(last));
}

bool IsDeleteKey(u32 c) { return c == kBackspace || c == kLeftArrowCode; }

template <typename T>
T* EndedElsewhere() {
  // The value is a marker, not an address that can be read; callers must compare against it before
  // they dereference the result.
  return reinterpret_cast<T*>(kFieldEndedElsewhere);
}

// The dialog's C run-time blocks.
struct FreeDeleter {
  // The blocks come from calloc, so they have to go back through free rather than delete.
  void operator()(void* p) const { std::free(p); }
};
// Owns the memory that gEditTextResult points to; the two are reset together so the plain pointer
// is not left dangling.
std::unique_ptr<char, FreeDeleter> gEditTextResultBlock;

void DrawButton(i32 frame, i32 x) { DrawShape(&gScreenView, gButtonShapes, frame, x, kButtonY, __LINE__, kModule); }
// Buttons are drawn off-screen and show only after this copy.
void CopyButtonStrip() { OffscreenToPrimary(0, kStripTop, 640, kStripBottom); }

bool InButton(i32 x, i32 y, i32 left, i32 right) { return x >= left && x <= right && y >= kButtonTop && y <= kButtonBottom; }

// Fixed at two bytes, so a literal 0 advances the pointer by 2 and not by the size of an int.
void PutU16(u8*& p, u16 v) {
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}

template <typename T>
void Put(u8*& p, const T& v) {
  // Copied bytewise because the write position need not be aligned for the type.
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}

// The colours the dialogs draw with, for a frame that has no palette (the "nopal" start):
// black, white, the face, its shadow and the caption's blue, in the first entries.
constexpr PaletteEntryRec kDialogColours[] = {
    {0, 0, 0, 0}, {255, 255, 255, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 128, 0}};

bool PaletteIsBlank() {
  for (const PaletteEntryRec& p : gPaletteEntries) {
    if (p.red != 0 || p.green != 0 || p.blue != 0) return false;
  }
  return true;
}

// Without a palette everything is black, and a dialog black on black: give it its colours.
void EnsureDialogColours() {
  if (!PaletteIsBlank()) return;
  // Replaces just the first entries. The palette is then no longer blank, so later calls leave it
  // alone.
  std::memcpy(gPaletteEntries, kDialogColours, sizeof kDialogColours);
  SetDisplayPalette(gPaletteEntries);
}

// The palette entry closest to a colour, for the edit control's white on black.
u8 NearestColour(u32 rgb) {
  EnsureDialogColours();
  // Red is in the lowest byte, as RGB() packs it.
  const i32 r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  u32 best = 0;
  i32 bestDistance = 1 << 30;
  for (u32 i = 0; i < 256; ++i) {
    // Skipped because glyph pixels mapped to this index are not drawn.
    if (i == kGlyphTransparent) continue;
    const PaletteEntryRec& p = gPaletteEntries[i];
    // Squared distance: (200, 200, 200) is 3 * 8 * 8 = 192 from the grey face and 3 * 55 * 55 =
    // 9075 from white. The largest possible value, 195075, is below the starting distance, and
    // ties keep the lower index.
    const i32 distance = (p.red - r) * (p.red - r) + (p.green - g) * (p.green - g) + (p.blue - b) * (p.blue - b);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<u8>(best);
}

void CopyFrameRect(i32 left, i32 top, i32 right, i32 bottom) { OffscreenToPrimary(left, top, right, bottom); }

}  // namespace

u8* AlignDword(u8* address) {
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(address);
  // 0x1001 becomes 0x1004, while 0x1004 stays as it is.
  return reinterpret_cast<u8*>((a + 3) & ~std::uintptr_t{3});
}

// Both halves of baseUnits must be nonzero, as they are divisors. With 8 by 16 the position is 640
// / 8 = 80 and 960 / 16 = 60, the size 1288 / 8 = 161 and 1952 / 16 = 122. Other base units may
// round down.
u32 BuildEditTextTemplate(u8* block, u32 baseUnits) {
  const u32 bx = baseUnits & 0xFFFF;
  const u32 by = baseUnits >> 16;
  u8* p = block;
  Put(p, DLGTEMPLATE{WS_POPUP | WS_VISIBLE | DS_SYSMODAL, 0, 1, static_cast<i16>(kDialogX / bx),
                     static_cast<i16>(kDialogY / by), static_cast<i16>(kDialogW / bx), static_cast<i16>(kDialogH / by)});
  PutU16(p, 0);  // no menu
  PutU16(p, 0);  // the default class
  PutU16(p, 0);  // no title
  // Windows expects each item template to start on a 4-byte boundary.
  p = AlignDword(p);
  Put(p, DLGITEMTEMPLATE{WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, static_cast<i16>(kControlX / bx),
                         static_cast<i16>(kControlY / by), static_cast<i16>(kControlW / bx),
                         static_cast<i16>(kControlH / by), kEditControlId});
  PutU16(p, kClassAtomMarker);
  PutU16(p, kEditClassAtom);
  PutU16(p, 0);  // no text
  PutU16(p, 0);  // no creation data
  return static_cast<u32>(p - block);
}

i32* EditNumberField(const void* shapes, i32 frame, i32 x, i32 y, const i32* value, u32 maxDigits) {
  const FieldRec f = FieldOf(shapes, frame, x, y);
  const u32 savedMode = BeginFieldEdit();
  char initial[kInputTextSize] = "";
  // Null and 0 both start with an empty field. The text is kept locally so that Escape can restore
  // it.
  if (value != nullptr && *value != 0) std::snprintf(initial, sizeof initial, "%d", *value);
  SetInputText(initial);
  if (!DrawField(f)) {
    SetGameMode(savedMode);
    return nullptr;
  }
  for (;;) {
    // Tested before each wait. This exit leaves the game mode as it stands; BeginFieldEdit stored
    // the earlier mode in gSavedGameMode.
    if (gDlgInDone == 1) return EndedElsewhere<i32>();
    WaitForKey(false);
    const u32 c = gTypedChar;
    if (c == kEnter) {
      gEditedNumber = ReadDecimalSaturated(gInputText);
      SetGameMode(savedMode);
      // The result lives in a global that the next accepted edit overwrites.
      return &gEditedNumber;
    }
    if (c == kEscape) {
      SetInputText(initial);
      DrawField(f);
      SetGameMode(savedMode);
      return nullptr;
    }
    if (c >= '0' && c <= '9') {
      if (CanAppend(f, static_cast<u8>(c), maxDigits)) Append(static_cast<u8>(c));
    } else if (IsDeleteKey(c) && gInputLength > 0) {
      RemoveLast();
    }
    if (!DrawField(f)) {
      SetGameMode(savedMode);
      return nullptr;
    }
  }
}

// Enter and a cancel both hand back the shared input buffer, so the text must be copied before
// another edit starts. Escape lies below the printable range and has no effect here.
const char* EditTextField(const void* shapes, i32 frame, i32 x, i32 y, const char* text, u32 maxLength) {
  const FieldRec f = FieldOf(shapes, frame, x, y);
  const u32 savedMode = BeginFieldEdit();
  SetInputText(text);
  if (!DrawField(f)) {
    SetGameMode(savedMode);
    return text;
  }
  for (;;) {
    if (gDlgInDone == 1) return EndedElsewhere<const char>();
    WaitForKey(true);
    const u32 c = gTypedChar;
    // The cancel flag is checked before the key code is acted on, since a cancel can end the wait
    // without a new key.
    if (c == kEnter || gTextInputCancel != 0) {
      SetGameMode(savedMode);
      gTextInputCancel = 0;
      return gInputText;
    }
    if (IsDeleteKey(c)) {
      if (gInputLength > 0) RemoveLast();
    } else if (c >= kFirstPrintable && c <= kLastCharacter && CanAppend(f, static_cast<u8>(c), maxLength)) {
      Append(static_cast<u8>(c));
    }
    if (!DrawField(f)) {
      SetGameMode(savedMode);
      return text;
    }
  }
}

u32 EditTextDialog(void* owner, const char* caption, const char* initial, char* out, u32 maxLength) {
  // The flag is raised in WM_INITDIALOG and lowered when the dialog ends.
  if (gWin32DialogOpen != 0) return 0;
  const u32 baseUnits = GetDialogBaseUnits();
  std::unique_ptr<u8, FreeDeleter> block(static_cast<u8*>(std::calloc(kEditTextTemplateSize, 1)));
  gEditTextResultBlock.reset(static_cast<char*>(std::calloc(kEditTextResultSize, 1)));
  gEditTextResult = gEditTextResultBlock.get();
  if (!block || gEditTextResult == nullptr) {
    MessageBox(gTempText[kNoMemoryText], gTempText[kNoMemoryText]);
    gEditTextResultBlock.reset();
    gEditTextResult = nullptr;
    return 0;
  }
  BuildEditTextTemplate(block.get(), baseUnits);
  // A call without them starts empty rather than from the previous call's texts.
  CopyText(gEditTextInitial, initial != nullptr ? initial : "");
  CopyText(gEditTextCaption, caption != nullptr ? caption : "");
  gEditOkPressed = 0;
  gEditCancelPressed = 0;
  UseGameDialogCanvas();
  // Blocks until EndDialog; 1 means OK and 0 Cancel. The template must stay allocated until this
  // returns.
  const i32 ended = DialogBoxIndirectParam(gInstance, block.get(), owner, EditTextDialogProc, 0);
  block.reset();
  // Also covers a dialog that ended without either button lowering the flag.
  gWin32DialogOpen = 0;
  if (ended != 1 || gEditTextResult == nullptr || out == nullptr) {
    gEditTextResultBlock.reset();
    gEditTextResult = nullptr;
    return 0;
  }
  // strncpy adds no terminator when the text fills maxLength, so the next line writes one.
  // Accepting empty text also returns 0, but then out has been emptied, unlike after a cancel.
  std::strncpy(out, gEditTextResult, maxLength);
  out[maxLength] = '\0';
  gEditTextResultBlock.reset();
  gEditTextResult = nullptr;
  return static_cast<u32>(std::strlen(out));
}

// A nonzero answer tells Windows the message was handled. Mouse positions arrive relative to the
// dialog, with x in the low word of lParam and y in the high word.
i32 EditTextDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam) {
  const i32 x = lParam & 0xFFFF;
  const i32 y = (lParam >> 16) & 0xFFFF;
  switch (message) {
    case WM_INITDIALOG:
      gWin32DialogOpen = 1;
      if (gEditTextInitial[0] != '\0') SetDlgItemText(dialog, kEditControlId, gEditTextInitial);
      return 1;
    case WM_ERASEBKGND:
      // Without the panel art the erase is reported as not done.
      if (gYesNoShp == nullptr) return 0;
      DrawShape(&gScreenView, gYesNoShp, 0, kPanelX, kPanelY, __LINE__, kModule);
      DrawShape(&gScreenView, gYesNoShp, 1, kCaptionBarX, kCaptionBarY, __LINE__, kModule);
      DrawString(&gScreenView, kCaptionX, kCaptionY, GetCurrentFont(), gEditTextCaption, gTextColors);
      DrawButton(kOkNormal, kOkX);
      DrawButton(kCancelNormal, kCancelX);
      OffscreenToPrimary(0, 0, 640, 480);
      return 1;
    case WM_CTLCOLOREDIT:
      SetTextColor(wParam, RGB(255, 255, 255));
      SetBkColor(wParam, RGB(0, 0, 0));
      SetBkMode(wParam, OPAQUE);
      SetFocus(dialog, kEditControlId);
      // Windows fills the control's background with the returned brush, which matches the black
      // text background.
      return static_cast<i32>(GetStockObject(BLACK_BRUSH));
    case WM_LBUTTONDOWN:
      // A press at (170, 200) falls within 160 to 192 and 188 to 220, so it hits OK. The press is
      // only remembered here; the release decides.
      if (InButton(x, y, kOkLeft, kOkRight)) {
        gEditOkPressed = 1;
        DrawButton(kOkPressedFrame, kOkX);
      } else if (InButton(x, y, kCancelLeft, kCancelRight)) {
        gEditCancelPressed = 1;
        DrawButton(kCancelPressedFrame, kCancelX);
      }
      CopyButtonStrip();
      return 1;
    case WM_LBUTTONUP:
      if (gEditOkPressed != 0 && InButton(x, y, kOkLeft, kOkRight)) {
        DrawButton(kOkNormal, kOkX);
        CopyButtonStrip();
        gWin32DialogOpen = 0;
        // The text has to be fetched while the control still exists, before the dialog ends.
        GetDlgItemText(dialog, kEditControlId, gEditTextResult, kEditTextResultSize);
        EndDialog(dialog, 1);
      } else if (gEditCancelPressed != 0 && InButton(x, y, kCancelLeft, kCancelRight)) {
        DrawButton(kCancelNormal, kCancelX);
        CopyButtonStrip();
        gWin32DialogOpen = 0;
        // Freed here, so EditTextDialog finds a null result as well as the code 0.
        gEditTextResultBlock.reset();
        gEditTextResult = nullptr;
        EndDialog(dialog, 0);
      } else {
        // A release elsewhere puts the pressed button back to its normal picture and leaves the
        // dialog open.
        if (gEditOkPressed != 0) DrawButton(kOkNormal, kOkX);
        if (gEditCancelPressed != 0) DrawButton(kCancelNormal, kCancelX);
        CopyButtonStrip();
      }
      // A release away from the button it was pressed on ends that press.
      gEditOkPressed = 0;
      gEditCancelPressed = 0;
      return 1;
    case WM_DRAWITEM:
      if (wParam != kOwnerDrawnOk && wParam != kOwnerDrawnCancel) return 0;
      DrawButton(kCancelPressedFrame, wParam == kOwnerDrawnOk ? kOkX : kCancelX);
      CopyButtonStrip();
      return 1;
    default:
      return 0;
  }
}

namespace {

// The frame and font the dialogs draw on, for the canvas calls below.
ViewportRec* gDialogView = nullptr;
const void* gDialogFont = nullptr;

// The font the dialogs write in: the one given, else the game's current font.
const void* DialogFont() { return gDialogFont != nullptr ? gDialogFont : GetCurrentFont(); }

// Needs a non-null gDialogView. SetDialogCanvasOn ensures this by installing no callbacks when the
// view is null.
ViewportRec DialogBoxView(const DialogBoxRec& box) {
  return {gDialogView->bitmap, box.left, box.top, box.right, box.bottom};
}

void FillDialogBox(const DialogBoxRec& box, u8 colour) {
  ViewportRec view = DialogBoxView(box);
  FillViewport(&view, colour);
}

i32 DrawDialogGlyph(const DialogBoxRec& box, i32 x, i32 y, u8 c, u8 colour) {
  if (DialogFont() == nullptr) return 0;
  u8 colours[256];
  // Everything is transparent except glyph values 0 and 1, which both take the one colour; the
  // in-place fields draw only value 0.
  std::memset(colours, kGlyphTransparent, sizeof colours);
  colours[0] = colours[1] = colour;
  ViewportRec view = DialogBoxView(box);
  return DrawGlyph(&view, x, y, DialogFont(), c, colours);
}

void DrawDialogLine(const DialogBoxRec& box, i32 x0, i32 y0, i32 x1, i32 y1, u8 colour) {
  ViewportRec view = DialogBoxView(box);
  DrawLine(&view, x0, y0, x1, y1, 0, colour);
}

i32 DialogGlyphWidth(u8 c) { return DialogFont() != nullptr ? static_cast<i32>(GetGlyphWidth(DialogFont(), c)) : 0; }

i32 DialogFontHeight() { return DialogFont() != nullptr ? static_cast<i32>(GetFontHeight(DialogFont())) : 0; }

}  // namespace

void SetDialogCanvasOn(ViewportRec* view, const void* font, void (*copyToDisplay)(i32, i32, i32, i32),
                       u8 (*nearestColour)(u32)) {
  gDialogView = view;
  gDialogFont = font;
  if (view == nullptr) {
    // An empty canvas removes the callbacks, so none of them can run against the null view.
    SetDialogCanvas({});
    return;
  }
  SetDialogCanvas({FillDialogBox, DrawDialogGlyph, DrawDialogLine, DialogGlyphWidth, DialogFontHeight, copyToDisplay,
                   nearestColour});
}

void UseGameDialogCanvas() {
  // With a null font the current one is looked up at each call, so a later font change is
  // followed.
  SetDialogCanvasOn(&gScreenView, nullptr, CopyFrameRect, NearestColour);
  // A file dialog leaves its picture on the screen: the next pass repaints it.
  SetFileDialogClosedHook([] { gRedrawNeeded = 1; });
}
