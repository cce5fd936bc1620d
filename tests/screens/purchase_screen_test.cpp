// The purchase screen over the demo's island scenario: buying during play and the refund, the
// grid's and the owned strip's scrolling, upgrading from the game menu, disbanding in the
// editor, the editor's auxiliary slots and the floating name labels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/yesno.h"
#include "game_screen_fixture.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/deploy.h"
#include "screens/deploy_state.h"
#include "screens/deploybuttons.h"
#include "screens/deployphase.h"
#include "screens/hottext_state.h"
#include "screens/menucmds.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/purchasescr.h"
#include "screens/quickmenu.h"
#include "world/equipavail.h"
#include "world/orderflags.h"
#include "world/scenario_state.h"
#include "world/units.h"

namespace {

using gamescreenfix::GameScreenTest;

// Index in gHotKeys of the key that answers yes; the disbanding test posts it ahead of the
// question.
constexpr u32 kYesHotKey = 31;

// Adds to the game screen fixture a human player 0 with 2000 prestige. Tests mostly call the
// elements' handlers directly, passing the element a click would have passed.
class PurchaseScreenTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    gPlayers[0].computer = 0;
    gPrestige[0] = 2000;
    InitPlayerUnitLimits();  // as a game's set-up does
  }
  // Finds an element by its id, which is not its position in the array. A missing id is reported
  // but the test goes on, since an ASSERT cannot be used in a function that returns a value;
  // element 0 then stands in so that the index is never negative.
  static ElementRec& Element(i16 id) {
    const i16 at = FindElementById(id, gPurchaseScreen, gPurchaseScreenCount);
    EXPECT_GE(at, 0) << id;
    return gPurchaseScreen[at < 0 ? 0 : at];
  }
  // The six grid tiles have the ids 27 to 32 and the owned strip starts at 40, so v counts visible
  // tiles, not list entries.
  static ElementRec& GridTile(u32 v) { return Element(static_cast<i16>(27 + v)); }
  static ElementRec& OwnedTile(u32 v) { return Element(static_cast<i16>(40 + v)); }
  // An ASSERT that fails here leaves just this helper, not the test that called it. The redraw
  // puts the screen into the bitmap for tests that read pixels.
  static void OpenToBuy() {
    ASSERT_TRUE(OpenBuyScreen());
    ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  }
  // The purchase screen in the scenario editor or campaign transit for player 0.
  static void OpenInSetUp(u32 mode) {
    // The mode comes first, so that the reset and the opening of the screen already see it.
    SetGameMode(mode);
    ResetPurchaseScreen();
    switchToScreen(gPurchaseScreen, gPurchaseScreenCount);
  }
  // Writes a live unit of the side's first nation that waits off the map. Slot 0 is a real slot,
  // so the links to carriers and escorts must be set to kNoSlot after the memset; left at zero
  // they would point to the unit in slot 0.
  static UnitRec& Unit(u32 slot, u16 equip) {
    UnitRec& u = gUnits[slot][0];
    std::memset(&u, 0, sizeof u);
    u.strength = 10;
    u.equip = equip;
    u.mountEquip = kNoEquip;
    u.embarkEquip = kNoEquip;
    u.nation = gScenario.nations[0][0];
    u.owner = 0;
    u.slot = static_cast<u8>(slot);
    u.x = kUnplacedPos;
    u.y = kUnplacedPos;
    u.offMap = 1;
    std::memset(u.carriedSlot, kNoSlot, sizeof u.carriedSlot);
    std::memset(u.capSlot, kNoSlot, sizeof u.capSlot);
    u.containerSlot = kNoSlot;
    u.capOfSlot = kNoSlot;
    return u;
  }
  // The slots are wiped directly, so the unit map is rebuilt afterwards to agree with them.
  static void ClearSide(u32 player) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) std::memset(&gUnits[slot][player], 0, sizeof(UnitRec));
    RebuildUnitMap();
  }
  // A land unit with no enemy beside it, standing in a town of its side: it may upgrade there.
  static UnitRec* SelectUpgradableUnit() {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][0];
      if (!IsUnitOnMapYN(u) || IsShipYN(u) || IsPlaneYN(u) || GetContainer(u) != nullptr) continue;
      // The hex under the unit is turned into an intact city of player 0. The hexes of units that
      // still fail the check stay changed.
      HexRec* hex = GetHex(u->x, u->y);
      hex->owner = 0;
      hex->terrain = kTerrainCity;
      hex->bombed = 0;
      // The check works on gSelectedUnit. The unit found is left selected, which the upgrade
      // command of the callers relies on.
      gSelectedUnit = u;
      if (CanUpgradeSelectedUnitYN()) return u;
    }
    gSelectedUnit = nullptr;
    return nullptr;
  }
  // Copies the 640 by 480 frame, one byte to a pixel, so later drawing cannot alter what a test
  // compares with.
  static std::vector<u8> Frame() {
    return std::vector<u8>(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  }
};

