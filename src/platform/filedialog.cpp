// The open and save file dialogs: a dialog of the standard controls over the game folder.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

struct FileKindRec {
  const char* text;
  const char* pattern;
};
// Kinds count from 1, so kind k sits at index k - 1: kind 4 is ".SCN Files". One pattern may hold
// several joined by ';', which MatchesKind splits.
constexpr FileKindRec kFileKinds[kFileKindCount] = {
    {".MAP files", "*.map"}, {".GEO files", "*.geo"}, {".EQP files", "*.eqp"},  {".SCN Files", "*.scn"},
    {".EML Files", "*.eml"}, {".SAV Files", "*.sav"}, {".EML & .SAV files", "*.eml;*.sav"}};
constexpr FileKindRec kAllFiles{"All files", "*"};

constexpr char kOpenTitle[] = "File Open";
constexpr char kSaveTitle[] = "File Save";
constexpr char kRoot[] = "C:\\";
constexpr char kUp[] = "..";
// The default extensions of kinds 1-4; the save dialog adds only those of kinds 1-3.
constexpr const char* kDefaultExtensions[] = {"MAP", "GEO", "EQP", "SCN"};
// WithDefaultExtension indexes kDefaultExtensions with kind - 1, so neither of these limits may
// exceed the length of that array.
constexpr u32 kOpenExtensionKinds = 4;
constexpr u32 kSaveExtensionKinds = 3;

constexpr u16 kFileDialogResource = 0xF001;
constexpr u16 kFolderText = 1091;
constexpr u16 kEntryList = 1120;
constexpr u16 kNameField = 1152;
constexpr u16 kKindText = 1089;

// LBS_NOTIFY makes the list report LBN_SELCHANGE and LBN_DBLCLK to FileDialogProc. LBS_SORT must
// stay out: Selected uses a row number as an index into the chooser's entries, so the rows have to
// keep the order in which Enter added them.
constexpr u32 kListStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
constexpr u32 kFieldStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// The empty texts here are filled at run time: FileDialogProc sets the OK button and the kind line
// on WM_INITDIALOG, and Enter sets the folder line.
constexpr DialogControlResource kFileDialogControls[] = {
    {DialogControlKind::kStatic, kNoControlId, "Look in:", 7, 7, 40, 8, 0},
    {DialogControlKind::kStatic, kFolderText, "", 50, 7, 183, 8, 0},
    {DialogControlKind::kListBox, kEntryList, "", 7, 20, 170, 120, kListStyle},
    {DialogControlKind::kStatic, kNoControlId, "File name:", 7, 147, 45, 8, 0},
    {DialogControlKind::kEdit, kNameField, "", 55, 145, 122, 12, kFieldStyle},
    {DialogControlKind::kStatic, kNoControlId, "Files of type:", 7, 163, 47, 8, 0},
    {DialogControlKind::kStatic, kKindText, "", 55, 163, 178, 8, 0},
    {DialogControlKind::kDefPushButton, IDOK, "", 185, 20, 48, 14, WS_TABSTOP},
    {DialogControlKind::kPushButton, IDCANCEL, "Cancel", 185, 38, 48, 14, WS_TABSTOP},
};
constexpr DialogResource kFileDialog{kFileDialogResource, "", 0, 0, 240, 178,
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 8,
                                     kFileDialogControls};

// A kind outside the table, 0 included, falls back to all files, so the index stays in range.
const FileKindRec& Kind(u32 kind) { return kind >= 1 && kind <= kFileKindCount ? kFileKinds[kind - 1] : kAllFiles; }

// The chooser's state: the folder shown (Windows form, with its trailing backslash) and its
// entries, and what was chosen.
struct ChooserRec {
  u32 kind;
  bool saving;
  std::string folder = kRoot;
  std::vector<FileChoiceRec> entries;
  // Set by Accept just before it ends the dialog with 1; stays empty after a cancel.
  std::string path;
};

// Points at a local of ChooseFile, so it is valid only while that call runs the dialog.
// FileDialogProc reaches its state through it, as DialogBoxParam is given no context value.
ChooserRec* gChooser = nullptr;  // the file dialog that is up
void (*gFileDialogClosedHook)() = nullptr;

