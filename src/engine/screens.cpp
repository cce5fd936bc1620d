/*
 * Keeps the current screen, an array of elements, and turns it into pixels and mouse targets.
 * switchToScreen records the new array and hands it to RedrawScreen, which rebuilds the hot list,
 * draws the elements in array order into the off-screen bitmap and then copies the screen's box to
 * the display. An element with an onDraw callback draws itself; the others go through draw_shape,
 * which loads, sizes, places, clears and paints in that order. HitTest reads the hot list the last
 * rebuild left, so element boxes changed later are not seen until BuildHotList runs again.
 */
#include "engine/screens.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vlxsys.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "world/combatstate.h"
#include "world/turn_state.h"

namespace {

constexpr const char* kModule = "screens";
constexpr u32 kScreenAllocFailedText = 19;

// The default drawer's cache of loaded shape files, keyed by the upper-cased name.
struct ShapeCacheRec {
  std::string name;
  u8* data;
};
ShapeCacheRec gShapeCache[kMaxShapeCacheEntries];

bool HasMouseCallback(const ElementRec& e) {
  return e.onLeftDown || e.onLeftUp || e.onRightDown || e.onRightUp || e.onEnter || e.onLeave || e.onMove ||
         e.onHover;
}

// Down and up callbacks share one bit, so a hit for kEventLeft does not prove that onLeftDown
// itself is set; the slot still has to be checked before it is called.
i16 EventMaskOf(const ElementRec& e) {
  i16 mask = 0;
  if (e.onLeftDown || e.onLeftUp) mask |= kEventLeft;
  if (e.onRightDown || e.onRightUp) mask |= kEventRight;
  if (e.onEnter) mask |= kEventEnter;
  if (e.onLeave) mask |= kEventLeave;
  if (e.onMove) mask |= kEventMove;
  if (e.onHover) mask |= kEventHover;
  return mask;
}

// A null name becomes an empty key. The cast to unsigned char is needed because toupper is
// undefined for negative values, which a signed char above 127 would give.
std::string UpperCased(const char* name) {
  std::string upper = name != nullptr ? name : "";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Both 639 and 640 count as full width; CopyScreenBox then copies the whole display and ignores
// the element's x, y and height.
bool IsFullScreen(const ElementRec& screen) { return screen.w == 639 || screen.w == 640; }

// Places e by its placement mode, drawing its anchor first when the anchor was never drawn.
void PlaceElement(ElementRec* elements, ElementRec& e, u32 count) {
  if (e.placeMode == kPlaceAbsolute) return;
  const i16 anchorIndex = FindElementById(e.anchorId, elements, count);
  if (anchorIndex < 0) return;
  ElementRec& a = elements[anchorIndex];
  // The rules below read the anchor's position and size, which its own draw may still have to work
  // out. Chains of anchors must end at an absolutely placed element, because drawn is set only
  // after placement.
  if (a.drawn == 0 && &a != &e) draw_shape(elements, static_cast<u32>(anchorIndex), count);
  switch (e.placeMode) {
    // With the anchor at x 200, a width of 50 and dx 5, e lands at 145 and covers 145 to 194,
    // leaving a gap of 5 pixels.
    case kPlaceLeftOf: e.x = static_cast<i16>(a.x - e.w - e.dx); e.y = static_cast<i16>(a.y + e.dy); break;
    case kPlaceRightOf: e.x = static_cast<i16>(a.x + a.w + e.dx); e.y = static_cast<i16>(a.y + e.dy); break;
    case kPlaceAbove: e.x = static_cast<i16>(a.x + e.dx); e.y = static_cast<i16>(a.y - e.h - e.dy); break;
    case kPlaceBelow: e.x = static_cast<i16>(a.x + e.dx); e.y = static_cast<i16>(a.y + a.h + e.dy); break;
    case kPlaceInside: e.x = static_cast<i16>(a.x + e.dx); e.y = static_cast<i16>(a.y + e.dy); break;
    default: break;
  }
}

void DrawElementShape(ElementRec& e) {
  // The mask keeps the index within the four frames: state 5 draws frames[1].
  const i32 frame = e.frames[e.state & 3];
  if (e.ownView != 0) {
    DrawShape(&e.view, e.shapes, frame, 0, 0, __LINE__, kModule);
    return;
  }
  if (e.shapes == nullptr) FatalError("shape buffer tryign to draw is null.\n");
  DrawShape(&gScreenView, e.shapes, frame, e.x, e.y, __LINE__, kModule);
}

// Clears the box in the screen bitmap. An element with its own view also takes its x and y from
// the view's corner here, which replaces what placement gave it; the text drawn afterwards relies
// on these values.
void ClearElementBox(ElementRec& e) {
  if (e.ownView != 0) {
    e.x = static_cast<i16>(e.view.x0);
    e.y = static_cast<i16>(e.view.y0);
    ClearPixelRect(gScreenView.bitmap->pixels, e.view.x0, e.view.y0, e.view.x1, e.view.y1);
    return;
  }
  ClearPixelRect(gScreenView.bitmap->pixels, e.x, e.y, e.x + e.w - 1, e.y + e.h - 1);
}

void CopyScreenBox(const ElementRec& screen) {
  if (IsFullScreen(screen)) {
    OffscreenToPrimary(0, 0, kScreenWidth, kScreenHeight);
    return;
  }
  // The right and bottom edges passed on are one past the last pixel, unlike the inclusive edges
  // ClearPixelRect takes. A box reaching beyond the right border is cut at kScreenWidth.
  const i32 right = screen.x + screen.w > kScreenWidth ? kScreenWidth : screen.x + screen.w;
  OffscreenToPrimary(screen.x, screen.y, right, screen.y + screen.h);
}

}  // namespace

void (*gScreenSwitchHook)(ElementRec* leaving, ElementRec* entering) = nullptr;
void (*gOverlayPanelDrawHook)() = nullptr;
ElementRec* gCurrentScreen = nullptr;
u32 gCurrentScreenCount = 0;
HotRectRec gHotRects[kMaxHotRects];
u32 gHotCount = 0;
u32 gDefinedElementCount = 0;
u32 gShapeCacheCount = 0;
u8 gRedrawBusy = 0;
u8 gRectRedrawBusy = 0;
char gHotText[kHotTextSize];

ElementRec* AllocateScreen(u32 count, u32 line, const char* module) {
  return AllocateScreenBlock(count, count, line, module);
}

ElementRec* AllocateScreenBlock(u32 capacity, u32 used, u32 line, const char* module) {
  void* block = MemCalloc(capacity, sizeof(ElementRec), line, module);
  if (block == nullptr) FatalError("%s", gTempText[kScreenAllocFailedText]);
  auto* elements = static_cast<ElementRec*>(block);
  // Spare slots beyond used are numbered too, though they are not counted below.
  for (u32 k = 0; k < capacity; ++k) elements[k].index = static_cast<i16>(k);
  gDefinedElementCount += used;
  return elements;
}

// Setting both flags makes draw_shape skip the clear and the shape; a caption would still be
// drawn. placeMode is not touched, so in a freshly zeroed block the box stays absolute.
void SetElementBox(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h) {
  e.id = id;
  e.x = static_cast<i16>(x);
  e.y = static_cast<i16>(y);
  e.w = static_cast<i16>(w);
  e.h = static_cast<i16>(h);
  e.noShape = kElementFlagSet;
  e.noFill = kElementFlagSet;
}

// Returns the array position of the first match, so a duplicate id hides the later element; -1
// stands for no match or a null array.
i16 FindElementById(i16 id, const ElementRec* elements, u32 count) {
  if (elements == nullptr) return -1;
  for (u32 k = 0; k < count; ++k)
    if (elements[k].id == id) return static_cast<i16>(k);
  return -1;
}

// The earliest match in array order wins, even where a later element is drawn over it. An element
// under the point that takes none of the events in mask is passed over, so one behind it can still
// answer.
ElementRec* HitTest(i32 x, i32 y, i16 mask) {
  for (u32 k = 0; k < gHotCount; ++k) {
    const HotRectRec& hot = gHotRects[k];
    if (x < hot.left || x > hot.right || y < hot.top || y > hot.bottom) continue;
    if ((hot.element->eventMask & mask) != 0) return hot.element;
  }
  return nullptr;
}

void BuildHotList(ElementRec* elements, u32 count) {
  if (gProgramRunning == 0) return;
  gHotCount = 0;
  for (u32 k = 0; k < count; ++k) {
    ElementRec& e = elements[k];
    // onDraw and onKey do not count: an element with only those never enters the list.
    if (!HasMouseCallback(e)) continue;
    e.eventMask = EventMaskOf(e);
    if (gHotCount == kMaxHotRects) {
      DebugPrint("BuildHotList: more than %u mouse-active elements.\n", kMaxHotRects);
      continue;
    }
    // Edges are inclusive, as HitTest compares them: x 10 with w 20 covers 10 to 29.
    gHotRects[gHotCount++] = {e.x, e.y, static_cast<i16>(e.x + e.w - 1), static_cast<i16>(e.y + e.h - 1), &e};
  }
}

// Takes inclusive corners and clips them to the screen; a bitmap row is kScreenWidth bytes, one
// per pixel.
void ClearPixelRect(u8* pixels, i32 x0, i32 y0, i32 x1, i32 y1) {
  if (pixels == nullptr) return;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > kScreenWidth - 1) x1 = kScreenWidth - 1;
  if (y1 > kScreenHeight - 1) y1 = kScreenHeight - 1;
  // Without this test a box wholly off one side would give a negative width, which becomes a huge
  // length in memset. An inverted y range needs no test, since the loop does not run.
  if (x1 < x0) return;
  for (i32 y = y0; y <= y1; ++y) std::memset(pixels + static_cast<std::size_t>(y) * kScreenWidth + x0, 0, static_cast<std::size_t>(x1 - x0 + 1));
}

