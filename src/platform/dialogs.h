// Win32 dialogs run modally inside the game's own frame, from the program's dialog resources or
// from in-memory templates.
//
// A resource is a constexpr description kept by the module that owns the dialog and registered
// here by its id; an in-memory template is the standard Windows layout (a DLGTEMPLATE, its menu,
// class and title words, then each DLGITEMTEMPLATE on a 4-byte boundary). Either way the dialog
// gets the standard controls (static text, group box, push and default push buttons, automatic
// check box, edit, drop-down combo box, list box), drawn in the game's font; its procedure
// receives WM_INITDIALOG, WM_COMMAND and the mouse in client coordinates. Dialogs stack: one
// opened from another's procedure runs over it, the lower one inert until it closes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/types.h"
#include "platform/window.h"

#pragma pack(push, 1)
struct DLGTEMPLATE {
  u32 style;
  u32 dwExtendedStyle;
  u16 cdit;  // number of controls
  i16 x, y, cx, cy;  // dialog units
};
static_assert(sizeof(DLGTEMPLATE) == 18);

struct DLGITEMTEMPLATE {
  u32 style;
  u32 dwExtendedStyle;
  i16 x, y, cx, cy;  // dialog units, relative to the dialog's client area
  u16 id;
};
static_assert(sizeof(DLGITEMTEMPLATE) == 18);
#pragma pack(pop)

inline constexpr u32 WS_POPUP = 0x80000000u;
inline constexpr u32 WS_CHILD = 0x40000000u;
inline constexpr u32 WS_VISIBLE = 0x10000000u;
inline constexpr u32 WS_CAPTION = 0x00C00000u;
inline constexpr u32 WS_BORDER = 0x00800000u;
inline constexpr u32 WS_VSCROLL = 0x00200000u;
inline constexpr u32 WS_SYSMENU = 0x00080000u;
inline constexpr u32 WS_GROUP = 0x00020000u;
inline constexpr u32 WS_TABSTOP = 0x00010000u;
inline constexpr u32 DS_SYSMODAL = 0x0002u;
inline constexpr u32 DS_SETFONT = 0x0040u;
inline constexpr u32 DS_MODALFRAME = 0x0080u;
inline constexpr u32 DS_CENTER = 0x0800u;
inline constexpr u32 ES_MULTILINE = 0x0004u;
inline constexpr u32 ES_AUTOHSCROLL = 0x0080u;
inline constexpr u32 LBS_NOTIFY = 0x0001u;
// The button styles of the button class, in its template's low nibble.
inline constexpr u32 BS_PUSHBUTTON = 0x0u;
inline constexpr u32 BS_DEFPUSHBUTTON = 0x1u;
inline constexpr u32 BS_AUTOCHECKBOX = 0x3u;
inline constexpr u32 BS_GROUPBOX = 0x7u;
inline constexpr u32 kButtonStyleMask = 0xFu;
// The class atoms of the predefined controls (after a 0xFFFF word).
inline constexpr u16 kClassAtomMarker = 0xFFFF;
inline constexpr u16 kButtonClassAtom = 0x0080;
inline constexpr u16 kEditClassAtom = 0x0081;
inline constexpr u16 kStaticClassAtom = 0x0082;
inline constexpr u16 kListBoxClassAtom = 0x0083;
inline constexpr u16 kComboBoxClassAtom = 0x0085;

// Command ids of OK and Cancel (IDOK, IDCANCEL, with the message box's answers in
// platform/window.h); Enter and Escape send them.
// Notifications in the high word of WM_COMMAND's wParam (the control id in the low word).
inline constexpr u16 BN_CLICKED = 0;
inline constexpr u16 CBN_SELCHANGE = 1;
inline constexpr u16 CBN_EDITCHANGE = 5;
inline constexpr u16 LBN_SELCHANGE = 1;
inline constexpr u16 LBN_DBLCLK = 2;
constexpr u16 LOWORD(u32 v) { return static_cast<u16>(v & 0xFFFF); }
constexpr u16 HIWORD(u32 v) { return static_cast<u16>(v >> 16); }

