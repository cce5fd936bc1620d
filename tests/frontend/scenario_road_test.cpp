// The road from the main menu into a stock scenario, scripted through the window system.
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "engine/dlgin.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "frontend/audio.h"
#include "platform/timers.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "frontend/startplay.h"
#include "palette.h"
#include "program_fixture.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "sound/music.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/scenfile.h"
#include "world/hotseat.h"
#include "world/endstate.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"
#include "world/units_state.h"

namespace {

constexpr u16 kGuadalcanalRow = 2;

// What the program showed inside the start's waits, read from the clock those waits poll: the
// frame once the turn picture stood, and the password box once it held three characters.
struct Seen {
  std::vector<u8> picture;
  u32 typed = 0;
  // The three widths start out different, so if the password box is never seen the comparison of
  // shown text and stars fails instead of passing on equal defaults.
  i32 shownWidth = -1, starsWidth = -2, lettersWidth = -3;
};
Seen gSeen;
// Moved on by being read, not by the test, so a wait that polls the time comes to its end by
// itself.
u32 gClock = 100000;

u32 WatchingClock() {
  // The copy is taken once, at the first poll where the turn picture is up, the password is not
  // yet asked for and no redraw is pending. Taken earlier, it could hold a half-drawn or older
  // frame.
  if (gSeen.picture.empty() && gCurrentScreen == gTurnArtScreen && gHotSeatPasswordAsked == 0 && gRedrawNeeded == 0)
    gSeen.picture.assign(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  // All three measurements are made in the same poll, while the box still holds its text. The
  // number typed doubles as the mark that this has been done.
  if (gHotSeatPasswordAsked != 0 && gInputLength == 3 && gSeen.typed == 0) {
    gSeen.typed = gInputLength;
    gSeen.shownWidth = gInputPixelWidth;
    gSeen.starsWidth = GetTextWidth("***");
    gSeen.lettersWidth = GetTextWidth("abc");
  }
  // One millisecond passes per call, so time stands still unless something asks for it.
  return ++gClock;
}

class ScenarioRoadTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    // With the list top at 0, line k of the list shows row k. PickGuadalcanalWith relies on that
    // when it clicks the line numbered like its row.
    gPickScenListTop = 0;
    gPickScenSelectedRow = 0;
    programfix::ProgramTest::SetUp();
  }
  void TearDown() override {
    gHotSeatOn = 0;
    programfix::ProgramTest::TearDown();
  }
  // Main menu, scenario button, guadcnl's list line, then the pick screen's button with that id.
  void PickGuadalcanalWith(i16 buttonId) {
    ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuScenarioId)));
    ASSERT_EQ(gCurrentScreen, gPickScenScreen);
    ASSERT_TRUE(Click(ElementOf(gPickScenScreen, gPickScenScreenCount, kPickScenFirstLineId + kGuadalcanalRow)));
    EXPECT_EQ(gPickScenSelectedRow, kGuadalcanalRow);
    ASSERT_TRUE(Click(ElementOf(gPickScenScreen, gPickScenScreenCount, buttonId)));
    ASSERT_EQ(gCurrentScreen, gOptionScreen);
  }
  // The options' Start and a click through the first turn's picture.
  void StartPlay() { ASSERT_TRUE(ClickAndOpenTheTurn(ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId))); }
};

