// The turn-change pictures (six for each side, each with its own palette) and the two pictures of
// the end-of-scenario screen.
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kScreenW = 640;
constexpr i32 kScreenH = 480;
constexpr int kTurnPictures = 6;
// The picture's own range: the field is drawn in the steel ramp, which each picture's palette
// tints. Colours 0 and 3, which the panel of turn facts uses, stay as they are.
constexpr u8 kFieldRamp = pal::kSteel;
constexpr i32 kEmblemW = 180, kEmblemH = 120;
constexpr u8 kSideNation[2] = {14, 28};  // the demo scenarios' main nations of the two sides

struct Tint {
  Rgb dark, mid, light;
};
// Axis pictures in greys and ochres, allied ones in blues and greens.
constexpr Tint kTints[2][kTurnPictures] = {
    {{{20, 18, 16}, {110, 100, 90}, {220, 210, 190}},
     {{30, 20, 8}, {140, 100, 50}, {240, 210, 150}},
     {{24, 10, 10}, {130, 60, 50}, {230, 180, 160}},
     {{16, 20, 12}, {90, 100, 70}, {200, 210, 170}},
     {{28, 24, 20}, {150, 130, 100}, {250, 236, 200}},
     {{10, 10, 14}, {80, 80, 100}, {190, 190, 210}}},
    {{{8, 16, 40}, {60, 100, 170}, {190, 220, 250}},
     {{8, 30, 20}, {50, 130, 90}, {180, 240, 200}},
     {{10, 20, 30}, {70, 120, 150}, {200, 230, 240}},
     {{20, 20, 40}, {100, 100, 170}, {210, 210, 250}},
     {{6, 26, 34}, {40, 130, 150}, {170, 240, 250}},
     {{14, 24, 16}, {90, 140, 100}, {210, 240, 210}}},
};

Rgb Mix(Rgb a, Rgb b, int step, int steps) {
  auto lerp = [&](u8 x, u8 y) { return static_cast<u8>(x + (y - x) * step / steps); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

Palette TurnPalette(const Tint& tint) {
  Palette p = DemoPalette();
  constexpr int kHalf = pal::kRampSize / 2;
  for (int i = 0; i < pal::kRampSize; ++i) {
    p[kFieldRamp + i] = i < kHalf ? Mix(tint.dark, tint.mid, i, kHalf)
                                  : Mix(tint.mid, tint.light, i - kHalf, pal::kRampSize - 1 - kHalf);
  }
  return p;
}

// A field of bands in the picture's ramp with the side's emblem above the panel of turn facts.
Canvas TurnPicture(int side, int kind) {
  Canvas canvas(kScreenW, kScreenH);
  for (i32 y = 0; y < kScreenH; ++y) {
    const i32 band = (y / 24 + kind) % 4;
    const i32 shade = 3 + band * 3 + (y * 3) / kScreenH;
    canvas.FillRect(0, y, kScreenW, 1, static_cast<u8>(kFieldRamp + shade));
  }
  for (i32 k = 0; k < 5; ++k) {
    const i32 cx = 60 + ((k * 131 + kind * 57) % 520);
    const i32 cy = 40 + ((k * 89 + kind * 43) % 400);
    canvas.FillCircle(cx, cy, 18 + (k * 7) % 20, static_cast<u8>(kFieldRamp + 12));
  }
  DrawFlag(canvas, (kScreenW - kEmblemW) / 2, 20, kEmblemW, kEmblemH, kSideNation[side]);
  return canvas;
}

// The end picture: the winner's emblem over a sunset sky (player 0's picture, or the other's).
Canvas EndPicture(int side) {
  Canvas canvas(kScreenW, kScreenH);
  for (i32 y = 0; y < kScreenH; ++y) {
    const i32 shade = y < 300 ? 2 + y * 13 / 300 : 15 - (y - 300) * 10 / 180;
    canvas.FillRect(0, y, kScreenW, 1, static_cast<u8>(pal::kGolds + shade));
  }
  canvas.FillRect(0, 380, kScreenW, 100, pal::kSea + 5);
  DrawFlag(canvas, (kScreenW - kEmblemW) / 2, 40, kEmblemW, kEmblemH, kSideNation[side]);
  return canvas;
}

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

void Produce(Kit& kit) {
  const char* const pictures[2] = {"turn%02d_j.shp", "turn%02d_u.shp"};
  const char* const palettes[2] = {"turn%02dj.pal", "turn%02du.pal"};
  for (int side = 0; side < 2; ++side) {
    for (int kind = 1; kind <= kTurnPictures; ++kind) {
      kit.Add(Name(pictures[side], kind), WriteShapeFile({{TurnPicture(side, kind)}}), Placement::Archive,
              "LoadTurnArt: the turn-change picture");
      kit.Add(Name(palettes[side], kind), WritePaletteFile(TurnPalette(kTints[side][kind - 1])), Placement::Archive,
              "LoadTurnArt: the turn-change picture's palette");
    }
  }
  kit.Add("scenendj.shp", WriteShapeFile({{EndPicture(0)}}), Placement::Archive,
          "LoadEndGameArt: the end picture when player 0 won");
  kit.Add("scenendu.shp", WriteShapeFile({{EndPicture(1)}}), Placement::Archive,
          "LoadEndGameArt: the end picture otherwise");
}

const Registrar kRegistrar("turn_art", &Produce);

}  // namespace
}  // namespace datakit
