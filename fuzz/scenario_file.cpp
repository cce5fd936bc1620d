// Scenario and saved-game files from outside. The first byte picks the file kind and the
// controller flags the load starts from. A short input is read as edits (u32 offset, u8 value)
// of a sound saved game built here, so the checks deep inside the file are reached; a long one
// is the file itself. A file that loads is put in place and both map layers are drawn from it,
// at the normal and the strategic zoom, with the demo art, so that every file value that picks
// a frame, a table row or a colour is exercised.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/ai_state.h"
#include "ai/aifocus.h"
#include "battlekit.h"
#include "engine/draw.h"
#include "headless_display.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "kit.h"
#include "platform/display.h"
#include "platform/timers.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/mapfile.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr u16 kSeedWidth = 4;
constexpr u16 kSeedHeight = 3;
constexpr std::size_t kEditSize = 5;
constexpr std::size_t kMaxEditsInput = 4096;

template <typename T>
void Append(std::vector<u8>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const u8*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// A saved game of two players with one unit each and an empty replay for the computer player.
std::vector<u8> BuildSeed() {
  std::vector<u8> out;
  Append(out, kSeedWidth);
  Append(out, kSeedHeight);
  Append(out, u32{1});
  char name[kPlaceNameSize] = "Seed";
  out.insert(out.end(), name, name + sizeof name);
  for (u32 i = 0; i < u32{kSeedWidth} * kSeedHeight; ++i) {
    HexRec hex{};
    hex.name = i == 0 ? 0 : kNoPlaceName;
    hex.tile = kNoTile;
    hex.tileSet = kNoTileSet;
    hex.terrain = 2;
    Append(out, hex);
  }
  out.resize(out.size() + kTileSetCount + 2 + 1);
  ScenarioRec block{};
  block.month = 1;
  block.turns = 5;
  Append(out, block);
  std::vector<UnitRec> units(kUnitSlotCount * kPlayerCount);
  for (UnitRec& u : units) battlekit::ClearLinks(u);
  for (u32 p = 0; p < 2; ++p) {
    UnitRec& u = units[p];
    u.strength = 5;
    u.mountEquip = kNoEquip;
    u.embarkEquip = kNoEquip;
    u.x = static_cast<u16>(p + 1);
    u.y = 1;
    u.owner = static_cast<u8>(p);
  }
  out.insert(out.end(), reinterpret_cast<const u8*>(units.data()),
             reinterpret_cast<const u8*>(units.data()) + units.size() * sizeof(UnitRec));
  out.resize(out.size() + 24);
  PlayerRec players[kPlayerCount] = {};
  players[0] = PlayerRec{1, 0, 0, 0, 0, 0, 1, {0, 1, 0, 0, 0, 0}, 0, 0};
  players[1] = PlayerRec{1, 0, 1, 0, 1, 0, 1, {1, 0, 0, 0, 0, 0}, 0, 0};
  Append(out, players);
  GameStateRec state{};
  state.gameMode = 1;
  state.campaignSide = 255;
  Append(out, state);
  const u8 replays[] = {1, 0xFF, 1, 8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0};
  out.insert(out.end(), replays, replays + sizeof replays);
  return out;
}

constexpr u32 kHeapBytes = 4000000;

// The demo equipment, so that the demo's own scenario files load as seeds.
void InstallDemoEquipmentOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  static const datakit::Kit kit = datakit::BuildKit();
  const datakit::FileEntry* file = kit.Find("DATA\\korequip.eqp");
  std::vector<EquipDataRec> records;
  if (file == nullptr || !ParseEquipmentFile(file->bytes.data(), static_cast<u32>(file->bytes.size()), 1000, &records)) {
    std::abort();
  }
  static char noName[] = "";
  for (std::size_t i = 0; i < records.size() && i < kEquipCapacity; ++i) {
    static_cast<EquipDataRec&>(gEquipment[i]) = records[i];
    gEquipment[i].name = noName;
  }
  gEquipCount = static_cast<u16>(std::min<std::size_t>(records.size(), kEquipCapacity));
}

// The demo art the drawers use, kept for the whole run.
struct ArtRec {
  std::vector<std::vector<u8>> files;
  u8* Keep(const datakit::Kit& kit, const char* name) {
    const datakit::FileEntry* file = kit.Find(name);
    if (file == nullptr) std::abort();
    files.push_back(file->bytes);
    return files.back().data();
  }
};

ElementRec gScreen[kMainGameScreenElementsNoBars];

