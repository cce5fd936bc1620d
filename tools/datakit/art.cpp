/*
 * Draws flags, unit silhouettes and hexagonal map tiles as palette indices on a Canvas, with no
 * image files. Flags and units go straight into the caller's box, scaled from fractions or from a
 * design box. A tile is built in layers: speckled ground, terrain features, the frozen and night
 * colour tables, and last the erasing of what lies outside the hexagon. The tile's outline, size
 * and row spans all come from one geometry table, so they agree at each zoom. Drawing order
 * matters throughout, since later shapes cover earlier ones.
 */
#include "art.h"

#include <algorithm>
#include <cstdlib>

#include "palette.h"

namespace datakit {
namespace {

// ---- flags ----

enum class FlagPattern { ThreeBands, ThreeStripes, TwoBands, Cross, Disc, Canton, Diagonal, Saltire, Border };

// The pattern decides what the colours mean. Cross, TwoBands, Diagonal, Saltire and Border do not
// use c, and Disc uses it only on larger flags.
struct Emblem {
  FlagPattern pattern;
  u8 a, b, c;
};

// Indexed by nation number, so moving a row changes which nation flies which flag.
constexpr Emblem kEmblems[kEmblemCount] = {
    {FlagPattern::ThreeBands, pal::kFlagGrey, pal::kFlagWhite, pal::kFlagGrey},
    {FlagPattern::Disc, pal::kFlagDarkRed, pal::kFlagWhite, pal::kFlagBlack},
    {FlagPattern::ThreeStripes, pal::kFlagNavy, pal::kFlagWhite, pal::kFlagRed},
    {FlagPattern::Canton, pal::kFlagBlue, pal::kFlagRed, pal::kFlagWhite},
    {FlagPattern::Cross, pal::kFlagRed, pal::kFlagWhite, pal::kFlagWhite},
    {FlagPattern::ThreeBands, pal::kFlagBlack, pal::kFlagRed, pal::kFlagGold},
    {FlagPattern::Saltire, pal::kFlagNavy, pal::kFlagWhite, pal::kFlagRed},
    {FlagPattern::ThreeStripes, pal::kFlagGreen, pal::kFlagWhite, pal::kFlagRed},
    {FlagPattern::Disc, pal::kFlagWhite, pal::kFlagRed, pal::kFlagRed},
    {FlagPattern::ThreeBands, pal::kFlagWhite, pal::kFlagBlue, pal::kFlagRed},
    {FlagPattern::Cross, pal::kFlagSky, pal::kFlagYellow, pal::kFlagYellow},
    {FlagPattern::TwoBands, pal::kFlagWhite, pal::kFlagRed, pal::kFlagRed},
    {FlagPattern::ThreeStripes, pal::kFlagBlue, pal::kFlagYellow, pal::kFlagRed},
    {FlagPattern::Diagonal, pal::kFlagGreen, pal::kFlagYellow, pal::kFlagGreen},
    {FlagPattern::ThreeBands, pal::kFlagRed, pal::kFlagWhite, pal::kFlagGreen},
    {FlagPattern::Border, pal::kFlagMaroon, pal::kFlagGold, pal::kFlagGold},
    {FlagPattern::Cross, pal::kFlagBlue, pal::kFlagWhite, pal::kFlagWhite},
    {FlagPattern::TwoBands, pal::kFlagBlue, pal::kFlagYellow, pal::kFlagYellow},
    {FlagPattern::Disc, pal::kFlagGreen, pal::kFlagWhite, pal::kFlagGreen},
    {FlagPattern::ThreeStripes, pal::kFlagBlack, pal::kFlagYellow, pal::kFlagRed},
    {FlagPattern::Canton, pal::kFlagRed, pal::kFlagWhite, pal::kFlagNavy},
    {FlagPattern::ThreeBands, pal::kFlagGreen, pal::kFlagWhite, pal::kFlagOrange},
    {FlagPattern::Saltire, pal::kFlagWhite, pal::kFlagRed, pal::kFlagRed},
    {FlagPattern::Disc, pal::kFlagNavy, pal::kFlagGold, pal::kFlagWhite},
    {FlagPattern::Diagonal, pal::kFlagRed, pal::kFlagBlack, pal::kFlagWhite},
    {FlagPattern::ThreeBands, pal::kFlagSky, pal::kFlagWhite, pal::kFlagSky},
    {FlagPattern::TwoBands, pal::kFlagGreen, pal::kFlagRed, pal::kFlagRed},
    {FlagPattern::Border, pal::kFlagTeal, pal::kFlagWhite, pal::kFlagTeal},
    {FlagPattern::Cross, pal::kFlagPurple, pal::kFlagGold, pal::kFlagGold},
    {FlagPattern::ThreeStripes, pal::kFlagOrange, pal::kFlagWhite, pal::kFlagGreen},
    {FlagPattern::Canton, pal::kFlagGold, pal::kFlagNavy, pal::kFlagRed},
};

void DrawEmblem(Canvas& c, i32 x, i32 y, i32 w, i32 h, const Emblem& e) {
  switch (e.pattern) {
    case FlagPattern::ThreeBands:  // three horizontal bands
      c.FillRect(x, y, w, h, e.a);
      // The middle band takes the rounding remainder: a height of 10 splits into 3, 4 and 3, with
      // no uncovered row.
      c.FillRect(x, y + h / 3, w, h - 2 * (h / 3), e.b);
      c.FillRect(x, y + h - h / 3, w, h / 3, e.c);
      break;
    case FlagPattern::ThreeStripes:  // three vertical stripes
      c.FillRect(x, y, w, h, e.a);
      c.FillRect(x + w / 3, y, w - 2 * (w / 3), h, e.b);
      c.FillRect(x + w - w / 3, y, w / 3, h, e.c);
      break;
    case FlagPattern::TwoBands:
      c.FillRect(x, y, w, h / 2, e.a);
      c.FillRect(x, y + h / 2, w, h - h / 2, e.b);
      break;
    case FlagPattern::Cross: {  // an off-centre cross
      // A fifth of the height, but at least one pixel, so that the cross survives on tiny flags.
      const i32 t = std::max(1, h / 5);
      c.FillRect(x, y, w, h, e.a);
      c.FillRect(x, y + (h - t) / 2, w, t, e.b);
      // The upright is centred on a third of the width, which puts it left of the middle.
      c.FillRect(x + w / 3 - t / 2, y, t, h, e.b);
      break;
    }
    case FlagPattern::Disc:
      c.FillRect(x, y, w, h, e.a);
      c.FillCircle(x + w / 2, y + h / 2, std::max(1, h * 3 / 10), e.b);
      // Below 12 pixels the inner disc would leave too little of the outer one, whose radius is 3
      // at a height of 12.
      if (h >= 12) c.FillCircle(x + w / 2, y + h / 2, std::max(1, h / 8), e.c);
      break;
    case FlagPattern::Canton:
      c.FillRect(x, y, w, h, e.a);
      // Stripes at the second and fourth fifths of the height. The corner block is filled
      // afterwards because it has to cover the left end of the upper one.
      for (i32 s = 1; s < 5; s += 2) c.FillRect(x, y + s * h / 5, w, std::max(1, h / 5), e.c);
      c.FillRect(x, y, w * 2 / 5, h * 3 / 5, e.b);
      break;
    case FlagPattern::Diagonal: {
      c.FillRect(x, y, w, h, e.a);
      // The triangle below the line from bottom left to top right.
      const Point lower[] = {{x, y + h}, {x + w, y}, {x + w, y + h}};
      c.FillPolygon(lower, e.b);
      break;
    }
    case FlagPattern::Saltire: {
      c.FillRect(x, y, w, h, e.a);
      const i32 t = std::max(1, h / 6);
      // Parallel lines around each diagonal give the thickness: t = 3 runs d from -1 to 1, three
      // lines, and t = 1 draws just one.
      for (i32 d = -t / 2; d <= t / 2; ++d) {
        c.Line(x, y + d, x + w - 1, y + h - 1 + d, e.b);
        c.Line(x, y + h - 1 + d, x + w - 1, y + d, e.b);
      }
      break;
    }
    case FlagPattern::Border: {
      const i32 t = std::max(1, h / 6);
      // The whole box takes the border colour first, then the inset rectangle leaves a frame of t
      // pixels.
      c.FillRect(x, y, w, h, e.b);
      c.FillRect(x + t, y + t, w - 2 * t, h - 2 * t, e.a);
      break;
    }
  }
}

// ---- units ----

// Silhouettes are drawn in a 40 x 24 design box facing right and scaled to the caller's box.
constexpr i32 kDesignW = 40;
constexpr i32 kDesignH = 24;

// Turns design coordinates into canvas pixels and holds the two colours of one unit. It keeps a
// reference to the canvas, which must outlive it. Parts are painted in call order, so whatever
// lies behind must be drawn first.
class Sketch {
 public:
  Sketch(Canvas& c, i32 x, i32 y, i32 w, i32 h, u8 body, u8 dark) : c_(c), x_(x), y_(y), w_(w), h_(h), body_(body), dark_(dark) {}

