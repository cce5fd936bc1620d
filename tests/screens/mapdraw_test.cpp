// The map and unit layers drawn with fixture shapes whose frame n is a small rectangle of colour
// n, each table at its own offset inside the hex, so every mark can be found by colour and place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/screen_fixture.h"
#include "engine/startup.h"
#include "engine/tools.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/iconfacing.h"
#include "world/mapfile.h"
#include "world/movestate.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

// Draws the map and unit layers into the screen bitmap and reads single pixels back to decide
// which shape was drawn and where. The fixture builds every shape table from plain rectangles,
// points the drawing globals at them and lays out an 8 by 8 map with the view origin at (1, 1). A
// case changes globals or places units, calls Draw, then probes with At. Nearly all state is
// global, so cases that share one test body run SetUp and TearDown themselves to start clean.
constexpr ViewportRec kMapView{nullptr, 0, 68, 639, 479};
constexpr u16 kHexX = 2, kHexY = 2;  // the hex every case looks at
constexpr u8 kTileColour = 250;
// Frame n of a table has the colour base + n, so the bases are spaced to keep these tables apart:
// hex marks use 20..37, light digits 90..109, dark digits 110..129, icons 150..159 and flags
// 160..191. The button and stacking tables start at 0 and overlap others in colour, so they are
// told apart by their place in the hex.
constexpr u8 kHexMarkBase = 20;
constexpr u8 kIconBase = 150;
constexpr u8 kLightDigitBase = 90, kDarkDigitBase = 110;
constexpr u8 kDotBase = 140;
constexpr u8 kFlagBase = 160;
constexpr u8 kOutlineColour = 40;

// Where each table's rectangle stands from the draw position.
constexpr i32 kIconDy = 10;
constexpr i32 kDigitDx = 10, kDigitDy = 20;
constexpr i32 kDotDx = 30, kDotDy = 20;
// Tables drawn through the icon drawer are mirrored for a side that faces left: their rectangles
// stand in the middle of the hex; pixel dx + 2 lies inside both the plain and the mirrored one.
constexpr i32 kStackDx = 28, kStackDy = 20;
constexpr i32 kButtonDx = 28, kButtonDy = 40;
constexpr i32 kTileDx = 30, kTileDy = 25;

// Builds a shape table of count frames, each a w by h block of one colour standing at (dx, dy)
// from the draw position. The bytes belong to the returned vector, so it must outlive any global
// that points into it.
std::vector<u8> RectShapes(u32 count, i32 w, i32 h, u32 colourBase, i32 dx, i32 dy) {
  std::vector<shapefix::FrameImage> frames;
  for (u32 n = 0; n < count; ++n) {
    // The mask keeps the colour within a byte: base 250 with frame 6 would wrap to 0.
    std::vector<std::vector<int>> picture(h, std::vector<int>(w, static_cast<int>((colourBase + n) & 0xFF)));
    frames.push_back(shapefix::FrameFromPicture(dx, dy, picture));
  }
  return shapefix::BuildShapeFile(frames);
}

// The order matters: each name is the index of its row in InstallEquipment's table and of its
// gEquipment record, and kEquipCount at the end sizes both.
enum Equip : u16 { kInf, kPlane, kGun3, kGun3Own, kGun4, kGun4Own, kSub, kCarrierShip, kIllegal, kEquipCount };

