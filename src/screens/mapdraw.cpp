/*
 * Paints the map in passes: DrawMapLayer draws tiles, decorations, the spotted outline and the
 * selection mark, and DrawUnitLayer draws the units. A pass picks its viewport, then calls
 * CalcVisibleHexes, because the cell loops and unit limits use the gViewColumns and gViewRows it
 * leaves behind. View cells are turned into hexes and pixels by the geometry functions, and
 * xAdjust corrects x where the map area is narrower than the element. The colour group of a side,
 * from GetPlayerFlagColor, selects the frames of victory squares, strategic unit squares and
 * stacking markers.
 */
#include "screens/mapdraw.h"

#include "editors/mapedit_state.h"
#include "editors/maptools.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "screens/deploy_state.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/mapfile.h"
#include "world/movestate.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "mapdraw";
constexpr u32 kDeploymentPhaseMode = 8;  // the deployment phase's game mode
// Inclusive: ReadMapCell rejects only tile sets above it.
constexpr u8 kMaxTileSet = 97;
constexpr u8 kOutlineColour = 40;
constexpr u8 kRoadTickColour = 104;
constexpr i32 kFlagDx = 23, kFlagDy = 35;          // zoom-4 pixels; they do not scale
constexpr i32 kOwnerMarkerDx0 = 21, kOwnerMarkerDx = 24, kOwnerMarkerDy = 6;
constexpr i32 kPlaneRaise = 5;
constexpr u8 kStrategicUnitSquares = 4;  // unit squares follow the four victory squares
constexpr u8 kStackingClasses = 22;     // markers per colour group
constexpr u8 kStackingMarkerClass4 = 20;
constexpr u8 kStackingMarkerClass3 = 21;
constexpr u8 kFlaggedTerrains[] = {0, 1, 26, 33, 34, 36};
constexpr u8 kClassArtilleryTowed = 3;  // their marker depends on the movement class
constexpr u8 kClassAntiTank = 4;
constexpr u8 kClassMovesOnce4 = 4;      // classes 4 and 6 are done for marks once moved
constexpr u8 kClassMovesOnce6 = 6;
constexpr u8 kDigitPlayers = 3;         // digit tables exist for players 0..2

// Nations whose flags take a colour group of their own when a third player is in the game.
struct NationGroupRec {
  u8 nation, group;
};
// A nation missing from this table gets group 1 from GetPlayerFlagColor.
constexpr NationGroupRec kNationGroups[] = {{1, 4}, {6, 4}, {10, 4}, {22, 4}, {9, 2}, {14, 0}, {23, 3}};

// Road ticks of the map editor per direction: one or two short lines.
struct RoadTickRec {
  // How many of the lines are in use; 0 marks a direction without a tick, and unused coordinates
  // are zero.
  i8 lines;
  i8 x0, y0, x1, y1, x2, y2, x3, y3;
};
// Indexed by direction. Entries 2 and 6 have no lines, and DrawRoadTick answers them with a debug
// message only.
constexpr RoadTickRec kRoadTicks[kDirCount] = {
    {2, 31, 0, 31, 4, 32, 0, 32, 4},   {1, 41, 14, 48, 10, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 41, 34, 48, 38, 0, 0, 0, 0},   {2, 31, 45, 31, 49, 32, 45, 32, 49},
    {1, 17, 34, 10, 38, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 17, 14, 10, 10, 0, 0, 0, 0},
};

// The outline edge of each neighbour direction and the nudge that keeps it off the grid line.
struct OutlineEdgeRec {
  u8 dir;
  i8 dx, dy;
};
// The order matters: entry e is paired with outline points 2e and 2e + 1 in DrawSpottedOutline, so
// entry 2, the south-east edge, runs from point 4 to point 5.
constexpr OutlineEdgeRec kOutlineEdges[6] = {
    {kDirNorth, 0, 0},     {kDirNorthEast, 1, 0}, {kDirSouthEast, 1, 0},
    {kDirSouth, 0, 1},     {kDirSouthWest, 0, 0}, {kDirNorthWest, -1, 1},
};

// Victory squares and stacking markers come in four colours only, so group 4 shares the frames of
// group 3.
u8 FoldGroup(u8 group) { return group == 4 ? 3 : group; }