  // Multiplies before dividing to keep precision: in a 20 x 12 box at the origin, (25, 11) becomes
  // (12, 5).
  Point Map(Point p) const { return {x_ + p.x * w_ / kDesignW, y_ + p.y * h_ / kDesignH}; }

  // The black outline follows the fill, which would otherwise paint over it.
  void Shape(std::initializer_list<Point> design, bool darkFill = false) {
    std::vector<Point> points;
    for (Point p : design) points.push_back(Map(p));
    c_.FillPolygon(points, darkFill ? dark_ : body_);
    c_.Polygon(points, pal::kBlack);
  }
  // The radius scales with the height alone, so a wheel stays round in a stretched box. The
  // minimum of 1 keeps it visible: radius 2 in a box 6 high would otherwise be 0.
  void Wheel(Point centre, i32 r) {
    const Point m = Map(centre);
    const i32 rr = std::max(1, r * h_ / kDesignH);
    c_.FillCircle(m.x, m.y, rr, dark_);
    c_.Circle(m.x, m.y, rr, pal::kBlack);
  }
  // Scaled like a wheel, but filled with the body colour.
  void Head(Point centre, i32 r) {
    const Point m = Map(centre);
    const i32 rr = std::max(1, r * h_ / kDesignH);
    c_.FillCircle(m.x, m.y, rr, body_);
    c_.Circle(m.x, m.y, rr, pal::kBlack);
  }
  // Thickness is added downwards as further lines. A vertical bar therefore grows longer, not
  // wider.
  void Bar(Point a, Point b, i32 thickness) {
    const Point ma = Map(a);
    const Point mb = Map(b);
    const i32 t = std::max(1, thickness * h_ / kDesignH);
    for (i32 d = 0; d < t; ++d) c_.Line(ma.x, ma.y + d, mb.x, mb.y + d, pal::kBlack);
  }

