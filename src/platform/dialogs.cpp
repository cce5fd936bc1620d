#include "platform/dialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/window.h"

// One edit control of an open dialog, with the first wrapped row it shows.
struct EditControlRec {
  u16 id;
  i32 x, y, w, h;  // client coordinates
  EditText text;
  std::size_t firstRow = 0;
};

// What WM_CTLCOLOREDIT set.
struct DeviceContextRec {
  u32 textColour;
  u32 backColour;
  u32 backMode;
};

struct DialogRec {
  DialogLayout layout;
  DLGPROC proc;
  std::vector<EditControlRec> edits;
  std::size_t focus = 0;
  bool ended = false;
  i32 result = 0;
  DeviceContextRec dc{};
};

namespace {

// One dialog unit is one pixel, so templates built for the game's 640x480 frame come out exact.
constexpr u32 kBaseUnitX = 4;
constexpr u32 kBaseUnitY = 8;
constexpr u32 kDeviceContext = 1;  // the one device context, of the open dialog
constexpr u32 kBlackBrush = 0x100 + BLACK_BRUSH;
constexpr u32 kWhite = RGB(255, 255, 255);
constexpr u32 kBlack = RGB(0, 0, 0);
constexpr i32 kEditMargin = 2;
constexpr i32 kRowGap = 2;
constexpr u16 kWordNone = 0x0000;
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr u32 kBackspace = 8;
constexpr u32 kEnter = 13;
constexpr u32 kFirstPrintable = 32;
constexpr u32 kLastCharacter = 255;

// Reads the template's words and structures with bounds checks.
class TemplateReader {
 public:
  TemplateReader(const void* data, std::size_t size) : data_(static_cast<const u8*>(data)), size_(size) {}