TEST_F(ScenarioRoadTest, StartThenStartOpensTheGameScreenOnTheChosenScenario) {
  PickGuadalcanalWith(kPickScenStartId);
  StartPlay();
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  // The game screen has two forms, with and without side bars, and the preference decides how many
  // elements are in use.
  EXPECT_EQ(gCurrentScreenCount, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
  EXPECT_EQ(gScenarioNumber, kGuadalcanalRow);
  EXPECT_EQ(gMap.width, 30);
  EXPECT_EQ(+gPlayers[0].computer, 0u);
  EXPECT_EQ(+gPlayers[1].computer, 1u);

  // What the screen shows of the map is the map view's own drawing of it.
  const u16 cols[] = {static_cast<u16>(gMap.viewX + 1), static_cast<u16>(gMap.viewX + 2),
                      static_cast<u16>(gMap.viewX + 3), static_cast<u16>(gMap.viewX + 4)};
  // One row and column in from the view's corner, so the sampled hexes are not the ones at its
  // very edge.
  const u16 row = static_cast<u16>(gMap.viewY + 1);
  std::vector<u8> shown;
  for (u16 col : cols) {
    const auto [x, y] = HexCentre(col, row);
    shown.push_back(FramePixel(x, y));
  }
  // The pixels were read before this, because the frame is now cleared and drawn again by the map
  // view alone. A match shows that nothing else had been painted over those hexes.
  FillViewport(&gScreenView, 0);
  GameMapDraw(GetGameMapElement());
  for (u32 k = 0; k < std::size(cols); ++k) {
    const auto [x, y] = HexCentre(cols[k], row);
    EXPECT_EQ(shown[k], FramePixel(x, y)) << "hex " << cols[k] << ", " << row;
    // Colour 0 is what the clearing left, so without this check two black samples would agree and
    // prove nothing.
    EXPECT_NE(shown[k], 0) << "hex " << cols[k] << " is drawn";
  }
}

TEST_F(ScenarioRoadTest, TheHotSeatRoadOpensOnTheTurnPictureAndAMaskedPassword) {
  PickGuadalcanalWith(kPickScenHotSeatId);
  const ElementRec& start = ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId);
  const i32 sx = start.x + start.w / 2, sy = start.y + start.h / 2;
  // The watch begins only now, after the menus, so that it records the start's own waits and
  // nothing left over from an earlier test.
  gSeen = {};
  SetTimerClock(WatchingClock);
  // All the input is queued up front because the turn picture and the password box wait inside the
  // handling of the first click. Nothing could be fed to them from here once that click is being
  // handled.
  ASSERT_TRUE(Run({Motion(sx, sy), Button(true, sx, sy), Button(false, sx, sy), Button(true, kPictureX, kPictureY),
                   Button(false, kPictureX, kPictureY), Key(SDLK_a, SDL_SCANCODE_A, 0), Typed('a'),
                   Key(SDLK_b, SDL_SCANCODE_B, 0), Typed('b'), Key(SDLK_c, SDL_SCANCODE_C, 0), Typed('c'),
                   Key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0)}));
  SetTimerClock(nullptr);

  ASSERT_FALSE(gSeen.picture.empty()) << "the first turn opened on its picture";
  // The saved frame is 640 bytes to a row, like the screen it was copied from.
  auto at = [](i32 x, i32 y) { return gSeen.picture[y * 640 + x]; };
  // The odd rows start one pixel further right, so every sample has an even sum of x and y: (220,
  // 150), (221, 151), (221, 255). The step of 40 keeps it even. These are the pixels expected to
  // be black; the ones between them are not looked at.
  for (i32 row : {150, 151, 255, 358, 359})
    for (i32 x = 220 + row % 2; x < 420; x += 40) EXPECT_EQ(at(x, row), 0) << "darkened panel at " << x << "," << row;
  u32 pictureShown = 0;
  // Every eighth pixel of row 40, 80 in all, is enough to tell a picture from an empty frame.
  for (i32 x = 0; x < 640; x += 8) pictureShown += at(x, 40) != 0 ? 1 : 0;
  EXPECT_GT(pictureShown, 0u) << "the picture above the panel";

  EXPECT_EQ(gSeen.typed, 3u) << "the password box took the three letters";
  EXPECT_EQ(gSeen.shownWidth, gSeen.starsWidth) << "each shows as '*'";
  // If both strings had the same width, the check before this one could not tell masked text from
  // plain.
  EXPECT_NE(gSeen.starsWidth, gSeen.lettersWidth) << "the test font tells stars from letters";

  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gHotSeatOn, 1);
  EXPECT_EQ(+gPlayers[0].computer, 0u);
  EXPECT_EQ(+gPlayers[1].computer, 0u);
  EXPECT_EQ(gHotSeatSideMark[1], 1);
  // The first byte marks the entry as a digest. The letters were typed in lower case, yet the
  // upper-case form matches.
  EXPECT_EQ(static_cast<u8>(gHotSeatPasswords[0][0]), kPasswordMark) << "kept as a digest";
  EXPECT_TRUE(HotSeatPasswordMatchesYN(gHotSeatPasswords[0], "ABC"));
  EXPECT_EQ(std::string(gInputText).find_first_of("abcABC"), std::string::npos) << "the typed text is wiped";
}

