// The combat panel's pieces and the combat animations: explosions that grow and fade over a hit
// unit, and the muzzle flashes of guns.
//
// The panel file's frames are sized for the places the panel draws them; the animations stay
// inside the rectangles the program saves under them, and every muzzle-flash frame is small
// enough to be drawn mirrored.
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kPanelW = 396;  // centred on the 640-pixel screen: left edge 122
constexpr i32 kPanelH = 120;

Canvas Mark(i32 w, i32 h, u8 face, const std::string& label) {
  Canvas c(w, h, face);
  c.Rect(0, 0, w, h, pal::kBlack);
  c.TextCentred(0, 0, w, h, label, pal::kText);
  return c;
}

// 0 the panel, 1 and 2 the owner icons (player 1, player 0), 3 the loss mark, 4 the ship-loss
// mark, 5 the second-loss mark, 6 the suppression mark, 7 the prestige-value mark, 8 the
// critical-hit mark, 9 the name plate, 10 the message strip.
std::vector<u8> CombatResultShapes() {
  std::vector<Frame> out;
  Canvas panel(kPanelW, kPanelH);
  panel.Panel(0, 0, kPanelW, kPanelH);
  out.push_back({panel});
  Canvas allied(20, 20, pal::SideColour(pal::kSideAllied, 3));
  allied.Rect(0, 0, 20, 20, pal::kBlack);
  out.push_back({allied});
  Canvas axis(20, 20, pal::SideColour(pal::kSideAxis, 3));
  axis.Rect(0, 0, 20, 20, pal::kBlack);
  out.push_back({axis});
  out.push_back({Mark(24, 20, pal::kDeepRed, "L")});
  out.push_back({Mark(24, 20, pal::kSea + 4, "S")});
  out.push_back({Mark(24, 20, pal::kRed, "P")});
  out.push_back({Mark(24, 20, pal::kOrange, "X")});
  out.push_back({Mark(44, 14, pal::kGolds + 8, "Prestige")});
  out.push_back({Mark(20, 12, pal::kRed, "!")});
  Canvas plate(230, 20, pal::kSteel + 2);
  plate.Bevel(0, 0, 230, 20, false);
  out.push_back({plate});
  Canvas strip(342, 16, pal::kSteel + 6);
  strip.Rect(0, 0, 342, 16, pal::kGolds + 8);
  out.push_back({strip});
  return WriteShapeFile(out);
}

// A blast over the hex: drawn from the box's top-left, centred on the hex's middle.
constexpr i32 kBlastCx = 32;
constexpr i32 kBlastCy = 75;

std::vector<u8> ExplosionShapes(u32 frames, i32 largest, u8 core) {
  std::vector<Frame> out;
  for (u32 i = 0; i < frames; ++i) {
    Canvas c(65, 102);
    const i32 r = 4 + static_cast<i32>(i) * (largest - 4) / static_cast<i32>(frames - 1);
    const bool fading = i >= frames / 2;
    c.FillCircle(kBlastCx, kBlastCy, r, fading ? pal::kDarkGrey : pal::kOrange);
    c.FillCircle(kBlastCx, kBlastCy, r * 2 / 3, fading ? pal::kMidGrey : core);
    if (!fading) c.FillCircle(kBlastCx, kBlastCy, r / 3, pal::kPaleYellow);
    out.push_back({c});
  }
  return WriteShapeFile(out);
}

// A flash from the muzzle to the right, at most 90 x 90 pixels a frame (drawable mirrored).
std::vector<u8> MuzzleFlashShapes(u32 frames, u8 colour) {
  std::vector<Frame> out;
  for (u32 i = 0; i < frames; ++i) {
    const i32 reach = 20 + static_cast<i32>(i < frames / 2 ? i : frames - 1 - i) * 16;
    Canvas c(reach + 10, 60);
    const Point flame[] = {{0, 26}, {reach, 10 + static_cast<i32>(i % 3) * 4}, {reach + 6, 30},
                           {reach, 50 - static_cast<i32>(i % 2) * 6}, {0, 34}};
    c.FillPolygon(flame, colour);
    c.FillEllipse(0, 24, reach / 2 + 4, 12, pal::kPaleYellow);
    out.push_back({c});
  }
  return WriteShapeFile(out);
}

void Produce(Kit& kit) {
  constexpr const char* kPurpose = "the combat panel and its animations";
  kit.Add("cmbtrslt.shp", CombatResultShapes(), Placement::Archive, "LoadGraphicResources: gCombatResultShapes");
  kit.Add("explsn01.shp", ExplosionShapes(8, 26, pal::kRed), Placement::Archive, kPurpose);
  kit.Add("explsn02.shp", ExplosionShapes(7, 22, pal::kDeepRed), Placement::Archive, kPurpose);
  kit.Add("explsn03.shp", ExplosionShapes(6, 16, pal::kOrange), Placement::Archive, kPurpose);
  kit.Add("fire_art.shp", MuzzleFlashShapes(6, pal::kOrange), Placement::Archive, kPurpose);
  kit.Add("fire_aa.shp", MuzzleFlashShapes(7, pal::kPaleYellow), Placement::Archive, kPurpose);
  kit.Add("fire_ad.shp", MuzzleFlashShapes(8, pal::kRed), Placement::Archive, kPurpose);
}

const Registrar kRegistrar("combat_art", &Produce);

}  // namespace
}  // namespace datakit
