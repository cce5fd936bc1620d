// The scenario choice's picture table (scenchs.shp) and the pre-game options' (preferen.shp),
// drawn to the places the two screens put their elements.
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

// Takes the canvas by value and moves it into the frame, so a temporary is not copied pixel by
// pixel. The zero origin makes the frame's box start at the image's top left corner.
Frame At(Canvas image) { return Frame{std::move(image), 0, 0}; }

// ---- scenchs.shp ----

// Where the pick screen puts what these frames show.
constexpr i32 kListX = 57, kListY = 176, kLineStep = 29, kListLines = 8;
// One pixel lower than kLineStep, which leaves a line of background between two rows of the list.
constexpr i32 kLineW = 228, kLineH = 28;
constexpr i32 kSurroundW = 270, kSurroundH = 250;         // at (335, 65), round the globe and its arrows
constexpr i32 kHelpW = 290, kHelpH = 32;                  // at (335, 25)
constexpr i32 kDescriptionW = 250, kDescriptionH = 144;   // at (36, 26), above the list at y 176
constexpr i32 kArrowW = 26, kArrowH = 20;
constexpr i32 kButtonY = 402, kButtonW = 39, kButtonH = 29;

// x is the button's left edge; the word is centred on the button from it.
struct ButtonLabel {
  i32 x;
  const char* word;
};
// The four standard buttons all show the same plain face; their words are on the background.
constexpr ButtonLabel kButtonLabels[] = {{356, "Own file"}, {421, "Two players"}, {487, "Back"}, {552, "Start"}};

Canvas PickBackground() {
  Canvas c(kScreenW, kScreenH, pal::kSteel + 2);
  for (i32 y = 0; y < kScreenH; y += 4) c.FillRect(0, y, kScreenW, 1, pal::kSteel + 3);
  // The panel reaches 8 pixels past the rows on the left and 48 on the right, ending at x 332,
  // clear of the first button word's box at 342.
  c.Panel(kListX - 8, kListY - 8, kLineW + 16 + 40, kListLines * kLineStep + 16);
  // Eight rows cover y 176..406, as the last one has no gap after it. The frame covers 173..409, a
  // margin of 3 above and below. It is drawn after the panel, which would otherwise paint over it.
  c.Frame(kListX - 3, kListY - 3, kLineW + 6, kListLines * kLineStep + 5);
  for (const ButtonLabel& label : kButtonLabels)
    c.TextCentred(label.x - 14, kButtonY + kButtonH + 3, kButtonW + 28, 14, label.word, pal::kText);
  return c;
}

Canvas ListLine(u8 face, u8 edge) {
  Canvas c(kLineW, kLineH, face);
  c.Rect(0, 0, kLineW, kLineH, edge);
  return c;
}

Canvas GlobeSurround() {
  Canvas c(kSurroundW, kSurroundH, pal::kGreys + 1);
  c.Frame(0, 0, kSurroundW, kSurroundH);
  return c;
}

Canvas Box(i32 w, i32 h, u8 face) {
  Canvas c(w, h, face);
  c.Bevel(0, 0, w, h, false);
  return c;
}

// The two triangles mirror each other: each x becomes 25 - x, so the tip at 6 moves to 19. Change
// both together to keep the pair symmetrical.
Canvas GlobeArrow(bool back, bool lit) {
  Canvas c(kArrowW, kArrowH, lit ? pal::kGolds + 10 : pal::kSteel + 6);
  c.Bevel(0, 0, kArrowW, kArrowH, true);
  const Point left[] = {{6, 10}, {18, 3}, {18, 16}};
  const Point right[] = {{19, 10}, {7, 3}, {7, 16}};
  if (back)
    c.FillPolygon(left, lit ? pal::kWhite : pal::kText);
  else
    c.FillPolygon(right, lit ? pal::kWhite : pal::kText);
  return c;
}

// A frame's number is its place in this vector, so inserting or reordering a push renumbers the
// ones after it. The background is 0, the rows 1..4, the boxes 5..7 and the arrows 8..11; a lit
// arrow is its unlit one plus 2.
std::vector<u8> PickScenarioShapes() {
  std::vector<Frame> f;
  f.push_back(At(PickBackground()));
  f.push_back(At(ListLine(pal::kSteel + 6, pal::kSteel + 9)));   // the row before the chosen one
  // Face 44 works out as (229, 204, 129), light enough for the night-blue title, and the edge is
  // the frame gold, 40.
  f.push_back(At(ListLine(pal::kGolds + 12, pal::kGolds + 8)));  // the chosen row: dark title on light
  // Same picture as frame 1. WriteShapeFile stores the image once and points both table entries at
  // it, but the push is still needed to keep the numbering.
  f.push_back(At(ListLine(pal::kSteel + 6, pal::kSteel + 9)));   // the row after it
  f.push_back(At(ListLine(pal::kSteel + 4, pal::kSteel + 6)));   // any other row
  f.push_back(At(GlobeSurround()));
  f.push_back(At(Box(kHelpW, kHelpH, pal::kSteel + 5)));
  f.push_back(At(Box(kDescriptionW, kDescriptionH, pal::kSteel + 3)));
  f.push_back(At(GlobeArrow(true, false)));
  f.push_back(At(GlobeArrow(false, false)));
  f.push_back(At(GlobeArrow(true, true)));
  f.push_back(At(GlobeArrow(false, true)));
  return WriteShapeFile(f);
}

