// The art of the modal dialogs: the message box (dlgout.shp), the text input (dlgin.shp), the
// multi-line text dialog's panel (yesno.shp) and the Yes/No panel (disbname.shp).
//
// Each frame is drawn where the dialog draws it: a frame's origin is the position the program
// passes, so parts the program places by a box position land on the hot rectangles it tests.
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr u8 kWell = pal::kGreys + 2;       // the dark inset that text is written on
constexpr u8 kTitleFill = pal::kNightBlue;
constexpr u8 kThumbFace = pal::kGolds + 6;
constexpr u8 kArrow = pal::kText;

Frame At(Canvas image, i32 originX = 0, i32 originY = 0) { return Frame{std::move(image), originX, originY}; }

Canvas Well(i32 w, i32 h) {
  Canvas c(w, h, kWell);
  c.Bevel(0, 0, w, h, false);
  return c;
}

void Inset(Canvas& on, i32 x, i32 y, i32 w, i32 h) { on.Blit(Well(w, h), x, y); }

Canvas TitleBar(i32 w, i32 h) {
  Canvas c(w, h, kTitleFill);
  c.Frame(0, 0, w, h);
  return c;
}

// An OK button of the message box or the text input, in one of its three looks.
Canvas OkButton(bool pressed, bool highlighted) {
  constexpr i32 kW = 34, kH = 27;
  Canvas c(kW, kH);
  c.Button(0, 0, kW, kH, "OK", pressed ? ButtonState::Pressed : ButtonState::Up);
  if (highlighted) c.Frame(0, 0, kW, kH);
  return c;
}

Canvas Arrow(bool up) {
  constexpr i32 kW = 12, kH = 10;
  Canvas c(kW, kH);
  c.Button(0, 0, kW, kH, "", ButtonState::Up);
  const i32 tip = up ? 2 : kH - 3;
  const i32 base = up ? kH - 3 : 2;
  const Point triangle[] = {{kW / 2, tip}, {2, base}, {kW - 3, base}};
  c.FillPolygon(triangle, kArrow);
  return c;
}

// dlgout.shp: the box at (160, 120); OK drawn at (373, 293) lands on the hot area at (393, 321)
// (the normal look is drawn one pixel further left); the thumb and the scroll bar at x 458/457.
std::vector<u8> MessageBoxShapes() {
  Canvas box(320, 240);
  box.Panel(0, 0, 320, 240);
  Inset(box, 20, 28, 272, 170);  // text area 188..447 x 154..311
  std::vector<Frame> frames;
  frames.push_back(At(box));
  frames.push_back(At(OkButton(false, true), -20, -28));
  frames.push_back(At(OkButton(true, false), -20, -28));
  frames.push_back(At(OkButton(false, false), -21, -28));
  Canvas thumb(10, 9, kThumbFace);
  thumb.Bevel(0, 0, 10, 9, true);
  frames.push_back(At(thumb));
  Canvas bar(12, 170, pal::kShadow);
  bar.Rect(0, 0, 12, 170, pal::kBlack);
  bar.Blit(Arrow(true), 0, 0);
  bar.Blit(Arrow(false), 0, 159);
  frames.push_back(At(bar));
  frames.push_back(At(TitleBar(212, 17)));
  return WriteShapeFile(frames);
}

// dlgin.shp: the title bar at (234, 199); OK drawn at (315, 223) lands on (336, 250); the box
// at (220, 191) with the typing field under the title.
std::vector<u8> TextInputShapes() {
  std::vector<Frame> frames;
  frames.push_back(At(TitleBar(174, 17)));
  frames.push_back(At(OkButton(false, true), -21, -27));
  frames.push_back(At(OkButton(true, false), -21, -27));
  frames.push_back(At(OkButton(false, false), -21, -27));
  Canvas box(200, 95);
  box.Panel(0, 0, 200, 95);
  Inset(box, 20, 30, 170, 16);  // typed text at y 225 from x 244
  frames.push_back(At(box));
  return WriteShapeFile(frames);
}

// yesno.shp: the multi-line text dialog at (160, 120), its caption bar at (184, 141); the edit
// control (190, 165)-(452, 299) is drawn by the dialog itself.
std::vector<u8> TextDialogShapes() {
  Canvas panel(322, 244);
  panel.Panel(0, 0, 322, 244);
  panel.Frame(28, 43, 267, 139);
  std::vector<Frame> frames;
  frames.push_back(At(panel));
  frames.push_back(At(TitleBar(274, 17)));
  return WriteShapeFile(frames);
}

// disbname.shp: the Yes/No panel, centred by the program; the question sits at (34, 27) and the
// buttons on the row at y 91.
std::vector<u8> QuestionPanelShapes() {
  Canvas panel(250, 125);
  panel.Panel(0, 0, 250, 125);
  Inset(panel, 30, 24, 184, 62);
  std::vector<Frame> frames;
  frames.push_back(At(panel));
  return WriteShapeFile(frames);
}

void Produce(Kit& kit) {
  kit.Add("dlgout.shp", MessageBoxShapes(), Placement::Archive, "LoadGraphicResources: gDlgOutShp, the message box");
  kit.Add("dlgin.shp", TextInputShapes(), Placement::Archive, "LoadGraphicResources: gDlgInShp, the text input");
  kit.Add("yesno.shp", TextDialogShapes(), Placement::Archive,
          "LoadGraphicResources: gYesNoShp, the multi-line text dialog");
  kit.Add("disbname.shp", QuestionPanelShapes(), Placement::Archive,
          "LoadGraphicResources: gDisbandNameShapes, the Yes/No panel");
}

const Registrar kRegistrar("dialog_shapes", &Produce);

}  // namespace
}  // namespace datakit
