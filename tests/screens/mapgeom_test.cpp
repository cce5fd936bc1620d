// The map view's geometry: measuring views, the hit test, scrolling, centring and the strategic
// map's rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/wndproc.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "world/map.h"

namespace {

// Checks the arithmetic between hexes and pixels: the sizes per zoom level, the hex under the
// mouse, visible counts, scrolling, centring and the strategic rectangle. Nothing is drawn; each
// case builds a map with a chosen size and origin, sets the mouse or view globals and compares the
// numbers that come back. The hit test and the reference point are also checked against each other
// over a whole view, so a change to one must be matched in the other. View corners are inclusive,
// which makes this view 640 by 412 pixels.
constexpr ViewportRec kFullWidthView{nullptr, 0, 68, 639, 479};
constexpr ViewportRec kBetweenBarsView{nullptr, 63, 68, 575, 479};

class MapGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode is saved because one case switches to the map editor; TearDown puts the old value
    // back.
    savedMode_ = gGameMode;
    gGameMode = 0;
    gZoomLevel = kZoomNormal;
    gStrategicMapOn = 0;
    gFullScreenMap = 1;
    gMapAreaView = kBetweenBarsView;
    Build(30, 30, 1, 1);
  }
  void TearDown() override {
    gGameMode = savedMode_;
    gMap = MapRec{};
    gShownMap = MapRec{};
    gMainGameScreen = nullptr;
  }
  // Replaces the map with a blank one of w by h hexes and view origin (ox, oy). The shown map is a
  // separate copy, so it is refreshed last, after the hex pointer is set.
  void Build(u16 w, u16 h, u16 ox, u16 oy) {
    hexes_.assign(static_cast<size_t>(w) * h, HexRec{});
    gMap = MapRec{};
    gMap.width = w;
    gMap.height = h;
    gMap.viewX = ox;
    gMap.viewY = oy;
    gMap.hexes = hexes_.data();
    gShownMap = gMap;
  }
  // The hex under a point of the view, or (-1, -1).
  static std::pair<i32, i32> HitAt(const ViewportRec& view, i32 px, i32 py) {
    // The mouse is held in screen coordinates, so the view's corner is added to the view-relative
    // point.
    gMouseX = view.x0 + px;
    gMouseY = view.y0 + py;
    u16 col = 0, row = 0;
    if (!GetHexUnderMouse(&view, &col, &row)) return {-1, -1};
    return {col, row};
  }
  // A game screen whose map element (id 1) has the full-width view, for the scroller.
  void InstallGameScreen() {
    screen_.assign(kMainGameScreenElementsNoBars, ElementRec{});
    screen_[11].id = kGameMapElementId;
    screen_[11].view = kFullWidthView;
    gMainGameScreen = screen_.data();
    gMainGameScreenCountNoBars = kMainGameScreenElementsNoBars;
  }

  std::vector<HexRec> hexes_;
  std::vector<ElementRec> screen_;
  u32 savedMode_ = 0;
};

// Two relations hold in every row: width is pitch plus inset, as in 45 + 15 = 60, and the row
// pitch is twice the shift, as in 2 x 25 = 50. Neighbouring columns overlap by the inset.
TEST_F(MapGeometry, TheDerivedMeasuresFollowTheOutlineTable) {
  struct Row {
    u32 zoom;
    i32 pitch, shift, rowPitch, width, inset;
  };
  for (const Row& r : {Row{0, 8, 4, 8, 11, 3}, Row{1, 19, 10, 20, 24, 5}, Row{2, 27, 15, 30, 36, 9},
                       Row{3, 36, 20, 40, 48, 12}, Row{4, 45, 25, 50, 60, 15}}) {
    EXPECT_EQ(HexPitch(r.zoom), r.pitch) << r.zoom;
    EXPECT_EQ(HexShift(r.zoom), r.shift) << r.zoom;
    EXPECT_EQ(HexRowPitch(r.zoom), r.rowPitch) << r.zoom;
    EXPECT_EQ(HexWidth(r.zoom), r.width) << r.zoom;
    EXPECT_EQ(HexInset(r.zoom), r.inset) << r.zoom;
  }
}

