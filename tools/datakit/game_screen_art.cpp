// The art of the main game screen and its map: the command-centre panels above the map, the hex
// marks, unit icons, stacking markers, strength digits and state dots, the small flags, the
// experience stars, the fuel gauge and the hidden corner's film.
//
// Everything the map draws over a hex is placed inside the zoom-4 hex (60 x 50 from its
// reference point) and clear of the other marks drawn over the same unit: the icon in the middle,
// the digits below it, the stacking marker at the left, the no-action mark at the right, the dots
// at the bottom corners.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"
#include "engine/equip.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kHexW = 60, kHexH = 50;
constexpr u32 kClassIcons = 40;        // two icons per class
constexpr u32 kUnitIconFrames = kFirstTypeIconFrame;  // 40..139 repeat the class icons; 140 the corner's rider
constexpr u32 kAlliedLeadNation = 28;
constexpr i32 kIconTop = 8;            // the silhouette's box inside the hex
constexpr i32 kSilhouetteW = 44, kSilhouetteH = 30;
constexpr u32 kStackingFrames = 88;
constexpr u32 kStackingPerGroup = 22;
constexpr u32 kDigitFrames = 20;
constexpr u32 kNationFlags = 32;
constexpr i32 kFlagW = 14, kFlagH = 12;

Frame At(Canvas image, i32 originX = 0, i32 originY = 0) { return Frame{std::move(image), originX, originY}; }
// A picture placed with its top-left pixel at (x, y) from the draw position.
Frame Placed(Canvas image, i32 x, i32 y) { return At(std::move(image), -x, -y); }

// ---- hex marks ----

std::array<Point, 8> HexCorners() {
  return {Point{15, 0}, Point{44, 0}, Point{59, 24}, Point{59, 25}, Point{44, 49}, Point{15, 49}, Point{0, 25}, Point{0, 24}};
}

std::vector<u8> HexSideShapes() {
  constexpr u32 kFrames = 18;
  std::vector<Frame> out;
  const auto corners = HexCorners();
  for (u32 frame = 0; frame < kFrames; ++frame) {
    Canvas c(kHexW, kHexH);
    switch (frame) {
      case 1: {  // the selected hex: a double gold outline
        c.Polygon(corners, pal::kGolds + 12);
        const Point inner[] = {{16, 1}, {43, 1}, {57, 24}, {57, 25}, {43, 48}, {16, 48}, {2, 25}, {2, 24}};
        c.Polygon(inner, pal::kGolds + 8);
        break;
      }
      case 2:  // terrain 7 and 8 with a unit: a small dark triangle at the top
        for (i32 row = 0; row < 4; ++row) c.FillRect(28 - row, 2 + row, 2 + 2 * row, 1, pal::kDarkBrown + 2);
        break;
      case 12:  // towns and ports with a unit: a small white diamond at the top
        for (i32 row = 0; row < 3; ++row) c.FillRect(29 - row, 2 + row, 2 + 2 * row, 1, pal::kWhite);
        for (i32 row = 0; row < 2; ++row) c.FillRect(28 + row, 5 + row, 4 - 2 * row, 1, pal::kWhite);
        break;
      case 10:  // night: every other line of the hex darkened (one run a line draws fast)
        for (i32 y = 0; y < kHexH; y += 2) {
          const i32 inset = y < 25 ? 15 - (15 * y) / 24 : (15 * (y - 25)) / 24;
          c.FillRect(inset, y, kHexW - 2 * inset, 1, pal::kNight + 1);
        }
        break;
      default:
        c.Polygon(corners, pal::kGreys + 6);
        break;
    }
    out.push_back(At(c));
  }
  return WriteShapeFile(out);
}

// ---- unit icons ----