bool IsTacticalYN() { return gStrategicTiles == 0; }

// Rows lie one after another, so in a map 40 hexes wide the hex (3, 2) is entry 83. The caller
// must pass coordinates inside gShownMap.
const HexRec* ShownHex(u16 col, u16 row) { return &gShownMap.hexes[u32{row} * gShownMap.width + col]; }

// The highlight array has one entry per player, so a viewer beyond it is answered with
// kHighlightNone instead of being used as an index.
u8 HexHighlight(const HexRec* hex) {
  return gViewingPlayer < kPlayerCount ? hex->highlight[gViewingPlayer] : kHighlightNone;
}

// A tile set names its strategic and tactical buffers by separate indices; an index past
// gTileBuffers gives null.
const void* TileShapes(u8 tileSet) {
  const TileSetRec& set = gTileSets[tileSet];
  if (gStrategicTiles != 0) {
    return set.strategicIndex < kTileBufferCount ? gTileBuffers[set.strategicIndex].strategic : nullptr;
  }
  return set.tacticalIndex < kTileBufferCount ? gTileBuffers[set.tacticalIndex].tactical : nullptr;
}

void DrawHexMark(ViewportRec* view, i32 mark, i32 x, i32 y) {
  DrawShape(view, gHexSideShapes, mark, x, y, __LINE__, kModule);
}

// The drawing position of a loop cell, or false for a cell without a drawable hex.
struct MapCellRec {
  u16 col, row;
  i32 x, y;
  const HexRec* hex;
};
bool ReadMapCell(u16 vc, u16 vr, i32 xAdjust, MapCellRec* cell) {
  u16 px = 0, py = 0;
  ViewCellToHexAndPixel(vc, vr, &cell->col, &cell->row, &px, &py);
  // The call's own result is of no use here, being true for every cell; a cell off the map is told
  // by kNoViewCell.
  if (cell->col == kNoViewCell || gShownMap.hexes == nullptr) return false;
  cell->hex = ShownHex(cell->col, cell->row);
  if (cell->hex->tileSet > kMaxTileSet || cell->hex->tile == kNoTile) return false;
  // Cell 2 is the origin column, so taking off two pitches puts the origin at x = 0 and cell 1 one
  // pitch to its left. Rows work the same way.
  cell->x = px - 2 * HexPitch(gZoomLevel) - xAdjust;
  cell->y = py - 2 * HexRowPitch(gZoomLevel);
  return true;
}

// Every cell of the drawing loops: one partly shown column left of the origin and one row above.
template <typename Visit>
void ForEachMapCell(i32 xAdjust, Visit visit) {
  // With 10 view columns, vc runs from 1 to 13, which are the hex columns viewX - 1 to viewX + 11.
  // The loop thus reaches past the last full column.
  for (u16 vc = 1; vc < gViewColumns + 4; ++vc) {
    for (u16 vr = 1; vr < gViewRows + 3; ++vr) {
      MapCellRec cell{};
      if (ReadMapCell(vc, vr, xAdjust, &cell)) visit(cell);
    }
  }
}

// The map editor's palette shows its chosen cell plainly among shaded cells.
bool IsChosenPaletteCellYN(u16 col, u16 row) {
  if (!IsGameModeYN(kModeMapEditor) || gEditTileSet >= kTileSetCount) return false;
  const MapRec& palette = gTilePaletteMaps[gEditTileSet];
  // The palette counts only while it is the map on show, told by comparing hex pointers. Otherwise
  // the same coordinates on the edited map would pass for the chosen cell.
  if (palette.hexes == nullptr || gShownMap.hexes != palette.hexes) return false;
  return gEditTileChoice[gEditTileSet].x == col && gEditTileChoice[gEditTileSet].y == row;
}