class MapDrawTest : public screenfix::ScreenTest {
 protected:
  // Runs once from the test framework and again from the loops inside the tests, so it assigns
  // every global it relies on instead of counting on start-up values.
  void SetUp() override {
    ScreenTest::SetUp();
    tiles_ = RectShapes(1, 3, 3, kTileColour, kTileDx, kTileDy);
    hexMarks_ = RectShapes(18, 3, 3, kHexMarkBase, 0, 0);
    buttons_ = RectShapes(72, 3, 3, 0, kButtonDx, kButtonDy);
    flags_ = RectShapes(32, 3, 3, kFlagBase, 0, 0);
    icons_ = RectShapes(10, 60, 4, kIconBase, 0, kIconDy);
    stacking_ = RectShapes(88, 3, 3, 0, kStackDx, kStackDy);
    light_ = RectShapes(20, 3, 3, kLightDigitBase, kDigitDx, kDigitDy);
    dark_ = RectShapes(20, 3, 3, kDarkDigitBase, kDigitDx, kDigitDy);
    dots_ = RectShapes(2, 3, 3, kDotBase, kDotDx, kDotDy);
    squares_ = RectShapes(10, 3, 3, 200, 0, 0);
    // The globals hold bare pointers into the fixture's vectors. They are set after all tables are
    // built, because assigning to a vector again could free the bytes a pointer still refers to.
    gHexSideShapes = hexMarks_.data();
    gButtonShapes = buttons_.data();
    gFlagShapes = flags_.data();
    gUnitIconShapes = icons_.data();
    // Ten icons exist, so shape numbers 0 to 9 can be drawn; kIllegal's shape 99 lies outside on
    // purpose.
    gUnitIconCount = 10;
    gStackingShapes = stacking_.data();
    gRedBlueDot = dots_.data();
    gStratInfoShapes = gStratInfoShapesDim = squares_.data();
    for (u32 p = 0; p < 3; ++p) {
      // Digit tables are chosen by a last index of 0 for light and 1 for dark. Core and auxiliary
      // units share the same tables here, so the cases need not care which kind a slot holds.
      gStrengthDigitShapes[p][0] = gAuxStrengthDigitShapes[p][0] = light_.data();
      gStrengthDigitShapes[p][1] = gAuxStrengthDigitShapes[p][1] = dark_.data();
    }
    gTileBuffers[0].tactical = tiles_.data();
    gTileSets[0] = TileSetRec{0, 1, 0, 0};
    InstallEquipment();
    hexes_.assign(8 * 8, HexRec{});
    for (HexRec& h : hexes_) {
      h.name = kNoPlaceName;
      h.tileSet = 0;
      h.tile = 0;
      h.nation = kNoNation;
      h.owner = kNeutralOwner;
      h.terrain = 4;
      // Every hex starts lit; the outline test clears this and lights a single one.
      h.highlight[0] = kHighlightLit;
    }
    gMap = MapRec{};
    gMap.width = gMap.height = 8;
    gMap.viewX = gMap.viewY = 1;
    // The hex vector must have its final size before its address is stored, since a later resize
    // could move the records.
    gMap.hexes = hexes_.data();
    gShownMap = gMap;
    std::memset(gUnits, 0, sizeof gUnits);
    std::memset(gPlayers, 0, sizeof gPlayers);
    // Only players 0 and 1 are active. Making player 2 active switches the colour groups to
    // another rule, which has its own test.
    gPlayers[0].state = gPlayers[1].state = kPlayerActive;
    for (PlayerRec& p : gPlayers) {
      p.coreSlots = kCoreSlotCount;
      p.auxSlots = kAuxSlotCount;
    }
    gScenario = ScenarioRec{};
    // The mode is kept as a bit, not as a plain number, so the constant is shifted into place.
    gGameMode = 1u << kModeScenarioGame;
    gCurrentPlayer = gViewingPlayer = 0;
    gFogOfWarOn = 0;
    gFogShown = 1;
    gSunOutYN = 1;
    gZoomLevel = kZoomNormal;
    gStrategicTiles = 0;
    gStrategicMapOn = 0;
    gAirLayerShown = 0;
    gShowTerrainOn = 0;
    gHexGridOn = 0;
    gUnitStrengthShown = 1;
    gFullScreenMap = 1;
    gFlipUnitIcons = 0;
    gSelectedUnit = nullptr;
    gMovingUnit = nullptr;
    screen_.assign(kMainGameScreenElementsNoBars, ElementRec{});
    screen_[11].id = kGameMapElementId;
    screen_[11].view = kMapView;
    // kMapView is a constant with a null bitmap; the copy in the element gets the real target
    // here, before anything draws.
    screen_[11].view.bitmap = &gScreenBitmap;
    gMainGameScreen = screen_.data();
    gMainGameScreenCountNoBars = kMainGameScreenElementsNoBars;
  }
  // Clears each global that points into the fixture's vectors before the fixture object and its
  // vectors are destroyed, and zeroes the unit and equipment tables' state for the next case.
  void TearDown() override {
    gMainGameScreen = nullptr;
    gMap = MapRec{};
    gShownMap = MapRec{};
    gEquipCount = 0;
    std::memset(gUnits, 0, sizeof gUnits);
    gHexSideShapes = gButtonShapes = gFlagShapes = gUnitIconShapes = gStackingShapes = gRedBlueDot = nullptr;
    gStratInfoShapes = gStratInfoShapesDim = nullptr;
    gUnitIconCount = 0;
    for (u32 p = 0; p < 3; ++p)
      gStrengthDigitShapes[p][0] = gAuxStrengthDigitShapes[p][0] = gStrengthDigitShapes[p][1] =
          gAuxStrengthDigitShapes[p][1] = nullptr;
    gTileBuffers[0].tactical = nullptr;
    ScreenTest::TearDown();
  }
  static void InstallEquipment() {
    struct Type {
      u8 unitClass, medium, moveMode;
      u16 shape;
    };
    // Columns are class, medium, move mode and icon shape. kGun3 and kGun3Own differ only in move
    // mode, 0 against 3, and kGun4 and kGun4Own in 0 against 4: the Own types have a move mode
    // equal to their class, which decides the stacking marker.
    const Type types[kEquipCount] = {{0, 0, 0, 1}, {15, 1, 9, 2}, {3, 0, 0, 3}, {3, 0, 3, 3}, {4, 0, 0, 4},
                                     {4, 0, 4, 4}, {14, 0, 6, 5}, {11, 0, 6, 6}, {0, 0, 0, 99}};
    for (u32 i = 0; i < kEquipCount; ++i) {
      gEquipment[i] = EquipRec{};
      gEquipment[i].unitClass = types[i].unitClass;
      gEquipment[i].medium = types[i].medium;
      gEquipment[i].moveMode = types[i].moveMode;
      gEquipment[i].shape = types[i].shape;
      gEquipment[i].maxStrength = 10;
    }
    gEquipCount = kEquipCount;
  }
  // Fills a unit record from zero and links it up. The unit table is indexed by slot first and
  // player second, while the parameters come the other way round.
  static UnitRec* PlaceUnit(u32 player, u32 slot, u16 equip, u16 x = kHexX, u16 y = kHexY) {
    UnitRec* u = &gUnits[slot][player];
    *u = UnitRec{};
    u->equip = equip;
    u->mountEquip = u->embarkEquip = kNoEquip;
    u->strength = 10;
    u->x = x;
    u->y = y;
    u->owner = static_cast<u8>(player);
    u->slot = static_cast<u8>(slot);
    // Slot 0 is a real slot, so a zeroed record would claim to sit in, or carry, the unit there;
    // each link must be set to kNoSlot explicitly.
    u->containerSlot = u->capOfSlot = kNoSlot;
    for (u8& s : u->carriedSlot) s = kNoSlot;
    for (u8& s : u->capSlot) s = kNoSlot;
    // Comes last because the unit's pointers are rebuilt from the fields set above.
    RebuildUnitPointers(u);
    return u;
  }
  static HexRec& Hex(u16 x = kHexX, u16 y = kHexY) { return *GetHex(x, y); }
  // Draws one whole frame in a fixed order: the unit map must match the placed units and gShownMap
  // must match gMap before the layers are drawn, and units go on top of the map layer.
  static void Draw() {
    ClearFrame();
    RebuildUnitMap();
    gShownMap = gMap;
    DrawMapLayer(&gMainGameScreen[11].view);
    DrawUnitLayer(&gMainGameScreen[11]);
  }
  // The colour at (dx, dy) from the hex's reference point on the screen, inside its rectangle.
  static u8 At(i32 dx, i32 dy, u16 x = kHexX, u16 y = kHexY) {
    i32 rx = 0, ry = 0;
    // The reference point is measured from the shown map's origin, so the copy is refreshed before
    // asking for it.
    gShownMap = gMap;
    HexReferencePoint(x, y, 0, &rx, &ry);
    // Adding the view's corner turns view coordinates into screen ones; the further + 1 moves the
    // probe from the edge to the middle of a 3 by 3 rectangle.
    return Frame(kMapView.x0 + rx + dx + 1, kMapView.y0 + ry + dy + 1);
  }

