// Drawing the dialogs and their controls into the game's frame through the dialog canvas.
#include <algorithm>

#include "platform/dialogs_controls.h"
#include "platform/window.h"

namespace dialogs {
namespace {

// The colours are kept as RGB and turned into the canvas's one-byte colour by Colour at each
// drawing call.
constexpr u32 kFace = RGB(192, 192, 192);
constexpr u32 kShadow = RGB(128, 128, 128);
constexpr u32 kLight = RGB(255, 255, 255);
constexpr u32 kDark = RGB(0, 0, 0);
constexpr u32 kCaptionBack = RGB(0, 0, 128);
constexpr u32 kCaptionInk = RGB(255, 255, 255);
constexpr u32 kWindow = RGB(255, 255, 255);
constexpr u32 kInk = RGB(0, 0, 0);
constexpr u32 kHighlight = RGB(0, 0, 128);
constexpr u32 kHighlightInk = RGB(255, 255, 255);

constexpr i32 kRowGap = 2;
// A field's text starts two of these margins inside its control, one from the inner box and one
// from DrawField. The mouse code subtracts the same 4 pixels before it calls CaretAt, so both must
// change together.
constexpr i32 kEditMargin = 2;
constexpr i32 kCaptionPad = 6;
constexpr i32 kCheckSize = 13;
constexpr i32 kCheckGap = 4;
constexpr i32 kGroupCaptionIndent = 8;
// ClickList in the dialog runner has its own constant of this width to tell the bar from the rows.
// The two values must stay equal, or clicks near the bar's edge act on something other than what
// is drawn there.
constexpr i32 kScrollWidth = 12;
constexpr i32 kFocusInset = 4;
constexpr i32 kFieldUnits = 12;  // the height of a combo box's field, in dialog units
// The handle given to the dialog procedure with WM_CTLCOLOREDIT and WM_ERASEBKGND. SetTextColor,
// SetBkColor and SetBkMode accept only this same value.
constexpr u32 kDeviceContext = 1;
constexpr char kMnemonic = '&';

const DialogCanvasRec& Canvas() { return GetDialogCanvas(); }

u8 Colour(u32 rgb) {
  const DialogCanvasRec& c = Canvas();
  if (c.nearestColour != nullptr) return c.nearestColour(rgb);
  // Without a colour lookup only two values are left: 0 for pure black and 255 for everything
  // else.
  return rgb == kDark ? 0 : 255;
}

i32 FontHeight() { return Canvas().fontHeight != nullptr ? Canvas().fontHeight() : 0; }
i32 GlyphWidth(u8 c) { return Canvas().glyphWidth != nullptr ? Canvas().glyphWidth(c) : 0; }

void Fill(const DialogBoxRec& box, u32 rgb) {
  // Both edges of a box are inclusive, so a box one pixel wide has right equal to left. An empty
  // run, such as the highlight behind an empty field, comes in with right one less than left and
  // is skipped here.
  if (Canvas().fillBox != nullptr && box.right >= box.left && box.bottom >= box.top) Canvas().fillBox(box, Colour(rgb));
}

// The end points are offsets from the box's top left corner, not frame coordinates.
void Line(const DialogBoxRec& box, i32 x0, i32 y0, i32 x1, i32 y1, u32 rgb) {
  if (Canvas().drawLine != nullptr) Canvas().drawLine(box, x0, y0, x1, y1, Colour(rgb));
}

// A one-pixel outline: top and left in one colour, bottom and right in the other.
void Bevel(const DialogBoxRec& box, u32 topLeft, u32 bottomRight) {
  // These are the offsets of the last column and row, one less than the width and height, because
  // the box includes its right and bottom edges.
  const i32 w = box.right - box.left, h = box.bottom - box.top;
  Line(box, 0, 0, w, 0, topLeft);
  Line(box, 0, 0, 0, h, topLeft);
  Line(box, 0, h, w, h, bottomRight);
  Line(box, w, 0, w, h, bottomRight);
}

DialogBoxRec Inset(const DialogBoxRec& b, i32 by) { return {b.left + by, b.top + by, b.right - by, b.bottom - by}; }

// A caption's width without its '&' marks ("&&" shows one '&').
i32 LabelWidth(const std::string& s) {
  i32 w = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Skips the mark and counts the character after it. A '&' that ends the caption marks nothing
    // and is counted itself. Label walks the string by the same rule; if the two differed, centred
    // and wrapped captions would be laid out for the wrong width.
    if (s[i] == kMnemonic && i + 1 < s.size()) ++i;
    w += GlyphWidth(static_cast<u8>(s[i]));
  }
  return w;
}

// Draws the characters as they are, '&' included, and returns how far x moved, so callers can
// place one glyph after another. Without a glyph routine it returns 0.
i32 Text(const DialogBoxRec& box, i32 x, i32 y, const std::string& s, u32 rgb) {
  if (Canvas().drawGlyph == nullptr) return 0;
  const u8 ink = Colour(rgb);
  const i32 start = x;
  for (char ch : s) x += Canvas().drawGlyph(box, x, y, static_cast<u8>(ch), ink);
  return x - start;
}

// A caption with the letter after '&' underlined.
void Label(const DialogBoxRec& box, i32 x, i32 y, const std::string& s, u32 rgb) {
  if (Canvas().drawGlyph == nullptr) return;
  const u8 ink = Colour(rgb);
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool underline = false;
    if (s[i] == kMnemonic && i + 1 < s.size()) {
      ++i;
      underline = s[i] != kMnemonic;
    }
    const i32 advance = Canvas().drawGlyph(box, x, y, static_cast<u8>(s[i]), ink);
    // The underline lies on the pixel row just below the glyphs, within the gap that RowHeight
    // adds between rows.
    if (underline) Line(box, x, y + FontHeight(), x + advance - 1, y + FontHeight(), rgb);
    x += advance;
  }
}

