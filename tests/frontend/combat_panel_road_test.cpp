// From the main menu into the Straits and into a fight the enemy's guns support, scripted
// through the window system: the combat panel over the map with both name plates and the
// artillery's message, closed by a left release; then the map again and the attack made.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/resources.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "platform/timers.h"
#include "program_fixture.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/attack.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kGuadalcanalRow = 2;
constexpr i32 kPanelLeftX = 122;

// What the frame showed the first time the panel stood with a message in it, and the release
// that closes it, pushed from the clock the combat's waits read.
std::vector<u8> gPanelFrame;
u8 gPanelPos = 0;
std::string gPanelMessage;
u32 gClock = 100000;

bool gMessageWaitsForRedraw = false;

u32 WatchingClock() {
  // The message is in the frame once the redraw it asked for has run.
  const bool message = gOverlayPanelShown != 0 && gQuickMessage[0] != '\0';
  if (message && gRedrawNeeded != 0) gMessageWaitsForRedraw = true;
  if (gPanelFrame.empty() && message && gMessageWaitsForRedraw && gRedrawNeeded == 0) {
    gPanelFrame.assign(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
    gPanelPos = gOverlayPanelPos;
    gPanelMessage = gQuickMessage;
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.state = SDL_RELEASED;
    up.button.x = 320;
    up.button.y = 300;
    SDL_PushEvent(&up);
  }
  return ++gClock;
}

class CombatPanelRoadTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    gPickScenListTop = 0;
    gPickScenSelectedRow = 0;
    gPanelFrame.clear();
    gMessageWaitsForRedraw = false;
    programfix::ProgramTest::SetUp();
  }
  void TearDown() override {
    SetTimerClock(nullptr);
    programfix::ProgramTest::TearDown();
  }
  void StartGuadalcanal() { PlayStockScenario(kGuadalcanalRow); }
  // The share of a panel frame's opaque pixels, drawn at (x, y), that the kept frame shows.
  static double Shown(i32 frame, i32 x, i32 y) {
    std::vector<u8> alone(640 * 480, 0);
    BitmapRec bitmap{alone.data(), 639, 479};
    ViewportRec canvas{&bitmap, 0, 0, 639, 479};
    BlitShape(&canvas, gCombatResultShapes, frame, x, y);
    u32 opaque = 0, same = 0;
    for (u32 i = 0; i < alone.size(); ++i) {
      if (alone[i] == 0) continue;
      ++opaque;
      same += gPanelFrame[i] == alone[i] ? 1 : 0;
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
  }
};

TEST_F(CombatPanelRoadTest, TheFightShowsItsPanelUntilALeftRelease) {
  StartGuadalcanal();
  ASSERT_EQ(gCurrentPlayer, 0);
  // Our infantry on the east coast, beside the enemy's infantry and in reach of its guns.
  UnitRec* attacker = GetUnitAtHex(21, 12, kLayerGround);
  UnitRec* defender = GetUnitAtHex(22, 12, kLayerGround);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(defender, nullptr);
  ASSERT_EQ(attacker->owner, 0);
  ASSERT_EQ(defender->owner, 1);
  gFogOfWarOn = 0;  // the enemy in the next hex is not spotted before our first move
  mapviewkit::CentreOn(attacker);
  gRedrawNeeded = 1;
  const auto [ax, ay] = HexCentre(attacker->x, attacker->y);
  ASSERT_TRUE(Run({Motion(ax, ay), Button(true, ax, ay), Button(false, ax, ay)}));
  ASSERT_EQ(gSelectedUnit, attacker);

  ASSERT_TRUE(CanAttackYN(attacker, defender, 1, 0));
  SetTimerClock(WatchingClock);
  const auto [dx, dy] = HexCentre(defender->x, defender->y);
  ASSERT_TRUE(Run({Motion(dx, dy), Button(true, dx, dy), Button(false, dx, dy)}));
  SetTimerClock(nullptr);

  ASSERT_FALSE(gPanelFrame.empty()) << "the panel stood with a message ";
  EXPECT_FALSE(gPanelMessage.empty());
  const i32 top = PanelTopY(gPanelPos);
  EXPECT_EQ(kPanelLeftX, 320 - GetShapeWidth(gCombatResultShapes, 0) / 2);
  EXPECT_GT(Shown(0, kPanelLeftX, top), 0.5) << "the panel at x 122";
  EXPECT_GT(Shown(9, kPanelLeftX + 42, top + 38), 0.7) << "the attacker's name plate";
  EXPECT_GT(Shown(9, kPanelLeftX + 42, top + 72), 0.7) << "the defender's name plate";
  // The strip shows through the letters of the message written on it from (32, 24).
  const double strip = Shown(10, kPanelLeftX + 27, top + 19);
  EXPECT_GT(strip, 0.6);
  EXPECT_LT(strip, 0.99) << "the message is written on its strip";

  EXPECT_EQ(gOverlayPanelShown, 0) << "the release closed the panel";
  EXPECT_EQ(gCombatInProgress, 0);
  EXPECT_EQ(attacker->attacked, 1);
  ASSERT_TRUE(Run({}));
  u32 samePanel = 0, panelPixels = 0;
  for (i32 y = top; y < top + 120; ++y) {
    for (i32 x = kPanelLeftX; x < kPanelLeftX + 396; ++x) {
      ++panelPixels;
      samePanel += FramePixel(x, y) == gPanelFrame[y * 640 + x] ? 1 : 0;
    }
  }
  EXPECT_LT(samePanel, panelPixels / 2) << "the map shows again where the panel stood";
}

}  // namespace
