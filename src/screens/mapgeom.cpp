/*
 * Converts between view cells, map hexes and pixels, and moves the view origin kept in gShownMap.
 * CalcVisibleHexes leaves the column and row counts in globals that scrolling, centring and the
 * drawing loops depend on, so it has to run for the right viewport first. Odd map columns lie
 * lower by HexShift, and the conversions correct for the parity of both the column and the origin.
 * The strategic map's rectangle and mode, and the test of which units the viewer sees, are kept
 * here too.
 */
#include "screens/mapgeom.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/wndproc.h"
#include "screens/deploy_state.h"
#include "screens/gamescreen_state.h"
#include "world/turn_state.h"
#include "world/units.h"

u32 gZoomLevel;      // zoom row in use
u32 gViewColumns;    // columns of the last viewport measured
u32 gViewRows;       // rows of the last viewport measured
i32 gViewCenterX;    // hex to centre on
i32 gViewCenterY;
u32 gStrategicTiles; // strategic tile files in use

namespace {

constexpr i32 kMapElementId = 1;
constexpr i16 kFarDistance = 128;  // ApproxDistance's answer for any far point
constexpr i32 kStrategicArea[4] = {63, 68, 575, 479};

// Falls back to the normal zoom so that the geometry is not looked up for a row that does not
// exist.
u32 Zoom() { return gZoomLevel < kZoomLevels ? gZoomLevel : kZoomNormal; }

bool IsMapEditorYN() { return IsGameModeYN(kModeMapEditor); }

}  // namespace

void CalcVisibleHexes(const ViewportRec* view) {
  const u32 z = Zoom();
  // Viewport corners are inclusive, so edges 63 and 575 are 513 pixels apart in width.
  const i32 width = static_cast<u16>(view->x1 - view->x0) + 1;
  const i32 height = static_cast<u16>(view->y1 - view->y0) + 1;
  gViewColumns = static_cast<u32>((width - HexInset(z)) / HexPitch(z));
  gViewRows = static_cast<u32>((height - HexShift(z)) / HexRowPitch(z));
  // The two extra rows widen the drawing loops and also enter the scroll and centring limits; the
  // map editor counts whole rows only.
  if (!IsMapEditorYN()) gViewRows += 2;
}

void ViewCellToHex(u16 vc, u16 vr, u16* col, u16* row) {
  // Cell 2 is the origin column and cell 1 the one to its left. With viewX 0, cell 1 wraps to
  // 65535 and fails the width test below, just like a column past the right edge.
  const u16 c = static_cast<u16>(gShownMap.viewX + vc - 2);
  u16 r = static_cast<u16>(gShownMap.viewY + vr - 2);
  // With viewX 5, cell 3 is column 6, which lies higher than column 5. Odd cells are drawn lower,
  // so this one has to hold the next row.
  if ((vc & 1) != 0 && (gShownMap.viewX & 1) != 0) ++r;
  if (c >= gShownMap.width || r >= gShownMap.height) {
    *col = kNoViewCell;
    *row = kNoViewCell;
    return;
  }
  *col = c;
  *row = r;
}

// Pixels count from cell 0, two cells before the origin, so callers take off two pitches.
void ViewCellToPixel(u16 vc, u16 vr, u16* x, u16* y) {
  const u32 z = Zoom();
  *x = static_cast<u16>(HexPitch(z) * vc);
  *y = static_cast<u16>((vc & 1) * HexShift(z) + HexRowPitch(z) * vr);
}

bool ViewCellToHexAndPixel(u16 vc, u16 vr, u16* col, u16* row, u16* x, u16* y) {
  ViewCellToHex(vc, vr, col, row);
  ViewCellToPixel(vc, vr, x, y);
  return true;
}

// Here the origin is cell 0, unlike in ViewCellToHex, where it is cell 2.
void HexToViewCell(u16 col, u16 row, u16* vc, u16* vr) {
  const i32 ox = gShownMap.viewX;
  const i32 oy = gShownMap.viewY;
  if (col < ox || col >= ox + static_cast<i32>(gViewColumns) + 1 || row < oy ||
      row >= oy + static_cast<i32>(gViewRows)) {
    *vc = kNoViewCell;
    *vr = kNoViewCell;
    return;
  }
  *vc = static_cast<u16>(col - ox);
  *vr = static_cast<u16>(row - oy);
  // Undoes the odd-origin row shift: with origin (5, 4), hex (6, 7) first gives cell (1, 3) and
  // then (1, 2).
  if ((ox & 1) != 0 && (*vc & 1) != 0) --*vr;
}

