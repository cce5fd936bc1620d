// The main menu's picture table and the two pictures its campaign and scenario buttons load into
// the big tile buffer: the turning globe of the scenario choice and the campaign choice.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kScreenW = 640;
constexpr i32 kScreenH = 480;

// mainmenu.shp: frame 0 the background, 1..8 the buttons (one size: the screen sizes all eight
// by frame 1), 9..16 their pressed looks, 17 the caption panel.
constexpr i32 kMenuButtonW = 96;
constexpr i32 kMenuButtonH = 40;
constexpr i32 kCaptionW = 200;
constexpr i32 kCaptionH = 22;
constexpr u32 kCaptionFrame = 17;

// Button labels in frame order: the menu shows frame n on the button whose picture state is n.
const char* const kMenuButtonLabels[] = {"Campaign", "Scenario", "Editor",     "Tutorial",
                                         "Info",     "Multiplayer", "Load game", "Quit"};
constexpr u32 kMenuButtonCount = std::size(kMenuButtonLabels);

// globe.shp: frames 0..29 the globe turning 12 degrees a frame, 30 the hover marker and 31 the
// chosen scenario's marker.
constexpr i32 kGlobeSize = 184;  // every stock scenario's marker and hit window on the disc
constexpr u32 kGlobePictures = 30;
constexpr i32 kMarkerSize = 20;

// campaign.shp: frame 0 the whole screen, frame 1 the help line's box.
constexpr i32 kHelpBoxW = 410;
constexpr i32 kHelpBoxH = 42;

Canvas Gradient(i32 w, i32 h, u8 ramp, i32 fromShade, i32 toShade) {
  Canvas canvas(w, h);
  for (i32 y = 0; y < h; ++y) {
    const i32 shade = fromShade + (toShade - fromShade) * y / std::max(h - 1, 1);
    canvas.FillRect(0, y, w, 1, static_cast<u8>(ramp + shade));
  }
  return canvas;
}

Canvas MenuBackground() {
  Canvas canvas = Gradient(kScreenW, kScreenH, pal::kSteel, 11, 4);
  // A coast on the horizon under the title.
  const Point land[] = {{0, 330}, {70, 300}, {150, 318}, {200, 380}, {0, 420}};
  const Point farLand[] = {{450, 479}, {470, 360}, {560, 310}, {639, 300}, {639, 479}};
  canvas.FillRect(0, 290, kScreenW, 190, pal::kSea + 6);
  canvas.FillPolygon(farLand, pal::kGrass + 5);
  canvas.FillPolygon(land, pal::kGrass + 4);
  canvas.Panel(120, 40, 400, 90);
  canvas.TextCentred(120, 40, 400, 60, "K O R V A N", pal::kText);
  canvas.TextCentred(120, 80, 400, 40, "War on land, at sea and in the air", pal::kPaleYellow);
  // The frame behind the eight buttons and the caption line.
  canvas.Panel(215, 225, 230, 230);
  // The version text is drawn in colour 0 into the bottom-right corner: keep it light there.
  canvas.FillRect(600, 466, 40, 14, pal::kLightGrey);
  return canvas;
}

Canvas MenuButton(const char* label, ButtonState state) {
  Canvas canvas(kMenuButtonW, kMenuButtonH);
  canvas.Button(0, 0, kMenuButtonW, kMenuButtonH, label, state);
  return canvas;
}

Canvas CaptionPanel() {
  Canvas canvas(kCaptionW, kCaptionH, pal::kSteel + 4);
  canvas.Frame(0, 0, kCaptionW, kCaptionH);
  return canvas;
}

std::vector<u8> MainMenuShapes() {
  std::vector<Frame> frames;
  frames.push_back({MenuBackground()});
  for (const char* label : kMenuButtonLabels) frames.push_back({MenuButton(label, ButtonState::Up)});
  for (const char* label : kMenuButtonLabels) frames.push_back({MenuButton(label, ButtonState::Pressed)});
  frames.push_back({CaptionPanel()});
  static_assert(1 + 2 * kMenuButtonCount == kCaptionFrame);
  return WriteShapeFile(frames);
}

// A land mass on the globe: its centre (degrees) and angular radius.
struct Continent {
  double lon, lat, radius;
};
constexpr Continent kContinents[] = {
    {-100, 45, 28}, {-60, -15, 24}, {15, 50, 22}, {20, 5, 26}, {90, 45, 32},
    {135, -25, 16}, {140, 36, 6},   {120, 12, 7}, {-20, 70, 9}, {160, -8, 5},
};

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

