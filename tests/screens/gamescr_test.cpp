// The main game screen on the demo scenario: both forms, selection, the refund of a waiting
// purchase, the status line and the hidden corner.
#include <gtest/gtest.h>

#include <string>

#include "engine/texts.h"
#include "engine/vfx.h"
#include "game_screen_fixture.h"
#include "screens/panels.h"
#include "screens/purchase_state.h"
#include "world/scenario_state.h"

namespace {

using gamescreenfix::GameScreenTest;

// Checks that Space switches the one screen table between its long and short form and that the map
// element is resized in place, so the pointer taken at the start serves throughout.
TEST_F(GameScreenTest, BothFormsShowTheMapWithTheirElementCounts) {
  ElementRec* map = Map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, 46u);
  // The element spans x 63 to 575, since 63 + 513 = 576 is the first column past it. The view
  // below is wider: it runs the full 640 columns even while the side bars are shown.
  EXPECT_EQ(map->x, 63);
  EXPECT_EQ(map->w, 513);
  EXPECT_EQ(gFullScreenMap, 0);
  for (const ViewportRec& v : {map->view, gMapElementView}) {
    EXPECT_EQ(v.x0, 0);
    EXPECT_EQ(v.y0, 68);
    EXPECT_EQ(v.x1, 639);
    EXPECT_EQ(v.y1, 479);
  }
  // The map is drawn under the panels: some pixels in the map area and in each panel.
  auto paintedIn = [](i32 x0, i32 y0, i32 x1, i32 y1) {
    // The upper bounds are exclusive, and colour 0 counts as unpainted.
    u32 n = 0;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x) n += FramePixel(x, y) != 0 ? 1 : 0;
    return n;
  };
  // The area is 513 by 412, or 211356 pixels, so the limit asks for a little under half of it to
  // be painted.
  EXPECT_GT(paintedIn(63, 68, 576, 480), 100000u);
  // The five panels join without a gap: 0 + 62 = 62, 62 + 237 = 299, 299 + 42 = 341, 341 + 237 =
  // 578 and 578 + 62 = 640.
  for (auto [x0, w] : {std::pair{0, 62}, std::pair{62, 237}, std::pair{299, 42}, std::pair{341, 237}, std::pair{578, 62}})
    EXPECT_GT(paintedIn(x0, 0, x0 + w, 56), 0u) << "panel at " << x0;

  ASSERT_TRUE(Run({Key(SDLK_SPACE, SDL_SCANCODE_SPACE), Typed(' ')}));
  EXPECT_EQ(gSideBarsOn, 0u);
  EXPECT_EQ(gFullScreenMap, 1);
  EXPECT_EQ(gSideBarsOnByPlayer[0], 0u);
  EXPECT_EQ(gCurrentScreenCount, 12u);
  EXPECT_EQ(map->x, 0);
  EXPECT_EQ(map->w, 640);
  EXPECT_GT(paintedIn(0, 68, 63, 480), 10000u) << "the map fills the former side bars";
  ASSERT_TRUE(Run({Key(SDLK_SPACE, SDL_SCANCODE_SPACE), Typed(' ')}));
  EXPECT_EQ(gCurrentScreenCount, 46u);
  EXPECT_EQ(map->x, 63);
}

