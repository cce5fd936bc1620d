// The information screen's panel (infoscrn.shp), the equipment glossary's backdrop and boxes
// (glossary.shp) with a description text per equipment type ("%d.txt"), and the tutorial
// choice's picture of two halves (tutorial.shp), drawn to the places the screens put their
// elements.
//
// The texts are made from the equipment file and the class names the other producers wrote, so
// this producer is registered under a name that sorts after theirs ("equipment", "texts").
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "art.h"
#include "canvas.h"
#include "engine/equip.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

constexpr i32 kScreenW = 640;
constexpr i32 kScreenH = 480;

Frame At(Canvas image) { return Frame{std::move(image), 0, 0}; }

// Every box is filled with one face colour and passes false to Bevel, where the command-centre
// panels pass true.
Canvas Box(i32 w, i32 h, u8 face) {
  Canvas c(w, h, face);
  c.Bevel(0, 0, w, h, false);
  return c;
}

// ---- infoscrn.shp ----

// The panel is centred on the screen; its buttons sit at fixed offsets from its corner.
constexpr i32 kInfoPanelW = 270, kInfoPanelH = 170;
constexpr i32 kInfoButtonW = 100, kInfoButtonH = 38;
constexpr i32 kInfoTitleW = 208, kInfoTitleH = 24;
constexpr i32 kInfoBackDx = 118, kInfoBackDy = 141, kStandardButtonW = 39;
constexpr const char* kInfoButtonWords[] = {"Glossary", "Introduction", "Credits", "Audio"};

// Frame order is the contract with whoever draws the file: 0 is the panel, 1 to 4 are the buttons
// in the order of kInfoButtonWords, and 5 is the title. Reordering the words or pushing another
// frame in between shifts the numbers after it.
std::vector<u8> InfoScreenShapes() {
  Canvas panel(kInfoPanelW, kInfoPanelH);
  panel.Panel(0, 0, kInfoPanelW, kInfoPanelH);
  // Only the word is painted here. It starts at x 118 + 39 + 5 = 162, which leaves the standard
  // button's width and a 5-pixel gap free to its left.
  panel.Text(kInfoBackDx + kStandardButtonW + 5, kInfoBackDy + 6, "Back", pal::kText);
  std::vector<Frame> out;
  out.push_back(At(panel));
  for (const char* word : kInfoButtonWords) {
    Canvas button(kInfoButtonW, kInfoButtonH);
    button.Button(0, 0, kInfoButtonW, kInfoButtonH, word, ButtonState::Up);
    out.push_back(At(button));
  }
  Canvas title(kInfoTitleW, kInfoTitleH, pal::kSteel + 3);
  title.Frame(0, 0, kInfoTitleW, kInfoTitleH);
  out.push_back(At(title));
  return WriteShapeFile(out);
}

// ---- glossary.shp ----

constexpr i32 kClassColumns[] = {27, 125};
// One start row per column, indexed together with kClassColumns, so the right-hand column begins
// one pixel lower than the left.
constexpr i32 kClassRows[] = {69, 70};
constexpr i32 kClassPitch = 35, kClassesPerColumn = 9, kClassMarkerW = 16;
constexpr i32 kDoneX = 138, kDoneY = 403;
constexpr i32 kHotLineX = 242, kHotLineY = 24, kHotLineW = 360, kHotLineH = 20;
constexpr i32 kFlagPanelX = 239, kFlagPanelY = 63, kFlagPanelW = 372, kFlagPanelH = 85;
constexpr i32 kCellPanelX = 239, kCellPanelY = 159, kCellPanelW = 338, kCellPanelH = 104;
// Left of the arrows at x 607: the text runs to the box element's right edge, 4 pixels in.
constexpr i32 kTextBoxX = 239, kTextBoxY = 280, kTextBoxW = 360, kTextBoxH = 155;
// Limits both the names painted on the backdrop and the index into kClassBlurbs. The blurb table
// has exactly this many entries, so raising the number needs another blurb.
constexpr u32 kOfferedClasses = 18;