TEST_F(PurchaseScreenTest, BuyingInPlayWaitsForPlacementAndARightClickRefundsExactly) {
  OpenToBuy();
  EXPECT_EQ(gPurchaseFromGame, 1);
  EXPECT_EQ(gUnitListCount, 0) << "the owned strip is empty while buying in play";
  EXPECT_EQ(gPurchaseCore, 1u);
  ASSERT_GT(gBuyableCount, 0u);
  ASSERT_EQ(gPurchaseWithTransport, 1u) << "the first land class goes on foot";
  ASSERT_GT(gTransportChoiceCount, 0u);
  // A transport weaker than the unit: the price counts it at the unit's strength.
  const u16 truck = gTransportChoiceList[0];
  // Any strength below the unit's own would do: if the price used the transport's strength of 4,
  // the sum below would not match.
  gEquipment[truck].maxStrength = 4;
  ASSERT_EQ(Element(62).onLeftUp(&Element(62)), 0);
  ASSERT_EQ(gPurchaseTransportEquip, truck);
  // Read before buying, because the purchase closes the screen and the choice the price depends
  // on.
  const u16 price = GetPurchaseCost(false);
  const u32 s = gEquipment[gPurchaseSelectedEquip].maxStrength;
  // Both parts are multiplied by the unit's strength s and the fifth is taken from their sum.
  // Taking it from each part could round differently.
  const u32 raw = s * GetEquipPurchaseCost(gPurchaseSelectedEquip, kAnyNation, kAnyClass) +
                  s * GetEquipPurchaseCost(truck, kAnyNation, kAnyClass);
  ASSERT_EQ(price, raw + raw / 5);
  const u16 before = gPrestige[0];

  ASSERT_EQ(BuyUnit(&Element(37)), 0);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  ASSERT_NE(gPurchasedUnit, nullptr);
  UnitRec* bought = gPurchasedUnit;
  EXPECT_EQ(gPrestige[0], before - price);
  EXPECT_EQ(+bought->mountEquip, truck);
  EXPECT_EQ(+bought->fuel, gEquipment[truck].maxFuel) << "a unit using no fuel takes its transport's";
  // The unit is paid for but has no place yet: it lies off the map and counts as having acted, so
  // it cannot move in the turn it was bought.
  EXPECT_EQ(+bought->x, kUnplacedPos);
  EXPECT_EQ(+bought->offMap, 1);
  EXPECT_EQ(+bought->done, 1);
  EXPECT_EQ(+bought->spotted, 1);
  EXPECT_EQ(+bought->containerSlot, kNoSlot);
  EXPECT_EQ(gPurchaseFromGame, 0);
  EXPECT_EQ(gMenuBarEnabled, 1u);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gPurchaseShapes, nullptr) << "the screen's art is freed";
  EXPECT_EQ(gCursorFrame, 1u);

  // While gPurchasedUnit is set, a right click on the map cancels the purchase. The exact sum
  // returns, and strength 0 frees the slot.
  GameMapRightClick(GetGameMapElement());
  EXPECT_EQ(gPrestige[0], before);
  EXPECT_EQ(+bought->strength, 0);
  EXPECT_EQ(gPurchasedUnit, nullptr);
}

TEST_F(PurchaseScreenTest, ExitInPlayReturnsToTheGameScreenInItsForm) {
  OpenToBuy();
  // Leaving without a purchase must undo what opening did: the menu bar comes back, the in-play
  // flag is cleared and the art is freed.
  ASSERT_EQ(PurchaseScreenExit(&Element(1)), 0);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, gMainGameScreenCount);
  EXPECT_EQ(gMenuBarEnabled, 1u);
  EXPECT_EQ(gPurchaseFromGame, 0);
  EXPECT_EQ(gPurchaseShapes, nullptr);
}

