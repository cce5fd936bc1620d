#include "engine/dlgout.h"

#include <cstdio>
#include <cstdlib>

char gDialogTitle[kDialogTitleSize];
char gDlgOutText[kDlgOutTextSize];
u16 gDialogMode = 0;
DlgOutLineRec gDlgOutLines[kDlgOutMaxLines];
u8 gDlgOutLineCount = 0;
u8 gDlgOutVisibleLines = 0;
u8 gDlgOutScrollsYN = 0;
u8 gDlgOutFirstLine = 0;
u8 gDlgOutLineHeight = 0;
u16 gDialogTextLeft = 0;
u16 gDialogTextRight = 0;
u16 gDlgOutTextTop = 0;
u16 gDlgOutTextBottom = 0;
u8 gDialogOkPressed = 0;
u8 gDialogOkHover = 0;
u8 gDialogTextColor = 3;

namespace {

constexpr u32 kLineChars = kDlgOutLineSize - 1;
constexpr u32 kTabSpaces = 4;
constexpr i32 kThumbTop = 155;
constexpr i32 kThumbBottom = 295;
constexpr i32 kThumbTravel = 14000;  // hundredths of a pixel over the whole range
constexpr i32 kVisibleAreaBottom = 311;
constexpr i32 kCentreSpan = 269;
constexpr i32 kCentreLeft = 178;

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The line being built, with the text position of each character (-1 for the spaces a tab
// put at the line's start, which are no break points) and the colour in force before it.
struct LineBuilder {
  DlgOutLineRec* line;
  i32 source[kDlgOutLineSize];
  u32 length = 0;
  i32 x = 0;

  void Add(unsigned char c, u8 colour, i32 width, i32 from) {
    line->chars[length] = static_cast<char>(c);
    line->colours[length] = colour;
    source[length] = from;
    ++length;
    x += width;
  }
  void DropLast(const GlyphWidthsRec& glyphs) {
    --length;
    x -= glyphs.widths[static_cast<unsigned char>(line->chars[length])];
  }
};

// Cuts an overflowing line back to its last space taken from the text; p then points at that
// space and the colour is the one in force there. False when the line has no such space.
bool CutBackToSpace(LineBuilder& b, const GlyphWidthsRec& glyphs, u32& p, u8& colour) {
  u32 k = b.length;
  while (k > 0 && !(b.line->chars[k - 1] == ' ' && b.source[k - 1] >= 0)) --k;
  if (k == 0) return false;
  p = static_cast<u32>(b.source[k - 1]);
  colour = b.line->colours[k - 1];
  while (b.length >= k) b.DropLast(glyphs);
  return true;
}

bool OnlyBlanksFrom(const unsigned char* text, u32 p) {
  for (; text[p] != '\0'; ++p) {
    if (text[p] != ' ' && text[p] != '\t') return false;
  }
  return true;
}

}  // namespace

u32 ReadColourCode(const unsigned char* text, u8 textColour, u8* colour) {
  // Every character a code looks at must come before the terminator; otherwise the '@' is text.
  if (text[0] != '@' || text[1] == '\0') return 0;
  if (text[1] == '*') {
    *colour = textColour;
    return 2;
  }
  u32 length = 2;
  if (IsDigit(text[2])) length = IsDigit(text[3]) ? 4 : 3;
  char digits[4] = {};
  for (u32 i = 1; i < length; ++i) digits[i - 1] = static_cast<char>(text[i]);
  *colour = static_cast<u8>(std::atoi(digits));
  return length;
}

u8 WrapDlgOutLines(unsigned char* text, i32 left, i32 right, u16 mode, const GlyphWidthsRec& glyphs,
                   u8 textColour, DlgOutLineRec* lines, u32 capacity, bool* unwrappable) {
  *unwrappable = false;
  const i32 spaceWidth = glyphs.widths[' '];
  u8 colour = textColour;
  u32 p = 0;
  u32 n = 0;
  for (;;) {
    LineBuilder b{&lines[n], {}, 0, left};
    while (text[p] == ' ') ++p;
    while (text[p] == '\t') {
      ++p;
      for (u32 i = 0; i < kTabSpaces; ++i) b.Add(' ', colour, spaceWidth, -1);
    }
    // The edge test comes before a character is added, so the last one may pass the edge; a
    // line always takes at least one character so that the layout moves on.
    while ((b.x <= right || b.length == 0) && text[p] != '\n' && text[p] != '\0' && b.length < kLineChars) {
      if (const u32 code = ReadColourCode(text + p, textColour, &colour); code != 0) {
        p += code;
        continue;
      }
      if (text[p] == '\t') text[p] = ' ';
      b.Add(text[p], colour, glyphs.widths[text[p]], static_cast<i32>(p));
      ++p;
    }
    if (text[p] == '\n') {
      ++p;
    } else if (text[p] != '\0' && (mode & kDlgOutHardBreak) == 0 && text[p] != ' ' && text[p] != '\t') {
      if (!CutBackToSpace(b, glyphs, p, colour)) *unwrappable = true;  // hard cut at the edge
    }
    while (b.length > 0 && b.line->chars[b.length - 1] == ' ') b.DropLast(glyphs);
    b.line->chars[b.length] = '\0';
    b.line->width = static_cast<u16>(b.x - left);
    if (OnlyBlanksFrom(text, p) || n + 1 == capacity) return static_cast<u8>(n + 1);
    ++n;
  }
}

u8 DlgOutVisibleLineCount(i32 fontHeight, i32 top, i32 lineHeight) {
  return static_cast<u8>((kVisibleAreaBottom - (fontHeight + top)) / lineHeight + 1);
}

i32 DlgOutThumbY(i32 lineCount, i32 visibleLines, i32 firstLine) {
  const i32 range = lineCount - visibleLines;
  if (range <= 0) return kThumbTop;
  if (firstLine == range) return kThumbBottom;
  const i32 step = kThumbTravel / range;
  return step * firstLine / 100 + kThumbTop;
}

i32 DlgOutLineX(u16 mode, i32 left, i32 right, i32 width) {
  if (mode & kDlgOutCentre) return (kCentreSpan - width) / 2 + kCentreLeft;
  if (mode & kDlgOutRightAlign) return right - width;
  return left;
}

i32 DlgOutCentredTop(i32 top, i32 bottom, i32 lineCount, i32 lineHeight) {
  return (bottom - top - lineCount * lineHeight) / 2 + top;
}

void SetDlgOutText(const char* text) { CopyText(gDlgOutText, text); }

void FormatDlgOutText(const char* format, std::va_list args) {
  if (format == nullptr) {
    gDlgOutText[0] = '\0';
    return;
  }
  std::vsnprintf(gDlgOutText, sizeof gDlgOutText, format, args);
}
