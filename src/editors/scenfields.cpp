/*
 * Draws and changes the settings the create-scenario screen keeps in gScenario and gPlayers. A
 * typed number goes through an acceptance rule before it is stored, and a refused one leaves the
 * setting as it was. Selectors step a stored setting, or one of the variables that say which
 * setting a shared box shows. The draw and edit handlers of such a box read the same variable, so
 * both work on the same setting. Per-side handlers take their side from the element, and most
 * changes first make that side gCurrentPlayer, whose nations also decide the transport choice
 * lists.
 */
#include "editors/scenfields.h"

#include <cstdio>
#include <cstring>

#include "editors/crtscn.h"
#include "editors/mapsize.h"
#include "editors/scenedit_state.h"
#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/fieldedit.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "world/equipavail.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

// Which count the side's transport box shows and edits: 1 is air, anything else sea.
u32 gTransportKindShown[kPlayerCount] = {};
// Which victory condition the side's box shows and edits: 0 points lost, 1 victory hexes, 2 units
// left.
u32 gVictoryKindShown[kPlayerCount] = {};
// What the turn box stands for: 0 the number of turns, 1 turns per day, 2 days per turn.
u32 gTurnLengthMode = 0;

// Equipment numbers for the current player's nations; only the first gSeaTransportChoiceCount
// entries are valid. The air list below works the same way.
u16 gSeaTransportChoices[kTransportChoiceRoom] = {};
u8 gSeaTransportChoiceCount = 0;
u16 gAirTransportChoices[kTransportChoiceRoom] = {};
u8 gAirTransportChoiceCount = 0;