TEST_F(PurchaseScreenTest, ScrollingTheGridKeepsTheChosenTypeAndItsFrame) {
  OpenToBuy();
  // Eight types in the list: the grid scrolls by two at most.
  gBuyableCount = 8;
  // The list is filled with the ids 0 to 7, so an entry's value equals its position and the
  // expected types can be read off directly.
  for (u16 i = 0; i < 8; ++i) gBuyableList[i] = i;
  ASSERT_EQ(PurchaseScreenEquipClick(&GridTile(2)), 0);
  ASSERT_EQ(gPurchaseSelectedEquip, 2);
  ElementRec& down = Element(57);
  ElementRec& up = Element(58);
  // Six of the eight types are visible, so the top stops at 8 - 6 = 2 and the third scroll changes
  // nothing. Type 2, clicked in tile 2, is then in tile 0.
  for (int i = 0; i < 3; ++i) PurchaseScreenScrollEquip(&down);
  EXPECT_EQ(gBuyableTop, 2);
  EXPECT_EQ(gPurchaseGridSelection, 0) << "the frame follows the chosen type to the first tile";
  EXPECT_EQ(gPurchaseSelectedEquip, 2);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  // The frame's right edge (its left one lies under the grid's arrows).
  const auto rightEdge = [](const ElementRec& t) { return FramePixel(t.x + t.w - 2, t.y + t.h - 10); };
  EXPECT_EQ(rightEdge(GridTile(0)), kFrameRectColour);
  EXPECT_NE(rightEdge(GridTile(2)), kFrameRectColour);
  // The top is now 1, which puts type 2 in tile 1.
  PurchaseScreenScrollEquip(&up);
  EXPECT_EQ(gPurchaseGridSelection, 1);
  // Chosen in the first tile and scrolled out of the six: no frame, and back again.
  PurchaseScreenScrollEquip(&up);
  ASSERT_EQ(PurchaseScreenEquipClick(&GridTile(0)), 0);
  // With the top at 1 the tiles show types 1 to 6. Type 0 remains chosen but has no tile to carry
  // the frame.
  PurchaseScreenScrollEquip(&down);
  EXPECT_EQ(gPurchaseSelectedEquip, 0);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  for (u32 v = 0; v < 6; ++v) EXPECT_NE(rightEdge(GridTile(v)), kFrameRectColour) << v;
  PurchaseScreenScrollEquip(&up);
  EXPECT_EQ(gPurchaseGridSelection, 0);
}

TEST_F(PurchaseScreenTest, TheOwnedStripReachesEveryUnitOverAnAuxiliaryGap) {
  ClearSide(0);
  gPlayers[0].auxSlots = 6;
  const u16 infantry = static_cast<u16>(FindFirstBuyableEquip(0, 0));
  // Slot 81 is left empty, so list positions and slot numbers part ways after the third unit.
  for (u32 slot : {0u, 1u, 80u, 82u, 83u, 84u}) Unit(slot, infantry);
  OpenInSetUp(kModeScenarioEditor);
  ASSERT_EQ(gUnitListCount, 6);
  ElementRec& next = Element(59);
  // Four of the six units fit in the strip, so the top stops at 2 and the third scroll has no
  // effect. Tile 3 then shows entry 5, the unit in slot 84; stopping the strip by slot number
  // would go wrong over the gap.
  for (int i = 0; i < 3; ++i) PurchaseScreenScrollOwned(&next);
  EXPECT_EQ(gOwnedListTop[0], 2) << "the strip ends with the last unit";
  ASSERT_EQ(PurchaseScreenOwnedClick(&OwnedTile(3)), 0);
  EXPECT_EQ(gPurchaseSelectedSlot, 84);
  EXPECT_EQ(gPurchaseSelectedRow, 3);
}