// After the selection globals, the test looks at the picture: it draws the mark alone on a blank
// canvas and uses its pixels as a mask over the real screen, once while selected and once after
// the right click.
TEST_F(GameScreenTest, AClickSelectsAnOwnUnitAndMarksItsHexARightClickDeselects) {
  UnitRec* unit = FirstUnitOf(0);
  ASSERT_NE(unit, nullptr);
  const auto [x, y] = HexCentre(unit->x, unit->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y)}));
  ASSERT_EQ(gSelectedUnit, unit);
  EXPECT_EQ(gUnitButtonsShown, 1);
  EXPECT_EQ(gSelectedUnitHexX, u16{unit->x});
  EXPECT_EQ(gSelectedUnitHexY, u16{unit->y});
  EXPECT_EQ(gCycleUnit, unit);

  // The selection mark: hexsides.shp frame 1 drawn at the hex's reference point.
  std::vector<u8> pixels(640 * 480, 0);
  // Width and height are given as the last column and row, 639 and 479, just as in the viewport.
  BitmapRec bitmap{pixels.data(), 639, 479};
  ViewportRec canvas{&bitmap, 0, 0, 639, 479};
  i32 rx = 0, ry = 0;
  gShownMap = gMap;
  HexReferencePoint(unit->x, unit->y, 0, &rx, &ry);
  // The reference point is relative to the map's view, so the view's corner is added to reach
  // screen coordinates.
  BlitShape(&canvas, gHexSideShapes, 1, Map()->view.x0 + rx, Map()->view.y0 + ry);
  u32 markPixels = 0, shown = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    ++markPixels;
    // Both buffers are 640 bytes a row, so the same index means the same pixel.
    shown += gScreenBitmap.pixels[i] == pixels[i] ? 1 : 0;
  }
  ASSERT_GT(markPixels, 50u);
  // A majority is enough, because other drawing may cover part of the mark.
  EXPECT_GT(shown, markPixels / 2) << "the mark shows around the unit";

  ASSERT_TRUE(Run({Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gUnitButtonsShown, 0);
  u32 stillShown = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) stillShown += pixels[i] != 0 && gScreenBitmap.pixels[i] == pixels[i];
  // Some pixels of the map can match the mark's colour by chance, so the count has to fall but
  // need not reach zero.
  EXPECT_LT(stillShown, shown) << "the mark is gone";
}

// Calls the click handler directly with the pointer globals set, one refusal at a time: an enemy,
// a unit that is done, then a computer player's turn.
TEST_F(GameScreenTest, ClicksOnEnemiesAndDoneUnitsSelectNothing) {
  UnitRec* enemy = FirstUnitOf(1);
  ASSERT_NE(enemy, nullptr);
  gShownMap = gMap;
  gMouseX = HexCentre(enemy->x, enemy->y).first;
  gMouseY = HexCentre(enemy->x, enemy->y).second;
  GameMapLeftClick(Map());
  EXPECT_EQ(gSelectedUnit, nullptr);
  UnitRec* own = FirstUnitOf(0);
  own->done = 1;
  std::tie(gMouseX, gMouseY) = HexCentre(own->x, own->y);
  GameMapLeftClick(Map());
  EXPECT_EQ(gSelectedUnit, nullptr);
  // The unit is made ready again so that the computer flag is the one thing left to refuse the
  // click.
  own->done = 0;
  gPlayers[0].computer = 1;
  GameMapLeftClick(Map());
  EXPECT_EQ(gSelectedUnit, nullptr) << "a computer player's turn";
}

TEST_F(GameScreenTest, ARightClickGivesBackAWaitingPurchaseAndEmptiesItsSlot) {
  // A purchase waiting to be placed is built by hand: a unit with strength and equipment, off the
  // map, at the unplaced position and with its price noted.
  UnitRec* bought = &gUnits[150][0];
  *bought = UnitRec{};
  bought->strength = 10;
  bought->equip = FirstUnitOf(0)->equip;
  bought->offMap = 1;
  bought->x = kUnplacedPos;
  bought->y = kUnplacedPos;
  gPurchasedUnit = bought;
  gPurchasedUnitPrice = 120;
  // The click falls on a hex where an own unit stands, and the refund still happens.
  const auto [x, y] = HexCentre(FirstUnitOf(0)->x, FirstUnitOf(0)->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gPurchasedUnit, nullptr);
  EXPECT_EQ(gPurchasedUnitPrice, 0);
  // Strength 0 frees the slot, and the position changes from the unplaced mark to the destroyed
  // one.
  EXPECT_EQ(+bought->strength, 0);
  EXPECT_EQ(u16{bought->x}, kDestroyedPos);
  EXPECT_EQ(u16{bought->y}, kDestroyedPos);
}