TEST_F(MapGeometry, HitPointsAtOriginOneOne) {
  struct Case {
    i32 px, py, col, row;
  };
  // Column 2 (even) stands half a hex higher than the odd columns beside it; the partly drawn
  // column left of the origin answers no hex, though a plain division would give (1, 1).
  for (const Case& c : {Case{30, 25, 1, 1}, Case{30, 75, 1, 2}, Case{75, 50, 2, 2}, Case{75, 0, 2, 1},
                        Case{2, 2, -1, -1}, Case{2, 47, -1, -1}}) {
    // At the normal zoom rows are 50 pixels high. In column 1, y = 75 falls in 50..99, which is
    // row 2. Column 2 stands 25 pixels higher, so its row 2 covers 25..74 and holds y = 50, while
    // y = 0 still belongs to row 1.
    const auto [col, row] = HitAt(kFullWidthView, c.px, c.py);
    EXPECT_EQ(col, c.col) << c.px << "," << c.py;
    EXPECT_EQ(row, c.row) << c.px << "," << c.py;
  }
  gMouseX = -1;
  u16 col = 0, row = 0;
  EXPECT_FALSE(GetHexUnderMouse(&kFullWidthView, &col, &row)) << "outside the view";
}

TEST_F(MapGeometry, ApproxDistanceRunsALittleHighAndStopsAt128) {
  struct Case {
    i16 x1, y1, x2, y2, d;
  };
  // The estimate is never below the true distance in these rows: 3 by 4 gives 6 instead of 5, and
  // 127 by 127 gives 199 instead of about 180. So 128 is not a ceiling on the result, only the
  // answer when one axis differs by 128.
  for (const Case& c : {Case{0, 0, 3, 4, 6}, Case{5, 5, 5, 5, 0}, Case{0, 0, 128, 0, 128}, Case{0, 0, 0, -128, 128},
                        Case{10, 0, 0, 0, 10}, Case{0, 0, 127, 127, 199}}) {
    EXPECT_EQ(ApproxDistance(c.x1, c.y1, c.x2, c.y2), c.d) << c.x2 << "," << c.y2;
  }
}

TEST_F(MapGeometry, VisibleHexCountsByView) {
  CalcVisibleHexes(&kFullWidthView);
  // The expected count agrees with the whole pitches left after one inset: (640 - 15) / 45 = 13,
  // and (513 - 15) / 45 = 11 between the bars.
  EXPECT_EQ(gViewColumns, 13u);
  EXPECT_EQ(gViewRows, 9u);
  CalcVisibleHexes(&kBetweenBarsView);
  EXPECT_EQ(gViewColumns, 11u);
  EXPECT_EQ(gViewRows, 9u);
  // Only 15 pixels wide, the size of the inset alone, so no column fits; the count is unsigned and
  // must come out as 0, not wrap.
  const ViewportRec narrow{nullptr, 0, 0, 14, 100};
  CalcVisibleHexes(&narrow);
  EXPECT_EQ(gViewColumns, 0u);
  SetGameMode(kModeMapEditor);
  CalcVisibleHexes(&kFullWidthView);
  EXPECT_EQ(gViewRows, 7u) << "the map editor adds no margin rows";
}