  // Owners of the shape bytes, hexes and screen elements that the globals point at.
  std::vector<u8> tiles_, hexMarks_, buttons_, flags_, icons_, stacking_, light_, dark_, dots_, squares_;
  std::vector<HexRec> hexes_;
  std::vector<ElementRec> screen_;
};

struct Mark {
  i32 dx, dy;
  i32 colour;    // expected colour there
  bool present;  // false: anything but this colour
};

// One row of the drawing table: setUp runs after the fixture's own SetUp and only changes what the
// case is about, and name appears in failure messages.
struct DrawCase {
  const char* name;
  std::function<void()> setUp;
  std::vector<Mark> marks;
};

TEST_F(MapDrawTest, WhatEachHexAndUnitShows) {
  // Button frames have colours equal to their numbers, so the player colour is both the marker's
  // frame number and the colour expected on screen.
  const u8 axis = PlayerColorOfGroup(0), allied = PlayerColorOfGroup(1);
  // Each expected colour is a base plus a frame number: a unit of strength 10 shows digit frame 9,
  // so light digits give 90 + 9 = 99 and dark ones 110 + 9 = 119. The aircraft's icon strip is 4
  // pixels high and moves up from 10 to 5, so its old place must no longer show colour 152.
  const std::vector<DrawCase> cases = {
      {"a plain hex draws its tile", [] {}, {{kTileDx, kTileDy, kTileColour, true}}},
      {"an empty hex draws nothing, not even grid or flag",
       [] {
         gHexGridOn = 1;
         Hex().tileSet = kNoTileSet;
         Hex().victoryValue = 2;
         Hex().nation = 5;
       },
       {{kTileDx, kTileDy, kTileColour, false}, {0, 0, kHexMarkBase, false}, {23, 35, kFlagBase + 5, false}}},
      {"a hex without a tile draws nothing",
       [] {
         gHexGridOn = 1;
         Hex().tile = kNoTile;
       },
       {{kTileDx, kTileDy, kTileColour, false}, {0, 0, kHexMarkBase, false}}},
      {"the grid", [] { gHexGridOn = 1; }, {{0, 0, kHexMarkBase, true}}},
      {"player 0's victory hex: marker at x + 21",
       [] {
         // The marker is found at the draw offset plus the button table's own offset: 21 + 28 = 49
         // across and 6 + 40 = 46 down. The flag's frame is the nation number, so nation 3 gives
         // colour 163.
         Hex().victoryValue = 1;
         Hex().nation = 3;
         Hex().owner = 0;
       },
       {{21 + kButtonDx, 6 + kButtonDy, axis, true}, {23, 35, kFlagBase + 3, true}}},
      {"player 1's victory hex: marker at x + 24",
       [] {
         Hex().victoryValue = 1;
         Hex().nation = 3;
         Hex().owner = 1;
       },
       {{24 + kButtonDx, 6 + kButtonDy, allied, true}, {21 + kButtonDx, 6 + kButtonDy, allied, false}}},
      {"a neutral victory hex: marker at x + 24",
       [] {
         Hex().victoryValue = 1;
         Hex().nation = 3;
         Hex().owner = kNeutralOwner;
       },
       {{24 + kButtonDx, 6 + kButtonDy, allied, true}}},
      {"a bombed victory hex has no marker",
       [] {
         Hex().victoryValue = 1;
         Hex().nation = 3;
         Hex().owner = 0;
         Hex().bombed = 1;
       },
       {{21 + kButtonDx, 6 + kButtonDy, axis, false}}},
      {"a ground unit: icon and light digits",
       [] { PlaceUnit(0, 0, kInf); },
       {{0, kIconDy, kIconBase + 1, true}, {kDigitDx, kDigitDy, kLightDigitBase + 9, true}}},
      {"an aircraft 5 pixels higher, its digits not",
       [] { PlaceUnit(0, 0, kPlane); },
       {{0, kIconDy - 5, kIconBase + 2, true}, {0, kIconDy, kIconBase + 2, false},
        {kDigitDx, kDigitDy, kLightDigitBase + 9, true}}},
      {"a done unit: dark digits and the no-action mark",
       [] { PlaceUnit(0, 0, kInf)->done = 1; },
       {{kDigitDx, kDigitDy, kDarkDigitBase + 9, true}, {kButtonDx, kButtonDy, kButtonNoAction, true}}},
      {"an enemy's unit has dark digits", [] { PlaceUnit(1, 0, kInf); },
       {{kDigitDx, kDigitDy, kDarkDigitBase + 9, true}, {kButtonDx, kButtonDy, kButtonNoAction, false}}},
      {"damage and cover dots",
       [] {
         UnitRec* u = PlaceUnit(0, 0, kInf);
         // Damage shows dot frame 0, colour 140; the carrier's plane in the next case shows frame
         // 1, colour 141, at the same place.
         u->damage = 1;
       },
       {{kDotDx, kDotDy, kDotBase, true}}},
      {"a carrier with a plane aboard",
       [] { PlaceUnit(0, 0, kCarrierShip)->carriedSlot[3] = 7; },
       {{kDotDx, kDotDy, kDotBase + 1, true}}},
      {"numbers off: no digits, no mark, no dots",
       [] {
         gUnitStrengthShown = 0;
         UnitRec* u = PlaceUnit(0, 0, kInf);
         u->done = 1;
         u->damage = 1;
       },
       {{0, kIconDy, kIconBase + 1, true},
        {kDigitDx, kDigitDy, kDarkDigitBase + 9, false},
        {kButtonDx, kButtonDy, kButtonNoAction, false},
        {kDotDx, kDotDy, kDotBase, false}}},
      {"an illegal icon keeps its digits",
       [] { PlaceUnit(0, 0, kIllegal)->damage = 1; },
       {{0, kIconDy, 0, true}, {kDigitDx, kDigitDy, kLightDigitBase + 9, true},
        {kDotDx, kDotDy, kDotBase, true}}},
      {"a submerged submarine shows its mark",
       [] { PlaceUnit(0, 0, kSub)->submerged = 1; },
       {{kButtonDx + 1, kButtonDy, kButtonSubmerged, true}, {0, kIconDy, kIconBase + 5, false}}},
      {"a player-4 unit has icon and marks but no digits",
       [] {
         // Player 4 is not active by default, so it is switched on before its unit is placed.
         gPlayers[4].state = kPlayerActive;
         UnitRec* u = PlaceUnit(4, 0, kInf);
         u->damage = 1;
         u->x = kHexX;
       },
       {{0, kIconDy, kIconBase + 1, true}, {kDigitDx, kDigitDy, kLightDigitBase + 9, false},
        {kDigitDx, kDigitDy, kDarkDigitBase + 9, false}, {kDotDx, kDotDy, kDotBase, true}}},
  };
  for (const DrawCase& c : cases) {
    // The framework has already called SetUp once and calls TearDown once more after the loop, so
    // both must tolerate being run twice in a row.
    SetUp();
    c.setUp();
    Draw();
    for (const Mark& m : c.marks) {
      const u8 got = At(m.dx, m.dy);
      if (m.present) {
        EXPECT_EQ(got, m.colour) << c.name << " at " << m.dx << "," << m.dy;
      } else {
        // An absent mark only requires a different colour, because the tile or another shape may
        // cover that pixel.
        EXPECT_NE(got, m.colour) << c.name << " at " << m.dx << "," << m.dy;
      }
    }
    TearDown();
  }
}

