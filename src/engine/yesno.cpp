/*
 * Builds the question, disband and list pick screens as element arrays, and runs a question as a
 * modal loop. The screens must be defined before a question is asked, and their shapes must be
 * loaded before that, since sizes and positions come from them. A question swaps its screen in and
 * pumps messages until a click or hot key stores an answer, then brings the earlier screen back.
 * Handlers pass pictures to the drawers through each element's value, which holds a frame number,
 * and ask for a redraw through the shared flag.
 */
#include "engine/yesno.h"

#include <cstring>

#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/vfx.h"

// Read again at every redraw, so the text must stay unchanged while its question is up.
char gYesNoQuestion[kYesNoQuestionSize];
// 0 means still waiting; any other value ends the loop in YesNo.
u32 gYesNoAnswer = 0;
ElementRec* gYesNoScreen = nullptr;
u32 gYesNoScreenCount = 0;
ElementRec* gDisbandScreen = nullptr;
u32 gDisbandScreenCount = 0;
ElementRec* gListPickScreen = nullptr;
u32 gListPickScreenCount = 0;

namespace {

constexpr const char* kModule = "yesno";
constexpr u32 kYesNoElementCount = 5;
// One panel, one done button and the ten rows: 1 + 1 + 10 = 12.
constexpr u32 kListPickElementCount = 12;
constexpr u32 kListPickRows = 10;

// Frames of buttons.shp.
constexpr u32 kYesNormal = 45;
constexpr u32 kNoNormal = 55, kNoPressed = 54;
constexpr u32 kHintNormal = 28, kHintOnYes = 29, kHintOnNo = 48;
constexpr i32 kButtonSizeFrame = 31;
constexpr u32 kDoneButtonFrame = 31;

// These ids are also the positions in the array; ResetButtons indexes with them directly.
constexpr i16 kYesId = 2, kNoId = 3, kHintId = 4;
// Positions in gHotKeys, not key codes.
constexpr u32 kYesHotKey = 31, kNoHotKey = 32;
constexpr u8 kQuestionColour = 3;
constexpr i32 kQuestionDrop = 10;

void DrawButtonFrame(const ElementRec* e, u32 frame) {
  DrawShape(&gScreenView, gButtonShapes, static_cast<i32>(frame), e->x, e->y, __LINE__, kModule);
}

// Stepping back by index reaches element 0, so index must equal the element's place in its array:
// Yes at 2 goes back two. Null when the screen has no hint, which SetHint then ignores.
ElementRec* HintOf(ElementRec* anyOnScreen) {
  // The hint lives on the same screen as the button (the Yes/No screen or the disband screen).
  ElementRec* screen = anyOnScreen - anyOnScreen->index;
  const u32 count = screen == gDisbandScreen ? gDisbandScreenCount : gYesNoScreenCount;
  const i16 k = FindElementById(kHintId, screen, count);
  return k < 0 ? nullptr : &screen[k];
}

void SetHint(ElementRec* anyOnScreen, u32 frame) {
  if (ElementRec* hint = HintOf(anyOnScreen)) hint->value = frame;
}

// Yes and No are both measured from frame 31, so the area that takes the mouse stays the same
// whichever frame is drawn.
void SetSize(ElementRec& e, const void* shapes, i32 frame) {
  e.w = static_cast<i16>(GetShapeWidth(shapes, frame));
  e.h = static_cast<i16>(GetShapeHeight(shapes, frame));
}

// The panel of frame 0 of disbname.shp centred on the screen with the question, Yes, No and the
// hint picture; the Yes/No question and the disband screen share it.
ElementRec* BuildQuestionScreen(u32 line) {
  ElementRec* e = AllocateScreen(kYesNoElementCount, line, kModule);
  for (u32 k = 0; k < kYesNoElementCount; ++k) {
    e[k].id = static_cast<i16>(k);
    e[k].noShape = 'Y';
    e[k].noFill = 'Y';
  }
  const i32 w = GetShapeWidth(gDisbandNameShapes, 0);
  const i32 h = GetShapeHeight(gDisbandNameShapes, 0);
  // 320, 240 is the middle of a 640 by 480 screen; a panel 301 wide would start at 320 - 150 =
  // 170. Everything below is placed relative to this corner and moves with the panel.
  const i16 px = static_cast<i16>(320 - w / 2);
  const i16 py = static_cast<i16>(240 - h / 2);
  e[0].x = px;
  e[0].y = py;
  e[0].w = static_cast<i16>(w + 1);
  e[0].h = static_cast<i16>(h + 1);
  e[0].onDraw = YesNoPanelDraw;
  e[1].x = static_cast<i16>(px + 34);
  e[1].y = static_cast<i16>(py + 27);
  e[1].w = 176;
  e[1].h = 54;
  e[1].onDraw = YesNoQuestionDraw;
  ElementRec& yes = e[2];
  yes.x = static_cast<i16>(px + 51);
  yes.y = static_cast<i16>(py + 91);
  SetSize(yes, gButtonShapes, kButtonSizeFrame);
  // The key is copied here, so a later change to gHotKeys does not reach a screen already built.
  yes.hotKey = gHotKeys[kYesHotKey];
  yes.onLeftDown = ShowButtonPressed;
  yes.onLeftUp = YesNoYesClick;
  // The key runs the same handler as the mouse release, so it answers at once without showing the
  // pressed frame.
  yes.onKey = YesNoYesClick;
  yes.onEnter = YesNoButtonEnter;
  yes.onLeave = YesNoYesLeave;
  // Start-up gives it the carrier screen's button drawer, which several dialogs share.
  yes.onDraw = YesNoButtonDraw;
  yes.value = kYesNormal;
  ElementRec& no = e[3];
  no.x = static_cast<i16>(px + 97);
  no.y = static_cast<i16>(py + 91);
  SetSize(no, gButtonShapes, kButtonSizeFrame);
  no.hotKey = gHotKeys[kNoHotKey];
  no.onLeftDown = ShowNoButtonPressed;
  no.onLeftUp = YesNoNoClick;
  no.onKey = YesNoNoClick;
  no.onEnter = YesNoButtonEnter;
  no.onLeave = YesNoNoLeave;
  no.onDraw = YesNoButtonDraw;
  no.value = kNoNormal;
  ElementRec& hint = e[4];
  hint.x = static_cast<i16>(px + 186);
  hint.y = static_cast<i16>(py + 91);
  SetSize(hint, gButtonShapes, static_cast<i32>(kHintNormal));
  hint.onDraw = YesNoCaptionDraw;
  hint.value = kHintNormal;
  return e;
}

void ResetButtons(ElementRec* screen) {
  screen[kYesId].value = kYesNormal;
  screen[kNoId].value = kNoNormal;
  screen[kHintId].value = kHintNormal;
}

}  // namespace

