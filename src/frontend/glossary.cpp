/*
 * Shows the equipment types of one nation and unit class as a grid of icons, with the description
 * of the selected type in a text box. A flag or class click rebuilds gGlossaryList, selects its
 * first entry and loads that entry's text; SplitGlossaryText then records where each wrapped line
 * starts, so the text can scroll by line. The grid is a window on the list that begins at
 * gGlossaryTop, and cells, selection and text are all tied together by list index. Most changes
 * only set gRedrawNeeded, while the hover line and the entry names are drawn to the visible screen
 * at once. DefineGlossaryScreen must run after the shape tables are loaded, and OpenGlossary
 * prepares the list and text for display.
 */
#include "frontend/glossary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vlxsys.h"
#include "frontend/glossary_state.h"
#include "frontend/info.h"
#include "screens/hottext_state.h"
#include "screens/purchase.h"
#include "screens/tipsave.h"
#include "world/turn_state.h"
#include "world/units.h"

ElementRec* gGlossaryScreen = nullptr;  // the glossary, built at start-up
u32 gGlossaryScreenCount = 0;

namespace {

constexpr const char* kModule = "glossary";
// A type whose name contains this text anywhere is left out of the list.
constexpr const char kDeletedMark[] = "I'm dead";

// glossary.shp frames.
constexpr i32 kBackgroundFrame = 0;
constexpr i32 kHotTextFrame = 1;
constexpr i32 kFlagPanelFrame = 2;
constexpr i32 kCellPanelFrame = 3;
constexpr i32 kTextBoxFrame = 4;

// buttons.shp frames.
constexpr i32 kChosenClassFrame = 27;
constexpr i32 kOtherClassFrame = 28;
constexpr u32 kDoneUpFrame = 31;
constexpr i16 kArrowUpFrame = 36;
constexpr i16 kArrowDownFrame = 38;
constexpr i32 kArrowDownSizeFrame = 40;
constexpr i32 kArrowUpSizeFrame = 42;

constexpr u32 kDoneHelpText = 21;
constexpr u8 kTextColour = 1;
constexpr u8 kHotTextColour = 3;
constexpr i32 kCentred = 1;

// Layout.
constexpr i32 kFlagLeft = 249, kFlagTop = 69, kFlagW = 32, kFlagH = 25, kFlagsPerRow = 11;
// The row pitch of 47 leaves room under a cell of 35 for the name strip of 10, with 2 to spare.
constexpr i32 kCellLeft = 243, kCellTop = 165, kCellW = 110, kCellH = 35, kCellPitchY = 47, kCellsPerRow = 3;
constexpr i32 kClassLabelW = 60;  // the class name printed on the backdrop beside each marker
constexpr i32 kClassPitch = 35, kClassesPerColumn = 9;
constexpr i32 kClassLeft[] = {27, 125};
constexpr i32 kClassTop[] = {69, 70};
constexpr i32 kNameStripH = 10;   // the entry's name below its cell
constexpr i32 kIconHalfWidth = 30;
constexpr i32 kArrowX = 607;
constexpr u32 kListStep = 3;      // the list arrows' long step

constexpr u32 kNations = 31;
constexpr u32 kFirstFlagElement = 2;
// Elements are found by position: 0 is the backdrop, 1 is Done, the flags take 2 to 32, and the
// cells start at 2 + 31 = 33. The assertion below covers the six that close the array: text box,
// hover line and four arrows.
constexpr u32 kFirstCellElement = kFirstFlagElement + kNations;
constexpr u32 kFirstClassElement = kFirstCellElement + kGlossaryCells;
constexpr u32 kTextElement = kFirstClassElement + kGlossaryClassCount;
static_assert(kTextElement + 6 == kGlossaryElementCount);

// Tells flags from other elements for GlossaryScreenHover, which serves several kinds and reads
// value differently for each.
bool IsFlagId(i16 id) { return id >= kGlossaryFirstFlagId && id < kGlossaryFirstFlagId + static_cast<i16>(kNations); }
bool IsClassId(i16 id) {
  return id >= kGlossaryFirstClassId && id < kGlossaryFirstClassId + static_cast<i16>(kGlossaryClassCount);
}

// Flags run eleven to a row. Flag 24 lands in column 24 % 11 = 2 and row 24 / 11 = 2, at x = 249 +
// 64 = 313 and y = 69 + 50 = 119. The value is both the nation number and the flag's frame.
void FillFlag(ElementRec& e, u32 n) {
  SetElementBox(e, static_cast<i16>(kGlossaryFirstFlagId + n), kFlagLeft + kFlagW * static_cast<i32>(n % kFlagsPerRow),
                kFlagTop + kFlagH * static_cast<i32>(n / kFlagsPerRow), kFlagW, kFlagH);
  e.value = n;
  e.onDraw = &GlossaryScreenDrawFlag;
  e.onLeftUp = &GlossaryScreenFlagClick;
  e.onEnter = &GlossaryScreenHover;
  e.onLeave = &GlossaryScreenLeave;
}

// The value is the cell's place in the grid, not a list index; EntryOfCell adds the scroll
// position. Cell 4 sits in column 1 of row 1, at x = 243 + 110 = 353 and y = 165 + 47 = 212.
void FillCell(ElementRec& e, u32 c) {
  SetElementBox(e, static_cast<i16>(kGlossaryFirstCellId + c), kCellLeft + kCellW * static_cast<i32>(c % kCellsPerRow),
                kCellTop + kCellPitchY * static_cast<i32>(c / kCellsPerRow), kCellW, kCellH);
  e.value = c;
  e.onDraw = &GlossaryScreenDrawEntry;
  e.onLeftUp = &GlossaryScreenEntryClick;
  e.onEnter = &GlossaryScreenShowEntryName;
  e.onLeave = &GlossaryScreenHideEntryName;
}

// Fills downwards, nine to a column: class 10 is row 1 of column 1, at x = 125 and y = 70 + 35 =
// 105. The position tables have two columns, so they serve at most 18 classes.
void FillClass(ElementRec& e, u32 k) {
  const u32 column = k / kClassesPerColumn;
  const i32 row = static_cast<i32>(k % kClassesPerColumn);
  // The box is wider than the marker so that the printed class name can be clicked and hovered
  // too.
  SetElementBox(e, static_cast<i16>(kGlossaryFirstClassId + k), kClassLeft[column], kClassTop[column] + kClassPitch * row,
                GetShapeWidth(gButtonShapes, kOtherClassFrame) + kClassLabelW,
                GetShapeHeight(gButtonShapes, kOtherClassFrame));
  e.value = k;
  e.onDraw = &GlossaryScreenDrawClass;
  e.onLeftUp = &GlossaryScreenClassClick;
  e.onEnter = &GlossaryScreenHover;
  e.onLeave = &GlossaryScreenLeave;
}

// Drawn by the default drawer from buttons.shp.
void FillArrow(ElementRec& e, i16 id, i32 y, i32 sizeFrame, i16 frame, u32 value, ElementCallback onClick) {
  SetElementBox(e, id, kArrowX, y, GetShapeWidth(gButtonShapes, sizeFrame), GetShapeHeight(gButtonShapes, sizeFrame));
  e.noShape = 0;
  e.shapes = gButtonShapes;
  // The same picture goes into each frame slot, so the arrow looks alike in whatever condition the
  // default drawer picks a frame for.
  for (i16& f : e.frames) f = frame;
  e.value = value;
  e.onLeftUp = onClick;
}

void FillFramed(ElementRec& e, i16 id, i32 x, i32 y, i32 frame, ElementCallback onDraw) {
  SetElementBox(e, id, x, y, GetShapeWidth(gGlossaryShapes, frame), GetShapeHeight(gGlossaryShapes, frame));
  e.onDraw = onDraw;
}

// The list entry a cell shows, or -1 when it shows none.
i32 EntryOfCell(const ElementRec* cell) {
  // With gGlossaryTop at 6, cell 4 shows entry 10; in a list of 10 entries that is past the end
  // and gives -1.
  const i32 i = gGlossaryTop + static_cast<i32>(cell->value);
  return i >= 0 && i < gGlossaryCount ? i : -1;
}

// Accepts the -1 of EntryOfCell and returns null for it, so callers need only one test. The id is
// checked against gEquipCount as well before it indexes the table.
const EquipRec* EquipmentOfEntry(i32 i) {
  if (i < 0 || i >= gGlossaryCount) return nullptr;
  const u16 id = gGlossaryList[i];
  return id < gEquipCount ? &gEquipment[id] : nullptr;
}

bool IsDeletedYN(const EquipRec& equip) { return equip.name != nullptr && std::strstr(equip.name, kDeletedMark) != nullptr; }

void FreeGlossaryText() {
  Freemem(gGlossaryText, __LINE__, kModule);
  // Drawing and scrolling take null to mean that there is no text, so the pointer must not outlive
  // the block.
  gGlossaryText = nullptr;
}

// A terminated heap copy of the bytes, which need not be terminated themselves.
char* HeapText(const u8* bytes, u32 size) {
  auto* text = static_cast<char*>(MemAlloc(size + 1, __LINE__, kModule));
  if (text == nullptr) return nullptr;
  if (size > 0) std::memcpy(text, bytes, size);
  text[size] = '\0';
  return text;
}

// The description file of an equipment type, or a copy of its file name when there is none.
char* ReadDescription(u16 equipId) {
  // The longest name a u16 can give is "65535.txt", nine characters and a terminator, so 16 bytes
  // are enough.
  char name[16];
  std::snprintf(name, sizeof name, "%u.txt", static_cast<unsigned>(equipId));
  u8* data = LoadDataFile(name, nullptr, 0, __LINE__, kModule);
  if (data == nullptr) return HeapText(reinterpret_cast<const u8*>(name), static_cast<u32>(std::strlen(name)));
  // The loader leaves the size it read; the block's own size bounds it.
  u32 size = gLastReadSize;
  const u32 block = GetMemBlockSize(data);
  // A block smaller than its overhead counts as empty, because the unsigned subtraction would
  // otherwise wrap to a huge size.
  size = block < kMemBlockOverhead ? 0 : std::min(size, block - kMemBlockOverhead);
  char* text = HeapText(data, size);
  // The text was copied, so the loaded block can go; only the terminated copy is passed on.
  Freemem(data, __LINE__, kModule);
  return text;
}

// A new nation or class: its list from the top with the first entry described (or none).
void ShowNewList() {
  BuildGlossaryList();
  if (gGlossaryCount > 0) {
    gGlossarySelection = 0;
    gGlossaryTop = 0;
  } else {
    gGlossarySelection = -1;
  }
  LoadGlossaryText();
  gRedrawNeeded = 1;
}

ElementRec* FindGlossaryElement(i16 id) {
  const i16 index = FindElementById(id, gGlossaryScreen, gGlossaryScreenCount);
  return index >= 0 ? &gGlossaryScreen[index] : nullptr;
}

// Redraws just the hover line, so moving the mouse across flags and classes does not cost a full
// screen redraw.
void RedrawHotTextLine() {
  if (ElementRec* line = FindGlossaryElement(kGlossaryHotTextId)) GlossaryScreenDrawHotText(line);
}

}  // namespace

