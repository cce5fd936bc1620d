// The load and save screen's picture, loadsave.shp: the panel with the words under its two
// buttons and the captions of the hot-seat boxes, the hot-text box, the list panel with its two
// columns of twelve rows, and the field for a typed name. Positions are from the panel's corner,
// where the screen places its elements.
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kPanelW = 400, kPanelH = 300;
constexpr i32 kHotTextW = 208, kHotTextH = 14;
constexpr i32 kListW = 312, kListH = 140;
constexpr i32 kListX = 52, kListY = 70;
constexpr i32 kRowW = 100, kRowH = 10;
constexpr i32 kNameFieldW = 100, kNameFieldH = 14;
constexpr i32 kWordsY = 286;

Canvas PanelFrame() {
  Canvas c(kPanelW, kPanelH);
  c.Panel(0, 0, kPanelW, kPanelH);
  struct WordRec {
    i32 x, w;
    const char* word;
  };
  constexpr WordRec kWords[] = {{110, 39, "Cancel"}, {276, 39, "OK"}, {216, 38, "Alone"}, {328, 38, "Hot seat"}};
  for (const WordRec& w : kWords) c.TextCentred(w.x - 12, kWordsY, w.w + 24, 12, w.word, pal::kText);
  c.TextCentred(0, 48, kPanelW, 12, "Saved games", pal::kText);
  c.TextCentred(0, 232, kPanelW, 12, "or type a name", pal::kText);
  return c;
}

Canvas HotTextBox() {
  Canvas c(kHotTextW, kHotTextH, pal::kSteel + 2);
  c.Rect(0, 0, kHotTextW, kHotTextH, pal::kGolds + 8);
  return c;
}

// The rows' places are drawn faintly, so the two columns show even while the list is empty.
Canvas ListPanel() {
  Canvas c(kListW, kListH, pal::kSteel + 1);
  c.Rect(0, 0, kListW, kListH, pal::kGolds + 8);
  for (i32 column = 0; column < 2; ++column) {
    for (i32 row = 0; row < 12; ++row) {
      const i32 x = 54 + 200 * column - kListX, y = 74 + 11 * row - kListY;
      c.FillRect(x, y + kRowH - 1, kRowW, 1, pal::kSteel + 4);
    }
  }
  return c;
}

Canvas NameField() {
  Canvas c(kNameFieldW, kNameFieldH, pal::kSteel + 2);
  c.Bevel(0, 0, kNameFieldW, kNameFieldH, false);
  return c;
}

void Produce(Kit& kit) {
  std::vector<Frame> frames;
  frames.push_back(Frame{PanelFrame(), 0, 0});
  frames.push_back(Frame{HotTextBox(), 0, 0});
  frames.push_back(Frame{ListPanel(), 0, 0});
  frames.push_back(Frame{NameField(), 0, 0});
  kit.Add("loadsave.shp", WriteShapeFile(frames), Placement::Archive, "LoadGraphicResources: gLoadSaveBackground");
}

const Registrar kRegistrar("loadsave_art", &Produce);

}  // namespace
}  // namespace datakit