// Paints the fixed part of the glossary. An empty name list, as when classes.txt is not in the
// kit, still gives a full backdrop, just without class names.
Canvas GlossaryBackground(const std::vector<std::string>& classNames) {
  Canvas c(kScreenW, kScreenH, pal::kSteel + 2);
  for (i32 y = 0; y < kScreenH; y += 4) c.FillRect(0, y, kScreenW, 1, pal::kSteel + 3);
  c.Panel(12, 50, 206, 330);
  c.TextCentred(12, 54, 206, 12, "Equipment classes", pal::kText);
  for (u32 k = 0; k < kOfferedClasses && k < classNames.size(); ++k) {
    // Classes fill the left column first, nine to a column. Class 10 gives column 1 and row 1, so
    // y is 70 + 35 = 105 and its name is drawn at x 125 + 16 = 141, y 106.
    const u32 column = k / kClassesPerColumn;
    const i32 y = kClassRows[column] + kClassPitch * static_cast<i32>(k % kClassesPerColumn);
    // The name fits the 60 pixels the class button's hot area reaches right of its marker.
    std::string name = classNames[k];
    while (!name.empty() && TextWidth(name) > 58) name.pop_back();
    c.Text(kClassColumns[column] + kClassMarkerW, y + 1, name, pal::kText);
  }
  c.Text(kDoneX + kStandardButtonW + 5, kDoneY + 8, "Done", pal::kText);
  // The surround starts 4 pixels outside the text box on every side and is 24 pixels wider at the
  // right to take in the arrows. It runs from x 235 to 627, past the arrows' x of 607.
  c.Panel(kTextBoxX - 4, kTextBoxY - 4, kTextBoxW + 8 + 24, kTextBoxH + 8);
  return c;
}

// Frames are the backdrop, the hot line, the flag panel, the cell panel and the text box, numbered
// 0 to 4. The boxes are separate frames with origin 0, so their screen positions are not stored in
// the file.
std::vector<u8> GlossaryShapes(const std::vector<std::string>& classNames) {
  std::vector<Frame> out;
  out.push_back(At(GlossaryBackground(classNames)));
  out.push_back(At(Box(kHotLineW, kHotLineH, pal::kSteel + 4)));
  out.push_back(At(Box(kFlagPanelW, kFlagPanelH, pal::kSteel + 5)));
  out.push_back(At(Box(kCellPanelW, kCellPanelH, pal::kSteel + 6)));
  // Light, for the description's dark letters.
  out.push_back(At(Box(kTextBoxW, kTextBoxH, pal::kIce + 13)));
  // These checks stop the build if a changed constant makes the boxes overlap or leave the screen.
  // With the present numbers the hot line ends at y 44 above 63, the flag panel at 148 above 159,
  // and the cell panel at 263 above 280 and at x 577, left of the arrows.
  static_assert(kHotLineX + kHotLineW < kScreenW && kFlagPanelX + kFlagPanelW < kScreenW);
  static_assert(kHotLineY + kHotLineH <= kFlagPanelY && kFlagPanelY + kFlagPanelH <= kCellPanelY);
  static_assert(kCellPanelY + kCellPanelH <= kTextBoxY && kCellPanelX + kCellPanelW < 607);
  return WriteShapeFile(out);
}

// ---- "%d.txt": one description per equipment type ----