void DefineGlossaryScreen() {
  ElementRec* e = AllocateScreen(kGlossaryElementCount, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, kScreenWidth, kScreenHeight);
  e[0].noFill = 0;  // the screen is cleared before the backdrop
  e[0].onDraw = &GlossaryScreenDrawBackground;
  SetElementBox(e[1], kGlossaryDoneId, 138, 403, GetShapeWidth(gButtonShapes, kDoneUpFrame),
                GetShapeHeight(gButtonShapes, kDoneUpFrame));
  // Done keeps its current frame number in value, unlike the flags, cells and classes, where value
  // is an index.
  e[1].value = kDoneUpFrame;
  e[1].onDraw = &PurchaseScreenDrawButton;
  e[1].onLeftDown = &PurchaseScreenButtonDown;
  e[1].onLeftUp = &GlossaryScreenDoneClick;
  e[1].onEnter = &GlossaryScreenHover;
  e[1].onLeave = &GlossaryScreenLeave;
  for (u32 n = 0; n < kNations; ++n) FillFlag(e[kFirstFlagElement + n], n);
  for (u32 c = 0; c < kGlossaryCells; ++c) FillCell(e[kFirstCellElement + c], c);
  for (u32 k = 0; k < kGlossaryClassCount; ++k) FillClass(e[kFirstClassElement + k], k);
  ElementRec& text = e[kTextElement];
  FillFramed(text, kGlossaryTextId, 243, 280, kTextBoxFrame, &GlossaryScreenDrawText);
  text.onEnter = &GlossaryScreenHover;
  text.onLeave = &GlossaryScreenLeave;
  FillFramed(e[kTextElement + 1], kGlossaryHotTextId, 242, 24, kHotTextFrame, &GlossaryScreenDrawHotText);
  // The last number becomes the arrow's value: 1 scrolls up and 0 scrolls down, for the list and
  // the text alike.
  FillArrow(e[kTextElement + 2], kGlossaryListUpId, 159, kArrowUpSizeFrame, kArrowUpFrame, 1,
            &GlossaryScreenListScrollClick);
  FillArrow(e[kTextElement + 3], kGlossaryListDownId, 250, kArrowDownSizeFrame, kArrowDownFrame, 0,
            &GlossaryScreenListScrollClick);
  FillArrow(e[kTextElement + 4], kGlossaryTextUpId, 280, kArrowUpSizeFrame, kArrowUpFrame, 1,
            &GlossaryScreenTextScrollClick);
  FillArrow(e[kTextElement + 5], kGlossaryTextDownId, 431, kArrowDownSizeFrame, kArrowDownFrame, 0,
            &GlossaryScreenTextScrollClick);
  gGlossaryScreen = e;
  gGlossaryScreenCount = kGlossaryElementCount;
}