// Blocks until answered and returns the answer; a null question shows as empty text. All questions
// share one screen, one text buffer and one answer, so a nested call must save and restore what
// the outer one still needs.
u32 YesNo(const char* question) {
  // A question asked while another waits gives the outer one its text back afterwards.
  const bool nested = gCurrentScreen == gYesNoScreen;
  char outer[kYesNoQuestionSize];
  if (nested) std::memcpy(outer, gYesNoQuestion, sizeof outer);
  CopyText(gYesNoQuestion, question != nullptr ? question : "");
  PushSavedScreen();
  switchToScreen(gYesNoScreen, gYesNoScreenCount);
  // The last answer is still stored after an ordinary question; without this the loop would end at
  // once and return it again.
  gYesNoAnswer = 0;
  while (gYesNoAnswer == 0) Pump();
  // Taken before the nested branch clears the shared variable.
  const u32 answer = gYesNoAnswer;
  if (nested) {
    std::memcpy(gYesNoQuestion, outer, sizeof outer);
    ResetButtons(gYesNoScreen);
    // The outer loop is still testing this variable; left set, the inner answer would be taken for
    // the outer question too.
    gYesNoAnswer = 0;
  }
  PopSavedScreen(true);
  return answer;
}

void DefineYesNoScreen() {
  gYesNoScreen = BuildQuestionScreen(__LINE__);
  gYesNoScreenCount = kYesNoElementCount;
}

// Same layout and handlers as the question screen, so its buttons also write gYesNoAnswer. HintOf
// tells the two apart by this pointer.
void DefineDisbandScreen() {
  gDisbandScreen = BuildQuestionScreen(__LINE__);
  gDisbandScreenCount = kYesNoElementCount;
}

