// The shape files start-up loads and keeps (the graphic resources, the mouse cursors) and the
// command-centre art of the game screen, in plain art drawn in code: panels, labelled buttons in
// their up and pressed looks, unit silhouettes by class, national emblems, digits and markers.
//
// Each file has at least as many frames as the screens that draw it use; a frame's origin is
// its top-left pixel unless the program draws it around a hot spot.
#include <array>
#include <cstdio>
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
constexpr u32 kNationCount = 31;
constexpr u32 kMenuButtonCount = 33;
constexpr u32 kMenuButtonFrames = 4;  // an animated button's frames; the last one shows "on"

Frame At(Canvas image, i32 originX = 0, i32 originY = 0) { return Frame{std::move(image), originX, originY}; }

Canvas PanelOf(i32 w, i32 h, const std::string& title) {
  Canvas c(w, h);
  c.Panel(0, 0, w, h);
  if (!title.empty() && h >= 14) c.TextCentred(0, 2, w, 12, title, pal::kText);
  return c;
}

Canvas ButtonOf(i32 w, i32 h, const std::string& label, ButtonState state) {
  Canvas c(w, h);
  c.Button(0, 0, w, h, label, state);
  return c;
}

// A file of one panel (frame 0) and a run of small labelled buttons after it.
std::vector<u8> PanelFile(i32 w, i32 h, const std::string& title, u32 frames, i32 bw = 40, i32 bh = 20) {
  std::vector<Frame> out;
  out.push_back(At(PanelOf(w, h, title)));
  for (u32 i = 1; i < frames; ++i)
    out.push_back(At(ButtonOf(bw, bh, std::to_string(i), i % 2 == 0 ? ButtonState::Pressed : ButtonState::Up)));
  return WriteShapeFile(out);
}

// ---- buttons.shp ----

// A scroll arrow 18 x 10: one triangle for a line, two stacked for eight lines.
Canvas ScrollArrow(bool up, bool page) {
  constexpr i32 kW = 18, kH = 10;
  Canvas c(kW, kH, pal::kSteel + 6);
  c.Rect(0, 0, kW, kH, pal::kSteel + 10);
  auto triangle = [&](i32 x) {
    const Point tip[] = {{x, up ? 2 : 7}, {x + 4, up ? 7 : 2}, {x - 4, up ? 7 : 2}};
    c.FillPolygon(tip, pal::kText);
  };
  if (page) {
    triangle(5);
    triangle(12);
  } else {
    triangle(9);
  }
  return c;
}

// A tick (accept) or a cross (refuse) on a button face.
Canvas Marked(Canvas face, bool accept) {
  const i32 cx = face.Width() / 2, cy = face.Height() / 2;
  for (i32 d = 0; d < 2; ++d) {
    if (accept) {
      face.Line(cx - 8, cy + d, cx - 3, cy + 5 + d, pal::kGreen);
      face.Line(cx - 3, cy + 5 + d, cx + 8, cy - 6 + d, pal::kGreen);
    } else {
      face.Line(cx - 6 + d, cy - 6, cx + 6 + d, cy + 6, pal::kRed);
      face.Line(cx + 6 + d, cy - 6, cx - 6 + d, cy + 6, pal::kRed);
    }
  }
  return face;
}

