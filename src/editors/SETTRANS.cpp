/*
 * Lets the user pick one player's sea or air transport from a short list of candidates and shows
 * the figures of the type picked. Whoever opens the panel must fill the candidate arrays and set
 * gSetTransClass and gCurrentPlayer first, because the draw and click handlers read them afresh
 * through the small helpers at the top. A click on a cell writes straight into gScenario and asks
 * for a redraw, which moves the frame and forms the statistics again. Done only leaves the panel,
 * so there is no separate step that confirms or undoes a choice.
 */
#include "editors/SETTRANS.h"

#include <cstdio>

#include "editors/scenedit_state.h"
#include "editors/scenpanel.h"
#include "editors/scenfields.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

ElementRec* gSetTransScreen = nullptr;
u32 gSetTransScreenCount = 0;

namespace {

constexpr const char* kModule = "SETTRANS";
constexpr i32 kCellFrame = 1;
constexpr u32 kCells = 3;
constexpr i32 kDoneX = 425, kDoneY = 428;
constexpr i32 kFirstCellX = 173, kCellPitch = 98, kCellY = 24;
constexpr i32 kStatsDx = 20, kStatsDy = 120;
constexpr i32 kRowHeight = 10;
constexpr i32 kValueDx = 120;
constexpr i32 kTextColour = 3;
constexpr i32 kIconHalfWidth = 30;
constexpr u16 kNoEquipment = 0xFFFF;
constexpr u32 kFirstLabelText = 76;

bool IsSeaYN() { return gSetTransClass == kSetTransSea; }
// A player number out of range is read as 0, which keeps the index into gScenario's per-player
// choices below kPlayerCount.
u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }
u8 CandidateCount() { return IsSeaYN() ? gSeaTransportChoiceCount : gAirTransportChoiceCount; }
// No bound is tested here: the caller must have checked c against CandidateCount() for the same
// class.
u16 Candidate(u32 c) { return IsSeaYN() ? gSeaTransportChoices[c] : gAirTransportChoices[c]; }
u16 Choice() { return IsSeaYN() ? gScenario.seaTransportEquip[Player()] : gScenario.airTransportEquip[Player()]; }
void SetChoice(u16 equip) {
  if (IsSeaYN())
    gScenario.seaTransportEquip[Player()] = equip;
  else
    gScenario.airTransportEquip[Player()] = equip;
}

u32 CellOf(const ElementRec* e) { return e->value; }

void ShowLeft(const char* text, i32 x, i32 y) {
  ShowTextInRect(text, x, y, x + GetTextWidth(text), y + kRowHeight, 0, kTextColour);
}

const char* TableName(const char (*names)[kNameSlotSize], u32 count, u32 index) {
  return index < count ? names[index] : "";
}

}  // namespace

void DefineSetTransportsScreen() {
  ElementRec* e = AllocateScreen(kSetTransElements, __LINE__, kModule);
  const i32 x0 = (kScreenWidth - gSetTransWidth) / 2, y0 = (kScreenHeight - gSetTransHeight) / 2;
  SetElementBox(e[0], 0, x0, y0, gSetTransWidth, gSetTransHeight);
  e[0].onDraw = &SetTransScreenDrawPanel;
  DefinePanelDoneButton(e[1], kSetTransDoneId, kDoneX, kDoneY, &SetTransScreenDoneClick);
  for (u32 c = 0; c < kCells; ++c) {
    ElementRec& cell = e[2 + c];
    // Cells step to the right by the pitch: cell 2 gets id 4 and x = 173 + 98 * 2 = 369.
    SetElementBox(cell, static_cast<i16>(kSetTransFirstCellId + c), kFirstCellX + kCellPitch * static_cast<i32>(c),
                  kCellY, GetShapeWidth(gSetTransBackground, kCellFrame),
                  GetShapeHeight(gSetTransBackground, kCellFrame));
    cell.onDraw = &SetTransScreenDrawChoice;
    cell.onLeftUp = &SetTransScreenChoiceClick;
    // The handlers receive only the element, so the cell's index travels in value.
    cell.value = c;
  }
  // The three cells fill e[2] to e[4]; changing kCells means moving this index and
  // kSetTransElements too.
  SetElementBox(e[5], 6, x0 + kStatsDx, y0 + kStatsDy, GetShapeWidth(gButtonShapes, 31),
                GetShapeHeight(gButtonShapes, 31));
  e[5].onDraw = &SetTransScreenDrawStats;
  gSetTransScreen = e;
  gSetTransScreenCount = kSetTransElements;
}

