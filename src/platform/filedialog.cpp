// The open-file dialog, drawn into the game's frame with the dialogs' canvas.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

struct FileKindRec {
  const char* text;
  const char* pattern;
};
constexpr FileKindRec kFileKinds[kFileKindCount] = {
    {".MAP files", "*.map"}, {".GEO files", "*.geo"}, {".EQP files", "*.eqp"},  {".SCN Files", "*.scn"},
    {".EML Files", "*.eml"}, {".SAV Files", "*.sav"}, {".EML & .SAV files", "*.eml;*.sav"}};
constexpr FileKindRec kAllFiles{"All files", "*"};

constexpr char kTitle[] = "File Open";
constexpr char kRoot[] = "C:\\";
constexpr char kOpen[] = "Open";
constexpr char kCancel[] = "Cancel";
constexpr i32 kLeft = 140, kTop = 80, kWidth = 360, kHeight = 320;
constexpr i32 kMargin = 8, kRowHeight = 12;
constexpr i32 kListTop = kTop + 44;
constexpr u32 kVisibleRows = 18;
constexpr i32 kButtonTop = kTop + kHeight - 26, kButtonWidth = 70, kButtonHeight = 18;
constexpr i32 kOpenLeft = kLeft + kWidth - 2 * kButtonWidth - 2 * kMargin;
constexpr i32 kCancelLeft = kLeft + kWidth - kButtonWidth - kMargin;
constexpr u8 kBack = 0, kInk = 255;
constexpr u32 kEnter = 13, kEscape = 27;

const FileKindRec& Kind(u32 kind) { return kind >= 1 && kind <= kFileKindCount ? kFileKinds[kind - 1] : kAllFiles; }

// The chooser's state: the folder shown (Windows form, with its trailing backslash), its
// entries, the selection and the first row shown.
struct ChooserRec {
  u32 kind;
  std::string folder = kRoot;
  std::vector<FileChoiceRec> entries;
  std::size_t selected = 0;
  std::size_t firstRow = 0;
  bool done = false;
  bool chosen = false;
  std::string path;
};

const DialogCanvasRec& Canvas() { return GetDialogCanvas(); }

void Text(const DialogBoxRec& box, i32 x, i32 y, const std::string& s, u8 ink) {
  const DialogCanvasRec& c = Canvas();
  if (c.drawGlyph == nullptr) return;
  for (char ch : s) x += c.drawGlyph(box, x, y, static_cast<u8>(ch), ink);
}

void Fill(const DialogBoxRec& box, u8 colour) {
  const DialogCanvasRec& c = Canvas();
  if (c.fillBox != nullptr) c.fillBox(box, colour);
}

void Frame(const DialogBoxRec& box, u8 ink) {
  const DialogCanvasRec& c = Canvas();
  if (c.drawLine == nullptr) return;
  const i32 w = box.right - box.left, h = box.bottom - box.top;
  c.drawLine(box, 0, 0, w, 0, ink);
  c.drawLine(box, 0, h, w, h, ink);
  c.drawLine(box, 0, 0, 0, h, ink);
  c.drawLine(box, w, 0, w, h, ink);
}

void Draw(const ChooserRec& ch) {
  const DialogBoxRec whole{kLeft, kTop, kLeft + kWidth - 1, kTop + kHeight - 1};
  Fill(whole, kBack);
  Frame(whole, kInk);
  Text(whole, kMargin, 4, kTitle, kInk);
  Text(whole, kMargin, 18, ch.folder + "  " + Kind(ch.kind).text + " (" + Kind(ch.kind).pattern + ")", kInk);
  for (std::size_t r = 0; r < kVisibleRows && ch.firstRow + r < ch.entries.size(); ++r) {
    const std::size_t k = ch.firstRow + r;
    const i32 y = kListTop + static_cast<i32>(r) * kRowHeight;
    const DialogBoxRec row{kLeft + kMargin, y, kLeft + kWidth - kMargin, y + kRowHeight - 1};
    const bool sel = k == ch.selected;
    Fill(row, sel ? kInk : kBack);
    const FileChoiceRec& e = ch.entries[k];
    Text(row, 2, 1, e.folder ? "[" + e.name + "]" : e.name, sel ? kBack : kInk);
  }
  for (auto [left, label] : {std::pair{kOpenLeft, kOpen}, std::pair{kCancelLeft, kCancel}}) {
    const DialogBoxRec b{left, kButtonTop, left + kButtonWidth - 1, kButtonTop + kButtonHeight - 1};
    Frame(b, kInk);
    Text(b, 6, 3, label, kInk);
  }
  const DialogCanvasRec& c = Canvas();
  if (c.copyToDisplay != nullptr) c.copyToDisplay(whole.left, whole.top, whole.right + 1, whole.bottom + 1);
}

void Enter(ChooserRec& ch, const std::string& folder) {
  ch.folder = folder;
  ch.entries = ListFileChoices(folder, ch.kind);
  ch.selected = 0;
  ch.firstRow = 0;
}