// The scenario editor's pieces of buttons.shp: the column headers (20/21 their size; 32/33 the
// allied one edited or not, 34/35 the axis one not edited or edited), a selector's three states
// (22 off, 23 on, 24 the third), the changed-row marker 29, the facing (49/50) and first-player
// (51/52) pictures and the pressed debug button 3.
void AddEditorButtons(std::vector<Frame>& out) {
  auto header = [](const char* word, bool edited, u8 group) {
    Canvas c(80, 18, edited ? pal::SideColour(group, 3) : pal::kSteel + 2);
    c.Bevel(0, 0, 80, 18, edited);
    c.TextCentred(0, 0, 80, 18, word, edited ? pal::kWhite : pal::kSteel + 2 + 8, false);
    return c;
  };
  out[20] = At(header("Axis", false, pal::kSideAxis));
  out[21] = At(header("Allies", false, pal::kSideAllied));
  out[32] = At(header("Allies", true, pal::kSideAllied));
  out[33] = At(header("Allies", false, pal::kSideAllied));
  out[34] = At(header("Axis", false, pal::kSideAxis));
  out[35] = At(header("Axis", true, pal::kSideAxis));
  for (u32 i : {22u, 23u, 24u}) {
    Canvas selector(22, 14, pal::kSteel + 2);
    selector.Bevel(0, 0, 22, 14, false);
    if (i == 23) selector.FillRect(4, 3, 14, 8, pal::kGreen);
    if (i == 24) selector.FillRect(4, 3, 14, 8, pal::kOrange);
    out[i] = At(selector);
  }
  Canvas changed(14, 14, pal::kSteel + 2);
  changed.Bevel(0, 0, 14, 14, false);
  changed.FillCircle(7, 7, 3, pal::kRed);
  out[29] = At(changed);
  for (u32 i : {49u, 50u}) {
    Canvas facing(40, 30, pal::kSteel + 3);
    const bool right = i == 50;
    const Point arrow[] = {{right ? 8 : 32, 10}, {right ? 24 : 16, 10}, {right ? 24 : 16, 4},
                           {right ? 34 : 6, 15},  {right ? 24 : 16, 26}, {right ? 24 : 16, 20},
                           {right ? 8 : 32, 20}};
    facing.FillPolygon(arrow, pal::kText);
    out[i] = At(facing);
  }
  for (u32 i : {51u, 52u}) {
    Canvas first(40, 30, pal::SideColour(i == 51 ? pal::kSideAxis : pal::kSideAllied, 3));
    first.Rect(0, 0, 40, 30, pal::kBlack);
    first.TextCentred(0, 0, 40, 30, "1st", pal::kWhite, false);
    out[i] = At(first);
  }
  out[3] = At(ButtonOf(68, 18, "", ButtonState::Pressed));
}

