// The carrier deck and the quick order menu on the demo's island scenario: the deck's places,
// the hand-over of a plane to the quick menu and back, Launch and Done by game mode, next-unit
// cycling through the deck, the menu's titles and what its buttons do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "game_screen_fixture.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/deploy_state.h"
#include "screens/gotounit.h"
#include "screens/quickmenu.h"
#include "world/orderflags.h"
#include "world/unitrules.h"

namespace {

using gamescreenfix::GameScreenTest;

// Calls the handlers of the deck and the quick menu directly, with element records looked up by
// id, and checks what they leave in the shared globals: the selected unit, the current screen, the
// chosen place and the frame's pixels. The set-up finds one carrier and the two units in its first
// places, and the tests rely on the fighter being in place 0 and the bomber in place 1. A unit has
// to be selected before a screen opens on it. The quick menu tests build on the same fixture. Unit
// pointers go into the live unit table, so a test that loads the scenario again has to look its
// units up again.
class CarrierScreenTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    gPlayers[0].computer = 0;
    carrier_ = FirstOfClass(kClassCarrier);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use these three
    // pointers without checking them again.
    ASSERT_NE(carrier_, nullptr);
    fighter_ = GetCarriedUnit(carrier_, 0);
    bomber_ = GetCarriedUnit(carrier_, 1);
    ASSERT_NE(fighter_, nullptr) << "the demo carrier holds a fighter";
    ASSERT_NE(bomber_, nullptr) << "and a dive bomber";
  }
  // Walks the slots upwards and returns the lowest one that matches. A unit inside a container is
  // passed over, so asking for a plane's class never yields one that sits on a deck. Returns null
  // when the player has no such unit on the map.
  static UnitRec* FirstOfClass(u8 unitClass, u32 player = 0) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      const EquipRec* e = GetCurEquip(u);
      if (IsUnitOnMapYN(u) && GetContainer(u) == nullptr && e != nullptr && e->unitClass == unitClass) return u;
    }
    return nullptr;
  }
  // The lowest equipment number of the class, or kNoEquip when the table has none;
  // TitlesFollowTheUnit checks for that before it uses the record.
  static u16 EquipOfClass(u8 unitClass) {
    for (u16 id = 0; id < gEquipCount; ++id)
      if (gEquipment[id].unitClass == unitClass) return id;
    return kNoEquip;
  }
  // FindElementById gives an index, negative when the id is not there; that becomes null here.
  // Most callers pass the result straight on, so an id missing from the screen shows up as a null
  // element in the handler.
  static ElementRec* Element(ElementRec* screen, u32 count, i16 id) {
    const i16 at = FindElementById(id, screen, count);
    return at < 0 ? nullptr : &screen[at];
  }
  static ElementRec* Place(u32 k) { return Element(gCarrierScreen, gCarrierScreenCount, kCarrierFirstPlaceId + k); }
  // The order number is the offset from the first button's id and also the index into
  // gUnitActionEnabled, so QuickButton(10) belongs to gUnitActionEnabled[10].
  static ElementRec* QuickButton(u32 order) {
    return Element(gQuickMenuScreen, gQuickMenuScreenCount, static_cast<i16>(kQuickMenuFirstButtonId + order));
  }
  // The carrier is selected before the screen opens, because the deck shows the places of the
  // selected unit. The fatal check leaves this helper alone; the calling test goes on after it.
  void OpenDeck() {
    gSelectedUnit = carrier_;
    OpenCarrierScreen();
    ASSERT_EQ(gCurrentScreen, gCarrierScreen);
  }
  // Every other unit of player 0 has finished its turn.
  void AllDoneBut(std::initializer_list<UnitRec*> awake) {
    // Marks the whole column of player 0, empty slots included, and then wakes the listed units.
    // The two loops cannot change places, and the list must not hold a null pointer.
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) gUnits[slot][0].done = 1;
    for (UnitRec* u : awake) u->done = 0;
  }
  // Counts the pixels that are not 0 in the element's rectangle. It says something about a draw
  // only if the frame was cleared just before, and a pixel drawn in colour 0 goes uncounted.
  static u32 PixelsIn(const ElementRec* e) {
    u32 n = 0;
    for (i32 y = e->y; y < e->y + e->h; ++y)
      for (i32 x = e->x; x < e->x + e->w; ++x) n += FramePixel(x, y) != 0 ? 1 : 0;
    return n;
  }
  static void ClearFrame() { std::memset(gScreenBitmap.pixels, 0, 640 * 480); }

  UnitRec* carrier_ = nullptr;
  UnitRec* fighter_ = nullptr;
  UnitRec* bomber_ = nullptr;
};

