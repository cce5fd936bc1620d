// The pictures of the unit pop-ups and pages of the battle: the carrier's deck (carrier.shp),
// the quick order menu (ctrlbar.shp), the examine window (exmnunit.shp), the go-to-unit page
// (gotounit.shp) and the score page (score.shp). Positions are those the screens place their
// elements at, from the picture's corner.
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kScreenW = 640, kScreenH = 480;

Frame At(Canvas image) { return Frame{std::move(image), 0, 0}; }

// Wells are filled clear of colour 50, the dim text the screens write into some of them.
Canvas Box(i32 w, i32 h, u8 fill = pal::kSteel + 4) {
  Canvas c(w, h, fill);
  c.Rect(0, 0, w, h, pal::kGolds + 8);
  return c;
}

Canvas Titled(i32 w, i32 h, const std::string& title) {
  Canvas c(w, h);
  c.Panel(0, 0, w, h);
  c.TextCentred(0, 4, w, 12, title, pal::kText);
  return c;
}

// ---- carrier.shp ----

constexpr i32 kDeckW = 410, kDeckH = 210;
constexpr i32 kPlaceW = 30, kPlaceH = 19;

// The deck window: the hover-text well, eight places on the flight deck, the picture and text
// wells, and the Launch face beside Done's place.
Canvas DeckWindow() {
  Canvas c = Titled(kDeckW, kDeckH, "");
  c.FillRect(80, 70, 270, 40, pal::kSea + 4);       // the flight deck
  c.Rect(80, 70, 270, 40, pal::kBlack);
  c.FillRect(34, 130, 56, 40, pal::kSteel + 3);      // the picture's well
  c.Button(303, 146, 40, 30, "Launch", ButtonState::Up);
  c.TextCentred(355, 178, 39, 12, "Done", pal::kText);
  return c;
}

Canvas Plane(bool bomber) {
  Canvas c(kPlaceW - 2, kPlaceH - 2);
  const u8 colour = bomber ? pal::kEarth + 8 : pal::kLightGrey;
  c.FillRect(3, 7, 22, 4, colour);                   // fuselage
  c.FillRect(11, 1, 5, 16, colour);                  // wings
  c.FillRect(3, 4, 3, 10, colour);                   // tail
  if (bomber) c.FillRect(15, 12, 4, 3, pal::kBlack);  // the bomb
  return c;
}

std::vector<u8> CarrierShapes() {
  std::vector<Frame> out;
  out.push_back(At(DeckWindow()));
  out.push_back(At(Box(270, 14)));
  out.push_back(At(Box(56, 40, pal::kSteel + 3)));
  out.push_back(At(Box(kPlaceW, kPlaceH)));
  Canvas empty(kPlaceW, kPlaceH, pal::kSea + 6);
  empty.Rect(0, 0, kPlaceW, kPlaceH, pal::kSea + 12);
  out.push_back(At(empty));
  out.push_back(At(Plane(false)));
  out.push_back(At(Plane(true)));
  return WriteShapeFile(out);
}

// ---- ctrlbar.shp ----

constexpr i32 kOrderW = 38, kOrderH = 34;
constexpr const char* kOrderWords[12] = {"Repl", "Elite", "Upgr", "Disb", "Name", "Fuel",
                                         "Undo", "Mount", "Embk", "Rep",  "Deck", "Close"};

Canvas OrderIcon(u32 order, bool dimmed) {
  Canvas c(kOrderW, kOrderH);
  c.Button(0, 0, kOrderW, kOrderH, kOrderWords[order], ButtonState::Up);
  if (!dimmed) return c;
  // The dimmed look: every other pixel in dim steel.
  for (i32 y = 2; y < kOrderH - 2; ++y)
    for (i32 x = 2 + (y % 2); x < kOrderW - 2; x += 2) c.Plot(x, y, pal::kSteel + 2);
  return c;
}