// Collects equipment numbers in table order. It leaves gGlossaryTop and gGlossarySelection alone,
// so callers must reset both, as they may point past the end of the new list.
void BuildGlossaryList() {
  gGlossaryCount = 0;
  for (u32 e = 0; e < gEquipCount && e < kEquipCapacity; ++e) {
    const EquipRec& equip = gEquipment[e];
    if (!IsBitSetYN(equip.nations, gGlossaryNation) || equip.unitClass != gGlossaryUnitClass || IsDeletedYN(equip))
      continue;
    // The table has room for 104 types; a nation and class with more shows the first 104.
    if (gGlossaryCount >= kGlossaryListCapacity) break;
    gGlossaryList[gGlossaryCount++] = static_cast<u16>(e);
  }
}

// Frees the old text first, so with nothing selected the box stays empty. The early return skips
// the line table, which is not read while gGlossaryText is null.
void LoadGlossaryText() {
  FreeGlossaryText();
  if (gGlossarySelection < 0) return;
  if (gGlossarySelection < gGlossaryCount) gGlossaryText = ReadDescription(gGlossaryList[gGlossarySelection]);
  SplitGlossaryText();
}

// Fills gGlossaryLineStarts with the offset of each wrapped line and scrolls back to the first.
// The measurements use the font current at the time of the call, so the table fits only text drawn
// in that font.
void SplitGlossaryText() {
  std::memset(gGlossaryLineStarts, 0, sizeof gGlossaryLineStarts);
  gGlossaryLineCount = 0;
  gGlossaryFirstLine = 0;
  const i32 lineHeight = static_cast<i32>(GetFontHeight(GetCurrentFont()));
  const i32 boxW = GetShapeWidth(gGlossaryShapes, kTextBoxFrame);
  // The division rounds down, so a line that would fit only in part is not counted: a box 150 high
  // at 12 per line holds 12.
  gGlossaryLinesPerBox = static_cast<u8>(GetShapeHeight(gGlossaryShapes, kTextBoxFrame) /
                                         (lineHeight + static_cast<i32>(kLineGap)));
  if (gGlossaryText == nullptr) return;
  u32 offset = 0;
  for (;;) {
    // Stored before the checks, so even an empty text gets one line. The capacity test then stops
    // the loop before an index beyond the table is used: the sixtieth start goes to index 59.
    gGlossaryLineStarts[gGlossaryLineCount++] = offset;
    // Starting end at offset lets the test below notice a measurement that did not advance;
    // without that the loop could run for ever.
    u32 end = offset;
    const u8 result = MeasureWrappedText(0, 0, boxW, lineHeight + 2, gGlossaryText, offset, 0, &end);
    // The table holds 60 lines, and a word wider than the box makes no progress: both end it.
    if (result != kMeasureMoreText || end <= offset || gGlossaryLineCount >= kGlossaryLineCapacity) break;
    offset = end;
  }
}

