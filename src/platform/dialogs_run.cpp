// The modal dialog runner: building a dialog from its resource or template, its message loop,
// the keyboard and mouse of its controls, and the calls the dialog procedures make.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/dialogs_controls.h"
#include "platform/window.h"

using dialogs::Refresh;

namespace {

constexpr u32 kDeviceContext = 1;  // the one device context, of the dialog on top
constexpr u32 kBlackBrush = 0x100 + BLACK_BRUSH;
constexpr u32 kTab = 9, kEnter = 13, kEscape = 27, kSpace = 32;
constexpr std::size_t kTemplateLimit = 65536;  // an in-memory template's extent is not passed

// The open dialogs, the lowest first; only the top one takes input.
std::vector<DialogRec*> gDialogStack;

bool IsButton(const DialogControlRec& c) {
  return c.kind == DialogControlKind::kPushButton || c.kind == DialogControlKind::kDefPushButton;
}
// ControlAt uses this test as well, so a click on a static or a group box passes through to the
// dialog procedure.
bool TakesFocus(const DialogControlRec& c) {
  return c.kind != DialogControlKind::kStatic && c.kind != DialogControlKind::kGroupBox;
}
bool HasText(const DialogControlRec& c) {
  return c.kind == DialogControlKind::kEdit || c.kind == DialogControlKind::kComboBox;
}

// The base holds the horizontal unit in its low half and the vertical one in its high half; dialog
// units are quarters of the first and eighths of the second. With a base of 8 by 16, 50 units
// across are 100 pixels and 14 units down are 28. Fractions are cut off.
i32 UnitsX(i32 units, u32 base) { return units * static_cast<i32>(base & 0xFFFF) / 4; }
i32 UnitsY(i32 units, u32 base) { return units * static_cast<i32>(base >> 16) / 8; }

DialogControlRec MakeControl(DialogControlKind kind, u16 id, u32 style, i32 x, i32 y, i32 w, i32 h, const char* caption) {
  // Style bits mean different things to different kinds of control, so the multi-line bit is
  // tested only for an edit. A combo box's field is thus a single line whatever its style.
  const bool singleLine = !(kind == DialogControlKind::kEdit && (style & ES_MULTILINE));
  DialogControlRec c;
  c.id = id;
  c.kind = kind;
  c.style = style;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.caption = caption != nullptr ? caption : "";
  c.text = EditText(singleLine);
  return c;
}

// Places the dialog: its client area below the caption bar, inside a one-pixel border when it
// has a frame; centred on the frame with DS_CENTER.
void PlaceDialog(DialogRec& d, i32 x, i32 y, i32 w, i32 h) {
  const i32 border = d.style & (WS_CAPTION | DS_MODALFRAME) ? 1 : 0;
  // CaptionHeight looks at the dialog's style, so the style must be set before the dialog is
  // placed.
  const i32 caption = dialogs::CaptionHeight(d);
  // A client area of 200 by 100 under a 20 pixel caption gives a frame of 202 by 122, with the
  // client origin 1 right and 21 down.
  const i32 fw = w + 2 * border, fh = h + caption + 2 * border;
  if (d.style & DS_CENTER) {
    // A dialog larger than the frame keeps its top left corner on it rather than starting at a
    // negative position.
    x = std::max((kFrameWidth - fw) / 2, 0);
    y = std::max((kFrameHeight - fh) / 2, 0);
  }
  d.frame = {x, y, x + fw - 1, y + fh - 1};
  d.clientX = x + border;
  d.clientY = y + border + caption;
  d.clientW = w;
  d.clientH = h;
}

std::unique_ptr<DialogRec> FromResource(const DialogResource& r) {
  auto d = std::make_unique<DialogRec>();
  d->baseUnits = DialogBaseUnitsFor(r.fontPoints);
  d->style = r.style;
  d->caption = r.caption != nullptr ? r.caption : "";
  const u32 b = d->baseUnits;
  PlaceDialog(*d, UnitsX(r.x, b), UnitsY(r.y, b), UnitsX(r.cx, b), UnitsY(r.cy, b));
  for (const DialogControlResource& c : r.controls) {
    d->controls.push_back(MakeControl(c.kind, c.id, c.style, UnitsX(c.x, b), UnitsY(c.y, b), UnitsX(c.cx, b),
                                      UnitsY(c.cy, b), c.caption));
  }
  return d;
}

// Returns false for a class or button style that has no counterpart here and leaves kind
// untouched. FromTemplate then drops the item, so a later lookup of its id finds no control.
bool KindOfTemplateItem(const DialogItemLayout& item, DialogControlKind* kind) {
  switch (item.classAtom) {
    case kEditClassAtom: *kind = DialogControlKind::kEdit; return true;
    case kStaticClassAtom: *kind = DialogControlKind::kStatic; return true;
    case kListBoxClassAtom: *kind = DialogControlKind::kListBox; return true;
    case kComboBoxClassAtom: *kind = DialogControlKind::kComboBox; return true;
    case kButtonClassAtom:
      switch (item.style & kButtonStyleMask) {
        case BS_PUSHBUTTON: *kind = DialogControlKind::kPushButton; return true;
        case BS_DEFPUSHBUTTON: *kind = DialogControlKind::kDefPushButton; return true;
        case BS_AUTOCHECKBOX: *kind = DialogControlKind::kCheckBox; return true;
        case BS_GROUPBOX: *kind = DialogControlKind::kGroupBox; return true;
        default: return false;
      }
    default: return false;
  }
}

std::unique_ptr<DialogRec> FromTemplate(const void* dialogTemplate) {
  DialogLayout layout;
  if (!ReadDialogTemplate(dialogTemplate, kTemplateLimit, GetDialogBaseUnits(), &layout)) return nullptr;
  auto d = std::make_unique<DialogRec>();
  d->baseUnits = GetDialogBaseUnits();
  // A template's caption text is not read: its dialog draws its own.
  d->style = layout.style & ~WS_CAPTION;
  // The layout's numbers go in unscaled, because ReadDialogTemplate has already been given the
  // base units.
  PlaceDialog(*d, layout.x, layout.y, layout.w, layout.h);
  for (const DialogItemLayout& item : layout.items) {
    DialogControlKind kind{};
    if (KindOfTemplateItem(item, &kind)) {
      d->controls.push_back(MakeControl(kind, item.id, item.style, item.x, item.y, item.w, item.h, ""));
    }
  }
  return d;
}

// The first control with the id wins when several share it. A null dialog gives null, so callers
// need only one test for both cases. Ids are stored as 16 unsigned bits, so a search for -1 does
// not match a stored 0xFFFF.
DialogControlRec* Find(DialogRec* d, i32 id) {
  if (d == nullptr) return nullptr;
  for (DialogControlRec& c : d->controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

DialogControlRec* FocusedControl(DialogRec& d) { return d.focus < d.controls.size() ? &d.controls[d.focus] : nullptr; }

void Command(DialogRec& d, u16 id, u16 notification) {
  // The notification goes in the high half and the id in the low half: notification 1 from control
  // 5 is sent as 0x10005.
  d.proc(&d, WM_COMMAND, static_cast<u32>(notification) << 16 | id, 0);
}

void CloseDropDown(DialogRec& d, DialogControlRec& c) {
  if (!c.dropped) return;
  c.dropped = false;
  // The list lay over whatever was below it.
  if (d.shown) dialogs::DrawDialog(d);
}

// Focus reached by the keyboard selects a field's whole text; a click puts the caret instead.
void MoveFocus(DialogRec& d, std::size_t to, bool byKeyboard = true) {
  if (to == d.focus) return;
  const std::size_t from = d.focus;
  if (DialogControlRec* old = FocusedControl(d)) CloseDropDown(d, *old);
  // The focus changes before either control is redrawn, since the drawing code reads d.focus: the
  // old control loses its mark and the new one gains it. Both index tests also cover kNoFocus on
  // either side.
  d.focus = to;
  if (from < d.controls.size()) Refresh(d, d.controls[from]);
  if (DialogControlRec* now = FocusedControl(d)) {
    if (HasText(*now)) {
      now->text.SetCaret(now->text.Text().size());
      if (byKeyboard && now->text.SingleLine()) now->text.SelectAll();
    }
    Refresh(d, *now);
  }
}

bool IsTabStop(const DialogControlRec& c) { return TakesFocus(c) && (c.style & WS_TABSTOP); }

void Tab(DialogRec& d, bool backwards) {
  const std::size_t n = d.controls.size();
  if (n == 0) return;
  // Without a focus the walk starts one place before the end it should reach first, so Tab finds
  // control 0 and Shift+Tab the last one.
  std::size_t k = d.focus < n ? d.focus : (backwards ? 0 : n - 1);
  for (std::size_t step = 0; step < n; ++step) {
    // Adding n before taking one off keeps the unsigned index from wrapping below zero: from 0 of
    // 4 backwards gives 3. After n steps the walk is back at its start, so a dialog without tab
    // stops ends the loop with nothing changed.
    k = backwards ? (k + n - 1) % n : (k + 1) % n;
    if (IsTabStop(d.controls[k])) {
      MoveFocus(d, k);
      return;
    }
  }
}

// A button's action: an automatic check box changes its tick first.
void Activate(DialogRec& d, DialogControlRec& c) {
  if (c.kind == DialogControlKind::kCheckBox) {
    c.checked = !c.checked;
    Refresh(d, c);
  }
  Command(d, c.id, BN_CLICKED);
}

u16 DefaultButtonId(const DialogRec& d) {
  for (const DialogControlRec& c : d.controls) {
    if (c.kind == DialogControlKind::kDefPushButton) return c.id;
  }
  // With no default button Enter still sends IDOK, whether or not a control has that id.
  return IDOK;
}

void ScrollToSelection(DialogRec& d, DialogControlRec& c) {
  if (c.selected < 0) return;
  const std::size_t rows = dialogs::ListOf(d, c).visibleRows;
  const std::size_t s = static_cast<std::size_t>(c.selected);
  if (s < c.firstItem) c.firstItem = s;
  // Moves the list by the least that shows the selection: with 4 rows from item 0 and item 6
  // selected, the first item becomes 3.
  if (s >= c.firstItem + rows) c.firstItem = s - rows + 1;
}

// The selection of a combo or list box changed: its field follows, its list shows it, and the
// procedure hears of it.
void Select(DialogRec& d, DialogControlRec& c, i32 item, bool notify) {
  c.selected = item;
  if (c.kind == DialogControlKind::kComboBox) {
    c.text.SetText(item >= 0 ? c.items[static_cast<std::size_t>(item)].c_str() : "");
    c.firstChar = 0;
  }
  ScrollToSelection(d, c);
  Refresh(d, c);
  if (!notify) return;
  if (c.kind == DialogControlKind::kComboBox) Command(d, c.id, CBN_SELCHANGE);
  if (c.kind == DialogControlKind::kListBox && (c.style & LBS_NOTIFY)) Command(d, c.id, LBN_SELCHANGE);
}

void StepSelection(DialogRec& d, DialogControlRec& c, u32 key) {
  const i32 count = static_cast<i32>(c.items.size());
  if (count == 0) return;
  const i32 page = static_cast<i32>(dialogs::ListOf(d, c).visibleRows);
  i32 to = c.selected;
  switch (key) {
    case VK_UP: to = c.selected < 0 ? 0 : c.selected - 1; break;
    // With nothing selected this gives -1 + 1 = 0, the first item.
    case VK_DOWN: to = c.selected + 1; break;
    case VK_PRIOR: to = c.selected - page; break;
    case VK_NEXT: to = c.selected + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  // Stepping past either end stops at the last item there: from 8 of 10, a page of 4 would give 12
  // and becomes 9. If that is the item already selected, nothing is redrawn and no command is
  // sent.
  to = std::clamp(to, 0, count - 1);
  if (to != c.selected) Select(d, c, to, true);
}

bool Inside(const DialogBoxRec& b, i32 x, i32 y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }

// A click on a list: the scroll bar's arrows step, its track pages; a row selects its item, and a
// click on the item already selected is a double click.
void ClickList(DialogRec& d, DialogControlRec& c, i32 x, i32 y) {
  const dialogs::ListGeometry g = dialogs::ListOf(d, c);
  const std::size_t count = c.items.size();
  // The highest first item that still fills the list: 10 items in 4 rows give 6. A list that fits
  // gives 0.
  const std::size_t lastFirst = count > g.visibleRows ? count - g.visibleRows : 0;
  // Must equal the width DrawScrollBar draws.
  constexpr i32 kScrollWidth = 12;
  if (g.scrollBar && x > g.box.right - kScrollWidth) {
    std::size_t first = c.firstItem;
    if (y < g.box.top + kScrollWidth) {
      first = first > 0 ? first - 1 : 0;
    } else if (y > g.box.bottom - kScrollWidth) {
      first = std::min(first + 1, lastFirst);
    } else {
      // The track is split at the list's middle, not at the thumb: a click in the upper half pages
      // up and one in the lower half pages down.
      const bool upper = y < (g.box.top + g.box.bottom) / 2;
      first = upper ? (first > g.visibleRows ? first - g.visibleRows : 0) : std::min(first + g.visibleRows, lastFirst);
    }
    c.firstItem = first;
    if (c.dropped) {
      dialogs::DrawDroppedList(d, c);
    } else {
      Refresh(d, c);
    }
    return;
  }
  // The one taken off is the list's top border; the rows start right under it, as DrawItems lays
  // them out.
  const i32 row = (y - g.box.top - 1) / std::max(dialogs::RowHeight(), 1);
  if (row < 0 || static_cast<std::size_t>(row) >= g.visibleRows) return;
  const std::size_t item = c.firstItem + static_cast<std::size_t>(row);
  if (item >= count) return;
  if (c.dropped) {
    // The list is marked closed before Select, whose redraw would otherwise draw it again. The
    // full drawing afterwards brings back what it covered. Choosing the item already selected
    // still sends the command.
    c.dropped = false;
    Select(d, c, static_cast<i32>(item), true);
    if (d.shown) dialogs::DrawDialog(d);
    return;
  }
  if (static_cast<i32>(item) == c.selected) {
    if (c.style & LBS_NOTIFY) Command(d, c.id, LBN_DBLCLK);
    return;
  }
  Select(d, c, static_cast<i32>(item), true);
}

void ToggleDropDown(DialogRec& d, DialogControlRec& c) {
  if (c.dropped) {
    CloseDropDown(d, c);
    return;
  }
  c.dropped = true;
  // The list opens with the selected item in view. Opening needs only the list drawn, while
  // closing needs the whole dialog, because the controls underneath have to come back.
  ScrollToSelection(d, c);
  if (d.shown) dialogs::DrawDroppedList(d, c);
}

DialogControlRec* DroppedCombo(DialogRec& d) {
  for (DialogControlRec& c : d.controls) {
    if (c.dropped) return &c;
  }
  return nullptr;
}

DialogControlRec* ControlAt(DialogRec& d, i32 x, i32 y) {
  for (DialogControlRec& c : d.controls) {
    if (!TakesFocus(c)) continue;
    DialogBoxRec box = dialogs::ScreenBox(d, c);
    // A combo box's height includes its drop-down part, so only the field is tested. Otherwise the
    // empty space below it would catch clicks meant for the controls there.
    if (c.kind == DialogControlKind::kComboBox) box.bottom = box.top + dialogs::FieldHeight(d) - 1;
    if (Inside(box, x, y)) return &c;
  }
  return nullptr;
}

void SendToProc(DialogRec& d, const MSG& msg, i32 x, i32 y) {
  const i32 cx = x - d.clientX, cy = y - d.clientY;
  if (cx < 0 || cy < 0 || cx >= d.clientW || cy >= d.clientH) return;
  // The procedure gets client coordinates, y in the high half and x in the low. The test above
  // drops points outside the client area, so neither half can be negative.
  d.proc(&d, msg.message, msg.wParam, cy << 16 | cx);
}

std::size_t IndexOf(const DialogRec& d, const DialogControlRec& c) { return static_cast<std::size_t>(&c - d.controls.data()); }

void MouseDown(DialogRec& d, const MSG& msg, i32 x, i32 y) {
  // An open list takes the click before anything else, since it can lie over other controls and
  // even over the caption.
  if (DialogControlRec* open = DroppedCombo(d)) {
    if (Inside(dialogs::ListOf(d, *open).box, x, y)) {
      ClickList(d, *open, x, y);
    } else {
      // A click elsewhere only closes the list.
      CloseDropDown(d, *open);
    }
    return;
  }
  if ((d.style & WS_SYSMENU) && dialogs::CaptionHeight(d) > 0 && Inside(dialogs::CloseBox(d), x, y)) {
    // Nothing is sent yet. MouseUp closes the dialog only if the button is let go over the box as
    // well.
    d.pressingClose = true;
    return;
  }
  DialogControlRec* c = ControlAt(d, x, y);
  if (c == nullptr) {
    SendToProc(d, msg, x, y);
    return;
  }
  // The focus moves before the click is acted on, which also puts the caret at the end of a
  // field's text; the cases below then set it where the click fell.
  MoveFocus(d, IndexOf(d, *c), false);
  switch (c->kind) {
    case DialogControlKind::kPushButton:
    case DialogControlKind::kDefPushButton:
    case DialogControlKind::kCheckBox:
      c->pressed = true;
      d.pressedControl = static_cast<i32>(IndexOf(d, *c));
      Refresh(d, *c);
      return;
    case DialogControlKind::kComboBox:
      if (Inside(dialogs::ComboArrow(d, *c), x, y)) {
        ToggleDropDown(d, *c);
        return;
      }
      // The 4 is the two margins between the control's edge and its text.
      c->text.SetCaret(dialogs::CaretAt(*c, x - (d.clientX + c->x) - 4));
      Refresh(d, *c);
      return;
    case DialogControlKind::kListBox: ClickList(d, *c, x, y); return;
    case DialogControlKind::kEdit:
      if (c->text.SingleLine()) {
        c->text.SetCaret(dialogs::CaretAt(*c, x - (d.clientX + c->x) - 4));
        Refresh(d, *c);
      }
      // An edit is the one control whose clicks are also passed on to the dialog procedure.
      SendToProc(d, msg, x, y);
      return;
    default: return;
  }
}

void MouseUp(DialogRec& d, const MSG& msg, i32 x, i32 y) {
  if (d.pressingClose) {
    d.pressingClose = false;
    if (Inside(dialogs::CloseBox(d), x, y)) Command(d, IDCANCEL, BN_CLICKED);
    return;
  }
  if (d.pressedControl >= 0 && static_cast<std::size_t>(d.pressedControl) < d.controls.size()) {
    DialogControlRec& c = d.controls[static_cast<std::size_t>(d.pressedControl)];
    // The press is cleared and redrawn before Activate, because the command may run a whole nested
    // dialog before it returns.
    d.pressedControl = -1;
    c.pressed = false;
    Refresh(d, c);
    // The release counts only over the control that was pressed; elsewhere the press is simply
    // undone.
    if (Inside(dialogs::ScreenBox(d, c), x, y)) Activate(d, c);
    return;
  }
  SendToProc(d, msg, x, y);
}

// A held button shows pressed while the mouse is over it, as it would act on a release there.
void MouseMove(DialogRec& d, i32 x, i32 y) {
  if (d.pressedControl < 0 || static_cast<std::size_t>(d.pressedControl) >= d.controls.size()) return;
  DialogControlRec& c = d.controls[static_cast<std::size_t>(d.pressedControl)];
  const bool over = Inside(dialogs::ScreenBox(d, c), x, y);
  // Redraws only when the mouse crosses the edge. The control stays in pressedControl, so sliding
  // back onto it presses it again.
  if (over == c.pressed) return;
  c.pressed = over;
  Refresh(d, c);
}

// The text of a field changed by the keyboard: a combo box's selection no longer holds.
void Typed(DialogRec& d, DialogControlRec& c) {
  if (c.kind == DialogControlKind::kComboBox) {
    // The typed text stays in the field; only the link to a list item is dropped. The procedure is
    // told after that, so it finds no selection. A plain edit is redrawn without any command.
    c.selected = -1;
    Refresh(d, c);
    Command(d, c.id, CBN_EDITCHANGE);
    return;
  }
  Refresh(d, c);
}

void Character(DialogRec& d, u32 ch) {
  DialogControlRec* f = FocusedControl(d);
  DialogControlRec* open = DroppedCombo(d);
  if (ch == kTab) {
    // Tab is taken before any field sees it, so it cannot be typed, even into a multi-line edit.
    // If the focus moves, MoveFocus closes the list of the combo box it leaves.
    Tab(d, d.shift);
    return;
  }
  if (ch == kEscape) {
    if (open != nullptr) {
      CloseDropDown(d, *open);
    } else {
      Command(d, IDCANCEL, BN_CLICKED);
    }
    return;
  }
  if (ch == kEnter) {
    if (open != nullptr) {
      // The arrows already made the choice; Enter only puts the list away.
      CloseDropDown(d, *open);
    } else if (f != nullptr && f->kind == DialogControlKind::kEdit && !f->text.SingleLine()) {
      if (f->text.Type(ch)) Typed(d, *f);
    } else if (f != nullptr && IsButton(*f)) {
      // A focused button takes Enter ahead of the default button. A check box does not, so Enter
      // on one goes to the default button.
      Command(d, f->id, BN_CLICKED);
    } else {
      Command(d, DefaultButtonId(d), BN_CLICKED);
    }
    return;
  }
  if (f == nullptr) return;
  if (ch == kSpace && (IsButton(*f) || f->kind == DialogControlKind::kCheckBox)) {
    Activate(d, *f);
    return;
  }
  // A space comes this far only when the focus is not on a button or check box, and is then typed
  // like any other character.
  if (HasText(*f) && f->text.Type(ch)) Typed(d, *f);
}

void KeyDown(DialogRec& d, u32 key) {
  // Shift is noted even when no control has the focus, because Tab reads it to choose its
  // direction.
  if (key == VK_SHIFT) {
    d.shift = true;
    return;
  }
  DialogControlRec* f = FocusedControl(d);
  if (f == nullptr) return;
  switch (f->kind) {
    case DialogControlKind::kEdit:
      if (f->text.Key(key)) Refresh(d, *f);
      return;
    case DialogControlKind::kComboBox:
      if (key == VK_F4) {
        ToggleDropDown(d, *f);
      } else if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) {
        StepSelection(d, *f, key);
      } else if (key == VK_DELETE) {
        // Delete goes through Typed so that the combo box gives up its selection and sends
        // CBN_EDITCHANGE. For the other keys a redraw is enough.
        if (f->text.Key(key)) Typed(d, *f);
      } else if (f->text.Key(key)) {
        Refresh(d, *f);
      }
      return;
    case DialogControlKind::kListBox: StepSelection(d, *f, key); return;
    default: return;
  }
}

// Alt and a caption's underlined letter press that button or tick that box.
void Mnemonic(DialogRec& d, u32 ch) {
  // Folds only the letters A to Z, so the caption "&Save" answers to both 's' and 'S'.
  const auto lower = [](u32 c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (DialogControlRec& c : d.controls) {
    if (!(IsButton(c) || c.kind == DialogControlKind::kCheckBox)) continue;
    // Only the first '&' in the caption is considered, and a '&' at its very end marks no letter.
    // When two captions share a letter, the control that comes first in the dialog gets it.
    const std::size_t at = c.caption.find('&');
    if (at == std::string::npos || at + 1 >= c.caption.size()) continue;
    if (lower(static_cast<u8>(c.caption[at + 1])) != lower(ch)) continue;
    MoveFocus(d, IndexOf(d, c));
    Activate(d, c);
    return;
  }
}

void RepaintAll() {
  // Goes from the lowest dialog up, so each one covers those below it. A dialog not yet drawn is
  // passed over, such as one that opens another while it handles WM_INITDIALOG.
  for (DialogRec* d : gDialogStack) {
    if (d->shown) dialogs::DrawDialog(*d);
  }
}

void HandleMessage(DialogRec& d, const MSG& msg) {
  // The mouse position is packed in lParam, x in the low half and y in the high half, in frame
  // coordinates. For other messages the two values are not used.
  const i32 x = msg.lParam & 0xFFFF;
  const i32 y = (msg.lParam >> 16) & 0xFFFF;
  switch (msg.message) {
    case WM_LBUTTONDOWN: MouseDown(d, msg, x, y); return;
    case WM_LBUTTONUP: MouseUp(d, msg, x, y); return;
    case WM_CHAR: Character(d, msg.wParam); return;
    case WM_KEYDOWN: KeyDown(d, msg.wParam); return;
    case WM_KEYUP:
      if (msg.wParam == VK_SHIFT) d.shift = false;
      return;
    case WM_SYSCHAR: Mnemonic(d, msg.wParam); return;
    case WM_MOUSEMOVE: MouseMove(d, x, y); return;
    // These messages are swallowed: neither the controls nor the dialog procedure gets them.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return;
    default:
      // The rest goes to the window's own handler first. When the application becomes active
      // again, the open dialogs are then drawn over whatever that left on the frame.
      DispatchMessage(&msg);
      if (msg.message == WM_ACTIVATEAPP && msg.wParam != 0) RepaintAll();
      return;
  }
}

// Prefers the first control with WS_TABSTOP and falls back to the first one that can take the
// focus at all.
std::size_t FirstFocus(const DialogRec& d) {
  for (std::size_t k = 0; k < d.controls.size(); ++k) {
    if (IsTabStop(d.controls[k])) return k;
  }
  for (std::size_t k = 0; k < d.controls.size(); ++k) {
    if (TakesFocus(d.controls[k])) return k;
  }
  return DialogRec::kNoFocus;
}

i32 RunDialog(std::unique_ptr<DialogRec> dialog, DLGPROC proc, i32 param) {
  DialogRec& d = *dialog;
  d.proc = proc;
  d.focus = FirstFocus(d);
  // The dialog must be on the stack before its first message, because the device context calls
  // work on the top entry.
  gDialogStack.push_back(&d);
  proc(&d, WM_INITDIALOG, 0, param);
  // The procedure may call EndDialog during WM_INITDIALOG. The dialog is then never shown and the
  // loop below does not run.
  if (!d.ended) {
    d.shown = true;
    dialogs::DrawDialog(d);
  }
  // EndDialog only sets the flag, so the message in hand is finished while the record still
  // exists, and the loop ends at this test.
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
  // The closed dialog leaves the stack before the repaint, or it would be drawn once more.
  gDialogStack.pop_back();
  // The dialog below was inert while this one was up; it shows again whole.
  RepaintAll();
  return d.result;
}

// Reads a number as its text starts: spaces, a sign, digits; saturated.
i64 LeadingNumber(const std::string& s, bool isSigned, bool* any) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  i64 v = 0;
  *any = false;
  // The negative limit is one larger than the positive one, 2147483648, and is formed in 64 bits
  // because an int cannot hold it.
  const i64 limit = isSigned ? (negative ? -static_cast<i64>(INT_MIN) : INT_MAX) : static_cast<i64>(UINT_MAX);
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    *any = true;
    // Limiting after every digit keeps the product far inside 64 bits, however many digits follow.
    v = std::min<i64>(v * 10 + (s[i] - '0'), limit);
  }
  return negative ? -v : v;
}

const std::string& TextOf(const DialogControlRec& c) { return HasText(c) ? c.text.Text() : c.caption; }

// A negative position appends, and a position equal to the count is allowed and does the same.
// Beyond that, or with a null text, the list is left alone and CB_ERR is returned.
std::intptr_t InsertItem(DialogRec& d, DialogControlRec& c, std::intptr_t at, const char* text) {
  if (text == nullptr) return CB_ERR;
  const std::size_t n = c.items.size();
  const std::size_t pos = at < 0 ? n : static_cast<std::size_t>(at);
  if (pos > n) return CB_ERR;
  c.items.insert(c.items.begin() + static_cast<std::ptrdiff_t>(pos), text);
  // The selection stays with its item: with item 2 selected, an insertion at 0 makes it 3. With no
  // selection the -1 is below every position and does not move.
  if (c.selected >= static_cast<i32>(pos)) ++c.selected;
  Refresh(d, c);
  return static_cast<std::intptr_t>(pos);
}

std::intptr_t DeleteItem(DialogRec& d, DialogControlRec& c, u32 at) {
  if (at >= c.items.size()) return CB_ERR;
  c.items.erase(c.items.begin() + at);
  // Deleting the selected item leaves no selection, and deleting one before it moves the index
  // down by one. A combo box's field keeps its text in either case.
  if (c.selected == static_cast<i32>(at)) {
    c.selected = -1;
  } else if (c.selected > static_cast<i32>(at)) {
    --c.selected;
  }
  // Keeps the scroll position on an existing item after the last one is removed.
  c.firstItem = std::min(c.firstItem, c.items.empty() ? 0 : c.items.size() - 1);
  Refresh(d, c);
  return static_cast<std::intptr_t>(c.items.size());
}

std::intptr_t ItemText(const DialogControlRec& c, u32 at, std::intptr_t out) {
  if (at >= c.items.size()) return CB_ERR;
  const std::string& s = c.items[at];
  // The caller's buffer must hold the text and its closing zero, as no size comes with the
  // message. The returned length leaves the zero out, so a buffer needs one more than
  // LB_GETTEXTLEN or CB_GETLBTEXTLEN reports.
  if (out != 0) std::memcpy(reinterpret_cast<char*>(out), s.c_str(), s.size() + 1);
  return static_cast<std::intptr_t>(s.size());
}

std::intptr_t ListMessage(DialogRec& d, DialogControlRec& c, u32 message, u32 wParam, std::intptr_t lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case CB_ADDSTRING:
    case LB_ADDSTRING: return InsertItem(d, c, -1, text);
    case CB_INSERTSTRING:
    case LB_INSERTSTRING: return InsertItem(d, c, static_cast<i32>(wParam), text);
    case CB_DELETESTRING:
    case LB_DELETESTRING: return DeleteItem(d, c, wParam);
    case CB_GETCOUNT:
    case LB_GETCOUNT: return static_cast<std::intptr_t>(c.items.size());
    case CB_GETCURSEL:
    case LB_GETCURSEL: return c.selected;
    case CB_GETLBTEXT:
    case LB_GETTEXT: return ItemText(c, wParam, lParam);
    case CB_GETLBTEXTLEN:
    case LB_GETTEXTLEN: return ItemText(c, wParam, 0);
    case CB_RESETCONTENT:
    case LB_RESETCONTENT:
      c.items.clear();
      c.selected = -1;
      c.firstItem = 0;
      if (c.kind == DialogControlKind::kComboBox) c.text.SetText("");
      Refresh(d, c);
      return 0;
    case CB_SETCURSEL:
    case LB_SETCURSEL: {
      const i32 item = static_cast<i32>(wParam);
      // The value is read as signed, so -1 or an index past the end clears the selection and
      // returns CB_ERR.
      const bool valid = item >= 0 && static_cast<std::size_t>(item) < c.items.size();
      Select(d, c, valid ? item : -1, false);
      return valid ? item : CB_ERR;
    }
    case CB_SHOWDROPDOWN:
      // Toggles only when the wanted state differs from the present one, so asking twice for an
      // open list does not close it.
      if ((wParam != 0) != c.dropped) ToggleDropDown(d, c);
      return 1;
    case CB_GETDROPPEDSTATE: return c.dropped ? 1 : 0;
    default: return CB_ERR;
  }
}

// Both tests rely on the message numbers forming one unbroken range. Numbers inside it that
// ListMessage has no case for come back as CB_ERR.
bool IsComboMessage(u32 m) { return m >= CB_ADDSTRING && m <= CB_GETDROPPEDSTATE; }
bool IsListMessage(u32 m) { return m >= LB_ADDSTRING && m <= LB_GETCOUNT; }

}  // namespace

