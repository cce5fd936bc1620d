#include "frontend/pickscen.h"

#include <cstdio>

#include "engine/debuglog.h"
#include "frontend/loadsave.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "frontend/globe.h"
#include "frontend/globe_state.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/pickscen_state.h"
#include "frontend/scentable.h"
#include "frontend/startplay.h"
#include "platform/timers.h"
#include "screens/hottext_state.h"
#include "screens/purchase.h"
#include "world/fileflags.h"
#include "world/scenfile.h"
#include "world/turnchange.h"

namespace {

constexpr const char* kModule = "pickscen";
constexpr u32 kPickScenBlockSize = 30;
constexpr u8 kYes = 'Y';
constexpr u32 kHotKeyL = 76;
constexpr u32 kScreenValue = 9;

// scenchs.shp frames.
constexpr i32 kBackgroundFrame = 0;
constexpr i32 kRowBeforeFrame = 1;
constexpr i32 kRowChosenFrame = 2;
constexpr i32 kRowAfterFrame = 3;
constexpr i32 kRowOtherFrame = 4;
constexpr i32 kGlobeSurroundFrame = 5;
constexpr i32 kHelpBoxFrame = 6;
constexpr i32 kDescriptionFrame = 7;
constexpr u32 kTurnBackArrowFrame = 8;
constexpr u32 kTurnOnArrowFrame = 9;
constexpr u32 kTurnBackLitFrame = 10;
constexpr u32 kTurnOnLitFrame = 11;
constexpr i32 kGlobeSurroundX = 335;
constexpr i32 kGlobeSurroundY = 65;

// buttons.shp frames of the standard buttons and the list arrows.
constexpr i32 kButtonUpFrame = 31;
constexpr i16 kLineOnFrame = 38;
constexpr i16 kLineBackFrame = 36;
constexpr i16 kPageOnFrame = 60;
constexpr i16 kPageBackFrame = 58;
constexpr i32 kLineOnSizeFrame = 42;
constexpr i32 kLineBackSizeFrame = 40;
constexpr i32 kPageOnSizeFrame = 58;
constexpr i32 kPageBackSizeFrame = 60;

// Title colours of a list line: shadow one pixel right, then the letters.
constexpr i32 kChosenShadowColour = 228;
constexpr i32 kChosenTextColour = 15;
constexpr i32 kOtherShadowColour = 194;
constexpr i32 kOtherTextColour = 179;
constexpr i32 kHelpColour = 0;
constexpr i32 kHelpShadowColour = 3;
constexpr i32 kDescriptionColour = 3;
constexpr i32 kFrameLabelBox[4] = {0, 469, 100, 479};

// Help texts.
constexpr u32 kStartHelpText = 302;
constexpr u32 kBackHelpText = 21;
constexpr u32 kLineHelpText = 134;
constexpr u32 kGlobeArrowHelpText = 136;
constexpr u32 kListArrowHelpText = 137;
constexpr u32 kDescriptionHelpText = 138;
constexpr u32 kCustomHelpText = 139;
constexpr u32 kHotSeatHelpText = 141;

constexpr u32 kWaitCursor = 7;
constexpr u32 kNormalCursor = 0;
constexpr u8 kStartedState = 2;
constexpr const char* kNotImplementedText = "Scenario will be implemented later.";

// Marker geometry: markers are drawn 10 pixels up and left of their position; a marker is hit
// strictly inside the 5 x 6 window right of and below its position.
constexpr i32 kMarkerOffset = 10;
constexpr i32 kMarkerHitWidth = 6;
constexpr i32 kMarkerHitHeight = 7;
constexpr i16 kMarkerShiftX = 1;
constexpr i16 kMarkerShiftY = 2;

constexpr i32 kRingSize = static_cast<i32>(kPickMapRows);
constexpr i32 kPageLines = static_cast<i32>(kPickScenListLines);

u8 gDrawGlobeBusy = 0;  // the globe timer draws too
u8 gDrawArrowBusy = 0;


const char* TitleOf(u32 row) {
  const char* title = row < kStockScenarioRows ? gScenarioTable[row].title : nullptr;
  return title != nullptr ? title : "";
}

u32 ChosenRow() {
  return gPickScenSelectedRow >= 0 && gPickScenSelectedRow < kRingSize ? static_cast<u32>(gPickScenSelectedRow) : 0;
}

const ScenarioListRec& ChosenScenario() { return gScenarioTable[ChosenRow()]; }

void StopGlobeTimer() {
  if (gAnimTimerId == 0) return;
  timeKillEvent(gAnimTimerId);
  gAnimTimerId = 0;
}

ElementRec* FindPickElement(i16 id) {
  const i16 index = FindElementById(id, gPickScenScreen, gPickScenScreenCount);
  return index >= 0 ? &gPickScenScreen[index] : nullptr;
}

void DrawHelpLineNow() {
  if (ElementRec* help = FindPickElement(kPickScenHelpId)) PickScenarioScreenDrawHotText(help);
}

void ShiftMarkersOnce() {
  if (gScenarioMarkersShifted == 1) return;
  for (u32 row = 0; row < kPickMapRows; ++row) {
    gScenarioTable[row].x = static_cast<i16>(gScenarioTable[row].x - kMarkerShiftX);
    gScenarioTable[row].y = static_cast<i16>(gScenarioTable[row].y - kMarkerShiftY);
  }
  gScenarioMarkersShifted = 1;
}

bool IsStandardButtonYN(const ElementRec* element) { return element->onLeftDown == &PurchaseScreenButtonDown; }

// ---- The screen's elements ----

void SizeFromShape(ElementRec& e, const u8* shapes, i32 frame) {
  e.w = static_cast<i16>(GetShapeWidth(shapes, frame));
  e.h = static_cast<i16>(GetShapeHeight(shapes, frame));
}

void Place(ElementRec& e, i16 id, i16 x, i16 y) {
  e.id = id;
  e.x = x;
  e.y = y;
  e.noShape = kYes;
  e.noFill = kYes;
}

void FillScreenElement(ElementRec& e) {
  e.id = 0;
  e.w = 640;
  e.h = 480;
  e.noShape = kYes;
  e.hotKey = kHotKeyL;
  e.value = kScreenValue;
  e.onDraw = &PickScenarioScreenDrawBackground;
  e.onKey = &PickScenarioScreenStart;
}

void FillStandardButton(ElementRec& e, i16 id, i16 x, ElementCallback onClick) {
  constexpr i16 kButtonY = 402;
  Place(e, id, x, kButtonY);
  SizeFromShape(e, gButtonShapes, kButtonUpFrame);
  e.value = kButtonUpFrame;
  e.onDraw = &PurchaseScreenDrawButton;
  e.onLeftDown = &PurchaseScreenButtonDown;
  e.onLeftUp = onClick;
}

void FillListLine(ElementRec& e, u32 line) {
  constexpr i16 kListX = 57;
  constexpr i16 kListY = 176;
  constexpr i16 kLineStep = 29;
  Place(e, static_cast<i16>(kPickScenFirstLineId + line), kListX, static_cast<i16>(kListY + kLineStep * line));
  SizeFromShape(e, gSelectScenBackground, kRowChosenFrame);
  e.value = line;
  e.onDraw = &PickScenarioScreenDrawRow;
  e.onLeftUp = &PickScenarioScreenRowClick;
}

void FillGlobe(ElementRec& e) {
  Place(e, kPickScenGlobeId, 361, 82);
  e.noFill = 0;
  SizeFromShape(e, gGlobeShape, 0);
  e.onDraw = &PickScenarioScreenDrawGlobe;
  e.onLeftUp = &PickScenarioScreenGlobeClick;
  e.onMove = &PickScenarioScreenGlobeMove;
}

void FillGlobeArrow(ElementRec& e, i16 id, i16 x, u32 frame, u8 state) {
  Place(e, id, x, 287);
  SizeFromShape(e, gSelectScenBackground, static_cast<i32>(frame));
  e.value = frame;
  e.state = state;
  e.onDraw = &PickScenarioScreenDrawGlobeArrow;
  e.onLeftUp = &PickScenarioScreenTurnGlobe;
  e.onEnter = &PickScenarioScreenArrowEnter;
  e.onLeave = &PickScenarioScreenArrowLeave;
}

// Drawn by the default drawer from buttons.shp, with no pressed look.
void FillListArrow(ElementRec& e, i16 id, i16 y, i32 sizeFrame, i16 frame, u32 value) {
  Place(e, id, 290, y);
  e.noShape = 0;
  SizeFromShape(e, gButtonShapes, sizeFrame);
  e.shapes = gButtonShapes;
  e.frames[0] = frame;
  e.value = value;
  e.onLeftUp = &PickScenarioScreenScrollClick;
}

void FillBox(ElementRec& e, i16 id, i16 x, i16 y, i32 frame, ElementCallback onDraw) {
  Place(e, id, x, y);
  SizeFromShape(e, gSelectScenBackground, frame);
  e.onDraw = onDraw;
}

void AddHelp(ElementRec& e) {
  e.onEnter = &PickScenarioScreenHover;
  e.onLeave = &PickScenarioScreenLeave;
}

// ---- Starting ----

bool LoadChosenScenario() {
  const ScenarioListRec& chosen = ChosenScenario();
  std::snprintf(gScratchText, sizeof gScratchText, "%sSCEN\\%s.scn", gInstallPath, chosen.stem);
  SetMouseCursor(kWaitCursor);
  gGlobeFrame = chosen.picture;
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  if (LoadScenarioFile(gScratchText) != 0) return true;
  std::snprintf(gScratchText, sizeof gScratchText, "%c:\\SCEN\\%s.scn", gCdDriveLetter, chosen.stem);
  return LoadScenarioFile(gScratchText) != 0;
}

}  // namespace

