/*
 * Draws shapes and text into the off-screen frame and, for the Show calls, copies the touched area
 * to the display at once. Text calls share one font pointer, gCurrentFont, and one colour table,
 * gTextColors, so a font has to be chosen first and the table is set again before the letters are
 * drawn. Wrapped text is laid out one line at a time by a helper that both the drawing and the
 * measuring use, so the two break lines at the same places; the drawing then passes each line to
 * the single-line call.
 */
#include "engine/draw.h"

#include <cstdio>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "platform/system.h"

u8* gCurrentFont = nullptr;
u8 gTextColors[256];
u8 gFlipWorkBuffer[kFlipWorkBufferSize];

namespace {

constexpr const char* kModule = "draw";
constexpr i32 kDebugLinesTop = 430;
constexpr i32 kDebugLineStep = 10;
constexpr i32 kDebugLinesLeft = 64;
constexpr i32 kDebugLineHeight = 10;

// Glyph widths are looked up by unsigned byte, so characters above 127 give 128..255 and not a
// negative number.
const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

i32 FontHeight() { return static_cast<i32>(GetFontHeight(gCurrentFont)); }

i32 GlyphWidth(unsigned char c) { return static_cast<i32>(GetGlyphWidth(gCurrentFont, c)); }

// Where a single-line text starts in its box.
PointRec PlaceText(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre) {
  // Only the value 1 centres. A text 60 wide in a box from x 100 to 300 starts at 100 + (100 - 30)
  // = 170; with y from 20 to 40 it starts at 20 + 10 - 4 = 26. A text wider than the box starts
  // left of x0.
  if (centre != 1) return {x0, y0};
  return {x0 + ((x1 - x0) / 2 - GetTextWidth(text) / 2), y0 + (y1 - y0) / 2 - kCentreRaise};
}

// Fills the entries for glyph bytes 0 (letter) and 1 (second shade) and keeps the transparent byte
// mapped to itself. Passing kGlyphTransparent as shade hides the second shade.
void SetLetterColours(i32 letter, i32 shade) {
  gTextColors[0] = static_cast<u8>(letter);
  gTextColors[1] = static_cast<u8>(shade);
  gTextColors[kGlyphTransparent] = kGlyphTransparent;
}

void DrawTextAt(const char* text, i32 x, i32 y) { DrawString(&gScreenView, x, y, gCurrentFont, text, gTextColors); }

bool IsEmptyText(const char* text) { return text == nullptr || text[0] == '\0'; }

// The black shadow under the shadowed texts.
void DrawShadow(const char* text, PointRec at) {
  // Four black copies form a diamond around the point one right and one below the letters: for a
  // text at (10, 10) they lie at (10, 11), (11, 12), (11, 10) and (12, 11). Entry 0 is left black,
  // so the caller must set the letter colour again before drawing the text itself.
  gTextColors[0] = kTextColourBlack;
  DrawTextAt(text, at.x, at.y + 1);
  DrawTextAt(text, at.x + 1, at.y + 2);
  DrawTextAt(text, at.x + 1, at.y);
  DrawTextAt(text, at.x + 2, at.y + 1);
}

// One laid-out line of wrapped text.
struct WrapLineRec {
  // Offsets count from the start of the whole text, not of the line. next equals start + length,
  // or one more when a space or a '}' was swallowed at the break.
  u32 start;
  u32 length;  // bytes shown
  i32 width;
  u32 next;    // where the following line starts
  bool textEnded;
};

// Lays out one line of at most width pixels from start.
WrapLineRec LayOutLine(const unsigned char* text, u32 start, i32 width) {
  WrapLineRec line{start, 0, 0, start, false};
  bool sawLetter = false;
  bool hasBreak = false;
  u32 breakAt = 0;
  i32 breakWidth = 0;
  u32 pos = start;
  for (;;) {
    const unsigned char c = text[pos];
    // The control byte is not consumed: next stays on it, so laying out from there again ends at
    // once with an empty line.
    if (c < ' ') {
      line.textEnded = true;
      line.next = pos;
      break;
    }
    if (c == '}') {
      line.next = pos + 1;
      break;
    }
    const i32 w = GlyphWidth(c);
    // The byte limit keeps a line within the buffer of ShowLine even when the glyphs are very
    // narrow.
    const bool full = w > width - line.width || pos - start >= kWrapLineBytes;
    // A glyph wider than the whole box goes on a line of its own rather than stopping the text.
    if (full && pos > start) {
      // Breaks at the last space that fitted and drops it. With 8-pixel glyphs and a width of 50,
      // "AB CD EF" fills 48 pixels up to the second space; 'E' no longer fits, so the line is "AB
      // CD", 40 wide, and the next starts at offset 6. Without such a space the word is cut before
      // the glyph that did not fit.
      if (hasBreak) {
        line.length = breakAt - start;
        line.width = breakWidth;
        line.next = breakAt + 1;
        return line;
      }
      line.next = pos;
      break;
    }
    // Leading spaces are no break points; breaking there would give a line of nothing but blanks.
    if (c == ' ' && sawLetter) {
      hasBreak = true;
      breakAt = pos;
      breakWidth = line.width;
    }
    sawLetter = sawLetter || c != ' ';
    line.width += w;
    ++pos;
  }
  line.length = pos - start;
  return line;
}

// Shows bytes [start, start + length) of text as one line.
void ShowLine(const unsigned char* text, const WrapLineRec& line, i32 left, i32 top, i32 right, i32 bottom, i32 colour) {
  char buffer[kWrapLineBytes + 1];
  std::memcpy(buffer, text + line.start, line.length);
  buffer[line.length] = '\0';
  ShowTextInRect(buffer, left, top, right, bottom, 0, colour);
}

i32 LineLeft(i32 x0, i32 x1, i32 width, i32 lineWidth, i32 align) {
  if (align == kAlignCentre) return x0 + (width - lineWidth) / 2;
  if (align == kAlignRight) return x1 - lineWidth;
  return x0;
}

}  // namespace