 private:
  Canvas& c_;
  i32 x_, y_, w_, h_;
  u8 body_, dark_;
};

// The gun comes first so that the turret hides its inner end, and the wheels come last, over the
// hull.
void DrawTank(Sketch& s) {
  s.Bar({25, 11}, {39, 10}, 2);
  s.Shape({{3, 14}, {37, 14}, {39, 17}, {35, 21}, {5, 21}, {1, 17}});
  s.Shape({{12, 8}, {25, 8}, {28, 14}, {10, 14}});
  for (i32 x : {8, 14, 20, 26, 32}) s.Wheel({x, 18}, 2);
}

// Two equal figures, the second 14 design units to the right. Its rightmost point is then 36,
// still inside the box.
void DrawInfantry(Sketch& s) {
  for (i32 dx : {0, 14}) {
    s.Bar({dx + 9, 15}, {dx + 22, 6}, 1);
    s.Shape({{dx + 13, 23}, {dx + 16, 23}, {dx + 17, 17}, {dx + 19, 23}, {dx + 22, 23}, {dx + 20, 15}, {dx + 21, 8}, {dx + 14, 8}, {dx + 15, 15}});
    s.Head({dx + 17, 5}, 3);
  }
}

// The wheel is drawn last because it covers the point where the barrel, trail and dark plate meet.
void DrawArtillery(Sketch& s) {
  s.Shape({{12, 14}, {37, 5}, {38, 8}, {14, 17}});
  s.Shape({{2, 22}, {14, 15}, {17, 18}, {4, 24}});
  s.Shape({{15, 9}, {20, 8}, {21, 17}, {16, 18}}, true);
  s.Wheel({17, 18}, 5);
}

// Both barrels start inside the dark block, which is drawn later and hides their lower ends.
void DrawAntiAircraft(Sketch& s) {
  s.Bar({19, 12}, {33, 1}, 2);
  s.Bar({22, 13}, {36, 3}, 2);
  s.Shape({{4, 16}, {34, 16}, {37, 20}, {2, 20}});
  s.Shape({{14, 10}, {25, 10}, {26, 16}, {13, 16}}, true);
  for (i32 x : {8, 18, 29}) s.Wheel({x, 21}, 2);
}

// The two bodies leave one design unit between them, from 26 to 27, so that they read as separate
// parts.
void DrawTruck(Sketch& s) {
  s.Shape({{2, 8}, {26, 8}, {26, 18}, {2, 18}});
  s.Shape({{27, 10}, {34, 10}, {38, 14}, {38, 18}, {27, 18}}, true);
  for (i32 x : {8, 20, 32}) s.Wheel({x, 19}, 3);
}

// The end mounts mirror each other about x = 20: a change to one needs the matching change to the
// other.
void DrawShip(Sketch& s) {
  s.Shape({{0, 13}, {40, 13}, {36, 20}, {5, 20}});
  s.Shape({{13, 8}, {27, 8}, {27, 13}, {13, 13}});
  s.Shape({{17, 3}, {23, 3}, {23, 8}, {17, 8}}, true);
  s.Shape({{25, 4}, {28, 4}, {28, 8}, {25, 8}}, true);
  s.Bar({5, 10}, {1, 10}, 1);
  s.Shape({{5, 10}, {10, 10}, {10, 13}, {5, 13}});
  s.Bar({35, 10}, {39, 10}, 1);
  s.Shape({{30, 10}, {35, 10}, {35, 13}, {30, 13}});
}

// The two thin bars share the point (19, 3) and form a bent mast above the tower.
void DrawSubmarine(Sketch& s) {
  s.Shape({{1, 16}, {6, 13}, {34, 13}, {40, 16}, {34, 19}, {6, 19}});
  s.Shape({{15, 8}, {23, 8}, {25, 13}, {14, 13}}, true);
  s.Bar({19, 3}, {19, 8}, 1);
  s.Bar({19, 3}, {22, 3}, 1);
}

// The dark deck spans the full width and overhangs the hull at both ends.
void DrawCarrier(Sketch& s) {
  s.Shape({{2, 14}, {38, 14}, {35, 20}, {6, 20}});
  s.Shape({{0, 11}, {40, 11}, {40, 14}, {0, 14}}, true);
  s.Shape({{26, 4}, {31, 4}, {31, 11}, {26, 11}});
}

void DrawSeaTransport(Sketch& s) {
  s.Shape({{1, 12}, {39, 12}, {36, 20}, {4, 20}});
  s.Shape({{28, 6}, {36, 6}, {36, 12}, {28, 12}});
  s.Shape({{30, 2}, {33, 2}, {33, 6}, {30, 6}}, true);
  s.Shape({{6, 8}, {14, 8}, {14, 12}, {6, 12}}, true);
  s.Shape({{16, 8}, {25, 8}, {25, 12}, {16, 12}}, true);
}

// Aircraft are seen from above, nose to the right.
void DrawFighter(Sketch& s) {
  // Tail and wings are mirrored about y = 12, so a y of 6 pairs with 18. The fuselage is drawn
  // last to cover their joints.
  s.Shape({{3, 6}, {7, 6}, {10, 11}, {10, 13}, {7, 18}, {3, 18}, {5, 13}, {5, 11}});
  s.Shape({{17, 1}, {22, 1}, {26, 10}, {26, 14}, {22, 23}, {17, 23}, {19, 14}, {19, 10}});
  s.Shape({{3, 11}, {33, 10}, {38, 12}, {33, 14}, {3, 13}});
}

// The dark engine shapes lie over the wings, at 4 to 6 and 18 to 20, the same distance from the
// centre line.
void DrawBomber(Sketch& s) {
  s.Shape({{2, 5}, {6, 5}, {9, 11}, {9, 13}, {6, 19}, {2, 19}, {4, 13}, {4, 11}});
  s.Shape({{18, 0}, {23, 0}, {27, 10}, {27, 14}, {23, 24}, {18, 24}, {20, 14}, {20, 10}});
  s.Shape({{22, 4}, {28, 4}, {28, 6}, {22, 6}}, true);
  s.Shape({{22, 18}, {28, 18}, {28, 20}, {22, 20}}, true);
  s.Shape({{2, 10}, {34, 10}, {39, 12}, {34, 14}, {2, 14}});
}

// The fuselage is 6 units deep, against 4 for the fighter and the bomber, which tells the three
// apart at small sizes.
void DrawAirTransport(Sketch& s) {
  s.Shape({{2, 6}, {6, 6}, {9, 10}, {9, 14}, {6, 18}, {2, 18}, {4, 14}, {4, 10}});
  s.Shape({{19, 0}, {25, 0}, {26, 10}, {26, 14}, {25, 24}, {19, 24}, {20, 14}, {20, 10}});
  s.Shape({{2, 9}, {35, 9}, {39, 12}, {35, 15}, {2, 15}});
}

// ---- hex tiles ----

constexpr u8 kHexGeometry[5][12][2] = {
    {{3, 0}, {7, 0}, {7, 0}, {10, 3}, {10, 4}, {7, 7}, {7, 7}, {3, 7}, {3, 7}, {0, 4}, {0, 3}, {3, 0}},
    {{5, 0}, {18, 0}, {18, 0}, {23, 9}, {23, 10}, {18, 19}, {18, 19}, {5, 19}, {5, 19}, {0, 10}, {0, 9}, {5, 0}},
    {{9, 0}, {26, 0}, {26, 0}, {35, 14}, {35, 15}, {26, 29}, {26, 29}, {9, 29}, {9, 29}, {0, 15}, {0, 14}, {9, 0}},
    {{12, 0}, {35, 0}, {35, 0}, {47, 19}, {47, 20}, {35, 39}, {35, 39}, {12, 39}, {12, 39}, {0, 20}, {0, 19}, {12, 0}},
    {{15, 0}, {44, 0}, {44, 0}, {59, 24}, {59, 25}, {44, 49}, {44, 49}, {15, 49}, {15, 49}, {0, 25}, {0, 24}, {15, 0}},
};

// An out-of-range zoom uses the nearest row: -1 becomes 0 and 7 becomes 4.
int ClampZoom(int zoom) { return std::clamp(zoom, 0, 4); }

// A fixed scatter for ground texture, the same on every run.
u32 Scatter(i32 x, i32 y, u32 salt) {
  // Unsigned arithmetic wraps without undefined behaviour. The salt gives each terrain its own
  // pattern.
  u32 h = static_cast<u32>(x) * 73856093u ^ static_cast<u32>(y) * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

struct Ground {
  u8 base, speckle, speckle2;
};

// The default serves clear ground, city, port, airfield, river and coast, whose features are
// painted over the same grass.
Ground GroundOf(TerrainLook t) {
  switch (t) {
    case TerrainLook::Forest: return {pal::kGrass + 6, pal::kGrass + 4, pal::kGrass + 8};
    case TerrainLook::Hills: return {pal::kGrass + 7, pal::kEarth + 8, pal::kGrass + 9};
    case TerrainLook::Mountain: return {pal::kEarth + 7, pal::kEarth + 5, pal::kEarth + 9};
    case TerrainLook::Swamp: return {pal::kGrass + 5, pal::kForest + 5, pal::kSea + 9};
    case TerrainLook::Desert: return {pal::kSand + 10, pal::kSand + 8, pal::kSand + 12};
    case TerrainLook::Rough: return {pal::kEarth + 9, pal::kEarth + 7, pal::kGreys + 9};
    case TerrainLook::Fortress: return {pal::kEarth + 8, pal::kEarth + 6, pal::kEarth + 10};
    case TerrainLook::Sea: return {pal::kSea + 5, pal::kSea + 4, pal::kSea + 7};
    case TerrainLook::Shallows: return {pal::kSea + 9, pal::kSea + 8, pal::kSea + 11};
    default: return {pal::kGrass + 8, pal::kGrass + 6, pal::kGrass + 10};
  }
}

// Features are placed in the 60 x 50 box of the normal map and scaled to the tile.
class HexPainter {
 public:
  HexPainter(Canvas& c, Point size) : c_(c), w_(size.x), h_(size.y) {}
  // On the 36 x 30 tile of zoom 2, the design centre (30, 25) becomes (18, 15).
  Point Map(i32 x, i32 y) const { return {x * w_ / 60, y * h_ / 50}; }
  // Heights may use the width's ratio too, because the tiles that get features measure 36 x 30, 48
  // x 40 and 60 x 50, all in the design's proportion.
  i32 Len(i32 v) const { return std::max(1, v * w_ / 60); }

  void Tree(i32 x, i32 y) {
    const Point p = Map(x, y);
    // The shadow lies one pixel down and right and must come before the crown that covers most of
    // it.
    c_.FillCircle(p.x + 1, p.y + 1, Len(4), pal::kForest + 2);
    c_.FillCircle(p.x, p.y, Len(4), pal::kForest + 6);
    c_.Plot(p.x - 1, p.y - 1, pal::kForest + 9);
  }
  void Hill(i32 x, i32 y, i32 w, i32 h) {
    const Point p = Map(x, y);
    c_.FillEllipse(p.x, p.y, Len(w), Len(h), pal::kEarth + 8);
    c_.FillEllipse(p.x + Len(2), p.y + Len(1), Len(w) / 2, Len(h) / 2, pal::kEarth + 11);
  }
  // The whole triangle is filled in shade, then its left half is painted lighter, then the cap
  // goes over both.
  void Peak(i32 x, i32 y, i32 w, i32 h) {
    const Point a = Map(x, y + h), b = Map(x + w / 2, y), c = Map(x + w, y + h);
    const Point side[] = {a, b, c};
    c_.FillPolygon(side, pal::kGreys + 8);
    const Point lit[] = {a, b, Map(x + w / 2, y + h)};
    c_.FillPolygon(lit, pal::kGreys + 11);
    // A third of the way down, the triangle is w / 3 wide, so w / 6 to either side meets its
    // edges. For w = 26, h = 30 that is 4 units each way, 10 below the top.
    const Point cap[] = {b, Map(x + w / 2 - w / 6, y + h / 3), Map(x + w / 2 + w / 6, y + h / 3)};
    c_.FillPolygon(cap, pal::kIce + 15);
  }
  void Block(i32 x, i32 y, i32 w, i32 h, u8 wall, u8 roof) {
    const Point p = Map(x, y);
    c_.FillRect(p.x, p.y, Len(w), Len(h), wall);
    // The roof is the top third of the block. The outline follows so that neither fill covers it.
    c_.FillRect(p.x, p.y, Len(w), std::max(1, Len(h) / 3), roof);
    c_.Rect(p.x, p.y, Len(w), Len(h), pal::kGreys + 3);
  }
  // A plain filled polygon without outline, used for stones and fortress walls as well as for
  // water.
  void Water(std::initializer_list<Point> design, u8 colour) {
    std::vector<Point> points;
    for (Point q : design) points.push_back(Map(q.x, q.y));
    c_.FillPolygon(points, colour);
  }
  // Two strokes that rise by one pixel and fall again. The pixel does not scale, so waves stay
  // flat at larger zooms.
  void Wave(i32 x, i32 y, u8 colour) {
    const Point p = Map(x, y);
    c_.Line(p.x, p.y + 1, p.x + Len(2), p.y, colour);
    c_.Line(p.x + Len(2), p.y, p.x + Len(4), p.y + 1, colour);
  }
  // Stacks lines downwards, so the given points mark the upper edge of the band.
  void Band(Point a, Point b, i32 thick, u8 colour) {
    const Point ma = Map(a.x, a.y), mb = Map(b.x, b.y);
    for (i32 d = 0; d < Len(thick); ++d) c_.Line(ma.x, ma.y + d, mb.x, mb.y + d, colour);
  }

 private:
  Canvas& c_;
  i32 w_, h_;
};

void PaintFeatures(Canvas& c, TerrainLook t, Point size) {
  HexPainter p(c, size);
  switch (t) {
    case TerrainLook::Clear:
      break;
    case TerrainLook::Forest:
      // The first element names Point because the list's type is deduced from it; the bare pairs
      // then convert.
      for (Point q : {Point{20, 12}, {34, 9}, {44, 18}, {14, 24}, {28, 22}, {40, 31}, {22, 36}, {33, 40}, {48, 26}})
        p.Tree(q.x, q.y);
      break;
    case TerrainLook::Hills:
      p.Hill(10, 16, 20, 12);
      p.Hill(30, 10, 18, 11);
      p.Hill(24, 28, 22, 13);
      break;
    case TerrainLook::Mountain:
      // The later peaks stand in front of the earlier ones, the lowest last.
      p.Peak(8, 14, 24, 24);
      p.Peak(26, 8, 26, 30);
      p.Peak(18, 28, 20, 16);
      break;
    case TerrainLook::Swamp:
      p.Water({{12, 18}, {24, 15}, {28, 22}, {16, 26}}, pal::kSea + 8);
      p.Water({{30, 30}, {44, 27}, {46, 34}, {34, 37}}, pal::kSea + 8);
      // Short strokes that lean one unit right over a rise of four.
      for (Point q : {Point{20, 32}, {38, 18}, {46, 22}, {14, 36}}) p.Band(q, {q.x + 1, q.y - 4}, 1, pal::kForest + 3);
      break;
    case TerrainLook::Desert:
      p.Band({10, 20}, {26, 16}, 1, pal::kSand + 5);
      p.Band({28, 30}, {48, 26}, 1, pal::kSand + 5);
      p.Band({16, 38}, {34, 35}, 1, pal::kSand + 5);
      break;
    case TerrainLook::Rough:
      for (Point q : {Point{18, 14}, {36, 12}, {26, 24}, {44, 30}, {14, 32}, {32, 38}}) {
        p.Water({{q.x, q.y}, {q.x + 5, q.y - 2}, {q.x + 7, q.y + 2}, {q.x + 2, q.y + 4}}, pal::kGreys + 7);
      }
      break;
    case TerrainLook::City:
      // The road starts at row 25, in the gap between blocks that end at 22 and blocks that start
      // at 29.
      p.Band({0, 25}, {59, 25}, 2, pal::kGreys + 6);
      p.Block(14, 10, 10, 12, pal::kGreys + 11, pal::kEarth + 6);
      p.Block(27, 6, 8, 16, pal::kGreys + 12, pal::kEarth + 5);
      p.Block(38, 12, 9, 10, pal::kGreys + 10, pal::kEarth + 7);
      p.Block(18, 29, 12, 10, pal::kGreys + 12, pal::kEarth + 6);
      p.Block(33, 29, 10, 12, pal::kGreys + 11, pal::kEarth + 5);
      break;
    case TerrainLook::Port:
      // Reaches the right and bottom edges of the design box; the hexagon's own edge is cut later
      // by DrawHexTile.
      p.Water({{30, 0}, {60, 0}, {60, 50}, {40, 50}, {34, 30}}, pal::kSea + 7);
      p.Band({34, 22}, {52, 22}, 2, pal::kEarth + 6);
      p.Block(12, 12, 10, 10, pal::kGreys + 11, pal::kEarth + 6);
      p.Block(16, 28, 12, 10, pal::kGreys + 12, pal::kEarth + 5);
      break;
    case TerrainLook::Airfield:
      p.Band({8, 30}, {52, 18}, 5, pal::kGreys + 7);
      // The light centre line must follow the wide runway band, within whose edges it stays along
      // its whole length.
      p.Band({14, 30}, {46, 21}, 1, pal::kGreys + 14);
      p.Block(22, 34, 10, 7, pal::kGreys + 10, pal::kGreys + 5);
      break;
    case TerrainLook::River:
      // Each band starts where the previous one ends, so the river crosses the tile unbroken from
      // edge to edge.
      p.Band({0, 24}, {18, 18}, 3, pal::kSea + 10);
      p.Band({18, 18}, {38, 30}, 3, pal::kSea + 10);
      p.Band({38, 30}, {59, 25}, 3, pal::kSea + 10);
      break;
    case TerrainLook::Fortress: {
      p.Water({{14, 30}, {22, 16}, {38, 16}, {46, 30}, {38, 38}, {22, 38}}, pal::kGreys + 8);
      // The smaller, lighter shape leaves a ring of the darker one visible as the wall.
      p.Water({{20, 28}, {25, 20}, {35, 20}, {40, 28}, {35, 34}, {25, 34}}, pal::kGreys + 11);
      p.Band({28, 24}, {34, 24}, 2, pal::kBlack);
      break;
    }
    case TerrainLook::Sea:
    case TerrainLook::Shallows: {
      // Both crests are four shades above their ground's base, and lighter than its speckles, so
      // the waves stand out.
      const u8 crest = t == TerrainLook::Sea ? pal::kSea + 9 : pal::kSea + 13;
      for (Point q : {Point{16, 12}, {34, 9}, {26, 22}, {44, 20}, {12, 30}, {36, 33}, {22, 40}}) p.Wave(q.x, q.y, crest);
      break;
    }
    case TerrainLook::Coast:
      p.Water({{0, 0}, {60, 0}, {60, 12}, {30, 22}, {0, 34}}, pal::kSea + 7);
      // The two sand bands follow the lower edge of the water polygon and share its corner at (30,
      // 22).
      p.Band({0, 34}, {30, 22}, 2, pal::kSand + 11);
      p.Band({30, 22}, {59, 12}, 2, pal::kSand + 11);
      p.Wave(20, 10, pal::kSea + 11);
      p.Wave(38, 6, pal::kSea + 11);
      break;
  }
}

// Closest palette entry to a colour among the ranges that hold ground shades.
u8 Closest(Rgb want) {
  const Palette& p = DemoPalette();
  auto dist = [&](u8 i) {
    // The channel differences are taken as int so that they can be negative. The largest weighted
    // sum, 9 * 255 * 255, fits easily.
    const int dr = p[i].r - want.r, dg = p[i].g - want.g, db = p[i].b - want.b;
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
  };
  u8 best = pal::kGreys;
  // The strict comparison keeps the lower index on a tie. Flag colours are left out, so ground
  // never borrows one.
  for (int i = pal::kGreys; i < pal::kFlags; ++i)
    if (dist(static_cast<u8>(i)) < dist(best)) best = static_cast<u8>(i);
  for (int i = pal::kNight; i < pal::kNight + 16; ++i)
    if (dist(static_cast<u8>(i)) < dist(best)) best = static_cast<u8>(i);
  return best;
}

// At night a ramp colour keeps its hue at half its shade; other colours take the closest dark one.
std::array<u8, 256> BuildNightTable() {
  std::array<u8, 256> table{};
  const Palette& p = DemoPalette();
  for (int i = 0; i < 256; ++i) {
    if (i >= pal::kGreys && i < pal::kFlags) {
      // The first entry of the colour's own ramp. Halving the offset from it, 9 to 4 for example,
      // darkens without leaving the ramp.
      const int base = i - (i - pal::kGreys) % pal::kRampSize;
      table[i] = static_cast<u8>(base + (i - base) / 2);
      continue;
    }
    const Rgb c = p[i];
    // Blue is dimmed least and then raised by 12, which gives a cold cast: (200, 200, 200) becomes
    // (70, 76, 102).
    const Rgb night{static_cast<u8>(c.r * 35 / 100), static_cast<u8>(c.g * 38 / 100), static_cast<u8>(std::min(255, c.b * 45 / 100 + 12))};
    // Black is kept by hand, since the added blue would otherwise send it through the search as
    // (0, 0, 12).
    table[i] = i == pal::kBlack ? pal::kBlack : Closest(night);
  }
  return table;
}

// Starts from the identity, so water, greys and other colours outside the land ramps pass through
// unchanged.
std::array<u8, 256> BuildFrozenTable() {
  std::array<u8, 256> table{};
  const Palette& p = DemoPalette();
  for (int i = 0; i < 256; ++i) {
    table[i] = static_cast<u8>(i);
    if (i < pal::kGrass || i >= pal::kSea) continue;  // only grass, forest, earth and sand take snow
    const Rgb c = p[i];
    // The weights add up to 10, so brightness stays within 0 to 255.
    const int light = (c.r * 3 + c.g * 6 + c.b) / 10;
    // Only the lower eight forest shades stay green. A tree's crown goes from shade 6 to 3, while
    // its highlight at shade 9 turns to snow.
    if (i >= pal::kForest && i < pal::kEarth && i - pal::kForest < 8) {
      table[i] = static_cast<u8>(pal::kForest + (i - pal::kForest) / 2);  // dark trees stay dark
      continue;
    }
    // Brightness picks an ice shade from 5 to 15: 0 gives 5, 128 gives 10 and 255 gives 15, so the
    // ground's texture still shows.
    table[i] = static_cast<u8>(pal::kIce + std::clamp(5 + light * 10 / 255, 5, 15));
  }
  return table;
}

}  // namespace

void DrawFlag(Canvas& canvas, i32 x, i32 y, i32 w, i32 h, u8 nation) {
  // The frame takes one pixel on each side, so anything smaller than 3 would have no inside.
  if (w < 3 || h < 3) return;
  // The remainder keeps any nation number within the table by starting over at its first row.
  DrawEmblem(canvas, x + 1, y + 1, w - 2, h - 2, kEmblems[nation % kEmblemCount]);
  canvas.Rect(x, y, w, h, pal::kBlack);
}

// Colours come from the caller; the kind picks only the shape. A value outside the enumeration
// draws nothing.
void DrawUnit(Canvas& canvas, i32 x, i32 y, i32 w, i32 h, UnitKind kind, u8 body, u8 dark) {
  Sketch s(canvas, x, y, w, h, body, dark);
  switch (kind) {
    case UnitKind::Tank: DrawTank(s); break;
    case UnitKind::Infantry: DrawInfantry(s); break;
    case UnitKind::Artillery: DrawArtillery(s); break;
    case UnitKind::AntiAircraft: DrawAntiAircraft(s); break;
    case UnitKind::Truck: DrawTruck(s); break;
    case UnitKind::Ship: DrawShip(s); break;
    case UnitKind::Submarine: DrawSubmarine(s); break;
    case UnitKind::Carrier: DrawCarrier(s); break;
    case UnitKind::SeaTransport: DrawSeaTransport(s); break;
    case UnitKind::Fighter: DrawFighter(s); break;
    case UnitKind::Bomber: DrawBomber(s); break;
    case UnitKind::AirTransport: DrawAirTransport(s); break;
  }
}

// The points form six pairs, one for each side, and the last point repeats the first, so the
// outline is closed.
std::array<Point, 12> HexOutline(int zoom) {
  std::array<Point, 12> points{};
  const auto& row = kHexGeometry[ClampZoom(zoom)];
  for (int i = 0; i < 12; ++i) points[i] = {row[i][0], row[i][1]};
  return points;
}

// The table holds the last pixel's coordinates, so one is added: 59 and 49 give 60 x 50.
Point HexSize(int zoom) {
  const auto& row = kHexGeometry[ClampZoom(zoom)];
  return {row[3][0] + 1, row[5][1] + 1};
}

// Returns the first and last column of a row, both inclusive. Rows outside the tile give {0, -1},
// a span of width zero.
Point HexRowSpan(int zoom, i32 y) {
  const auto& row = kHexGeometry[ClampZoom(zoom)];
  const i32 inset = row[0][0];
  const i32 half = row[3][1] + 1;  // rows of the upper half; the lower half mirrors it
  const i32 width = row[3][0] + 1;
  if (y < 0 || y >= 2 * half) return {0, -1};
  const i32 t = y < half ? y : y - half;
  // Rounds the sloping side to the nearest pixel. At zoom 4, with inset 15 and half 25, row 0
  // gives 15, row 12 gives 8 and row 24 gives 0. The smallest half is 4, so the divisor is never
  // zero.
  const i32 upper = (inset * (half - 1 - t) + (half - 1) / 2) / (half - 1);
  // The lower half's inset is what the upper one leaves, so that hexes of neighbouring columns,
  // half a hex apart, meet without a gap or an overlap.
  const i32 left = y < half ? upper : inset - upper;
  // The right side mirrors the left: a left of 8 in a width of 60 ends at column 51.
  return {left, width - 1 - left};
}

Canvas DrawHexTile(TerrainLook terrain, TileLook look, int zoom) {
  const Point size = HexSize(zoom);
  const Ground ground = GroundOf(terrain);
  Canvas tile(size.x, size.y, ground.base);
  for (i32 y = 0; y < size.y; ++y)
    for (i32 x = 0; x < size.x; ++x) {
      // Two of the 23 remainders place a speckle, about one pixel in eleven.
      const u32 r = Scatter(x, y, static_cast<u32>(terrain)) % 23;
      if (r == 0) tile.Plot(x, y, ground.speckle);
      if (r == 1) tile.Plot(x, y, ground.speckle2);
    }
  // The two smallest tiles show only speckled ground.
  if (zoom >= 2) PaintFeatures(tile, terrain, size);
  // Frozen must come before night: the night table then darkens the snow, whereas the other order
  // would choose snow from colours already darkened.
  if (look.frozen) tile.Remap(FrozenTable());
  if (look.night) tile.Remap(NightTable());
  for (i32 y = 0; y < size.y; ++y) {
    const Point span = HexRowSpan(zoom, y);
    // Cuts the hexagon last, so the tables never touch erased pixels. In row 0 at zoom 4 the span
    // is 15 to 44, which clears 15 columns on either side; on the widest rows both widths are 0.
    tile.EraseRect(0, y, span.x, 1);
    tile.EraseRect(span.y + 1, y, size.x - span.y - 1, 1);
  }
  return tile;
}

// Built on the first call and shared from then on, so the palette searches run just once. The
// returned reference stays valid until the program ends.
const std::array<u8, 256>& NightTable() {
  static const std::array<u8, 256> table = BuildNightTable();
  return table;
}

const std::array<u8, 256>& FrozenTable() {
  static const std::array<u8, 256> table = BuildFrozenTable();
  return table;
}

}  // namespace datakit
