// The network screens' pictures: the full-screen backdrop they share (transit.shp), the
// connection screen (mltistrt.shp), the host's and the guest's pop-ups (host.shp, guest.shp)
// and the game-setup screen (mltichat.shp), drawn to where the screens put their elements.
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
constexpr i32 kButtonW = 39, kButtonH = 29;

// Takes its own copy of the picture, with both of the frame's offsets at zero.
Frame At(Canvas image) { return Frame{std::move(image), 0, 0}; }

// The label is centred in the whole box and drawn after the border.
Canvas Box(i32 w, i32 h, u8 face, const std::string& label = "") {
  Canvas c(w, h, face);
  c.Rect(0, 0, w, h, pal::kGolds + 8);
  if (!label.empty()) c.TextCentred(0, 0, w, h, label, pal::kText);
  return c;
}

// x and y are the corner of the button itself, which is not drawn here. The word is centred 2
// pixels below it in a strip 20 pixels wider on each side: a button at (166, 184) has its strip
// from x 146, 79 wide, at y 215.
void ButtonCaption(Canvas& c, i32 x, i32 y, const char* word) {
  c.TextCentred(x - 20, y + kButtonH + 2, kButtonW + 40, 12, word, pal::kText);
}

// ---- transit.shp ----

std::vector<u8> TransitShapes() {
  Canvas c(kScreenW, kScreenH, pal::kSteel + 1);
  for (i32 y = 0; y < kScreenH; y += 6) c.FillRect(0, y, kScreenW, 2, pal::kSteel + 2);
  // Drawn after the horizontal bands so that these lines cross them unbroken.
  for (i32 x = 0; x < kScreenW; x += 80) c.FillRect(x, 0, 1, kScreenH, pal::kSteel + 3);
  return WriteShapeFile({At(c)});
}

// ---- mltistrt.shp: the connection screen ----

constexpr i32 kStartW = 420, kStartH = 300;
constexpr i32 kStatusW = 350, kStatusH = 24;
constexpr i32 kFieldW = 140, kFieldH = 20;
constexpr i32 kChoiceW = 36, kChoiceH = 22;
constexpr i32 kProviderW = 160, kProviderH = 40;

// A picture's number is its place in the list, so a new one put in the middle would shift those
// after it: 0 the panel, 1 the status box, 2 the field, 3 and 4 the host and join choices, 5 to 7
// the providers.
std::vector<u8> StartShapes() {
  Canvas panel(kStartW, kStartH);
  panel.Panel(0, 0, kStartW, kStartH);
  panel.Text(260, 58, "Player name", pal::kText);
  panel.Text(260, 143, "Session name", pal::kText);
  panel.Text(36, 54, "Connection", pal::kText);
  ButtonCaption(panel, 104, 258, "Back");
  ButtonCaption(panel, 274, 259, "OK");
  std::vector<Frame> f;
  f.push_back(At(panel));
  f.push_back(At(Box(kStatusW, kStatusH, pal::kSteel + 4)));
  f.push_back(At(Box(kFieldW, kFieldH, pal::kSteel + 6)));
  f.push_back(At(Box(kChoiceW, kChoiceH, pal::kSteel + 5, "Host")));
  f.push_back(At(Box(kChoiceW, kChoiceH, pal::kSteel + 5, "Join")));
  for (const char* name : {"TCP/IP", "IPX", "Modem"}) f.push_back(At(Box(kProviderW, kProviderH, pal::kSteel + 5, name)));
  return WriteShapeFile(f);
}

// ---- host.shp: the host's waiting pop-up ----

constexpr i32 kHostW = 300, kHostH = 240;

std::vector<u8> HostShapes() {
  Canvas panel(kHostW, kHostH);
  panel.Panel(0, 0, kHostW, kHostH);
  panel.TextCentred(0, 4, kHostW, 14, "Host a game", pal::kText);
  ButtonCaption(panel, 166, 184, "Cancel");
  Canvas picture(236, 70, pal::kSea + 6);
  // Five discs, centred at 20, 68, 116, 164 and 212; the last ends at 224, inside the 236 pixels.
  for (i32 x = 20; x < 236; x += 48) picture.FillCircle(x, 35, 12, pal::kGolds + 8);
  // The single black pixel holds number 1, which keeps the picture at number 2.
  return WriteShapeFile({At(panel), At(Canvas(1, 1, pal::kBlack)), At(picture)});
}