// Words laid into rows no wider than width (a word wider than that gets a row of its own).
std::vector<std::string> WrapWords(const std::string& s, i32 width) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\n' || s[i] == '\r') {
      rows.push_back(row);
      row.clear();
      // A "\r\n" pair counts as one line end; a lone '\r' or '\n' counts as one too.
      i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
      continue;
    }
    std::size_t end = s.find_first_of(" \r\n", i);
    if (end == std::string::npos) end = s.size();
    const std::string word = s.substr(i, end - i);
    const std::string joined = row.empty() ? word : row + " " + word;
    if (!row.empty() && LabelWidth(joined) > width) {
      rows.push_back(row);
      row = word;
    } else {
      row = joined;
    }
    // Steps over the single space that ended the word, but stops on a line end so that the next
    // turn of the loop closes the row.
    i = end < s.size() && s[end] == ' ' ? end + 1 : end;
  }
  if (!row.empty() || rows.empty()) rows.push_back(row);
  return rows;
}

void CopyToDisplay(const DialogBoxRec& b) {
  const DialogCanvasRec& c = Canvas();
  // The canvas takes an exclusive right and bottom here, while boxes include theirs, hence the
  // added ones.
  if (c.copyToDisplay != nullptr) c.copyToDisplay(b.left, b.top, b.right + 1, b.bottom + 1);
}

bool Focused(const DialogRec& d, const DialogControlRec& c) {
  // Compares addresses, so c must be the element inside d.controls and not a copy of it. With
  // kNoFocus the index test fails and nothing counts as focused.
  return d.focus < d.controls.size() && &d.controls[d.focus] == &c;
}

void DrawStatic(const DialogRec& d, DialogControlRec& c) {
  const DialogBoxRec box = ScreenBox(d, c);
  Fill(box, kFace);
  // A prompt longer than its box wraps below it rather than running into its neighbours.
  const DialogBoxRec client{d.clientX, d.clientY, d.clientX + d.clientW - 1, d.clientY + d.clientH - 1};
  const DialogBoxRec text{box.left, box.top, box.right, client.bottom};
  i32 y = 0;
  for (const std::string& row : WrapWords(c.caption, c.w)) {
    Label(text, 0, y, row, kInk);
    y += RowHeight();
  }
  // The gap after the last row is not text. With rows of 16, two rows reach 32 but their text ends
  // at 30, so a box 30 high does not overflow. Refresh reads this flag to decide whether redrawing
  // the control alone is enough.
  c.overflows = y - kRowGap > c.h;
}