TEST_F(MapDrawTest, HiddenLayerUnitsBecomeStackingMarkersByClassAndGroup) {
  struct Case {
    u16 equip;
    u32 owner;
    u8 frame;
  };
  // Owner 0 is colour group 0 (markers 66..87), owner 1 group 1 (44..65); the towed guns of
  // classes 3 and 4 take markers 21 and 20 unless they move by their own movement class.
  for (const Case& c : {Case{kInf, 0, 66}, Case{kGun3, 0, 87}, Case{kGun3Own, 0, 69}, Case{kGun4, 0, 86},
                        Case{kGun4Own, 0, 70}, Case{kInf, 1, 44}, Case{kGun3, 1, 65}}) {
    SetUp();
    // With the air layer shown, the plane is the unit drawn in full and the ground unit on the
    // same hex shrinks to a marker.
    gAirLayerShown = 1;
    PlaceUnit(c.owner, 0, c.equip);
    PlaceUnit(c.owner, 1, kPlane);
    Draw();
    // Stacking frames start at colour 0, so the pixel read is the frame number. Class 3 moving by
    // its own move mode gives 66 + 3 = 69, the towed type 66 + 21 = 87, and the same towed type
    // for owner 1 gives 44 + 21 = 65.
    EXPECT_EQ(At(kStackDx + 1, kStackDy), c.frame) << "equip " << c.equip << " owner " << c.owner;
    TearDown();
  }
  // This SetUp has no TearDown of its own; the framework's call after the test body pairs with it.
  SetUp();
  gAirLayerShown = 1;
  PlaceUnit(0, 0, kInf);  // alone on its hex: drawn in full
  Draw();
  EXPECT_EQ(At(0, kIconDy), kIconBase + 1);
  EXPECT_EQ(GetStackingGroup(&gUnits[0][0]), kNoStackingGroup);
  EXPECT_EQ(GetStackingGroup(nullptr), kNoStackingGroup);
}

