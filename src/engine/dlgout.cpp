/*
 * Shows modal message boxes, which may be nested, and keeps the stack of saved screens that the
 * text prompt also uses. The text goes into gDlgOutText; ShowDlgOut then works out the layout,
 * wraps the text into gDlgOutLines, pushes the current screen and pumps until OK or a change of
 * screen ends the wait. The element handlers talk to that wait through globals: drawing reads the
 * lines and the first visible one, clicks change the state and ask for a redraw or the close. As
 * the layout is global, a nested box saves the outer box's state and restores it afterwards.
 */
#include "engine/dlgout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "engine/pump.h"
#include "engine/startup.h"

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

  // Does no bounds check: callers stay below kLineChars, which leaves one place for the
  // terminator.
  void Add(unsigned char c, u8 colour, i32 width, i32 from) {
    line->chars[length] = static_cast<char>(c);
    line->colours[length] = colour;
    source[length] = from;
    ++length;
    x += width;
  }
  // Undoes Add exactly, because the width is looked up for the same character and tab spaces were
  // added with the space's width too. The line must not be empty.
  void DropLast(const GlyphWidthsRec& glyphs) {
    --length;
    x -= glyphs.widths[static_cast<unsigned char>(line->chars[length])];
  }
};

// Cuts an overflowing line back to its last space taken from the text; p then points at that
// space and the colour is the one in force there. False when the line has no such space.
bool CutBackToSpace(LineBuilder& b, const GlyphWidthsRec& glyphs, u32& p, u8& colour) {
  // When "hello world" overflows after "hello wo", k stops at 6, p goes back to 5 and the line
  // shrinks to "hello". The colour has to go back too, because codes after the space will be read
  // a second time.
  u32 k = b.length;
  while (k > 0 && !(b.line->chars[k - 1] == ' ' && b.source[k - 1] >= 0)) --k;
  if (k == 0) return false;
  p = static_cast<u32>(b.source[k - 1]);
  colour = b.line->colours[k - 1];
  while (b.length >= k) b.DropLast(glyphs);
  return true;
}

// A newline does not count as blank, so two newlines after a word still give a second, empty line,
// while trailing spaces and tabs add none.
bool OnlyBlanksFrom(const unsigned char* text, u32 p) {
  for (; text[p] != '\0'; ++p) {
    if (text[p] != ' ' && text[p] != '\t') return false;
  }
  return true;
}

}  // namespace

// Returns how many characters the code takes, 0 for plain text. "@*" goes back to textColour;
// otherwise the character after the '@' is taken, plus up to two digits that follow it, so "@12x"
// takes 3 characters and sets colour 12.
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