void DrawGroupBox(const DialogRec& d, const DialogControlRec& c) {
  const DialogBoxRec box = ScreenBox(d, c);
  // The outline starts half a font height down, so that the caption sits across its top line.
  const DialogBoxRec frame{box.left, box.top + FontHeight() / 2, box.right, box.bottom};
  Bevel(frame, kShadow, kShadow);
  Bevel(Inset(frame, 1), kLight, kLight);
  if (c.caption.empty()) return;
  const DialogBoxRec under{box.left + kGroupCaptionIndent - 2, box.top,
                           box.left + kGroupCaptionIndent + LabelWidth(c.caption) + 1, box.top + FontHeight()};
  // Cuts a gap in the top line behind the caption. The inside of the group is never filled.
  Fill(under, kFace);
  Label(box, kGroupCaptionIndent, 0, c.caption, kInk);
}

void DrawPushButton(const DialogRec& d, const DialogControlRec& c) {
  DialogBoxRec box = ScreenBox(d, c);
  Fill(box, kFace);
  const bool isDefault = c.kind == DialogControlKind::kDefPushButton;
  if (isDefault || Focused(d, c)) {
    Bevel(box, kDark, kDark);
    // The dark outline uses up the outermost pixel, so everything after it is laid out in a box
    // one pixel smaller on each side.
    box = Inset(box, 1);
  }
  if (c.pressed) {
    Bevel(box, kShadow, kShadow);
  } else {
    Bevel(box, kLight, kDark);
    Bevel(Inset(box, 1), kFace, kShadow);
  }
  // A pressed button's caption moves one pixel right and down along with the flattened edges.
  const i32 shift = c.pressed ? 1 : 0;
  const i32 w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  const i32 x = (w - LabelWidth(c.caption)) / 2 + shift;
  const i32 y = (h - FontHeight()) / 2 + shift;
  Label(box, x, y, c.caption, kInk);
  if (Focused(d, c)) {
    // A focused button was already inset by one above, so one less here puts the ring kFocusInset
    // pixels from the control's own edge. On a button too small to hold it the ring is left out.
    const DialogBoxRec ring = Inset(box, kFocusInset - 1);
    if (ring.right > ring.left && ring.bottom > ring.top) Bevel(ring, kDark, kDark);
  }
}

void DrawCheckBox(const DialogRec& d, const DialogControlRec& c) {
  const DialogBoxRec box = ScreenBox(d, c);
  Fill(box, kFace);
  // The square shrinks with a low control and is centred in a taller one: a height of 16 gives a
  // 13 pixel square one pixel down.
  const i32 size = std::min(kCheckSize, c.h);
  const i32 top = (c.h - size) / 2;
  const DialogBoxRec square{box.left, box.top + top, box.left + size - 1, box.top + top + size - 1};
  Fill(square, kWindow);
  Bevel(square, kShadow, kLight);
  Bevel(Inset(square, 1), kDark, kFace);
  if (c.checked) {
    // A tick, two pixels thick.
    for (i32 dy = 0; dy < 2; ++dy) {
      Line(square, 3, 5 + dy, 5, 7 + dy, kInk);
      Line(square, 5, 7 + dy, 9, 3 + dy, kInk);
    }
  }
  const i32 x = size + kCheckGap;
  const i32 y = (c.h - FontHeight()) / 2;
  Label(box, x, y, c.caption, kInk);
  if (Focused(d, c)) {
    // The ring goes round the caption rather than the whole control, one pixel outside the text.
    const DialogBoxRec ring{box.left + x - 1, box.top + y - 1, box.left + x + LabelWidth(c.caption), box.top + y + FontHeight()};
    Bevel(ring, kDark, kDark);
  }
}