i32 DrawShape(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y, u32 line, const char* module) {
  // A lock not obtained in time also returns kVfxDone, so the result does not tell the caller
  // whether the frame was drawn.
  if (WaitForSingleObject(gDrawShapeMutex, kDrawLockWaitMs) != WAIT_OBJECT_0) return kVfxDone;
  i32 result = kVfxDone;
  if (IsShapeTableValidYN(shapes, frame)) {
    result = BlitShape(view, shapes, frame, x, y);
  } else {
    // The message is built while the lock is still held. The validity check has already logged the
    // missing table; this line adds who asked for it.
    std::snprintf(gMessageText, sizeof gMessageText, "Error drawing shape: Module:%s, Line:%d\n",
                  module != nullptr ? module : "", static_cast<int>(line));
    DebugPrint("%s", gMessageText);
  }
  if (!ReleaseMutex(gDrawShapeMutex)) DebugPrint("Error releasing mutex.\n");
  return result;
}

i32 DrawShapeFlip(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y) {
  if (shapes == nullptr) return kVfxDone;
  const u64 pixels = GetShapeWorkBytes(shapes, frame);
  // The size must be tested before the transform, which is handed the fixed work buffer without
  // its length.
  if (pixels > kFlipWorkBufferSize) {
    DebugPrint("Shape frame %d has %llu pixels, more than can be drawn mirrored.\n", frame,
               static_cast<unsigned long long>(pixels));
    return kVfxEmptyFrame;
  }
  std::memset(gFlipWorkBuffer, 0, sizeof gFlipWorkBuffer);
  // The negative horizontal scale does the mirroring; the vertical scale stays at one.
  return BlitShapeTransformed(view, shapes, frame, x, y, gFlipWorkBuffer, 0, -kFixedOne, kFixedOne, 0);
}

i32 DrawShapeTranslate(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y) {
  if (shapes == nullptr) return kVfxDone;
  return BlitShapeRemapped(view, shapes, frame, x, y);
}

bool IsShapeTableValidYN(const void* shapes, i32 /*frame*/) {
  if (shapes != nullptr) return true;
  DebugPrint("Null shape table\n");
  return false;
}

// The frame size comes packed, width in the upper 16 bits and height in the lower: 0x00500030 is
// 80 wide and 48 high.
u16 GetShapeWidth(const void* shapes, i32 frame) { return static_cast<u16>(GetShapeFrameSize(shapes, frame) >> 16); }