// ---- preferen.shp ----

constexpr i32 kPanelW = 480, kPanelH = 460;
constexpr i32 kModifierW = 100, kModifierH = 50;
constexpr i32 kStepW = 24, kStepH = 20;
constexpr i32 kControlW = 80, kControlH = 36;
constexpr i32 kOptionHelpW = 380, kOptionHelpH = 30;

// One side's half of the panel; top is the half's first row in panel coordinates.
void SideHalf(Canvas& c, i32 top, i32 height, const char* side) {
  c.Frame(20, top, kPanelW - 40, height);
  c.TextCentred(20, top + 4, 200, 16, side, pal::kText);
  // The caption boxes are wider than the fields they head, so a word is centred over a little more
  // than the field itself.
  c.TextCentred(76, top + 20, kModifierW + 10, 14, "Prestige", pal::kPaleYellow);
  c.TextCentred(234, top + 20, kModifierW + 10, 14, "Experience", pal::kPaleYellow);
  c.TextCentred(380, top + 20, kControlW + 14, 14, "Played by", pal::kPaleYellow);
}

Canvas OptionPanel() {
  Canvas c(kPanelW, kPanelH);
  c.Panel(0, 0, kPanelW, kPanelH);
  SideHalf(c, 56, 178, "Player 1: United States");  // the upper half is player 1's
  // The upper half ends at y 233 and this one covers 240..417, which leaves the words at y 432
  // below both frames.
  SideHalf(c, 240, 178, "Player 0: Japan");
  c.Text(312, 432, "Start", pal::kText);
  // Right-aligned: the word ends 4 pixels before x 145 whatever its width, while "Start" grows
  // rightwards from 312.
  c.Text(145 - 4 - TextWidth("Back"), 432, "Back", pal::kText);
  return c;
}

Canvas ModifierValue(i32 modifier) {
  Canvas c(kModifierW, kModifierH, pal::kGreys + 3);
  c.Bevel(0, 0, kModifierW, kModifierH, false);
  // std::to_string writes a minus but no plus, so the plus is added by hand: 2 gives "+2", -1
  // gives "-1" and 0 stays "0".
  const std::string text = modifier > 0 ? "+" + std::to_string(modifier) : std::to_string(modifier);
  c.TextCentred(0, 0, kModifierW, kModifierH, text, modifier == 0 ? pal::kText : pal::kPaleYellow);
  return c;
}

Canvas StepButton(bool plus) {
  Canvas c(kStepW, kStepH);
  c.Button(0, 0, kStepW, kStepH, plus ? "+" : "-", ButtonState::Up);
  return c;
}

Canvas Controller(const char* word, u8 face) {
  Canvas c(kControlW, kControlH, face);
  c.Bevel(0, 0, kControlW, kControlH, true);
  c.TextCentred(0, 0, kControlW, kControlH, word, pal::kText);
  return c;
}

Canvas Backdrop() {
  Canvas c(kScreenW, kScreenH, pal::kSteel + 1);
  for (i32 x = 0; x < kScreenW; x += 8) c.FillRect(x, 0, 1, kScreenH, pal::kSteel + 2);
  return c;
}

// Frame numbers follow push order here too: the panel is 0, the step buttons 8 and 9, the help box
// 10, the controllers 11..13 and the backdrop 14.
std::vector<u8> OptionShapes() {
  std::vector<Frame> f;
  f.push_back(At(OptionPanel()));
  f.push_back(At(Canvas(1, 1)));  // 1: empty
  // These become frames 2..6, so a modifier's frame is modifier + 4 and 0 sits at frame 4. The
  // range and the empty frames on either side must change together.
  for (i32 modifier = -2; modifier <= 2; ++modifier) f.push_back(At(ModifierValue(modifier)));
  f.push_back(At(Canvas(1, 1)));  // 7: empty
  f.push_back(At(StepButton(true)));
  f.push_back(At(StepButton(false)));
  f.push_back(At(Box(kOptionHelpW, kOptionHelpH, pal::kSteel + 5)));
  f.push_back(At(Controller("Person", pal::SideColour(pal::kSideAllied, 2))));
  f.push_back(At(Controller("Computer", pal::kSteel + 4)));
  f.push_back(At(Controller("Second", pal::SideColour(pal::kSideAxis, 2))));
  f.push_back(At(Backdrop()));
  return WriteShapeFile(f);
}

void Produce(Kit& kit) {
  kit.Add("scenchs.shp", PickScenarioShapes(), Placement::Archive, "LoadGraphicResources: gSelectScenBackground");
  kit.Add("preferen.shp", OptionShapes(), Placement::Archive, "LoadOptionShapes: the pre-game options");
}

// Defining this object is what hands Produce over; nothing else in this file refers to it.
const Registrar kRegistrar("pick_art", &Produce);

}  // namespace
}  // namespace datakit