void DrawHexTile(ViewportRec* view, const MapCellRec& cell) {
  const HexRec& hex = *cell.hex;
  // A hex is drawn unlit when fog is shown and the viewer's highlight is neither lit nor
  // transport. The chosen palette cell is the exception.
  const bool unlit = gFogShown == 1 && HexHighlight(&hex) != kHighlightTransport && HexHighlight(&hex) != kHighlightLit &&
                     !IsChosenPaletteCellYN(cell.col, cell.row);
  const bool strategicSquare = gStrategicMapOn != 0 && hex.victoryValue != 0;
  // The owner is signed, so the cast turns a negative one into 128 or more, which
  // GetPlayerFlagColor treats as beyond the player table and gives group 1.
  const u8 squareGroup = FoldGroup(GetPlayerFlagColor(static_cast<u8>(hex.owner)));
  const void* tiles = TileShapes(hex.tileSet);
  if (!unlit) {
    if (strategicSquare) {
      DrawShape(view, gStratInfoShapes, squareGroup, cell.x, cell.y, __LINE__, kModule);
    } else {
      DrawShape(view, tiles, hex.tile, cell.x, cell.y, __LINE__, kModule);
    }
    return;
  }
  if (strategicSquare) {
    DrawShapeTranslate(view, gStratInfoShapes, squareGroup, cell.x, cell.y);
  } else if (gSunOutYN == 1) {
    // The remap table has to be set before the translated draw, which recolours the tile through
    // it.
    SetShapeRemapTable(gShadeTable);
    DrawShapeTranslate(view, tiles, hex.tile, cell.x, cell.y);
  } else {
    // When gSunOutYN is not 1 the tile keeps its own colours and the night mark laid over it shows
    // the fog. The strategic map goes without that mark.
    DrawShape(view, tiles, hex.tile, cell.x, cell.y, __LINE__, kModule);
    if (gStrategicMapOn == 0) DrawHexMark(view, kHexMarkNight, cell.x, cell.y);
  }
}

bool IsFlaggedTerrainYN(u8 terrain) {
  for (u8 t : kFlaggedTerrains) {
    if (t == terrain) return true;
  }
  return false;
}

void DrawHexDecorations(ViewportRec* view, const MapCellRec& cell) {
  const HexRec& hex = *cell.hex;
  if (gStrategicMapOn == 0 && gShowTerrainOn == 0) {
    if (IsShownUnitHexTerrain01YN(&hex, cell.col, cell.row)) DrawHexMark(view, kHexMarkTerrain01, cell.x, cell.y);
    if (IsShownUnitHexTerrain78YN(&hex, cell.col, cell.row)) DrawHexMark(view, kHexMarkTerrain78, cell.x, cell.y);
  }
  if (IsGameModeYN(kModeMapEditor) && IsRoadHexYN(&hex)) {
    for (u8 dir = 0; dir < kDirCount; ++dir) {
      if ((hex.roads >> dir & 1) != 0) DrawRoadTick(dir, view, cell.x, cell.y);
    }
  }
  const HexRec* mapHex = GetHex(cell.col, cell.row);
  if (mapHex->victoryValue != 0 && mapHex->nation != kNoNation && IsTacticalYN()) {
    DrawShape(view, gFlagShapes, mapHex->nation, cell.x + kFlagDx, cell.y + kFlagDy, __LINE__, kModule);
  }
  // The scenario editor and the deployment phase show the grid even when gHexGridOn is off; the
  // strategic zoom never has one.
  if (gZoomLevel != kZoomStrategic &&
      (gHexGridOn != 0 || IsGameModeYN(kModeScenarioEditor) || IsGameModeYN(kDeploymentPhaseMode))) {
    DrawHexMark(view, kHexMarkGrid, cell.x, cell.y);
  }
  // A bombed hex gets neither the flag nor the owner marker below. The victory flag above is drawn
  // before this test, so it stays.
  if (!IsTacticalYN() || hex.nation == kNoNation || hex.bombed != 0) return;
  if (IsFlaggedTerrainYN(hex.terrain) && hex.nation < kNationCount) {
    DrawShape(view, gFlagShapes, hex.nation, cell.x + kFlagDx, cell.y + kFlagDy, __LINE__, kModule);
  }
  if (hex.victoryValue != 0) {
    const i32 dx = hex.owner == 0 ? kOwnerMarkerDx0 : kOwnerMarkerDx;
    DrawShape(view, gButtonShapes, GetPlayerColor(static_cast<u8>(hex.owner)), cell.x + dx, cell.y + kOwnerMarkerDy,
              __LINE__, kModule);
  }
}