void DrawCaret(const DialogBoxRec& box, i32 x, i32 y, u32 rgb) { Line(box, x, y, x, y + FontHeight() - 1, rgb); }

// One wrapped row of a multi-line edit: the text from start to end (line ends excluded).
struct RowRec {
  std::size_t start, end;
};

bool IsLineEndAt(const std::string& s, std::size_t i) { return i + 1 < s.size() && s[i] == '\r' && s[i + 1] == '\n'; }

// Rows broken at line ends and, within a line, after the last space that fits (or wherever a
// word wider than the control must be cut).
std::vector<RowRec> WrapRows(const std::string& s, i32 width) {
  std::vector<RowRec> rows;
  std::size_t start = 0;
  for (;;) {
    std::size_t i = start;
    std::size_t lastBreak = std::string::npos;
    i32 x = 0;
    while (i < s.size() && !IsLineEndAt(s, i)) {
      const i32 w = GlyphWidth(static_cast<u8>(s[i]));
      // The first character of a row is taken even when it is too wide; otherwise start would not
      // advance and the loop would not end.
      if (x + w > width && i > start) break;
      x += w;
      if (s[i] == ' ') lastBreak = i + 1;
      ++i;
    }
    if (i < s.size() && !IsLineEndAt(s, i) && lastBreak != std::string::npos) i = lastBreak;
    rows.push_back({start, i});
    if (i >= s.size()) return rows;
    // A line end's two characters belong to no row, while a wrapped row is followed directly by
    // the next character.
    start = IsLineEndAt(s, i) ? i + 2 : i;
  }
}

std::size_t CaretRow(const std::vector<RowRec>& rows, std::size_t caret) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool last = r + 1 == rows.size();
    // A caret where a row was wrapped is both that row's end and the next row's start, and it
    // counts for the next row. At a real line end the next row starts two characters later, so the
    // caret stays on this one. The rows must not be empty, which WrapRows ensures.
    if (caret < rows[r].end || (caret == rows[r].end && (last || rows[r + 1].start != caret))) return r;
  }
  return rows.size() - 1;
}

void DrawMultiLine(DialogControlRec& e, const DialogBoxRec& box, bool focused, u32 ink) {
  const std::string& s = e.text.Text();
  const std::vector<RowRec> rows = WrapRows(s, e.w - 2 * kEditMargin);
  const i32 rowHeight = std::max(RowHeight(), 1);
  const std::size_t visible = static_cast<std::size_t>(std::max((e.h - 2 * kEditMargin) / rowHeight, 1));
  const std::size_t caretRow = CaretRow(rows, e.text.Caret());
  if (caretRow < e.firstRow) e.firstRow = caretRow;
  // Scrolls only as far as needed. With 3 rows visible from row 0 and the caret on row 5, the
  // first row becomes 3 and rows 3 to 5 show. Drawing thus changes the control's scroll position.
  if (caretRow >= e.firstRow + visible) e.firstRow = caretRow - visible + 1;
  for (std::size_t r = e.firstRow; r < rows.size() && r < e.firstRow + visible; ++r) {
    const i32 y = kEditMargin + static_cast<i32>(r - e.firstRow) * rowHeight;
    i32 x = kEditMargin;
    for (std::size_t i = rows[r].start; i < rows[r].end; ++i) {
      x += Text(box, x, y, std::string(1, s[i]), ink);
      if (focused && i + 1 == e.text.Caret()) DrawCaret(box, x, y, ink);
    }
    if (focused && r == caretRow && e.text.Caret() == rows[r].start) DrawCaret(box, kEditMargin, y, ink);
  }
}