// Check box states.
inline constexpr u32 BST_UNCHECKED = 0;
inline constexpr u32 BST_CHECKED = 1;

// Combo and list box messages (SendDlgItemMessage), with their Windows values. Strings go in
// lParam as a pointer; CB_ERR / LB_ERR is -1.
inline constexpr u32 CB_ADDSTRING = 0x0143;
inline constexpr u32 CB_DELETESTRING = 0x0144;
inline constexpr u32 CB_GETCOUNT = 0x0146;
inline constexpr u32 CB_GETCURSEL = 0x0147;
inline constexpr u32 CB_GETLBTEXT = 0x0148;
inline constexpr u32 CB_GETLBTEXTLEN = 0x0149;
inline constexpr u32 CB_INSERTSTRING = 0x014A;
inline constexpr u32 CB_RESETCONTENT = 0x014B;
inline constexpr u32 CB_SETCURSEL = 0x014E;
inline constexpr u32 CB_SHOWDROPDOWN = 0x014F;
inline constexpr u32 CB_GETDROPPEDSTATE = 0x0157;
inline constexpr u32 LB_ADDSTRING = 0x0180;
inline constexpr u32 LB_INSERTSTRING = 0x0181;
inline constexpr u32 LB_DELETESTRING = 0x0182;
inline constexpr u32 LB_RESETCONTENT = 0x0184;
inline constexpr u32 LB_SETCURSEL = 0x0186;
inline constexpr u32 LB_GETCURSEL = 0x0188;
inline constexpr u32 LB_GETTEXT = 0x0189;
inline constexpr u32 LB_GETTEXTLEN = 0x018A;
inline constexpr u32 LB_GETCOUNT = 0x018B;
inline constexpr std::intptr_t CB_ERR = -1;
inline constexpr std::intptr_t LB_ERR = -1;

inline constexpr u32 OPAQUE = 2;
inline constexpr u32 BLACK_BRUSH = 4;
constexpr u32 RGB(u32 r, u32 g, u32 b) { return r | g << 8 | b << 16; }

// The most an edit control holds.
inline constexpr u32 kEditControlMaxChars = 1023;

struct DialogRec;
struct DialogControlRec;

// A rectangle of the game's frame, corners included.
struct DialogBoxRec {
  i32 left, top, right, bottom;
};
// The dialog procedure: true (nonzero) when it handled the message.
using DLGPROC = i32 (*)(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);

// ---- Dialog resources ----

enum class DialogControlKind : u8 {
  kStatic,
  kGroupBox,
  kPushButton,
  kDefPushButton,  // Enter presses it
  kCheckBox,       // automatic: a click ticks or clears it
  kEdit,           // single-line unless ES_MULTILINE
  kComboBox,       // drop-down, with an edit field
  kListBox,
};
// One control of a resource: position and size in dialog units, relative to the client area.
struct DialogControlResource {
  DialogControlKind kind;
  u16 id;  // 0xFFFF for labels nobody looks up
  const char* caption;
  i16 x, y, cx, cy;
  u32 style;  // WS_TABSTOP, WS_GROUP, WS_BORDER, ES_MULTILINE, ES_AUTOHSCROLL, WS_VSCROLL, LBS_NOTIFY
};
inline constexpr u16 kNoControlId = 0xFFFF;
// A dialog resource. fontPoints 8 (the templates naming the 8-point font) gives the base units
// of that font, 6 x 13 pixels; 0 gives GetDialogBaseUnits.
struct DialogResource {
  u16 id;
  const char* caption;
  i16 x, y, cx, cy;
  u32 style;  // WS_CAPTION draws the caption bar, WS_SYSMENU its close box, DS_CENTER centres it
  u16 fontPoints;
  std::span<const DialogControlResource> controls;
};
// Makes a resource known under its id (a later one of the same id replaces it); true.
bool RegisterDialogResource(const DialogResource& resource);
const DialogResource* FindDialogResource(u16 id);