// What the screens draw of buttons.shp: 31 up and 30 pressed for standard buttons, 45/44 accept,
// 55/54 refuse, 25/26 the toggle, 17 and 68..70 the hot-text panels, 36..42 and 58/60 the scroll arrows, 67 the
// submerged mark, 71 the no-action mark, 62..66 the owner markers.
std::vector<u8> ButtonShapes() {
  std::vector<Frame> out;
  for (u32 i = 0; i < 72; ++i) out.push_back(At(ButtonOf(24, 16, std::to_string(i), ButtonState::Up)));
  const u8 markers[] = {pal::SideColour(pal::kSideAxis, 3), pal::SideColour(pal::kSideAllied, 3),
                        pal::SideColour(pal::kSideRed, 3), pal::SideColour(pal::kSideGreen, 3),
                        pal::SideColour(pal::kSideNeutral, 3)};
  // Owner markers sit at the frame of the player's colour (62..66).
  constexpr u32 kFirstMarkerFrame = 62;
  for (u32 i = 0; i < 5; ++i) {
    Canvas marker(10, 6, markers[i]);
    marker.Rect(0, 0, 10, 6, pal::kBlack);
    out[kFirstMarkerFrame + i] = At(marker);
  }
  auto hotPanel = [] {
    Canvas panel(200, 12, pal::kSteel + 4);
    panel.Rect(0, 0, 200, 12, pal::kGolds + 8);
    return panel;
  };
  out[17] = At(hotPanel());
  for (u32 i : {68u, 69u, 70u}) out[i] = At(hotPanel());
  // The standard buttons' faces carry no word: each screen names them on its own panel.
  out[31] = At(ButtonOf(39, 29, "", ButtonState::Up));
  out[2] = At(ButtonOf(68, 18, "", ButtonState::Up));  // a plain face the caller writes on
  out[30] = At(ButtonOf(39, 29, "", ButtonState::Pressed));
  // Accept (45 up, 44 pressed: Yes and the carrier deck's Done) and refuse (55, 54) carry a tick
  // and a cross instead of a word.
  out[45] = At(Marked(ButtonOf(39, 29, "", ButtonState::Up), true));
  out[44] = At(Marked(ButtonOf(39, 29, "", ButtonState::Pressed), true));
  out[55] = At(Marked(ButtonOf(39, 29, "", ButtonState::Up), false));
  out[54] = At(Marked(ButtonOf(39, 29, "", ButtonState::Pressed), false));
  // The purchase screen's two-state toggles (25 on, 26 off) and its class markers (27 chosen,
  // 28 not).
  for (u32 i : {25u, 26u}) {
    Canvas toggle(30, 14, pal::kSteel + 2);
    toggle.Bevel(0, 0, 30, 14, false);
    toggle.FillRect(i == 25 ? 3 : 16, 3, 11, 8, i == 25 ? pal::kGreen : pal::kGreys + 8);
    out[i] = At(toggle);
  }
  for (u32 i : {27u, 28u}) {
    Canvas marker(14, 14, pal::kSteel + 2);
    marker.Bevel(0, 0, 14, 14, i == 28);
    if (i == 27) marker.FillCircle(7, 7, 3, pal::kGolds + 10);
    out[i] = At(marker);
  }
  // Frame 4 sizes the score page's toggle, so it is as large as the toggle's faces.
  out[4] = At(ButtonOf(30, 14, "", ButtonState::Up));
  // Scroll arrows: 36/40 one line up, 38/42 one line down, 58/60 eight lines up and down. The
  // pick screen stacks them 10 pixels apart, so none is taller.
  for (u32 i : {36u, 37u, 40u, 41u}) out[i] = At(ScrollArrow(true, false));
  for (u32 i : {38u, 39u, 42u, 43u}) out[i] = At(ScrollArrow(false, false));
  for (u32 i : {58u, 59u}) out[i] = At(ScrollArrow(true, true));
  for (u32 i : {60u, 61u}) out[i] = At(ScrollArrow(false, true));
  // The map's marks stand inside the hex, clear of the digits, dots and stacking markers.
  Canvas submerged(12, 6, pal::kSea + 4);
  submerged.Rect(0, 0, 12, 6, pal::kBlack);
  out[67] = At(submerged, -24, -20);
  Canvas done(8, 8);
  done.Line(0, 0, 7, 7, pal::kRed);
  done.Line(7, 0, 0, 7, pal::kRed);
  out[71] = At(done, -42, -26);
  AddEditorButtons(out);
  return WriteShapeFile(out);
}

// ---- flags ----

// A nation's emblem: two bands and a disc, in colours picked from the nation's number.
Canvas Emblem(u32 nation, i32 w, i32 h) {
  constexpr u8 kColours[] = {pal::kFlagRed,  pal::kFlagBlue,   pal::kFlagGreen, pal::kFlagYellow, pal::kFlagWhite,
                             pal::kFlagNavy, pal::kFlagOrange, pal::kFlagBlack, pal::kFlagSky,    pal::kFlagMaroon,
                             pal::kFlagTeal, pal::kFlagPurple, pal::kFlagGold};
  constexpr u32 kCount = sizeof kColours;
  Canvas c(w, h, kColours[nation % kCount]);
  c.FillRect(0, h / 2, w, h - h / 2, kColours[(nation * 5 + 3) % kCount]);
  c.FillCircle(w / 2, h / 2, h / 4, kColours[(nation * 7 + 1) % kCount]);
  if (nation == 14) {  // the main nations get plain emblems that are easy to tell apart
    c.Fill(pal::kFlagWhite);
    c.FillCircle(w / 2, h / 2, h / 3, pal::kFlagRed);
  } else if (nation == 28) {
    c.Fill(pal::kFlagWhite);
    c.FillRect(0, 0, w / 2, h / 2, pal::kFlagNavy);
    for (i32 y = 1; y < h; y += 3) c.FillRect(w / 2, y, w - w / 2, 1, pal::kFlagRed);
  } else if (nation == 23) {
    c.Fill(pal::kFlagRed);
    c.FillRect(2, 2, 4, 4, pal::kFlagYellow);
  }
  c.Rect(0, 0, w, h, pal::kBlack);
  return c;
}