// Works in absolute x positions and returns the line count, which is 1 even for an empty text.
// capacity must be 1 to 255; text beyond it is dropped. The text itself is altered, as tabs inside
// a line become spaces. With 10-pixel glyphs, left 0 and right 20, "ab cd" takes 'a', 'b' and the
// space, stops at x = 30 before 'c', is cut back to the space and gives "ab" and "cd".
u8 WrapDlgOutLines(unsigned char* text, i32 left, i32 right, u16 mode, const GlyphWidthsRec& glyphs,
                   u8 textColour, DlgOutLineRec* lines, u32 capacity, bool* unwrappable) {
  *unwrappable = false;
  const i32 spaceWidth = glyphs.widths[static_cast<u8>(' ')];
  u8 colour = textColour;
  u32 p = 0;
  u32 n = 0;
  for (;;) {
    LineBuilder b{&lines[n], {}, 0, left};
    while (text[p] == ' ') ++p;
    // Tabs past the line's 127 characters put no more spaces.
    while (text[p] == '\t') {
      ++p;
      for (u32 i = 0; i < kTabSpaces && b.length < kLineChars; ++i) b.Add(' ', colour, spaceWidth, -1);
    }
    // The edge test comes before a character is added, so the last one may pass the edge; a
    // line always takes at least one character so that the layout moves on.
    while ((b.x <= right || b.length == 0) && text[p] != '\n' && text[p] != '\0' && b.length < kLineChars) {
      if (const u32 code = ReadColourCode(text + p, textColour, &colour); code != 0) {
        p += code;
        continue;
      }
      // Written back into the text so that, if the line is cut here, the next line skips it as a
      // space instead of indenting by four.
      if (text[p] == '\t') text[p] = ' ';
      b.Add(text[p], colour, glyphs.widths[text[p]], static_cast<i32>(p));
      ++p;
    }
    if (text[p] == '\n') {
      // The line ended in front of a further character that is not blank, so a word may be split.
      // A blank, a newline or the end at this point means the word is complete and the line can
      // stay as it is.
      ++p;
    } else if (text[p] != '\0' && (mode & kDlgOutHardBreak) == 0 && text[p] != ' ' && text[p] != '\t') {
      if (!CutBackToSpace(b, glyphs, p, colour)) *unwrappable = true;  // hard cut at the edge
    }
    while (b.length > 0 && b.line->chars[b.length - 1] == ' ') b.DropLast(glyphs);
    b.line->chars[b.length] = '\0';
    // Measured after the trailing spaces have gone, so centring and right alignment go by what is
    // visible.
    b.line->width = static_cast<u16>(b.x - left);
    if (OnlyBlanksFrom(text, p) || n + 1 == capacity) return static_cast<u8>(n + 1);
    ++n;
  }
}

// With a font 10 high, top 153 and line height 18 this is (311 - 163) / 18 + 1 = 9. The last line
// needs only the font's height, not the gap below it. lineHeight must not be 0.
u8 DlgOutVisibleLineCount(i32 fontHeight, i32 top, i32 lineHeight) {
  return static_cast<u8>((kVisibleAreaBottom - (fontHeight + top)) / lineHeight + 1);
}

i32 DlgOutThumbY(i32 lineCount, i32 visibleLines, i32 firstLine) {
  const i32 range = lineCount - visibleLines;
  if (range <= 0) return kThumbTop;
  // Taken separately because rounding would stop short: 1272 * 11 / 100 is 139, which ends at 294.
  if (firstLine == range) return kThumbBottom;
  const i32 step = kThumbTravel / range;
  return step * firstLine / 100 + kThumbTop;
}

// Centring wins when both bits are set, and it uses the box's fixed span rather than left and
// right: a width of 69 gives (269 - 69) / 2 + 178 = 278.
i32 DlgOutLineX(u16 mode, i32 left, i32 right, i32 width) {
  if (mode & kDlgOutCentre) return (kCentreSpan - width) / 2 + kCentreLeft;
  if (mode & kDlgOutRightAlign) return right - width;
  return left;
}

// Three lines of 18 between 153 and 302 start at (149 - 54) / 2 + 153 = 200.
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

ElementRec* gDlgOutScreen = nullptr;
u32 gDlgOutScreenCount = 0;
SavedScreenRec gSavedScreens[kSavedScreenDepth];
u32 gSavedScreenDepth = 0;