namespace {

constexpr const char* kModule = "scenfields";
constexpr i32 kNumberBoxFrame = 3;
constexpr i32 kTextColour = 3;

constexpr i32 kPrestigeLimit = 20000;       // starting prestige below this
constexpr i32 kAuxiliaryLimit = 120;        // auxiliaries in use + reinforcements below this
constexpr i32 kTransportLimit = 100;
constexpr i32 kByteLimit = 255;             // what a byte-wide setting can hold
constexpr i32 kTurnTableLimit = 30;         // the per-turn tables hold 30 turns
constexpr i32 kCoreLimitRange = 10000;      // the debug-mode core limits take numbers below this
constexpr i32 kMaxCoreSlots = 80;           // core slots a scenario file may have
constexpr u32 kBonusMonthLast = 12;
constexpr u32 kCancelledNumber = 65535;     // what the number prompt answers on Cancel

constexpr u32 kPrestigeDigits = 4;
constexpr u32 kFieldDigits = 4;
constexpr u32 kPointsLostDigits = 5;

constexpr u32 kVictoryPointsLost = 0;
constexpr u32 kVictoryHexesLeft = 1;
constexpr u32 kVictoryUnitsLeft = 2;
constexpr u32 kVictoryKinds = 3;

constexpr u32 kClimateTextEntry = 212;

// A value other than 0 or 1 counts as side 0, so the result can index the per-side tables.
u32 SideOf(const ElementRec* element) { return element->value < 2 ? element->value : 0; }

// The per-side fields make their side the edited one, shown at once while the number is typed.
u32 SideFirst(const ElementRec* element) {
  // The side is set before the redraw, so that what depends on the current player is already drawn
  // for it when typing starts.
  gCurrentPlayer = SideOf(element);
  RedrawScreen(gCreateScenScreen, gCreateScenScreenCount);
  return gCurrentPlayer;
}

// Types a number into the element's box; false on Escape or when the box has no room.
bool EditBox(const ElementRec* element, i32 current, u32 digits, i32* out) {
  const i32* typed = EditNumberField(gBattleGenShapes, kNumberBoxFrame, element->x, element->y, &current, digits);
  // The second result is a marker dressed as a pointer and must be ruled out before anything is
  // read through it.
  if (typed == nullptr || typed == reinterpret_cast<const i32*>(kFieldEndedElsewhere)) return false;
  *out = *typed;
  return true;
}

void DrawNumber(const ElementRec* element, i32 n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  DrawCreateScenNumberBox(element, text);
}

// Shows the help for an element again after its setting changed under the mouse. An id that is not
// on the current screen is skipped.
void RefreshHelp(i16 id) {
  const i16 at = FindElementById(id, gCurrentScreen, gCurrentScreenCount);
  if (at >= 0) CreateScenarioScreenShowHelp(&gCurrentScreen[at]);
}

void DrawButtonsFrame(const ElementRec* element, i32 frame) {
  DrawShape(&gScreenView, gButtonShapes, frame, element->x, element->y, __LINE__, kModule);
}

void DrawBattleGenFrame(const ElementRec* element, i32 frame) {
  DrawShape(&gScreenView, gBattleGenShapes, frame, element->x, element->y, __LINE__, kModule);
}

bool IsStanceToggle(const ElementRec* element) { return element->id == 30 || element->id == 33; }

u32 ThreeWayStateOf(const ElementRec* element) {
  // Starting weather 0, 2 and 3 map to switch positions 0, 1 and 2, since weather 1 is not
  // offered.
  if (element->id == 35) return gScenario.startWeather == 0 ? 0 : gScenario.startWeather == 2 ? 1 : 2;
  if (element->id == 73) return gScenario.startGround;
  return element->state;
}

// The draw and edit handlers both ask here, so the number offered for editing is the one on show.
u32 TurnFigure() {
  if (gTurnLengthMode == 1) return gScenario.turnsPerDay;
  if (gTurnLengthMode == 2) return gScenario.daysPerTurn;
  return gScenario.turns;
}

void CollectTransportChoices(u8 unitClass, u16* list, u8* count) {
  const u32 p = gCurrentPlayer;
  *count = 0;
  // Equipment is the outer loop and nations the inner one, so an item that two of the player's
  // nations can buy is listed once; the break ends the search at the first match. A cost of 0
  // means the nation cannot buy it as this class.
  for (u32 e = 0; e < gEquipCount; ++e) {
    for (u32 k = 0; k < gScenario.nationCount[p] && k < kMaxNationsPerPlayer; ++k) {
      if (GetEquipPurchaseCost(e, gScenario.nations[k][p], unitClass) == 0) continue;
      // When the list is full, further finds are only reported and the count stays at the room
      // available.
      if (*count < kTransportChoiceRoom)
        list[(*count)++] = static_cast<u16>(e);
      else
        DebugPrint("I'm finding more transports than I thought I would. Sheesh. %d %s\n", __LINE__, kModule);
      break;
    }
  }
}

// A debug-mode field: its state's buttons.shp frame with the text on it.
void DrawStateButton(const ElementRec* element, const char* text) {
  // The state doubles as the frame number, so a press that changes the state changes the picture
  // too.
  DrawButtonsFrame(element, element->state);
  DrawTextInRect(text, element->x, element->y, element->x + element->w, element->y + element->h, 1, kTextColour);
}

void EndStateButton(ElementRec* element) {
  // State 2 is a released state, so the button comes up again once its prompt has closed, whether
  // or not the number was taken.
  element->state = 2;
  gRedrawNeeded = 1;
}

void EditCoreLimitOf(ElementRec* element, bool naval) {
  const u32 side = SideOf(element);
  // Refers straight to the chosen byte, so the number below is stored in the scenario itself.
  u8& field = naval ? gScenario.navalCoreLimit[side] : gScenario.coreLimit[side];
  const i32 n = EditElementNumber(element, field);
  // Checked as a full integer before narrowing; 300 cut to a byte would otherwise pass as 44.
  if (IsCoreLimitAcceptedYN(side, naval, n)) field = static_cast<u8>(n);
  if (gDebugMode != 0) {
    // In debug mode the side's core slots follow the sum at once: limits of 50 and 20 give 70.
    const u32 sum = gScenario.coreLimit[side] + gScenario.navalCoreLimit[side];
    gPlayers[side].coreSlots = static_cast<u8>(sum);
    DebugPrint("max core for the %s is %d\n", gSideNames[side], static_cast<int>(sum));
  }
  EndStateButton(element);
}

}  // namespace