// ---- guest.shp: the join pop-up, tall enough for its buttons at 251 ----

constexpr i32 kGuestW = 360, kGuestH = 300;
constexpr i32 kListW = 272, kListH = 130;

// The buttons at 251 put their captions in rows 282 to 293, so the panel's 300 rows are enough; a
// lower panel would cut them off.
std::vector<u8> GuestShapes() {
  Canvas panel(kGuestW, kGuestH);
  panel.Panel(0, 0, kGuestW, kGuestH);
  ButtonCaption(panel, 94, 251, "Back");
  ButtonCaption(panel, 291, 251, "Join");
  Canvas list(kListW, kListH, pal::kSteel + 3);
  list.Frame(0, 0, kListW, kListH);
  return WriteShapeFile({At(panel), At(Box(292, 24, pal::kSteel + 4)), At(list)});
}

// ---- mltichat.shp: the game-setup screen ----

std::vector<u8> SetupShapes() {
  // This panel fills the whole screen, so the positions below are screen positions.
  Canvas panel(kScreenW, kScreenH, pal::kSteel + 2);
  // Room for eight rows of 33 pixels and a margin of 20, which ends at y 424.
  panel.Panel(40, 140, 290, 8 * 33 + 20);
  panel.Panel(50, 80, 250, 40);
  panel.Text(346, 64, "Chat", pal::kText);
  panel.Text(352, 258, "Weather", pal::kText);
  panel.Text(455, 258, "Supply", pal::kText);
  panel.Text(555, 258, "Fog", pal::kText);
  panel.Text(380, 306, "Prestige", pal::kText);
  panel.Text(480, 306, "Experience", pal::kText);
  ButtonCaption(panel, 379, 412, "Own file");
  ButtonCaption(panel, 441, 412, "Back");
  ButtonCaption(panel, 571, 412, "Start");
  std::vector<Frame> f;
  f.push_back(At(panel));
  f.push_back(At(Box(552, 24, pal::kSteel + 4)));   // 1 help line
  f.push_back(At(Box(264, 136, pal::kSteel + 3)));  // 2 chat panel round (346,82)-(602,210)
  f.push_back(At(Box(264, 24, pal::kSteel + 6)));   // 3 chat entry
  f.push_back(At(Box(16, 8, pal::kGreen, "+")));    // 4 plus
  f.push_back(At(Box(16, 8, pal::kRed, "-")));      // 5 minus
  // Frames 6 to 10, in rising order, so the value v is frame 8 + v: -2 is frame 6 and +2 is frame
  // 10.
  for (const char* value : {"-2", "-1", "0", "+1", "+2"}) f.push_back(At(Box(40, 24, pal::kSteel + 5, value)));
  // Frames 11 to 13, three equal pictures, followed by their three counterparts at 14 to 16; the
  // off picture is always 3 after its on picture.
  for (const char* on : {"On", "On", "On"}) f.push_back(At(Box(39, 20, pal::kGreen, on)));
  for (const char* off : {"Off", "Off", "Off"}) f.push_back(At(Box(39, 20, pal::kDeepRed, off)));
  return WriteShapeFile(f);
}

// The base names have at most 8 characters, the length archive keys are cut to, so none is
// shortened.
void Produce(Kit& kit) {
  kit.Add("transit.shp", TransitShapes(), Placement::Archive, "the network screens' backdrop");
  kit.Add("mltistrt.shp", StartShapes(), Placement::Archive, "LoadGraphicResources: gMultiplayerStartShapes");
  kit.Add("host.shp", HostShapes(), Placement::Archive, "LoadGraphicResources: gHostPopUpShapes");
  kit.Add("guest.shp", GuestShapes(), Placement::Archive, "LoadGraphicResources: gGuestPopUpShapes");
  kit.Add("mltichat.shp", SetupShapes(), Placement::Archive, "LoadGraphicResources: gMultiOptionShapes");
}

// Being a static object, it registers the producer before main runs; its name sets its turn among
// the producers.
const Registrar kRegistrar("net_art", &Produce);

}  // namespace
}  // namespace datakit
