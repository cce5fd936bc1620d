/*
 * Shows and changes two prestige tables of gScenario, one cell per turn, for the player in
 * gCurrentPlayer. DefineSetPrestigeScreen builds the elements and puts the turn in each cell's
 * value; the draw and click handlers read it back to find the table entry. A click goes through
 * EditCell, which keeps the old number unless that table's rule takes the new one. Nothing waits
 * for Done: edits and resets go straight into gScenario.
 */
#include "editors/setprest.h"

#include <cstdio>

#include "editors/scenedit_state.h"
#include "editors/scenpanel.h"
#include "engine/draw.h"
#include "engine/fieldedit.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/tools.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

ElementRec* gSetPrestScreen = nullptr;
u32 gSetPrestScreenCount = 0;

namespace {

constexpr const char* kModule = "setprest";
constexpr i32 kCellFrame = 1;
constexpr i32 kResetFrame = 2;
constexpr u32 kRowsPerHalf = 15;
constexpr i32 kRowStep = 21;
constexpr i32 kFirstRowDy = 66;
constexpr i32 kAiDx[2] = {57, 272};
constexpr i32 kTurnDx[2] = {137, 352};
constexpr u32 kCellDigits = 4;
constexpr i32 kTurnPrestigeMax = 9999;
constexpr i32 kAiPrestigeMax = 5000;
constexpr i32 kTextColour = 3;

// An out-of-range player, or a turn in TurnOf below, falls back to 0, so a stray index lands on
// the first entry and not past the table.
u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }
u32 TurnOf(const ElementRec* e) { return e->value < kMaxTurns ? e->value : 0; }

// Turns fill two columns of 15, top to bottom. Turn 17 gives half 1 and row 2, so its cell sits at
// x0 + dx[1] and y0 + 66 + 2 * 21 = y0 + 108. dx has two entries, so turn must stay below 30.
void PlaceCell(ElementRec& e, i16 id, u32 turn, const i32 (&dx)[2], i32 x0, i32 y0) {
  const u32 half = turn / kRowsPerHalf, row = turn % kRowsPerHalf;
  SetElementBox(e, id, x0 + dx[half], y0 + kFirstRowDy + kRowStep * static_cast<i32>(row),
                GetShapeWidth(gSetPrestBackground, kCellFrame), GetShapeHeight(gSetPrestBackground, kCellFrame));
  e.value = turn;
}

void DrawCell(const ElementRec* e, u16 n) {
  DrawShape(&gScreenView, gSetPrestBackground, kCellFrame, e->x, e->y, __LINE__, kModule);
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  ShowTextInRect(text, e->x, e->y, e->x + e->w, e->y + e->h, 1, kTextColour);
}

// The cell's new value, or the current one when the entry is refused or cancelled. (The tables
// are packed, so the cells are read and written by value.)
u16 EditCell(const ElementRec* e, u16 current, bool (*accepted)(i32)) {
  const i32 shown = current;
  const i32* typed = EditNumberField(gSetPrestBackground, kCellFrame, e->x, e->y, &shown, kCellDigits);
  gRedrawNeeded = 1;
  // The editor may answer with null or the marker kFieldEndedElsewhere, so both tests must come
  // before the pointer is read. The accepted ranges also fit u16, which keeps the cast exact.
  if (typed != nullptr && typed != reinterpret_cast<const i32*>(kFieldEndedElsewhere) && accepted(*typed))
    return static_cast<u16>(*typed);
  return current;
}

}  // namespace