// The dialog base units: the average character width in the low word, height in the high word.
u32 GetDialogBaseUnits();
// What a resource's font gives: 6 x 13 for 8 points, else GetDialogBaseUnits.
u32 DialogBaseUnitsFor(u16 fontPoints);

// Runs the dialog of resource id until the procedure calls EndDialog; its result, or -1 when no
// such resource is registered. The procedure gets WM_INITDIALOG (lParam = param) first, then
// WM_COMMAND (wParam = notification << 16 | id, lParam 0) for clicks, Enter (the focused push
// button, else the default button, else IDOK), Escape and the close box (IDCANCEL), Space on a
// focused button, the combo and list notifications; WM_ERASEBKGND before each full drawing
// (nonzero: it drew the background itself); WM_PAINT after each full drawing, to draw over it;
// the mouse buttons where no control takes them, as y<<16 | x in client coordinates.
i32 DialogBoxParam(void* instance, u16 resourceId, void* owner, DLGPROC proc, i32 param);
// The same from an in-memory template (which carries no caption drawn, no font).
i32 DialogBoxIndirectParam(void* instance, const void* dialogTemplate, void* owner, DLGPROC proc, i32 param);
bool EndDialog(DialogRec* dialog, i32 result);

// The control of the id, or null.
DialogControlRec* GetDlgItem(DialogRec* dialog, i32 id);
// The text of a control (an edit's or a combo box's field, a button's or a static's caption),
// cut to max - 1 characters and terminated; its length.
u32 GetDlgItemText(DialogRec* dialog, i32 id, char* out, u32 max);
// Sets it; a single-line edit keeps no line ends. False without such a control.
bool SetDlgItemText(DialogRec* dialog, i32 id, const char* text);
// The text read as a decimal number: leading spaces, a sign when isSigned, the leading digits
// (saturated to the type's range). Text that is no number reads 0 with *translated false.
i32 GetDlgItemInt(DialogRec* dialog, i32 id, bool* translated, bool isSigned);
bool SetDlgItemInt(DialogRec* dialog, i32 id, i32 value, bool isSigned);
bool CheckDlgButton(DialogRec* dialog, i32 id, u32 state);
u32 IsDlgButtonChecked(DialogRec* dialog, i32 id);
// The combo and list box messages above; CB_ERR for a control that is neither or a bad index.
std::intptr_t SendDlgItemMessage(DialogRec* dialog, i32 id, u32 message, u32 wParam, std::intptr_t lParam);
// The dialog's caption.
bool SetWindowText(DialogRec* dialog, const char* text);
// Gives the control the keyboard.
void SetFocus(DialogRec* dialog, i32 id);
// The id of the control that has the keyboard, or -1.
i32 GetFocusedControlId(DialogRec* dialog);
// What WM_CTLCOLOREDIT sets on its device context.
u32 SetTextColor(u32 dc, u32 rgb);
u32 SetBkColor(u32 dc, u32 rgb);
u32 SetBkMode(u32 dc, u32 mode);
u32 GetStockObject(u32 kind);
// Where the dialog lies on the frame, caption bar and border included.
DialogBoxRec GetDialogFrame(DialogRec* dialog);
// Where a control lies on the frame (a combo box: its field); false without such a control.
bool GetDlgItemRectOnFrame(DialogRec* dialog, i32 id, DialogBoxRec* out);

// ---- Parts that tests reach directly ----

// A dialog template read back: rectangles in pixels.
struct DialogItemLayout {
  u16 id;
  u32 style;
  u16 classAtom;  // 0 when the class is named by a string
  i32 x, y, w, h;
};
struct DialogLayout {
  u32 style;
  i32 x, y, w, h;
  std::vector<DialogItemLayout> items;
};
// Reads a template of size bytes with the given base units; false when it is malformed.
bool ReadDialogTemplate(const void* data, std::size_t size, u32 baseUnits, DialogLayout* layout);