// The four-iterator std::equal also compares lengths, so "a" does not equal "ab". The casts matter
// because tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Makes folder the current one and refills both the entries and the list box from it, row for
// entry, which Selected depends on. Folders show in brackets, but the entry keeps the bare name.
// Pointers into the old entries are dead after this call.
void Enter(DialogRec* dialog, ChooserRec& ch, const std::string& folder) {
  ch.folder = folder;
  ch.entries = ListFileChoices(folder, ch.kind);
  SendDlgItemMessage(dialog, kEntryList, LB_RESETCONTENT, 0, 0);
  for (const FileChoiceRec& e : ch.entries) {
    const std::string shown = e.folder ? "[" + e.name + "]" : e.name;
    SendDlgItemMessage(dialog, kEntryList, LB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(shown.c_str()));
  }
  SetDlgItemText(dialog, kFolderText, folder.c_str());
  SetDlgItemText(dialog, kNameField, "");
}

// Drops the trailing backslash, then cuts after the one before it: "C:\SCEN\OLD\" gives
// "C:\SCEN\". For "C:\" no backslash is left, find_last_of returns npos, npos + 1 wraps to 0, and
// the empty result becomes the root again.
std::string Parent(const std::string& folder) {
  std::string up = folder.substr(0, folder.size() - 1);
  up.resize(up.find_last_of('\\') + 1);
  return up.size() < std::strlen(kRoot) ? std::string(kRoot) : up;
}

// The result points into ch.entries and lasts until the next Enter. Files of another kind are not
// in the entries, so they count as not listed.
const FileChoiceRec* Listed(const ChooserRec& ch, const std::string& name) {
  for (const FileChoiceRec& e : ch.entries) {
    if (SameName(e.name, name)) return &e;
  }
  return nullptr;
}

// A name with a dot anywhere is left as typed. For kind 1 "level" becomes "level.MAP"; for kind 4
// it becomes "level.SCN" when opening but stays "level" when saving.
std::string WithDefaultExtension(const ChooserRec& ch, const std::string& name) {
  const u32 kinds = ch.saving ? kSaveExtensionKinds : kOpenExtensionKinds;
  if (name.find('.') != std::string::npos || ch.kind < 1 || ch.kind > kinds) return name;
  return name + "." + kDefaultExtensions[ch.kind - 1];
}

// Opens the named folder or chooses the named file; a typed name must be a bare file name, and
// only the save dialog takes one that is not there yet.
void Accept(DialogRec* dialog, ChooserRec& ch, const std::string& name) {
  if (name.empty()) return;
  // Must come before the IsSafeFileName test, which rejects "..".
  if (name == kUp) {
    Enter(dialog, ch, Parent(ch.folder));
    return;
  }
  if (!IsSafeFileName(name)) {
    MessageBox((name + " is not a file name here.").c_str(), ch.saving ? kSaveTitle : kOpenTitle);
    return;
  }
  // Folders are looked up under the name as typed, before an extension is added, so typing "OLD"
  // enters a folder OLD instead of asking for OLD.MAP.
  if (const FileChoiceRec* e = Listed(ch, name); e != nullptr && e->folder) {
    // The new path is a complete temporary before Enter replaces ch.entries and frees e. After a
    // double click name refers into those entries too, so neither may be used after this call.
    Enter(dialog, ch, ch.folder + e->name + "\\");
    return;
  }
  const std::string file = WithDefaultExtension(ch, name);
  const FileChoiceRec* e = Listed(ch, file);
  if (e == nullptr && !ch.saving) {
    MessageBox((file + " was not found.").c_str(), kOpenTitle);
    return;
  }
  // A listed file gives its own spelling, so typing "level.map" picks "Level.MAP" as it is on
  // disk. A new file keeps the typed spelling.
  ch.path = ch.folder + (e != nullptr ? e->name : file);
  EndDialog(dialog, 1);
}

// With no row selected LB_GETCURSEL answers a negative value, which gives null here.
const FileChoiceRec* Selected(DialogRec* dialog, const ChooserRec& ch) {
  const std::intptr_t k = SendDlgItemMessage(dialog, kEntryList, LB_GETCURSEL, 0, 0);
  return k >= 0 && static_cast<std::size_t>(k) < ch.entries.size() ? &ch.entries[static_cast<std::size_t>(k)] : nullptr;
}

std::string NameField(DialogRec* dialog) {
  char name[kChosenPathSize] = {};
  GetDlgItemText(dialog, kNameField, name, sizeof name);
  return name;
}