bool FormSetTransStats(SetTransStatRec (&rows)[kSetTransStatRows]) {
  const u16 choice = Choice();
  // The range test also guards the reference taken on the next line. A stored choice is not shown
  // while the candidate list is empty.
  if (CandidateCount() == 0 || choice == kNoEquipment || choice >= gEquipCount) return false;
  const EquipRec& q = gEquipment[choice];
  for (u32 r = 0; r < kSetTransStatRows; ++r) {
    // The labels are texts 76, 78 and 80 to 92.
    rows[r].label = TempText(r == 0 ? kFirstLabelText : r == 1 ? kFirstLabelText + 2 : kFirstLabelText + 2 + r);
    // Each value starts empty, and row 1 stays so: its label is drawn with nothing beside it.
    rows[r].value[0] = '\0';
  }
  auto put = [&rows](u32 r, i32 n) { std::snprintf(rows[r].value, sizeof rows[r].value, "%d", n); };
  std::snprintf(rows[0].value, sizeof rows[0].value, "%s", q.name != nullptr ? q.name : "");
  // A move type of 11 (cannot move) or a file's odd value has no name: the number stands alone.
  std::snprintf(rows[2].value, sizeof rows[2].value, "%d %s", q.maxMove, TableName(gMoveTypeNames, kMoveTypeCount, q.moveMode));
  std::snprintf(rows[3].value, sizeof rows[3].value, "%s", TableName(gTargetTypeNames, kTargetTypeCount, q.targetType));
  put(4, q.spotRange);
  put(5, q.initiative);
  put(6, q.attackSoft);
  put(7, q.attackHard);
  put(8, q.attackAir);
  put(9, q.attackSea);
  put(10, q.attackSub);
  put(11, q.defendGround);
  put(12, q.defendAir);
  put(13, q.defendAssault);
  put(14, q.defendTorpedo);
  return true;
}

i32 SetTransScreenDrawPanel(ElementRec* element) {
  DrawShape(&gScreenView, gSetTransBackground, 0, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 SetTransScreenDrawChoice(ElementRec* element) {
  const i32 x = element->x, y = element->y, w = element->w, h = element->h;
  DrawShape(&gScreenView, gSetTransBackground, kCellFrame, x, y, __LINE__, kModule);
  const u32 c = CellOf(element);
  // A cell past the last candidate keeps the bare frame drawn above; with two candidates, cell 2
  // stops here.
  if (c >= CandidateCount()) return 0;
  const u16 equip = Candidate(c);
  if (equip >= gEquipCount) return 0;
  DrawUnitShape(x + w / 2 - kIconHalfWidth, y, &gScreenView, gUnitIconShapes, gEquipment[equip].shape,
                gCurrentPlayer != 0);
  // The frame follows the stored choice, so no cell is framed when that choice is not among the
  // candidates.
  if (equip == Choice()) DrawFrameRect(x, y, x + w, y + h);
  return 0;
}

i32 SetTransScreenChoiceClick(ElementRec* element) {
  const u32 c = CellOf(element);
  if (c >= CandidateCount()) return 0;
  SetChoice(Candidate(c));
  gRedrawNeeded = 1;
  return 0;
}

i32 SetTransScreenDrawStats(ElementRec* element) {
  SetTransStatRec rows[kSetTransStatRows];
  // On false the rows were never filled, so they must not be read.
  if (!FormSetTransStats(rows)) return 0;
  for (u32 r = 0; r < kSetTransStatRows; ++r) {
    const i32 y = element->y + kRowHeight * static_cast<i32>(r);
    ShowLeft(rows[r].label, element->x, y);
    ShowLeft(rows[r].value, element->x + kValueDx, y);
  }
  return 0;
}

i32 SetTransScreenDoneClick(ElementRec* element) {
  // In these two modes the panel clears the mode and hands the editor back to side 0; otherwise
  // the side being edited stays as it was.
  if (gThirdPlayerEditMode == 3 || gThirdPlayerEditMode == 4) {
    gThirdPlayerEditMode = 0;
    gCurrentPlayer = 0;
  }
  element->value = kPanelDoneUp;
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}