// A class silhouette of two side colours (variant 0 axis, 1 allied), facing right, padded to the
// full hex width so that the icon drawer places every icon alike.
Canvas UnitIcon(u32 unitClass, u32 variant) {
  Canvas c(kHexW, kSilhouetteH);
  const u8 body = variant == 0 ? pal::SideColour(pal::kSideAxis, 3) : pal::SideColour(pal::kSideAllied, 3);
  const u8 dark = variant == 0 ? pal::SideColour(pal::kSideAxis, 1) : pal::SideColour(pal::kSideAllied, 1);
  constexpr i32 x0 = (kHexW - kSilhouetteW) / 2;
  if (unitClass <= 8) {  // land: hull, wheels or tracks, gun
    c.FillRect(x0 + 6, 12, 32, 10, body);
    c.FillRect(x0 + 4, 22, 36, 4, dark);
    if (unitClass == 0 || unitClass == 8) {
      c.FillRect(x0 + 10, 4, 6, 18, body);
      c.FillRect(x0 + 24, 4, 6, 18, body);
    } else {
      c.FillRect(x0 + 14, 6, 14, 6, body);
    }
    if (unitClass >= 3 && unitClass <= 6) c.Line(x0 + 28, 8, x0 + 42, 2 + static_cast<i32>(unitClass), dark);
    if (unitClass == 7) c.FillRect(x0 + 4, 4, 36, 8, dark);
  } else if (unitClass <= 14 || unitClass == 19) {  // ships
    const Point hull[] = {{x0 + 2, 16}, {x0 + 42, 16}, {x0 + 36, 24}, {x0 + 8, 24}};
    c.FillPolygon(hull, body);
    c.FillRect(x0 + 16, 10, 10 + static_cast<i32>(unitClass % 5) * 2, 6, dark);
    if (unitClass == 11) c.FillRect(x0 + 4, 13, 36, 3, dark);
    if (unitClass == 14) c.EraseRect(0, 0, kHexW, 14);
  } else {  // aircraft
    c.FillRect(x0 + 6, 13, 32, 4, body);
    c.FillRect(x0 + 18, 4, 6, 22, body);
    c.FillRect(x0 + 6, 10, 4, 10, dark);
    if (unitClass >= 16) c.FillRect(x0 + 26, 11, 6, 8, dark);
  }
  c.Rect(x0, 0, kSilhouetteW, kSilhouetteH, variant == 0 ? pal::kBlack : pal::kDarkGrey);
  return c;  // the transparent margins keep the icon's nominal width at the hex's
}

// A rider on a motorcycle, for the hidden corner.
Canvas MotorcycleRider() {
  Canvas c(81, 60);
  c.Circle(16, 48, 10, pal::kBlack);
  c.Circle(62, 48, 10, pal::kBlack);
  c.FillRect(16, 36, 46, 6, pal::kRed);
  c.Line(52, 36, 60, 22, pal::kDarkGrey);
  c.FillRect(30, 14, 10, 22, pal::kSand + 6);  // the rider
  c.FillCircle(36, 8, 6, pal::kSand + 10);
  c.Line(40, 20, 58, 22, pal::kSand + 6);
  return c;
}

// An equipment type's own icon: its class silhouette with its model's number in the corner.
Canvas TypeIcon(u32 classIcon, u32 model) {
  Canvas c = UnitIcon(classIcon / 2, classIcon % 2);
  constexpr i32 x0 = (kHexW - kSilhouetteW) / 2;
  const std::string mark = std::to_string(model);
  c.FillRect(x0 + 1, kSilhouetteH - 11, TextWidth(mark) + 3, 10, pal::kBlack);
  c.Text(x0 + 2, kSilhouetteH - 11, mark, pal::kWhite);
  return c;
}

// The class icons, their repeats, the rider, then one frame per type of the equipment file (the
// file's icon numbers point there), so that a class's types look apart.
std::vector<u8> UnitIconShapes(const std::vector<u16>& typeIcons) {
  std::vector<Frame> out;
  for (u32 frame = 0; frame < kClassIcons; ++frame) {
    out.push_back(Placed(UnitIcon(frame / 2, frame % 2), 0, kIconTop));
  }
  for (u32 frame = kClassIcons; frame + 1 < kUnitIconFrames; ++frame) out.push_back(out[frame % kClassIcons]);
  out.push_back(At(MotorcycleRider()));
  std::vector<u32> models(kClassIcons, 0);
  for (u16 classIcon : typeIcons) {
    const u32 icon = classIcon % kClassIcons;
    out.push_back(Placed(TypeIcon(icon, ++models[icon]), 0, kIconTop));
  }
  return WriteShapeFile(out);
}