TEST_F(PurchaseScreenTest, UpgradeModeListsOnlyTheUnitAndEmptyTilesSelectNothing) {
  UnitRec* unit = SelectUpgradableUnit();
  ASSERT_NE(unit, nullptr) << "a land unit of the demo that may upgrade in a town of its own";
  // Its nation is not one of its side's: the side's first nation is shown.
  unit->nation = 30;
  ASSERT_TRUE(UpgradeCommand());
  EXPECT_EQ(gCurrentScreen, gPurchaseScreen);
  EXPECT_EQ(gPurchaseNationTab, 0);
  // In upgrade mode the list holds just the unit being upgraded, so there is nothing to scroll and
  // tiles past the first are empty.
  EXPECT_EQ(gUnitListCount, 1);
  EXPECT_EQ(gPurchaseSelectedSlot, +unit->slot);
  EXPECT_EQ(GetPurchaseCost(true), kNotPossible) << "a unit of another nation";
  EXPECT_EQ(GetPurchaseCost(false), kNotPossible) << "nothing is bought in upgrade mode";
  gUnitList[1] = 5;  // a stale entry past the list
  PurchaseScreenScrollOwned(&Element(59));
  EXPECT_EQ(gOwnedListTop[0], 0);
  ASSERT_EQ(PurchaseScreenOwnedClick(&OwnedTile(1)), 0);
  EXPECT_EQ(gPurchaseSelectedSlot, +unit->slot) << "the empty tile selects nothing";
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
}

TEST_F(PurchaseScreenTest, UpgradingInPlayEndsTheUnitsTurnAndLeaves) {
  UnitRec* unit = SelectUpgradableUnit();
  ASSERT_NE(unit, nullptr) << "a land unit of the demo that may upgrade in a town of its own";
  const u16 old = unit->equip;
  ASSERT_TRUE(UpgradeCommand());
  // Another type of the unit's class, if the list has one.
  for (u32 v = 0; v < 6 && gBuyableTop + v < gBuyableCount; ++v) {
    // Looks through the visible tiles for a type other than the unit's own, since an upgrade to
    // the same equipment is refused.
    if (gBuyableList[v] == old) continue;
    // No tile has this number, so the click below cannot be taken for one on the tile already
    // chosen.
    gPurchaseGridSelection = 255;
    PurchaseScreenEquipClick(&GridTile(v));
    break;
  }
  ASSERT_NE(gPurchaseSelectedEquip, old) << "the demo has a second type of the class";
  // Price and type are noted before the upgrade, which replaces the unit's equipment and leaves
  // the screen.
  const u16 price = GetPurchaseCost(true);
  ASSERT_NE(price, kNotPossible);
  const u16 before = gPrestige[0];
  const u16 chosen = static_cast<u16>(gPurchaseSelectedEquip);
  // Without a name of its own the unit is renamed after its new equipment, as checked below. The
  // empty tank makes the refill visible.
  unit->ownName = 0;
  unit->fuel = 0;
  ASSERT_EQ(UpgradeUnit(&Element(38)), 0);
  EXPECT_EQ(+unit->equip, chosen);
  EXPECT_EQ(+unit->done, 1);
  EXPECT_EQ(gPrestige[0], before - price);
  // The tank is filled to the new type's maximum. A type that uses no fuel takes its transport's,
  // and without a transport the unit has 0.
  EXPECT_EQ(+unit->fuel, gEquipment[chosen].maxFuel != 0 ? gEquipment[chosen].maxFuel
                                                         : (unit->mountEquip != kNoEquip ? gEquipment[unit->mountEquip].maxFuel : 0));
  EXPECT_NE(std::strstr(unit->name, gEquipment[chosen].name), nullptr) << unit->name;
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gPurchaseUpgradeMode, 0);
  EXPECT_EQ(gSelectedUnit, nullptr) << "the way back lets go of a unit that has acted";
}

TEST_F(PurchaseScreenTest, TheQuickMenusUpgradeButtonOpensThePageAndExitComesBackThroughTheMenu) {
  UnitRec* unit = SelectUpgradableUnit();
  ASSERT_NE(unit, nullptr) << "a land unit of the demo that may upgrade in a town of its own";
  // The flags are worked out for the unit before the menu opens, and the test first makes sure
  // that upgrading is enabled.
  UpdateUnitActionFlags(unit);
  ASSERT_EQ(gUnitActionEnabled[kActionUpgrade], 1);
  switchToScreen(gQuickMenuScreen, gQuickMenuScreenCount);
  // A quick menu button's id is the first button's id plus its action number, so the upgrade
  // button is found without a fixed id.
  ElementRec& upgrade = gQuickMenuScreen[FindElementById(static_cast<i16>(kQuickMenuFirstButtonId + kActionUpgrade),
                                                         gQuickMenuScreen, gQuickMenuScreenCount)];
  QuickMenuButtonClick(&upgrade);
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  EXPECT_EQ(gPurchaseUpgradeMode, 1);
  EXPECT_EQ(gUnitListCount, 1);
  EXPECT_EQ(gUnitList[0], +unit->slot);
  PurchaseScreenExit(&Element(1));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gPurchaseUpgradeMode, 0);
  // Nothing was bought, so the unit has not acted and keeps its selection, unlike after a finished
  // upgrade.
  EXPECT_EQ(gSelectedUnit, unit) << "a unit still to act stays selected";
  EXPECT_EQ(gMenuBarEnabled, 1);
}

