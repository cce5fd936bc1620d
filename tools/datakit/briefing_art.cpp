// The campaign briefing: the two sides' panels (transitj.shp for side 0, Transitu.shp for side 1:
// the panel, the choice panel, a choice button and the chosen one, all of one size so either
// lays the screen out) and the briefing texts of the demo's campaign rows and endings.
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"

namespace datakit {
namespace {

// The panel and where the screen puts its parts, relative to the panel's corner.
constexpr i32 kPanelW = 520, kPanelH = 340;
constexpr i32 kTextX = 32, kTextY = 47, kTextW = 438, kTextH = 200;
constexpr i32 kChoicePanelX = 29, kChoicePanelY = 263;
constexpr i32 kChoicePanelW = 462, kChoicePanelH = 62;
constexpr i32 kChoiceW = 180, kChoiceH = 32;
constexpr i32 kChoiceY = 277;
constexpr i32 kFirstChoiceX = 43, kSecondChoiceX = 274;
// Both choices sit inside the choice panel, which sits inside the panel below the text box.
static_assert(kChoicePanelY >= kTextY + kTextH && kChoicePanelY + kChoicePanelH <= kPanelH &&
              kChoicePanelX + kChoicePanelW <= kPanelW);
static_assert(kFirstChoiceX >= kChoicePanelX && kFirstChoiceX + kChoiceW <= kSecondChoiceX &&
              kSecondChoiceX + kChoiceW <= kChoicePanelX + kChoicePanelW);
static_assert(kChoiceY >= kChoicePanelY && kChoiceY + kChoiceH <= kChoicePanelY + kChoicePanelH);

// The briefing's letters are colour 0 for player 0 and 3 otherwise: side 0's text box is light,
// side 1's dark.
struct SideLook {
  const char* file;
  u8 group;
  u8 textBox;
  const char* heading;
};
constexpr SideLook kSides[] = {
    {"transitj.shp", pal::kSideAxis, pal::kSand + 14, "Orders of the Day"},
    {"Transitu.shp", pal::kSideAllied, pal::kSea + 2, "Operations Briefing"},
};

Frame At(Canvas image) { return Frame{std::move(image), 0, 0}; }

Canvas Panel(const SideLook& side) {
  Canvas c(kPanelW, kPanelH, pal::SideColour(side.group, 1));
  c.Bevel(0, 0, kPanelW, kPanelH, true);
  c.Rect(6, 6, kPanelW - 12, kPanelH - 12, pal::SideColour(side.group, 4));
  c.TextCentred(0, 14, kPanelW, 24, side.heading, pal::kText);
  c.FillRect(kTextX - 4, kTextY - 4, kTextW + 8, kTextH + 8, side.textBox);
  c.Rect(kTextX - 4, kTextY - 4, kTextW + 8, kTextH + 8, pal::kGolds + 8);
  // The continue button stands between the choices; on a plain page the whole screen goes on.
  c.TextCentred(0, kPanelH - 20, kPanelW, 14, "Click to continue", pal::kText);
  return c;
}

Canvas ChoicePanel(const SideLook& side) {
  Canvas c(kChoicePanelW, kChoicePanelH, pal::SideColour(side.group, 2));
  c.Bevel(0, 0, kChoicePanelW, kChoicePanelH, false);
  return c;
}

Canvas ChoiceButton(const SideLook& side, bool chosen) {
  Canvas c(kChoiceW, kChoiceH, chosen ? pal::kGolds + 10 : pal::SideColour(side.group, 3));
  c.Bevel(0, 0, kChoiceW, kChoiceH, !chosen);
  if (chosen) c.Rect(2, 2, kChoiceW - 4, kChoiceH - 4, pal::kGolds + 8);
  return c;
}

std::vector<u8> SideShapes(const SideLook& side) {
  return WriteShapeFile({At(Panel(side)), At(ChoicePanel(side)), At(ChoiceButton(side, false)),
                         At(ChoiceButton(side, true))});
}

// ---- the briefing texts ----

struct BriefingText {
  const char* name;
  const char* text;
};
constexpr BriefingText kBriefings[] = {
    {"brf_02.txt",
     "The straits lie open before us. Both fleets are at sea and the airfields on either coast are full. "
     "Land the troops where the enemy is thin, keep the carriers apart from his bombers and hold every "
     "town you take.}}Prestige earned in the last battle buys new units on the deployment screen."},
    {"brf_03.txt",
     "Two island garrisons watch each other across a narrow sound. Our carrier group and the landing "
     "force are already at sea. Take the enemy's towns on Torv and keep your own on Esk before the "
     "monsoon turns end."},
    {"brf_07.txt",
     "The island fortress must fall. Its guns cover the harbour and its fighters the approaches, but "
     "our fleet knows these waters. Bomb the airfield first, then bring the troops ashore under the "
     "cover of the battleships."},
    {"dbrf_02.txt",
     "The straits are lost. The last transports have turned for home and the coast towns fly the "
     "enemy's flag. The campaign is over."},
    {"dbrf_03.txt",
     "The sound belongs to the enemy. Our garrisons have surrendered and the carrier group is "
     "scattered. The campaign is over."},
    {"dbrf_07.txt",
     "The fortress held. Our landing was thrown back into the sea and the fleet has withdrawn. The "
     "campaign is over."},
    {"c_m_usa.txt",
     "The islands are ours, though the price was high. The enemy still holds the far coasts, but the "
     "sea lanes are open again. A victory, if not the one we hoped for."},
    {"c_m_jpn.txt",
     "The perimeter holds. The enemy has been stopped at the outer islands, though not destroyed. "
     "Time has been bought; it must be used well."},
    {"c_d_usa.txt",
     "A complete victory. Every objective has been taken and the enemy's fleet is no more. The way "
     "home lies open across a quiet ocean."},
    {"c_d_jpn.txt",
     "A complete victory. The enemy's fleets are sunk, his bases taken, and the whole ocean is ours "
     "to the horizon."},
};

// The game's text files end their lines with CR LF; '}' breaks a line on the panel.
std::vector<u8> CrLf(const char* text) {
  std::string s(text);
  s += "\r\n";
  return std::vector<u8>(s.begin(), s.end());
}

void Produce(Kit& kit) {
  for (const SideLook& side : kSides)
    kit.Add(side.file, SideShapes(side), Placement::Archive, "PrepareTransitionScreen: gTransitionOverlay");
  for (const BriefingText& b : kBriefings)
    kit.Add(b.name, CrLf(b.text), Placement::Archive, "PrepareTransitionScreen: gBriefingText");
}

const Registrar kRegistrar("briefing_art", &Produce);

}  // namespace
}  // namespace datakit