// The mark is held back while a unit is moving. In the deployment phase and the scenario editor it
// is left to DrawUnitLayer, which marks gDeploySelectedUnit instead.
bool SelectedUnitStandsOnYN(u16 col, u16 row) {
  if (gSelectedUnit == nullptr || gMovingUnit != nullptr) return false;
  if (IsGameModeYN(kModeScenarioEditor) || IsGameModeYN(kDeploymentPhaseMode)) return false;
  return gSelectedUnit->x == col && gSelectedUnit->y == row;
}

// The map element of the main game screen, whose view the outline and the scroller use.
ElementRec* GameMapElement() {
  if (gMainGameScreen == nullptr) return nullptr;
  const i16 at = FindElementById(1, gMainGameScreen, gMainGameScreenCountNoBars);
  return at < 0 ? nullptr : &gMainGameScreen[at];
}

// During the deployment phase, the phase's map area; null elsewhere.
const ElementRec* DeployPhaseMapElement() {
  if (!IsGameModeYN(kDeploymentPhaseMode) || gDeployPhaseScreen == nullptr) return nullptr;
  const i16 at = FindElementById(1, gDeployPhaseScreen, gDeployPhaseScreenCount);
  return at < 0 ? nullptr : &gDeployPhaseScreen[at];
}

// For the side to move, a unit is done once it is flagged done or has attacked; classes 4 and 6
// are also done once they have moved. For other sides only a fighter with its interception used
// counts.
bool IsDoneForMarksYN(const UnitRec* unit, u8 unitClass) {
  if (unit->owner == gCurrentPlayer) {
    return unit->done != 0 || unit->attacked != 0 ||
           ((unitClass == kClassMovesOnce4 || unitClass == kClassMovesOnce6) && unit->moved != 0);
  }
  return unitClass == kClassFighter && unit->interceptorUsed != 0;
}

bool CarriesAnyYN(const UnitRec* unit) {
  for (u32 i = 0; i < kCarriedCount; ++i) {
    if (unit->carriedSlot[i] != kNoSlot) return true;
  }
  return false;
}

// Strength digits, the no-action mark and the two dots of a unit drawn as itself.
void DrawUnitMarks(ViewportRec* view, const UnitRec* unit, const EquipRec* equip, i32 x, i32 y) {
  // Digit tables exist for the three playing sides only; the others keep icon and marks.
  if (unit->owner < kDigitPlayers && unit->strength > 0) {
    // Light digits show a unit of the current player that may still act. Entry 0 of a digit table
    // pair is the light set, entry 1 the other.
    const bool light = unit->done == 0 && unit->owner == gCurrentPlayer && unit->cannotMove == 0;
    u8* const* tables = unit->slot < kCoreSlotCount ? gStrengthDigitShapes[unit->owner]
                                                    : gAuxStrengthDigitShapes[unit->owner];
    // Strength 1 is frame 0 and strength 10 is frame 9; the test for strength above 0 keeps the
    // frame from becoming -1.
    DrawShape(view, tables[light ? 0 : 1], unit->strength - 1, x, y, __LINE__, kModule);
  }
  if (IsDoneForMarksYN(unit, equip->unitClass)) DrawShape(view, gButtonShapes, kButtonNoAction, x, y, __LINE__, kModule);
  if (unit->damage != 0) DrawShape(view, gRedBlueDot, 0, x, y, __LINE__, kModule);
  if (unit->capOfSlot != kNoSlot) DrawShape(view, gRedBlueDot, 1, x, y, __LINE__, kModule);
  if (equip->unitClass == kClassCarrier && CarriesAnyYN(unit)) DrawShape(view, gRedBlueDot, 1, x, y, __LINE__, kModule);
}

// The marker normally equals the unit class. Classes 3 and 4 do so only with moveMode 3 or 4: a
// class 4 unit with moveMode 3 keeps marker 4, while with moveMode 1 it takes marker 20.
u8 StackingMarkerClass(const EquipRec* equip) {
  const bool ownMoveClass = equip->moveMode == 3 || equip->moveMode == 4;
  if (equip->unitClass == kClassAntiTank && !ownMoveClass) return kStackingMarkerClass4;
  if (equip->unitClass == kClassArtilleryTowed && !ownMoveClass) return kStackingMarkerClass3;
  return equip->unitClass;
}