const char* NameOrEmpty(char* const* names, u32 capacity, u32 index) {
  // Covers both an index past the table and a slot that was never filled, so callers can pass
  // stored numbers as they are.
  if (index >= capacity || names[index] == nullptr) return "";
  return names[index];
}

void DrawCreateScenNumberBox(const ElementRec* element, const char* text) {
  DrawBattleGenFrame(element, kNumberBoxFrame);
  DrawTextInRect(text, element->x, element->y, element->x + element->w, element->y + element->h, 1, kTextColour);
}

void CollectSeaTransportChoices() {
  CollectTransportChoices(kClassSeaTransport, gSeaTransportChoices, &gSeaTransportChoiceCount);
}

void CollectAirTransportChoices() {
  CollectTransportChoices(kClassAirTransport, gAirTransportChoices, &gAirTransportChoiceCount);
}

bool IsPrestigeAcceptedYN(i32 n) { return n >= 0 && n < kPrestigeLimit; }

bool IsReinforcementsAcceptedYN(u32 side, i32 n) {
  // Both comparisons are strict: with 100 auxiliary slots in use, 1 to 19 are accepted, while 0
  // and 20 are refused.
  return n > 0 && static_cast<i32>(gPlayers[side].auxSlots) + n < kAuxiliaryLimit;
}

// Unlike the prestige and reinforcement limits, the limit itself is accepted: 0 to 100.
bool IsTransportCountAcceptedYN(i32 n) { return n >= 0 && n <= kTransportLimit; }

bool IsVictoryConditionAcceptedYN(u32 kind, i32 n) {
  if (n < 0) return false;
  // The victory hexes are held in a byte; a wider number would come back as another.
  if (kind == kVictoryHexesLeft) return n <= kByteLimit;
  // The unit minimum is held in 16 bits, so 65535 is the largest number that survives the store.
  if (kind == kVictoryUnitsLeft) return n <= 0xFFFF;
  return true;
}

bool IsTurnFigureAcceptedYN(u32 mode, i32 n) {
  if (n < 0) return false;
  // A number of turns is bounded by the per-turn tables, so 30 passes and 31 does not. The other
  // two modes only have to fit a byte.
  return mode == 0 ? n <= kTurnTableLimit : n <= kByteLimit;
}

bool IsCoreLimitAcceptedYN(u32 side, bool naval, i32 n) {
  if (n < 0 || n >= kCoreLimitRange) return false;
  // The limit that is not being edited counts against the new one: with a core limit of 60, a
  // naval limit of 20 passes and 21 is refused.
  const i32 other = naval ? gScenario.coreLimit[side] : gScenario.navalCoreLimit[side];
  // The two together become the side's core slots, which a scenario file holds at most 80 of.
  return n + other <= kMaxCoreSlots;
}

bool IsWeatherDaysAcceptedYN(i32 n) { return n >= 0 && n <= kByteLimit; }

// The cancel answer is let through on purpose along with 0 to 12, so a cancelled prompt still
// reaches the store.
bool IsBonusMonthAcceptedYN(u32 answer) { return answer == kCancelledNumber || answer <= kBonusMonthLast; }

bool IsBonusYearAcceptedYN(u32 answer) {
  return answer == kCancelledNumber || answer <= static_cast<u32>(kByteLimit);
}

bool StoreVictoryCondition(u32 side, i32 n) {
  const u32 kind = gVictoryKindShown[side];
  // Validates against the kind on show before the store narrows the number. False tells the caller
  // not to mark the row as changed.
  if (kind >= kVictoryKinds || !IsVictoryConditionAcceptedYN(kind, n)) return false;
  if (kind == kVictoryPointsLost)
    gScenario.lossLimit[side] = static_cast<u32>(n);
  else if (kind == kVictoryHexesLeft)
    gScenario.minVictoryHexes[side] = static_cast<u8>(n);
  else
    gScenario.minUnits[side] = static_cast<u16>(n);
  return true;
}