// Handles WM_INITDIALOG and WM_COMMAND and returns 0 for other messages. A double click and the OK
// button both end in Accept, so the same checks apply to a picked and a typed name.
i32 FileDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32) {
  ChooserRec& ch = *gChooser;
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowText(dialog, ch.saving ? kSaveTitle : kOpenTitle);
      SetDlgItemText(dialog, IDOK, ch.saving ? "Save" : "Open");
      const std::string kind = std::string(Kind(ch.kind).text) + " (" + Kind(ch.kind).pattern + ")";
      SetDlgItemText(dialog, kKindText, kind.c_str());
      Enter(dialog, ch, kRoot);
      SetFocus(dialog, ch.saving ? kNameField : kEntryList);
      return 1;
    }
    case WM_COMMAND:
      break;
    default:
      return 0;
  }
  const u16 id = LOWORD(wParam);
  const u16 note = HIWORD(wParam);
  if (id == kEntryList && note == LBN_SELCHANGE) {
    // The bare name goes into the field without brackets, so OK finds a selected folder in the
    // entries and opens it.
    if (const FileChoiceRec* e = Selected(dialog, ch)) SetDlgItemText(dialog, kNameField, e->name.c_str());
  } else if (id == kEntryList && note == LBN_DBLCLK) {
    if (const FileChoiceRec* e = Selected(dialog, ch)) Accept(dialog, ch, e->name);
  } else if (id == IDOK) {
    Accept(dialog, ch, NameField(dialog));
  } else if (id == IDCANCEL) {
    EndDialog(dialog, 0);
  }
  return 1;
}

// Runs the file dialog; nonzero with the chosen Windows-form path in out.
i32 ChooseFile(char* out, u32 kind, bool saving) {
  if (out == nullptr) return 0;
  // Cleared first, so the caller gets an empty string on cancel or failure. out must have room for
  // kChosenPathSize characters.
  out[0] = '\0';
  // The static initializer registers the dialog resource once, on the first call.
  static const bool registered = RegisterDialogResource(kFileDialog);
  (void)registered;
  ChooserRec ch;
  ch.kind = kind;
  ch.saving = saving;
  // The previous pointer is put back after the dialog ends, so a dialog opened while another is up
  // would not leave the outer one without its state.
  ChooserRec* const outer = std::exchange(gChooser, &ch);
  ShowCursor(true);
  const i32 result = DialogBoxParam(nullptr, kFileDialogResource, nullptr, FileDialogProc, 0);
  ShowCursor(false);
  gChooser = outer;
  if (gFileDialogClosedHook != nullptr) gFileDialogClosedHook();
  // A path of exactly kChosenPathSize characters is refused as well, since the terminator needs
  // the last place.
  if (result != 1 || ch.path.size() >= kChosenPathSize) return 0;
  std::memcpy(out, ch.path.c_str(), ch.path.size() + 1);
  return 1;
}

// Tests name against each ';' part in turn, comparing only the ending from the part's first dot
// on. For "*.eml;*.sav" the first part ends at 5 and the second runs from 6 to 11; start then
// becomes 12, past the size, and the loop stops.
bool MatchesKind(const std::string& name, u32 kind) {
  std::string patterns = Kind(kind).pattern;
  for (std::size_t start = 0; start <= patterns.size();) {
    // After the last ';' find returns npos, which min turns into the end of the string.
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

// Lists "..", then the folders, then the files of the kind. winFolder must end in a backslash,
// because the "*" is pasted straight onto it: "C:\SCEN\" becomes "C:\SCEN\*".
std::vector<FileChoiceRec> ListFileChoices(const std::string& winFolder, u32 kind) {
  std::vector<FileChoiceRec> out;
  // Only a folder below the root is longer than "C:\", so the root offers no way up.
  if (winFolder.size() > std::strlen(kRoot)) out.push_back({"..", true});
  const std::vector<std::string> folders = FindGameFolders(winFolder.c_str());
  for (const std::string& f : folders) out.push_back({f, true});
  for (const std::string& f : FindGameFiles((winFolder + "*").c_str())) {
    // FindGameFiles matches names without looking at what they are, so sub-folders come back from
    // it too and would otherwise be listed twice.
    if (std::find(folders.begin(), folders.end(), f) != folders.end()) continue;
    if (MatchesKind(f, kind)) out.push_back({f, false});
  }
  return out;
}

void SetFileDialogClosedHook(void (*hook)()) { gFileDialogClosedHook = hook; }

i32 ChooseFileToOpen(void* /*owner*/, char* out, u32 kind) { return ChooseFile(out, kind, false); }

i32 ChooseFileToSave(void* /*owner*/, char* out, u32 kind) { return ChooseFile(out, kind, true); }