u16 GetShapeHeight(const void* shapes, i32 frame) { return static_cast<u16>(GetShapeFrameSize(shapes, frame)); }

void SetCurrentFont(u8* font) { gCurrentFont = font; }

u8* GetCurrentFont() { return gCurrentFont; }

i32 GetTextWidth(const char* text) {
  if (text == nullptr || gCurrentFont == nullptr) return 0;
  i32 width = 0;
  for (const unsigned char* p = Bytes(text); *p != '\0'; ++p) width += GlyphWidth(*p);
  return width;
}

void DrawTextInRect(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour) {
  // The colours are set before the empty check, so the shared table changes even when nothing is
  // drawn.
  SetLetterColours(colour, kGlyphTransparent);
  if (IsEmptyText(text)) return;
  const PointRec at = PlaceText(text, x0, y0, x1, y1, centre);
  DrawTextAt(text, at.x, at.y);
}

void ShowTextInRect(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour) {
  SetLetterColours(colour, kGlyphTransparent);
  if (IsEmptyText(text)) return;
  const PointRec at = PlaceText(text, x0, y0, x1, y1, centre);
  DrawTextAt(text, at.x, at.y);
  // The box is inclusive; the copy's right and bottom are not.
  OffscreenToPrimary(at.x, at.y, x1 + 1, y1 + 1);
}

void DrawOutlinedText(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 /*colour*/) {
  DrawOutlinedTextIn(&gScreenView, text, x0, y0, x1, y1, centre);
}

void DrawOutlinedTextIn(ViewportRec* view, const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre) {
  SetLetterColours(kTextColourBright, kGlyphTransparent);
  if (IsEmptyText(text)) return;
  // The box arrives in screen coordinates while drawing is relative to the view: with a view
  // starting at (40, 20), a box corner at (100, 50) becomes (60, 30).
  const PointRec at = PlaceText(text, x0 - view->x0, y0 - view->y0, x1 - view->x0, y1 - view->y0, centre);
  auto draw = [&](i32 x, i32 y) { DrawString(view, x, y, gCurrentFont, text, gTextColors); };
  // The black copies go one pixel to each side, up and down; the bright letters must come last to
  // cover the overlap.
  gTextColors[0] = kTextColourBlack;
  draw(at.x - 1, at.y);
  draw(at.x, at.y + 1);
  draw(at.x, at.y - 1);
  draw(at.x + 1, at.y);
  gTextColors[0] = kTextColourBright;
  draw(at.x, at.y);
}

void ShowShadowedText(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 /*colour*/) {
  SetLetterColours(kTextColourBright, kGlyphTransparent);
  if (IsEmptyText(text)) return;
  const PointRec at = PlaceText(text, x0, y0, x1, y1, centre);
  DrawShadow(text, at);
  gTextColors[0] = kTextColourBright;
  DrawTextAt(text, at.x, at.y);
  OffscreenToPrimary(at.x - 1, at.y - 1, x1 + 1, y1 + 1);
}

void ShowShadowedTextDim(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour) {
  gTextColors[0] = kGlyphTransparent;
  // This shade stays set during the shadow passes, so the second shade is drawn in colour in all
  // five passes; only entry 0 changes between them.
  gTextColors[1] = static_cast<u8>(colour);
  if (IsEmptyText(text)) return;
  const PointRec at = PlaceText(text, x0, y0, x1, y1, centre);
  DrawShadow(text, at);
  gTextColors[0] = kTextColourDim;
  DrawTextAt(text, at.x, at.y);
  OffscreenToPrimary(at.x - 1, at.y - 1, x1 + 1, y1 + 1);
}