TEST_F(CarrierScreenTest, TheDeckShowsOnlyThePlacesTheCarrierHas) {
  // The premise of the numbers below: places 0 to 3 exist on this carrier, while the screen has
  // elements for more.
  ASSERT_EQ(GetCurEquip(carrier_)->containerMax, 4);
  // A record with a plane linked past the carrier's places: the deck neither draws nor offers it.
  carrier_->carriedSlot[5] = fighter_->slot;
  carrier_->carriedOwner[5] = 0;
  OpenDeck();
  // Cleared after the deck has opened, so the counts below come from the CarrierSlotDraw calls
  // alone.
  ClearFrame();
  for (u32 k = 0; k < kCarrierShownPlaces; ++k) CarrierSlotDraw(Place(k));
  // An existing place is drawn even when it is empty: place 2 holds no plane, as the click below
  // shows, and still leaves pixels.
  for (u32 k = 0; k < 4; ++k) EXPECT_GT(PixelsIn(Place(k)), 0u) << "place " << k;
  for (u32 k = 4; k < kCarrierShownPlaces; ++k) EXPECT_EQ(PixelsIn(Place(k)), 0u) << "place " << k;
  // Place 5 has a plane linked to it but lies past the limit of 4, and place 2 lies within the
  // limit but is empty. The two clicks test the two reasons for refusal separately.
  CarrierSlotClick(Place(5));
  EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
  CarrierSlotClick(Place(2));
  EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot) << "an empty place cannot be chosen";
}

TEST_F(CarrierScreenTest, PlacesShowAPlaneOrABomberFace) {
  OpenDeck();
  ClearFrame();
  CarrierSlotDraw(Place(0));
  CarrierSlotDraw(Place(1));
  // The deck art: 5 a plane, 6 a bomber, drawn over the empty place 4.
  std::vector<u8> plate(640 * 480, 0);
  // 639 and 479 are the last column and row, not the width and height; the buffer itself is 640
  // bytes to a row, which is why pixels are read below as y * 640 + x.
  BitmapRec bitmap{plate.data(), 639, 479};
  ViewportRec canvas{&bitmap, 0, 0, 639, 479};
  // The expected picture is built with the same blit calls in a separate buffer. The empty place
  // goes down first, since the later shape wins wherever the two overlap.
  BlitShape(&canvas, gCarrierDeck, 4, Place(0)->x, Place(0)->y);
  BlitShape(&canvas, gCarrierDeck, 5, Place(0)->x, Place(0)->y);
  BlitShape(&canvas, gCarrierDeck, 4, Place(1)->x, Place(1)->y);
  BlitShape(&canvas, gCarrierDeck, 6, Place(1)->x, Place(1)->y);
  for (u32 k : {0u, 1u}) {
    const ElementRec* e = Place(k);
    // The fatal check stops at the first pixel that differs and reports its place and position,
    // instead of listing thousands of them.
    for (i32 y = e->y; y < e->y + e->h; ++y)
      for (i32 x = e->x; x < e->x + e->w; ++x) ASSERT_EQ(FramePixel(x, y), plate[y * 640 + x]) << k << " " << x << "," << y;
  }
}