TEST_F(GameScreenTest, TheStatusLineDescribesTheHexUnderThePointer) {
  // Find the map's first named city, port and airfield.
  auto find = [](u8 terrain) -> std::pair<u16, u16> {
    // The scan goes row by row from the top and stops at the first match. If no hex has the
    // terrain, the pair 0xFFFF, 0xFFFF comes back, which the assertions below catch.
    for (u16 y = 0; y < gMap.height; ++y)
      for (u16 x = 0; x < gMap.width; ++x)
        if (GetHex(x, y)->terrain == terrain) return {x, y};
    return {0xFFFF, 0xFFFF};
  };
  const auto [cx, cy] = find(kTerrainCity);
  const auto [px, py] = find(kTerrainPort);
  const auto [ax, ay] = find(kTerrainAirfield);
  ASSERT_NE(cx, 0xFFFF);
  ASSERT_NE(px, 0xFFFF);
  ASSERT_NE(ax, 0xFFFF);
  // Transport counts of 3 and 2 are set so that the airfield and port lines have known numbers to
  // show.
  gScenario.airTransports[0] = 3;
  gScenario.seaTransports[0] = 2;
  // Without a place name, the airfield's line has to fall back on the name of its terrain.
  GetHex(ax, ay)->name = kNoPlaceName;
  const HexRec city = *GetHex(cx, cy);
  auto nation = [](const HexRec& h) { return std::string(gBigNationNames[h.nation]); };
  struct Case {
    u16 x, y;
    std::string want;
  };
  const std::string air = gTempText[222], sea = gTempText[223], vp = gTempText[287];
  // The expected lines are put together from the loaded map and texts. A city with victory value 5
  // shows ten times that, 50, then its column, row and nation; the airfield and the port show
  // their transports instead of points.
  const Case cases[] = {
      {cx, cy,
       std::string(GetPlaceName(city.name)) + "  (" + std::to_string(10 * city.victoryValue) + " " + vp + ")  (" +
           std::to_string(cx) + "," + std::to_string(cy) + ") " + nation(city)},
      {ax, ay,
       std::string(gTerrainNames[kTerrainAirfield]) + ", 3 " + air + "  (" + std::to_string(ax) + "," +
           std::to_string(ay) + ") " + nation(*GetHex(ax, ay))},
      {px, py,
       std::string(GetPlaceName(GetHex(px, py)->name)) + "  2 " + sea + "  (" + std::to_string(px) + "," + std::to_string(py) + ") " + nation(*GetHex(px, py))},
  };
  for (const Case& c : cases) {
    if (GetHex(c.x, c.y)->victoryValue != 0 && c.x == px) continue;  // a port that is also a victory hex
    std::tie(gMouseX, gMouseY) = HexCentre(c.x, c.y);
    // The panel takes the hex from the pointer globals and leaves its line in gHotText, so no
    // events are needed.
    DrawStatusPanel(Map());
    EXPECT_EQ(std::string(gHotText), c.want);
  }
  // A button's held text stays while the pointer is off the map.
  const ElementRec& replay = gMainGameScreen[10];
  ASSERT_TRUE(Run({Motion(replay.x + 5, replay.y + 5)}));
  EXPECT_STREQ(gHotText, gTempText[274]);
  EXPECT_EQ(gStatusTextHeld, 1u);
  // Moving 60 pixels down takes the pointer off the button, and the hold on the text ends.
  ASSERT_TRUE(Run({Motion(replay.x + 5, replay.y + 60)}));
  EXPECT_EQ(gStatusTextHeld, 0u);
}

TEST_F(GameScreenTest, TheNightByteOfTheTurnNamesNightWhateverItsValue) {
  char report[512];
  for (u8 night : {u8{0}, u8{1}, u8{7}, u8{255}}) {
    gGameTurn = 2;
    // The night table is indexed by the turn, so entry 2 belongs to the turn set just above.
    gScenario.night[2] = night;
    FormWeatherReport(report, sizeof report);
    const std::string want = gDayNightText[night != 0 ? 1 : 0];
    // Only the start of the report is compared, as the weather text follows the word for day or
    // night.
    EXPECT_EQ(std::string(report).substr(0, want.size()), want) << int(night);
  }
  gGameTurn = 200;  // past the turn table: day
  FormWeatherReport(report, sizeof report);
  EXPECT_EQ(std::string(report).substr(0, std::strlen(gDayNightText[0])), gDayNightText[0]);
}

}  // namespace