// The help line holds 255 characters; a long title is cut there.
void SetPickScenarioHelp(const char* prefix, const char* title, const char* end) {
  std::snprintf(gHotText, sizeof gHotText, "%s %s%s", prefix, title, end);
}

u8 ListLineRow(i32 top, u32 line) {
  i32 row = top + static_cast<i32>(line);
  if (row > kRingSize - 1) row -= kRingSize;
  return static_cast<u8>(row);
}

// A true modulo: paging back from the first rows comes round to the last ones.
i8 ScrolledListTop(i32 top, u32 value) {
  i32 step = 0;
  switch (value) {
    case kScrollLineOn: step = 1; break;
    case kScrollLineBack: step = -1; break;
    case kScrollPageOn: step = kPageLines; break;
    case kScrollPageBack: step = -kPageLines; break;
    default: break;
  }
  return static_cast<i8>(((top + step) % kRingSize + kRingSize) % kRingSize);
}

i32 RowBackgroundFrame(u32 row, u32 chosen) {
  if (row == chosen) return kRowChosenFrame;
  if ((row + 1) % kPickMapRows == chosen) return kRowBeforeFrame;
  if ((chosen + 1) % kPickMapRows == row) return kRowAfterFrame;
  return kRowOtherFrame;
}

void DefinePickScenarioScreen() {
  if (gPickScenScreen != nullptr) return;
  ElementRec* e = AllocateScreenBlock(kPickScenBlockSize, kPickScenElementCount, __LINE__, kModule);
  FillScreenElement(e[0]);
  FillStandardButton(e[1], kPickScenBackId, 487, &PickScenarioScreenBackClick);
  FillStandardButton(e[2], kPickScenStartId, 552, &PickScenarioScreenStartClick);
  for (u32 line = 0; line < kPickScenListLines; ++line) FillListLine(e[3 + line], line);
  FillGlobe(e[11]);
  FillGlobeArrow(e[12], kPickScenTurnBackId, 541, kTurnBackArrowFrame, 1);
  FillGlobeArrow(e[13], kPickScenTurnOnId, 571, kTurnOnArrowFrame, 0);
  FillListArrow(e[14], kPickScenLineOnId, 397, kLineOnSizeFrame, kLineOnFrame, kScrollLineOn);
  FillListArrow(e[15], kPickScenLineBackId, 176, kLineBackSizeFrame, kLineBackFrame, kScrollLineBack);
  FillListArrow(e[16], kPickScenPageOnId, 387, kPageOnSizeFrame, kPageOnFrame, kScrollPageOn);
  FillListArrow(e[17], kPickScenPageBackId, 186, kPageBackSizeFrame, kPageBackFrame, kScrollPageBack);
  FillBox(e[18], kPickScenDescriptionId, 36, 26, kDescriptionFrame, &PickScenarioScreenDrawDescription);
  FillBox(e[19], kPickScenHelpId, 335, 25, kHelpBoxFrame, &PickScenarioScreenDrawHotText);
  FillStandardButton(e[20], kPickScenCustomId, 356, &PickScenarioScreenCustomClick);
  FillStandardButton(e[21], kPickScenHotSeatId, 421, &PickScenarioScreenHotSeatClick);
  for (u32 k = 1; k < kPickScenElementCount; ++k)
    if (k <= 10 || (k >= 14 && k != 19)) AddHelp(e[k]);
  gPickScenScreen = e;
  gPickScenScreenCount = kPickScenElementCount;
}