// Does not return until the dialog has ended. A result of -1 means it could not be opened, but a
// procedure may also pass -1 to EndDialog.
i32 DialogBoxParam(void*, u16 resourceId, void*, DLGPROC proc, i32 param) {
  const DialogResource* r = FindDialogResource(resourceId);
  if (r == nullptr || proc == nullptr) return -1;
  return RunDialog(FromResource(*r), proc, param);
}

i32 DialogBoxIndirectParam(void*, const void* dialogTemplate, void*, DLGPROC proc, i32 param) {
  if (proc == nullptr) return -1;
  std::unique_ptr<DialogRec> d = FromTemplate(dialogTemplate);
  if (!d) return -1;
  return RunDialog(std::move(d), proc, param);
}

bool EndDialog(DialogRec* dialog, i32 result) {
  if (dialog == nullptr) return false;
  // Only records the wish to close; RunDialog removes the dialog after the current message. If
  // this is called again before then, the later result is the one returned.
  dialog->ended = true;
  dialog->result = result;
  return true;
}

DialogControlRec* GetDlgItem(DialogRec* dialog, i32 id) { return Find(dialog, id); }

u32 GetDlgItemText(DialogRec* dialog, i32 id, char* out, u32 max) {
  if (out == nullptr || max == 0) return 0;
  const DialogControlRec* c = Find(dialog, id);
  // A missing control gives an empty text, so the buffer is written whenever it has room.
  return static_cast<u32>(CopyText(out, max, c != nullptr ? TextOf(*c).c_str() : ""));
}