TEST_F(MapDrawTest, ColourGroupsFollowTheMainNationWhenAThirdPlayerPlays) {
  // With two players, everyone except player 0 falls into group 1, whatever nation they have.
  for (u32 p = 0; p < 8; ++p) EXPECT_EQ(GetPlayerFlagColor(p), p == 0 ? 0 : 1) << "no third player: " << p;
  // From here the group comes from the player's first nation, entry nations[0][player].
  gPlayers[2].state = kPlayerActive;
  struct Case {
    u8 nation, group;
  };
  for (const Case& c : {Case{1, 4}, Case{6, 4}, Case{10, 4}, Case{22, 4}, Case{9, 2}, Case{14, 0}, Case{23, 3}, Case{2, 1}}) {
    gScenario.nations[0][1] = c.nation;
    EXPECT_EQ(GetPlayerFlagColor(1), c.group) << int(c.nation);
  }
  // Players 6 and above have no nation entry: they take the two-sided rule.
  EXPECT_EQ(GetPlayerFlagColor(6), 1);
  // 255 is far beyond the player entries, so the two-sided rule must be reached without using it
  // as an index.
  EXPECT_EQ(GetPlayerFlagColor(255), 1);
  gScenario.nations[0][1] = 9;
  gScenario.nations[0][0] = 14;
  EXPECT_EQ(GetPlayerColor(1), PlayerColorOfGroup(2));
  // Nation 14 leads to group 0 and colour 65, while nation 22 below leads to group 4 and colour
  // 66.
  EXPECT_EQ(GetPlayerColor(0), 65);
  gScenario.nations[0][1] = 22;
  EXPECT_EQ(GetPlayerColor(1), 66);
}