void DefineListPickScreen() {
  ElementRec* e = AllocateScreen(kListPickElementCount, __LINE__, kModule);
  for (u32 k = 0; k < kListPickElementCount; ++k) {
    e[k].id = static_cast<i16>(k);
    e[k].noShape = 'Y';
    e[k].noFill = 'Y';
  }
  const i32 w = GetShapeWidth(gCarrierDeck, 0);
  const i32 h = GetShapeHeight(gCarrierDeck, 0);
  const i16 cx = static_cast<i16>(320 - w / 2);
  const i16 cy = static_cast<i16>(240 - h / 2);
  e[0].x = cx;
  e[0].y = cy;
  e[0].w = static_cast<i16>(w);
  e[0].h = static_cast<i16>(h);
  e[0].onDraw = ListPickScreenDraw;
  ElementRec& done = e[1];
  done.x = static_cast<i16>(cx + 552);
  done.y = static_cast<i16>(cy + 402);
  SetSize(done, gButtonShapes, static_cast<i32>(kDoneButtonFrame));
  done.value = kDoneButtonFrame;
  done.onLeftUp = ListPickDoneClick;
  for (u32 row = 0; row < kListPickRows; ++row) {
    ElementRec& r = e[2 + row];
    r.x = static_cast<i16>(cx + 57);
    // Rows are 10 high and 11 apart, leaving a one-pixel gap: row 0 starts at cy + 116, row 9 at
    // cy + 215.
    r.y = static_cast<i16>(cy + 116 + 11 * row);
    r.w = 300;
    r.h = 10;
    r.value = row;
    r.onLeftUp = ListPickItemClick;
    r.onDraw = ListPickItemDraw;
  }
  gListPickScreen = e;
  gListPickScreenCount = kListPickElementCount;
}

i32 YesNoPanelDraw(ElementRec* e) {
  DrawShape(&gScreenView, gDisbandNameShapes, 0, e->x, e->y, __LINE__, kModule);
  return 0;
}

// The drop moves top and bottom alike, so the box keeps its height. With the element at panel y 27
// and 54 high, the text area runs from 37 to 91, where the buttons begin.
i32 YesNoQuestionDraw(ElementRec* e) {
  i32 nextLine = 0;
  DrawWrappedText(e->x, e->y + kQuestionDrop, e->x + e->w, e->y + e->h + kQuestionDrop, kQuestionColour,
                  gYesNoQuestion, 0, kAlignCentre, &nextLine);
  return 0;
}

i32 YesNoButtonDraw(ElementRec* e) {
  DrawButtonFrame(e, e->value);
  return 0;
}

i32 YesNoCaptionDraw(ElementRec* e) {
  DrawButtonFrame(e, e->value);
  // The pump clears the flag after its redraw returns, so a request raised during that redraw does
  // not cause another one.
  gRedrawNeeded = 1;
  return 0;
}

// Only the hint changes, frame 29 for Yes and 48 for No; the button keeps its own frame.
i32 YesNoButtonEnter(ElementRec* e) {
  if (e->id == kYesId) SetHint(e, kHintOnYes);
  if (e->id == kNoId) SetHint(e, kHintOnNo);
  gRedrawNeeded = 1;
  return 0;
}

// Also undoes a press when the pointer is dragged off, and a release elsewhere then gives no
// answer.
i32 YesNoYesLeave(ElementRec* e) {
  e->value = kYesNormal;
  SetHint(e, kHintNormal);
  gRedrawNeeded = 1;
  return 0;
}

i32 YesNoNoLeave(ElementRec* e) {
  e->value = kNoNormal;
  SetHint(e, kHintNormal);
  gRedrawNeeded = 1;
  return 0;
}

// Mouse moves repeat the press while the button is held, so dragging back onto No shows it pressed
// again.
i32 ShowNoButtonPressed(ElementRec* e) {
  e->value = kNoPressed;
  gRedrawNeeded = 1;
  return 0;
}

// The elements outlive the question, so button and hint go back to normal here for the next time
// the screen shows. Storing the answer does not leave the screen; YesNo does that once the pump
// returns.
i32 YesNoYesClick(ElementRec* e) {
  e->value = kYesNormal;
  SetHint(e, kHintNormal);
  gYesNoAnswer = kAnswerYes;
  return 0;
}

i32 YesNoNoClick(ElementRec* e) {
  e->value = kNoNormal;
  SetHint(e, kHintNormal);
  gYesNoAnswer = kAnswerNo;
  return 0;
}

i32 ListPickScreenDraw(ElementRec* e) {
  DrawShape(&gScreenView, gCarrierDeck, 0, e->x, e->y, __LINE__, kModule);
  return 0;
}

// The list pick is built but never shown; its done button and rows have no work.
i32 ListPickDoneClick(ElementRec*) { return 0; }
i32 ListPickItemClick(ElementRec*) { return 0; }
i32 ListPickItemDraw(ElementRec*) { return 0; }
