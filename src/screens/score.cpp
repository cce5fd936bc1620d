/*
 * Shows both sides' losses by unit class, their victory totals and an estimate of how the current
 * player stands. The screen is built once from the loaded shapes; OpenScoreScreen then resets the
 * toggle and the continue button before switching to it. gScoreShowTotals selects scenario or
 * campaign losses for all cells, and the toggle element keeps a copy in its state for its own
 * picture. Totals and estimate are computed afresh on each draw, both through GetVictoryTotal.
 * Enter and leave handlers pass the help text through the shared gHotText.
 */
#include "screens/score.h"

#include <cstdio>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "screens/gamescr.h"
#include "screens/purchase.h"
#include "world/combat.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units_state.h"

ElementRec* gScoreScreen = nullptr;
u32 gScoreScreenCount = 0;
u8 gScoreShowTotals = 0;

namespace {

constexpr const char* kModule = "score";
constexpr u8 kTextColour = 3;

// Frames of score.shp and buttons.shp.
constexpr i32 kBackgroundFrame = 0, kCellFrame = 1, kHotTextFrame = 2;
constexpr u32 kButtonUp = 31;
constexpr i32 kToggleSizeFrame = 4, kToggleOnFrame = 25, kToggleOffFrame = 26;
constexpr i32 kPlayer0ChipFrame = 65, kPlayer1ChipFrame = 64;

constexpr i16 kHotTextId = 44, kEstimateId = 45, kFirstSideTotalId = 46;
// Must stay equal to the last id that DefineCells hands out, since the enter handler recognises
// cells by their id range.
constexpr i16 kLastCellId = 43;

// Hot texts (gTempText entries).
constexpr u32 kContinueText = 21, kShowCampaignText = 2, kShowScenarioText = 3, kEstimateText = 284;
// Side 0 uses entry 285 and side 1 entry 286, so the two texts must be neighbours.
constexpr u32 kFirstSideTotalText = 285;
// The estimate's texts, by level: draw, minor, major, not winning.
constexpr u32 kEstimateTexts[4] = {8, 6, 5, 7};

// The loss cells: three column pairs of classes, rows 45 pixels apart from y 139.
struct CellColumnRec {
  // Classes from top to bottom. Only the first count entries are used; the rest is padding.
  u8 classes[6];
  u8 count;
  i16 player1X;
  i16 player0X;
};
// The middle column holds five classes and leaves out class 8; its final 0 is padding and not a
// second cell for class 0.
constexpr CellColumnRec kCellColumns[3] = {
    {{0, 1, 2, 3, 4, 5}, 6, 119, 174},
    {{6, 7, 9, 10, 11, 0}, 5, 311, 366},
    {{12, 13, 14, 15, 16, 17}, 6, 501, 556},
};
constexpr i32 kCellTop = 139, kCellPitch = 45;
// Must equal the sum of the column counts, 6 + 5 + 6. It places player 0's cells behind player
// 1's, at elements 20 to 36, and element 37 onwards is set up separately.
constexpr u32 kCellsPerPlayer = 17;

constexpr i32 kSideTotalTextDx = 25, kSideTotalTextDy = 4, kEstimateTextDy = 17;
constexpr i32 kHotTextTop = 6, kHotTextBottom = 16;

// Gives null before the screen is built or when the id is not found, so callers must check the
// result.
ElementRec* ElementWithId(i16 id) {
  if (gScoreScreen == nullptr) return nullptr;
  const i16 at = FindElementById(id, gScoreScreen, gScoreScreenCount);
  return at < 0 ? nullptr : &gScoreScreen[at];
}

// Player 1's cells come first in the table, then player 0's, each column pair top to bottom.
void DefineCells(ElementRec* e, u32 first, u8 player) {
  // A cell keeps its player in state and its class in value, which is what the draw handler uses
  // to find the count. Ids and table positions run in step within one player, but each player's
  // ids start from a separate constant. Row 5 lies at y 139 + 45 * 5 = 364.
  const i32 w = GetShapeWidth(gScoreShapes, kCellFrame);
  const i32 h = GetShapeHeight(gScoreShapes, kCellFrame);
  i16 id = player == 0 ? kScoreFirstCellIdPlayer0 : kScoreFirstCellIdPlayer1;
  u32 k = first;
  for (const CellColumnRec& column : kCellColumns) {
    for (u32 row = 0; row < column.count; ++row) {
      ElementRec& cell = e[k++];
      SetElementBox(cell, id++, player == 0 ? column.player0X : column.player1X, kCellTop + kCellPitch * static_cast<i32>(row),
             w, h);
      cell.state = player;
      cell.value = column.classes[row];
      cell.onEnter = &ScoreScreenEnter;
      cell.onLeave = &ScoreScreenLeave;
      cell.onDraw = &ScoreScreenDrawLossCell;
    }
  }
}

// Absent and dormant players are left out of the estimate, so their scores can be neither the best
// nor the runner-up.
bool IsCountedPlayerYN(u32 player) {
  const u8 state = gPlayers[player].state;
  return state != kPlayerAbsent && state != kPlayerDormant;
}

}  // namespace