// The first click on a place chooses it, and a second click on the same place opens the quick menu
// for that plane. While the menu is up, the selection is the plane and gPlaneCarrier holds the
// carrier; closing the menu makes the carrier the selection again, empties gPlaneCarrier and
// leaves no place chosen.
TEST_F(CarrierScreenTest, ASecondClickHandsThePlaneToTheQuickMenuWhichComesBack) {
  OpenDeck();
  CarrierSlotClick(Place(0));
  EXPECT_EQ(gCarrierSelectedSlot, 0);
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
  CarrierSlotClick(Place(0));
  ASSERT_EQ(gCurrentScreen, gQuickMenuScreen);
  EXPECT_EQ(gSelectedUnit, fighter_);
  EXPECT_EQ(gPlaneCarrier, carrier_);
  QuickMenuClose();
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, carrier_);
  EXPECT_EQ(gPlaneCarrier, nullptr);
  EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
}

TEST_F(CarrierScreenTest, LaunchAndDoneByGameMode) {
  // Play goes back to the game screen, the editor to its deploy screen, a campaign's transit to
  // its deployment phase.
  struct Case {
    u32 mode;
    // The address of the screen pointer, not its value, so *c.back is read at the moment of the
    // check and not when the table is built.
    ElementRec* const* back;
  };
  for (const Case c : {Case{kModeScenarioGame, &gMainGameScreen}, Case{kModeScenarioEditor, &gDeployScreen},
                       Case{kModeCampaignTransit, &gDeployPhaseScreen}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_NE(*c.back, nullptr);
    // Loading again puts the fighter back aboard after the launch of the previous pass. The unit
    // pointers are looked up anew because the load refills the table.
    LoadScenarioOntoGameScreen("C:\\SCEN\\midway.scn", true);
    carrier_ = FirstOfClass(kClassCarrier);
    fighter_ = GetCarriedUnit(carrier_, 0);
    SetGameMode(c.mode);
    OpenDeck();
    CarrierSlotClick(Place(0));
    // Makes sure that the plane may leave, so a failure further down points at the button and not
    // at the launch rules.
    ASSERT_TRUE(CanLaunchFromContainerYN(fighter_));
    CarrierScreenLaunchClick(Element(gCarrierScreen, gCarrierScreenCount, kCarrierLaunchId));
    EXPECT_EQ(GetContainer(fighter_), nullptr) << "launched";
    EXPECT_EQ(gSelectedUnit, fighter_);
    EXPECT_EQ(gAirLayerShown, 1);
    EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
    EXPECT_EQ(gCurrentScreen, *c.back);

    // The second half tests Done. The launch left the fighter selected, so the carrier has to be
    // selected again before its deck can open.
    gSelectedUnit = carrier_;
    OpenCarrierScreen();
    // Set after the deck has opened, so that nothing the opening does to the flag can decide the
    // check below.
    gCarrierFromGotoUnit = 1;
    ElementRec* done = Element(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId);
    // The handler is called without a real mouse press, so the button's pressed face is put in by
    // hand; Done has to leave 45 in its place.
    done->value = 44;
    CarrierScreenDoneClick(done);
    EXPECT_EQ(done->value, 45u) << "back to the up face";
    EXPECT_EQ(gCurrentScreen, *c.back);
    // The flag's clearing is checked for the editor alone; this test makes no statement about it
    // for the other two modes.
    if (c.mode == kModeScenarioEditor) {
      EXPECT_EQ(gCarrierFromGotoUnit, 0);
    }
  }
  // The game mode is a global that the last pass left at the campaign's transit, so it is put back
  // to scenario play.
  SetGameMode(kModeScenarioGame);
}

TEST_F(CarrierScreenTest, LaunchWithoutAPlaneThatMayLeaveDoesNothing) {
  OpenDeck();
  ElementRec* launch = Element(gCarrierScreen, gCarrierScreenCount, kCarrierLaunchId);
  CarrierScreenLaunchClick(launch);
  EXPECT_EQ(gCurrentScreen, gCarrierScreen) << "no place chosen";
  CarrierSlotClick(Place(0));
  // The plane is marked as done after its place was chosen. The choice therefore stands, and it is
  // the launch itself that refuses.
  fighter_->done = 1;
  CarrierScreenLaunchClick(launch);
  EXPECT_EQ(GetContainer(fighter_), carrier_) << "a plane that has acted stays aboard";
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
}

TEST_F(CarrierScreenTest, DoneAfterCyclingSelectsTheNextUnitNotAboard) {
  UnitRec* tank = FirstOfClass(1);
  ASSERT_NE(tank, nullptr);
  // Three units can still act. Cycling goes on from the fighter, and the bomber shares its
  // carrier, so the tank is the one left to select.
  AllDoneBut({fighter_, bomber_, tank});
  gSelectedUnit = carrier_;
  gCarrierReturnUnit = fighter_;
  gCarrierFromGotoUnit = 0;
  // Switches directly instead of calling OpenCarrierScreen, so Done meets the return unit exactly
  // as it was set above.
  switchToScreen(gCarrierScreen, gCarrierScreenCount);
  CarrierScreenDoneClick(Element(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId));
  EXPECT_EQ(gSelectedUnit, tank) << "the bomber aboard the same carrier is passed over";
  EXPECT_EQ(gCarrierReturnUnit, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);

  // Nothing else to do: no selection, the hexes the player sees are lit.
  AllDoneBut({fighter_, bomber_});
  // The first Done emptied gCarrierReturnUnit and moved the selection, so both are set again. With
  // the tank asleep too, the two planes on this deck are the only units of the player that can
  // still act.
  gSelectedUnit = carrier_;
  gCarrierReturnUnit = fighter_;
  switchToScreen(gCarrierScreen, gCarrierScreenCount);
  CarrierScreenDoneClick(Element(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId));
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gUnitButtonsShown, 0);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

TEST_F(CarrierScreenTest, DoneAfterCyclingReopensOnTheNextPlanesCarrier) {
  // The cruiser becomes a second carrier and takes the bomber aboard.
  UnitRec* second = FirstOfClass(10);
  ASSERT_NE(second, nullptr);
  // Taking over the carrier's equipment is what turns this unit into a carrier, because its class
  // and its number of places come from the equipment record.
  second->equip = carrier_->equip;
  // A plane aboard is linked from both sides, so the move changes both: the old carrier's place is
  // emptied, the new carrier's place 0 names the bomber, and the bomber's container fields name
  // the new carrier. Its position follows as well, since a carried unit shares the hex of its
  // container.
  carrier_->carriedSlot[1] = kNoSlot;
  second->carriedSlot[0] = bomber_->slot;
  second->carriedOwner[0] = 0;
  bomber_->containerSlot = second->slot;
  bomber_->containerOwner = 0;
  bomber_->x = second->x;
  bomber_->y = second->y;
  ASSERT_EQ(GetContainer(bomber_), second);
  // The fighter is where the cycling stands, so the bomber comes next. It sits on a different
  // deck, and Done therefore reopens the screen there instead of passing it over as in the
  // previous test.
  AllDoneBut({fighter_, bomber_});
  gSelectedUnit = carrier_;
  gCarrierReturnUnit = fighter_;
  switchToScreen(gCarrierScreen, gCarrierScreenCount);
  CarrierScreenDoneClick(Element(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId));
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, second);
  EXPECT_EQ(gCarrierReturnUnit, bomber_);
  // Place 0 is chosen because that is where the bomber was linked above.
  EXPECT_EQ(gCarrierSelectedSlot, 0);
  EXPECT_EQ(gCycleUnit, bomber_);
}