// The parity term is 0 when column and origin are both odd or both even. An odd column under an
// even origin lies one HexShift lower, an even one under an odd origin one higher.
void HexReferencePoint(i32 col, i32 row, i32 xAdjust, i32* x, i32* y) {
  const u32 z = Zoom();
  const i32 ox = gShownMap.viewX;
  const i32 oy = gShownMap.viewY;
  *x = HexPitch(z) * (col - ox) - xAdjust;
  *y = HexRowPitch(z) * (row - oy) + ((col & 1) - (ox & 1)) * HexShift(z);
}

i16 ApproxDistance(i16 x1, i16 y1, i16 x2, i16 y2) {
  const i32 dx = x1 > x2 ? x1 - x2 : x2 - x1;
  const i32 dy = y1 > y2 ? y1 - y2 : y2 - y1;
  // The cut-off keeps the squares within 16 bits: 127 * 127 * 2 is 32258.
  if (dx >= kFarDistance || dy >= kFarDistance) return kFarDistance;
  const u16 target = static_cast<u16>(dx * dx + dy * dy);
  const i32 big = dy <= dx ? dx : dy;
  const i32 small = dy <= dx ? dy : dx;
  // The first estimate adds a quarter of the shorter side to the longer one, an eighth if one and
  // a half times the shorter fits in the longer, and nothing if three times fits.
  i32 t = small + small / 2;
  i32 add = small / 4;
  if (t <= big) {
    t *= 2;
    add = small / 8;
    if (t <= big) add = 0;
  }
  // For distances 4 and 3 the estimate starts at 4 with square 16; the loop goes to 5 and 21, then
  // 6 and 27, passes 25 and returns 6.
  i32 est = big + add;
  u16 sq = static_cast<u16>(est * est);
  // Adds est, not 2 * est - 1, so the estimate runs a little high.
  while (target > sq) {
    ++est;
    sq = static_cast<u16>(sq + est);
  }
  return static_cast<i16>(est);
}

bool GetHexUnderMouse(const ViewportRec* view, u16* col, u16* row) {
  if (gStrategicMapOn != 0) view = &gStrategicMapView;
  if (gMouseX < view->x0 || gMouseX > view->x1 || gMouseY < view->y0 || gMouseY > view->y1) return false;
  const u32 z = Zoom();
  const i32 pitch = HexPitch(z);
  const i32 rowPitch = HexRowPitch(z);
  const i16 px = static_cast<i16>(gMouseX - view->x0);
  const i16 py = static_cast<i16>(gMouseY - view->y0);
  // Two centres compete: one in the pointer's own column step, the other a pitch to the left and
  // half a row up or down. The nearer one wins, which settles the slanted hex sides.
  const i32 c = px / pitch;
  const bool oddCell = (c & 1) != 0;
  const i32 pyShifted = oddCell ? py - HexShift(z) : py;
  // Row -1 is the cut-off hex above the first whole one in a lowered column; its centre is at y =
  // 0.
  const i32 r = pyShifted < 0 ? -1 : pyShifted / rowPitch;
  const i32 ax = pitch * c + (HexWidth(z) >> 1);
  i32 ay = 0;
  if (r >= 0) ay = oddCell ? rowPitch * (r + 1) : rowPitch * r + rowPitch / 2;
  const i32 bx = ax - pitch;
  const i32 by = ay > py ? ay - rowPitch / 2 : ay + rowPitch / 2;
  const i16 dA = ApproxDistance(px, py, static_cast<i16>(ax), static_cast<i16>(ay));
  const i16 dB = ApproxDistance(px, py, static_cast<i16>(bx), static_cast<i16>(by));
  const bool takeB = dB < dA;
  // The nearer centre is in the partly drawn column left of the origin, whose units are not
  // drawn: nothing there may be picked.
  if (takeB && bx < 0) return false;
  const i32 cx = takeB ? bx : ax;
  const i32 cy = takeB ? by : ay;
  const i32 vc = cx / pitch;
  i32 vr = cy / rowPitch;
  // A lowered centre lies on a whole multiple of rowPitch, so the division gives one row too many.
  // Under an odd origin the row shift of ViewCellToHex cancels that.
  if ((vc & 1) != 0) {
    --vr;
    if ((gShownMap.viewX & 1) != 0) ++vr;
  }
  const i32 hc = gShownMap.viewX + vc;
  const i32 hr = gShownMap.viewY + vr;
  if (hc < 0 || hr < 0 || hc >= gShownMap.width || hr >= gShownMap.height) return false;
  *col = static_cast<u16>(hc);
  *row = static_cast<u16>(hr);
  return true;
}