bool SetDlgItemText(DialogRec* dialog, i32 id, const char* text) {
  DialogControlRec* c = Find(dialog, id);
  if (c == nullptr) return false;
  if (HasText(*c)) {
    c->text.SetText(text);
    // The old scroll positions may lie beyond the new text, so both go back to the start. The next
    // drawing moves them again if the caret would be out of view.
    c->firstRow = 0;
    c->firstChar = 0;
  } else {
    c->caption = text != nullptr ? text : "";
  }
  Refresh(*dialog, *c);
  return true;
}

i32 GetDlgItemInt(DialogRec* dialog, i32 id, bool* translated, bool isSigned) {
  const DialogControlRec* c = Find(dialog, id);
  bool any = false;
  const i64 v = c != nullptr ? LeadingNumber(TextOf(*c), isSigned, &any) : 0;
  if (translated != nullptr) *translated = any;
  // Going through u32 keeps the bits of a large unsigned number: 4294967295 comes back as -1, and
  // the caller can cast it back.
  return static_cast<i32>(static_cast<u32>(v));
}

bool SetDlgItemInt(DialogRec* dialog, i32 id, i32 value, bool isSigned) {
  // The longest result, "-2147483648", takes 11 characters and a closing zero.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", value);
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<u32>(value));
  }
  return SetDlgItemText(dialog, id, text);
}