  template <typename T>
  bool Read(T* out) {
    if (pos_ + sizeof(T) > size_) return false;
    std::memcpy(out, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  // A menu, class or title field: 0 (none), 0xFFFF and an ordinal, or a NUL-terminated string
  // of 16-bit characters. The ordinal, or 0.
  bool ReadNameOrOrdinal(u16* ordinal) {
    u16 first = 0;
    if (!Read(&first)) return false;
    *ordinal = 0;
    if (first == kWordNone) return true;
    if (first == kClassAtomMarker) return Read(ordinal);
    for (u16 c = first; c != kWordNone;) {
      if (!Read(&c)) return false;
    }
    return true;
  }
  bool AlignToDword() {
    pos_ = (pos_ + 3) & ~std::size_t{3};
    return pos_ <= size_;
  }

 private:
  const u8* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

i32 UnitsToX(i32 units, u32 baseUnits) { return units * static_cast<i32>(baseUnits & 0xFFFF) / 4; }
i32 UnitsToY(i32 units, u32 baseUnits) { return units * static_cast<i32>(baseUnits >> 16) / 8; }

bool IsLineEndAt(const std::string& s, std::size_t i) { return i + 1 < s.size() && s[i] == kCr && s[i + 1] == kLf; }

std::size_t LineStart(const std::string& s, std::size_t i) {
  while (i > 0 && !(i >= 2 && IsLineEndAt(s, i - 2))) --i;
  return i;
}

std::size_t LineEnd(const std::string& s, std::size_t i) {
  while (i < s.size() && !IsLineEndAt(s, i)) ++i;
  return i;
}

}  // namespace

u32 GetDialogBaseUnits() { return kBaseUnitX | kBaseUnitY << 16; }

bool ReadDialogTemplate(const void* data, std::size_t size, u32 baseUnits, DialogLayout* layout) {
  if (data == nullptr || layout == nullptr) return false;
  TemplateReader r(data, size);
  DLGTEMPLATE head{};
  u16 ordinal = 0;
  if (!r.Read(&head) || !r.ReadNameOrOrdinal(&ordinal) || !r.ReadNameOrOrdinal(&ordinal) ||
      !r.ReadNameOrOrdinal(&ordinal)) {
    return false;
  }
  if (head.style & DS_SETFONT) {
    u16 pointSize = 0;
    if (!r.Read(&pointSize) || !r.ReadNameOrOrdinal(&ordinal)) return false;
  }
  layout->style = head.style;
  layout->x = UnitsToX(head.x, baseUnits);
  layout->y = UnitsToY(head.y, baseUnits);
  layout->w = UnitsToX(head.cx, baseUnits);
  layout->h = UnitsToY(head.cy, baseUnits);
  layout->items.clear();
  for (u16 k = 0; k < head.cdit; ++k) {
    DLGITEMTEMPLATE item{};
    DialogItemLayout out{};
    u16 creationBytes = 0;
    if (!r.AlignToDword() || !r.Read(&item) || !r.ReadNameOrOrdinal(&out.classAtom) ||
        !r.ReadNameOrOrdinal(&ordinal) || !r.Read(&creationBytes)) {
      return false;
    }
    for (u16 b = 0; b < creationBytes; ++b) {
      u8 skipped = 0;
      if (!r.Read(&skipped)) return false;
    }
    out.id = item.id;
    out.style = item.style;
    out.x = UnitsToX(item.x, baseUnits);
    out.y = UnitsToY(item.y, baseUnits);
    out.w = UnitsToX(item.cx, baseUnits);
    out.h = UnitsToY(item.cy, baseUnits);
    layout->items.push_back(out);
  }
  return true;
}

void EditText::SetText(const char* text) {
  text_.assign(text != nullptr ? text : "");
  if (text_.size() > kEditControlMaxChars) text_.resize(kEditControlMaxChars);
  // A lone line feed (or carriage return) stands for a line end, as the control keeps them.
  std::string normal;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c == kCr && i + 1 < text_.size() && text_[i + 1] == kLf) continue;
    if (c == kCr || c == kLf) {
      normal += "\r\n";
    } else {
      normal += c;
    }
  }
  if (normal.size() > kEditControlMaxChars) normal.resize(kEditControlMaxChars);
  if (!normal.empty() && normal.back() == kCr) normal.pop_back();
  text_ = normal;
  caret_ = text_.size();
}

bool EditText::Insert(const char* piece, std::size_t n) {
  if (text_.size() + n > kEditControlMaxChars) return false;
  text_.insert(caret_, piece, n);
  caret_ += n;
  return true;
}

bool EditText::Type(u32 ch) {
  if (ch == kEnter) return Insert("\r\n", 2);
  if (ch == kBackspace) {
    if (caret_ == 0) return false;
    const std::size_t n = caret_ >= 2 && IsLineEndAt(text_, caret_ - 2) ? 2 : 1;
    text_.erase(caret_ - n, n);
    caret_ -= n;
    return true;
  }
  if (ch < kFirstPrintable || ch > kLastCharacter) return false;
  const char c = static_cast<char>(ch);
  return Insert(&c, 1);
}

bool EditText::Key(u32 virtualKey) {
  const std::size_t before = caret_;
  switch (virtualKey) {
    case VK_LEFT:
      if (caret_ > 0) caret_ -= caret_ >= 2 && IsLineEndAt(text_, caret_ - 2) ? 2 : 1;
      break;
    case VK_RIGHT:
      if (caret_ < text_.size()) caret_ += IsLineEndAt(text_, caret_) ? 2 : 1;
      break;
    case VK_HOME:
      caret_ = LineStart(text_, caret_);
      break;
    case VK_END:
      caret_ = LineEnd(text_, caret_);
      break;
    case VK_DELETE:
      if (caret_ >= text_.size()) return false;
      text_.erase(caret_, IsLineEndAt(text_, caret_) ? 2 : 1);
      return true;
    case VK_UP: {
      const std::size_t start = LineStart(text_, caret_);
      if (start == 0) break;
      const std::size_t column = caret_ - start;
      const std::size_t above = LineStart(text_, start - 2);
      caret_ = std::min(above + column, start - 2);
      break;
    }
    case VK_DOWN: {
      const std::size_t end = LineEnd(text_, caret_);
      if (end >= text_.size()) break;
      const std::size_t column = caret_ - LineStart(text_, caret_);
      const std::size_t below = end + 2;
      caret_ = std::min(below + column, LineEnd(text_, below));
      break;
    }
    default:
      return false;
  }
  return caret_ != before;
}

namespace {

DialogRec* gOpenDialog = nullptr;
DialogCanvasRec gCanvas{};

// One wrapped row of an edit control: the text from start to end (line ends excluded).
struct RowRec {
  std::size_t start, end;
};

i32 GlyphWidth(u8 c) { return gCanvas.glyphWidth != nullptr ? gCanvas.glyphWidth(c) : 0; }
i32 RowHeight() { return (gCanvas.fontHeight != nullptr ? gCanvas.fontHeight() : 0) + kRowGap; }
u8 Colour(u32 rgb) { return gCanvas.nearestColour != nullptr ? gCanvas.nearestColour(rgb) : (rgb == kBlack ? 0 : 255); }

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
      if (x + w > width && i > start) break;
      x += w;
      if (s[i] == ' ') lastBreak = i + 1;
      ++i;
    }
    if (i < s.size() && !IsLineEndAt(s, i) && lastBreak != std::string::npos) i = lastBreak;
    rows.push_back({start, i});
    if (i >= s.size()) return rows;
    start = IsLineEndAt(s, i) ? i + 2 : i;
  }
}