TEST_F(ScenarioRoadTest, AUnitPickedOnTheStartedScenarioMovesByClicksWithItsPointsLeft) {
  PickGuadalcanalWith(kPickScenStartId);
  StartPlay();
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  const ElementRec* map = GetGameMapElement();
  // A margin of 8 pixels inside the map's view keeps the clicks off its edges.
  auto onScreen = [&](u16 col, u16 row) {
    const auto [x, y] = HexCentre(col, row);
    return x > map->view.x0 + 8 && x < map->view.x1 - 8 && y > map->view.y0 + 8 && y < map->view.y1 - 8;
  };
  UnitRec* unit = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && unit == nullptr; ++slot) {
    // The first fitting slot is taken: on the map, neither plane nor ship, the player's own and in
    // view. The loop ends as soon as one is found.
    UnitRec* u = &gUnits[slot][0];
    if (IsUnitOnMapYN(u) && !IsPlaneYN(u) && !IsShipYN(u) && u->mode == kModeOwn && onScreen(u->x, u->y)) unit = u;
  }
  ASSERT_NE(unit, nullptr) << "a land unit of the player in view";
  const auto [ux, uy] = HexCentre(unit->x, unit->y);
  ASSERT_TRUE(Run({Motion(ux, uy), Button(true, ux, uy), Button(false, ux, uy)}));
  ASSERT_EQ(gSelectedUnit, unit);
  // A lit, empty neighbour with points to spare.
  u16 tx = 0, ty = 0;
  u8 left = 0;
  // Six directions, one for each side of a hex; 2 and 6 are not among them.
  for (u8 dir : {0, 1, 3, 4, 5, 7}) {
    // Fresh copies for every direction, since StepHex moves the coordinates it is given.
    u16 c = unit->x, r = unit->y;
    u8 layer = 0;
    if (!StepHex(dir, &c, &r) || !onScreen(c, r) || GetUnitAtHex(c, r, kLayerGround) != nullptr) continue;
    const u8 points = GetReachAt(c, r, &layer);
    // A hex with 0 points is passed over too, so a left of 0 after the loop can only mean that no
    // hex was found.
    if (points == kUnreachable || points == 0 || layer != 0) continue;
    ASSERT_EQ(GetHex(c, r)->highlight[0], kHighlightLit);
    tx = c;
    ty = r;
    left = points;
    break;
  }
  ASSERT_GT(left, 0) << "a lit hex beside the unit";
  const auto [x, y] = HexCentre(tx, ty);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y)}));
  EXPECT_EQ(+unit->x, tx);
  EXPECT_EQ(+unit->y, ty);
  // The reach value is one more than the points left on arrival: a hex marked 3 leaves the unit 2,
  // and one marked 1 leaves it none. That is how a hex reached with the last point still differs
  // from 0.
  EXPECT_EQ(unit->movesLeft, left - 1);
  EXPECT_EQ(GetUnitAtHex(tx, ty, kLayerGround), unit);
  // The move has been played to its end within the run of the loop, so the position above is
  // final.
  EXPECT_EQ(gMoveAnimRunning, 0);
}