namespace {

constexpr const char* kModule = "dlgout";
constexpr u32 kDlgOutElementCount = 6;
constexpr u8 kDlgOutOpenShade = 254;
constexpr i32 kTextLeftInBox = 178;
constexpr i32 kTextRightInBox = 447;
constexpr i32 kTextTopInBox = 153;
constexpr i32 kTextBottomInBox = 312;
constexpr i32 kLineGap = 8;
constexpr i32 kTallestTitleFont = 15;
constexpr i32 kTitleMeasureLimit = 211;
constexpr i32 kTitleBarX = 206;
constexpr i32 kTitleBarY = 127;
constexpr i32 kTitleRightLimit = 417;
constexpr i32 kBoxX = 160;
constexpr i32 kBoxY = 120;
constexpr i32 kScrollBarX = 457;
constexpr i32 kScrollBarY = 145;
constexpr i32 kThumbX = 458;
constexpr i32 kTrackLeft = 458, kTrackTop = 155, kTrackRight = 467, kTrackBottom = 303;
constexpr u8 kTrackColour = 15;
constexpr i32 kOkX = 373, kOkNormalX = 372, kOkY = 293;

// Frames of dlgout.shp.
constexpr i32 kFrameBox = 0;
constexpr i32 kFrameOkHover = 1;
constexpr i32 kFrameOkPressed = 2;
constexpr i32 kFrameOkNormal = 3;
constexpr i32 kFrameThumb = 4;
constexpr i32 kFrameScrollBar = 5;
constexpr i32 kFrameTitleBar = 6;

// Set by OK; the innermost waiting box takes it.
bool gDlgOutCloseRequested = false;

// What an open box shows, kept while a second box opens over it.
struct DlgOutStateRec {
  char title[kDialogTitleSize];
  DlgOutLineRec lines[kDlgOutMaxLines];
  u16 mode, left, right, top, bottom;
  u8 lineCount, visibleLines, scrollsYN, firstLine, lineHeight;
};

// gDlgOutText is left out, since drawing needs only the wrapped lines. A new layout field has to
// be added here and in RestoreDlgOutState, or a nested box would leave its own value behind.
void SaveDlgOutState(DlgOutStateRec& s) {
  std::memcpy(s.title, gDialogTitle, sizeof s.title);
  std::memcpy(s.lines, gDlgOutLines, sizeof s.lines);
  s.mode = gDialogMode;
  s.left = gDialogTextLeft;
  s.right = gDialogTextRight;
  s.top = gDlgOutTextTop;
  s.bottom = gDlgOutTextBottom;
  s.lineCount = gDlgOutLineCount;
  s.visibleLines = gDlgOutVisibleLines;
  s.scrollsYN = gDlgOutScrollsYN;
  s.firstLine = gDlgOutFirstLine;
  s.lineHeight = gDlgOutLineHeight;
}

void RestoreDlgOutState(const DlgOutStateRec& s) {
  std::memcpy(gDialogTitle, s.title, sizeof s.title);
  std::memcpy(gDlgOutLines, s.lines, sizeof s.lines);
  gDialogMode = s.mode;
  gDialogTextLeft = s.left;
  gDialogTextRight = s.right;
  gDlgOutTextTop = s.top;
  gDlgOutTextBottom = s.bottom;
  gDlgOutLineCount = s.lineCount;
  gDlgOutVisibleLines = s.visibleLines;
  gDlgOutScrollsYN = s.scrollsYN;
  gDlgOutFirstLine = s.firstLine;
  gDlgOutLineHeight = s.lineHeight;
}

void DrawBoxFrame(i32 frame, i32 x, i32 y) { DrawShape(&gScreenView, gDlgOutShp, frame, x, y, __LINE__, kModule); }

GlyphWidthsRec GlyphWidthsOf(const void* font) {
  GlyphWidthsRec glyphs{};
  for (u32 c = 0; c < kFontGlyphCount; ++c) glyphs.widths[c] = static_cast<i32>(GetGlyphWidth(font, static_cast<u8>(c)));
  return glyphs;
}

bool IsPopUp(const SavedScreenRec& s) { return s.screen != nullptr && s.screen[0].noFill != 0; }

// Centres the title in its bar: a width of 111 gives (211 - 111) / 2 + 206 = 256. Measuring stops
// once the limit is passed and drawing once x passes rightLimit, so a long title is cut.
void DrawTitle(const void* font, i32 barLeft, i32 barWidth, i32 barY, i32 rightLimit, const char* fatalText) {
  if (gDialogTitle[0] == '\0') return;
  const i32 fontHeight = static_cast<i32>(GetFontHeight(font));
  if (fontHeight > kTallestTitleFont) FatalError("%s", fatalText);
  i32 width = 0;
  for (const char* c = gDialogTitle; *c != '\0' && width <= kTitleMeasureLimit; ++c)
    width += static_cast<i32>(GetGlyphWidth(font, static_cast<u8>(*c)));
  i32 x = (barWidth - width) / 2 + barLeft;
  const i32 y = barY + (kTallestTitleFont - fontHeight) / 2;
  for (const char* c = gDialogTitle; *c != '\0' && x <= rightLimit; ++c)
    x += DrawGlyph(&gScreenView, x, y, font, static_cast<u8>(*c), gTextColors);
}

// Waits for OK (or anything that takes the box's screen away); true when OK closed it.
bool WaitForDlgOutClose() {
  // Cleared before the wait so that an old click cannot close a new box, and again after it so
  // that an outer box still waiting does not take the same click.
  gDlgOutCloseRequested = false;
  while (gCurrentScreen == gDlgOutScreen && !gDlgOutCloseRequested) PumpForConfirm();
  const bool closed = gDlgOutCloseRequested;
  gDlgOutCloseRequested = false;
  return closed;
}

int ShowDlgOut(const char* title, i32 mode) {
  gTextColors[1] = kDlgOutOpenShade;
  const void* font = GetCurrentFont();
  if (font == nullptr) FatalError("\nGetCurrentFont () = NULL in dlgout.c DlgOut()\n");
  // A box opened over an open box gives the outer one back its lines afterwards.
  std::unique_ptr<DlgOutStateRec> outer;
  // Has to run before the layout globals below are overwritten.
  if (gCurrentScreen == gDlgOutScreen) {
    outer = std::make_unique<DlgOutStateRec>();
    SaveDlgOutState(*outer);
  }
  CopyText(gDialogTitle, title != nullptr ? title : "");
  gDlgOutFirstLine = 0;
  gDialogOkPressed = 0;
  const i32 fontHeight = static_cast<i32>(GetFontHeight(font));
  gDlgOutLineHeight = static_cast<u8>(fontHeight + kLineGap);
  gDialogTextLeft = static_cast<u16>(gDialogMarginX + kTextLeftInBox);
  // WrapDlgOutLines lets a line's last character pass the edge; taking off one 'W' keeps that
  // character inside 447 as long as it is no wider than a 'W'.
  const i32 right = kTextRightInBox - (gDialogMarginX + static_cast<i32>(GetGlyphWidth(font, 'W')));
  gDialogTextRight = static_cast<u16>(std::max(right, 0));
  gDlgOutTextTop = static_cast<u16>(gDialogMarginY + kTextTopInBox);
  gDlgOutTextBottom = static_cast<u16>(std::max(kTextBottomInBox - fontHeight, 0));
  gDialogMode = static_cast<u16>(mode);
  gDlgOutLineCount = WrapDlgOutText(gDlgOutText, gDialogTextLeft, gDialogTextRight, gDialogMode);
  gDlgOutVisibleLines = DlgOutVisibleLineCount(fontHeight, gDlgOutTextTop, gDlgOutLineHeight);
  gDlgOutScrollsYN = gDlgOutLineCount > gDlgOutVisibleLines ? 1 : 0;
  PushSavedScreen();
  switchToScreen(gDlgOutScreen, gDlgOutScreenCount);
  const bool closed = WaitForDlgOutClose();
  // Comes before PopSavedScreen, which may bring the outer box back and needs its lines in place.
  if (outer) RestoreDlgOutState(*outer);
  // If something else took the screen away, the entry is dropped without switching, and the new
  // screen stays.
  PopSavedScreen(closed);
  return 0;
}

}  // namespace