bool IsLand(double lon, double lat) {
  for (const Continent& c : kContinents) {
    const double cosDistance = std::sin(Radians(lat)) * std::sin(Radians(c.lat)) +
                               std::cos(Radians(lat)) * std::cos(Radians(c.lat)) * std::cos(Radians(lon - c.lon));
    if (cosDistance >= std::cos(Radians(c.radius))) return true;
  }
  return false;
}

// One picture of the globe seen from the equator, turned by rotation degrees.
Canvas GlobePicture(double rotation) {
  Canvas canvas(kGlobeSize, kGlobeSize);
  const double r = kGlobeSize / 2.0 - 1.0;
  for (i32 py = 0; py < kGlobeSize; ++py)
    for (i32 px = 0; px < kGlobeSize; ++px) {
      const double x = (px + 0.5 - kGlobeSize / 2.0) / r;
      const double y = (py + 0.5 - kGlobeSize / 2.0) / r;
      const double zz = 1.0 - x * x - y * y;
      if (zz < 0) continue;
      const double z = std::sqrt(zz);
      const double lat = std::asin(-y) * 180.0 / std::numbers::pi;
      const double lon = std::atan2(x, z) * 180.0 / std::numbers::pi + rotation;
      const i32 light = static_cast<i32>(4 + 11 * z);  // brighter toward the middle
      const u8 ramp = IsLand(lon, lat) ? pal::kGrass : pal::kSea;
      canvas.Plot(px, py, static_cast<u8>(ramp + std::min(light, 15)));
    }
  canvas.Circle(kGlobeSize / 2, kGlobeSize / 2, kGlobeSize / 2 - 1, pal::kIce + 12);
  return canvas;
}

Canvas Marker(bool chosen) {
  Canvas canvas(kMarkerSize, kMarkerSize);
  const i32 c = kMarkerSize / 2;
  if (chosen) canvas.FillCircle(c, c, 5, pal::kRed);
  canvas.Circle(c, c, 8, chosen ? pal::kWhite : static_cast<u8>(pal::kGolds + 12));
  canvas.Circle(c, c, 7, chosen ? pal::kDeepRed : static_cast<u8>(pal::kGolds + 8));
  return canvas;
}

std::vector<u8> GlobeShapes() {
  std::vector<Frame> frames;
  for (u32 k = 0; k < kGlobePictures; ++k) frames.push_back({GlobePicture(360.0 * k / kGlobePictures)});
  frames.push_back({Marker(false)});
  frames.push_back({Marker(true)});
  return WriteShapeFile(frames);
}

// One half of the campaign choice: a sea with the islands the campaign is fought over.
void CampaignHalf(Canvas& canvas, i32 x, i32 y, i32 w, i32 h, const char* title, i32 seed) {
  canvas.FillRect(x, y, w, h, pal::kSea + 4);
  for (i32 k = 0; k < 7; ++k) {
    const i32 ix = x + 20 + (seed * 37 + k * 53) % (w - 60);
    const i32 iy = y + 60 + (seed * 71 + k * 41) % (h - 100);
    canvas.FillEllipse(ix, iy, 24 + (k * 13) % 30, 14 + (k * 7) % 18, static_cast<u8>(pal::kGrass + 5 + k % 4));
  }
  canvas.Frame(x, y, w, h);
  canvas.TextCentred(x, y + 6, w, 24, title, pal::kText);
}

Canvas CampaignPicture() {
  Canvas canvas = Gradient(kScreenW, kScreenH, pal::kEarth, 3, 8);
  CampaignHalf(canvas, 51, 33, 243, 342, "Campaign II", 1);
  CampaignHalf(canvas, 349, 33, 242, 342, "Campaign I", 2);
  return canvas;
}

Canvas HelpBox() {
  Canvas canvas(kHelpBoxW, kHelpBoxH);
  canvas.Panel(0, 0, kHelpBoxW, kHelpBoxH);
  return canvas;
}

std::vector<u8> CampaignShapes() { return WriteShapeFile({{CampaignPicture()}, {HelpBox()}}); }

void Produce(Kit& kit) {
  kit.Add("mainmenu.shp", MainMenuShapes(), Placement::Archive, "gMainMenuBackgroundShp: the main menu's pictures");
  kit.Add("globe.shp", GlobeShapes(), Placement::Archive,
          "the scenario button and the pre-game options: the globe, loaded into gBigFatBuffer");
  kit.Add("campaign.shp", CampaignShapes(), Placement::Archive,
          "the campaign button and the campaign choice, loaded into gBigFatBuffer");
}

const Registrar kRegistrar("menu_art", &Produce);

}  // namespace
}  // namespace datakit