i32 PickScenarioScreenDrawBackground(ElementRec* /*element*/) {
  ShiftMarkersOnce();
  DrawShape(&gScreenView, gSelectScenBackground, kBackgroundFrame, 0, 0, __LINE__, kModule);
  return 0;
}

i32 PickScenarioScreenDrawRow(ElementRec* element) {
  const u32 row = ListLineRow(gPickScenListTop, element->value);
  const u32 chosen = ChosenRow();
  DrawShape(&gScreenView, gSelectScenBackground, RowBackgroundFrame(row, chosen), element->x, element->y, __LINE__,
            kModule);
  const bool isChosen = row == chosen;
  const i32 x0 = element->x, y0 = element->y;
  const i32 x1 = element->x + element->w - 1, y1 = element->y + element->h - 1;
  DrawTextInRect(TitleOf(row), x0 + 1, y0, x1 + 1, y1, 1, isChosen ? kChosenShadowColour : kOtherShadowColour);
  DrawTextInRect(TitleOf(row), x0, y0, x1, y1, 1, isChosen ? kChosenTextColour : kOtherTextColour);
  if (gDebugMode != 0) {
    char label[32];
    std::snprintf(label, sizeof label, "Frame:%d", gGlobeFrame);
    DrawOutlinedText(label, kFrameLabelBox[0], kFrameLabelBox[1], kFrameLabelBox[2], kFrameLabelBox[3], 0, 0);
  }
  return 0;
}