TEST_F(PurchaseScreenTest, ExitInPlayShowsTheDeckThatWasWaiting) {
  UnitRec* carrier = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && carrier == nullptr; ++slot) {
    UnitRec* u = &gUnits[slot][0];
    if (IsUnitOnMapYN(u) && GetCurEquip(u)->unitClass == kClassCarrier) carrier = u;
  }
  ASSERT_NE(carrier, nullptr);
  OpenToBuy();
  // Stands for a deck that was open before the purchase: the carrier is remembered and one of its
  // planes is selected. Exit must go to the carrier screen, select the carrier itself and forget
  // the remembered one.
  gPlaneCarrier = carrier;
  gSelectedUnit = GetCarriedUnit(carrier, 0);
  PurchaseScreenExit(&Element(1));
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
  EXPECT_EQ(gSelectedUnit, carrier);
  EXPECT_EQ(gPlaneCarrier, nullptr);
  EXPECT_EQ(gPurchaseFromGame, 0);
}

TEST_F(PurchaseScreenTest, DisbandingInTheEditorClosesTheAuxiliaryGap) {
  ClearSide(0);
  gPlayers[0].auxSlots = 3;
  const u16 infantry = static_cast<u16>(FindFirstBuyableEquip(0, 0));
  for (u32 slot : {80u, 81u, 82u}) Unit(slot, infantry);
  // The name marks the unit from slot 82, so that it can be recognised after it has moved.
  std::strcpy(gUnits[82][0].name, "Third");
  gUnits[82][0].ownName = 1;
  OpenInSetUp(kModeScenarioEditor);
  ASSERT_EQ(gUnitListCount, 3);
  SelectOwnedUnit(81, 1);
  // The answer is queued beforehand because the question is asked inside the call, which does not
  // return until it has one.
  PostMessage(WM_CHAR, gHotKeys[kYesHotKey], 0);
  ASSERT_EQ(DisbandUnitInSetup(&Element(39)), 0);
  // Slots 80 and 81 are now used and 82 is empty. The selection stays at row 1, where the moved
  // unit has taken the place of the disbanded one.
  EXPECT_EQ(gUnitListCount, 2);
  EXPECT_STREQ(gUnits[81][0].name, "Third") << "the last unit moved into the gap";
  EXPECT_EQ(gUnits[82][0].strength, 0);
  EXPECT_EQ(gPurchaseSelectedSlot, 81) << "the next unit is selected";
  EXPECT_EQ(gPurchaseSelectedRow, 1);
}

TEST_F(PurchaseScreenTest, TheDeleteKeyDisbandsNothingDuringPlay) {
  OpenToBuy();
  UnitRec* unit = FirstUnitOf(0);
  // Selects a live unit by hand, since the owned strip is empty during play; otherwise the key
  // would have nothing to disband and the test would prove nothing.
  gPurchaseSelectedSlot = unit->slot;
  const u8 strength = unit->strength;
  ASSERT_TRUE(Run({Key(SDLK_DELETE, SDL_SCANCODE_DELETE)}));
  EXPECT_EQ(+unit->strength, strength);
  EXPECT_EQ(gCurrentScreen, gPurchaseScreen);
}