constexpr const char* kClassBlurbs[] = {
    "Foot soldiers hold towns, woods and hills better than any machine and are cheap to replace.",
    "Tanks break through open country and fight other armour on equal terms.",
    "Fast and lightly armoured, scouts see far and move before the main force.",
    "Towed guns that wait for enemy armour and make it pay for every hex.",
    "Field guns fire over the front line and support friends that are attacked next to them.",
    "Armoured guns that go in with the infantry against strong points.",
    "Guns that cover the ground forces against aircraft overhead.",
    "Fixed defences that never move and cost the attacker dearly.",
    "The trucks and tractors that carry foot soldiers and guns.",
    "Quick ships that hunt submarines and screen the fleet.",
    "The heaviest guns afloat; slow, expensive and very hard to sink.",
    "A floating airfield: its aircraft fly from the deck and land on it again.",
    "Cruisers carry strong guns far and fast and guard the carriers.",
    "Small escorts protect convoys against submarines and aircraft.",
    "Submarines strike unseen and dive away from danger.",
    "Fighters win the air and keep enemy bombers from their targets.",
    "Bombers that dive onto ships and units at the front.",
    "Big bombers that strike far behind the lines.",
};

// The type of the first opening (nation 28, class 0) gets a text longer than the box, so the
// box's arrows have something to scroll.
constexpr u32 kLongTextEquipment = 1;

// Builds the text as sections separated by the character }, doubled after the name. An empty name
// is allowed and leaves the text starting with the two separators.
std::string DescriptionOf(u32 id, const EquipDataRec& r, const std::string& name) {
  std::string text = name + "}}";
  // The comparison keeps the table index in range; a class of 18 or more gets the general sentence
  // instead.
  text += r.unitClass < kOfferedClasses ? kClassBlurbs[r.unitClass] : "Carries units over the map.";
  text += "}Attack: soft " + std::to_string(r.attackSoft) + ", hard " + std::to_string(r.attackHard) + ", air " +
          std::to_string(r.attackAir) + ", naval " + std::to_string(r.attackSea) + ".";
  text += "}Defence: ground " + std::to_string(r.defendGround) + ", air " + std::to_string(r.defendAir) + ".";
  text += "}Moves " + std::to_string(r.maxMove) + " hexes and spots " + std::to_string(r.spotRange) + ".";
  // The stored year is appended to "19" as it stands, so 42 reads as 1942.
  text += "}In service from 19" + std::to_string(r.year) + ".";
  if (id == kLongTextEquipment) {
    for (int k = 1; k <= 8; ++k)
      text += "}Field note " + std::to_string(k) +
              ": the riflemen dig in wherever they stop, and every turn they hold a hex makes them harder to move.";
  }
  return text;
}

// Adds one text per record of the equipment file, named by the record's index from 0: "0.txt",
// "1.txt" and so on. Without the equipment file, or with one too short to hold the count, it adds
// nothing.
void AddDescriptions(Kit& kit) {
  const FileEntry* equipment = kit.Find("DATA\\korequip.eqp");
  if (equipment == nullptr || equipment->bytes.size() < kEquipCountSize) return;
  // A copy: every Add below may move the kit's entries.
  const std::vector<u8> bytes = equipment->bytes;
  // The line number is the type's id. LinesOf keeps blank lines, so an unnamed type does not shift
  // the names after it, and a missing file gives an empty list and therefore empty names.
  const std::vector<std::string> names = LinesOf(kit.Find("DATA\\korequip.TXT"));
  // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300.
  const u32 count = bytes[0] | (bytes[1] << 8);
  for (u32 id = 0; id < count; ++id) {
    const std::size_t at = kEquipCountSize + static_cast<std::size_t>(id) * kEquipRecordSize;
    // The count is not relied on alone: if the file ends inside a record, the loop stops there,
    // and that id and the later ones get no text.
    if (at + kEquipRecordSize > bytes.size()) break;
    EquipDataRec r;
    // Copying avoids reading a record in place at an offset that may not suit its alignment. The
    // check above measures kEquipRecordSize while this copies sizeof r, so the two sizes have to
    // agree.
    std::memcpy(&r, bytes.data() + at, sizeof r);
    const std::string text = DescriptionOf(id, r, id < names.size() ? names[id] : "");
    // The bytes are the text alone, with no terminating zero. Kit::Add aborts on a repeated path,
    // so no other producer may use a plain number with .txt as a name.
    kit.Add(std::to_string(id) + ".txt", std::vector<u8>(text.begin(), text.end()), Placement::Archive,
            "the glossary's descriptions (LoadGlossaryText)");
  }
}