void PushSavedScreen() {
  if (gSavedScreenDepth == kSavedScreenDepth) FatalError("Too many dialogs open at once.\n");
  gSavedScreens[gSavedScreenDepth++] = {gCurrentScreen, gCurrentScreenCount, GetGameMode()};
}

SavedScreenRec PopSavedScreen(bool switchBack) {
  // An empty stack reports the current state and switches nothing.
  if (gSavedScreenDepth == 0) return {gCurrentScreen, gCurrentScreenCount, GetGameMode()};
  const SavedScreenRec back = gSavedScreens[--gSavedScreenDepth];
  if (!switchBack || back.screen == nullptr) return back;
  // A pop-up is drawn over the screens under it, which the dialog painted over.
  if (IsPopUp(back)) {
    // Say a full screen lies at 0, a pop-up at 1, and another pop-up was just taken from 2: first
    // goes from 2 to 1, then one further to 0. Entries 0 and 1 are redrawn bottom up before the
    // switch to the one taken off.
    u32 first = gSavedScreenDepth;
    while (first > 0 && IsPopUp(gSavedScreens[first - 1])) --first;
    if (first > 0) --first;
    for (u32 k = first; k < gSavedScreenDepth; ++k) {
      if (gSavedScreens[k].screen != nullptr) RedrawScreen(gSavedScreens[k].screen, gSavedScreens[k].count);
    }
  }
  SetGameMode(back.gameMode);
  switchToScreen(back.screen, back.count);
  return back;
}