std::size_t CaretRow(const std::vector<RowRec>& rows, std::size_t caret) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool last = r + 1 == rows.size();
    if (caret < rows[r].end || (caret == rows[r].end && (last || rows[r + 1].start != caret))) return r;
  }
  return rows.size() - 1;
}

void CopyToDisplay(i32 left, i32 top, i32 right, i32 bottom) {
  if (gCanvas.copyToDisplay != nullptr) gCanvas.copyToDisplay(left, top, right, bottom);
}

void DrawCaret(const DialogBoxRec& box, i32 x, i32 y, i32 rowHeight, u8 ink) {
  if (gCanvas.drawLine != nullptr) gCanvas.drawLine(box, x, y, x, y + rowHeight - kRowGap - 1, ink);
}

void DrawEdit(DialogRec& d, EditControlRec& e, bool focused) {
  if (gCanvas.fillBox == nullptr) return;
  d.dc = {kBlack, kWhite, OPAQUE};
  d.proc(&d, WM_CTLCOLOREDIT, kDeviceContext, e.id);
  const i32 left = d.layout.x + e.x;
  const i32 top = d.layout.y + e.y;
  const DialogBoxRec box{left, top, left + e.w - 1, top + e.h - 1};
  gCanvas.fillBox(box, Colour(d.dc.backColour));
  const std::string& s = e.text.Text();
  const std::vector<RowRec> rows = WrapRows(s, e.w - 2 * kEditMargin);
  const i32 rowHeight = std::max(RowHeight(), 1);
  const std::size_t visible = static_cast<std::size_t>(std::max((e.h - 2 * kEditMargin) / rowHeight, 1));
  const std::size_t caretRow = CaretRow(rows, e.text.Caret());
  if (caretRow < e.firstRow) e.firstRow = caretRow;
  if (caretRow >= e.firstRow + visible) e.firstRow = caretRow - visible + 1;
  const u8 ink = Colour(d.dc.textColour);
  for (std::size_t r = e.firstRow; r < rows.size() && r < e.firstRow + visible; ++r) {
    const i32 y = kEditMargin + static_cast<i32>(r - e.firstRow) * rowHeight;
    i32 x = kEditMargin;
    for (std::size_t i = rows[r].start; i < rows[r].end; ++i) {
      if (gCanvas.drawGlyph != nullptr) x += gCanvas.drawGlyph(box, x, y, static_cast<u8>(s[i]), ink);
      if (focused && i + 1 == e.text.Caret()) DrawCaret(box, x, y, rowHeight, ink);
    }
    if (focused && r == caretRow && e.text.Caret() == rows[r].start) {
      DrawCaret(box, kEditMargin, y, rowHeight, ink);
    }
  }
  CopyToDisplay(box.left, box.top, box.right + 1, box.bottom + 1);
}

void DrawDialog(DialogRec& d) {
  if (d.proc(&d, WM_ERASEBKGND, kDeviceContext, 0) == 0 && gCanvas.fillBox != nullptr) {
    const DialogBoxRec box{d.layout.x, d.layout.y, d.layout.x + d.layout.w - 1, d.layout.y + d.layout.h - 1};
    gCanvas.fillBox(box, Colour(kBlack));
    CopyToDisplay(box.left, box.top, box.right + 1, box.bottom + 1);
  }
  for (std::size_t k = 0; k < d.edits.size(); ++k) DrawEdit(d, d.edits[k], k == d.focus);
}