std::vector<u8> QuickMenuShapes() {
  std::vector<Frame> out;
  for (u32 order = 0; order < 12; ++order) out.push_back(At(OrderIcon(order, false)));
  for (u32 order = 0; order < 12; ++order) out.push_back(At(OrderIcon(order, true)));
  out.push_back(At(Titled(290, 130, "")));
  out.push_back(At(Box(246, 24)));
  return WriteShapeFile(out);
}

// ---- exmnunit.shp ----

std::vector<u8> ExamineShapes() {
  std::vector<Frame> out;
  // Centred on the screen it holds the text block (215, 100)-(430, 342) with a margin.
  out.push_back(At(Titled(240, 300, "")));
  return WriteShapeFile(out);
}

// ---- gotounit.shp ----

std::vector<u8> GotoUnitShapes() {
  Canvas page = Titled(kScreenW, kScreenH, "Go to unit");
  struct WordRec {
    i32 x;
    const char* word;
  };
  // The four buttons' names above them.
  for (const WordRec& w : {WordRec{38, "Up"}, WordRec{82, "Down"}, WordRec{126, "Go"}, WordRec{170, "Back"}}) {
    page.TextCentred(w.x - 4, 401, 47, 12, w.word, pal::kText);
  }
  page.Frame(222, 76, 380, 340);  // the information panel
  std::vector<Frame> out;
  out.push_back(At(page));
  out.push_back(At(Box(100, 50, pal::kSteel + 3)));
  out.push_back(At(Box(360, 14)));
  return WriteShapeFile(out);
}

// ---- score.shp ----

constexpr i32 kCellW = 44, kCellH = 32;
constexpr i32 kCellTop = 139, kCellPitch = 45;

struct ScoreColumnRec {
  const char* classes[6];
  i32 player1X;
};
constexpr ScoreColumnRec kScoreColumns[3] = {
    {{"Infantry", "Tanks", "Recon", "Anti-tank", "Artillery", "Assault"}, 119},
    {{"Flak", "Forts", "Destroyers", "Battleships", "Carriers", nullptr}, 311},
    {{"Cruisers", "Escorts", "Submarines", "Fighters", "Dive bombers", "Bombers"}, 501},
};

std::vector<u8> ScoreShapes() {
  Canvas page = Titled(kScreenW, kScreenH, "Losses");
  for (const ScoreColumnRec& column : kScoreColumns) {
    page.TextCentred(column.player1X - 4, 122, kCellW + 8, 12, "Allies", pal::kText);
    page.TextCentred(column.player1X + 55 - 4, 122, kCellW + 8, 12, "Axis", pal::kText);
    for (i32 row = 0; row < 6 && column.classes[row] != nullptr; ++row) {
      const std::string name = column.classes[row];
      const i32 y = kCellTop + kCellPitch * row + (kCellH - 12) / 2;
      page.Text(column.player1X - 4 - TextWidth(name), y, name, pal::kText);
    }
  }
  page.TextCentred(428, 403, 166, 14, "Expected result", pal::kText);
  page.TextCentred(281 - 30, 384, 84, 12, "Campaign", pal::kText);
  std::vector<Frame> out;
  out.push_back(At(page));
  out.push_back(At(Box(kCellW, kCellH, pal::kSteel + 3)));
  out.push_back(At(Box(408, 20)));
  return WriteShapeFile(out);
}

void Produce(Kit& kit) {
  constexpr const char* kPurpose = "LoadGraphicResources";
  kit.Add("carrier.shp", CarrierShapes(), Placement::Archive, kPurpose);
  kit.Add("ctrlbar.shp", QuickMenuShapes(), Placement::Archive, kPurpose);
  kit.Add("exmnunit.shp", ExamineShapes(), Placement::Archive, kPurpose);
  kit.Add("gotounit.shp", GotoUnitShapes(), Placement::Archive, kPurpose);
  kit.Add("score.shp", ScoreShapes(), Placement::Archive, kPurpose);
}

const Registrar kRegistrar("unit_screens_art", &Produce);

}  // namespace
}  // namespace datakit