u32 DrawWrappedText(i32 x0, i32 y0, i32 x1, i32 y1, i32 colour, const char* text, u32 offset, i32 align,
                    i32* nextLine) {
  if (text == nullptr || gCurrentFont == nullptr) return offset;
  const i32 h = FontHeight();
  const i32 width = x1 - x0 + 1;
  // A box too low for one line or narrower than an 'm' draws nothing and returns the offset
  // unchanged, leaving nextLine untouched.
  if (y1 - y0 + 1 < h || width < GlyphWidth('m')) return offset;
  const unsigned char* bytes = Bytes(text);
  u32 pos = offset;
  for (i32 top = y0;; top += h + static_cast<i32>(kLineGap)) {
    const WrapLineRec line = LayOutLine(bytes, pos, width);
    const i32 left = LineLeft(x0, x1, width, line.width, align);
    const i32 nextTop = top + h + static_cast<i32>(kLineGap);
    if (nextLine != nullptr) *nextLine = nextTop;
    // True when no further row fits below this one. With a font height of 10, rows are 13 apart;
    // in a box from y 0 to 35 the row at 13 leaves room for 26..35, and the row at 26 is the last.
    const bool lastThatFits = nextTop + h - 1 > y1;
    // The first row shows its text even if it is also the last, so a one-row box never holds just
    // the continuation text.
    if (line.textEnded || top == y0) {
      ShowLine(bytes, line, left, top, left + line.width, top + h - 1, colour);
      if (line.textEnded || lastThatFits) return line.start + line.length;
    } else if (lastThatFits) {
      ShowTextInRect(gTempText[kContinuationTextEntry], x0, top, x1, top + h - 1, 0, colour);
      return line.next;
    } else {
      ShowLine(bytes, line, left, top, left + line.width, top + h - 1, colour);
    }
    pos = line.next;
  }
}

u8 MeasureWrappedText(i32 x0, i32 y0, i32 x1, i32 y1, const char* text, u32 offset, i32 /*unused*/, u32* end) {
  if (end != nullptr) *end = offset;
  if (text == nullptr || gCurrentFont == nullptr) return 0;
  const i32 h = FontHeight();
  const i32 width = x1 - x0 + 1;
  if (y1 - y0 + 1 < h || width < GlyphWidth('m')) return 0;
  const unsigned char* bytes = Bytes(text);
  u32 pos = offset;
  u32 count = 0;
  for (i32 top = y0;; top += h + static_cast<i32>(kLineGap)) {
    const WrapLineRec line = LayOutLine(bytes, pos, width);
    // The end of the text is tested before the room below, so a text ending exactly in the last
    // row counts as fitting: three rows give 3, while more text gives kMeasureMoreText.
    if (line.textEnded) {
      if (end != nullptr) *end = line.start + line.length;
      return static_cast<u8>(count + 1);
    }
    if (top + h + static_cast<i32>(kLineGap) + h - 1 > y1) {
      if (end != nullptr) *end = line.next;
      return kMeasureMoreText;
    }
    ++count;
    pos = line.next;
  }
}

void DrawDebugLines() {
  if (gCurrentFont == nullptr || gProgramRunning != 1 || gDebugLinesShown == 0) return;
  const i32 panelWidth = GetShapeWidth(gButtonShapes, kHotTextPanelFrame);
  for (u32 i = 0; i < kDebugLineCount; ++i) {
    const i32 y = kDebugLinesTop + kDebugLineStep * static_cast<i32>(i);
    // The hot-text panel, twice its width, under the line.
    DrawShape(&gScreenView, gButtonShapes, kHotTextPanelFrame, kDebugLinesLeft, y - 1, __LINE__, kModule);
    DrawShape(&gScreenView, gButtonShapes, kHotTextPanelFrame, kDebugLinesLeft + panelWidth, y - 1, __LINE__, kModule);
    ShowTextInRect(gDebugLines[i], kDebugLinesLeft, y - 1, kDebugLinesLeft + GetTextWidth(gDebugLines[i]),
                   y - 1 + kDebugLineHeight, 0, kTextColourBlack);
  }
}

void DrawFrameRect(i32 x0, i32 y0, i32 x1, i32 y1) {
  // Neighbouring lines share their corner points, which closes the outline.
  DrawLine(&gScreenView, x0, y0, x1, y0, 0, kFrameRectColour);
  DrawLine(&gScreenView, x0, y1, x1, y1, 0, kFrameRectColour);
  DrawLine(&gScreenView, x0, y0, x0, y1, 0, kFrameRectColour);
  DrawLine(&gScreenView, x1, y0, x1, y1, 0, kFrameRectColour);
}
