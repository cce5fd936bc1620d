/*
 * Reads in-memory dialog templates into pixel layouts, keeps the registry of dialog resources, and
 * edits the text behind edit controls. A template is consumed front to back by one bounds-checked
 * reader, so each field must be read in its stored order even when its value is dropped. In a
 * multi-line edit a line end is the pair CR LF: SetText brings text into that form, and typing and
 * keys then step over or remove the pair as one unit. The registry and the drawing canvas are
 * state shared by the whole program, with no lock around them.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/window.h"


namespace {

// One dialog unit is one pixel, so templates built for the game's 640x480 frame come out exact.
constexpr u32 kBaseUnitX = 4;
constexpr u32 kBaseUnitY = 8;
// The 8-point font's average character, which the resources naming it are laid out in.
constexpr u16 kEightPoints = 8;
constexpr u32 kEightPointUnitX = 6;
constexpr u32 kEightPointUnitY = 13;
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

  // Copies with memcpy because a field may lie at an address unsuitable for T. A read that would
  // pass the end fails and leaves both the position and *out as they were.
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
  // Rounds the offset from the template's start, not the memory address: 25 becomes 28, 28 stays.
  // The padding itself may run past the end, hence the check.
  bool AlignToDword() {
    pos_ = (pos_ + 3) & ~std::size_t{3};
    return pos_ <= size_;
  }

 private:
  const u8* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The product is taken before the division, which truncates toward zero: 50 units at a base width
// of 6 give 300 / 4 = 75 pixels.
i32 UnitsToX(i32 units, u32 baseUnits) { return units * static_cast<i32>(baseUnits & 0xFFFF) / 4; }
i32 UnitsToY(i32 units, u32 baseUnits) { return units * static_cast<i32>(baseUnits >> 16) / 8; }

bool IsLineEndAt(const std::string& s, std::size_t i) { return i + 1 < s.size() && s[i] == kCr && s[i + 1] == kLf; }

// Steps back until the two characters before i are CR LF, so a result other than 0 is at least 2.
// In "ab\r\ncd" index 6 gives 4.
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

u32 DialogBaseUnitsFor(u16 fontPoints) {
  return fontPoints == kEightPoints ? kEightPointUnitX | kEightPointUnitY << 16 : GetDialogBaseUnits();
}

namespace {

// Built on first use, so a registration made while another file's statics are initialised finds
// the list ready.
std::vector<const DialogResource*>& Resources() {
  static std::vector<const DialogResource*> resources;
  return resources;
}

}  // namespace

// Only the address is kept, so the resource must outlive every later lookup.
bool RegisterDialogResource(const DialogResource& resource) {
  std::vector<const DialogResource*>& all = Resources();
  for (const DialogResource*& r : all) {
    if (r->id == resource.id) {
      r = &resource;
      return true;
    }
  }
  all.push_back(&resource);
  return true;
}

const DialogResource* FindDialogResource(u16 id) {
  for (const DialogResource* r : Resources()) {
    if (r->id == id) return r;
  }
  return nullptr;
}

// A failure among the items leaves the header and the items read so far in *layout, so its
// contents count only when the result is true.
bool ReadDialogTemplate(const void* data, std::size_t size, u32 baseUnits, DialogLayout* layout) {
  if (data == nullptr || layout == nullptr) return false;
  TemplateReader r(data, size);
  DLGTEMPLATE head{};
  u16 ordinal = 0;
  if (!r.Read(&head) || !r.ReadNameOrOrdinal(&ordinal) || !r.ReadNameOrOrdinal(&ordinal) ||
      !r.ReadNameOrOrdinal(&ordinal)) {
    return false;
  }
  // The point size and face name are read only to move past them; the scale comes from baseUnits.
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
  allSelected_ = false;
  text_.assign(text != nullptr ? text : "");
  if (singleLine_) {
    // Line ends go before the cut, so they use up none of the allowed length.
    std::erase_if(text_, [](char c) { return c == kCr || c == kLf; });
    if (text_.size() > kEditControlMaxChars) text_.resize(kEditControlMaxChars);
    caret_ = text_.size();
    return;
  }
  if (text_.size() > kEditControlMaxChars) text_.resize(kEditControlMaxChars);
  // A lone line feed (or carriage return) stands for a line end, as the control keeps them.
  std::string normal;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const char c = text_[i];
    // The CR of a pair is skipped and its LF then writes both characters, so "a\r\nb" does not
    // gain a second line end.
    if (c == kCr && i + 1 < text_.size() && text_[i + 1] == kLf) continue;
    if (c == kCr || c == kLf) {
      normal += "\r\n";
    } else {
      normal += c;
    }
  }
  // Widening lone line ends can pass the limit again: 1,022 letters and a line feed become 1,024
  // characters. The cut to 1,023 splits the pair, and the CR left at the end is dropped.
  if (normal.size() > kEditControlMaxChars) normal.resize(kEditControlMaxChars);
  if (!normal.empty() && normal.back() == kCr) normal.pop_back();
  text_ = normal;
  caret_ = text_.size();
}

// All or nothing: at 1,022 characters a letter still fits, but a CR LF is refused whole instead of
// being split.
bool EditText::Insert(const char* piece, std::size_t n) {
  if (text_.size() + n > kEditControlMaxChars) return false;
  text_.insert(caret_, piece, n);
  caret_ += n;
  return true;
}

bool EditText::Type(u32 ch) {
  if (allSelected_ && (ch == kBackspace || (ch >= kFirstPrintable && ch <= kLastCharacter))) {
    text_.clear();
    caret_ = 0;
    allSelected_ = false;
    // Clearing the selection is all Backspace does here; a printable character goes on to be
    // inserted into the emptied text.
    if (ch == kBackspace) return true;
  }
  allSelected_ = false;
  if (ch == kEnter) return !singleLine_ && Insert("\r\n", 2);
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
  // The exchange ends the selection whatever the key is; keys other than Delete then act from the
  // caret.
  if (std::exchange(allSelected_, false) && virtualKey == VK_DELETE) {
    text_.clear();
    caret_ = 0;
    return true;
  }
  const std::size_t before = caret_;
  switch (virtualKey) {
    case VK_LEFT:
      // Moves by two over a CR LF, so the caret does not stop between its halves.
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
      // start - 2 is the end of the line above, where its CR stands. In "ab\r\nwxyz" with the
      // caret at 8, the column is 4 and the line above ends at 2, so the caret lands at 2. The
      // column is not remembered: Down from there goes to 6.
      const std::size_t above = LineStart(text_, start - 2);
      caret_ = std::min(above + column, start - 2);
      break;
    }
    case VK_DOWN: {
      const std::size_t end = LineEnd(text_, caret_);
      if (end >= text_.size()) break;
      const std::size_t column = caret_ - LineStart(text_, caret_);
      // An end short of the text's size is the CR of a pair, so end + 2 is at most the size, even
      // when the last line is empty.
      const std::size_t below = end + 2;
      caret_ = std::min(below + column, LineEnd(text_, below));
      break;
    }
    default:
      return false;
  }
  // Reached by the movement keys only; deletions have already returned.
  return caret_ != before;
}


namespace {

// Every callback is null until SetDialogCanvas is called, so drawing code has to test them before
// use.
DialogCanvasRec gCanvas{};

}  // namespace

// The record is copied, so the caller's may go away; references from GetDialogCanvas see the new
// callbacks at once.
void SetDialogCanvas(const DialogCanvasRec& canvas) { gCanvas = canvas; }
const DialogCanvasRec& GetDialogCanvas() { return gCanvas; }