// Elements naming the same file in any letter case share one cached block, so a caller must not
// free it. Entries are not evicted: once the cache is full, a further file is loaded anew at each
// call and only the caller holds its block.
u8* LoadData(const char* name) {
  const std::string key = UpperCased(name);
  for (u32 k = 0; k < gShapeCacheCount; ++k)
    if (gShapeCache[k].name == key) return gShapeCache[k].data;
  u8* data = LoadDataFile(key.c_str(), nullptr, 0, __LINE__, kModule);
  if (data == nullptr) FatalError("Looking for %s in a VLX.Can't find it!", key.c_str());
  if (gShapeCacheCount == kMaxShapeCacheEntries) {
    DebugPrint("LoadData: shape cache full, %s not kept.\n", key.c_str());
    return data;
  }
  gShapeCache[gShapeCacheCount++] = {key, data};
  return data;
}

void draw_shape(ElementRec* elements, u32 index, u32 count) {
  ElementRec& e = elements[index];
  const bool hasShape = e.noShape == 0;
  if (hasShape && e.shapes == nullptr) {
    DebugPrint("draw_shape: loading shape from external file.\n");
    e.shapes = LoadData(e.shapeFile);
    if (e.shapes == nullptr) std::exit(kMissingShapeExitCode);
  }
  if (e.drawn == 0) {
    if (hasShape) {
      // The size packs the width into the high 16 bits and the height into the low 16: 0x00500014
      // is 80 by 20. It must be known before placement, because left-of and above subtract the
      // element's own size.
      const u32 size = GetShapeFrameSize(e.shapes, e.frames[e.state & 3]);
      e.w = static_cast<i16>(size >> 16);
      e.h = static_cast<i16>(size & 0xFFFF);
    }
    PlaceElement(elements, e, count);
  }
  if (e.noFill == 0) ClearElementBox(e);
  if (hasShape) DrawElementShape(e);
  if (e.text != nullptr) DrawElementText(&e, e.ownView != 0 ? &e.view : &gScreenView, e.x, e.y);
  // Set last, so that further draws in this redraw keep the size and place, and elements anchored
  // here do not draw it again.
  e.drawn = kDrawnMark;
}