bool IsSkippedUnitYN(const UnitRec* unit, u16 lastCol, u16 lastRow) {
  // DrawOneUnit reads the equipment record without a check, so a unit without one must be dropped
  // here.
  if (unit->strength == 0 || unit->offMap != 0 || unit->containerSlot != kNoSlot || GetCurEquip(unit) == nullptr) {
    return true;
  }
  if (gMovingUnit != nullptr) {
    // Slots repeat for each player, so a unit is identified by slot and owner together. The moving
    // unit is left out, and so is a unit whose capOfSlot and capOfOwner point to it.
    if (unit->slot == gMovingUnit->slot && unit->owner == gMovingUnit->owner) return true;
    if (unit->capOfSlot == gMovingUnit->slot && unit->capOfOwner == gMovingUnit->owner) return true;
  }
  // The strategic map shows one layer at a time: planes when gAirLayerShown is 1, the other units
  // when it is 0.
  if (gStrategicMapOn != 0 && (IsPlaneYN(unit) ? 1 : 0) != gAirLayerShown) return true;
  if (unit->x < gShownMap.viewX || unit->x > lastCol || unit->y < gShownMap.viewY || unit->y > lastRow) return true;
  if (!IsUnitShownToViewerYN(unit)) return true;
  return IsGameModeYN(kDeploymentPhaseMode) && unit->owner != gCurrentPlayer;
}

void DrawOneUnit(ViewportRec* view, const UnitRec* unit, i32 x, i32 y) {
  const EquipRec* equip = GetCurEquip(unit);
  const i32 frame = equip->shape;
  // The cast makes a negative shape number very large, so one comparison catches both ends. An
  // illegal shape is logged and its icon left out, but a strategic square or stacking marker can
  // still be drawn.
  const bool legal = static_cast<u32>(frame) < gUnitIconCount;
  if (!legal) DebugPrint("*** Trying to draw illegal shape #%d\n", frame);
  const u8 group = GetStackingGroup(unit);
  if (group > 4 && group != kNoStackingGroup) DebugPrint("StackingGroupError: %d (%d)\n", group, unit->slot);
  const bool facing = unit->owner != 0;
  if (gStrategicMapOn != 0) {
    const bool dim = unit->owner == gCurrentPlayer && (unit->moved != 0 || unit->done != 0);
    // A side of colour group 2 gets frame 6, since frames 0 to 3 are the victory squares.
    DrawUnitShape(x, y, view, dim ? gStratInfoShapesDim : gStratInfoShapes,
                  GetPlayerFlagColor(unit->owner) + kStrategicUnitSquares, facing);
    return;
  }
  if (group == kNoStackingGroup) {
    if (IsPlaneYN(unit)) {
      // Only the icon is raised; the strength digits and marks below still use the plain y.
      if (legal) DrawUnitShape(x, y - kPlaneRaise, view, gUnitIconShapes, frame, facing);
    } else if (equip->unitClass == kClassSubmarine && unit->submerged != 0) {
      DrawUnitShape(x, y, view, gButtonShapes, kButtonSubmerged, facing);
    } else if (legal) {
      DrawUnitShape(x, y, view, gUnitIconShapes, frame, facing);
    }
  } else if (group <= 3) {
    // The colour groups lie in reverse order with 22 markers each: group 3 starts at 0 and group 0
    // at 66. Group 1 with marker class 5 gives 2 * 22 + 5 = 49.
    const u32 marker = (3u - group) * kStackingClasses + StackingMarkerClass(equip);
    if (IsStackingFrameYN(marker)) DrawUnitShape(x, y, view, gStackingShapes, static_cast<i32>(marker), facing);
  }
  if (gUnitStrengthShown != 0 && group == kNoStackingGroup) DrawUnitMarks(view, unit, equip, x, y);
}

}  // namespace