namespace {

// The viewport whose counts the scroller limits itself by; false when it has none.
bool MeasureScrollView() {
  if (IsGameModeYN(kModeScenarioEditor)) {
    const i16 at = gDeployScreen != nullptr ? FindElementById(1, gDeployScreen, gDeployScreenCount) : -1;
    // Without a map element the counts of the last measurement stay in force and scrolling goes
    // on.
    if (at < 0) {
      DebugPrint("ouch.\n");
      return true;
    }
    CalcVisibleHexes(&gDeployScreen[at].view);
    return true;
  }
  if (IsGameModeYN(kModeCampaignTransit) && gDeployPhaseScreen != nullptr) {
    // The phase's map area is smaller than the game screen's map: its limits are its own.
    const i16 at = FindElementById(1, gDeployPhaseScreen, gDeployPhaseScreenCount);
    if (at >= 0) {
      CalcVisibleHexes(&gDeployPhaseScreen[at].view);
      return true;
    }
  }
  if (gMainGameScreen == nullptr) return false;
  const i16 at = FindElementById(kMapElementId, gMainGameScreen, gMainGameScreenCountNoBars);
  if (at < 0) return false;
  CalcVisibleHexes(gFullScreenMap != 0 ? &gMainGameScreen[at].view : &gMapAreaView);
  return true;
}

}  // namespace

bool ScrollMapView(u8 dir) {
  const u16 oldX = gShownMap.viewX;
  const u16 oldY = gShownMap.viewY;
  const i32 width = gShownMap.width;
  const i32 height = gShownMap.height;
  if (IsMapEditorYN()) {
    const i32 maxX = std::max(0, width - static_cast<i32>(gViewColumns));
    const i32 maxY = std::max(0, height - static_cast<i32>(gViewRows));
    u16 x = oldX;
    u16 y = oldY;
    StepHex(dir, &x, &y);
    gShownMap.viewX = static_cast<u16>(std::min<i32>(x, maxX));
    gShownMap.viewY = static_cast<u16>(std::min<i32>(y, maxY));
    return gShownMap.viewX != oldX || gShownMap.viewY != oldY;
  }
  if (!MeasureScrollView()) return false;
  // The last counted column may reach width - 2. With width 40 and 11 columns the limit is 38 - 10
  // = 28, lowered to 27 to make it odd.
  i32 maxX = (width - 2) - (static_cast<i32>(gViewColumns) - 1);
  if ((maxX & 1) == 0) --maxX;
  maxX = std::max(1, maxX);
  const i32 maxY = std::max(1, (height - 1) - (static_cast<i32>(gViewRows) - 1));
  u16 x = oldX;
  u16 y = oldY;
  StepHex(dir, &x, &y);
  if (x == 0) x = 1;
  gShownMap.viewX = static_cast<u16>(std::min<i32>(x, maxX));
  gShownMap.viewY = static_cast<u16>(std::min<i32>(y, maxY));
  return gShownMap.viewX != oldX || gShownMap.viewY != oldY;
}

void SetViewCenterFromOrigin(ElementRec* mapElement) {
  CalcVisibleHexes(&mapElement->view);
  // Half the count is rounded down: origin 5 with 11 columns gives centre 10. CenterViewOnHex
  // takes its centre from these two globals.
  gViewCenterX = gShownMap.viewX + static_cast<i32>(gViewColumns / 2);
  gViewCenterY = gShownMap.viewY + static_cast<i32>(gViewRows / 2);
}