TEST_F(PurchaseScreenTest, EditorAuxiliarySlotsGrowToTheirLimitThenSayNoRoom) {
  struct Case {
    u8 reinforcements;
    u8 auxSlots;
    bool grows;
  };
  // Reinforcements and auxiliary slots together may reach 120: 0 + 119 and 20 + 99 leave room for
  // one more, while 0 + 120 and 20 + 100 do not. With 130 reinforcements the limit is already
  // passed, and 120 - 130 must not wrap to a large unsigned number.
  for (const Case c : {Case{0, 119, true}, Case{0, 120, false}, Case{20, 99, true}, Case{20, 100, false},
                       Case{130, 0, false}}) {
    ClearSide(0);
    gScenario.reinforcements[0] = c.reinforcements;
    gPlayers[0].auxSlots = c.auxSlots;
    const u16 infantry = static_cast<u16>(FindFirstBuyableEquip(0, 0));
    // Fills the existing auxiliary slots, so a purchase can succeed only by adding a slot.
    for (u32 slot = 80; slot < 80u + c.auxSlots; ++slot) Unit(slot, infantry);
    OpenInSetUp(kModeScenarioEditor);
    ASSERT_EQ(gPurchaseCore, 0u) << "the editor buys auxiliary units";
    ASSERT_TRUE(CanBuySelectedEquipYN()) << "the editor's buy test needs no free slot";
    // Queued to close the no-room box, which would otherwise wait for a key inside BuyUnit.
    PostMessage(WM_CHAR, '\r', 0);
    BuyUnit(&Element(37));
    MSG msg;
    // An empty queue means that a box took the key. If the key is still there, no box opened.
    const bool boxClosed = !PeekMessage(&msg);
    // Removes the unused key, so it cannot answer a box in the next case.
    while (PeekMessage(&msg) && GetMessage(&msg)) {
    }
    EXPECT_EQ(gPlayers[0].auxSlots, c.auxSlots + (c.grows ? 1 : 0)) << +c.reinforcements << " " << +c.auxSlots;
    EXPECT_EQ(boxClosed, !c.grows) << "the no-room box";
    if (c.grows) {
      // The new unit goes into the slot just added: with 119 slots before, that is 80 + 119 = 199.
      EXPECT_EQ(gUnits[80 + c.auxSlots][0].strength, gEquipment[infantry].maxStrength);
    }
    EXPECT_EQ(gPrestige[0], 2000) << "the editor charges nothing";
  }
}

TEST_F(PurchaseScreenTest, ANameLabelWiderThanItsPanelLeavesNothingBehind) {
  OpenToBuy();
  static char longName[] = "A very long equipment name that is much wider than the label panel";
  const u16 first = gBuyableList[0];
  char* name = gEquipment[first].name;
  gEquipment[first].name = longName;
  // The test means something only if the text really is wider than the panel.
  ASSERT_GT(GetTextWidth(longName), gHotTextPanelWidth);
  const std::vector<u8> before = Frame();
  ShowEquipNameLabel(&GridTile(0));
  // The pixels under the label are kept in this bitmap while it is shown. Hiding the label puts
  // them back and frees the bitmap, so a label drawn past the saved area would leave traces.
  ASSERT_NE(gHotTextSaveBitmap.pixels, nullptr);
  EXPECT_NE(Frame(), before) << "the label is drawn";
  HideNameLabel(&GridTile(0));
  EXPECT_EQ(gHotTextSaveBitmap.pixels, nullptr);
  // The help line was cleared by the hide; the rest of the frame is as it was.
  const std::vector<u8> after = Frame();
  const ElementRec& help = Element(kPurchaseHelpLineId);
  for (i32 y = 0; y < 480; ++y) {
    for (i32 x = 0; x < 640; ++x) {
      if (x >= help.x && x <= help.x + help.w && y >= help.y && y <= help.y + help.h) continue;
      // Stops at the first wrong pixel instead of reporting up to 640 * 480 of them.
      ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
    }
  }
  // The equipment record outlives this test, so it gets its own name back.
  gEquipment[first].name = name;
}

TEST_F(PurchaseScreenTest, TheEditorGoesFromTheDeployScreenToBuyingAndDoneLeadsBack) {
  SetGameMode(kModeScenarioEditor);
  switchToScreen(gDeployScreen, gDeployScreenCount);
  ElementRec* purchase = nullptr;
  for (u32 i = 0; i < gDeployScreenCount; ++i) {
    // Finds the button by its handler, so the test does not depend on its id or position.
    if (gDeployScreen[i].onLeftUp == &DeployPurchaseClick) purchase = &gDeployScreen[i];
  }
  ASSERT_NE(purchase, nullptr);
  purchase->onLeftUp(purchase);
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  EXPECT_EQ(gPurchaseCore, 0u) << "the editor buys auxiliary units first";
  EXPECT_GT(gUnitListCount, 0) << "every owned unit, placed or not";
  // Set to 1 so that the change to 0 on the way back can be seen.
  gFogShown = 1;
  ASSERT_EQ(PurchaseScreenDone(&Element(2)), 0);
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_EQ(gFogShown, 0u);
  EXPECT_EQ(gPurchaseShapes, nullptr);
}