// A single line scrolled sideways so the caret shows; the field's text starts at x.
void DrawField(const DialogControlRec& c, const DialogBoxRec& box, i32 x, i32 y, bool focused, u32 ink) {
  const std::string& s = c.text.Text();
  if (focused && c.text.AllSelected()) {
    i32 w = 0;
    // Only the text from the first shown character on is measured, since that is where the
    // highlight begins.
    for (std::size_t i = c.firstChar; i < s.size(); ++i) w += GlyphWidth(static_cast<u8>(s[i]));
    Fill({box.left + x, box.top + y, box.left + x + w - 1, box.top + y + FontHeight() - 1}, kHighlight);
    ink = kHighlightInk;
    focused = false;  // no caret over a selection
  }
  // The loop below draws a caret after a character, so one standing before the first shown
  // character needs its own call.
  if (focused && c.text.Caret() == c.firstChar) DrawCaret(box, x, y, ink);
  for (std::size_t i = c.firstChar; i < s.size(); ++i) {
    x += Text(box, x, y, std::string(1, s[i]), ink);
    if (focused && i + 1 == c.text.Caret()) DrawCaret(box, x, y, ink);
  }
}

void DrawEdit(DialogRec& d, DialogControlRec& c) {
  // The defaults are set anew before each call, so a procedure that sets nothing gets black on
  // white, and no colours carry over from the edit drawn before. The call must come before the
  // fill, which already uses the background colour.
  d.dc = {kInk, kWindow, OPAQUE};
  d.proc(&d, WM_CTLCOLOREDIT, kDeviceContext, c.id);
  const DialogBoxRec box = ScreenBox(d, c);
  Fill(box, d.dc.backColour);
  if (c.style & WS_BORDER) {
    Bevel(box, kShadow, kLight);
    Bevel(Inset(box, 1), kDark, kFace);
  }
  const bool focused = Focused(d, c);
  if (!c.text.SingleLine()) {
    DrawMultiLine(c, box, focused, d.dc.textColour);
    return;
  }
  ScrollFieldToCaret(c, FieldTextWidth(d, c));
  const i32 y = (c.h - FontHeight()) / 2;
  const DialogBoxRec inner = Inset(box, kEditMargin);
  // The height was centred in the whole control, but the inner box starts one margin lower, so the
  // margin is taken off again.
  DrawField(c, inner, kEditMargin, y - kEditMargin, focused, d.dc.textColour);
}

void DrawScrollBar(const ListGeometry& g, std::size_t count, std::size_t first) {
  const DialogBoxRec bar{g.box.right - kScrollWidth + 1, g.box.top, g.box.right, g.box.bottom};
  Fill(bar, kFace);
  const DialogBoxRec up{bar.left, bar.top, bar.right, bar.top + kScrollWidth - 1};
  const DialogBoxRec down{bar.left, bar.bottom - kScrollWidth + 1, bar.right, bar.bottom};
  for (const DialogBoxRec& b : {up, down}) Bevel(b, kLight, kDark);
  const i32 mid = kScrollWidth / 2;
  for (i32 k = 0; k < 3; ++k) {
    // Each arrow is three lines, 1, 3 and 5 pixels wide from its tip.
    Line(up, mid - k, 4 + k, mid + k, 4 + k, kInk);
    Line(down, mid - k, kScrollWidth - 5 - k, mid + k, kScrollWidth - 5 - k, kInk);
  }
  const i32 track = (down.top - up.bottom - 1);
  if (track <= 0 || count == 0) return;
  // The thumb is to the track as the visible rows are to all items, but at least 4 pixels. A track
  // of 40 with 4 of 10 items visible gives 16. At the last position, item 6, its offset is (40 -
  // 16) * 6 / 6 = 24, so it ends exactly at the track's end.
  const i32 thumb = std::max<i32>(static_cast<i32>(track * g.visibleRows / count), 4);
  const i32 top = static_cast<i32>((track - thumb) * first / std::max<std::size_t>(count - g.visibleRows, 1));
  const DialogBoxRec t{bar.left, up.bottom + 1 + top, bar.right, up.bottom + top + thumb};
  Bevel(t, kLight, kDark);
}

