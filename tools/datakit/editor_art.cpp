// The scenario editor's picture, batlscrn.shp: the create-scenario screen's background with every
// caption (the row and column labels, a word under each button, the date row), the help panel,
// the value and date boxes, the weather, climate, ground and turn-mode pictures, the transport
// pickers, the nation panels and the pick-nation panel. Positions are the screen pixels where the
// screen places its elements.
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kScreenW = 640, kScreenH = 480;
constexpr u32 kFrameCount = 50;
constexpr i32 kButtonW = 39;  // buttons.shp 31 is 39 x 29; the words go under it

struct WordRec {
  i32 x, y, w;
  const char* text;
};

// Row labels between the two columns of value boxes, at the rows' heights.
constexpr WordRec kRowLabels[] = {
    {122, 63, 94, "Prestige"},  {122, 101, 94, "Reinforce"}, {122, 139, 94, "Stance"},
    {122, 205, 94, "Transports"}, {122, 271, 94, "Victory"},  {122, 352, 94, "Turn prestige"},
};

// The words under (or beside) the buttons that carry none.
constexpr WordRec kButtonWords[] = {
    {514, 450, kButtonW, "Exit"},   {574, 450, kButtonW, "OK"},      {338, 364, kButtonW, "Night"},
    {397, 364, kButtonW, "Scen"},   {455, 364, kButtonW, "Map"},     {514, 364, kButtonW, "Name"},
    {572, 364, kButtonW, "Desc"},   {456, 450, kButtonW, "Facing"},  {338, 278, kButtonW, "Climate"},
    {156, 452, kButtonW, "Nations"}, {72, 375, kButtonW, "Axis"},   {236, 375, kButtonW, "Allies"},
};

constexpr WordRec kOtherWords[] = {
    {446, 44, 172, "Start date"}, {336, 103, 60, "Weather"}, {406, 103, 60, "Ground"},
    {450, 102, 90, "Turns"},      {450, 140, 90, "First"},   {160, 9, 30, "Side"},
    {4, 462, 60, "Debug"},
};

Canvas Background() {
  Canvas c(kScreenW, kScreenH);
  c.Panel(0, 0, kScreenW, kScreenH);
  c.TextCentred(0, 2, 320, 14, "Scenario editor", pal::kText);
  c.Rect(20, 14, 300, 444, pal::kGolds + 6);
  for (const WordRec& w : kRowLabels) c.TextCentred(w.x, w.y, w.w, 14, w.text, pal::kText, false);
  for (const WordRec& w : kButtonWords) c.TextCentred(w.x - 10, w.y, w.w + 20, 12, w.text, pal::kText, false);
  for (const WordRec& w : kOtherWords) c.TextCentred(w.x, w.y, w.w, 12, w.text, pal::kText, false);
  return c;
}

Canvas Box(i32 w, i32 h, u8 fill) {
  Canvas c(w, h, fill);
  c.Rect(0, 0, w, h, pal::kGolds + 8);
  return c;
}

Canvas Weather(u32 frame) {
  Canvas c = Box(100, 55, pal::kIce + 6);
  if (frame == 14) c.FillCircle(50, 27, 14, pal::kOrange);
  if (frame == 15) {
    for (i32 x = 10; x < 95; x += 9) c.Line(x, 8, x - 6, 48, pal::kSea + 8);
  }
  if (frame == 16) {
    for (i32 x = 10; x < 95; x += 12)
      for (i32 y = 10; y < 50; y += 12) c.FillCircle(x, y, 2, pal::kWhite);
  }
  return c;
}

Canvas Climate(u32 zone) {
  Canvas c = Box(200, 110, pal::kGrass + 2);
  c.FillRect(4, 4 + static_cast<i32>(zone) * 12, 192, 10, pal::kSand + 8);
  c.TextCentred(0, 0, 200, 110, "Zone " + std::to_string(zone), pal::kText);
  return c;
}

Canvas Ground(u32 frame) {
  const u8 fills[] = {pal::kWhite, pal::kEarth + 4, pal::kSand + 10};  // 42 frozen, 43 mud, 44 dry
  Canvas c = Box(50, 45, fills[frame - 42]);
  return c;
}

Canvas TurnMode(u32 frame) {
  const char* words[] = {"T/day", "D/turn", "Turns"};  // 33, 34, 35
  Canvas c = Box(45, 32, pal::kSteel + 3);
  c.TextCentred(0, 0, 45, 32, words[frame - 33], pal::kText, false);
  return c;
}

Canvas Picker(bool air, bool down) {
  Canvas c(60, 14, down ? pal::kSteel + 1 : pal::kSteel + 5);
  c.Bevel(0, 0, 60, 14, !down);
  c.TextCentred(0, 0, 60, 14, air ? "Air" : "Sea", pal::kText, false);
  return c;
}

Canvas Wheel(u32 step) {
  Canvas c = Box(13, 28, pal::kSteel + 4);
  for (i32 y = 3 + static_cast<i32>(step); y < 26; y += 5) c.FillRect(2, y, 9, 1, pal::kGolds + 10);
  return c;
}

Canvas PickNationPanel() {
  Canvas c(300, 300);
  c.Panel(0, 0, 300, 300);
  return c;
}

