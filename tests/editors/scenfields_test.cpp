/*
 * Checks the create-scenario screen by clicking and typing into its elements and then reading the
 * scenario and player globals behind them. Most tests run tables of cases in which a case may rely
 * on the values left by the one before, so their order matters. The rules for dates and limits are
 * also called directly, without the screen. The debug fixture opens the same screen with debug
 * mode on, which adds the bottom line's fields, and queues its whole input before the screen runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "createscen_fixture.h"
#include "editors/scendate.h"
#include "editors/scenfields.h"
#include "engine/equip.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "world/equipavail.h"
#include "world/scenario_state.h"
#include "world/units.h"

namespace {

using createscenfix::CreateScenTest;

// A mark stays set from one case to the next, so all are cleared first and a mark found afterwards
// comes from the field just typed into.
void ClearMarks() {
  for (u32 k = 0; k < gCreateScenScreenCount; ++k) gCreateScenScreen[k].changed = 0;
}

// One entry typed into one field. The state is prepared by a function and the value read through
// another, because both must happen while the case runs and not while the table is built.
struct FieldCase {
  const char* what;
  i16 id;
  std::function<void()> before;  // the state the field is typed into
  const char* typed;
  bool escape;
  std::function<u32()> field;
  // Compared only when the entry is stored; a refused one is compared with the value read before
  // typing.
  u32 expected;
  i16 marker;  // set on success; 0 when the field has none
  bool stored;
};

TEST_F(CreateScenTest, TypedNumbersAreStoredByTheirFieldsRules) {
  auto none = [] {};
  // The same element writes to different fields depending on the kind shown: 19 sets the loss
  // limit for kind 0 and the minimum units for kind 2. Reinforcements must stay below the
  // auxiliary room, so with no slots even 0 is refused. The two turn length fields are read as
  // turns per day times 100 plus days per turn, so 200 proves both that 2 was stored and that the
  // other field was cleared.
  const FieldCase cases[] = {
      {"axis prestige", 5, none, "1500", false, [] { return +gScenario.startPrestige[0]; }, 1500, 4, true},
      {"allied prestige, four digits", 7, none, "99999", false, [] { return +gScenario.startPrestige[1]; }, 9999, 6,
       true},
      {"prestige, Escape", 5, none, "77", true, [] { return +gScenario.startPrestige[0]; }, 1500, 4, false},
      {"reinforcements below the auxiliary room", 9, [] { gPlayers[0].auxSlots = 100; }, "19", false,
       [] { return +gScenario.reinforcements[0]; }, 19, 8, true},
      {"reinforcements filling the auxiliary room", 9, [] { gPlayers[0].auxSlots = 100; }, "20", false,
       [] { return +gScenario.reinforcements[0]; }, 19, 8, false},
      {"no reinforcements", 11, [] { gPlayers[1].auxSlots = 0; }, "0", false,
       [] { return +gScenario.reinforcements[1]; }, gScenario.reinforcements[1], 10, false},
      {"sea transports", 13, [] { gTransportKindShown[0] = 0; }, "100", false,
       [] { return +gScenario.seaTransports[0]; }, 100, 12, true},
      {"too many sea transports", 13, [] { gTransportKindShown[0] = 0; }, "101", false,
       [] { return +gScenario.seaTransports[0]; }, 100, 12, false},
      {"air transports when air is shown", 16, [] { gTransportKindShown[1] = 1; }, "7", false,
       [] { return +gScenario.airTransports[1]; }, 7, 15, true},
      {"points lost, five digits", 19, [] { gVictoryKindShown[0] = 0; }, "99999", false,
       [] { return gScenario.lossLimit[0]; }, 99999, 18, true},
      {"victory hexes left", 22, [] { gVictoryKindShown[1] = 1; }, "255", false,
       [] { return +gScenario.minVictoryHexes[1]; }, 255, 21, true},
      {"victory hexes past a byte", 22, [] { gVictoryKindShown[1] = 1; }, "256", false,
       [] { return +gScenario.minVictoryHexes[1]; }, 255, 21, false},
      {"units left", 19, [] { gVictoryKindShown[0] = 2; }, "9999", false, [] { return +gScenario.minUnits[0]; },
       9999, 18, true},
      {"thirty turns", 37, [] { gTurnLengthMode = 0; }, "30", false, [] { return +gScenario.turns; }, 30, 0, true},
      {"thirty-one turns", 37, [] { gTurnLengthMode = 0; }, "31", false, [] { return +gScenario.turns; }, 30, 0,
       false},
      {"turns per day clears days per turn", 37, [] { gTurnLengthMode = 1; gScenario.daysPerTurn = 3; }, "2", false,
       [] { return gScenario.turnsPerDay * 100u + gScenario.daysPerTurn; }, 200, 0, true},
      {"turns per day past a byte", 37, [] { gTurnLengthMode = 1; }, "300", false,
       [] { return +gScenario.turnsPerDay; }, 2, 0, false},
      {"days per turn clears turns per day", 37, [] { gTurnLengthMode = 2; }, "3", false,
       [] { return gScenario.turnsPerDay * 100u + gScenario.daysPerTurn; }, 3, 0, true},
      {"days per turn past a byte", 37, [] { gTurnLengthMode = 2; }, "1000", false,
       [] { return +gScenario.daysPerTurn; }, 3, 0, false},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMarks();
    c.before();
    // Read after the preparation, which may change the field itself: the turns per day case sets
    // daysPerTurn to 3 first.
    const u32 old = c.field();
    ASSERT_TRUE(TypeInto(Scen(c.id), c.typed, c.escape));
    EXPECT_EQ(c.field(), c.stored ? c.expected : old);
    if (c.stored) {
      EXPECT_EQ(c.field(), c.expected);
    }
    if (c.marker != 0) {
      // The element's value is its side, 0 or 1. The side becomes current even when the entry is
      // refused or left with Escape.
      EXPECT_EQ(gCurrentPlayer, static_cast<u8>(Scen(c.id).value)) << "the field's side is the edited one";
    }
    if (c.marker != 0) {
      EXPECT_EQ(Scen(c.marker).changed, c.stored ? 1 : 0);
    }
  }
  // The cases leave other kinds and another turn length mode selected in these globals, so they
  // are put back to the first choice.
  gTransportKindShown[1] = 0;
  gVictoryKindShown[0] = gVictoryKindShown[1] = 0;
  gTurnLengthMode = 0;
}

TEST_F(CreateScenTest, TheTransportAndVictoryFieldsShowWhatTheirSelectorChose) {
  gCurrentPlayer = 0;
  ASSERT_TRUE(Click(Scen(17)));
  EXPECT_EQ(gCurrentPlayer, 1u) << "a side's selector makes it the edited side";
  EXPECT_EQ(gTransportKindShown[1], 1u);
  ASSERT_TRUE(Click(Scen(17)));
  EXPECT_EQ(gTransportKindShown[1], 0u);
  // Three kinds in a ring starting from 0, so the third click is back at 0. Their help texts are
  // 27, 28 and 29.
  for (u32 expected : {1u, 2u, 0u}) {
    ASSERT_TRUE(Click(Scen(20)));
    EXPECT_EQ(gVictoryKindShown[0], expected);
    EXPECT_STREQ(gHotText, gTempText[27 + expected]) << "the help line follows at once";
  }
}

// A selector and the values it must show after successive clicks. Without a helpName the help line
// is the bare text; with one, the name of the current value follows in brackets.
struct SelectorCase {
  i16 id;
  std::function<u32()> value;
  std::vector<u32> steps;
  u32 helpText;  // 0: no help text to check
  std::function<const char*()> helpName;
};

TEST_F(CreateScenTest, SelectorsStepTheirValuesAndTheHelpLine) {
  gScenario.startWeather = 1;  // set elsewhere: the selector still goes on to 2
  gScenario.startGround = 0;
  gScenario.climate = 6;
  gScenario.firstPlayer = 0;
  gScenario.facing = 0;
  gTurnLengthMode = 0;
  gPlayers[1].stance = 0;
  // The starting weather never stops at 1: from 3 it goes to 0 and from there straight to 2.
  // Climate has eight values, so 7 is followed by 0.
  const SelectorCase cases[] = {
      {35, [] { return +gScenario.startWeather; }, {2, 3, 0, 2}, 34,
       [] { return static_cast<const char*>(gWeatherNames[gScenario.startWeather]); }},
      {73, [] { return +gScenario.startGround; }, {1, 2, 0}, 20,
       [] { return static_cast<const char*>(gGroundConditionNames[gScenario.startGround]); }},
      {40, [] { return +gScenario.climate; }, {7, 0, 1}, 39,
       [] { return static_cast<const char*>(gClimateNames[gScenario.climate]); }},
      {36, [] { return gTurnLengthMode; }, {1, 2, 0}, 0, nullptr},
      {39, [] { return +gScenario.firstPlayer; }, {1, 0}, 38, nullptr},
      {71, [] { return +gScenario.facing; }, {1, 0}, 0, nullptr},
      {33, [] { return +gPlayers[1].stance; }, {1, 0, 1}, 32, nullptr},
  };
  for (const SelectorCase& c : cases) {
    for (u32 expected : c.steps) {
      SCOPED_TRACE(testing::Message() << "element " << c.id << " to " << expected);
      ASSERT_TRUE(Click(Scen(c.id)));
      EXPECT_EQ(c.value(), expected);
      // An empty function counts as false, which sends the plain selectors to the next branch.
      // Element 36 has a help text for each mode, 35 to 37, and the facing selector's help line is
      // not checked.
      if (c.helpName) {
        EXPECT_EQ(std::string(gHotText), std::string(gTempText[c.helpText]) + " (" + c.helpName() + ")");
      } else if (c.helpText != 0) {
        EXPECT_STREQ(gHotText, gTempText[c.helpText]);
      } else if (c.id == 36) {
        EXPECT_STREQ(gHotText, gTempText[35 + gTurnLengthMode]);
      }
    }
  }
  EXPECT_EQ(Scen(36).state, 0);
  EXPECT_EQ(Scen(kCreateScenStanceMarker[1]).changed, 1);
  gTurnLengthMode = 0;
}

TEST(CreateScenDateTest, WheelRulesStepTheDate) {
  struct Case {
    const char* what;
    // The arguments are the day, the length of the month and whether the wheel turns down.
    u32 (*rule)(u32, u32, bool);
    u32 from, length;
    bool down;
    u32 to;
  };
  // Tens up adds 10 but stops at the month's end, so 25 becomes 31 and not 35; from the end it
  // starts over at 10. Tens down takes 10 off a day above 10, and any day up to 10 goes to 20.
  // Units step by one and wrap between 1 and the month's length, and a day of 0 going down lands
  // on the last day.
  const Case cases[] = {
      {"tens 5 up", &StepDayTensRule, 5, 31, false, 15},    {"tens 25 up to the end", &StepDayTensRule, 25, 31, false, 31},
      {"tens at 31 up", &StepDayTensRule, 31, 31, false, 10}, {"tens 20 up", &StepDayTensRule, 20, 31, false, 30},
      {"tens 30 up", &StepDayTensRule, 30, 31, false, 31},  {"tens 25 up, February", &StepDayTensRule, 25, 28, false, 28},
      {"tens 28 up, February", &StepDayTensRule, 28, 28, false, 10}, {"tens 15 down", &StepDayTensRule, 15, 31, true, 5},
      {"tens 10 down", &StepDayTensRule, 10, 31, true, 20}, {"tens 3 down", &StepDayTensRule, 3, 31, true, 20},
      {"units at the end up", &StepDayUnitsRule, 30, 30, false, 1}, {"units 1 down", &StepDayUnitsRule, 1, 29, true, 29},
      {"units 0 down", &StepDayUnitsRule, 0, 31, true, 31}, {"units 12 up", &StepDayUnitsRule, 12, 31, false, 13},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule(c.from, c.length, c.down), c.to) << c.what;
  struct OneCase {
    u32 (*rule)(u32, bool);
    u32 from;
    bool down;
    u32 to;
  };
  // Months wrap between 12 and 1, and years between 46 and 37.
  const OneCase steps[] = {
      {&StepMonthRule, 1, false, 2},   {&StepMonthRule, 12, false, 1}, {&StepMonthRule, 1, true, 12},
      {&StepYearRule, 46, false, 37},  {&StepYearRule, 37, true, 46},  {&StepYearRule, 40, false, 41},
      // A year read from a file outside 1937..1946 steps in at the near end.
      {&StepYearRule, 50, false, 37},  {&StepYearRule, 20, false, 37}, {&StepYearRule, 50, true, 46},
      {&StepYearRule, 0, true, 46},    {&StepYearRule, 255, false, 37},
  };
  for (const OneCase& s : steps) EXPECT_EQ(s.rule(s.from, s.down), s.to) << s.from << (s.down ? " down" : " up");
  // The year is counted from 1900: 40 and 44 are leap years and 41 is not.
  EXPECT_EQ(DaysInScenarioMonth(2, 40), 29u);
  EXPECT_EQ(DaysInScenarioMonth(2, 44), 29u);
  EXPECT_EQ(DaysInScenarioMonth(2, 41), 28u);
  EXPECT_EQ(DaysInScenarioMonth(4, 41), 30u);
}

TEST_F(CreateScenTest, TheWheelsStepTheDateAndPickTheTransportsAgain) {
  struct Case {
    const char* what;
    u8 day, month, year;
    i16 id;
    bool right;
    u8 toDay, toMonth, toYear;
    // True for month and year steps, after which the transport must have been picked anew; a day
    // step leaves it alone.
    bool picks;
  };
  // A month step cuts the day to the new month's length, so 31 March becomes 30 April, or 29
  // February in 1940. A year step does not: 29 February 1940 stays on the 29th in 1941.
  const Case cases[] = {
      {"January to February", 9, 1, 41, 65, false, 9, 2, 41, true},
      {"December to January", 9, 12, 41, 65, false, 9, 1, 41, true},
      {"January back to December", 9, 1, 41, 65, true, 9, 12, 41, true},
      {"31 March to April", 31, 3, 41, 65, false, 30, 4, 41, true},
      {"31 March back to February", 31, 3, 41, 65, true, 28, 2, 41, true},
      {"31 March 1940 back to February", 31, 3, 40, 65, true, 29, 2, 40, true},
      {"29 February 1940 to 1941 keeps the day", 29, 2, 40, 70, false, 29, 2, 41, true},
      {"1937 back to 1946", 9, 2, 37, 81, true, 9, 2, 46, true},
      {"day tens up", 5, 1, 41, 66, false, 15, 1, 41, false},
      {"day tens down (right click)", 15, 1, 41, 68, true, 5, 1, 41, false},
      {"day units down (right click)", 1, 4, 41, 69, true, 30, 4, 41, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gScenario.day = c.day;
    gScenario.month = c.month;
    gScenario.year = c.year;
    // A marker value that shows whether the step picked a transport: the day cases must leave it
    // standing.
    gScenario.seaTransportEquip[0] = 0x1234;
    // Id 81 is also the month box's: the year's right-click wheel is found by its place.
    auto wheel = [&c]() -> ElementRec& {
      if (c.id == 81) return gCreateScenScreen[82];
      // Elements 68 and 69 take only the right clicks; the wheels that are seen to turn are 66 and
      // 67.
      return Scen(c.id == 68 ? 66 : c.id == 69 ? 67 : c.id);
    };
    const ElementRec& e = c.id == 81 ? gCreateScenScreen[82] : Scen(c.id);
    // Copied before the click, because the element itself changes when the wheel turns.
    const u8 wheelBefore = wheel().state;
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    const u8 button = c.right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    // The right-click halves of the day wheels lie over the left ones: press where they are.
    ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, button), Button(false, x, y, button)}));
    EXPECT_EQ(+gScenario.day, c.toDay);
    EXPECT_EQ(+gScenario.month, c.toMonth);
    EXPECT_EQ(+gScenario.year, c.toYear);
    if (c.picks)
      EXPECT_EQ(+gScenario.seaTransportEquip[0], static_cast<u16>(FindFirstBuyableEquip(0, 19)));
    else
      EXPECT_EQ(+gScenario.seaTransportEquip[0], 0x1234);
    const u8 wheelAfter = wheel().state;
    // The wheel runs through states 45 to 49 and then back to 45. It moves on by one in both
    // directions, so a right click also adds one.
    EXPECT_EQ(wheelAfter, wheelBefore == 49 ? 45 : wheelBefore + 1) << "the wheel turns";
  }
}

TEST_F(CreateScenTest, FlagClicksMakeANationTheMainOne) {
  struct Case {
    u8 count;
    i16 flagId;
    u8 expected[3];
  };
  // Flag 43 is the axis side's first slot, 44 the second and 45 the third. A click swaps its
  // nation with the one in slot 0 and leaves the others in place, so 10, 11, 12 becomes 11, 10,
  // 12.
  const Case cases[] = {
      {3, 44, {11, 10, 12}},  // the second flag: swapped with the main nation
      {3, 43, {10, 11, 12}},  // the first: nothing
      {2, 45, {10, 11, 12}},  // an empty slot: nothing
      {3, 52, {10, 11, 12}},  // the allied side's third flag leaves the axis alone
  };
  for (const Case& c : cases) {
    // Filled again for each case, since a swap changes the order. With a count of 2 the third slot
    // still holds 12, which must not be taken for a nation.
    for (u32 k = 0; k < 3; ++k) gScenario.nations[k][0] = static_cast<u8>(10 + k);
    gScenario.nationCount[0] = c.count;
    ASSERT_TRUE(Click(Scen(c.flagId)));
    for (u32 k = 0; k < 3; ++k) EXPECT_EQ(+gScenario.nations[k][0], c.expected[k]) << c.flagId << " slot " << k;
  }
}

TEST_F(CreateScenTest, TheCandidatesAreTheFourLowestBuyableIds) {
  gCurrentPlayer = 0;
  CollectSeaTransportChoices();
  // A copy, because the second collection below overwrites the array.
  std::vector<u16> expected(gSeaTransportChoices, gSeaTransportChoices + gSeaTransportChoiceCount);
  ASSERT_FALSE(expected.empty()) << "the demo side buys a sea transport";
  // With fewer than four found, the list can only fill up from the models added below.
  ASSERT_LT(expected.size(), 4u);
  // Five more models of the first one, after every other type.
  const u16 savedCount = gEquipCount;
  ASSERT_LE(savedCount + 5u, kEquipCapacity);
  // Copies of a model that this side can buy are buyable too, and their ids lie above all existing
  // ones. The expected list so stays in rising order, and only its first four entries are
  // compared.
  for (u16 k = 0; k < 5; ++k) {
    gEquipment[savedCount + k] = gEquipment[expected[0]];
    expected.push_back(static_cast<u16>(savedCount + k));
  }
  gEquipCount = static_cast<u16>(savedCount + 5);
  CollectSeaTransportChoices();
  // Put back before the next assertion, which would leave the test on failure and keep the extra
  // models in the table for later tests.
  gEquipCount = savedCount;
  ASSERT_EQ(gSeaTransportChoiceCount, 4);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(gSeaTransportChoices[i], expected[i]) << i;
}

TEST_F(CreateScenTest, DebugRulesRefuseWhatTheirBytesCannotHold) {
  struct Case {
    const char* what;
    bool (*rule)(i32);
    i32 n;
    bool accepted;
  };
  const Case cases[] = {
      {"weather days 255", &IsWeatherDaysAcceptedYN, 255, true},
      {"weather days 256", &IsWeatherDaysAcceptedYN, 256, false},
      {"prestige 19999", &IsPrestigeAcceptedYN, 19999, true},
      {"prestige 20000", &IsPrestigeAcceptedYN, 20000, false},
      {"transports 100", &IsTransportCountAcceptedYN, 100, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule(c.n), c.accepted) << c.what;
  // The flag tells which limit is being replaced, and the other one is added to the new number.
  // With a naval limit of 40 the core limit may be 40 but not 41; with a core limit of 30 the
  // naval one may be 50 but not 51.
  gScenario.coreLimit[0] = 30;
  gScenario.navalCoreLimit[0] = 40;
  EXPECT_TRUE(IsCoreLimitAcceptedYN(0, false, 40)) << "40 + 40 is the most core slots";
  EXPECT_FALSE(IsCoreLimitAcceptedYN(0, false, 41));
  EXPECT_TRUE(IsCoreLimitAcceptedYN(0, true, 50));
  EXPECT_FALSE(IsCoreLimitAcceptedYN(0, true, 51));
  // The low byte of 300 is 44, and 30 + 44 = 74 would pass, so the rule has to compare the whole
  // number.
  EXPECT_FALSE(IsCoreLimitAcceptedYN(0, true, 300)) << "not cut to a byte";
  EXPECT_TRUE(IsBonusMonthAcceptedYN(12));
  EXPECT_FALSE(IsBonusMonthAcceptedYN(13));
  // 65535 is what a cancelled prompt returns, and its low byte is the 255 that gets stored.
  EXPECT_TRUE(IsBonusMonthAcceptedYN(65535)) << "a cancel keeps storing 255";
  EXPECT_TRUE(IsBonusYearAcceptedYN(255));
  EXPECT_FALSE(IsBonusYearAcceptedYN(256));
}

// The screen defined in debug mode: the bottom line's fields.
class CreateScenDebugTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A failed assertion in the base class only returns from the base SetUp, so without this check
    // the rest would run on a program that did not start.
    if (HasFatalFailure()) return;
    // Must be on before the click that opens the editor, as the debug fields are part of the
    // screen from the start.
    gDebugMode = 1;
    ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuEditorId)));
    ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  }
  static ElementRec& Nth(u32 index) { return gCreateScenScreen[index]; }
  // The click opens a prompt that reads its own input, so the click, the backspaces, the digits
  // and Enter are all queued before the program runs. Six backspaces clear any number of up to six
  // digits.
  bool TypeInto(const ElementRec& e, const char* text) {
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    std::vector<SDL_Event> events = {Motion(x, y), Button(true, x, y), Button(false, x, y)};
    // The box starts with the current number: clear it first.
    for (int k = 0; k < 6; ++k) events.push_back(Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    for (const char* c = text; *c != '\0'; ++c) events.push_back(Typed(*c));
    events.push_back(Key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    // SDL_PushEvent returns 1 when the event was queued, so a dropped key shows up here and not as
    // a wrong value later.
    for (SDL_Event& ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    return Run({});
  }
};

TEST_F(CreateScenDebugTest, TheDebugLineHasItsFieldsAndCaptions) {
  EXPECT_EQ(gCreateScenScreenCount, kCreateScenDebugElements);
  ASSERT_NE(Nth(86).text, nullptr);
  EXPECT_STREQ(Nth(86).text, "*WeatherTurns");
  EXPECT_STREQ(Nth(87).text, "*Max Core");
  EXPECT_EQ(Nth(87).textColour, 151);
  struct Case {
    const char* what;
    u32 index;
    const char* typed;
    std::function<u32()> field;
    u32 expected;
  };
  gScenario.coreLimit[0] = 20;
  gScenario.navalCoreLimit[0] = 10;
  gScenario.startWeatherDays = 4;
  // The order matters because both limits share 80 slots. 60 fits beside a naval limit of 10,
  // while 71 would make 81 and leaves 60 in place. Then a naval limit of 20 fills the 80 exactly.
  // The days are held in a byte, so 300 leaves 200.
  const Case cases[] = {
      {"core limit", 88, "60", [] { return +gScenario.coreLimit[0]; }, 60},
      {"core limit past the core slots", 88, "71", [] { return +gScenario.coreLimit[0]; }, 60},
      {"naval core limit", 89, "20", [] { return +gScenario.navalCoreLimit[0]; }, 20},
      {"days of starting weather", 85, "200", [] { return +gScenario.startWeatherDays; }, 200},
      {"days of starting weather past a byte", 85, "300", [] { return +gScenario.startWeatherDays; }, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(TypeInto(Nth(c.index), c.typed));
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(Nth(c.index).state, 2) << "the button is up again";
  }
  EXPECT_EQ(+gPlayers[0].coreSlots, 80) << "the two limits make the core slots";
}

TEST_F(CreateScenDebugTest, TheBonusDateTakesTwoPromptsAnswers) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> keys;
    u8 month, year;
  };
  // Turns a string into the key events that type it, without the closing Enter.
  auto typed = [](const std::string& text) {
    std::vector<SDL_Event> out;
    for (char c : text) out.push_back(Typed(c));
    return out;
  };
  // The first list is taken by value, so it can be extended and returned without touching the
  // caller's.
  auto join = [](std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const SDL_Event enter = Key(SDLK_RETURN, SDL_SCANCODE_RETURN), escape = Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  // The cases share the stored date. A month of 13 and a year of 300 are both refused and leave
  // July 1944, and the year is still asked after the bad month. Cancelling is no refusal: it
  // stores 255 in both fields.
  const Case cases[] = {
      {"July 1944", join(join(typed("7"), {enter}), join(typed("44"), {enter})), 7, 44},
      {"a thirteenth month and a year past a byte", join(join(typed("13"), {enter}), join(typed("300"), {enter})), 7,
       44},
      {"both cancelled", {escape, escape}, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementRec& e = Nth(84);
    const i32 x = e.x + e.w / 2, y = e.y + e.h / 2;
    // One click brings up the month prompt and then the year prompt, so the answers to both are
    // queued right behind it.
    std::vector<SDL_Event> events = {Motion(x, y), Button(true, x, y), Button(false, x, y)};
    events.insert(events.end(), c.keys.begin(), c.keys.end());
    for (SDL_Event& ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    ASSERT_TRUE(Run({}));
    EXPECT_EQ(+gScenario.bonusMonth, c.month);
    EXPECT_EQ(+gScenario.bonusYear, c.year);
    EXPECT_EQ(Nth(84).state, 2);
  }
}

}  // namespace

namespace {

TEST_F(CreateScenTest, EachSideCanBuyTransportsInNovember1943) {
  // What a side can buy depends on the scenario's date, so the date is set before any search.
  gScenario.month = 11;
  gScenario.day = 1;
  gScenario.year = 43;
  for (u32 side = 0; side < 2; ++side) {
    // The search returns -1 when the side can buy nothing of the class at this date.
    EXPECT_NE(FindFirstBuyableEquip(side, 19), -1) << "sea, side " << side;
    EXPECT_NE(FindFirstBuyableEquip(side, 18), -1) << "air, side " << side;
    // The collectors take the side from this global, unlike the search above, which is given it as
    // an argument.
    gCurrentPlayer = static_cast<u8>(side);
    CollectSeaTransportChoices();
    CollectAirTransportChoices();
    EXPECT_GT(gSeaTransportChoiceCount, 0) << side;
    EXPECT_GT(gAirTransportChoiceCount, 0) << side;
  }
}

}  // namespace