// Goes back to the first nation but keeps the unit class last chosen. It neither switches screens
// nor asks for a redraw.
void OpenGlossary() {
  gGlossaryNation = kGlossaryFirstNation;
  BuildGlossaryList();
  gGlossaryTop = 0;
  gGlossarySelection = gGlossaryCount > 0 ? 0 : -1;
  LoadGlossaryText();
}

i32 GlossaryScreenDrawBackground(ElementRec* element) {
  DrawShape(&gScreenView, gGlossaryShapes, kBackgroundFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 GlossaryScreenDoneClick(ElementRec* element) {
  // The screen is built once and reused, so the button must not be left showing its pressed frame.
  element->value = kDoneUpFrame;
  switchToScreen(gInfoScreen, gInfoScreenCount);
  return 0;
}

i32 GlossaryScreenDrawFlag(ElementRec* element) {
  const i32 x = element->x, y = element->y;
  // The first flag also draws the panel behind the whole group, so it has to be drawn before the
  // other flags.
  if (element->value == 0) DrawShape(&gScreenView, gGlossaryShapes, kFlagPanelFrame, x - 10, y - 6, __LINE__, kModule);
  DrawShape(&gScreenView, gBigFlagShapes, static_cast<i32>(element->value), x, y, __LINE__, kModule);
  if (element->value == gGlossaryNation) DrawFrameRect(x, y, x + element->w - 2, y + element->h - 2);
  return 0;
}

// Changes the nation and keeps the class; GlossaryScreenClassClick does the reverse. The new list
// therefore always answers to both choices.
i32 GlossaryScreenFlagClick(ElementRec* element) {
  gGlossaryNation = static_cast<u8>(element->value);
  ShowNewList();
  return 0;
}

i32 GlossaryScreenDrawClass(ElementRec* element) {
  const i32 frame = element->value == gGlossaryUnitClass ? kChosenClassFrame : kOtherClassFrame;
  DrawShape(&gScreenView, gButtonShapes, frame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 GlossaryScreenClassClick(ElementRec* element) {
  gGlossaryUnitClass = static_cast<u8>(element->value);
  ShowNewList();
  return 0;
}

i32 GlossaryScreenDrawEntry(ElementRec* element) {
  const i32 x = element->x, y = element->y;
  // As with the flags, the first cell lays the shared panel, and it does so even when the list is
  // empty.
  if (element->value == 0) DrawShape(&gScreenView, gGlossaryShapes, kCellPanelFrame, x - 4, y - 6, __LINE__, kModule);
  const i32 i = EntryOfCell(element);
  const EquipRec* equip = EquipmentOfEntry(i);
  if (equip == nullptr) return 0;
  // Half of the cell's 110 less 30 puts the icon 25 from the cell's left edge.
  DrawUnitShape(x + element->w / 2 - kIconHalfWidth, y, &gScreenView, gUnitIconShapes, equip->shape, gCurrentPlayer != 0);
  // The frame reaches over the name strip too, so the hovered name appears inside it.
  if (i == gGlossarySelection) DrawFrameRect(x, y, x + element->w, y + element->h + kNameStripH);
  return 0;
}

// A click on a cell without an entry changes nothing.
i32 GlossaryScreenEntryClick(ElementRec* element) {
  const i32 i = EntryOfCell(element);
  if (i < 0) return 0;
  gGlossarySelection = i;
  LoadGlossaryText();
  // The redraw happens right here and the pending one is dropped, because a later redraw would
  // paint over the entry name that is shown straight afterwards.
  gRedrawNeeded = 0;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  GlossaryScreenShowEntryName(element);
  return 0;
}

i32 GlossaryScreenDrawText(ElementRec* element) {
  const i32 x = element->x, y = element->y;
  DrawShape(&gScreenView, gGlossaryShapes, kTextBoxFrame, x - 4, y, __LINE__, kModule);
  if (gGlossaryText == nullptr || gGlossaryLineCount == 0) return 0;
  i32 next = 0;
  // Drawing starts at the recorded offset of the top visible line, so scrolling needs no change to
  // the text. The end position returned in next is not used.
  DrawWrappedText(x, y + 4, x + element->w, y + element->h, kTextColour, gGlossaryText,
                  gGlossaryLineStarts[gGlossaryFirstLine], kAlignLeft, &next);
  return 0;
}

i32 GlossaryScreenDrawHotText(ElementRec* element) {
  const i32 x = element->x, y = element->y;
  DrawShape(&gScreenView, gGlossaryShapes, kHotTextFrame, x, y, __LINE__, kModule);
  DrawTextInRect(gHotText, x, y, x + element->w, y + element->h, kCentred, kHotTextColour);
  // Copies the line to the visible screen itself, since the hover callbacks call this outside a
  // full redraw.
  OffscreenToPrimary(x, y, x + element->w, y + element->h);
  return 0;
}

// An element that is neither flag, class nor Done, such as the text box, gives an empty text and
// so clears the line. The remainders keep the table indexes in range.
i32 GlossaryScreenHover(ElementRec* element) {
  const char* text = "";
  if (IsFlagId(element->id)) {
    const char* name = gBigNationNames[element->value % kNations];
    if (name != nullptr) text = name;
  } else if (IsClassId(element->id)) {
    text = gClassNames[element->value % kGlossaryClassCount];
  } else if (element->id == kGlossaryDoneId) {
    text = TempText(kDoneHelpText);
  }
  CopyText(gHotText, text);
  RedrawHotTextLine();
  return 0;
}

i32 GlossaryScreenLeave(ElementRec* /*element*/) {
  std::memset(gHotText, 0, sizeof gHotText);
  RedrawHotTextLine();
  return 0;
}

// The whole strip is saved, drawn within and put back, so leaving the cell leaves nothing behind.
i32 GlossaryScreenShowEntryName(ElementRec* element) {
  const EquipRec* equip = EquipmentOfEntry(EntryOfCell(element));
  if (equip == nullptr || equip->name == nullptr) return 0;
  const i32 wt = GetTextWidth(equip->name);
  const i32 top = element->y + element->h, bottom = top + kNameStripH;
  // Centres the name under the cell: in cell 0 a name 60 wide runs from 243 + 55 - 30 = 268 to
  // 328, in the strip from 200 to 210.
  const i32 left = element->x + element->w / 2 - wt / 2, right = left + wt;
  if (!SaveUnderTip(left, top, right, bottom)) return 0;
  // Drawing goes through a viewport of just the saved rectangle, so the text's outline cannot mark
  // pixels that would not be put back.
  ViewportRec strip{&gScreenBitmap, gHotTextLeft, gHotTextTop, gHotTextRight, gHotTextBottom};
  DrawOutlinedTextIn(&strip, equip->name, left, top + 1, right, bottom, 0);
  OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight + 1, gHotTextBottom + 1);
  return 0;
}

i32 GlossaryScreenHideEntryName(ElementRec* /*element*/) {
  // The argument is false once another screen has replaced the glossary.
  RestoreUnderTip(gCurrentScreen == gGlossaryScreen);
  return 0;
}

i32 GlossaryScreenListScrollClick(ElementRec* element) {
  if (gGlossaryCount < kGlossaryCells) return 0;
  // The largest top position, at which the final entry sits in the last cell. A list that exactly
  // fills the grid gives 0 and does not scroll.
  const i32 last = gGlossaryCount - static_cast<i32>(kGlossaryCells);
  const i32 step = static_cast<i32>(kListStep);
  if (element->value == 0) {
    // Moves a whole row of three while that stays short of the end, then one entry at a time. With
    // last at 7, the top goes 0, 3, 6, 7; going back up it goes 7, 4, 1, 0.
    if (gGlossaryTop + step < last) gGlossaryTop += step;
    else if (gGlossaryTop < last) ++gGlossaryTop;
  } else {
    if (gGlossaryTop - step >= 0) gGlossaryTop -= step;
    else if (gGlossaryTop - 1 >= 0) --gGlossaryTop;
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 GlossaryScreenTextScrollClick(ElementRec* element) {
  if (gGlossaryText == nullptr || gGlossaryLineCount == 0) return 0;
  if (element->value == 1) {
    if (gGlossaryFirstLine == 0) return 0;
    --gGlossaryFirstLine;
  } else {
    // Stops once the last line is in view: with 20 lines and 12 to a box, the first line can reach
    // 8, since 12 + 8 is 20.
    if (gGlossaryLinesPerBox + gGlossaryFirstLine >= gGlossaryLineCount) return 0;
    ++gGlossaryFirstLine;
  }
  gRedrawNeeded = 1;
  return 0;
}