// Without a third player the answer is 0 for player 0 and 1 for everyone else. With one, the first
// nation of the side is looked up in kNationGroups.
u8 GetPlayerFlagColor(u32 player) {
  // Player 6 and above have no nation entry.
  if (gPlayers[2].state == kPlayerAbsent || player >= kPlayerCount) return player == 0 ? 0 : 1;
  const u8 nation = gScenario.nations[0][player];
  for (const NationGroupRec& entry : kNationGroups) {
    if (entry.nation == nation) return entry.group;
  }
  return 1;
}

u8 GetPlayerColor(u32 player) { return PlayerColorOfGroup(GetPlayerFlagColor(player)); }

// A unit of the shown layer is drawn as itself. One of the other layer becomes a marker only if
// the shown layer has a unit in the same hex, so a plane over an empty hex keeps its icon in the
// ground view.
u8 GetStackingGroup(const UnitRec* unit) {
  if (unit == nullptr) return kNoStackingGroup;
  // Coordinates past the largest map would index outside gHexUnits.
  if (unit->x >= kMaxMapSize || unit->y >= kMaxMapSize) return kNoStackingGroup;
  const bool plane = IsPlaneYN(unit);
  const UnitMapCellRec& cell = gHexUnits[unit->x][unit->y];
  const UnitRec* shown = nullptr;
  if (gAirLayerShown != 0) {
    if (plane) return kNoStackingGroup;
    shown = cell.air;
  } else {
    if (!plane) return kNoStackingGroup;
    shown = cell.ground;
  }
  if (shown == nullptr) return kNoStackingGroup;
  return FoldGroup(GetPlayerFlagColor(unit->owner));
}

// The correction is the gap between the left edges of the map area and the element, and drawing
// subtracts it. If the area starts 10 pixels further right, a hex is drawn 10 pixels further left
// inside it and so stays put on the screen.
void ChooseMapViewport(const ViewportRec* elementView, ViewportRec* out, i32* xAdjust) {
  if (gStrategicMapOn != 0) {
    *out = gStrategicMapView;
    *xAdjust = 0;
  } else if (gFullScreenMap != 0 || IsGameModeYN(kDeploymentPhaseMode)) {
    *out = *elementView;
    *xAdjust = 0;
  } else {
    *out = gMapAreaView;
    *xAdjust = gMapAreaView.x0 - elementView->x0;
  }
}

void DrawMapLayer(const ViewportRec* elementView) {
  ViewportRec view{};
  i32 xAdjust = 0;
  ChooseMapViewport(elementView, &view, &xAdjust);
  // Must come before the loop, whose bounds are the counts set here.
  CalcVisibleHexes(&view);
  bool selectionSeen = false;
  i32 selectionX = 0, selectionY = 0;
  ForEachMapCell(xAdjust, [&](const MapCellRec& cell) {
    DrawHexTile(&view, cell);
    DrawHexDecorations(&view, cell);
    if (SelectedUnitStandsOnYN(cell.col, cell.row)) {
      // Only the position is noted here. The mark is drawn after the loop and the outline, so that
      // neither later tiles nor outline lines can cover it.
      selectionSeen = true;
      selectionX = cell.x;
      selectionY = cell.y;
    }
  });
  // The editors have no spotted area; in the map editor the game screen's view is not this one.
  if (!IsGameModeYN(kModeScenarioEditor) && !IsGameModeYN(kModeMapEditor)) DrawSpottedOutline();
  if (selectionSeen && gStrategicMapOn == 0) DrawHexMark(&view, kHexMarkSelected, selectionX, selectionY);
}