i32 PickScenarioScreenRowClick(ElementRec* element) {
  StopGlobeTimer();
  const u8 row = ListLineRow(gPickScenListTop, element->value);
  gPickScenSelectedRow = static_cast<i8>(row);
  if (gScenarioTable[row].picture != gGlobeFrame) {
    gGlobeTargetFrame = gScenarioTable[row].picture;
    StartGlobeTimer(&gAnimTimerId, kGlobePeriodMs);
  }
  gPickScenHoverRow = row;
  gRedrawNeeded = 1;
  return 0;
}

i32 PickScenarioScreenDrawGlobe(ElementRec* element) {
  if (gDrawGlobeBusy != 0) return 0;
  gDrawGlobeBusy = 1;
  DrawShape(&gScreenView, gSelectScenBackground, kGlobeSurroundFrame, kGlobeSurroundX, kGlobeSurroundY, __LINE__,
            kModule);
  DrawShape(&gScreenView, gGlobeShape, gGlobeFrame, element->x, element->y, __LINE__, kModule);
  const ScenarioListRec& chosen = ChosenScenario();
  if (chosen.picture == gGlobeFrame) {
    DrawShape(&gScreenView, gGlobeShape, kGlobeChosenMarkerFrame, element->x + chosen.x - kMarkerOffset,
              element->y + chosen.y - kMarkerOffset, __LINE__, kModule);
  }
  gDrawGlobeBusy = 0;
  return 0;
}