void DrawItems(const DialogControlRec& c, const ListGeometry& g, i32 highlighted) {
  Fill(g.box, kWindow);
  Bevel(g.box, kDark, kDark);
  // Rows end just left of the scroll bar, or inside the right border when there is none.
  const i32 right = g.scrollBar ? g.box.right - kScrollWidth : g.box.right - 1;
  for (std::size_t r = 0; r < g.visibleRows && c.firstItem + r < c.items.size(); ++r) {
    const std::size_t k = c.firstItem + r;
    const i32 top = g.box.top + 1 + static_cast<i32>(r) * RowHeight();
    const DialogBoxRec row{g.box.left + 1, top, right, top + RowHeight() - 1};
    // A highlighted value of -1 matches no row, so nothing is lit when there is no selection.
    const bool lit = static_cast<i32>(k) == highlighted;
    if (lit) Fill(row, kHighlight);
    Text(row, kEditMargin, kRowGap / 2, c.items[k], lit ? kHighlightInk : kInk);
  }
  if (g.scrollBar) DrawScrollBar(g, c.items.size(), c.firstItem);
}

void DrawCombo(DialogRec& d, DialogControlRec& c) {
  const DialogBoxRec box = ScreenBox(d, c);
  const DialogBoxRec field{box.left, box.top, box.right, box.top + FieldHeight(d) - 1};
  Fill(field, kWindow);
  Bevel(field, kShadow, kLight);
  Bevel(Inset(field, 1), kDark, kFace);
  const DialogBoxRec arrow = ComboArrow(d, c);
  Fill(arrow, kFace);
  Bevel(arrow, kLight, kDark);
  const i32 mid = (arrow.right - arrow.left) / 2;
  const i32 h = arrow.bottom - arrow.top;
  for (i32 k = 0; k < 3; ++k) Line(arrow, mid - 2 + k, h / 2 - 1 + k, mid + 2 - k, h / 2 - 1 + k, kInk);
  ScrollFieldToCaret(c, FieldTextWidth(d, c));
  const DialogBoxRec inner{field.left + kEditMargin, field.top + kEditMargin, arrow.left - 1, field.bottom - kEditMargin};
  DrawField(c, inner, kEditMargin, (FieldHeight(d) - FontHeight()) / 2 - kEditMargin, Focused(d, c), kInk);
}

void DrawListBox(DialogRec& d, DialogControlRec& c) {
  const ListGeometry g = ListOf(d, c);
  DrawItems(c, g, c.selected);
  // An empty list has no row to light up, so an inner outline shows that it has the focus.
  if (Focused(d, c) && c.items.empty()) Bevel(Inset(g.box, 1), kShadow, kShadow);
}

void DrawCaptionBar(const DialogRec& d) {
  const i32 h = CaptionHeight(d);
  if (h == 0) return;
  const DialogBoxRec bar{d.frame.left + 1, d.frame.top + 1, d.frame.right - 1, d.frame.top + h};
  Fill(bar, kCaptionBack);
  Text(bar, 4, (h - FontHeight()) / 2, d.caption, kCaptionInk);
  if ((d.style & WS_SYSMENU) == 0) return;
  const DialogBoxRec close = CloseBox(d);
  Fill(close, kFace);
  Bevel(close, kLight, kDark);
  const i32 s = close.right - close.left;
  Line(close, 3, 3, s - 3, s - 3, kInk);
  Line(close, s - 3, 3, 3, s - 3, kInk);
}

}  // namespace

i32 RowHeight() { return FontHeight() + kRowGap; }

// The template's size is used unless the font needs more. With a vertical base unit of 16, 12
// units give 24 pixels; a font 14 high needs 14 + 4 + 2 = 20, so the field is 24 high.
i32 FieldHeight(const DialogRec& d) {
  const i32 units = kFieldUnits * static_cast<i32>(d.baseUnits >> 16) / 8;
  return std::max(units, FontHeight() + 2 * kEditMargin + 2);
}

i32 CaptionHeight(const DialogRec& d) { return d.style & WS_CAPTION ? FontHeight() + kCaptionPad : 0; }