void DrawSpottedOutline() {
  ViewportRec view{};
  i32 xAdjust = 0;
  if (gStrategicMapOn != 0) {
    view = gStrategicMapView;
  } else if (const ElementRec* phase = DeployPhaseMapElement(); phase != nullptr) {
    DebugPrint("In here. %d->%d\n", phase->view.x0, phase->view.y0);
    view = phase->view;
  } else {
    const ElementRec* map = GameMapElement();
    ChooseMapViewport(map != nullptr ? &map->view : &gScreenView, &view, &xAdjust);
  }
  // Replaces the counts measured by DrawMapLayer, which has finished its own loop when it calls
  // this.
  CalcVisibleHexes(&view);
  const HexPointRec* outline = gHexGeometry[gZoomLevel < kZoomLevels ? gZoomLevel : kZoomNormal];
  ForEachMapCell(xAdjust, [&](const MapCellRec& cell) {
    // Lines are drawn from the unlit side only, towards neighbours with a highlight, so a shared
    // edge is not drawn a second time from the other hex.
    if (HexHighlight(cell.hex) != kHighlightNone) return;
    for (u32 e = 0; e < 6; ++e) {
      const OutlineEdgeRec& edge = kOutlineEdges[e];
      u16 col = cell.col, row = cell.row;
      // A step that StepHex refuses is dropped before ShownHex is called, so the hex array is not
      // read for a neighbour that does not exist.
      if (!StepHex(edge.dir, &col, &row) || HexHighlight(ShownHex(col, row)) == kHighlightNone) continue;
      const i32 x = cell.x + edge.dx;
      const i32 y = cell.y + edge.dy;
      DrawLine(&view, x + outline[2 * e].x, y + outline[2 * e].y, x + outline[2 * e + 1].x, y + outline[2 * e + 1].y, 0,
               kOutlineColour);
    }
  });
}

void DrawUnitLayer(ElementRec* mapElement) {
  ViewportRec view{};
  i32 xAdjust = 0;
  ChooseMapViewport(&mapElement->view, &view, &xAdjust);
  CalcVisibleHexes(&mapElement->view);
  // Both limits are inclusive. With viewX 5 and 10 columns lastCol is 15, so units in the column
  // after the last full one are drawn too.
  const u16 lastCol = static_cast<u16>(std::min<u32>(gShownMap.viewX + gViewColumns, gShownMap.width));
  const u16 lastRow = static_cast<u16>(std::min<i32>(gShownMap.viewY + static_cast<i32>(gViewRows) - 1, gShownMap.height));
  // This is also the paint order: where icons overlap, later players and slots cover earlier ones.
  for (u32 player = 0; player < kPlayerCount; ++player) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec* unit = &gUnits[slot][player];
      if (IsSkippedUnitYN(unit, lastCol, lastRow)) continue;
      i32 x = 0, y = 0;
      HexReferencePoint(unit->x, unit->y, xAdjust, &x, &y);
      DrawOneUnit(&view, unit, x, y);
      const bool deploying = (IsGameModeYN(kModeScenarioEditor) && gDeployMode == 0) || IsGameModeYN(kDeploymentPhaseMode);
      if (deploying && unit == gDeploySelectedUnit) {
        i32 px = 0, py = 0;
        // The mark is drawn on the whole screen instead of the map viewport, so the point is taken
        // without xAdjust and the element's screen origin is added.
        HexReferencePoint(unit->x, unit->y, 0, &px, &py);
        DrawHexMark(&gScreenView, kHexMarkSelected, mapElement->view.x0 + px, mapElement->view.y0 + py);
      }
    }
  }
}

// Makes the two null checks DrawOneUnit relies on, but applies none of the unit layer's tests for
// fog, layer or view limits.
void DrawMapUnit(ViewportRec* view, const UnitRec* unit, i32 x, i32 y) {
  if (unit != nullptr && GetCurEquip(unit) != nullptr) DrawOneUnit(view, unit, x, y);
}

void DrawRoadTick(u8 dir, const ViewportRec* view, i32 x, i32 y) {
  if (dir >= kDirCount || kRoadTicks[dir].lines == 0) {
    DebugPrint("Bad road hex tick: %d\n", dir);
    return;
  }
  const RoadTickRec& tick = kRoadTicks[dir];
  // The lines go to gScreenView, so the viewport's origin is added to the cell position.
  const i32 bx = view->x0 + x;
  const i32 by = view->y0 + y;
  DrawLine(&gScreenView, bx + tick.x0, by + tick.y0, bx + tick.x1, by + tick.y1, 0, kRoadTickColour);
  if (tick.lines == 2) DrawLine(&gScreenView, bx + tick.x2, by + tick.y2, bx + tick.x3, by + tick.y3, 0, kRoadTickColour);
}
