// The titles and descriptions of the stock scenarios that have no demo scenario file: the pick
// screen lists all 32 rows, and a campaign names rows 23..31 by their titles. Each text is the
// words and a NUL, as the scenario editor writes them.
#include <cstring>
#include <string>
#include <vector>

#include "kit.h"

namespace datakit {
namespace {

// One scenario's pair of texts. The members point at string literals, which live as long as the
// program, so the table can be constexpr and owns nothing.
struct StockText {
  // File name without directory or extension. It alone ties a row to its files; the row's place in
  // the table has no effect on the names. The spelling, capitals included, goes into the name
  // unchanged, as with "Burma42".
  const char* stem;
  // Becomes the .tit file. The longest at present, "Harbour of the Golden Gate", has 26
  // characters.
  const char* title;
  // Becomes the .des file. Literals split over several source lines are joined by the compiler
  // into one text without a line break, so the space at the end of a piece is needed to keep two
  // words apart.
  const char* description;
};

// At most about 30 characters a title; a description fits the pick screen's box.
constexpr StockText kStockTexts[] = {
    {"frisco", "Harbour of the Golden Gate",
     "A fleet appears off a great harbour city. Land the troops, hold the bridgeheads and take the city "
     "before its reserves arrive."},
    {"india", "The Western Frontier",
     "Columns push through the hill passes toward the plains. Keep the roads open and the garrisons "
     "supplied."},
    {"guadcnl", "The Straits", "Two coasts divided by a strait dotted with small islands."},
    {"midway", "Isles of Esk and Torv", "Two island garrisons face each other across a narrow sound."},
    {"tarawa", "The Coral Atoll",
     "A fortified atoll guards the sea lanes. Storm its beaches under the guns of the fleet."},
    {"phill44", "Return to the Archipelago",
     "A great convoy closes on the islands it lost two years ago. The defenders wait inland."},
    {"lyteglf", "Battle of the Gulf",
     "Three fleets converge on a crowded gulf where the landing craft lie at anchor."},
    {"hawai44", "The Island Fortress",
     "The mid-ocean bastion is attacked again, this time by a fleet that knows its waters."},
    {"pearl41", "Morning at the Anchorage",
     "Carrier aircraft strike a sleeping fleet at anchor. Sink what you can before it gets up steam."},
    {"mrnaisl", "The Southern Chain",
     "A chain of volcanic islands stands between the fleet and the home waters. Take the airfields."},
    {"cchina", "The Yellow River",
     "Armies meet on the wide plains of the river. Cities change hands and the rains are coming."},
    {"philsea", "Sea of the Carriers",
     "Hundreds of aircraft meet over open water. Whoever keeps his carriers afloat wins the ocean."},
    {"phill41", "The First Landings",
     "A surprise attack falls on the islands. Hold the capital and the peninsula as long as you can."},
    {"mrslisl", "Atolls of the East",
     "A scattered group of atolls, each with its airstrip. Hop from one to the next."},
    {"admrisl", "The Northern Anchorage",
     "A fine anchorage in a ring of islands. Take it to give the fleet its forward base."},
    {"austral", "The Southern Continent",
     "A long coast and a thin garrison. Land where the enemy is weak and drive inland."},
    {"okinawa", "The Last Island",
     "A long island close to the home waters. Its ridges are dug in and its skies are dangerous."},
    {"iwojima", "Black Sand",
     "A small island of ash and caves. Its airfields are worth every hour of the fight."},
    {"malay", "The Long Peninsula",
     "Columns race down a jungle peninsula toward the fortress city at its tip."},
    {"slmnisl", "The Island Ladder",
     "A ladder of islands climbs north across the sea. Take each rung in turn."},
    {"Burma42", "Road through the Hills",
     "The invader moves first along the jungle road. Hold the river crossings and the hill towns "
     "until the monsoon breaks."},
    {"persia", "The Oil Coast",
     "A quick landing on a hot coast secures the wells and the railway inland."},
    {"guinea", "The Great Island",
     "Mountains and jungle divide a huge island. The coast towns decide who holds it."},
    {"henfild", "The Airfield Ridge", "A single airfield on a ridge, fought over day and night."},
    {"coronet", "The Home Plains", "The final landings on the plains around the capital."},
    {"midinva", "Invasion of the Atoll", "The fleet that won at sea now brings its troops ashore."},
    {"halha", "The Border River", "Tanks and cavalry clash on the open steppe by a border river."},
    {"sechina", "The Southern Provinces", "A drive south through rice fields and river towns."},
    {"chunkng", "The Mountain Capital", "The last push toward a capital behind the gorges."},
    {"olympic", "The Southern Home Island", "The first landings on the southern home island."},
    {"midwest", "The Western Sea", "The carrier fleets meet again far to the west."},
    {"dutch", "The Spice Islands", "Oil and harbours across a great archipelago."},
};

// Returns the text's bytes with the closing NUL as part of the data: "Black Sand" has 10
// characters and gives 11 bytes. An empty text gives a single 0 byte. text must not be null, since
// std::strlen reads through it.
std::vector<u8> WithNul(const char* text) {
  std::vector<u8> bytes(text, text + std::strlen(text));
  // std::strlen leaves the terminator out of its count, so the copied range ends before it and it
  // has to be added here.
  bytes.push_back(0);
  return bytes;
}

// The demo scenarios' own producer writes their texts with their files; these fill the rest.
void Produce(Kit& kit) {
  // The table has an entry for each of the 32 rows, so it can overlap with texts that are in the
  // kit already; the check in the loop sorts those out.
  for (const StockText& text : kStockTexts) {
    // The escaped backslash is a single character: "frisco" gives SCEN\frisco. Starting from a
    // std::string is necessary, because two plain character pointers cannot be added.
    const std::string base = std::string("SCEN\\") + text.stem;
    // Only the title is looked up, and finding it skips the description as well. A producer that
    // adds its own .tit must therefore add the .des too. It must also have run before this one, or
    // the stock texts would go in first.
    if (kit.Find(base + ".tit") != nullptr) continue;
    kit.Add(base + ".tit", WithNul(text.title), Placement::Loose, "LoadScenarioTexts: title");
    // Added right after its title, so a row handled here gets both files under the same base name.
    kit.Add(base + ".des", WithNul(text.description), Placement::Loose, "LoadScenarioTexts: description");
  }
}

// Runs after the demo scenarios ("world").
const Registrar kRegistrar("world_texts", &Produce);

}  // namespace
}  // namespace datakit