EditControlRec* FindEdit(DialogRec* d, i32 id) {
  if (d == nullptr) return nullptr;
  for (EditControlRec& e : d->edits) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

// A mouse button over the dialog reaches its procedure in client coordinates; elsewhere the
// system-modal dialog swallows it.
void SendMouse(DialogRec& d, const MSG& msg) {
  const i32 x = msg.lParam & 0xFFFF;
  const i32 y = (msg.lParam >> 16) & 0xFFFF;
  const i32 cx = x - d.layout.x;
  const i32 cy = y - d.layout.y;
  if (cx < 0 || cy < 0 || cx >= d.layout.w || cy >= d.layout.h) return;
  d.proc(&d, msg.message, msg.wParam, cy << 16 | cx);
}

void HandleMessage(DialogRec& d, const MSG& msg) {
  EditControlRec* focused = d.focus < d.edits.size() ? &d.edits[d.focus] : nullptr;
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      SendMouse(d, msg);
      return;
    case WM_CHAR:
      if (focused != nullptr && focused->text.Type(msg.wParam)) DrawEdit(d, *focused, true);
      return;
    case WM_KEYDOWN:
      if (focused != nullptr && focused->text.Key(msg.wParam)) DrawEdit(d, *focused, true);
      return;
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      return;
    default:
      DispatchMessage(&msg);
      if (msg.message == WM_ACTIVATEAPP && msg.wParam != 0) DrawDialog(d);
      return;
  }
}

}  // namespace

void SetDialogCanvas(const DialogCanvasRec& canvas) { gCanvas = canvas; }
const DialogCanvasRec& GetDialogCanvas() { return gCanvas; }

i32 DialogBoxIndirectParam(void*, const void* dialogTemplate, void*, DLGPROC proc, i32 param) {
  if (gOpenDialog != nullptr || proc == nullptr) return -1;
  auto dialog = std::make_unique<DialogRec>();
  // The template's extent is not passed; the reader stops at the last control.
  constexpr std::size_t kTemplateLimit = 65536;
  if (!ReadDialogTemplate(dialogTemplate, kTemplateLimit, GetDialogBaseUnits(), &dialog->layout)) return -1;
  dialog->proc = proc;
  for (const DialogItemLayout& item : dialog->layout.items) {
    if (item.classAtom == kEditClassAtom) dialog->edits.push_back({item.id, item.x, item.y, item.w, item.h, {}, 0});
  }
  DialogRec& d = *dialog;
  gOpenDialog = &d;
  proc(&d, WM_INITDIALOG, 0, param);
  if (!d.ended) DrawDialog(d);
  while (!d.ended) {
    MSG msg{};
    if (!GetMessage(&msg)) {
      // The quit belongs to the main loop: give it back and close the dialog.
      PostQuitMessage(static_cast<int>(msg.wParam));
      d.result = 0;
      break;
    }
    HandleMessage(d, msg);
  }
  gOpenDialog = nullptr;
  return d.result;
}

bool EndDialog(DialogRec* dialog, i32 result) {
  if (dialog == nullptr) return false;
  dialog->ended = true;
  dialog->result = result;
  return true;
}

u32 GetDlgItemText(DialogRec* dialog, i32 id, char* out, u32 max) {
  const EditControlRec* e = FindEdit(dialog, id);
  if (out == nullptr || max == 0) return 0;
  return static_cast<u32>(CopyText(out, max, e != nullptr ? e->text.Text().c_str() : ""));
}

bool SetDlgItemText(DialogRec* dialog, i32 id, const char* text) {
  EditControlRec* e = FindEdit(dialog, id);
  if (e == nullptr) return false;
  e->text.SetText(text);
  e->firstRow = 0;
  return true;
}

void SetFocus(DialogRec* dialog, i32 id) {
  if (dialog == nullptr) return;
  for (std::size_t k = 0; k < dialog->edits.size(); ++k) {
    if (dialog->edits[k].id == id) dialog->focus = k;
  }
}

u32 SetTextColor(u32 dc, u32 rgb) {
  if (gOpenDialog == nullptr || dc != kDeviceContext) return 0;
  return std::exchange(gOpenDialog->dc.textColour, rgb);
}

u32 SetBkColor(u32 dc, u32 rgb) {
  if (gOpenDialog == nullptr || dc != kDeviceContext) return 0;
  return std::exchange(gOpenDialog->dc.backColour, rgb);
}

u32 SetBkMode(u32 dc, u32 mode) {
  if (gOpenDialog == nullptr || dc != kDeviceContext) return 0;
  return std::exchange(gOpenDialog->dc.backMode, mode);
}

u32 GetStockObject(u32 kind) { return kind == BLACK_BRUSH ? kBlackBrush : 0; }

DialogRec* OpenDialogForTest() { return gOpenDialog; }