TEST_F(MapDrawTest, OneLitHexAmongUnlitOnesGetsAllSixEdges) {
  for (HexRec& h : hexes_) h.highlight[0] = kHighlightNone;
  Hex().highlight[0] = kHighlightLit;
  gSunOutYN = 0;  // unlit hexes draw plainly at night
  Draw();
  // The middle of each edge of the lit hex, with the outline within a pixel of it.
  const i32 mids[6][2] = {{29, 0}, {51, 12}, {51, 37}, {29, 49}, {7, 37}, {7, 12}};
  for (const auto& m : mids) {
    bool found = false;
    // At adds 1 to each offset, so these loops look at pixels from 1 before to 2 after the
    // midpoint; found in both conditions ends the search at the first hit.
    for (i32 dy = -2; dy <= 1 && !found; ++dy)
      for (i32 dx = -2; dx <= 1 && !found; ++dx) found = At(m[0] + dx, m[1] + dy) == kOutlineColour;
    EXPECT_TRUE(found) << "edge at " << m[0] << "," << m[1];
  }
  u32 outline = 0;
  for (i32 y = 68; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) outline += Frame(x, y) == kOutlineColour ? 1 : 0;
  // The two bounds bracket the outline of one hex: a missing edge or two lowers the count, and
  // outlines around other hexes raise it past the upper bound.
  EXPECT_GT(outline, 120u);
  EXPECT_LT(outline, 220u) << "only the lit hex is outlined";
}

TEST_F(MapDrawTest, SideBarsKeepEveryHexWhereTheFullMapHasIt) {
  // Hex (4, 3) lies clear of the left bar, which ends at x = 62, so its icon is visible with and
  // without the bars.
  PlaceUnit(0, 0, kInf, 4, 3);
  gFullScreenMap = 1;
  Draw();
  const u8 icon = At(0, kIconDy, 4, 3);
  gFullScreenMap = 0;
  // The bars shrink the drawn area to x 63..575 but must not shift the origin; At still measures
  // from x = 0, so any shift would make the second probe miss the icon.
  gMapAreaView = {&gScreenBitmap, 63, 68, 575, 479};
  Draw();
  EXPECT_EQ(icon, kIconBase + 1);
  EXPECT_EQ(At(0, kIconDy, 4, 3), icon);
  EXPECT_EQ(Frame(10, 300), 0) << "nothing is drawn under the side bars";
}

}  // namespace