std::vector<u8> FlagShapes(i32 w, i32 h) {
  std::vector<Frame> out;
  for (u32 nation = 0; nation < kNationCount + 1; ++nation) out.push_back(At(Emblem(nation, w, h)));
  return WriteShapeFile(out);
}

// ---- digits, markers, strategic squares ----

std::vector<u8> StrategicSquares(bool dim) {
  std::vector<Frame> out;
  for (u32 frame = 0; frame < 10; ++frame) {
    const u8 shade = static_cast<u8>(dim ? 1 : 4);
    Canvas c(6, 6, pal::SideColour(static_cast<u8>(frame % pal::kSideGroups), shade));
    if (frame < 4) c.Rect(0, 0, 6, 6, pal::kGolds + 8);
    out.push_back(At(c));
  }
  return WriteShapeFile(out);
}

// ---- mouse cursors ----

// Frames 0, 4 and 5 point with their top-left pixel; the others are drawn 21 pixels left and
// 26 up of the mouse, so their origins put their centres under it.
std::vector<u8> MouseShapes() {
  std::vector<Frame> out;
  for (u32 frame = 0; frame < 8; ++frame) {
    Canvas c(24, 24);
    if (frame == 0 || frame == 4 || frame == 5) {
      const Point arrow[] = {{0, 0}, {0, 16}, {4, 12}, {8, 20}, {11, 19}, {7, 11}, {13, 11}};
      c.FillPolygon(arrow, frame == 5 ? pal::kGolds + 8 : pal::kWhite);
      c.Polygon(arrow, pal::kBlack);
      out.push_back(At(c));
      continue;
    }
    if (frame == 7) {  // the wait cursor: an hourglass
      const Point top[] = {{4, 2}, {19, 2}, {12, 11}};
      const Point bottom[] = {{12, 12}, {19, 21}, {4, 21}};
      c.FillPolygon(top, pal::kSand + 10);
      c.FillPolygon(bottom, pal::kSand + 10);
      c.Rect(3, 1, 18, 2, pal::kBlack);
      c.Rect(3, 21, 18, 2, pal::kBlack);
    } else {  // crosshairs; 1..3 place a land unit (a block), an aircraft (wings), a ship (a hull)
      c.Circle(12, 12, 9, pal::kWhite);
      c.Line(12, 0, 12, 23, pal::kBlack);
      c.Line(0, 12, 23, 12, pal::kBlack);
      if (frame == 1) c.FillRect(14, 14, 6, 4, pal::kGreen);
      if (frame == 2) {
        c.FillRect(14, 15, 8, 2, pal::kWhite);
        c.FillRect(17, 13, 2, 6, pal::kWhite);
      }
      if (frame == 3) {
        const Point hull[] = {{13, 15}, {23, 15}, {21, 19}, {15, 19}};
        c.FillPolygon(hull, pal::kSea + 10);
      }
    }
    out.push_back(At(c, -(21 - 12), -(26 - 12)));
  }
  return WriteShapeFile(out);
}

// ---- the command centre ----

// The command buttons' words, by button: game commands, view and option commands, unit orders.
constexpr const char* kMenuButtonWords[kMenuButtonCount] = {
    "Save",   "Load",  "QSave", "QLoad", "Quit",   "Audio", "Buy",    "Anim",  "Msg",   "Score",  "End",
    "AI",     "Fog",   "Grid",  "Land",  "Supply", "Wthr",  "Str",    "Next",  "GoTo",  "Strat",  "Air",
    "Repl",   "Elite", "Upgr",  "Disb",  "Name",   "Fuel",  "Undo",   "Mount", "Embk",  "Repair", "Deck",
};