TEST_F(ScenarioRoadTest, AHotSeatScenarioWonInDeveloperModeShowsItsResultAndLeadsToTheMainMenu) {
  // The hot-seat road: Start, a click on the turn picture, player 0's password, Enter.
  PickGuadalcanalWith(kPickScenHotSeatId);
  const ElementRec& start = ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId);
  const i32 sx = start.x + start.w / 2, sy = start.y + start.h / 2;
  ASSERT_TRUE(Run({Motion(sx, sy), Button(true, sx, sy), Button(false, sx, sy), Button(true, kPictureX, kPictureY),
                   Button(false, kPictureX, kPictureY), Key(SDLK_a, SDL_SCANCODE_A, 0), Typed('a'),
                   Key(SDLK_b, SDL_SCANCODE_B, 0), Typed('b'), Key(SDLK_c, SDL_SCANCODE_C, 0), Typed('c'),
                   Key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0)}));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  ASSERT_EQ(gHotSeatOn, 1);
  // Set after play has begun and before F7 is sent, since the key is tested in its developer-mode
  // use. The base TearDown clears it again.
  gDebugMode = 1;
  ASSERT_TRUE(Run({Key(SDLK_F7, SDL_SCANCODE_F7)}));
  gEndTurnRequest = 1;  // as the end-turn command sets it once its question is answered
  // The request is only a flag, so the loop has to run before anything comes of it; the mouse move
  // itself has no further purpose.
  ASSERT_TRUE(Run({Motion(320, 300)}));
  ASSERT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_EQ(gWinner, 0);
  EXPECT_EQ(gVictoryKind, 2);
  // Counts the pixels of colour 3 in the ten rows from y on, over the full width. That tells
  // whether a line of text stands there without reading what it says.
  auto linePixels = [&](i32 y) {
    u32 n = 0;
    for (i32 row = y; row < y + 10; ++row)
      for (i32 x = 0; x < 640; ++x) n += FramePixel(x, row) == 3 ? 1 : 0;
    return n;
  };
  EXPECT_GT(linePixels(180), 0u) << "the winner's side name";
  EXPECT_GT(linePixels(198), 0u) << "the victory text";
  // An empty band under the victory text shows that no further line was drawn for this result.
  EXPECT_EQ(linePixels(230), 0u) << "nothing more";

  // A click, No to the save and No to the look at the map.
  ASSERT_TRUE(Run({Motion(320, 300), Button(true, 320, 300), Button(false, 320, 300), Key(SDLK_n, SDL_SCANCODE_N),
                   Typed('n'), Key(SDLK_n, SDL_SCANCODE_N), Typed('n')}));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  // Declining the look at the map must leave it unrevealed.
  EXPECT_EQ(gMapRevealed, 0);
}

// The game menu's audio command, by its key: the panel over the game screen, a switch that
// turns the sound off, and Done back to the game.
TEST_F(ScenarioRoadTest, F3OpensTheAudioPanelWhoseSwitchesAndDoneWork) {
  PickGuadalcanalWith(kPickScenStartId);
  StartPlay();
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  // Kept because the game screen may be up with or without its side bars, and closing the panel
  // must bring back the same form.
  const u32 gameCount = gCurrentScreenCount;
  // Both are switched on here so that the panel opens in a known state whatever was set before.
  gSoundOn = 1;
  gMusicOn = 1;
  ASSERT_TRUE(Run({Key(SDLK_F3, SDL_SCANCODE_F3)}));
  ASSERT_EQ(gCurrentScreen, gAudioScreen);
  const ElementRec& help = ElementOf(gAudioScreen, gAudioScreenCount, kAudioHelpId);
  const ElementRec& sound = ElementOf(gAudioScreen, gAudioScreenCount, kAudioSoundSwitchId);
  const ElementRec& master = ElementOf(gAudioScreen, gAudioScreenCount, kAudioMasterSliderId);
  EXPECT_EQ(FramePixel(help.x + help.w / 2, help.y + 3), datakit::pal::kGreys + 2) << "the help box";
  EXPECT_EQ(FramePixel(sound.x + 3, sound.y + 3), datakit::pal::kGreen) << "the sound switch is on";
  // The knob's height is measured up from the slider's bottom in whole pixels: at volume 50 a
  // slider 80 high has it 50 * 80 / 100 = 40 above the bottom.
  EXPECT_EQ(FramePixel(master.x + 2, master.y + master.h - gMasterVolume * master.h / 100),
            datakit::pal::kGolds + 8)
      << "the master knob at its volume";

  ASSERT_TRUE(Click(sound));
  EXPECT_EQ(gSoundOn, 0);
  // The sound switch takes the music with it, by a command that lets it fade out before it stops.
  EXPECT_EQ(gMusicCommand, kMusicStopAfterFade);
  // The same pixel was green while the switch was on, so the click must also have redrawn the
  // switch.
  EXPECT_EQ(FramePixel(sound.x + 3, sound.y + 3), datakit::pal::kGreys + 4) << "drawn off";

  ASSERT_TRUE(Click(ElementOf(gAudioScreen, gAudioScreenCount, kAudioDoneId)));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, gameCount) << "in the form it had";
}

}  // namespace