// The AI cells start at element 3 and the turn cells at 3 + kMaxTurns. Ids are numbered apart from
// the indexes: turn 0's AI cell is e[3] but has id 2. Sizes come from gSetPrestBackground, so it
// has to be loaded before this runs.
void DefineSetPrestigeScreen() {
  ElementRec* e = AllocateScreen(kSetPrestElements, __LINE__, kModule);
  const i32 x0 = (kScreenWidth - gSetPrestWidth) / 2, y0 = (kScreenHeight - gSetPrestHeight) / 2;
  SetElementBox(e[0], 0, x0, y0, gSetPrestWidth, gSetPrestHeight);
  e[0].onDraw = &SetPrestScreenDrawPanel;
  DefinePanelDoneButton(e[1], kSetPrestDoneId, x0 + 259, y0 + 392, &SetPrestScreenDoneClick);
  SetElementBox(e[2], kSetPrestResetId, x0 + 182, y0 + 389, GetShapeWidth(gSetPrestBackground, kResetFrame),
                GetShapeHeight(gSetPrestBackground, kResetFrame));
  e[2].onDraw = &SetPrestScreenDrawReset;
  e[2].onLeftUp = &SetPrestScreenResetClick;
  for (u32 t = 0; t < kMaxTurns; ++t) {
    ElementRec& ai = e[3 + t];
    PlaceCell(ai, static_cast<i16>(kSetPrestFirstAiId + t), t, kAiDx, x0, y0);
    ai.onDraw = &SetPrestScreenDrawAiPrestige;
    ai.onLeftUp = &SetPrestScreenAiPrestigeClick;
    ElementRec& turn = e[3 + kMaxTurns + t];
    PlaceCell(turn, static_cast<i16>(kSetPrestFirstTurnId + t), t, kTurnDx, x0, y0);
    turn.onDraw = &SetPrestScreenDrawTurnPrestige;
    turn.onLeftUp = &SetPrestScreenTurnPrestigeClick;
  }
  gSetPrestScreen = e;
  gSetPrestScreenCount = kSetPrestElements;
}

bool IsTurnPrestigeAcceptedYN(i32 n) { return n >= 0 && n <= kTurnPrestigeMax; }
bool IsAiPrestigeAcceptedYN(i32 n) { return n >= 0 && n <= kAiPrestigeMax; }

i32 SetPrestScreenDrawPanel(ElementRec* element) {
  DrawShape(&gScreenView, gSetPrestBackground, 0, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 SetPrestScreenDrawReset(ElementRec* element) {
  DrawShape(&gScreenView, gSetPrestBackground, kResetFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 SetPrestScreenDrawAiPrestige(ElementRec* element) {
  DrawCell(element, gScenario.aiPrestige[TurnOf(element)][Player()]);
  return 0;
}

i32 SetPrestScreenDrawTurnPrestige(ElementRec* element) {
  DrawCell(element, gScenario.turnPrestige[TurnOf(element)][Player()]);
  return 0;
}

i32 SetPrestScreenAiPrestigeClick(ElementRec* element) {
  const u32 t = TurnOf(element), p = Player();
  gScenario.aiPrestige[t][p] = EditCell(element, gScenario.aiPrestige[t][p], &IsAiPrestigeAcceptedYN);
  return 0;
}

i32 SetPrestScreenTurnPrestigeClick(ElementRec* element) {
  const u32 t = TurnOf(element), p = Player();
  gScenario.turnPrestige[t][p] = EditCell(element, gScenario.turnPrestige[t][p], &IsTurnPrestigeAcceptedYN);
  return 0;
}

i32 SetPrestScreenResetClick(ElementRec* /*element*/) {
  for (u32 t = 0; t < kMaxTurns; ++t) {
    gScenario.turnPrestige[t][Player()] = kDefaultTurnPrestige;
    gScenario.aiPrestige[t][Player()] = kDefaultAiPrestige;
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 SetPrestScreenDoneClick(ElementRec* element) {
  // In mode 1 the edited player goes back to 0 as the panel closes; in other modes gCurrentPlayer
  // stays as it is.
  if (gThirdPlayerEditMode == 1) {
    gThirdPlayerEditMode = 0;
    gCurrentPlayer = 0;
  }
  // The press that led here changed the button, so it is put back up for the panel's next showing.
  element->value = kPanelDoneUp;
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}