// The headless display, the heap and the art, once.
void SetUpDrawingOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!headless::OpenDisplayOnHeap(kHeapBytes, [] { return u32{1000}; })) std::abort();
  gAppActive = 0;
  gGraphicsReady = 0;
  static ArtRec art;
  static const datakit::Kit kit = datakit::BuildKit();
  gFlagShapes = art.Keep(kit, "flagssm.shp");
  gHexSideShapes = art.Keep(kit, "hexsides.shp");
  gButtonShapes = art.Keep(kit, "buttons.shp");
  gUnitIconShapes = art.Keep(kit, "uniticon.shp");
  gUnitIconCount = GetShapeCount(gUnitIconShapes);
  gStackingShapes = art.Keep(kit, "stacking.shp");
  gRedBlueDot = art.Keep(kit, "redblue.shp");
  gStratInfoShapes = art.Keep(kit, "strticon.shp");
  gStratInfoShapesDim = art.Keep(kit, "strtdim.shp");
  const char* digits[3][2] = {{"str_jl.shp", "str_jd.shp"}, {"str_ul.shp", "str_ud.shp"}, {"str_nl.shp", "str_nd.shp"}};
  for (u32 side = 0; side < 3; ++side) {
    for (u32 shade = 0; shade < 2; ++shade) {
      gStrengthDigitShapes[side][shade] = gAuxStrengthDigitShapes[side][shade] = art.Keep(kit, digits[side][shade]);
    }
  }
  // One tile set serves every set a file names: the frames are what the file picks.
  for (const datakit::FileEntry& file : kit.Files()) {
    const bool tactical = file.path.rfind("t_", 0) == 0, strategic = file.path.rfind("s_", 0) == 0;
    if (tactical && gTileBuffers[0].tactical == nullptr) gTileBuffers[0].tactical = art.Keep(kit, file.path.c_str());
    if (strategic && gTileBuffers[0].strategic == nullptr) gTileBuffers[0].strategic = art.Keep(kit, file.path.c_str());
  }
  gScreen[11].id = kGameMapElementId;
  gScreen[11].view = {&gScreenBitmap, 0, 68, 639, 479};
  gMainGameScreen = gScreen;
  gMainGameScreenCountNoBars = kMainGameScreenElementsNoBars;
}

// Puts the parsed file in place as a load does and draws both layers at both zooms.
void DrawLoadedFile(ScenarioFileData& parsed) {
  CommitMapData(std::move(parsed.map), parsed.names, "Out of memory.\n");
  gScenario = parsed.scenario;
  std::memcpy(gUnits, parsed.units.data(), kUnitTableBytes);
  std::memcpy(gPlayers, parsed.players, sizeof gPlayers);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      UnitRec& u = gUnits[slot][p];
      u.slot = static_cast<u8>(slot);
      u.owner = static_cast<u8>(p);
      RebuildUnitPointers(&u);
    }
  }
  RebuildUnitMap();
  gViewingPlayer = parsed.hasGameState ? parsed.state.viewingPlayer : 0;
  gCurrentPlayer = gViewingPlayer;
  gFogShown = 1;
  gHexGridOn = 1;
  for (int strategic = 0; strategic < 2; ++strategic) {
    SetStrategicMapMode(static_cast<u8>(strategic));
    gShownMap = gMap;
    InitStrategicMapRect();
    DrawMapLayer(&gScreen[11].view);
    DrawUnitLayer(&gScreen[11]);
  }
  SetStrategicMapMode(0);
}

// The computer opponent's saved blocks, read the way its phases read them: the load check of
// the kept focus list, every unit reference, and the army plan's slots and classes.
void CheckOpponentBlocks(const ScenarioFileData& parsed) {
  if (!parsed.hasGameState) return;
  std::memcpy(gAiFocusList, parsed.state.aiFocusList, sizeof gAiFocusList);
  std::memcpy(gAiArmyPlan, parsed.state.aiArmyPlan, sizeof gAiArmyPlan);
  std::memcpy(gAiPlanBuilt, parsed.state.aiPlanBuilt, sizeof gAiPlanBuilt);
  AiCheckLoadedFocusList();
  const UnitRec* first = &gUnits[0][0];
  const UnitRec* last = &gUnits[kUnitSlotCount - 1][kPlayerCount - 1];
  for (const auto& row : gAiFocusList) {
    for (const AiFocusRec& e : row) {
      const UnitRec* u = AiFocusUnit(e.unitRef);
      if (u != nullptr && (u < first || u > last)) std::abort();
      if (e.x != kAiNoFocus && (e.x >= gMap.width || e.y >= gMap.height)) std::abort();
    }
  }
  const u8 saved = gCurrentPlayer;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    gCurrentPlayer = static_cast<u8>(p);
    u32 steps = 0;
    for (u8 slot = AiNextPlanSlot(kAiNoPlanSlot); slot != kAiNoPlanSlot; slot = AiNextPlanSlot(slot)) {
      if (slot >= kUnitSlotCount || ++steps > kUnitSlotCount) std::abort();
      (void)AiIsPlannedClassYN(gAiArmyPlan[slot][p]);
    }
  }
  gCurrentPlayer = saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 21) return 0;
  InstallDemoEquipmentOnce();
  static const std::vector<u8> seed = BuildSeed();
  ScenarioLoadFlags flags;
  flags.saveGame = (data[0] & 1) != 0;
  flags.namesInFile = (data[0] & 2) != 0;
  flags.networkGame = (data[0] & 4) != 0;
  flags.hotSeat = (data[0] & 8) != 0;
  std::vector<u8> file;
  if (size - 1 <= kMaxEditsInput) {
    file = seed;
    for (std::size_t at = 1; at + kEditSize <= size; at += kEditSize) {
      u32 offset = 0;
      std::memcpy(&offset, data + at, sizeof offset);
      if (offset == 0xFFFFFFFF) {
        file.resize(data[at + 4] * file.size() / 256);  // a cut
      } else if (!file.empty()) {
        file[offset % file.size()] = data[at + 4];
      }
    }
  } else {
    file.assign(data + 1, data + size);
  }
  ScenarioFileData parsed;
  if (!ParseScenarioFile(file.data(), file.size(), flags, &parsed)) return 0;
  SetUpDrawingOnce();
  DrawLoadedFile(parsed);
  CheckOpponentBlocks(parsed);
  return 0;
}
