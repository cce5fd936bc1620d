// The sixteen text files of the demo: every name and interface string the program shows.
//
// Rules the files keep (the program's reader relies on them): CR LF after every line, no empty
// line before the end, no entry starting with '#', nothing after a full list, and no '@', '%'
// or '}' anywhere (colour codes, formats and the wrap break are not used by these texts).
#include <initializer_list>
#include <string>
#include <vector>

#include "kit.h"

namespace datakit {
namespace {

using Lines = std::vector<std::string>;

// misc.txt, section by section (10, 3, 8, 11, 3, 2, 22, 5, 5, 4, 2, 8 lines).
const Lines kMisc = {
    // 1: side names, at most 9 characters
    "Axis", "Allies", "Neutrals", "Side 4", "Side 5", "Side 6", "Side 7", "Side 8", "Side 9", "Side 10",
    // 2: ground conditions
    "Dry", "Mud", "Frozen",
    // 3: experience grades (kept, not shown), at most 19 characters
    "Green", "Trained", "Regular", "Seasoned", "Veteran", "Elite", "Crack", "Legendary",
    // 4: movement classes
    "Leg", "Wheeled", "Towed", "Tracked", "Cavalry", "Air", "Deep water", "Coastal water", "Half-tracked",
    "Mountain", "Submerged",
    // 5: map types, at most 19 characters
    "Continental", "Island", "Archipelago",
    // 6: day and night, at most 19 characters
    "Day", "Night",
    // 7: deploy screen tool tips, one per button
    "Save the scenario", "Load a scenario", "Victory hexes", "Deployment hexes", "Lay nations", "Hex owners",
    "Place units", "Select and move", "Air or ground layer", "Rename the unit", "!!!", "Buy units",
    "Strength up", "Strength down", "Experience up", "Experience down", "Entrench more", "Entrench less",
    "Mount or dismount", "Transport", "Carrier or air cover", "Back to the main menu",
    // 8: target types
    "Soft", "Hard", "Air", "Naval", "Submerged",
    // 9: kept, not shown
    "Light", "Medium", "Heavy", "Super heavy", "Special",
    // 10: transport kinds
    "None", "By sea or air", "By sea only", "By air only",
    // 11: media
    "Surface", "Air",
    // 12: deployment-phase button tips, by button
    "Buy strength", "Purchase", "Mount or submerge", "Air patrol", "Transport", "Air or ground layer",
    "Strategic map", "Done",
};

// Twenty class names. The file stores no numbers, so a name is known only by its position:
// Infantry is 0, Transport 8 and Sea transport 19. The score page in unit_screens_art.cpp lists
// the classes in the same order in words of its own and leaves out 8, 18 and 19, so its second
// column runs Flak 6, Forts 7, Destroyers 9. A change of order here has to be made in
// kScoreColumns too, or the two would disagree.
const Lines kClasses = {
    "Infantry",    "Armour",        "Reconnaissance", "Anti-tank",      "Artillery",
    "Assault gun", "Air defence",   "Fortification",  "Transport",      "Destroyer",
    "Battleship",  "Carrier",       "Cruiser",        "Escort",         "Submarine",
    "Fighter",     "Tactical bomber", "Level bomber", "Air transport",  "Sea transport",
};

// Thirty-seven terrain names, six to a row, so the rows start at positions 0, 6, 12, 18, 24, 30
// and 36, the last holding Outpost alone. Words close in meaning are separate entries: River is
// 14, Major river 18 and Stream 24. Dropping or merging one would move each later name up a place,
// so reword an entry where it stands.
const Lines kTerrain = {
    "City",       "Port",          "Clear",        "Road",         "Farmland",    "Woods",
    "Jungle",     "Mountains",     "Peaks",        "Rough",        "Marsh",       "Hills",
    "Grassland",  "Plain",         "River",        "Scrub",        "Desert",      "Steppe",
    "Major river", "Hedgerows",    "Orchards",     "Broken ground", "Cliffs",     "Impassable",
    "Stream",     "Village",       "Harbour town", "Plantation",   "Reef",        "Lagoon",
    "Shallow water", "Ocean",      "Escarpment",   "Airfield",     "Airstrip",    "Volcano",
    "Outpost",
};

// 31 nations; 14, 28 and 23 are the main nations of the three players.
const Lines kNations = {
    "Neutral",  "Australia", "Belgium",  "Brazil",   "Burma",   "Canada",   "Britain",   "China",
    "France",   "Germany",   "India",    "Italy",    "Korea",   "Manchuria", "Japan",   "Mexico",
    "Mongolia", "Holland",   "Norway",   "Philippines", "Poland", "Portugal", "New Zealand", "Soviets",
    "Siam",     "Spain",     "Sweden",   "Turkey",   "USA",     "Vichy",    "Yugoslavia",
};

// Long forms of kNations, entry for entry: both lists have 31 names, and position 14 is Japan
// there and Empire of Japan here, 28 is USA there and United States here. Insert, remove or move a
// nation in both lists together. kSideNation in turn_art.cpp hands 14 and 28 to DrawFlag as the
// nations of the two sides, so moving either of those needs a change there as well.
const Lines kBigNations = {
    "Neutral Territory", "Australia", "Belgium", "Brazil", "Burma", "Canada", "Great Britain", "China",
    "Free France", "Germany", "India", "Italy", "Korea", "Manchuria", "Empire of Japan", "Mexico", "Mongolia",
    "The Netherlands", "Norway", "The Philippines", "Poland", "Portugal", "New Zealand", "Soviet Union",
    "Siam", "Spain", "Sweden", "Turkey", "United States", "Vichy France", "Yugoslavia",
};

// Position 0 is the defensive stance and 1 the aggressive one. Swapping the words would exchange
// the labels while the numbers behind them stay the same.
const Lines kStance = {"Defensive", "Aggressive"};

// Eight climate names, Temperate at 0 to Polar at 7. They follow no scale from cold to hot, so the
// order cannot be worked out from the words and has to be kept as it stands.
const Lines kLatitude = {"Temperate", "Tropical", "Equatorial", "Subarctic", "Arid", "Monsoon", "Highland", "Polar"};

// Four weather names, Clear at 0 to Snow at 3. Clear is also entry 2 of kTerrain; the two lists go
// into different files, so the repeated word causes no clash and either can be reworded alone.
const Lines kWeather = {"Clear", "Overcast", "Rain", "Snow"};

// The filler at position 0 makes each position equal the calendar month: January is 1 and December
// 12, thirteen entries in all. Without it the months would sit one place early, with March at 2
// instead of 3.
const Lines kMonths = {"None",   "January", "February", "March",     "April",   "May",      "June",
                       "July",   "August",  "September", "October", "November", "December"};

// Ten research fields, Small arms at 0 to Medicine at 9; the second row opens with Torpedoes at 5.
const Lines kResearch = {"Small arms", "Armour plate", "Aero engines", "Radar sets", "Sonar",
                         "Torpedoes",  "Naval guns",   "Radio",        "Logistics",  "Medicine"};

// Twenty abilities, five to a row, so the rows start at 0, 5, 10 and 15. The word None has to be
// written out at position 0: the program's reader stops at an empty line, so an empty string there
// would cut off the nineteen names that follow.
const Lines kSpecials = {
    "None",          "Standard",          "Airborne",     "Bridging",     "Fortress buster",
    "Low-level attack", "Amphibious",     "Radar",        "Sea search",   "Assault",
    "Engineers",     "Suppressive fire",  "Dug in",       "No retreat",   "Scenario only",
    "Spotter",       "Special attack",    "Heavy flak",   "Damage control", "Forward base",
};

// Tile-set names go into the tile file names ("t_grs_LD.til"): three letters keep the archive's
// eight-character base names unique.
const Lines kTileSets = {"grs", "jng", "isl", "atl", "mnt", "des", "cty", "frm", "swp", "cst", "snw", "stp"};

// Forty-one menu words, five to a row, Save game at 0 to Land from air cover at 40. Positions 22
// to 31, Replacements to Repair, run in the same order as the first ten words of kOrderWords in
// unit_screens_art.cpp, so keep the two in step. Opposites are not neighbours throughout: Mount is
// 29 but Dismount 35, Embark 30 but Debark 33. The key names in brackets are plain text; kHotKeys
// holds no F1, F2 or F3, so editing that list does not change them.
const Lines kMenuText = {
    "Save game",      "Load game",        "Quick save (F2)",  "Quick load (F1)",   "Quit to the main menu",
    "Audio (F3)",     "Buy units",        "Animations",       "Message to the other player", "Score",
    "End turn",       "Show enemy moves", "Fog of war",       "Hex grid",          "Terrain only",
    "Supply rule",    "Weather rule",     "Unit strength",    "Next unit",         "Go to unit",
    "Strategic map",  "Air layer",        "Replacements",     "Elite replacements", "Upgrade",
    "Disband",        "Rename",           "Resupply",         "Undo move",         "Mount",
    "Embark",         "Repair",           "Ship orders",      "Debark",            "Orders",
    "Dismount",       "Dive",             "Surface",          "Carrier deck",      "Fly air cover",
    "Land from air cover",
};

// Seventeen battle messages, positions 0 to 16. Each is a complete sentence or exclamation with no
// slot for a unit's name, in keeping with the ban on '%' at the top. The four submarine escapes, 7
// to 10, read almost alike but are separate entries, as are the three ambushes at 1, 15 and 16.
// Merging two of them would shift the messages below and attach them to the wrong positions.
const Lines kCombat = {
    "Rugged defence!",
    "Ambush!",
    "Interceptors engage the bombers.",
    "Air defence opens fire.",
    "Defensive artillery opens fire.",
    "The ship slips out of its port.",
    "The ship is sunk in its port.",
    "The submarine dives away.",
    "The submarine dives deep and escapes.",
    "The submarine evades the attack.",
    "The submarine goes silent and evades.",
    "The fortification is destroyed.",
    "Surrounded, the defenders are destroyed.",
    "Assault bonus!",
    "No shots left.",
    "The attacking ships are ambushed!",
    "The attacking aircraft are ambushed!",
};

// gTempText, by entry number. Entries no part of the program shows carry a short placeholder.
const Lines kTemp = {
    /*0*/ "Disband this unit?",
    /*1*/ "Unused text 1",
    /*2*/ "Show the losses of the whole campaign",
    /*3*/ "Show the losses of this scenario only",
    /*4*/ "(more)",
    /*5*/ "Major victory",
    /*6*/ "Minor victory",
    /*7*/ "Not a victory",
    /*8*/ "The battle ends in a draw",
    /*9*/ "Sound on or off",
    /*10*/ "Music on or off",
    /*11*/ "Movement sounds on or off",
    /*12*/ "Combat sounds on or off",
    /*13*/ "Ambient sounds on or off",
    /*14*/ "Master volume",
    /*15*/ "Music volume",
    /*16*/ "Movement sound volume",
    /*17*/ "Combat sound volume",
    /*18*/ "Ambient sound volume",
    /*19*/ "Not enough memory to go on.",
    /*20*/ "Ground condition at the start",
    /*21*/ "Back",
    /*22*/ "Accept the settings and buy units",
    /*23*/ "Starting prestige of this side",
    /*24*/ "Reinforcement rate of this side",
    /*25*/ "Choose air or sea transports",
    /*26*/ "Number of transports of this side",
    /*27*/ "Victory condition: points lost",
    /*28*/ "Victory condition: victory hexes left",
    /*29*/ "Victory condition: units left",
    /*30*/ "Victory condition of this side",
    /*31*/ "Prestige per turn",
    /*32*/ "Change the stance of this side",
    /*33*/ "Stance of this side",
    /*34*/ "Weather at the start",
    /*35*/ "Number of turns",
    /*36*/ "Turns per day",
    /*37*/ "Days per turn",
    /*38*/ "Side that moves first",
    /*39*/ "Climate zone",
    /*40*/ "Choose the nations of this side",
    /*41*/ "Nations of this side",
    /*42*/ "Switch between the two sides",
    /*43*/ "Set the night turns",
    /*44*/ "Load a scenario",
    /*45*/ "Load a map",
    /*46*/ "New scenario: click to name it",
    /*47*/ "Scenario description: click to write it",
    /*48*/ "Pick the air transport",
    /*49*/ "Pick the sea transport",
    /*50*/ "Direction the units face",
    /*51*/ "Prestige:",
    /*52*/ "Unused text 52",
    /*53*/ "Unused text 53",
    /*54*/ "Unused text 54",
    /*55*/ "Name of the scenario:",
    /*56*/ "Description of the scenario:",
    /*57*/ "Unused text 57",
    /*58*/ "Unused text 58",
    /*59*/ "Unavailable",
    /*60*/ "Every side in the game needs a nation.",
    /*61*/ "Select and move",
    /*62*/ "Victory hexes",
    /*63*/ "Deployment hexes",
    /*64*/ "Place units",
    /*65*/ "Lay nations",
    /*66*/ "Hex owners",
    /*67*/ "Untitled map",
    /*68*/ "The file could not be written.",
    /*69*/ "This side has the most deployment hexes allowed.",
    /*70*/ "Victory value of this hex",
    /*71*/ "No description was found for this scenario.",
    /*72*/ "Untitled scenario",
    /*73*/ "Korvan",
    /*74*/ "Unused text 74",
    /*75*/ "Unused text 75",
    /*76*/ "Unit",
    /*77*/ "Cost",
    /*78*/ "Fuel",
    /*79*/ "None needed",
    /*80*/ "Movement",
    /*81*/ "Target type",
    /*82*/ "Spotting",
    /*83*/ "Initiative",
    /*84*/ "Soft attack",
    /*85*/ "Hard attack",
    /*86*/ "Air attack",
    /*87*/ "Naval attack",
    /*88*/ "Submarine attack",
    /*89*/ "Ground defence",
    /*90*/ "Air defence",
    /*91*/ "Close defence",
    /*92*/ "Torpedo defence",
    /*93*/ "Depth charge defence",
    /*94*/ "Experience",
    /*95*/ "Kills",
    /*96*/ "Ammo",
    /*97*/ "Range",
    /*98*/ "Transport",
    /*99*/ "Aircraft aboard",
    /*100*/ "Abilities",
    /*101*/ "Load the quick save?",
    /*102*/ "Loading...",
    /*103*/ "untitled",
    /*104*/ "Axis commander, enter your password:",
    /*105*/ "Allied commander, enter your password:",
    /*106*/ "Wrong password. The game ends.",
    /*107*/ "End your turn?",
    /*108*/ "Leave the transport behind?",
    /*109*/ "New name of the unit:",
    /*110*/ "Start the battle",
    /*111*/ "Less experience for this side",
    /*112*/ "More experience for this side",
    /*113*/ "Less prestige for this side",
    /*114*/ "More prestige for this side",
    /*115*/ "Axis played by a person",
    /*116*/ "Allies played by a person",
    /*117*/ "Unused text 117",
    /*118*/ "Unused text 118",
    /*119*/ "Axis played by the computer",
    /*120*/ "Allies played by the computer",
    /*121*/ "Unused text 121",
    /*122*/ "Unused text 122",
    /*123*/ "Scroll the list down",
    /*124*/ "Scroll the list up",
    /*125*/ "Go to the unit",
    /*126*/ "Turn",
    /*127*/ "Unused text 127",
    /*128*/ "Weather:",
    /*129*/ "Forecast",
    /*130*/ "Weather outlook",
    /*131*/ "Look at the battlefield?",
    /*132*/ "Command the Axis campaign",
    /*133*/ "Command the Allied campaign",
    /*134*/ "Choose",
    /*135*/ "Go on to the chosen game",
    /*136*/ "Turn the globe",
    /*137*/ "Scroll the list",
    /*138*/ "About the scenario",
    /*139*/ "Play a scenario file of your own",
    /*140*/ "Unused text 140",
    /*141*/ "Two players at one machine:",
    /*142*/ "Unused text 142",
    /*143*/ "Unused text 143",
    /*144*/ "Missing units",
    /*145*/ "There are no units for player",
    /*146*/ "Load a map before going on.",
    /*147*/ "Unused text 147",
    /*148*/ "Unused text 148",
    /*149*/ "There is no room for another auxiliary unit.",
    /*150*/ "Equipment that can be bought",
    /*151*/ "Units of this side",
    /*152*/ "Transports to go with the unit",
    /*153*/ "Unused text 153",
    /*154*/ "Unused text 154",
    /*155*/ "Unused text 155",
    /*156*/ "Switch between land and sea units",
    /*157*/ "Switch to the other side",
    /*158*/ "Show the equipment of class",
    /*159*/ "Buy the selected unit",
    /*160*/ "Unused text 160",
    /*161*/ "Back to the scenario settings",
    /*162*/ "Back to the battle",
    /*163*/ "Done: deploy the units",
    /*164*/ "Remove the selected unit",
    /*165*/ "Upgrade the selected unit",
    /*166*/ "Disband the selected unit",
    /*167*/ "Show the equipment of",
    /*168*/ "This side has no further nation",
    /*169*/ "Unused text 169",
    /*170*/ "Unused text 170",
    /*171*/ "Unused text 171",
    /*172*/ "Your name in the game",
    /*173*/ "Name of the game to host",
    /*174*/ "Unused text 174",
    /*175*/ "Unused text 175",
    /*176*/ "Unused text 176",
    /*177*/ "Host a new game",
    /*178*/ "Join a game on the network",
    /*179*/ "Suppression",
    /*180*/ "Superstructure hit",
    /*181*/ "Engine room hit",
    /*182*/ "Fire aboard",
    /*183*/ "Rudder jammed",
    /*184*/ "Boilers out",
    /*185*/ "Turret knocked out",
    /*186*/ "Flooding",
    /*187*/ "Flight deck holed",
    /*188*/ "Hangar fire",
    /*189*/ "Elevator jammed",
    /*190*/ "Periscope lost",
    /*191*/ "Hull cracked",
    /*192*/ "Fire control lost",
    /*193*/ "Cannot dive",
    /*194*/ "Ballast tanks hit",
    /*195*/ "Batteries damaged",
    /*196*/ "Leaking oil",
    /*197*/ "Torpedo tubes hit",
    /*198*/ "Half speed",
    /*199*/ "Radio room hit",
    /*200*/ "Magazine fire",
    /*201*/ "Listing badly",
    /*202*/ "Out of fuel, the aircraft is lost.",
    /*203*/ "Aircraft were lost landing on the carrier.",
    /*204*/ "Launch the aircraft",
    /*205*/ "Choose an aircraft",
    /*206*/ "Unused text 206",
    /*207*/ "Save the scenario before leaving?",
    /*208*/ "There is not enough free disk space.",
    /*209*/ "Month of the start",
    /*210*/ "Day of the start",
    /*211*/ "Year of the start",
    /*212*/ "Climate:",
    /*213*/ "Every unit has been placed.",
    /*214*/ "Unused text 214",
    /*215*/ "Unused text 215",
    /*216*/ "Entrenched",
    /*217*/ "Unused text 217",
    /*218*/ "Not every unit has been placed yet.",
    /*219*/ "Air: ",
    /*220*/ "Sea: ",
    /*221*/ "Unused text 221",
    /*222*/ "air transports",
    /*223*/ "sea transports",
    /*224*/ "Looking for games...",
    /*225*/ "Waiting for a player...",
    /*226*/ "Equipment glossary",
    /*227*/ "Watch the introduction",
    /*228*/ "Credits",
    /*229*/ "Audio settings",
    /*230*/ "The file could not be read.",
    /*231*/ "has been saved.",
    /*232*/ "Load",
    /*233*/ "Save the game?",
    /*234*/ "Click a file to choose it",
    /*235*/ "Click here and type a name",
    /*236*/ "Eight names up",
    /*237*/ "Eight names down",
    /*238*/ "Replace the existing file?",
    /*239*/ "Start a campaign",
    /*240*/ "Play a single scenario",
    /*241*/ "Open the scenario editor",
    /*242*/ "Play over the network",
    /*243*/ "Load a saved game",
    /*244*/ "Information and settings",
    /*245*/ "Quit the game",
    /*246*/ "Learn to play",
    /*247*/ "Leave the battle for the main menu?",
    /*248*/ "Quick save written.",
    /*249*/ "Choose the scenario",
    /*250*/ "Weather rule is on",
    /*251*/ "Weather rule is off",
    /*252*/ "Supply rule is on",
    /*253*/ "Supply rule is off",
    /*254*/ "Fog of war is on",
    /*255*/ "Fog of war is off",
    /*256*/ "Type a message to the other player",
    /*257*/ "Messages of the players",
    /*258*/ "The other player is moving...",
    /*259*/ "Movement class",
    /*260*/ "Bought as an auxiliary unit",
    /*261*/ "Bought as a core unit",
    /*262*/ "th",
    /*263*/ "st",
    /*264*/ "nd",
    /*265*/ "rd",
    /*266*/ "Start the land tutorial",
    /*267*/ "Start the naval tutorial",
    /*268*/ "Naval tutorial",
    /*269*/ "Land tutorial",
    /*270*/ "Unused text 270",
    /*271*/ "Showing the unit",
    /*272*/ "Showing the transport",
    /*273*/ "Note from the other player",
    /*274*/ "Watch the replay of the last turn",
    /*275*/ "Cannot be transported",
    /*276*/ "Can be carried by sea or air",
    /*277*/ "Can be carried by one kind of transport",
    /*278*/ "Hard target",
    /*279*/ "Soft target",
    /*280*/ "Air target",
    /*281*/ "Naval target",
    /*282*/ "Land-based aircraft",
    /*283*/ "Carrier aircraft",
    /*284*/ "Expected result of the battle",
    /*285*/ "Victory points of the Axis",
    /*286*/ "Victory points of the Allies",
    /*287*/ "victory",
    /*288*/ "Disband this carrier and the aircraft aboard?",
    /*289*/ "Purchase price",
    /*290*/ "Upgrade price",
    /*291*/ "Some units are not placed yet. Begin the battle?",
    /*292*/ ": on",
    /*293*/ ": off",
    /*294*/ "The connection to the other player was lost.",
    /*295*/ "The other player has left the game.",
    /*296*/ "Guest",
    /*297*/ "Unused text 297",
    /*298*/ "Save for one player",
    /*299*/ "Save for two players at one machine",
    /*300*/ "Map type: ",
    /*301*/ "The map has been loaded.",
    /*302*/ "Play",
};

// The 33 hot keys. 17 to 30 serve the game screen, 31 and 32 the yes/no dialog, 0 the map
// editor's quit, 16 the create-scenario screen's third-player key and 14 a front-end screen.
const Lines kHotKeys = {
    "Q",     "ALT-A", "ALT-B", "ALT-C", "ALT-D", "ALT-E", "ALT-F", "ALT-G", "ALT-H", "ALT-I", "ALT-J",
    "ALT-K", "ALT-L", "ALT-M", "T",     "ALT-O", "ALT-T", "CTL-S", "CTL-L", "CTL-Q", "B",     "M",
    "A",     "E",     "H",     "T",     "N",     "G",     "K",     "R",     "C",     "Y",     "N",
};

// One row of the file table: a file name and the list that fills it. It owns neither; both
// pointers refer to data that lives as long as the program, so rows can be copied freely.
struct TextFileRec {
  // Handed to the kit exactly as spelled, extension and capitals included.
  const char* name;
  // Must not be null, since Produce dereferences it without a test. A pointer also spares the
  // table a second copy of each list.
  const Lines* lines;
};

// The sixteen files in the order their lists are defined above. A list reaches the kit only
// through a row here, so a new text file needs both a list and a row. Base names keep to the
// archive's eight characters, which "latitude" and "menutext" use in full; hence "bignats" for the
// long nation names. "Weather.txt" is the one name with a capital.
const TextFileRec kTextFiles[] = {
    {"misc.txt", &kMisc},         {"classes.txt", &kClasses},   {"terrain.txt", &kTerrain},
    {"nations.txt", &kNations},   {"bignats.txt", &kBigNations}, {"stance.txt", &kStance},
    {"latitude.txt", &kLatitude}, {"Weather.txt", &kWeather},   {"months.txt", &kMonths},
    {"research.txt", &kResearch}, {"specials.txt", &kSpecials}, {"tilefile.txt", &kTileSets},
    {"menutext.txt", &kMenuText}, {"combat.txt", &kCombat},     {"temp.txt", &kTemp},
    {"hotkeys.txt", &kHotKeys},
};

// Turns a list into the bytes of its file, with CR LF after each line, the last one too. kStance
// becomes "Defensive", CR LF, "Aggressive", CR LF: 9 + 2 + 10 + 2 = 23 bytes. An empty list gives
// an empty file. Lines are copied as they are, so keeping them non-empty and free of the banned
// characters is up to the lists themselves.
std::vector<u8> CrLfBytes(const Lines& lines) {
  std::vector<u8> bytes;
  for (const std::string& line : lines) {
    // Copies the characters without the string's closing NUL; the program's reader would stop at
    // one.
    bytes.insert(bytes.end(), line.begin(), line.end());
    // Both bytes are written out by hand, so the line end is the same on whatever system the kit
    // is built.
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

// Builds the files one by one and gives them to the kit. All go into the archive and share one
// label, the name of the loading step they serve, where turn_art.cpp adds a description to its
// labels.
void Produce(Kit& kit) {
  for (const TextFileRec& file : kTextFiles)
    kit.Add(file.name, CrLfBytes(*file.lines), Placement::Archive, "LoadTextResources");
}

// Gives the kit the name "texts" and the function to run for it. Keep this object last: within one
// source file, objects that need run-time construction are built in order of definition, so the
// lists above are complete before this constructor runs. The unnamed namespace lets the other art
// files have a Produce and a kRegistrar of their own.
const Registrar kRegistrar("texts", &Produce);

}  // namespace
}  // namespace datakit