// The class icon of every type in the kit's equipment file, which gives each type the frame
// kFirstTypeIconFrame + its id.
std::vector<u16> TypeClassIcons(const Kit& kit) {
  std::vector<u16> icons;
  const FileEntry* file = kit.Find("DATA\\korequip.eqp");
  if (file == nullptr || file->bytes.size() < kEquipCountSize) return icons;
  const u32 count = file->bytes[0] | (file->bytes[1] << 8);
  for (u32 id = 0; id < count; ++id) {
    const std::size_t at = kEquipCountSize + static_cast<std::size_t>(id) * kEquipRecordSize;
    if (at + kEquipRecordSize > file->bytes.size()) break;
    EquipDataRec r;
    std::memcpy(&r, file->bytes.data() + at, sizeof r);
    // The allied models wear the second colours.
    const u32 variant = (r.nations >> kAlliedLeadNation & 1u) != 0 ? 1 : 0;
    icons.push_back(static_cast<u16>(2 * r.unitClass + variant));
  }
  return icons;
}

// ---- stacking markers, digits, dots, marks ----

// Group g's markers are frames (3 - g) * 22 + class; 20 and 21 the towed guns.
std::vector<u8> StackingShapes() {
  std::vector<Frame> out;
  for (u32 frame = 0; frame < kStackingFrames; ++frame) {
    const u8 group = static_cast<u8>(frame < 4 * kStackingPerGroup ? 3 - frame / kStackingPerGroup : 0);
    Canvas c(10, 6, pal::SideColour(group, 3));
    c.Rect(0, 0, 10, 6, pal::kBlack);
    if (frame % kStackingPerGroup >= 15) c.FillRect(3, 2, 4, 2, pal::kWhite);  // aircraft
    // The purchase screen's marks: an organic transport (wheels) and a carrier plane (a deck).
    if (frame % kStackingPerGroup == 8) {
      c.Plot(2, 4, pal::kBlack);
      c.Plot(7, 4, pal::kBlack);
    }
    if (frame % kStackingPerGroup == 11) c.FillRect(1, 2, 8, 1, pal::kWhite);
    out.push_back(Placed(c, 10, 20));
  }
  return WriteShapeFile(out);
}

std::vector<u8> StrengthDigits(u8 face, u8 ink) {
  std::vector<Frame> out;
  for (u32 strength = 1; strength <= kDigitFrames; ++strength) {
    const std::string text = std::to_string(strength);
    const i32 w = TextWidth(text) + 4;
    Canvas c(w, 10, face);
    c.Text(2, 0, text, ink);
    out.push_back(Placed(c, (kHexW - w) / 2, 38));
  }
  return WriteShapeFile(out);
}

std::vector<u8> RedBlueDots() {
  Canvas red(6, 6, pal::kRed);
  red.Rect(0, 0, 6, 6, pal::kBlack);
  Canvas blue(6, 6, pal::kBlue);
  blue.Rect(0, 0, 6, 6, pal::kBlack);
  return WriteShapeFile({Placed(red, 14, 38), Placed(blue, 40, 38)});
}

// ---- small flags ----

Canvas SmallFlag(u32 nation) {
  constexpr u8 kColours[] = {pal::kFlagRed,  pal::kFlagBlue,   pal::kFlagGreen, pal::kFlagYellow, pal::kFlagWhite,
                             pal::kFlagNavy, pal::kFlagOrange, pal::kFlagBlack, pal::kFlagSky,    pal::kFlagMaroon,
                             pal::kFlagTeal, pal::kFlagPurple, pal::kFlagGold};
  constexpr u32 kCount = sizeof kColours;
  Canvas c(kFlagW, kFlagH, kColours[nation % kCount]);
  c.FillRect(0, kFlagH / 2, kFlagW, kFlagH - kFlagH / 2, kColours[(nation * 5 + 3) % kCount]);
  c.FillCircle(kFlagW / 2, kFlagH / 2, 2, kColours[(nation * 7 + 1) % kCount]);
  if (nation == 14) {
    c.Fill(pal::kFlagWhite);
    c.FillCircle(kFlagW / 2, kFlagH / 2, 3, pal::kFlagRed);
  } else if (nation == 28) {
    c.Fill(pal::kFlagWhite);
    c.FillRect(0, 0, kFlagW / 2, kFlagH / 2, pal::kFlagNavy);
    for (i32 y = 1; y < kFlagH; y += 3) c.FillRect(kFlagW / 2, y, kFlagW - kFlagW / 2, 1, pal::kFlagRed);
  }
  c.Rect(0, 0, kFlagW, kFlagH, pal::kBlack);
  return c;
}