void DefineScoreScreen() {
  ElementRec* e = AllocateScreen(kScoreScreenElements, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  e[0].onDraw = &ScoreScreenDrawBackground;
  SetElementBox(e[1], kScoreContinueId, 367, 409, GetShapeWidth(gButtonShapes, kButtonUp), GetShapeHeight(gButtonShapes, kButtonUp));
  // This button's value holds its look and is not an index; opening the screen or leaving the
  // button sets it back to the raised frame.
  e[1].value = kButtonUp;
  e[1].onLeftDown = &PurchaseScreenButtonDown;
  e[1].onLeftUp = &ScoreScreenContinue;
  e[1].onEnter = &ScoreScreenEnter;
  e[1].onLeave = &ScoreScreenLeave;
  e[1].onDraw = &PurchaseScreenDrawButton;
  SetElementBox(e[2], kScoreToggleId, 281, 399, GetShapeWidth(gButtonShapes, kToggleSizeFrame),
         GetShapeHeight(gButtonShapes, kToggleSizeFrame));
  e[2].onLeftUp = &ScoreScreenToggleTotals;
  e[2].onEnter = &ScoreScreenEnter;
  e[2].onLeave = &ScoreScreenLeave;
  e[2].onDraw = &ScoreScreenDrawToggle;
  DefineCells(e, 3, 1);
  DefineCells(e, 3 + kCellsPerPlayer, 0);
  SetElementBox(e[37], kHotTextId, 116, 44, GetShapeWidth(gScoreShapes, kHotTextFrame), GetShapeHeight(gScoreShapes, kHotTextFrame));
  e[37].onDraw = &ScoreScreenDrawHotText;
  SetElementBox(e[38], kEstimateId, 428, 403, 166, 43);
  e[38].onEnter = &ScoreScreenEnter;
  e[38].onLeave = &ScoreScreenLeave;
  e[38].onDraw = &ScoreScreenDrawVictoryLevel;
  // One line for each of players 0 and 1, at y 400 and 428. The player number in value selects
  // both the chip and the total.
  for (u32 player = 0; player < 2; ++player) {
    ElementRec& total = e[39 + player];
    SetElementBox(total, static_cast<i16>(kFirstSideTotalId + player), 48, 400 + 28 * static_cast<i32>(player), 164, 16);
    total.value = player;
    total.onEnter = &ScoreScreenEnter;
    total.onLeave = &ScoreScreenLeave;
    total.onDraw = &ScoreScreenDrawSideTotal;
  }
  gScoreScreen = e;
  gScoreScreenCount = kScoreScreenElements;
}

void OpenScoreScreen() {
  // A campaign opens on campaign totals, any other game on scenario losses, whatever was chosen on
  // the last visit.
  gScoreShowTotals = IsGameModeYN(kModeCampaign) ? 1 : 0;
  // The toggle draws from its own state while the cells read the global, so the two must be set
  // together or the picture would contradict the numbers.
  if (ElementRec* toggle = ElementWithId(kScoreToggleId); toggle != nullptr) toggle->state = gScoreShowTotals;
  // The continue button keeps its pressed look from the last visit otherwise.
  if (ElementRec* button = ElementWithId(kScoreContinueId); button != nullptr) button->value = kButtonUp;
  switchToScreen(gScoreScreen, gScoreScreenCount);
}

u32 GetVictoryTotal(u8 player) {
  // A player number out of range starts from 0 instead of reading past gScore.
  u32 total = player < kPlayerCount ? gScore[player] : 0;
  for (const HexPosRec& at : gVictoryHexes) {
    // The list is ended by its first empty entry; hexes stored after one would not be counted.
    if (at.x == kNoHexEntry) break;
    const HexRec* hex = GetHex(at.x, at.y);
    // The limit is tested before adding, so the last hex added may carry the total past
    // kVictoryTotalStop; after that no more are added.
    if (hex == nullptr || total >= kVictoryTotalStop || hex->owner != static_cast<i8>(player)) continue;
    // Each victory point of an owned hex is worth 10. Below the limit, a score of 120 with hexes
    // of value 50 and 30 gives 120 + 500 + 300 = 920.
    total += 10u * hex->victoryValue;
  }
  return total;
}

// Compares the two highest totals among the counted players and answers from the current player's
// side. The result also indexes kEstimateTexts, so the level values must match the order of that
// table.
u8 EstimateVictoryLevel() {
  u32 best = 0, second = 0;
  u32 leader = kPlayerCount;
  for (u32 player = 0; player < kPlayerCount; ++player) {
    if (!IsCountedPlayerYN(player)) continue;
    const u32 total = GetVictoryTotal(static_cast<u8>(player));
    // The old best moves down to second when it is beaten. The comparison is strict, so on a tie
    // the earlier player stays leader and second becomes equal to best, which fails both ratio
    // tests below and ends as a close game.
    if (total > best) {
      second = best;
      best = total;
      leader = player;
    } else if (total > second) {
      second = total;
    }
  }
  // A campaign has no draw here: a close game counts as not winning.
  const u8 close = IsGameModeYN(kModeCampaign) ? kEstimateNotWinning : kEstimateDraw;
  // With every total 0 nobody leads: a close game, as the end of the scenario calls it a draw.
  if (leader == kPlayerCount) return close;
  const bool leading = leader == gCurrentPlayer;
  // A saved game's scores are not bounded, so the products are formed in 64 bits.
  const u64 b = best, s = second;
  // A lead of one half or more is major, of one quarter or more minor, in whole numbers to avoid
  // rounding. Against 1000, a total of 1500 is major (3000 >= 3000), 1250 is minor (5000 >= 5000)
  // and 1200 is close (4800 < 5000). A runner-up with 0 always makes it major. The larger ratio
  // must be tested first, since it also satisfies the smaller.
  if (b * 2 >= s * 3) return leading ? kEstimateMajor : kEstimateNotWinning;
  if (b * 4 >= s * 5) return leading ? kEstimateMinor : kEstimateNotWinning;
  return close;
}

i32 ScoreScreenDrawBackground(ElementRec* element) {
  DrawShape(&gScreenView, gScoreShapes, kBackgroundFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 ScoreScreenDrawLossCell(ElementRec* element) {
  DrawShape(&gScreenView, gScoreShapes, kCellFrame, element->x, element->y, __LINE__, kModule);
  const u32 player = element->state, unitClass = element->value;
  // Guards the lookup in gLossCounts; a cell outside the table shows its empty frame.
  if (player >= kPlayerCount || unitClass >= kLossClassCount) return 0;
  const LossCountRec& count = gLossCounts[player][unitClass];
  char text[16];
  std::snprintf(text, sizeof text, "%d", gScoreShowTotals == 1 ? count.total : count.scenario);
  ShowTextInRect(text, element->x, element->y, element->x + element->w, element->y + element->h, 1, kTextColour);
  return 0;
}

i32 ScoreScreenDrawToggle(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, element->state == 1 ? kToggleOnFrame : kToggleOffFrame, element->x, element->y,
            __LINE__, kModule);
  return 0;
}

i32 ScoreScreenDrawHotText(ElementRec* element) {
  DrawShape(&gScreenView, gScoreShapes, kHotTextFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  const i32 width = GetTextWidth(gHotText);
  // Centres the text by its measured width: in a box 200 wide at x 116, a text of 60 starts at 116
  // + 100 - 30 = 186.
  const i32 left = element->x + element->w / 2 - width / 2;
  ShowTextInRect(gHotText, left, element->y + kHotTextTop, left + width, element->y + kHotTextBottom, 0, kTextColour);
  return 0;
}

i32 ScoreScreenDrawVictoryLevel(ElementRec* element) {
  const u8 level = EstimateVictoryLevel();
  char text[kHotTextSize];
  // Copied with a bound, so a text longer than the buffer is cut off.
  std::snprintf(text, sizeof text, "%s", TempText(kEstimateTexts[level]));
  DrawTextInRect(text, element->x, element->y + kEstimateTextDy, element->x + element->w, element->y + element->h, 1,
                 kTextColour);
  return 0;
}

i32 ScoreScreenDrawSideTotal(ElementRec* element) {
  const u8 player = static_cast<u8>(element->value);
  DrawShape(&gScreenView, gButtonShapes, player == 0 ? kPlayer0ChipFrame : kPlayer1ChipFrame, element->x, element->y,
            __LINE__, kModule);
  char text[16];
  // Uses the same total as the estimate, so the figures shown and the verdict rest on the same
  // numbers.
  std::snprintf(text, sizeof text, "%u", GetVictoryTotal(player));
  DrawTextInRect(text, element->x + kSideTotalTextDx, element->y + kSideTotalTextDy, element->x + element->w,
                 element->y + element->h, 1, kTextColour);
  return 0;
}

i32 ScoreScreenEnter(ElementRec* element) {
  // Emptied first, so an element that matches no branch shows no text.
  gHotText[0] = '\0';
  const i16 id = element->id;
  if (id == kScoreContinueId) {
    CopyText(gHotText, TempText(kContinueText));
  } else if (id == kScoreToggleId) {
    // The text names the view a click would switch to, not the one on display.
    CopyText(gHotText, TempText(gScoreShowTotals == 1 ? kShowScenarioText : kShowCampaignText));
  } else if (id >= kScoreFirstCellIdPlayer0 && id <= kLastCellId) {
    // Cells of both players fall in this id range and show the class name alone; the bound keeps
    // value inside gClassNames.
    if (element->value < kClassNameCapacity) CopyText(gHotText, gClassNames[element->value]);
  } else if (id == kEstimateId) {
    CopyText(gHotText, TempText(kEstimateText));
  } else if (id == kFirstSideTotalId || id == kFirstSideTotalId + 1) {
    CopyText(gHotText, TempText(kFirstSideTotalText + static_cast<u32>(id - kFirstSideTotalId)));
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 ScoreScreenLeave(ElementRec* element) {
  gHotText[0] = '\0';
  // A press that is not released on the button leaves it looking pressed otherwise.
  if (element->id == kScoreContinueId) element->value = kButtonUp;
  gRedrawNeeded = 1;
  return 0;
}

i32 ScoreScreenToggleTotals(ElementRec* element) {
  gScoreShowTotals = gScoreShowTotals != 0 ? 0 : 1;
  element->state = gScoreShowTotals;
  // The pointer is still on the toggle after the click and its text depends on the flag, so the
  // enter handler is run again once the flag has changed.
  ScoreScreenEnter(element);
  gRedrawNeeded = 1;
  return 0;
}

i32 ScoreScreenContinue(ElementRec* /*element*/) {
  SwitchToMainGameScreen();
  return 0;
}
