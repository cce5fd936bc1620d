// Win32 dialogs from in-memory templates, run modally inside the game's own frame.
//
// A template (the standard Windows in-memory layout: a DLGTEMPLATE, its menu, class and title
// words, then each DLGITEMTEMPLATE on a 4-byte boundary) is read for the dialog's rectangle
// and its controls. The dialog procedure receives its messages in client coordinates; the only
// control there is the multi-line edit control, drawn in the game's font into the frame.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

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
inline constexpr u32 DS_SYSMODAL = 0x0002u;
inline constexpr u32 DS_SETFONT = 0x0040u;
inline constexpr u32 ES_MULTILINE = 0x0004u;
// The class atoms of the predefined controls (after a 0xFFFF word).
inline constexpr u16 kClassAtomMarker = 0xFFFF;
inline constexpr u16 kEditClassAtom = 0x0081;

inline constexpr u32 OPAQUE = 2;
inline constexpr u32 BLACK_BRUSH = 4;
constexpr u32 RGB(u32 r, u32 g, u32 b) { return r | g << 8 | b << 16; }

// The most an edit control holds.
inline constexpr u32 kEditControlMaxChars = 1023;

struct DialogRec;
// The dialog procedure: true (nonzero) when it handled the message.
using DLGPROC = i32 (*)(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);

// The dialog base units: the average character width in the low word, height in the high word.
u32 GetDialogBaseUnits();

// Runs the dialog until the procedure calls EndDialog; its result, or -1 for a template that
// cannot be read. The procedure gets WM_INITDIALOG (lParam = param) first; WM_ERASEBKGND (wParam
// a device context) before each full drawing; WM_CTLCOLOREDIT (wParam the device context,
// lParam the control id) before an edit control is drawn, returning a brush; and the mouse
// buttons as y<<16 | x in client coordinates. Keys go to the edit control.
i32 DialogBoxIndirectParam(void* instance, const void* dialogTemplate, void* owner, DLGPROC proc, i32 param);
bool EndDialog(DialogRec* dialog, i32 result);

// The text of a control, cut to max - 1 characters and terminated; its length.
u32 GetDlgItemText(DialogRec* dialog, i32 id, char* out, u32 max);
bool SetDlgItemText(DialogRec* dialog, i32 id, const char* text);
// Gives the control the keyboard.
void SetFocus(DialogRec* dialog, i32 id);

// What WM_CTLCOLOREDIT sets on its device context.
u32 SetTextColor(u32 dc, u32 rgb);
u32 SetBkColor(u32 dc, u32 rgb);
u32 SetBkMode(u32 dc, u32 mode);
u32 GetStockObject(u32 kind);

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

// The text of a multi-line edit control and its caret. Line ends are CR LF, as the control
// hands them back; the text never exceeds kEditControlMaxChars.
class EditText {
 public:
  const std::string& Text() const { return text_; }
  std::size_t Caret() const { return caret_; }
  void SetText(const char* text);
  // A typed character: printable characters go in at the caret, Enter inserts CR LF,
  // Backspace removes what is before the caret. False when nothing changed.
  bool Type(u32 ch);
  // A key: Left, Right, Home, End, Delete, Up and Down. False when nothing changed.
  bool Key(u32 virtualKey);

 private:
  bool Insert(const char* piece, std::size_t n);
  std::string text_;
  std::size_t caret_ = 0;
};

// A rectangle of the game's frame, corners included.
struct DialogBoxRec {
  i32 left, top, right, bottom;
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

// Tests: the dialog that is open, or null.
DialogRec* OpenDialogForTest();

// ---- The open-file dialog ----

// File kinds of the open and save dialogs: the filter's index (1 map, 2 geo, 3 equipment,
// 4 scenario, 5 .EML, 6 .SAV, 7 both).
inline constexpr u32 kFileKindCount = 7;
inline constexpr u32 kChosenPathSize = 260;
// Lets the player pick an existing file of the kind, drawn in the game's frame: title "File
// Open", the kind's filter, starting in the game folder, whose sub-folders can be entered but
// never left upwards. Nonzero when a file was chosen; out (260 bytes) then holds its
// Windows-form path ("C:\SCEN\mine.scn"), else it is empty.
i32 ChooseFileToOpen(void* owner, char* out, u32 kind);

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
