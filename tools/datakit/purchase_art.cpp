// The purchase screen's picture, purchase.shp: the background with the words beside the buttons,
// toggles, slot counters and statistic fields; the help, nation, owned-unit, grid, transport and
// statistics panels; the editor's overlay; the class names of the two pages; and the target-type
// and transportability icons. Positions are screen pixels, where the screen places its elements.
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kScreenW = 640, kScreenH = 480;
constexpr i32 kTileW = 110, kTileH = 50;
constexpr i32 kButtonY = 419, kButtonW = 39, kButtonH = 29;
constexpr i32 kClassNameW = 100, kClassNameH = 30;
constexpr i32 kIconW = 20, kIconH = 19;

// Short captions in the left part (x .. x + dx) of each statistic field.
struct CaptionRec {
  i32 x, y, w;
  const char* text;
};
constexpr CaptionRec kStatCaptions[] = {
    {161, 294, 20, "$"},   {161, 313, 28, "Fu"},  {161, 332, 28, "Tr"},  {161, 351, 28, "Tg"},
    {161, 370, 28, "Mv"},  {161, 389, 33, "Mode"}, {161, 408, 33, "Spec"}, {211, 294, 28, "In"},
    {211, 313, 28, "Am"},  {211, 332, 28, "Rg"},  {211, 351, 28, "Sp"},  {211, 370, 28, "Cap"},
    {261, 294, 33, "SA"},  {261, 313, 33, "HA"},  {261, 332, 33, "AA"},  {261, 351, 33, "NA"},
    {261, 370, 33, "UA"},  {316, 294, 33, "GD"},  {316, 313, 33, "AD"},  {316, 332, 33, "CD"},
    {316, 351, 33, "TD"},  {316, 370, 33, "DD"},
};

constexpr CaptionRec kWords[] = {
    {386, kButtonY + kButtonH + 2, kButtonW, "Exit"},    {434, kButtonY + kButtonH + 2, kButtonW, "Buy"},
    {482, kButtonY + kButtonH + 2, kButtonW, "Upgrade"}, {530, kButtonY + kButtonH + 2, kButtonW, "Disband"},
    {578, kButtonY + kButtonH + 2, kButtonW, "Done"},    {547, 308, 40, "land"},
    {547, 324, 40, "naval"},                             {605, 316, 30, "aux"},
    {515, 348, 50, "Prestige"},                          {108, 22, 60, "Sea/Air"},
    {589, 275, 40, "Core"},                              {225, 263, 60, "Transport"},
    {294, 284, 40, "Price"},                             {342, 284, 40, "Upgrade"},
};

Canvas Background() {
  Canvas c(kScreenW, kScreenH);
  c.Panel(0, 0, kScreenW, kScreenH);
  c.TextCentred(0, 4, kScreenW, 14, "Purchase", pal::kText);
  for (const CaptionRec& w : kWords) c.TextCentred(w.x - 8, w.y, w.w + 16, 12, w.text, pal::kText, false);
  for (const CaptionRec& s : kStatCaptions) {
    c.FillRect(s.x, s.y, s.w - 2, 18, pal::kSteel + 2);
    c.Text(s.x + 1, s.y + 5, s.text, pal::kGolds + 10);
  }
  return c;
}

Canvas Box(i32 w, i32 h, u8 fill) {
  Canvas c(w, h, fill);
  c.Rect(0, 0, w, h, pal::kGolds + 8);
  return c;
}

// A row of tiles, each with its own outline.
Canvas Tiles(i32 columns, i32 rows, i32 w, i32 h) {
  Canvas c(columns * w, rows * h, pal::kSteel + 1);
  for (i32 y = 0; y < rows; ++y) {
    for (i32 x = 0; x < columns; ++x) c.Rect(x * w, y * h, w, h, pal::kSteel + 5);
  }
  return c;
}

Canvas EditorOverlay() {
  Canvas c = Box(120, 18, pal::kSteel + 3);
  c.TextCentred(0, 0, 120, 18, "Scenario editor", pal::kText, false);
  return c;
}

Canvas ClassName(const char* name) {
  Canvas c(kClassNameW, kClassNameH);
  c.Text(0, 8, name, pal::kText);
  return c;
}

// Target types: 25 hard (a block), 26 soft (a disc), 27 air (wings), 28 naval (a hull).
Canvas TargetIcon(u32 frame) {
  Canvas c(kIconW, kIconH, pal::kSteel + 2);
  if (frame == 25) c.FillRect(5, 5, 10, 9, pal::kGreys + 10);
  if (frame == 26) c.FillCircle(10, 9, 5, pal::kGreen);
  if (frame == 27) {
    const Point wings[] = {{2, 12}, {10, 4}, {18, 12}, {10, 9}};
    c.FillPolygon(wings, pal::kWhite);
  }
  if (frame == 28) {
    const Point hull[] = {{2, 9}, {18, 9}, {15, 14}, {5, 14}};
    c.FillPolygon(hull, pal::kSea + 10);
  }
  return c;
}

// Transportable: 29 by air or carrier (a plane), 30 by a transport (wheels).
Canvas TransportableIcon(bool byAir) {
  Canvas c(kIconW, kIconH, pal::kSteel + 2);
  if (byAir) {
    c.FillRect(3, 8, 14, 3, pal::kWhite);
    c.FillRect(8, 4, 3, 11, pal::kWhite);
  } else {
    c.FillRect(3, 5, 14, 6, pal::kSand + 6);
    c.FillCircle(6, 13, 2, pal::kBlack);
    c.FillCircle(14, 13, 2, pal::kBlack);
  }
  return c;
}

void Produce(Kit& kit) {
  static constexpr const char* kLandClasses[] = {"Infantry", "Armour", "Reconnaissance", "Anti-tank",
                                                 "Artillery", "Assault gun", "Air defence", "Fortification"};
  static constexpr const char* kSeaAirClasses[] = {"Destroyer", "Battleship", "Carrier",  "Cruiser",   "Escort",
                                                   "Submarine", "Fighter",    "Tactical bomber", "Level bomber"};
  std::vector<Frame> frames;
  frames.push_back(Frame{Background(), 0, 0});
  frames.push_back(Frame{Box(313, 16, pal::kSteel + 3), 0, 0});
  frames.push_back(Frame{Box(116, 52, pal::kSteel + 2), 0, 0});
  frames.push_back(Frame{Tiles(4, 1, kTileW, kTileH), 0, 0});
  frames.push_back(Frame{Tiles(3, 2, kTileW, kTileH), 0, 0});
  frames.push_back(Frame{Tiles(1, 1, 80, kTileH), 0, 0});
  frames.push_back(Frame{Box(113, 50, pal::kSteel + 2), 0, 0});
  frames.push_back(Frame{EditorOverlay(), 0, 0});
  for (const char* name : kLandClasses) frames.push_back(Frame{ClassName(name), 0, 0});
  for (const char* name : kSeaAirClasses) frames.push_back(Frame{ClassName(name), 0, 0});
  for (u32 frame = 25; frame <= 28; ++frame) frames.push_back(Frame{TargetIcon(frame), 0, 0});
  frames.push_back(Frame{TransportableIcon(true), 0, 0});
  frames.push_back(Frame{TransportableIcon(false), 0, 0});
  // The screen's own art is loaded by the archive's size of it when the screen is first opened.
  kit.Add("purchase.shp", WriteShapeFile(frames), Placement::Archive, "LoadPurchaseShapes: the purchase screen");
}

const Registrar kRegistrar("purchase_art", &Produce);

}  // namespace
}  // namespace datakit
