// Screens and their elements: the record, the hot list and hit test, drawing a screen, the
// default element drawer with its shape cache, and switching screens.
//
// Every screen is a flat array of ElementRec with a count; element 0 describes the screen itself
// (its box is what a full redraw copies, its noFill keeps the previous frame, its shape is the
// background). Behaviour is wired through the ten callback slots.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"

struct ElementRec;

// Every slot takes the element's own pointer; the framework ignores the result.
using ElementCallback = i32 (*)(ElementRec* element);

// Placement of an element relative to its anchor (anchorId).
enum PlaceMode : i16 {
  kPlaceAbsolute = 0,
  kPlaceLeftOf = 1,
  kPlaceRightOf = 2,
  kPlaceAbove = 3,
  kPlaceBelow = 4,
  kPlaceInside = 5,
};

// Which mouse events an element takes, rebuilt from its callbacks at every full redraw.
inline constexpr i16 kEventLeft = 1;    // onLeftDown, onLeftUp
inline constexpr i16 kEventRight = 2;   // onRightDown, onRightUp
inline constexpr i16 kEventEnter = 4;   // onEnter
inline constexpr i16 kEventLeave = 8;   // onLeave
inline constexpr i16 kEventMove = 16;   // onMove
inline constexpr i16 kEventHover = 32;  // onHover
inline constexpr i16 kEventAll = 63;

// The mark the default drawer leaves on an element it drew in the current redraw.
inline constexpr u8 kDrawnMark = 'D';

struct ElementRec {
  i16 index;     // slot number of the element in its array
  i16 id;        // found with FindElementById; unique within a screen
  i16 x, y;      // top-left corner; rewritten on every draw for relatively placed elements
  i16 w, h;      // size; rewritten from the frame's size for elements with a shape
  i16 placeMode; // PlaceMode
  i16 anchorId;  // id of the anchor for placeMode 1-5
  i16 dx, dy;    // offsets of the placement rules
  u8* shapes;            // shape table drawn from; loaded on first draw from shapeFile when null
  const char* shapeFile; // name of the shape file
  u8 noShape;    // nonzero: no shape of its own (custom drawn, invisible hot area, text only)
  u8 noFill;     // nonzero: do not clear the box first; on element 0, keep the previous frame
  u8 state;      // which of the four frames is drawn
  i16 frames[4]; // frame number for each state
  u8 ownView;    // nonzero: draw into view instead of the screen viewport
  ViewportRec view;
  u8* font;           // font of the element's texts (not used by the default drawer)
  const char* text;   // caption drawn in the element's box
  u8 textColour;      // palette index of the caption
  i16 textDx, textDy; // kept for the element's own handlers
  u32 textStyle;      // centring mode of the caption; pop-up menus keep their menu number here
  u32 hotKey;         // key code that triggers onKey; 0 = none
  ElementCallback onLeftDown;
  ElementCallback onLeftUp;
  ElementCallback onRightDown;
  ElementCallback onRightUp;
  ElementCallback onEnter;
  ElementCallback onLeave;
  ElementCallback onMove;
  ElementCallback onDraw;
  ElementCallback onKey;
  ElementCallback onHover;
  u32 value;     // free for the handlers (a button's frame, a list row, the last mouse position)
  u8 drawn;      // kDrawnMark after the default drawer drew it in the current redraw
  i16 eventMask; // kEvent* bits
  i16 changed;   // the scenario editor's row markers: a value of the row was edited
};

// One entry of the hot list: an inclusive rectangle and its element.
struct HotRectRec {
  i16 left, top, right, bottom;
  ElementRec* element;
};

inline constexpr u32 kMaxHotRects = 100;
inline constexpr u32 kMaxShapeCacheEntries = 5;
inline constexpr u32 kHotTextSize = 256;

// The exit code of a shape that cannot be had at draw time.
inline constexpr int kMissingShapeExitCode = 12377;

extern ElementRec* gCurrentScreen;   // the screen shown
extern u32 gCurrentScreenCount;      // its element count
extern HotRectRec gHotRects[kMaxHotRects];  // mouse-active elements of the current screen
extern u32 gHotCount;
extern u32 gDefinedElementCount;     // elements allocated by every screen definition
extern u32 gShapeCacheCount;         // entries in the default drawer's shape cache
extern u8 gRedrawBusy;               // a full redraw is running
extern u8 gRectRedrawBusy;           // a rectangle redraw is running
extern char gHotText[kHotTextSize];  // the one-line help text of the element under the pointer

// A zeroed array of count elements from the program heap for a screen definition, each element's
// index set; adds count to gDefinedElementCount. Fatal (temp text 19) when it cannot be had.
ElementRec* AllocateScreen(u32 count, u32 line, const char* module);
// The same for a block a few elements larger than the screen uses; only the used elements count.
ElementRec* AllocateScreenBlock(u32 capacity, u32 used, u32 line, const char* module);

i16 FindElementById(i16 id, const ElementRec* elements, u32 count);
// How the screen tables mark an element's flag as set ('Y', as their files spell it).
inline constexpr u8 kElementFlagSet = 'Y';
// Places an element that draws neither a shape nor a fill: a hit area, or one its callbacks draw.
void SetElementBox(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h);
ElementRec* HitTest(i32 x, i32 y, i16 mask);
void BuildHotList(ElementRec* elements, u32 count);
void draw_shape(ElementRec* elements, u32 index, u32 count);
void DrawElementText(ElementRec* element, ViewportRec* view, i32 x, i32 y);
void ClearPixelRect(u8* pixels, i32 x0, i32 y0, i32 x1, i32 y1);
u8* LoadData(const char* name);
// Makes elements the current screen and draws it; first gScreenSwitchHook does what leaving the
// current screen and entering the new one mean to the game.
void switchToScreen(ElementRec* elements, u32 count);
// Set by the program at start-up (null: a switch only switches).
extern void (*gScreenSwitchHook)(ElementRec* leaving, ElementRec* entering);
// Draws the combat panel over the screen while it is up (RedrawScreen); the game screen sets it.
extern void (*gOverlayPanelDrawHook)();
void RedrawScreen(ElementRec* elements, u32 count);
void RedrawScreenRect(ElementRec* elements, u32 count, i32 left, i32 top, i32 right, i32 bottom);