std::vector<u8> MenuButtonShapes(char light, char side, u32 number) {
  std::vector<Frame> out;
  const char* word = kMenuButtonWords[(number - 1) % kMenuButtonCount];
  const u8 lamp = side == 'J' ? pal::SideColour(pal::kSideAxis, 4) : pal::SideColour(pal::kSideAllied, 4);
  for (u32 frame = 0; frame < kMenuButtonFrames; ++frame) {
    Canvas c(54, 30);
    c.Button(0, 0, 54, 30, word, frame == 0 ? ButtonState::Up : ButtonState::Pressed);
    if (frame > 0) c.FillRect(4, 4, 4 * static_cast<i32>(frame), 4, light == 'L' ? lamp : pal::kNight + 8);
    out.push_back(At(c));
  }
  return WriteShapeFile(out);
}

struct PanelFileRec {
  const char* name;
  i32 w;
  i32 h;
  const char* title;
  u32 frames;
};

// The screens' pictures: frame 0 the panel, then the pieces drawn on it.
constexpr PanelFileRec kPanelFiles[] = {
    {"joinnet.shp", 320, 240, "Join", 18},
    {"creatnet.shp", kScreenW, kScreenH, "Create", 18},
    {"waitroom.shp", kScreenW, kScreenH, "Waiting room", 4},
    {"flagbag.shp", 160, 120, "Nations", 2},
    {"setprest.shp", 360, 380, "Hex nation", 4},
    {"indicatr.shp", 16, 16, "", 2},
    {"plcemnt.shp", 40, 30, "", 8},
};

// ---- the placement screens ----

// The deploy screen's art, drawn after its map, so nothing may cover (68, 95)-(568, 479): the
// header, the carousel's back, the unit box, the side box, the hover strip, the two button
// columns carrying the 22 buttons' faces and the two side flags.
std::vector<u8> DeployShapes() {
  constexpr const char* kWords[22] = {"Save", "Load", "Vict", "Depl", "Natn", "Ownr", "Place", "Select",
                                      "Air",  "Name", "",     "Buy",  "Str+", "Str-", "Exp+", "Exp-",
                                      "Ent+", "Ent-", "Mount", "Trans", "Cap", "Quit"};
  constexpr i32 kColumnH = 385, kButtonPitch = 33, kFirstButtonY = 12;
  std::vector<Frame> out;
  out.push_back(At(PanelOf(kScreenW, 73, "")));
  Canvas carousel(275, 58, pal::kSteel + 2);
  carousel.Bevel(0, 0, 275, 58, false);
  out.push_back(At(carousel));
  Canvas unitBox(236, 42, pal::kSteel + 5);
  unitBox.Bevel(0, 0, 236, 42, false);
  out.push_back(At(unitBox));
  Canvas sideBox(50, 52, pal::kSteel + 3);
  sideBox.Bevel(0, 0, 50, 52, true);
  out.push_back(At(sideBox));
  Canvas strip(kScreenW, 22, pal::kSteel + 1);
  strip.Rect(0, 0, kScreenW, 22, pal::kGolds + 8);
  out.push_back(At(strip));
  for (const i32 side : {0, 1}) {
    const i32 w = side == 0 ? 68 : 72;
    const i32 buttonX = side == 0 ? 9 : 12;
    Canvas column(w, kColumnH);
    column.Panel(0, 0, w, kColumnH);
    for (i32 k = 0; k < 11; ++k) {
      const char* word = kWords[side * 11 + k];
      column.Button(buttonX, kFirstButtonY + kButtonPitch * k, 50, 30, word, ButtonState::Up);
    }
    out.push_back(At(column));
  }
  for (const u8 group : {pal::kSideAllied, pal::kSideAxis}) {
    Canvas flag(30, 32, pal::SideColour(group, 3));
    flag.FillRect(0, 16, 30, 16, pal::SideColour(group, 1));
    flag.Rect(0, 0, 30, 32, pal::kBlack);
    out.push_back(At(flag));
  }
  return WriteShapeFile(out);
}