// The set-prestige panel: the turn numbers and the column words are part of the picture.
std::vector<u8> SetPrestigeShapes() {
  constexpr i32 kW = 430, kH = 430;
  Canvas c(kW, kH);
  c.Panel(0, 0, kW, kH);
  c.TextCentred(0, 6, kW, 14, "Prestige per turn", pal::kText);
  for (i32 half = 0; half < 2; ++half) {
    const i32 dx = half == 0 ? 0 : 215;
    c.TextCentred(dx + 57, 48, 76, 14, "Computer", pal::kText, false);
    c.TextCentred(dx + 137, 48, 76, 14, "Prestige", pal::kText, false);
    for (i32 t = 0; t < 15; ++t)
      c.TextCentred(dx + 28, 66 + 21 * t, 26, 19, std::to_string(half * 15 + t + 1), pal::kText, false);
  }
  c.TextCentred(182 - 4, 389 + 31, 48, 10, "Reset", pal::kText, false);
  c.TextCentred(259 - 4, 392 + 29, 48, 9, "Done", pal::kText, false);
  std::vector<Frame> frames;
  frames.push_back(Frame{c, 0, 0});
  frames.push_back(Frame{Box(76, 19, pal::kSteel + 1), 0, 0});
  Canvas reset(40, 30, pal::kSteel + 4);
  reset.Bevel(0, 0, 40, 30, true);
  reset.Circle(20, 15, 8, pal::kText);
  frames.push_back(Frame{reset, 0, 0});
  return WriteShapeFile(frames);
}

// The set-night panel: two columns of fifteen turns.
std::vector<u8> SetNightShapes() {
  constexpr i32 kW = 340, kH = 430;
  Canvas c(kW, kH);
  c.Panel(0, 0, kW, kH);
  c.TextCentred(0, 6, kW, 14, "Night turns", pal::kText);
  for (i32 col = 0; col < 2; ++col) {
    const i32 dx = col == 0 ? 0 : 142;
    for (i32 t = 0; t < 15; ++t)
      c.TextCentred(dx + 28, 66 + 21 * t, 26, 19, std::to_string(col * 15 + t + 1), pal::kText, false);
  }
  c.TextCentred(260 - 4, 389 + 29, 48, 10, "Done", pal::kText, false);
  std::vector<Frame> frames;
  frames.push_back(Frame{c, 0, 0});
  frames.push_back(Frame{Box(128, 19, pal::kSteel + 1), 0, 0});
  return WriteShapeFile(frames);
}

// The set-transports panel: three candidate cells along the top, the statistics below.
std::vector<u8> SetTransportShapes() {
  constexpr i32 kW = 320, kH = 440;
  Canvas c(kW, kH);
  c.Panel(0, 0, kW, kH);
  c.TextCentred(0, 80, kW, 14, "Transport", pal::kText);
  c.TextCentred(425 - 160 - 4, 428 - 20 + 29, 48, 10, "Done", pal::kText, false);
  std::vector<Frame> frames;
  frames.push_back(Frame{c, 0, 0});
  frames.push_back(Frame{Box(90, 60, pal::kSteel + 2), 0, 0});
  return WriteShapeFile(frames);
}

void Produce(Kit& kit) {
  constexpr const char* kPanelPurpose = "LoadGraphicResources: a scenario editor panel";
  kit.Add("aibucket.shp", SetPrestigeShapes(), Placement::Archive, kPanelPurpose);
  kit.Add("dayntscn.shp", SetNightShapes(), Placement::Archive, kPanelPurpose);
  kit.Add("selunit.shp", SetTransportShapes(), Placement::Archive, kPanelPurpose);
  std::vector<Frame> frames(kFrameCount, Frame{Box(20, 10, pal::kSteel + 2), 0, 0});
  frames[0] = Frame{Background(), 0, 0};
  frames[2] = Frame{Box(290, 24, pal::kSteel + 3), 0, 0};  // help panel, at (335, 26)
  frames[3] = Frame{Box(64, 24, pal::kSteel + 1), 0, 0};   // value box
  frames[5] = Frame{Box(100, 55, pal::kIce + 4), 0, 0};    // weather backdrop
  frames[6] = Frame{Box(200, 110, pal::kGrass), 0, 0};     // climate area
  frames[8] = Frame{Box(125, 55, pal::kSteel + 2), 0, 0};  // nation panel
  frames[9] = Frame{Box(125, 55, pal::kSteel + 2), 0, 0};  // ... its size
  Canvas caption = Box(270, 30, pal::kSteel + 4);
  caption.TextCentred(0, 0, 270, 30, "Pick the nations", pal::kText);
  frames[12] = Frame{caption, 0, 0};
  for (u32 f = 14; f <= 16; ++f) frames[f] = Frame{Weather(f), 0, 0};
  frames[17] = Frame{PickNationPanel(), 0, 0};
  for (u32 zone = 0; zone < 8; ++zone) frames[18 + zone] = Frame{Climate(zone), 0, 0};
  frames[28] = Frame{Box(19, 16, pal::kSteel + 1), 0, 0};  // digit box
  frames[29] = Frame{Box(41, 16, pal::kSteel + 1), 0, 0};  // month and year box
  for (u32 f = 33; f <= 35; ++f) frames[f] = Frame{TurnMode(f), 0, 0};
  frames[38] = Frame{Picker(false, false), 0, 0};
  frames[39] = Frame{Picker(false, true), 0, 0};
  frames[40] = Frame{Picker(true, false), 0, 0};
  frames[41] = Frame{Picker(true, true), 0, 0};
  for (u32 f = 42; f <= 44; ++f) frames[f] = Frame{Ground(f), 0, 0};
  for (u32 f = 45; f <= 49; ++f) frames[f] = Frame{Wheel(f - 45), 0, 0};
  // Loaded by its archive size when the editor is entered.
  kit.Add("batlscrn.shp", WriteShapeFile(frames), Placement::Archive, "LoadBattleGenShapes: the scenario editor");
}

const Registrar kRegistrar("editor_art", &Produce);

}  // namespace
}  // namespace datakit