void CenterViewOnHex(ElementRec* mapElement) {
  CalcVisibleHexes(gStrategicMapOn != 0 ? &gStrategicMapView : &mapElement->view);
  const i32 width = gShownMap.width;
  const i32 height = gShownMap.height;
  const i32 columns = static_cast<i32>(gViewColumns);
  const i32 rows = static_cast<i32>(gViewRows);
  if (gViewCenterX >= width) gViewCenterX = width - 1;
  if (gViewCenterX == 0) gViewCenterX = 1;
  if (gViewCenterY >= height) gViewCenterY = height - 1;
  if (gViewCenterY == 0) gViewCenterY = 1;
  i32 ox = 1;
  // A centre close to the left edge, or a map narrower than the view, leaves the origin at 1.
  if (columns / 2 < gViewCenterX && columns - 1 <= width - 2) {
    ox = gViewCenterX - columns / 2;
    // With width 40, 11 columns and centre 38, the origin 33 would end at column 43, so it becomes
    // 28 and then 27 to be odd.
    if (ox + columns - 1 > width - 2) ox = (width - 2) - (columns - 1);
    if ((ox & 1) == 0 && ox != 0) --ox;  // keeps the drawing's column parity
  }
  if (ox == 0) ox = 1;
  i32 oy = 1;
  if (rows / 2 < gViewCenterY && rows - 1 <= height - 1) {
    oy = gViewCenterY - rows / 2;
    if (oy + rows - 1 > height - 1) oy = height - rows;
  }
  if (oy == 0) oy = 1;
  gShownMap.viewX = static_cast<u16>(ox);
  gShownMap.viewY = static_cast<u16>(oy);
}

void InitStrategicMapRect() {
  constexpr u32 z = kZoomStrategic;
  // Starts from the full area each time, so repeated calls do not shrink the rectangle further.
  gStrategicMapView = {gScreenView.bitmap, kStrategicArea[0], kStrategicArea[1], kStrategicArea[2],
                       kStrategicArea[3]};
  const i32 areaWidth = kStrategicArea[2] - kStrategicArea[0] + 1;
  const i32 areaHeight = kStrategicArea[3] - kStrategicArea[1] + 1;
  const i32 pw = HexPitch(z) * (gShownMap.width - 2) + HexInset(z);
  const i32 ph = HexRowPitch(z) * (gShownMap.height - 2) + gHexGeometry[z][3].y;
  // A smaller map is centred: 413 pixels in an area of 513 leave 50 on the left, so x0 is 113 and
  // x1 is 525. A larger map keeps the whole area.
  if (areaWidth > pw) {
    gStrategicMapView.x0 += (areaWidth - pw) / 2;
    gStrategicMapView.x1 = gStrategicMapView.x0 + pw - 1;
  }
  if (ph < areaHeight) {
    gStrategicMapView.y0 += (areaHeight - ph) / 2;
    gStrategicMapView.y1 = gStrategicMapView.y0 + ph - 1;
  }
}

// The three globals must change together: geometry goes by gZoomLevel, tile buffers by
// gStrategicTiles and viewport choice by gStrategicMapOn.
void SetStrategicMapMode(u8 on) {
  if (on != 0) {
    gZoomLevel = kZoomStrategic;
    gStrategicTiles = 1;
    gStrategicMapOn = 1;
  } else {
    gStrategicMapOn = 0;
    gStrategicTiles = 0;
    gZoomLevel = kZoomNormal;
  }
}

bool IsUnitShownToViewerYN(const UnitRec* unit) {
  if (unit == nullptr) return false;
  if (gFogOfWarOn == 0) return true;
  if (unit->owner == gViewingPlayer) return true;
  // When the viewer is not the side to move, the hex's visibility for that viewer decides and
  // submerged units stay hidden. For the side to move, the unit's own spotted flag decides.
  if (gCurrentPlayer != gViewingPlayer) {
    if (unit->submerged != 0 || gViewingPlayer >= kPlayerCount) return false;
    return GetHex(unit->x, unit->y)->visible[gViewingPlayer] != 0;
  }
  return unit->spotted != 0;
}

namespace {

bool HasShownUnitYN(u16 col, u16 row) {
  const UnitRec* unit = GetUnitAtHex(col, row, kLayerPreferred);
  return unit != nullptr && IsUnitShownToViewerYN(unit);
}

}  // namespace

// The record supplies only the terrain and the unit is looked up by coordinates, so hex and (col,
// row) must belong together.
bool IsShownUnitHexTerrain01YN(const HexRec* hex, u16 col, u16 row) {
  if (hex->terrain != 0 && hex->terrain != 1) return false;
  return HasShownUnitYN(col, row);
}

bool IsShownUnitHexTerrain78YN(const HexRec* hex, u16 col, u16 row) {
  if (hex->terrain != 7 && hex->terrain != 8) return false;
  return HasShownUnitYN(col, row);
}