int DlgOut(const char* title, i32 mode, const char* text) {
  SetDlgOutText(text);
  return ShowDlgOut(title, mode);
}

int DlgOutFormatted(const char* title, i32 mode, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatDlgOutText(format, args);
  va_end(args);
  return ShowDlgOut(title, mode);
}

u8 WrapDlgOutText(char* text, i32 left, i32 right, u16 mode) {
  bool unwrappable = false;
  const u8 count = WrapDlgOutLines(reinterpret_cast<unsigned char*>(text), left, right, mode,
                                   GlyphWidthsOf(GetCurrentFont()), gDialogTextColor, gDlgOutLines, kDlgOutMaxLines,
                                   &unwrappable);
  if (unwrappable) DebugPrint("\nUnwrappable Text! in DLGOUT.c\n");
  return count;
}

// The letters and their second shade both take the colour: the dialogs' text colour does not
// depend on what was drawn before.
void SetDialogTextColour(u8 colour) {
  gTextColors[0] = colour;
  gTextColors[1] = colour;
  gTextColors[kGlyphTransparent] = kGlyphTransparent;
}

void DlgOutFillRect(i32 x0, i32 y0, i32 x1, i32 y1, u8 colour) {
  ViewportRec view{gScreenView.bitmap, x0, y0, x1, y1};
  FillViewport(&view, colour);
}

void DefineDlgOutScreen() {
  ElementRec* e = AllocateScreen(kDlgOutElementCount, __LINE__, kModule);
  for (u32 k = 0; k < kDlgOutElementCount; ++k) {
    e[k].noShape = 'Y';
    e[k].noFill = 'Y';
  }
  // The id is passed apart from the array index because the two differ: index 1 has id 5 and index
  // 5 has id 4. Element 2 is the part of OK that reacts, and element 5 only draws the larger
  // picture around it.
  auto place = [&](u32 k, i16 id, i16 x, i16 y, i16 w, i16 h) {
    e[k].id = id;
    e[k].x = x;
    e[k].y = y;
    e[k].w = w;
    e[k].h = h;
  };
  place(0, 0, 0, 0, 639, 479);
  e[0].onDraw = DlgOutScreenDraw;
  place(1, 5, 458, 155, 11, 140);
  place(2, 1, 393, 321, 34, 27);
  e[2].hotKey = '\r';
  e[2].onLeftDown = DlgOutOkPress;
  e[2].onLeftUp = DlgOutOkClick;
  e[2].onEnter = DlgOutOkEnter;
  e[2].onLeave = DlgOutOkLeave;
  e[2].onKey = DlgOutOkClick;
  place(3, 2, 457, 145, 11, 10);
  e[3].hotKey = '-';
  e[3].onLeftUp = DlgOutScrollUpClick;
  e[3].onKey = DlgOutScrollUpClick;
  place(4, 3, 457, 304, 11, 10);
  e[4].hotKey = '+';
  e[4].onLeftUp = DlgOutScrollDownClick;
  e[4].onKey = DlgOutScrollDownClick;
  place(5, 4, 373, 293, 107, 67);
  e[5].onDraw = DlgOutOkDraw;
  gDlgOutScreen = e;
  gDlgOutScreenCount = kDlgOutElementCount;
}