bool CheckDlgButton(DialogRec* dialog, i32 id, u32 state) {
  DialogControlRec* c = Find(dialog, id);
  if (c == nullptr || c->kind != DialogControlKind::kCheckBox) return false;
  // Any state other than BST_CHECKED clears the tick. No command is sent, unlike a click.
  c->checked = state == BST_CHECKED;
  Refresh(*dialog, *c);
  return true;
}

u32 IsDlgButtonChecked(DialogRec* dialog, i32 id) {
  const DialogControlRec* c = Find(dialog, id);
  // A missing control and one that is not a check box both read as unchecked.
  return c != nullptr && c->kind == DialogControlKind::kCheckBox && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

std::intptr_t SendDlgItemMessage(DialogRec* dialog, i32 id, u32 message, u32 wParam, std::intptr_t lParam) {
  DialogControlRec* c = Find(dialog, id);
  if (c == nullptr) return CB_ERR;
  // The message must belong to the control's own kind, so a list box message sent to a combo box
  // is refused with CB_ERR.
  const bool combo = c->kind == DialogControlKind::kComboBox && IsComboMessage(message);
  const bool list = c->kind == DialogControlKind::kListBox && IsListMessage(message);
  if (!combo && !list) return CB_ERR;
  return ListMessage(*dialog, *c, message, wParam, lParam);
}

bool SetWindowText(DialogRec* dialog, const char* text) {
  if (dialog == nullptr) return false;
  dialog->caption = text != nullptr ? text : "";
  // The caption bar is drawn only as part of the whole dialog, so a new caption needs a full
  // drawing.
  if (dialog->shown) dialogs::DrawDialog(*dialog);
  return true;
}

void SetFocus(DialogRec* dialog, i32 id) {
  if (dialog == nullptr) return;
  for (std::size_t k = 0; k < dialog->controls.size(); ++k) {
    if (dialog->controls[k].id == id && TakesFocus(dialog->controls[k])) {
      // Counts as a move by keyboard, so a single-line field has its whole text selected. The
      // control does not need to be a tab stop.
      MoveFocus(*dialog, k);
      return;
    }
  }
}

i32 GetFocusedControlId(DialogRec* dialog) {
  if (dialog == nullptr || dialog->focus >= dialog->controls.size()) return -1;
  return dialog->controls[dialog->focus].id;
}

DialogBoxRec GetDialogFrame(DialogRec* dialog) { return dialog != nullptr ? dialog->frame : DialogBoxRec{}; }

bool GetDlgItemRectOnFrame(DialogRec* dialog, i32 id, DialogBoxRec* out) {
  const DialogControlRec* c = Find(dialog, id);
  if (c == nullptr || out == nullptr) return false;
  *out = dialogs::ScreenBox(*dialog, *c);
  // Reports only the field, the same area that takes clicks, and leaves out the drop-down part of
  // the height.
  if (c->kind == DialogControlKind::kComboBox) out->bottom = out->top + dialogs::FieldHeight(*dialog) - 1;
  return true;
}

u32 SetTextColor(u32 dc, u32 rgb) {
  if (gDialogStack.empty() || dc != kDeviceContext) return 0;
  // Stores the new colour with the top dialog and returns the one it replaces, so a caller can put
  // it back. With no dialog open or another handle the result is 0 and nothing changes.
  return std::exchange(gDialogStack.back()->dc.textColour, rgb);
}

u32 SetBkColor(u32 dc, u32 rgb) {
  if (gDialogStack.empty() || dc != kDeviceContext) return 0;
  return std::exchange(gDialogStack.back()->dc.backColour, rgb);
}

u32 SetBkMode(u32 dc, u32 mode) {
  if (gDialogStack.empty() || dc != kDeviceContext) return 0;
  return std::exchange(gDialogStack.back()->dc.backMode, mode);
}

u32 GetStockObject(u32 kind) { return kind == BLACK_BRUSH ? kBlackBrush : 0; }

DialogRec* OpenDialogForTest() { return gDialogStack.empty() ? nullptr : gDialogStack.back(); }