// ---- tutorial.shp ----

constexpr i32 kHalfY = 33, kHalfH = 342;
constexpr i32 kNavalX = 51, kNavalW = 243;
constexpr i32 kLandX = 349, kLandW = 242;
constexpr i32 kButtonY = 410, kBackX = 34, kStartX = 579;
constexpr i32 kCaptionW = 410, kCaptionH = 42;

// Paints one half in the order ground, units, frame, caption; the later steps draw over the
// earlier ones, so filling last would hide the rest.
void TutorialHalf(Canvas& c, i32 x, i32 w, bool naval) {
  c.FillRect(x, kHalfY, w, kHalfH, naval ? pal::kSea + 5 : pal::kGrass + 6);
  for (i32 k = 0; k < 3; ++k) {
    // The three units stand at y 103, 193 and 283. The middle one is shifted 40 pixels right and
    // is of the other kind, a carrier among ships or infantry among tanks. Even the shifted ones
    // end inside the half: 70 + 150 = 220 of 243 for naval, 70 + 140 = 210 of 242 for land.
    const i32 y = kHalfY + 70 + 90 * k;
    if (naval) {
      DrawUnit(c, x + 30 + 40 * (k % 2), y, 150, 50, k == 1 ? UnitKind::Carrier : UnitKind::Ship, pal::kGreys + 9,
               pal::kGreys + 4);
    } else {
      DrawUnit(c, x + 30 + 40 * (k % 2), y, 140, 60, k == 1 ? UnitKind::Infantry : UnitKind::Tank, pal::kEarth + 9,
               pal::kEarth + 4);
    }
  }
  c.Frame(x, kHalfY, w, kHalfH);
  c.TextCentred(x, kHalfY + 8, w, 24, naval ? "Naval tutorial" : "Land tutorial", pal::kText);
}

Canvas TutorialPicture() {
  Canvas c(kScreenW, kScreenH, pal::kEarth + 3);
  TutorialHalf(c, kNavalX, kNavalW, true);
  TutorialHalf(c, kLandX, kLandW, false);
  c.Text(kBackX + kStandardButtonW + 5, kButtonY + 8, "Back", pal::kText);
  // Mirrors the "Back" label: this word stands left of its button, so its measured width is
  // subtracted to make it end 5 pixels before x 579, at 574.
  c.Text(kStartX - 5 - TextWidth("Start"), kButtonY + 8, "Start", pal::kText);
  return c;
}

// Frame 0 is the whole-screen picture and frame 1 the blank caption panel.
std::vector<u8> TutorialShapes() {
  Canvas caption(kCaptionW, kCaptionH);
  caption.Panel(0, 0, kCaptionW, kCaptionH);
  return WriteShapeFile({At(TutorialPicture()), At(caption)});
}

void Produce(Kit& kit) {
  kit.Add("infoscrn.shp", InfoScreenShapes(), Placement::Archive, "LoadGraphicResources: gInfoScreenShapes");
  // LinesOf turns the found entry into its own strings before Add runs, so the pointer from Find
  // is no longer needed when the kit grows.
  kit.Add("glossary.shp", GlossaryShapes(LinesOf(kit.Find("classes.txt"))), Placement::Archive,
          "LoadGraphicResources: gGlossaryShapes");
  kit.Add("tutorial.shp", TutorialShapes(), Placement::Archive, "the tutorial choice, loaded on first draw");
  AddDescriptions(kit);
}

// BuildKit walks the producers in the order of a std::map's keys, where a string sorts after its
// own prefix, so "texts_info" runs after "texts". Renaming it can make the Find calls above come
// back empty.
const Registrar kRegistrar("texts_info", &Produce);

}  // namespace
}  // namespace datakit