bool StoreTurnFigure(i32 n) {
  if (gTurnLengthMode > 2 || !IsTurnFigureAcceptedYN(gTurnLengthMode, n)) return false;
  if (gTurnLengthMode == 0) {
    gScenario.turns = static_cast<u8>(n);
  } else if (gTurnLengthMode == 1) {
    // Turns per day and days per turn exclude each other, so storing one clears the other: after 4
    // turns per day, days per turn is 0.
    gScenario.turnsPerDay = static_cast<u8>(n);
    gScenario.daysPerTurn = 0;
  } else {
    gScenario.daysPerTurn = static_cast<u8>(n);
    gScenario.turnsPerDay = 0;
  }
  return true;
}

// ---- per-side number fields ----

i32 CreateScenarioScreenDrawPrestige(ElementRec* element) {
  DrawNumber(element, gScenario.startPrestige[SideOf(element)]);
  return 0;
}

i32 CreateScenarioScreenEditPrestige(ElementRec* element) {
  const u32 side = SideFirst(element);
  i32 n = 0;
  // The row is marked as changed only when a number was both typed and accepted. The redraw below
  // happens either way, since the edit field has drawn over the box.
  if (EditBox(element, gScenario.startPrestige[side], kPrestigeDigits, &n) && IsPrestigeAcceptedYN(n)) {
    gScenario.startPrestige[side] = static_cast<u16>(n);
    MarkCreateScenRowChanged(kCreateScenPrestigeMarker[side]);
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawReinforcements(ElementRec* element) {
  DrawNumber(element, gScenario.reinforcements[SideOf(element)]);
  return 0;
}

i32 CreateScenarioScreenEditReinforcements(ElementRec* element) {
  const u32 side = SideFirst(element);
  i32 n = 0;
  // The rule needs the side because the room left depends on that side's auxiliary slots in use.
  if (EditBox(element, gScenario.reinforcements[side], kFieldDigits, &n) && IsReinforcementsAcceptedYN(side, n)) {
    gScenario.reinforcements[side] = static_cast<u8>(n);
    MarkCreateScenRowChanged(kCreateScenReinforcementsMarker[side]);
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawTransports(ElementRec* element) {
  const u32 side = SideOf(element);
  DrawNumber(element, gTransportKindShown[side] == 1 ? gScenario.airTransports[side] : gScenario.seaTransports[side]);
  return 0;
}

i32 CreateScenarioScreenEditTransports(ElementRec* element) {
  const u32 side = SideFirst(element);
  // Bound once to the count on show, so the number offered and the number stored belong to the
  // same kind of transport.
  u8& count = gTransportKindShown[side] == 1 ? gScenario.airTransports[side] : gScenario.seaTransports[side];
  i32 n = 0;
  if (EditBox(element, count, kFieldDigits, &n) && IsTransportCountAcceptedYN(n)) {
    count = static_cast<u8>(n);
    MarkCreateScenRowChanged(kCreateScenTransportsMarker[side]);
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawVictoryCondition(ElementRec* element) {
  const u32 side = SideOf(element);
  const u32 kind = gVictoryKindShown[side];
  if (kind == kVictoryPointsLost) {
    // The loss limit is a full unsigned 32-bit number, so it is printed here and not through
    // DrawNumber, which takes a signed one.
    char text[16];
    std::snprintf(text, sizeof text, "%u", gScenario.lossLimit[side]);
    DrawCreateScenNumberBox(element, text);
  } else {
    DrawNumber(element, kind == kVictoryHexesLeft ? gScenario.minVictoryHexes[side] : gScenario.minUnits[side]);
  }
  return 0;
}

i32 CreateScenarioScreenEditVictoryCondition(ElementRec* element) {
  const u32 side = SideFirst(element);
  const u32 kind = gVictoryKindShown[side];
  // Picks the same setting as the draw handler does, so typing starts from the number on show.
  const i32 current = kind == kVictoryPointsLost  ? static_cast<i32>(gScenario.lossLimit[side])
                      : kind == kVictoryHexesLeft ? gScenario.minVictoryHexes[side]
                                                  : gScenario.minUnits[side];
  const u32 digits = kind == kVictoryPointsLost ? kPointsLostDigits : kFieldDigits;
  i32 n = 0;
  if (EditBox(element, current, digits, &n) && StoreVictoryCondition(side, n))
    MarkCreateScenRowChanged(kCreateScenVictoryMarker[side]);
  gRedrawNeeded = 1;
  return 0;
}

// ---- selectors ----

i32 CreateScenarioScreenDrawThreeWay(ElementRec* element) {
  // The frames do not follow the order of the states: state 1 uses 24 and state 2 uses 23.
  constexpr i32 kFrames[3] = {22, 24, 23};
  const u32 state = ThreeWayStateOf(element);
  if (state < 3) DrawButtonsFrame(element, kFrames[state]);
  return 0;
}

i32 CreateScenarioScreenDrawToggle(ElementRec* element) {
  bool on = element->state != 0;
  // The two stance switches take their position from the player's stance, not from their own
  // state, so they stay right when the stance is changed elsewhere.
  if (IsStanceToggle(element)) on = gPlayers[SideOf(element)].stance != 1;
  DrawButtonsFrame(element, on ? 23 : 22);
  return 0;
}

i32 CreateScenarioScreenToggleTransportKind(ElementRec* element) {
  const u32 side = SideFirst(element);
  element->state = element->state != 0 ? 0 : 1;
  // Only the choice of what is shown changes here; both transport counts stay as they are.
  gTransportKindShown[side] = element->state;
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenCycleVictoryKind(ElementRec* element) {
  const u32 side = SideFirst(element);
  // Runs 0, 1, 2 and back to 0.
  element->state = static_cast<u8>(element->state + 1u >= kVictoryKinds ? 0 : element->state + 1);
  gVictoryKindShown[side] = element->state;
  // The new kind is stored first, because the help is shown again for the side's own element, 20
  // or 23.
  RefreshHelp(side == 1 ? 23 : 20);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenCycleStance(ElementRec* element) {
  const u32 side = SideFirst(element);
  u8& stance = gPlayers[side].stance;
  // Three stance names exist, but a side only alternates between the first two.
  stance = static_cast<u8>(stance + 1 >= 2 ? 0 : stance + 1);
  // The switch is the reverse of the stance: stance 0 sets 1 and stance 1 sets 0, which agrees
  // with the position CreateScenarioScreenDrawToggle draws.
  element->state = stance == 0 ? 1 : 0;
  MarkCreateScenRowChanged(kCreateScenStanceMarker[side]);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawStance(ElementRec* element) {
  DrawCreateScenNumberBox(element, NameOrEmpty(gStanceNames, kStanceNameSlots, gPlayers[SideOf(element)].stance));
  return 0;
}

i32 CreateScenarioScreenDrawNationPanel(ElementRec* element) {
  DrawBattleGenFrame(element, 8);
  return 0;
}

i32 CreateScenarioScreenDrawNationFlag(ElementRec* element) {
  const u32 side = SideOf(element);
  // On the flag elements textStyle carries the slot in the nation list, since value already holds
  // the side.
  const u32 k = element->textStyle;
  if (k < gScenario.nationCount[side] && k < kMaxNationsPerPlayer)
    DrawShape(&gScreenView, gBigFlagShapes, gScenario.nations[k][side], element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenMakeMainNation(ElementRec* element) {
  const u32 side = SideOf(element);
  const u32 k = element->textStyle;
  // Slot 0 is the main nation already, and a slot past the count has no flag to click.
  if (k == 0 || k >= gScenario.nationCount[side]) return 0;
  u32 seen = 0;
  for (u32 j = 0; j < kMaxNationsPerPlayer; ++j) {
    // Slots holding 0xFF are empty and not counted, so k means the k-th nation present. With 4,
    // 0xFF, 7 and k = 1 the match is slot 2, and the list becomes 7, 0xFF, 4.
    if (gScenario.nations[j][side] >= 0xFF) continue;
    if (seen++ != k) continue;
    // The two nations change places; the others keep theirs.
    const u8 main = gScenario.nations[0][side];
    gScenario.nations[0][side] = gScenario.nations[j][side];
    gScenario.nations[j][side] = main;
    gRedrawNeeded = 1;
    return 0;
  }
  return 0;
}

// ---- scenario-wide fields ----

i32 CreateScenarioScreenCycleWeather(ElementRec* element) {
  u8& weather = gScenario.startWeather;
  // Weather 1 is never a starting weather: clear goes straight to rain.
  if (weather == 0)
    weather = 2;
  else
    weather = static_cast<u8>(weather + 1 < 4 ? weather + 1 : 0);
  // Keeps the switch in step with the mapping in ThreeWayStateOf; a change to one needs the same
  // change in the other.
  element->state = weather == 0 ? 0 : weather == 2 ? 1 : 2;
  RefreshHelp(35);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawWeather(ElementRec* element) {
  DrawBattleGenFrame(element, 5);
  const u8 weather = gScenario.startWeather;
  // Drawn over the background frame just before it, so the order of the two calls matters.
  DrawBattleGenFrame(element, weather == 0 ? 14 : weather == 2 ? 15 : 16);
  return 0;
}

i32 CreateScenarioScreenCycleGround(ElementRec* element) {
  u8& ground = gScenario.startGround;
  // Steps through the ground conditions and returns to 0 after the last; a stored number beyond
  // them also returns to 0.
  ground = static_cast<u8>(ground + 1 >= kGroundConditions ? 0 : ground + 1);
  element->state = ground;
  RefreshHelp(73);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawGround(ElementRec* element) {
  // The frames run downwards: ground 0 is frame 44 and ground 2 is frame 42.
  constexpr i32 kFrames[kGroundConditions] = {44, 43, 42};
  if (gScenario.startGround < kGroundConditions) DrawBattleGenFrame(element, kFrames[gScenario.startGround]);
  return 0;
}

i32 CreateScenarioScreenCycleClimate(ElementRec* element) {
  element->value = 0;
  u8& climate = gScenario.climate;
  // The wrap also brings a climate number beyond the table back to 0.
  climate = static_cast<u8>(climate + 1 >= kClimateCount ? 0 : climate + 1);
  DebugPrint("%s %s\n", TempText(kClimateTextEntry), NameOrEmpty(gClimateNames, kClimateNameCapacity, climate));
  element->state = 0;
  RefreshHelp(40);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawClimate(ElementRec* element) {
  constexpr i32 kFirstClimateFrame = 18;
  // Climate pictures stand next to one another, so climate 2 is frame 20. A number beyond the
  // known climates draws nothing.
  if (gScenario.climate < kClimateCount) DrawBattleGenFrame(element, kFirstClimateFrame + gScenario.climate);
  return 0;
}

i32 CreateScenarioScreenCycleTurnMode(ElementRec* element) {
  // Changes only what the turn box stands for. The scenario's figures stay until a number is typed
  // and StoreTurnFigure takes it.
  gTurnLengthMode = gTurnLengthMode + 1 > 2 ? 0 : gTurnLengthMode + 1;
  element->state = static_cast<u8>(gTurnLengthMode);
  RefreshHelp(36);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawTurnMode(ElementRec* element) {
  constexpr i32 kFrames[3] = {35, 33, 34};
  if (gTurnLengthMode < 3) DrawBattleGenFrame(element, kFrames[gTurnLengthMode]);
  return 0;
}

i32 CreateScenarioScreenDrawTurns(ElementRec* element) {
  DrawNumber(element, static_cast<i32>(TurnFigure()));
  return 0;
}

i32 CreateScenarioScreenEditTurns(ElementRec* element) {
  i32 n = 0;
  // The result is not needed: a refused number leaves the old figure, and the redraw shows it
  // again.
  if (EditBox(element, static_cast<i32>(TurnFigure()), kFieldDigits, &n)) StoreTurnFigure(n);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenToggleFirstPlayer(ElementRec* element) {
  gScenario.firstPlayer = gScenario.firstPlayer == 0 ? 1 : 0;
  // The switch stands opposite to the player number: first player 1 gives state 0, and first
  // player 0 gives state 1.
  element->state = gScenario.firstPlayer == 1 ? 0 : 1;
  RefreshHelp(39);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawFirstPlayer(ElementRec* element) {
  DrawButtonsFrame(element, gScenario.firstPlayer == 1 ? 52 : 51);
  return 0;
}

i32 CreateScenarioScreenDrawFirstPlayerName(ElementRec* element) {
  const u8 first = gScenario.firstPlayer;
  // A player number without a side name leaves the box blank.
  DrawCreateScenNumberBox(element, first < kSideNameCount ? gSideNames[first] : "");
  return 0;
}

i32 CreateScenarioScreenToggleFacing(ElementRec* element) {
  // Any facing other than 0 counts as 1, so the next click turns it to 0.
  gScenario.facing = gScenario.facing != 0 ? 0 : 1;
  DebugPrint("Facing: %d\n", gScenario.facing);
  element->value = 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawFacing(ElementRec* element) {
  DrawButtonsFrame(element, gScenario.facing == 0 ? 50 : 49);
  return 0;
}

// ---- debug-mode fields ----

i32 CreateScenarioScreenDrawBonusDate(ElementRec* element) {
  char text[32];
  std::snprintf(text, sizeof text, "*BD%d/%d", gScenario.bonusMonth, gScenario.bonusYear);
  DrawStateButton(element, text);
  return 0;
}

i32 CreateScenarioScreenEditBonusDate(ElementRec* element) {
  // Cancel answers 65535, whose low byte has always been stored.
  const u16 month = AskForNumber("Enter new bonus MONTH");
  if (IsBonusMonthAcceptedYN(month)) gScenario.bonusMonth = static_cast<u8>(month);
  // The year is asked even when the month was refused or cancelled, and the two are stored
  // independently.
  const u16 year = AskForNumber("Enter new bonus YEAR");
  if (IsBonusYearAcceptedYN(year)) gScenario.bonusYear = static_cast<u8>(year);
  EndStateButton(element);
  return 0;
}

i32 CreateScenarioScreenDrawWeatherDays(ElementRec* element) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", gScenario.startWeatherDays);
  DrawStateButton(element, text);
  return 0;
}

i32 CreateScenarioScreenEditWeatherDays(ElementRec* element) {
  char current[16];
  std::snprintf(current, sizeof current, "%d", gScenario.startWeatherDays);
  const i32* answer = static_cast<const i32*>(DlgIn("Days left of starting weather.", kDlgInNumber, current));
  // A null answer or a number outside 0 to 255 leaves the old days in place.
  if (answer != nullptr && IsWeatherDaysAcceptedYN(*answer)) gScenario.startWeatherDays = static_cast<u8>(*answer);
  EndStateButton(element);
  return 0;
}

i32 CreateScenarioScreenDrawCoreLimit(ElementRec* element) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", gScenario.coreLimit[SideOf(element)]);
  DrawStateButton(element, text);
  return 0;
}

i32 CreateScenarioScreenEditCoreLimit(ElementRec* element) {
  // False edits the ordinary core limit, with the naval one counting against it; the naval handler
  // passes true and swaps the roles.
  EditCoreLimitOf(element, false);
  return 0;
}

i32 CreateScenarioScreenDrawNavalCoreLimit(ElementRec* element) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", gScenario.navalCoreLimit[SideOf(element)]);
  DrawStateButton(element, text);
  return 0;
}

i32 CreateScenarioScreenEditNavalCoreLimit(ElementRec* element) {
  EditCoreLimitOf(element, true);
  return 0;
}