u8 FindScenarioMarkerAtMouse(const ElementRec* globe) {
  for (u32 row = 0; row < kPickMapRows; ++row) {
    const ScenarioListRec& s = gScenarioTable[row];
    if (s.picture != gGlobeFrame) continue;
    const i32 mx = globe->x + s.x;
    const i32 my = globe->y + s.y;
    if (mx < gMouseX && gMouseX < mx + kMarkerHitWidth && my < gMouseY && gMouseY < my + kMarkerHitHeight)
      return static_cast<u8>(row);
  }
  return kNoScenarioRow;
}

i32 PickScenarioScreenGlobeClick(ElementRec* element) {
  StopGlobeTimer();
  const u8 row = FindScenarioMarkerAtMouse(element);
  if (row == kNoScenarioRow) return 0;
  RemoveGlobeHoverMarker();
  gGlobeFrame = gScenarioTable[row].picture;
  gRedrawNeeded = 1;
  gPickScenSelectedRow = static_cast<i8>(row);
  gPickScenListTop = static_cast<i8>(row);
  return 0;
}

i32 PickScenarioScreenGlobeMove(ElementRec* element) {
  const u8 row = FindScenarioMarkerAtMouse(element);
  if (row == kNoScenarioRow) {
    if (gHotTextSaveBitmap.pixels == nullptr) return 0;
    gPickScenHoverRow = kNoScenarioRow;
    RemoveGlobeHoverMarker();
    gHotText[0] = '\0';
    DrawHelpLineNow();
    return 0;
  }
  gPickScenHoverRow = row;
  if (gHotTextSaveBitmap.pixels != nullptr) return 0;
  ShowGlobeHoverMarker(element);
  CopyText(gHotText, TitleOf(row));
  DrawHelpLineNow();
  return 0;
}

void ShowGlobeHoverMarker(const ElementRec* globe) {
  if (gHotTextSaveBitmap.pixels != nullptr || gPickScenHoverRow >= kPickMapRows) return;
  const ScenarioListRec& s = gScenarioTable[gPickScenHoverRow];
  gHotTextLeft = globe->x + s.x - kMarkerOffset;
  gHotTextTop = globe->y + s.y - kMarkerOffset;
  gHotTextRight = gHotTextLeft + GetShapeWidth(gGlobeShape, kGlobeHoverMarkerFrame) + 1;
  gHotTextBottom = gHotTextTop + GetShapeHeight(gGlobeShape, kGlobeHoverMarkerFrame) + 1;
  const i32 w = gHotTextRight - gHotTextLeft + 1;
  const i32 h = gHotTextBottom - gHotTextTop + 1;
  auto* pixels = static_cast<u8*>(MemAlloc(static_cast<u32>(w * h), __LINE__, kModule));
  if (pixels == nullptr) {
    DebugPrint("The Button HotText is dying.\n");
    return;
  }
  gHotTextSaveBitmap = {pixels, w - 1, h - 1};
  gHotTextSaveView = {&gHotTextSaveBitmap, 0, 0, w - 1, h - 1};
  CopyViewportRect(&gScreenView, gHotTextLeft, gHotTextTop, &gHotTextSaveView, 0, 0, -1);
  DrawShape(&gScreenView, gGlobeShape, kGlobeHoverMarkerFrame, gHotTextLeft, gHotTextTop, __LINE__, kModule);
  OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight, gHotTextBottom);
}