// The size follows the caption's height, but a dialog with no caption still gets a 4 pixel box
// here. Callers must test CaptionHeight and WS_SYSMENU first.
DialogBoxRec CloseBox(const DialogRec& d) {
  const i32 h = CaptionHeight(d);
  const i32 size = std::max(h - 4, 4);
  const i32 right = d.frame.right - 3;
  const i32 top = d.frame.top + 1 + (h - size) / 2;
  return {right - size + 1, top, right, top + size - 1};
}

DialogBoxRec ScreenBox(const DialogRec& d, const DialogControlRec& c) {
  const i32 left = d.clientX + c.x, top = d.clientY + c.y;
  return {left, top, left + c.w - 1, top + c.h - 1};
}

DialogBoxRec ComboArrow(const DialogRec& d, const DialogControlRec& c) {
  const DialogBoxRec box = ScreenBox(d, c);
  // The arrow is a square that leaves two pixels of the field's edge around it.
  const i32 size = FieldHeight(d) - 4;
  return {box.right - 2 - size + 1, box.top + 2, box.right - 2, box.top + 2 + size - 1};
}

ListGeometry ListOf(const DialogRec& d, const DialogControlRec& c) {
  const i32 rowH = std::max(RowHeight(), 1);
  DialogBoxRec box = ScreenBox(d, c);
  if (c.kind == DialogControlKind::kComboBox) {
    // The drop-down list lies under the field, as tall as the template's height allows but no
    // taller than its items; above the field when the frame ends first.
    const i32 fieldBottom = box.top + FieldHeight(d) - 1;
    // The control's height covers the field and the list together. At 100 high, with a field of 24
    // and rows of 16, the list may take 76. Ten items would want 162, so it gets 76, which is four
    // whole rows and a scroll bar. At least one row is left room for, even if the template gives
    // none.
    const i32 room = std::max(c.h - FieldHeight(d), 2 + rowH);
    const i32 wanted = 2 + rowH * static_cast<i32>(std::max<std::size_t>(c.items.size(), 1));
    const i32 h = std::min(room, wanted);
    box = {box.left, fieldBottom + 1, box.right, fieldBottom + h};
    // At this point box is already the list under the field, so taking FieldHeight from its top
    // gives the field's own top. The moved list ends one pixel above that.
    if (box.bottom >= kFrameHeight) box = {box.left, box.top - FieldHeight(d) - h, box.right, box.top - FieldHeight(d) - 1};
  }
  const std::size_t rows = static_cast<std::size_t>(std::max((box.bottom - box.top - 1) / rowH, 1));
  return {box, rows, c.items.size() > rows};
}

// Drops characters from the left until the text before the caret is narrower than width. With
// glyphs 8 wide, a width of 20 and the caret at 5, the first character becomes 3, as two glyphs
// take 16. When nothing fits the loop stops at the caret itself.
void ScrollFieldToCaret(DialogControlRec& c, i32 width) {
  const std::string& s = c.text.Text();
  const std::size_t caret = c.text.Caret();
  if (caret < c.firstChar) c.firstChar = caret;
  if (c.firstChar > s.size()) c.firstChar = s.size();
  for (;;) {
    i32 w = 0;
    for (std::size_t i = c.firstChar; i < caret; ++i) w += GlyphWidth(static_cast<u8>(s[i]));
    if (w < width || c.firstChar >= caret) return;
    ++c.firstChar;
  }
}

std::size_t CaretAt(const DialogControlRec& c, i32 x) {
  const std::string& s = c.text.Text();
  i32 at = 0;
  for (std::size_t i = c.firstChar; i < s.size(); ++i) {
    const i32 w = GlyphWidth(static_cast<u8>(s[i]));
    // The left half of a glyph puts the caret before it and the right half after it. A click
    // beyond the text goes to its end.
    if (x < at + w / 2) return i;
    at += w;
  }
  return s.size();
}

