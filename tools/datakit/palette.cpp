/*
 * Builds the 256-colour demo palette and turns it into the two palette files added to the kit.
 * Entries are set in index order, single colours directly and shaded ranges through Ramp, which
 * blends three anchors with Mix. DemoPalette keeps the one finished palette and hands it out by
 * reference. The producer named in the registrar serialises it with WritePaletteFile and adds the
 * same bytes under both file names.
 */
#include "palette.h"

#include "kit.h"

namespace datakit {
namespace {

// Step 0 gives a and step == steps gives b exactly; between them the fraction is cut off. The u8
// operands widen to int, so a falling channel works too. steps must not be 0.
constexpr Rgb Mix(Rgb a, Rgb b, int step, int steps) {
  auto lerp = [&](u8 x, u8 y) { return static_cast<u8>(x + (y - x) * step / steps); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// Fills count entries from first with a ramp through three anchors (dark, middle, light).
void Ramp(Palette& p, int first, int count, Rgb dark, Rgb mid, Rgb light) {
  // With count 16, half is 8: shade 8 is exactly mid and shade 15 exactly light, because the upper
  // part divides by 7. A count of 1 or 2 would make that divisor 0, so a ramp needs at least 3
  // entries.
  const int half = count / 2;
  for (int i = 0; i < count; ++i)
    p[first + i] = i < half ? Mix(dark, mid, i, half) : Mix(mid, light, i - half, count - 1 - half);
}

Palette BuildDemoPalette() {
  Palette p{};
  constexpr Rgb kFixed[16] = {
      {0, 0, 0},       {40, 28, 16},    {64, 64, 64},   {252, 246, 226}, {192, 192, 192}, {250, 236, 150},
      {210, 40, 32},   {48, 168, 64},   {48, 88, 200},  {232, 136, 32},  {16, 24, 72},    {128, 128, 128},
      {255, 72, 48},   {255, 255, 255}, {120, 16, 16},  {36, 30, 26},
  };
  for (int i = 0; i < 16; ++i) p[i] = kFixed[i];
  Ramp(p, pal::kGreys, 16, {0, 0, 0}, {120, 120, 120}, {255, 255, 255});
  Ramp(p, pal::kGolds, 16, {56, 36, 8}, {196, 150, 48}, {255, 246, 190});
  // Steel: shades 0 and 1 are the darkest panels; shade 2 (index 50) is dim text, so it stands out
  // from the panels; shades 3..15 are the panel ramp.
  p[pal::kSteel + 0] = {26, 30, 38};
  p[pal::kSteel + 1] = {44, 50, 62};
  p[pal::kSteel + 2] = {124, 128, 136};
  // Takes indices 51 to 63, so the three single shades set above stay untouched.
  Ramp(p, pal::kSteel + 3, 13, {52, 60, 74}, {96, 108, 128}, {200, 208, 222});
  Ramp(p, pal::kGrass, 16, {20, 40, 12}, {92, 150, 56}, {206, 232, 160});
  Ramp(p, pal::kForest, 16, {6, 24, 8}, {34, 96, 36}, {140, 190, 120});
  Ramp(p, pal::kEarth, 16, {36, 22, 10}, {132, 92, 52}, {226, 196, 150});
  Ramp(p, pal::kSand, 16, {92, 72, 36}, {214, 186, 120}, {255, 250, 228});
  Ramp(p, pal::kSea, 16, {6, 16, 52}, {36, 84, 160}, {120, 184, 226});
  Ramp(p, pal::kIce, 16, {70, 96, 130}, {170, 204, 232}, {252, 254, 255});
  constexpr Rgb kFlagTable[16] = {
      {214, 30, 36},  {130, 18, 24},  {28, 72, 190},  {16, 30, 92},  {110, 170, 230}, {24, 150, 60},
      {14, 84, 36},   {250, 210, 30}, {240, 124, 20}, {250, 250, 250}, {16, 16, 16},   {110, 22, 48},
      {112, 48, 150}, {20, 130, 130}, {200, 160, 40}, {150, 150, 150},
  };
  // Row order must follow FlagColour: kFlagYellow is 167 and so takes row 7.
  for (int i = 0; i < 16; ++i) p[pal::kFlags + i] = kFlagTable[i];
  Ramp(p, pal::kCream, 16, {120, 108, 84}, {220, 208, 176}, {255, 252, 238});
  Ramp(p, pal::kDarkBrown, 8, {20, 12, 6}, {44, 30, 18}, {80, 58, 36});
  constexpr Rgb kSideMid[pal::kSideGroups] = {
      {120, 124, 128},  // axis: field grey
      {196, 164, 84},   // allied: khaki
      {200, 56, 48},    // third side: red
      {64, 150, 72},    // green
      {120, 150, 200},  // neutral blue
  };
  for (int g = 0; g < pal::kSideGroups; ++g) {
    const Rgb mid = kSideMid[g];
    // Khaki (196, 164, 84) gives dark (78, 65, 33) and light (231, 218, 186).
    const Rgb dark = Mix({0, 0, 0}, mid, 2, 5);
    const Rgb light = Mix(mid, {255, 255, 255}, 3, 5);
    // Five shades put mid on shade 2: group 1 fills 205..209, with plain khaki at 207.
    Ramp(p, pal::SideColour(static_cast<u8>(g), 0), pal::kSideShades, dark, mid, light);
  }
  Ramp(p, pal::kFire, pal::kFireShades, {96, 8, 0}, {240, 120, 16}, {255, 250, 200});
  Ramp(p, pal::kNight, 16, {4, 6, 16}, {30, 40, 70}, {90, 110, 150});
  p[249] = {255, 0, 255};
  p[250] = {0, 255, 255};
  p[251] = {255, 255, 0};
  p[252] = {0, 255, 0};
  p[pal::kEditorBack] = {12, 20, 60};
  p[pal::kEditorMark] = {255, 232, 64};
  p[pal::kKey] = {255, 255, 255};
  return p;
}

void ProducePalettes(Kit& kit) {
  const std::vector<u8> file = WritePaletteFile(DemoPalette());
  kit.Add("main.pal", file, Placement::Both, "LoadPalette at start-up and on entering the main menu");
  kit.Add("day.pal", file, Placement::Both, "LoadPalette on leaving the main menu, at dawn and after a movie");
}

const Registrar kPalettes("palettes", &ProducePalettes);

}  // namespace

const Palette& DemoPalette() {
  // Built on the first call; later calls return the same object, so the reference stays valid.
  static const Palette palette = BuildDemoPalette();
  return palette;
}

std::vector<u8> WritePaletteFile(const Palette& palette) {
  std::vector<u8> file;
  file.reserve(palette.size() * 4);
  for (const Rgb& c : palette) file.insert(file.end(), {c.b, c.g, c.r, 0});
  return file;
}

}  // namespace datakit