// The text of an edit control and its caret. A multi-line edit's line ends are CR LF, as the
// control hands them back; a single-line edit holds none. The text never exceeds
// kEditControlMaxChars.
class EditText {
 public:
  explicit EditText(bool singleLine = false) : singleLine_(singleLine) {}
  const std::string& Text() const { return text_; }
  std::size_t Caret() const { return caret_; }
  bool SingleLine() const { return singleLine_; }
  void SetText(const char* text);
  // Puts the caret at a place; the whole-text selection ends.
  void SetCaret(std::size_t caret) {
    caret_ = std::min(caret, text_.size());
    allSelected_ = false;
  }
  // Selects the whole text, as a field reached by the keyboard is: what is typed next replaces it.
  void SelectAll() { allSelected_ = !text_.empty(); }
  bool AllSelected() const { return allSelected_; }
  // A typed character: printable characters go in at the caret, Enter inserts CR LF (not in a
  // single-line edit), Backspace removes what is before the caret. False when nothing changed.
  bool Type(u32 ch);
  // A key: Left, Right, Home, End, Delete, Up and Down. False when nothing changed.
  bool Key(u32 virtualKey);

 private:
  bool Insert(const char* piece, std::size_t n);
  std::string text_;
  std::size_t caret_ = 0;
  bool singleLine_;
  bool allSelected_ = false;
};

// Where dialogs draw: the program's own drawing into its frame in its font, the copy of a
// rectangle to the display and the palette index nearest to a colour. Set by the program before
// a dialog runs; without fillBox nothing is drawn, without the font calls no text.
struct DialogCanvasRec {
  void (*fillBox)(const DialogBoxRec& box, u8 colour);
  // Draws c at (x, y) relative to the box, clipped to it; returns its advance.
  i32 (*drawGlyph)(const DialogBoxRec& box, i32 x, i32 y, u8 c, u8 colour);
  // A line between two points relative to the box, clipped to it.
  void (*drawLine)(const DialogBoxRec& box, i32 x0, i32 y0, i32 x1, i32 y1, u8 colour);
  i32 (*glyphWidth)(u8 c);
  i32 (*fontHeight)();
  void (*copyToDisplay)(i32 left, i32 top, i32 right, i32 bottom);
  u8 (*nearestColour)(u32 rgb);
};
void SetDialogCanvas(const DialogCanvasRec& canvas);
const DialogCanvasRec& GetDialogCanvas();

// Tests: the dialog on top, or null.
DialogRec* OpenDialogForTest();

// ---- The file dialogs ----

// File kinds of the open and save dialogs: the filter's index (1 map, 2 geo, 3 equipment,
// 4 scenario, 5 .EML, 6 .SAV, 7 both).
inline constexpr u32 kFileKindCount = 7;
inline constexpr u32 kChosenPathSize = 260;
// Lets the player pick an existing file of the kind, drawn in the game's frame: title "File
// Open", the kind's filter, starting in the game folder, whose sub-folders can be entered but
// never left upwards. Nonzero when a file was chosen; out (260 bytes) then holds its
// Windows-form path ("C:\SCEN\mine.scn"), else it is empty.
i32 ChooseFileToOpen(void* owner, char* out, u32 kind);
// The same for saving: title "File Save", and a new name may be typed as well as an existing
// one chosen (the callers ask before they overwrite). Typed names are bare file names; kinds 1-3
// add their default extension to a name that has none.
i32 ChooseFileToSave(void* owner, char* out, u32 kind);

// Called after either file dialog closes, so the program repaints what it covered; none at first.
void SetFileDialogClosedHook(void (*hook)());

// What the dialog lists in a folder: ".." unless at the game folder, the sub-folders, then the
// files that match the kind's pattern. Tests read it directly.
struct FileChoiceRec {
  std::string name;
  bool folder;
};
std::vector<FileChoiceRec> ListFileChoices(const std::string& winFolder, u32 kind);
// The filter's display text and pattern of a kind (kind 0 or beyond the list: all files).
const char* FileKindText(u32 kind);
const char* FileKindPattern(u32 kind);