// The bomber in place 1 is chosen when the key comes. The fighter is awake too, but it is aboard
// the same carrier, so the selection moves on to the tank.
TEST_F(CarrierScreenTest, TheNextUnitKeyCyclesOnFromTheChosenPlane) {
  UnitRec* tank = FirstOfClass(1);
  AllDoneBut({fighter_, bomber_, tank});
  OpenDeck();
  gCarrierFromGotoUnit = 1;
  CarrierSlotClick(Place(1));
  CarrierScreenNextKey(&gCarrierScreen[0]);
  EXPECT_EQ(gSelectedUnit, tank);
  EXPECT_EQ(gCarrierFromGotoUnit, 0);
}

// Coming from the go-to list, a right click leaves nothing selected. The unit held in
// gCarrierReturnUnit moves to gCycleUnit, and the former is emptied.
TEST_F(CarrierScreenTest, ARightClickFromTheGoToListDropsTheSelection) {
  OpenDeck();
  gCarrierReturnUnit = fighter_;
  gCarrierFromGotoUnit = 1;
  CarrierScreenRightClick(&gCarrierScreen[12]);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gCycleUnit, fighter_);
  EXPECT_EQ(gCarrierReturnUnit, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

TEST_F(CarrierScreenTest, ADeckOpenedOnAnotherUnitShowsOnlyTheWindow) {
  // The cast gives the null entry the same type as the other one; without it the braces would mix
  // two types and the loop would not compile.
  for (UnitRec* unit : {static_cast<UnitRec*>(nullptr), FirstOfClass(1)}) {
    gSelectedUnit = unit;
    OpenCarrierScreen();
    ASSERT_EQ(gCurrentScreen, gCarrierScreen);
    ClearFrame();
    for (u32 k = 0; k < kCarrierShownPlaces; ++k) CarrierSlotDraw(Place(k));
    for (u32 k = 0; k < kCarrierShownPlaces; ++k) EXPECT_EQ(PixelsIn(Place(k)), 0u);
    CarrierSlotClick(Place(0));
    EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
    CarrierScreenLaunchClick(Element(gCarrierScreen, gCarrierScreenCount, kCarrierLaunchId));
    EXPECT_EQ(gCurrentScreen, gCarrierScreen);
    CarrierScreenDoneClick(Element(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId));
    EXPECT_EQ(gCurrentScreen, gMainGameScreen) << "Done works";
  }
}

TEST_F(CarrierScreenTest, StrengthDigitsAreLightUntilThePlaneHasActedThenDark) {
  ASSERT_LT(fighter_->slot, kCoreSlotCount);
  const i32 x = 100, y = 100;
  // Clears the frame before drawing and returns a copy of it, so one result never carries pixels
  // over from the call before.
  auto drawn = [&] {
    ClearFrame();
    DrawUnitStrengthDigits(fighter_, x, y);
    return std::vector<u8>(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  };
  auto expected = [&](const u8* table) {
    std::vector<u8> plate(640 * 480, 0);
    BitmapRec bitmap{plate.data(), 639, 479};
    ViewportRec canvas{&bitmap, 0, 0, 639, 479};
    // Shapes count from 0 and strengths from 1: a strength of 10 takes shape 9.
    BlitShape(&canvas, table, fighter_->strength - 1, x, y);
    return plate;
  };
  fighter_->done = 0;
  EXPECT_EQ(drawn(), expected(gStrengthDigitShapes[0][0]));
  fighter_->done = 1;
  EXPECT_EQ(drawn(), expected(gStrengthDigitShapes[0][1]));
  // Guards the two checks above: if the light and dark sets looked alike, both would pass even
  // with the wrong set in use.
  EXPECT_NE(expected(gStrengthDigitShapes[0][0]), expected(gStrengthDigitShapes[0][1]));

  // No digit set for a fourth player, none for a strength the set does not hold.
  const std::vector<u8> blank(640 * 480, 0);
  fighter_->owner = 3;
  EXPECT_EQ(drawn(), blank);
  // The owner goes back to 0 first, so the blank result that follows can come only from the
  // strength, where 250 would ask for shape 249.
  fighter_->owner = 0;
  fighter_->strength = 250;
  EXPECT_EQ(drawn(), blank);
}

TEST_F(CarrierScreenTest, HoverTextsNameThePlaneAndTheButtons) {
  OpenDeck();
  CarrierSlotEnter(Place(1));
  EXPECT_STREQ(gHotText, bomber_->name);
  CarrierSlotLeave(Place(1));
  EXPECT_STREQ(gHotText, "");
  CarrierButtonEnter(Element(gCarrierScreen, gCarrierScreenCount, kCarrierLaunchId));
  EXPECT_STREQ(gHotText, TempText(204));
  CarrierButtonEnter(Element(gCarrierScreen, gCarrierScreenCount, kCarrierDoneId));
  EXPECT_STREQ(gHotText, TempText(21));
}

// ---- the quick menu ----

class QuickMenuTest : public CarrierScreenTest {
 protected:
  // A unit of the class, in the given state, for the titles.
  UnitRec UnitOf(u8 unitClass) {
    UnitRec u{};
    u.equip = EquipOfClass(unitClass);
    // A zeroed record is not an empty one, since 0 is a valid equipment number and a valid slot.
    // The links that should lead nowhere therefore need their own markers.
    u.mountEquip = u.embarkEquip = kNoEquip;
    u.containerSlot = u.capOfSlot = kNoSlot;
    u.strength = 10;
    return u;
  }
  static std::string Menu(u32 n) { return gMenuText[n]; }
};

TEST_F(QuickMenuTest, TitlesFollowTheUnit) {
  struct Case {
    const char* name;
    u8 unitClass;
    u8 mode;
    bool onCap, aboard, submerged;
    u32 order;
    const char* title;  // null: no title and no action
  };
  // The table below keeps this string's c_str(), so the copy has to live until the loop is over.
  const std::string close = TempText(21);
  const Case cases[] = {
      {"tank has no deck button", 1, kModeOwn, false, false, false, 10, nullptr},
      {"tank mounts", 1, kModeOwn, false, false, false, 7, gMenuText[29]},
      {"carrier deck", kClassCarrier, kModeOwn, false, false, false, 10, gMenuText[38]},
      {"fighter onto cover", kClassFighter, kModeOwn, false, false, false, 10, gMenuText[39]},
      {"fighter off cover", kClassFighter, kModeOwn, true, false, false, 10, gMenuText[40]},
      {"fighter aboard: no deck order", kClassFighter, kModeOwn, false, true, false, 10, nullptr},
      {"fighter aboard: no undo", kClassFighter, kModeOwn, false, true, false, 6, nullptr},
      {"fighter aboard still repairs", kClassFighter, kModeOwn, false, true, false, 9, gMenuText[31]},
      {"another repairable ship", 12, kModeOwn, false, false, false, 10, gMenuText[32]},
      {"battleship", 10, kModeOwn, false, false, false, 10, gMenuText[32]},
      {"destroyer has no deck button", 9, kModeOwn, false, false, false, 10, nullptr},
      {"submarine dives", kClassSubmarine, kModeOwn, false, false, false, 7, gMenuText[36]},
      {"submarine surfaces", kClassSubmarine, kModeOwn, false, false, true, 7, gMenuText[37]},
      {"submarine's deck button", kClassSubmarine, kModeOwn, false, false, false, 10, gMenuText[32]},
      {"mounted dismounts", 0, kModeMounted, false, false, false, 7, gMenuText[35]},
      {"embarked debarks", 0, kModeEmbarked, false, false, false, 8, gMenuText[33]},
      {"on foot embarks", 0, kModeOwn, false, false, false, 8, gMenuText[30]},
      {"close", 0, kModeOwn, false, false, false, 11, close.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitRec u = UnitOf(c.unitClass);
    // The plus turns the record's field into a plain number, so gtest does not have to bind a
    // reference to the field itself.
    ASSERT_NE(+u.equip, +kNoEquip);
    if (c.mode == kModeMounted) u.mountEquip = EquipOfClass(8);
    if (c.mode == kModeEmbarked) u.embarkEquip = EquipOfClass(19);
    u.mode = c.mode;
    // 3 and 4 merely stand for some slot; what sets these cases apart is whether the field holds
    // kNoSlot.
    u.capOfSlot = c.onCap ? 3 : kNoSlot;
    u.containerSlot = c.aboard ? 4 : kNoSlot;
    u.submerged = c.submerged ? 1 : 0;
    const char* title = QuickMenuTitle(&u, c.order);
    if (c.title == nullptr) {
      EXPECT_EQ(title, nullptr);
      // A missing title and a button that does not act go together. The reverse is not claimed:
      // the cases with a title do not check whether the button acts.
      EXPECT_FALSE(QuickMenuButtonActsYN(&u, c.order));
    } else {
      ASSERT_NE(title, nullptr);
      EXPECT_STREQ(title, c.title);
    }
  }
}

TEST_F(QuickMenuTest, ATankHasNoDeckButtonDrawnOrActing) {
  UnitRec* tank = FirstOfClass(1);
  SelectUnitAt(tank, tank->x, tank->y);
  OpenQuickMenu();
  ClearFrame();
  // The order is forced on, so a disabled flag cannot be the reason why the button stays undrawn
  // and the click has no effect.
  gUnitActionEnabled[10] = 1;
  QuickMenuButtonDraw(QuickButton(10));
  EXPECT_EQ(PixelsIn(QuickButton(10)), 0u);
  // The counter-check: button 9 does draw for the same unit, so the blank area of button 10 is not
  // due to drawing that fails altogether.
  QuickMenuButtonDraw(QuickButton(9));
  EXPECT_GT(PixelsIn(QuickButton(9)), 0u);
  QuickMenuButtonClick(QuickButton(10));
  EXPECT_EQ(gCurrentScreen, gQuickMenuScreen);
}

TEST_F(QuickMenuTest, TheCarrierDeckButtonOpensTheDeck) {
  SelectUnitAt(carrier_, carrier_->x, carrier_->y);
  OpenQuickMenu();
  // Checked and not forced, unlike in the test before: opening the menu has to enable the order
  // for a carrier by itself.
  ASSERT_EQ(gUnitActionEnabled[10], 1);
  QuickMenuButtonClick(QuickButton(10));
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gCarrierSelectedSlot, kNoCarrierSlot);
}

TEST_F(QuickMenuTest, ADisabledOrderIsDimAndDoesNothing) {
  UnitRec* tank = FirstOfClass(1);
  SelectUnitAt(tank, tank->x, tank->y);
  OpenQuickMenu();
  const std::string name = tank->name;
  // Set after the menu has opened, so that the flags worked out on opening do not overwrite it.
  // The hover text stays the order's title even when disabled; what changes is the tip colour.
  gUnitActionEnabled[kActionRename] = 0;
  QuickMenuButtonEnter(QuickButton(kActionRename));
  EXPECT_EQ(gQuickMenuTipColour, kQuickTipDisabled);
  EXPECT_STREQ(gHotText, gMenuText[26]);
  QuickMenuButtonClick(QuickButton(kActionRename));
  EXPECT_EQ(gCurrentScreen, gQuickMenuScreen);
  EXPECT_EQ(tank->name, name);
  gUnitActionEnabled[kActionRename] = 1;
  QuickMenuButtonEnter(QuickButton(kActionRename));
  EXPECT_EQ(gQuickMenuTipColour, kQuickTipEnabled);
  QuickMenuButtonLeave(QuickButton(kActionRename));
  EXPECT_STREQ(gHotText, "");
}

TEST_F(QuickMenuTest, DisbandClosesTheMenuOnlyOnYes) {
  UnitRec* tank = FirstOfClass(1);
  SelectUnitAt(tank, tank->x, tank->y);
  OpenQuickMenu();
  gUnitActionEnabled[kActionDisband] = 1;
  // The answer is queued before the click because the handler is a plain call that asks its
  // question before it returns; nothing could type the letter while it runs.
  PostMessage(WM_CHAR, 'N', 0);
  QuickMenuButtonClick(QuickButton(kActionDisband));
  EXPECT_EQ(gCurrentScreen, gQuickMenuScreen);
  EXPECT_GT(tank->strength, 0);
  EXPECT_EQ(gSelectedUnit, tank);
  PostMessage(WM_CHAR, 'Y', 0);
  QuickMenuButtonClick(QuickButton(kActionDisband));
  EXPECT_EQ(tank->strength, 0);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

TEST_F(QuickMenuTest, AUnitThatHasActedIsDeselectedOnClose) {
  UnitRec* tank = FirstOfClass(1);
  SelectUnitAt(tank, tank->x, tank->y);
  OpenQuickMenu();
  QuickMenuClose();
  EXPECT_EQ(gSelectedUnit, tank) << "a unit still to act stays selected";
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  // No new selection is needed, since the first close kept the tank selected. The tank is marked
  // as done with the menu already open, so the state at closing time is what counts.
  OpenQuickMenu();
  tank->done = 1;
  QuickMenuButtonClick(QuickButton(kActionCloseMenu));
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

TEST_F(QuickMenuTest, OrdersThatCloseThemselvesLeaveTheMenu) {
  // Resupply closes the menu itself; undo is closed here; both come back to the game screen.
  UnitRec* tank = FirstOfClass(1);
  for (u32 order : {static_cast<u32>(kActionResupply), static_cast<u32>(kActionUndo)}) {
    SCOPED_TRACE(order);
    // Selected anew in each pass, because the order before may have changed the selection.
    SelectUnitAt(tank, tank->x, tank->y);
    OpenQuickMenu();
    gUnitActionEnabled[order] = 1;
    QuickMenuButtonClick(QuickButton(order));
    EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  }
}

TEST_F(QuickMenuTest, AnOrderThatLeavesTheMenuOpenGoesBackToTheScreenOfTheGameMode) {
  // Taking a fighter off its cover changes no screen: the menu then hands over by game mode.
  struct Case {
    u32 mode;
    ElementRec* const* back;
  };
  for (const Case c : {Case{kModeScenarioGame, &gMainGameScreen}, Case{kModeScenarioEditor, &gDeployScreen}}) {
    SCOPED_TRACE(c.mode);
    // The pass before took the fighter off its cover, so each mode starts from a freshly loaded
    // scenario in which a unit still flies cover.
    LoadScenarioOntoGameScreen("C:\\SCEN\\midway.scn", true);
    UnitRec* cover = nullptr;
    for (u32 slot = 0; slot < kUnitSlotCount && cover == nullptr; ++slot) {
      if (GetCapOf(&gUnits[slot][0]) != nullptr) cover = &gUnits[slot][0];
    }
    ASSERT_NE(cover, nullptr) << "a demo fighter flies cover";
    SetGameMode(c.mode);
    gSelectedUnit = cover;
    // Does by hand what the menu needs to open: the flags are worked out for this unit before the
    // switch, and the check below confirms that they enable the order without being forced.
    UpdateUnitActionFlags(cover);
    switchToScreen(gQuickMenuScreen, gQuickMenuScreenCount);
    ASSERT_EQ(gUnitActionEnabled[kActionCarrierOrCap], 1);
    QuickMenuButtonClick(QuickButton(kActionCarrierOrCap));
    EXPECT_EQ(GetCapOf(cover), nullptr);
    EXPECT_EQ(gCurrentScreen, *c.back);
  }
  SetGameMode(kModeScenarioGame);
}

}  // namespace