void RemoveGlobeHoverMarker() {
  if (gHotTextSaveBitmap.pixels == nullptr) return;
  CopyViewportRect(&gHotTextSaveView, 0, 0, &gScreenView, gHotTextLeft, gHotTextTop, -1);
  OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight, gHotTextBottom);
  DropGlobeHoverMarker();
}

// Leaving the screen with the marker up must not leave its pixels for the next pop-up to paste.
void DropGlobeHoverMarker() {
  if (gHotTextSaveBitmap.pixels == nullptr) return;
  Freemem(gHotTextSaveBitmap.pixels, __LINE__, kModule);
  gHotTextSaveBitmap.pixels = nullptr;
}

i32 PickScenarioScreenTurnGlobe(ElementRec* element) {
  StopGlobeTimer();
  const u8 last = gGlobeFrameCount > 0 ? static_cast<u8>(gGlobeFrameCount - 1) : 0;
  if (element->state == 1)
    gGlobeFrame = gGlobeFrame == 0 || gGlobeFrame > last ? last : static_cast<u8>(gGlobeFrame - 1);
  else
    gGlobeFrame = gGlobeFrame >= last ? 0 : static_cast<u8>(gGlobeFrame + 1);
  gRedrawNeeded = 1;
  return 0;
}

i32 PickScenarioScreenDrawGlobeArrow(ElementRec* element) {
  if (gDrawArrowBusy != 0) return 0;
  gDrawArrowBusy = 1;
  DrawShape(&gScreenView, gSelectScenBackground, static_cast<i32>(element->value), element->x, element->y, __LINE__,
            kModule);
  gDrawArrowBusy = 0;
  return 0;
}