// A side's deployment-phase art: the background, the unit panel, the information strip and the
// eight labelled buttons at their frames; the rest are spare plates.
std::vector<u8> DeployPhaseShapes(const std::string& side) {
  struct FaceRec {
    u32 frame;
    const char* word;
  };
  constexpr FaceRec kFaces[] = {{5, "Str+"}, {7, "Buy"}, {18, "Mount"}, {9, "Cap"},
                                {17, "Trans"}, {8, "Air"}, {6, "Strat"}};
  std::vector<Frame> out;
  for (u32 i = 0; i < 19; ++i) out.push_back(At(ButtonOf(62, 34, "", ButtonState::Up)));
  // No title: the unit panel and the carousel cover the top of the background.
  out[0] = At(PanelOf(kScreenW, kScreenH, ""));
  Canvas panel(232, 56, pal::kSteel + 5);
  panel.Bevel(0, 0, 232, 56, false);
  out[2] = At(panel);
  // The two sides' files differ in the information strip's shade.
  Canvas strip(kScreenW, 11, side == "J" ? pal::kSteel + 1 : pal::kSteel + 2);
  out[16] = At(strip);
  for (const FaceRec& face : kFaces) out[face.frame] = At(ButtonOf(62, 34, face.word, ButtonState::Up));
  out[4] = At(ButtonOf(62, 30, "Done", ButtonState::Up));
  return WriteShapeFile(out);
}

// The attack-odds pop-up (frame 0): a small plate with a flag box for each side at (11, 12) and
// (36, 12) and a well for each side's expected loss between 20 and 10 pixels above its bottom.
std::vector<u8> ExpectedLossShapes() {
  constexpr i32 kW = 62;
  constexpr i32 kH = 50;
  Canvas c(kW, kH, pal::kSteel + 3);
  c.Bevel(0, 0, kW, kH, true);
  c.Rect(1, 1, kW - 2, kH - 2, pal::kBlack);
  for (i32 flagX : {11, 36}) c.Rect(flagX - 1, 11, 16, 14, pal::kBlack);
  c.FillRect(10, kH - 21, 14, 12, pal::kBlack);
  c.FillRect(34, kH - 21, 15, 12, pal::kBlack);
  c.Line(27, 14, 32, 18, pal::kBlack);
  c.Line(27, 22, 32, 18, pal::kBlack);
  std::vector<Frame> out;
  out.push_back(At(c));
  out.push_back(At(Canvas(40, 30, pal::kSteel + 3)));
  return WriteShapeFile(out);
}

void Produce(Kit& kit) {
  constexpr const char* kPurpose = "LoadGraphicResources";
  kit.Add("exptloss.shp", ExpectedLossShapes(), Placement::Archive, "LoadGraphicResources: gTargetCursor");
  kit.Add("buttons.shp", ButtonShapes(), Placement::Archive, "LoadGraphicResources: gButtonShapes");
  kit.Add("flagslg.shp", FlagShapes(30, 21), Placement::Archive, kPurpose);
  kit.Add("strticon.shp", StrategicSquares(false), Placement::Archive, kPurpose);
  kit.Add("strtdim.shp", StrategicSquares(true), Placement::Archive, kPurpose);
  kit.Add("mouseshp.shp", MouseShapes(), Placement::Archive, "InitMouseBuffers");
  kit.Add("deploy.shp", DeployShapes(), Placement::Archive, kPurpose);
  kit.Add("deploy_u.shp", DeployPhaseShapes("U"), Placement::Archive, "LoadGraphicResources, BeginDeploymentPhase");
  kit.Add("deploy_j.shp", DeployPhaseShapes("J"), Placement::Archive, "BeginDeploymentPhase");
  for (const PanelFileRec& file : kPanelFiles)
    kit.Add(file.name, PanelFile(file.w, file.h, file.title, file.frames), Placement::Archive, kPurpose);
  for (char light : {'L', 'D'}) {
    for (char side : {'J', 'U'}) {
      for (u32 i = 1; i <= kMenuButtonCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "btn_%c%c%02u.shp", light, side, i);
        kit.Add(name, MenuButtonShapes(light, side, i), Placement::Archive, "LoadCommandCenterShapes");
      }
    }
  }
}

const Registrar kRegistrar("startup_shapes", &Produce);

}  // namespace
}  // namespace datakit