TEST_F(PurchaseScreenTest, InCampaignTransitABoughtUnitWaitsInTheDeploymentList) {
  SetGameMode(kModeCampaignTransit);
  switchToScreen(gDeployPhaseScreen, gDeployPhaseScreenCount);
  DeployPhasePurchaseClick(nullptr);
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  EXPECT_EQ(gPurchaseCore, 1u);
  gPurchaseCore = 0;  // auxiliary
  // The choice made on opening must also pass as an auxiliary purchase before the price is
  // compared.
  ASSERT_TRUE(CanBuySelectedEquipYN());
  const u16 before = gPrestige[0];
  const u16 price = GetPurchaseCost(false);
  BuyUnit(&Element(37));
  EXPECT_EQ(gCurrentScreen, gPurchaseScreen) << "set-up stays on the screen";
  EXPECT_EQ(gPurchasedUnit, nullptr);
  EXPECT_EQ(gPrestige[0], before - price) << "transit charges prestige";
  ASSERT_GE(gPurchaseSelectedSlot, 0);
  // In set-up the new unit becomes the selected one, which is how its slot is learnt. It is noted
  // before the screen is left.
  const u16 slot = static_cast<u16>(gPurchaseSelectedSlot);
  ASSERT_EQ(PurchaseScreenExit(&Element(1)), 0);
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
  bool waiting = false;
  // The list holds slot numbers, and the new unit may be anywhere in it.
  for (u32 i = 0; i < gUndeployedCount; ++i) waiting |= gUndeployedList[i] == slot;
  EXPECT_TRUE(waiting) << "the new unit waits to be placed";
}

TEST_F(PurchaseScreenTest, TheHelpLineIsCutAt255Characters) {
  OpenToBuy();
  static char longHelp[400];
  // Fills 399 of the 400 bytes. The last one stays zero, as static storage starts out, and ends
  // the string.
  std::memset(longHelp, 'x', sizeof longHelp - 1);
  char* saved = gTempText[158];
  gTempText[158] = longHelp;
  // Choosing a class copies its help text to the help line. The 399 characters must be cut to 255
  // without stopping the click from selecting class 1.
  PurchaseScreenClassClick(&Element(6));
  EXPECT_EQ(std::strlen(gHelpLineText), 255u);
  EXPECT_EQ(gPurchaseClass, 1);
  gTempText[158] = saved;
}

TEST_F(PurchaseScreenTest, TheScreenIsDefinedOnceWithItsElementsAndTheDeleteKey) {
  OpenToBuy();
  ASSERT_EQ(gPurchaseScreenCount, 78u);
  ElementRec* screen = gPurchaseScreen;
  // The art was loaded when the screen opened. A second load must leave the element array where it
  // is, since pointers to it are in use.
  LoadPurchaseShapes();
  EXPECT_EQ(gPurchaseScreen, screen) << "defined only once";
  // Ids and array positions differ, so a few pairs are checked, among them the last, 77. The
  // delete key is stored as a virtual key code on top of a base.
  EXPECT_EQ(gPurchaseScreen[46].id, 61);
  EXPECT_EQ(gPurchaseScreen[46].hotKey, kVirtualKeyCodeBase + VK_DELETE);
  EXPECT_EQ(gPurchaseScreen[77].id, 93);
  EXPECT_EQ(gPurchaseScreen[29].id, 35);
  EXPECT_EQ(gPurchaseScreen[50].id, 66);
  EXPECT_STREQ(gHelpLineText, "");
  EXPECT_EQ(gHelpLineColor, 3);
  // The list pick's done button is the same standard button.
  EXPECT_EQ(gListPickScreen[1].onLeftDown, &PurchaseScreenButtonDown);
  EXPECT_EQ(gListPickScreen[1].onDraw, &PurchaseScreenDrawButton);
}

}  // namespace