i32 PickScenarioScreenArrowEnter(ElementRec* element) {
  PickScenarioScreenHover(element);
  element->value = element->state == 1 ? kTurnBackLitFrame : kTurnOnLitFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 PickScenarioScreenArrowLeave(ElementRec* element) {
  PickScenarioScreenLeave(element);
  element->value = element->state == 1 ? kTurnBackArrowFrame : kTurnOnArrowFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 PickScenarioScreenScrollClick(ElementRec* element) {
  gPickScenListTop = ScrolledListTop(gPickScenListTop, element->value);
  for (i16 id = kPickScenLastLineId; id >= kPickScenFirstLineId; --id)
    if (ElementRec* line = FindPickElement(id)) PickScenarioScreenDrawRow(line);
  const ElementRec* last = FindPickElement(kPickScenLastLineId);
  const ElementRec* first = FindPickElement(kPickScenFirstLineId);
  if (last == nullptr || first == nullptr) {
    DebugPrint("error.\n");
    return 0;
  }
  OffscreenToPrimary(last->x, first->y, last->x + last->w, last->y + last->h);
  return 0;
}

i32 PickScenarioScreenDrawDescription(ElementRec* element) {
  DrawShape(&gScreenView, gSelectScenBackground, kDescriptionFrame, element->x, element->y, __LINE__, kModule);
  const char* text = ChosenScenario().description;
  i32 next = 0;
  DrawWrappedText(element->x + 4, element->y + 2, element->x + element->w - 2, element->y + element->h - 2,
                  kDescriptionColour, text != nullptr ? text : "", 0, kAlignLeft, &next);
  return 0;
}

i32 PickScenarioScreenDrawHotText(ElementRec* element) {
  DrawShape(&gScreenView, gSelectScenBackground, kHelpBoxFrame, element->x, element->y, __LINE__, kModule);
  const i32 x0 = element->x, y0 = element->y;
  const i32 x1 = element->x + element->w - 1, y1 = element->y + element->h - 1;
  if (gHotText[0] != '\0') {
    ShowTextInRect(gHotText, x0, y0, x1, y1, 1, kHelpColour);
    ShowTextInRect(gHotText, x0 + 1, y0 + 1, x1 + 1, y1 + 1, 1, kHelpShadowColour);
  }
  OffscreenToPrimary(x0, y0, x1 + 1, y1 + 1);
  return 0;
}

i32 PickScenarioScreenHover(ElementRec* element) {
  switch (element->id) {
    case kPickScenStartId: SetPickScenarioHelp(TempText(kStartHelpText), TitleOf(ChosenRow()), "."); break;
    case kPickScenBackId: CopyText(gHotText, TempText(kBackHelpText)); break;
    case kPickScenTurnBackId:
    case kPickScenTurnOnId: CopyText(gHotText, TempText(kGlobeArrowHelpText)); break;
    case kPickScenLineBackId:
    case kPickScenLineOnId: CopyText(gHotText, TempText(kListArrowHelpText)); break;
    case kPickScenDescriptionId: CopyText(gHotText, TempText(kDescriptionHelpText)); break;
    case kPickScenCustomId: CopyText(gHotText, TempText(kCustomHelpText)); break;
    case kPickScenHotSeatId: SetPickScenarioHelp(TempText(kHotSeatHelpText), TitleOf(ChosenRow()), ""); break;
    default:
      if (element->id >= kPickScenFirstLineId && element->id <= kPickScenLastLineId)
        SetPickScenarioHelp(TempText(kLineHelpText), TitleOf(ListLineRow(gPickScenListTop, element->value)), "");
      break;
  }
  DrawHelpLineNow();
  return 0;
}

i32 PickScenarioScreenLeave(ElementRec* element) {
  gHotText[0] = '\0';
  const bool standard = IsStandardButtonYN(element);
  if (standard) element->value = kButtonUpFrame;
  DrawHelpLineNow();
  if (standard) gRedrawNeeded = 1;
  return 0;
}

i32 PickScenarioScreenStart(ElementRec* element) {
  if (gAnimTimerId != 0) {
    StopGlobeTimer();
    gGlobeFrame = ChosenScenario().picture;
  }
  if (gLoadCustomScenario != 0) {
    // A scenario file of the player's own: the load screen reads it and prepares it for play.
    gHotSeatOn = 0;
    LoadOptionShapes();
    gSaveGame = 0;
    OpenLoadSaveScreen("*.scn", kLoadMode, gOptionScreen, gOptionScreenCount, gPickScenScreen, gPickScenScreenCount);
    return 0;
  }
  const bool loaded = LoadChosenScenario();
  if (loaded) {
    gScenarioNumber = static_cast<u16>(ChosenRow());
    SetUpLoadedScenario();
    LoadOptionShapes();
    SetMouseCursor(kNormalCursor);
    switchToScreen(gOptionScreen, gOptionScreenCount);
  } else {
    SetMouseCursor(kNormalCursor);
    // Hot seat would otherwise stay on for the next start.
    gHotSeatOn = 0;
    char title[kDialogTitleSize];
    CopyText(title, gScratchText);
    DlgOut(title, kDlgOutCentre, kNotImplementedText);
  }
  element->state = kStartedState;
  return 0;
}

i32 PickScenarioScreenStartClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  StopGlobeTimer();
  return PickScenarioScreenStart(element);
}

i32 PickScenarioScreenHotSeatClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  StopGlobeTimer();
  gHotSeatOn = 1;
  return PickScenarioScreenStart(element);
}

i32 PickScenarioScreenCustomClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  StopGlobeTimer();
  gLoadCustomScenario = 1;
  return PickScenarioScreenStart(element);
}

i32 PickScenarioScreenBackClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  StopGlobeTimer();
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}