// Compares the hit test with the outline itself. For each pixel it looks for the hex whose polygon
// holds the point, then expects GetHexUnderMouse to name the same one; pixels too close to an edge
// are skipped, since rounding may give them to either side.
TEST_F(MapGeometry, EveryPixelOfTheViewBelongsToTheHexWhoseOutlineHoldsIt) {
  const HexPointRec* outline = gHexGeometry[kZoomNormal];
  constexpr i32 kOutlinePoints = 8;
  const i32 poly[kOutlinePoints][2] = {{outline[0].x, outline[0].y},   {outline[1].x, outline[1].y},
                                      {outline[3].x, outline[3].y},   {outline[4].x, outline[4].y},
                                      {outline[5].x, outline[5].y},   {outline[7].x, outline[7].y},
                                      {outline[9].x, outline[9].y},   {outline[10].x, outline[10].y}};
  // Inside a hex with reference point (rx, ry) by more than `margin` pixels.
  auto insideBy = [&](i32 rx, i32 ry, i32 x, i32 y, double margin) {
    for (i32 k = 0; k < kOutlinePoints; ++k) {
      const double ax = rx + poly[k][0], ay = ry + poly[k][1];
      const double bx = rx + poly[(k + 1) % kOutlinePoints][0], by = ry + poly[(k + 1) % kOutlinePoints][1];
      // The cross product of the edge and the point, divided by the edge's length, is the distance
      // from the edge in pixels. For a top edge running right it is simply y - ay, positive below
      // the edge and so inside.
      const double ex = bx - ax, ey = by - ay;
      const double len = std::hypot(ex, ey);
      // A repeated outline point makes an edge without length, which has no side and would divide
      // by zero.
      if (len == 0) continue;
      // Clockwise on screen (y down): inside lies to the right of each edge.
      const double side = (ex * (y - ay) - ey * (x - ax)) / len;
      if (side < margin) return false;
    }
    return true;
  };
  // One odd and one even origin, because even columns stand half a hex higher and the shift at the
  // view's left edge therefore changes.
  for (u16 origin : {u16{1}, u16{2}}) {
    Build(40, 40, origin, origin);
    u32 checked = 0, leftColumn = 0;
    for (i32 py = 0; py <= kFullWidthView.y1 - kFullWidthView.y0; ++py) {
      for (i32 px = 0; px <= kFullWidthView.x1 - kFullWidthView.x0; ++px) {
        // -2 means that no polygon holds the pixel; -1 cannot serve, as HitAt uses it for a miss.
        i32 wantCol = -2, wantRow = -2;
        // Plain division can be off by one near slanted edges and in shifted columns, so the
        // neighbours on each side are tried as well.
        const i32 nearCol = origin + px / HexPitch(kZoomNormal);
        const i32 nearRow = origin + py / HexRowPitch(kZoomNormal);
        for (i32 col = nearCol - 1; col <= nearCol + 1 && wantCol == -2; ++col) {
          for (i32 row = nearRow - 1; row <= nearRow + 1; ++row) {
            i32 rx = 0, ry = 0;
            HexReferencePoint(col, row, 0, &rx, &ry);
            if (insideBy(rx, ry, px, py, 1.0)) {
              wantCol = col;
              wantRow = row;
              break;
            }
          }
        }
        if (wantCol == -2) continue;  // within a pixel of an edge
        const auto [col, row] = HitAt(kFullWidthView, px, py);
        if (wantCol == origin - 1) {
          ++leftColumn;
          EXPECT_EQ(col, -1) << "left partial column at " << px << "," << py << " origin " << origin;
          continue;
        }
        ++checked;
        ASSERT_EQ(col, wantCol) << px << "," << py << " origin " << origin;
        ASSERT_EQ(row, wantRow) << px << "," << py << " origin " << origin;
      }
    }
    // Of the 640 x 412 = 263680 pixels, more than 200000 must really be compared; without this
    // floor a polygon that matched nothing would let the test pass.
    EXPECT_GT(checked, 200000u);
    EXPECT_GT(leftColumn, 200u);
  }
}

TEST_F(MapGeometry, HexReferencePointAgreesWithTheViewCells) {
  for (u16 origin : {u16{1}, u16{2}}) {
    Build(30, 30, origin, 3);
    CalcVisibleHexes(&kFullWidthView);
    // The upper bound is inclusive, so the column just past the counted ones must have a view cell
    // too.
    for (u16 col = origin; col <= origin + gViewColumns; ++col) {
      for (u16 row = 4; row < 3 + gViewRows; ++row) {
        u16 vc = 0, vr = 0, x = 0, y = 0;
        HexToViewCell(col, row, &vc, &vr);
        ASSERT_NE(vc, kNoViewCell);
        ViewCellToPixel(vc, vr, &x, &y);
        i32 rx = 0, ry = 0;
        HexReferencePoint(col, row, 0, &rx, &ry);
        EXPECT_EQ(rx, x) << col << "," << row;
        EXPECT_EQ(ry, y) << col << "," << row;
      }
    }
    u16 vc = 0, vr = 0;
    HexToViewCell(origin - 1, 5, &vc, &vr);
    EXPECT_EQ(vc, kNoViewCell) << "the column left of the origin has no view cell";
  }
}