// Ignores the view and position passed in and uses the element's own box. The caption goes through
// the shared gMessageText, whose earlier contents are lost.
void DrawElementText(ElementRec* element, ViewportRec* /*view*/, i32 /*x*/, i32 /*y*/) {
  CopyText(gMessageText, element->text);
  ShowTextInRect(gMessageText, element->x, element->y, element->x + element->w, element->y + element->h,
                 element->textStyle, element->textColour);
}

void RedrawScreen(ElementRec* elements, u32 count) {
  // The busy flag turns away a redraw requested from inside an onDraw callback, which would
  // otherwise recurse.
  if (gProgramRunning == 0 || gRedrawBusy != 0 || elements == nullptr || count == 0) return;
  gRedrawBusy = 1;
  BuildHotList(elements, count);
  if (elements[0].noFill == 0) ClearPixelRect(gScreenView.bitmap->pixels, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  for (u32 k = 0; k < count; ++k) {
    ElementRec& e = elements[k];
    // Cleared before the callback as well, so an onDraw that calls draw_shape gets its element
    // measured and placed afresh.
    e.drawn = 0;
    if (e.onDraw != nullptr) {
      e.onDraw(&e);
    } else if (e.drawn == 0) {
      draw_shape(elements, k, count);
    }
  }
  // Drawn after the elements so that it lies on top, and before the copy so that both reach the
  // display together.
  if (gOverlayPanelShown != 0 && gOverlayPanelDrawHook != nullptr) gOverlayPanelDrawHook();
  CopyScreenBox(elements[0]);
  DrawDebugLines();
  gRedrawBusy = 0;
}

void RedrawScreenRect(ElementRec* elements, u32 count, i32 left, i32 top, i32 right, i32 bottom) {
  // This flag is separate from gRedrawBusy, so a full redraw in progress does not block a
  // rectangle redraw.
  if (gRectRedrawBusy != 0 || elements == nullptr) return;
  gRectRedrawBusy = 1;
  ClearPixelRect(gScreenView.bitmap->pixels, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  for (u32 k = 0; k < count; ++k) {
    ElementRec& e = elements[k];
    if (e.onDraw != nullptr) {
      e.onDraw(&e);
    } else if (e.drawn == 0) {
      draw_shape(elements, k, count);
    }
  }
  OffscreenToPrimary(left, top, right, bottom);
  gRectRedrawBusy = 0;
}

void switchToScreen(ElementRec* elements, u32 count) {
  if (elements == nullptr || count == 0) FatalError("stopped in switchToScreen.\n");
  // Runs while gCurrentScreen still names the screen being left; that is null on the first switch.
  if (gScreenSwitchHook != nullptr) gScreenSwitchHook(gCurrentScreen, elements);
  // The hover and pointer records may refer to elements of the old screen, so they are dropped
  // before the new one is drawn.
  gHoverRepeatElement = nullptr;
  gHoverRepeatActive = 0;
  gCurrentScreen = elements;
  gCurrentScreenCount = count;
  gMouseInElement = nullptr;
  std::memset(gHotText, 0, sizeof gHotText);
  RedrawScreen(elements, count);
}