i32 DlgOutScreenDraw(ElementRec*) {
  DrawBoxFrame(kFrameBox, kBoxX, kBoxY);
  DrawBoxFrame(kFrameScrollBar, kScrollBarX, kScrollBarY);
  DrawBoxFrame(kFrameTitleBar, kTitleBarX, kTitleBarY);
  DlgOutFillRect(kTrackLeft, kTrackTop, kTrackRight, kTrackBottom, kTrackColour);
  SetDialogTextColour(gDialogTextColor);
  const void* font = GetCurrentFont();
  if (font == nullptr) return 0;
  DrawTitle(font, kTitleBarX, kTitleMeasureLimit, kTitleBarY, kTitleRightLimit,
            "\nThe font is too big for title bar DLGOUT.C\n");
  i32 y = gDlgOutTextTop;
  if (gDlgOutScrollsYN != 0) {
    DrawBoxFrame(kFrameThumb, kThumbX, DlgOutThumbY(gDlgOutLineCount, gDlgOutVisibleLines, gDlgOutFirstLine));
  } else {
    y = DlgOutCentredTop(gDlgOutTextTop, gDlgOutTextBottom, gDlgOutLineCount, gDlgOutLineHeight);
  }
  // gDlgOutTextBottom is 312 less the font height, so from the top this draws as many lines as
  // DlgOutVisibleLineCount reports; its 311 and this limit have to change together.
  for (u32 n = gDlgOutFirstLine; y < gDlgOutTextBottom && n < gDlgOutLineCount; ++n, y += gDlgOutLineHeight) {
    const DlgOutLineRec& line = gDlgOutLines[n];
    i32 x = DlgOutLineX(gDialogMode, gDialogTextLeft, gDialogTextRight, line.width);
    for (u32 i = 0; line.chars[i] != '\0'; ++i) {
      SetDialogTextColour(line.colours[i]);
      x += DrawGlyph(&gScreenView, x, y, font, static_cast<u8>(line.chars[i]), gTextColors);
    }
  }
  return 0;
}

i32 DlgOutOkDraw(ElementRec*) {
  if (gDialogOkPressed != 0) {
    DrawBoxFrame(kFrameOkPressed, kOkX, kOkY);
    // Reset by the drawing itself, so the pressed look lasts until the next redraw.
    gDialogOkPressed = 0;
  } else if (gDialogOkHover != 0) {
    DrawBoxFrame(kFrameOkHover, kOkX, kOkY);
  } else {
    DrawBoxFrame(kFrameOkNormal, kOkNormalX, kOkY);
  }
  return 0;
}

i32 DlgOutOkPress(ElementRec*) {
  gDialogOkPressed = 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 DlgOutOkEnter(ElementRec*) {
  gDialogOkHover = 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 DlgOutOkLeave(ElementRec*) {
  gDialogOkHover = 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 DlgOutOkClick(ElementRec*) {
  // The box itself goes back to the screen it came from once its wait has ended, so that a box
  // opened over another box first gets the outer one's lines back.
  gDialogOkHover = 0;
  gDlgOutCloseRequested = true;
  return 0;
}

i32 DlgOutScrollUpClick(ElementRec*) {
  if (gDlgOutScrollsYN != 0 && gDlgOutFirstLine > 0) --gDlgOutFirstLine;
  gRedrawNeeded = 1;
  return 0;
}

i32 DlgOutScrollDownClick(ElementRec*) {
  // With 20 lines and 9 visible the first line stops at 11, the value for which DlgOutThumbY puts
  // the thumb at its lower end.
  if (gDlgOutScrollsYN != 0 && gDlgOutLineCount - gDlgOutVisibleLines > gDlgOutFirstLine) ++gDlgOutFirstLine;
  gRedrawNeeded = 1;
  return 0;
}
