// Map view geometry: the shown map and the neighbour step it walks with.
#pragma once

#include "screens/mapview_state.h"
#include "world/hexgrid.h"

struct ElementRec;
struct ViewportRec;
struct UnitRec;

inline constexpr u32 kZoomLevels = 5;
inline constexpr u32 kHexOutlinePoints = 12;  // six edges, each a start and an end point
inline constexpr u32 kZoomStrategic = 0;      // the strategic map
inline constexpr u32 kZoomNormal = 4;         // the normal battle map
inline constexpr u16 kNoViewCell = 0xFFFF;    // a conversion found no cell or hex

// One outline point of a hex, an offset from its reference point.
struct HexPointRec {
  u8 x, y;
};

// The hex outline per zoom level. Pitches, shifts and widths are derived from it (HexPitch and
// friends), never stored beside it.
inline constexpr HexPointRec gHexGeometry[kZoomLevels][kHexOutlinePoints] = {
    {{3, 0}, {7, 0}, {7, 0}, {10, 3}, {10, 4}, {7, 7}, {7, 7}, {3, 7}, {3, 7}, {0, 4}, {0, 3}, {3, 0}},
    {{5, 0}, {18, 0}, {18, 0}, {23, 9}, {23, 10}, {18, 19}, {18, 19}, {5, 19}, {5, 19}, {0, 10}, {0, 9}, {5, 0}},
    {{9, 0}, {26, 0}, {26, 0}, {35, 14}, {35, 15}, {26, 29}, {26, 29}, {9, 29}, {9, 29}, {0, 15}, {0, 14}, {9, 0}},
    {{12, 0}, {35, 0}, {35, 0}, {47, 19}, {47, 20}, {35, 39}, {35, 39}, {12, 39}, {12, 39}, {0, 20}, {0, 19}, {12, 0}},
    {{15, 0}, {44, 0}, {44, 0}, {59, 24}, {59, 25}, {44, 49}, {44, 49}, {15, 49}, {15, 49}, {0, 25}, {0, 24}, {15, 0}},
};

// The measures of one zoom row: column pitch, odd-column shift, row pitch, width, left inset.
constexpr i32 HexPitch(u32 zoom) { return gHexGeometry[zoom][1].x + 1; }
constexpr i32 HexShift(u32 zoom) { return gHexGeometry[zoom][3].y + 1; }
constexpr i32 HexRowPitch(u32 zoom) { return gHexGeometry[zoom][5].y + 1; }
constexpr i32 HexWidth(u32 zoom) { return gHexGeometry[zoom][3].x + 1; }
constexpr i32 HexInset(u32 zoom) { return gHexGeometry[zoom][0].x; }
static_assert(HexPitch(4) == 45 && HexShift(4) == 25 && HexRowPitch(4) == 50 && HexWidth(4) == 60);
static_assert(HexShift(0) * 2 == HexRowPitch(0) && HexShift(1) * 2 == HexRowPitch(1) &&
              HexShift(2) * 2 == HexRowPitch(2) && HexShift(3) * 2 == HexRowPitch(3) &&
              HexShift(4) * 2 == HexRowPitch(4));  // the hit test relies on it

extern u32 gZoomLevel;       // row of gHexGeometry in use: 4 normal, 0 strategic
extern u32 gViewColumns;     // hex columns that fit the viewport last measured
extern u32 gViewRows;        // hex rows that fit it
extern i32 gViewCenterX;     // the hex CenterViewOnHex keeps at the centre
extern i32 gViewCenterY;
extern u32 gStrategicTiles;  // 1: hexes are drawn from the small tile files

// Counts the hex columns and rows that fit the viewport at the current zoom.
void CalcVisibleHexes(const ViewportRec* view);
// The hex of a drawing-loop cell, which starts two columns and rows before the view origin;
// both 0xFFFF outside the map.
void ViewCellToHex(u16 vc, u16 vr, u16* col, u16* row);
// The pixel offset of a cell's reference point.
void ViewCellToPixel(u16 vc, u16 vr, u16* x, u16* y);
bool ViewCellToHexAndPixel(u16 vc, u16 vr, u16* col, u16* row, u16* x, u16* y);
// The cell of a hex that lies wholly in the view's columns and rows; both 0xFFFF otherwise.
void HexToViewCell(u16 col, u16 row, u16* vc, u16* vr);
// The reference point of any hex, drawn or not, relative to the drawing viewport: the placement
// rule itself, with the side-bar correction xAdjust.
void HexReferencePoint(i32 col, i32 row, i32 xAdjust, i32* x, i32* y);
// The hex under the last mouse position inside the view (the strategic view in strategic mode).
// A point of the partly drawn column left of the origin has no hex: its units are not drawn.
bool GetHexUnderMouse(const ViewportRec* view, u16* col, u16* row);
// An integer estimate of the distance of two points; 128 for any axis difference of 128 or more.
i16 ApproxDistance(i16 x1, i16 y1, i16 x2, i16 y2);
// Moves the view origin one StepHex step; true when it moved.
bool ScrollMapView(u8 dir);
void SetViewCenterFromOrigin(ElementRec* mapElement);
void CenterViewOnHex(ElementRec* mapElement);
// Centres the strategic map's rectangle on the map area for the map loaded.
void InitStrategicMapRect();
void SetStrategicMapMode(u8 on);

// Whether the viewing player may see the unit.
bool IsUnitShownToViewerYN(const UnitRec* unit);
// Terrain 0/1 (7/8) hexes with a unit the viewer sees: they get their own hex marks.
bool IsShownUnitHexTerrain01YN(const HexRec* hex, u16 col, u16 row);
bool IsShownUnitHexTerrain78YN(const HexRec* hex, u16 col, u16 row);
