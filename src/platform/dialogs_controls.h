// Inside platform/dialogs: an open dialog and its controls, shared by the runner, the drawing
// and the controls' input.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

struct DialogControlRec {
  u16 id = 0;
  DialogControlKind kind = DialogControlKind::kStatic;
  u32 style = 0;
  i32 x = 0, y = 0, w = 0, h = 0;  // client coordinates
  std::string caption;
  EditText text;               // an edit's text, a combo box's field
  std::size_t firstRow = 0;    // a multi-line edit's first wrapped row shown
  std::size_t firstChar = 0;   // a single-line field's first character shown
  bool checked = false;
  bool pressed = false;        // a button held down under the mouse
  bool dropped = false;        // a combo box's list is open
  bool overflows = false;      // a static's text ran below its box when last drawn
  std::vector<std::string> items;  // a combo or list box's items
  i32 selected = -1;
  std::size_t firstItem = 0;   // the first item its list shows
};

// What WM_CTLCOLOREDIT set.
struct DeviceContextRec {
  u32 textColour;
  u32 backColour;
  u32 backMode;
};

struct DialogRec {
  DLGPROC proc = nullptr;
  u32 style = 0;
  std::string caption;
  DialogBoxRec frame{};           // the whole dialog on the frame
  i32 clientX = 0, clientY = 0;   // the client area's origin on the frame
  i32 clientW = 0, clientH = 0;
  u32 baseUnits = 0;
  std::vector<DialogControlRec> controls;
  std::size_t focus = kNoFocus;
  i32 pressedControl = -1;
  bool pressingClose = false;
  bool shift = false;
  bool shown = false;             // drawn once: changes to its controls show at once
  bool painting = false;          // inside a full drawing (its WM_PAINT included)
  bool ended = false;
  i32 result = 0;
  DeviceContextRec dc{};

  static constexpr std::size_t kNoFocus = static_cast<std::size_t>(-1);
};

namespace dialogs {

// Drawing (dialogs_draw.cpp).
i32 RowHeight();
i32 FieldHeight(const DialogRec& d);
i32 CaptionHeight(const DialogRec& d);
DialogBoxRec CloseBox(const DialogRec& d);
DialogBoxRec ScreenBox(const DialogRec& d, const DialogControlRec& c);
// A list box's, or a dropped combo box's, list on the frame: its rows and whether a scroll bar
// runs down its right side.
struct ListGeometry {
  DialogBoxRec box;
  std::size_t visibleRows;
  bool scrollBar;
};
ListGeometry ListOf(const DialogRec& d, const DialogControlRec& c);
DialogBoxRec ComboArrow(const DialogRec& d, const DialogControlRec& c);
void DrawControl(DialogRec& d, std::size_t k);
void DrawDroppedList(DialogRec& d, DialogControlRec& c);
void DrawDialog(DialogRec& d);
// The first character a single-line field shows so that its caret is in view.
void ScrollFieldToCaret(DialogControlRec& c, i32 width);
// Where a click at x (relative to the field's text start) puts the caret.
std::size_t CaretAt(const DialogControlRec& c, i32 x);
i32 FieldTextWidth(const DialogRec& d, const DialogControlRec& c);

// Redraws a control when its dialog is on the screen.
void Refresh(DialogRec& d, DialogControlRec& c);

}  // namespace dialogs