std::vector<u8> SmallFlags() {
  std::vector<Frame> out;
  for (u32 nation = 0; nation < kNationFlags; ++nation) out.push_back(At(SmallFlag(nation)));
  return WriteShapeFile(out);
}

// ---- experience stars ----

// A five-pointed star of 9 x 9 pixels, filled from the left up to `filled` columns of 9.
Canvas Star(i32 filled) {
  Canvas c(9, 9);
  const Point star[] = {{4, 0}, {5, 3}, {8, 3}, {6, 5}, {7, 8}, {4, 6}, {1, 8}, {2, 5}, {0, 3}, {3, 3}};
  Canvas full(9, 9);
  full.FillPolygon(star, pal::kGolds + 12);
  for (i32 y = 0; y < 9; ++y)
    for (i32 x = 0; x < 9; ++x)
      if (full.IsOpaque(x, y)) c.Plot(x, y, x < filled ? pal::kGolds + 12 : pal::kSteel + 2);
  c.Polygon(star, pal::kGolds + 4);
  return c;
}

std::vector<u8> ExperienceStars() {
  std::vector<Frame> out;
  for (i32 part = 0; part <= 5; ++part) out.push_back(At(Star(part == 5 ? 9 : part * 2)));
  out.push_back(At(Star(9)));
  out.push_back(At(Star(0)));
  return WriteShapeFile(out);
}

// ---- fuel box ----

// Frames 0..16 the gauge's needle levels, 17 and 18 the pump behind it for each side, 19 and 22
// the low-fuel warning, 20 and 21 spare lamps; all within the 62 x 56 box.
std::vector<u8> FuelPumpShapes() {
  std::vector<Frame> out;
  for (i32 level = 0; level <= 16; ++level) {
    Canvas c(62, 56);
    const i32 h = (level * 36) / 16;
    c.FillRect(44, 46 - h, 8, h, level < 4 ? pal::kRed : pal::kGreen);
    out.push_back(At(c));
  }
  for (u8 group : {pal::kSideAllied, pal::kSideAxis}) {
    Canvas c(62, 56);
    c.FillRect(10, 10, 24, 36, pal::SideColour(group, 2));
    c.Rect(10, 10, 24, 36, pal::kBlack);
    c.Rect(42, 8, 12, 40, pal::kBlack);
    c.FillRect(14, 14, 16, 8, pal::kText);
    out.push_back(At(c));
  }
  auto lamp = [](u8 colour) {
    Canvas c(62, 56);
    c.FillCircle(22, 34, 5, colour);
    c.Circle(22, 34, 5, pal::kBlack);
    return c;
  };
  out.push_back(At(lamp(pal::kRed)));      // 19
  out.push_back(At(lamp(pal::kGreen)));    // 20
  out.push_back(At(lamp(pal::kOrange)));   // 21
  out.push_back(At(lamp(pal::kDeepRed)));  // 22
  return WriteShapeFile(out);
}

// ---- the command centre ----