TEST_F(MapGeometry, SideScrollMovesTwoColumnsAndStopsAtTheOddLimit) {
  InstallGameScreen();
  Build(30, 20, 1, 1);
  // 13 columns: the limit is (30 - 2) - 12 = 16, made odd: 15.
  std::vector<u16> origins;
  for (int step = 0; step < 10; ++step) {
    // Two calls make one step, taking the origin from 1 to 3; && skips the second call once the
    // first reports that it could not move.
    const bool moved = ScrollMapView(kDirEast) && ScrollMapView(kDirEast);
    origins.push_back(gShownMap.viewX);
    if (!moved) break;
  }
  EXPECT_EQ(origins.front(), 3);
  EXPECT_EQ(origins.back(), 15);
  // The last pair is left out because the refused step at the limit records 15 a second time.
  for (std::size_t i = 1; i + 1 < origins.size(); ++i) EXPECT_EQ(origins[i] - origins[i - 1], 2);
  for (int i = 0; i < 30; ++i) ScrollMapView(kDirWest);
  EXPECT_EQ(gShownMap.viewX, 1) << "never column 0";
  for (int i = 0; i < 30; ++i) ScrollMapView(kDirSouth);
  EXPECT_EQ(gShownMap.viewY, 11) << "(20 - 1) - (9 - 1)";

  Build(8, 20, 1, 1);  // narrower than the view
  ScrollMapView(kDirEast);
  EXPECT_EQ(gShownMap.viewX, 1);
  gMainGameScreen = nullptr;
  EXPECT_FALSE(ScrollMapView(kDirSouth)) << "no map element, no scrolling";
}

TEST_F(MapGeometry, CentringKeepsAnOddOriginInsideTheMap) {
  ElementRec map{};
  map.view = kFullWidthView;
  struct Case {
    u16 w, h;
    i32 cx, cy;
    u16 ox, oy;
  };
  for (const Case& c : {Case{30, 30, 15, 15, 9, 11}, Case{30, 30, 2, 2, 1, 1}, Case{30, 30, 40, 40, 15, 21},
                        Case{8, 6, 4, 3, 1, 1}, Case{30, 30, 0, 0, 1, 1}}) {
    // The origin starts at (5, 5), which no case expects, so a centring that did nothing would
    // fail.
    Build(c.w, c.h, 5, 5);
    gViewCenterX = c.cx;
    gViewCenterY = c.cy;
    // With 13 columns and 9 rows, centring on (15, 15) gives 15 - 6 = 9 and 15 - 4 = 11. Centring
    // on (40, 40) is held to the last origins that fit, 15 and 30 - 9 = 21, and a map smaller than
    // the view stays at (1, 1).
    CenterViewOnHex(&map);
    EXPECT_EQ(gShownMap.viewX, c.ox) << c.w << " " << c.cx;
    EXPECT_EQ(gShownMap.viewY, c.oy) << c.h << " " << c.cy;
  }
}

TEST_F(MapGeometry, TheStrategicRectangleIsCentredOnSmallMaps) {
  struct Case {
    u16 w, h;
    i32 x0, y0, x1, y1;
  };
  // The small map's rectangle leaves 215 pixels on both the left and the right of the 63..575
  // area, and 172 above against 173 below. The 72 by 72 map fills the area exactly.
  for (const Case& c : {Case{12, 10, 278, 240, 360, 306}, Case{72, 72, 63, 68, 575, 479}}) {
    Build(c.w, c.h, 1, 1);
    InitStrategicMapRect();
    EXPECT_EQ(gStrategicMapView.x0, c.x0);
    EXPECT_EQ(gStrategicMapView.y0, c.y0);
    EXPECT_EQ(gStrategicMapView.x1, c.x1);
    EXPECT_EQ(gStrategicMapView.y1, c.y1);
  }
}

TEST_F(MapGeometry, StrategicModeSwitchesZoomAndTiles) {
  SetStrategicMapMode(1);
  EXPECT_EQ(gZoomLevel, kZoomStrategic);
  EXPECT_EQ(gStrategicTiles, 1u);
  EXPECT_EQ(gStrategicMapOn, 1);
  SetStrategicMapMode(0);
  EXPECT_EQ(gZoomLevel, kZoomNormal);
  EXPECT_EQ(gStrategicTiles, 0u);
  EXPECT_EQ(gStrategicMapOn, 0);
}

}  // namespace