namespace {

// Each read advances this clock by a millisecond, so the film's timed waits end without real time
// passing.
u32 gCornerClock = 20000;
u32 CornerClock() { return gCornerClock++; }

// Enters queued for the message boxes a call shows; the number of them it took.
template <typename F>
u32 BoxesShownBy(F call) {
  // Each box uses up one Enter, so a call that shows one box leaves two of the three and the
  // result is 3 - 2 = 1. The count is good for at most three boxes.
  constexpr u32 kSpare = 3;
  // Messages left from before are dispatched first, or they would be counted among the Enters that
  // remain.
  MSG msg;
  while (PeekMessage(&msg) && GetMessage(&msg)) DispatchMessage(&msg);
  for (u32 i = 0; i < kSpare; ++i) PostMessage(WM_CHAR, '\r', 0);
  call();
  u32 left = 0;
  while (PeekMessage(&msg) && GetMessage(&msg)) ++left;
  return kSpare - left;
}

TEST_F(GameScreenTest, TheHiddenCornerPlaysItsFilmAfterTwoLeftAndTwoRightClicks) {
  ElementRec* corner = &gMainGameScreen[45];
  ASSERT_EQ(corner->id, 51);
  SetTimerClock(CornerClock);
  // The frame is copied before any click, to compare with the screen once the films have played.
  std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  struct Case {
    const char* clicks;  // l left release, r right release
    u32 boxes;
  };
  // The run must be exactly two lefts and then two rights. In "lrllrr" the early right starts the
  // count over and the last four clicks complete it; in "lllrr" the third left spoils it, and in
  // "llrlrr" the left between the rights does.
  for (const Case& c : {Case{"llrr", 1}, Case{"lrr", 0}, Case{"lllrr", 0}, Case{"lrllrr", 1}, Case{"llrlrr", 0}}) {
    CornerRightClick(corner);  // any state of the counts is cleared by a stray right click...
    CornerRightClick(corner);
    CornerLeftClick(corner);   // ...and a fresh start: left, then a right that resets
    CornerRightClick(corner);
    const u32 shown = BoxesShownBy([&] {
      for (const char* k = c.clicks; *k != '\0'; ++k) (*k == 'l' ? CornerLeftClick : CornerRightClick)(corner);
    });
    EXPECT_EQ(shown, c.boxes) << c.clicks;
  }
  SetTimerClock(nullptr);
  // Whole rows are compared, 640 bytes each at one byte a pixel.
  for (i32 y : {200, 230, 259, 250, 300}) {
    EXPECT_EQ(std::memcmp(before.data() + y * 640, gScreenBitmap.pixels + y * 640, 640), 0)
        << "what the film passed over is put back, row " << y;
  }
}

}  // namespace

namespace {

// This clock stands still until the test moves it, so the remaining waits can be checked to the
// millisecond.
u32 gIdleClock = 50000;
u32 IdleClock() { return gIdleClock; }

TEST_F(GameScreenTest, AnIdleLoopOnTheGameScreenWaitsForTheNextBoxAnimation) {
  SetTimerClock(IdleClock);
  gIdleClock = 50000;
  RunIdlePass();  // the first steps only note the time
  RunIdlePass();
  gIdleClock += 30;
  // The boxes step every 100 ms; with 30 gone, 70 remain.
  EXPECT_EQ(IdleWaitMs(), 70u);
  gIdleClock += 70;
  RunIdlePass();  // both boxes step and draw
  // Both boxes have just stepped, so a full interval lies ahead.
  EXPECT_EQ(IdleWaitMs(), 100u);
  gWeatherBoxAnimOn = 0;
  gFuelBoxAnimOn = 0;
  EXPECT_EQ(IdleWaitMs(), 100u) << "nothing animates: the cap";
  // The pointer resting on the map is no work for the loop.
  const auto [x, y] = HexCentre(FirstUnitOf(0)->x, FirstUnitOf(0)->y);
  // No idle pass runs here, so the one below is the first with the pointer at rest on the map.
  ASSERT_TRUE(Run({Motion(x, y)}, 0));
  EXPECT_EQ(gHoverRepeatElement, Map());
  EXPECT_FALSE(RunIdlePass());
  SetTimerClock(nullptr);
}

}  // namespace

namespace {

int gCommandKeys = 0;
i32 CountCommandKey(ElementRec*) {
  ++gCommandKeys;
  return 0;
}

TEST_F(GameScreenTest, CommandKeysReachEveryEntryEvenWithoutTheSideBars) {
  // Entry 30 lies past the 12 elements of the short form, so a key search limited to the current
  // count would miss it.
  ElementRec& entry = gMainGameScreen[30];  // a right-column command, beyond the first twelve
  entry.onKey = CountCommandKey;
  entry.hotKey = 'Z';
  EnterForm(false);
  ASSERT_EQ(gCurrentScreenCount, gMainGameScreenCountNoBars);
  gCommandKeys = 0;
  DispatchKey('Z');
  EXPECT_EQ(gCommandKeys, 1);
  // The screen table is global, so the counting handler and its key are taken out again for later
  // tests.
  entry.onKey = nullptr;
  entry.hotKey = 0;
}

}  // namespace