// Frames 0..5: fuel box, selected-unit panel, network panel, hover-unit panel, weather box, and
// the status line with the two menu tabs at its ends.
std::vector<u8> BorderShapes(char light, char stage, char side) {
  const u8 face = light == 'L' ? pal::kSteel + 8 : pal::kSteel + 3;
  const u8 sideColour = side == 'J' ? pal::SideColour(pal::kSideAxis, 2) : pal::SideColour(pal::kSideAllied, 2);
  constexpr Point kSizes[5] = {{62, 56}, {237, 56}, {42, 56}, {237, 56}, {62, 56}};
  std::vector<Frame> out;
  for (const Point& size : kSizes) {
    Canvas panel(size.x, size.y, face);
    panel.Bevel(0, 0, size.x, size.y, true);
    out.push_back(At(panel));
  }
  out[0].image.Text(4, 44, std::string(1, stage), pal::kText);
  Canvas status(640, 12, face - 2);
  status.FillRect(0, 0, 50, 12, sideColour);
  status.Bevel(0, 0, 50, 12, true);
  status.FillRect(591, 0, 48, 12, sideColour);
  status.Bevel(591, 0, 48, 12, true);
  out.push_back(At(status));
  return WriteShapeFile(out);
}

// ---- the corner's film ----

std::vector<u8> FilmShapes() {
  std::vector<Frame> out;
  for (u32 frame = 0; frame < 11; ++frame) {
    Canvas c(20, 20, pal::kGreys + static_cast<u8>(frame));
    out.push_back(At(c));
  }
  for (u8 colour : {pal::kFlagYellow, pal::kFlagSky}) {  // 11 and 12: a reel on a cart
    Canvas c(81, 60);
    c.FillRect(4, 40, 72, 10, colour);
    c.Circle(20, 52, 6, pal::kBlack);
    c.Circle(60, 52, 6, pal::kBlack);
    c.FillCircle(40, 22, 16, pal::kDarkGrey);
    c.Circle(40, 22, 16, pal::kBlack);
    out.push_back(At(c));
  }
  return WriteShapeFile(out);
}

void Produce(Kit& kit) {
  constexpr const char* kPurpose = "LoadGraphicResources";
  kit.Add("uniticon.shp", UnitIconShapes(TypeClassIcons(kit)), Placement::Archive,
          "LoadGraphicResources: gUnitIconShapes");
  kit.Add("hexsides.shp", HexSideShapes(), Placement::Archive, kPurpose);
  kit.Add("flagssm.shp", SmallFlags(), Placement::Archive, kPurpose);
  kit.Add("stacking.shp", StackingShapes(), Placement::Archive, kPurpose);
  kit.Add("redblue.shp", RedBlueDots(), Placement::Archive, kPurpose);
  kit.Add("expstars.shp", ExperienceStars(), Placement::Archive, kPurpose);
  kit.Add("fuelpump.shp", FuelPumpShapes(), Placement::Archive, kPurpose);
  kit.Add("film.shp", FilmShapes(), Placement::Archive, "CornerRightClick: the hidden corner");
  struct DigitRec {
    const char* name;
    pal::SideGroup group;
    bool light;
  };
  constexpr DigitRec kDigits[] = {
      {"str_jl.shp", pal::kSideAxis, true},    {"str_jd.shp", pal::kSideAxis, false},
      {"str_ul.shp", pal::kSideAllied, true},  {"str_ud.shp", pal::kSideAllied, false},
      {"str_nl.shp", pal::kSideRed, true},     {"str_nd.shp", pal::kSideRed, false},
      {"str_jl2.shp", pal::kSideAxis, true},   {"str_jd2.shp", pal::kSideAxis, false},
      {"str_ul2.shp", pal::kSideAllied, true}, {"str_ud2.shp", pal::kSideAllied, false},
  };
  for (const DigitRec& d : kDigits) {
    const u8 face = pal::SideColour(d.group, d.light ? 4 : 1);
    kit.Add(d.name, StrengthDigits(face, d.light ? pal::kBlack : pal::kText), Placement::Archive, kPurpose);
  }
  for (char light : {'L', 'D'}) {
    for (char side : {'J', 'U'}) {
      for (char stage : {'C', 'B', 'W'}) {
        const std::string name = std::string("BORD_") + light + stage + side + ".shp";
        kit.Add(name, BorderShapes(light, stage, side), Placement::Archive, "LoadCommandCenterShapes");
      }
    }
  }
}

const Registrar kRegistrar("game_screen_art", &Produce);

}  // namespace
}  // namespace datakit