i32 FieldTextWidth(const DialogRec& d, const DialogControlRec& c) {
  if (c.kind == DialogControlKind::kComboBox) {
    const DialogBoxRec arrow = ComboArrow(d, c);
    // The text starts two margins from the left edge, and the third keeps it clear of the arrow
    // button.
    return arrow.left - (d.clientX + c.x) - 3 * kEditMargin;
  }
  return c.w - 4 * kEditMargin;
}

void DrawControl(DialogRec& d, std::size_t k) {
  DialogControlRec& c = d.controls[k];
  switch (c.kind) {
    case DialogControlKind::kStatic: DrawStatic(d, c); break;
    case DialogControlKind::kGroupBox: DrawGroupBox(d, c); break;
    case DialogControlKind::kPushButton:
    case DialogControlKind::kDefPushButton: DrawPushButton(d, c); break;
    case DialogControlKind::kCheckBox: DrawCheckBox(d, c); break;
    case DialogControlKind::kEdit: DrawEdit(d, c); break;
    case DialogControlKind::kComboBox: DrawCombo(d, c); break;
    case DialogControlKind::kListBox: DrawListBox(d, c); break;
  }
}

void DrawDroppedList(DialogRec& d, DialogControlRec& c) {
  const ListGeometry g = ListOf(d, c);
  DrawItems(c, g, c.selected);
  CopyToDisplay(g.box);
}

void DrawDialog(DialogRec& d) {
  // If the procedure causes another full drawing while it handles a message below, that inner call
  // must leave the flag set for the outer one, which is still at work.
  const bool outer = !d.painting;
  d.painting = true;
  // A result other than 0 means the procedure has drawn the background itself, so the face, the
  // border and the caption bar are all left out.
  if (d.proc(&d, WM_ERASEBKGND, kDeviceContext, 0) == 0) {
    Fill(d.frame, kFace);
    if (d.style & (WS_CAPTION | DS_MODALFRAME)) Bevel(d.frame, kLight, kDark);
    DrawCaptionBar(d);
  }
  // Group boxes first, so what they frame draws over their lines.
  for (std::size_t k = 0; k < d.controls.size(); ++k) {
    if (d.controls[k].kind == DialogControlKind::kGroupBox) DrawControl(d, k);
  }
  for (std::size_t k = 0; k < d.controls.size(); ++k) {
    if (d.controls[k].kind != DialogControlKind::kGroupBox) DrawControl(d, k);
  }
  // Open lists come after all controls because they lie over their neighbours.
  for (DialogControlRec& c : d.controls) {
    if (c.dropped) DrawItems(c, ListOf(d, c), c.selected);
  }
  // The procedure paints over the controls before anything is copied, so its drawing reaches the
  // display in the same copy.
  d.proc(&d, WM_PAINT, 0, 0);
  if (outer) d.painting = false;
  CopyToDisplay(d.frame);
  for (DialogControlRec& c : d.controls) {
    // A list can reach outside the dialog's frame, so the copy of the frame may not cover it.
    if (c.dropped) CopyToDisplay(ListOf(d, c).box);
  }
}

void Refresh(DialogRec& d, DialogControlRec& c) {
  // Changes made before the first drawing, such as those during WM_INITDIALOG, only alter the
  // record. RunDialog then draws everything at once.
  if (!d.shown) return;
  // The index comes from the address, so c must be an element of d.controls.
  const std::size_t k = static_cast<std::size_t>(&c - d.controls.data());
  const bool overflowed = c.overflows;
  DrawControl(d, k);
  // A static whose text runs, or ran, below its box also covers what lies there.
  if ((overflowed || c.overflows) && !d.painting) {
    DrawDialog(d);
    return;
  }
  DialogBoxRec box = ScreenBox(d, c);
  if (c.kind == DialogControlKind::kStatic) box.bottom = d.clientY + d.clientH - 1;
  CopyToDisplay(box);
  // Drawing a combo box covers only its field, so an open list is drawn and copied again here.
  if (c.dropped) DrawDroppedList(d, c);
}

}  // namespace dialogs