// Opens the selected folder or chooses the selected file.
void Activate(ChooserRec& ch) {
  if (ch.selected >= ch.entries.size()) return;
  const FileChoiceRec& e = ch.entries[ch.selected];
  if (e.folder && e.name == "..") {
    std::string up = ch.folder.substr(0, ch.folder.size() - 1);
    up.resize(up.find_last_of('\\') + 1);
    Enter(ch, up.size() < std::strlen(kRoot) ? std::string(kRoot) : up);
    return;
  }
  if (e.folder) {
    Enter(ch, ch.folder + e.name + "\\");
    return;
  }
  ch.path = ch.folder + e.name;
  ch.chosen = true;
  ch.done = true;
}

void Move(ChooserRec& ch, i32 by) {
  if (ch.entries.empty()) return;
  const i32 last = static_cast<i32>(ch.entries.size()) - 1;
  ch.selected = static_cast<std::size_t>(std::clamp(static_cast<i32>(ch.selected) + by, 0, last));
  if (ch.selected < ch.firstRow) ch.firstRow = ch.selected;
  if (ch.selected >= ch.firstRow + kVisibleRows) ch.firstRow = ch.selected - kVisibleRows + 1;
}

void Click(ChooserRec& ch, i32 x, i32 y) {
  if (y >= kButtonTop && y < kButtonTop + kButtonHeight) {
    if (x >= kOpenLeft && x < kOpenLeft + kButtonWidth) Activate(ch);
    if (x >= kCancelLeft && x < kCancelLeft + kButtonWidth) ch.done = true;
    return;
  }
  if (x < kLeft + kMargin || x > kLeft + kWidth - kMargin || y < kListTop) return;
  const std::size_t r = static_cast<std::size_t>((y - kListTop) / kRowHeight);
  if (r >= kVisibleRows || ch.firstRow + r >= ch.entries.size()) return;
  // A click on the selected row opens it, a click elsewhere selects.
  if (ch.firstRow + r == ch.selected)
    Activate(ch);
  else
    ch.selected = ch.firstRow + r;
}

void Handle(ChooserRec& ch, const MSG& msg) {
  switch (msg.message) {
    case WM_LBUTTONDOWN: Click(ch, msg.lParam & 0xFFFF, (msg.lParam >> 16) & 0xFFFF); return;
    case WM_CHAR:
      if (msg.wParam == kEnter) Activate(ch);
      if (msg.wParam == kEscape) ch.done = true;
      return;
    case WM_KEYDOWN:
      if (msg.wParam == VK_UP) Move(ch, -1);
      if (msg.wParam == VK_DOWN) Move(ch, 1);
      return;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return;
    default: DispatchMessage(&msg); return;
  }
}

bool MatchesKind(const std::string& name, u32 kind) {
  std::string patterns = Kind(kind).pattern;
  for (std::size_t start = 0; start <= patterns.size();) {
    const std::size_t end = std::min(patterns.find(';', start), patterns.size());
    const std::string one = patterns.substr(start, end - start);
    if (one == "*") return true;
    // The pattern's extension, compared without case.
    const std::string ext = one.substr(one.find('.') == std::string::npos ? one.size() : one.find('.'));
    if (ext.size() <= name.size()) {
      const std::string tail = name.substr(name.size() - ext.size());
      if (std::equal(tail.begin(), tail.end(), ext.begin(), ext.end(),
                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
        return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

const char* FileKindText(u32 kind) { return Kind(kind).text; }
const char* FileKindPattern(u32 kind) { return Kind(kind).pattern; }

std::vector<FileChoiceRec> ListFileChoices(const std::string& winFolder, u32 kind) {
  std::vector<FileChoiceRec> out;
  if (winFolder.size() > std::strlen(kRoot)) out.push_back({"..", true});
  const std::vector<std::string> folders = FindGameFolders(winFolder.c_str());
  for (const std::string& f : folders) out.push_back({f, true});
  for (const std::string& f : FindGameFiles((winFolder + "*").c_str())) {
    if (std::find(folders.begin(), folders.end(), f) != folders.end()) continue;
    if (MatchesKind(f, kind)) out.push_back({f, false});
  }
  return out;
}

i32 ChooseFileToOpen(void* /*owner*/, char* out, u32 kind) {
  if (out == nullptr) return 0;
  out[0] = '\0';
  ChooserRec ch;
  ch.kind = kind;
  Enter(ch, kRoot);
  ShowCursor(true);
  Draw(ch);
  while (!ch.done) {
    MSG msg{};
    if (!GetMessage(&msg)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    Handle(ch, msg);
    if (!ch.done) Draw(ch);
  }
  ShowCursor(false);
  if (!ch.chosen || ch.path.size() >= kChosenPathSize) return 0;
  std::memcpy(out, ch.path.c_str(), ch.path.size() + 1);
  return 1;
}
