// The small battle the game-event fuzz targets play records on: a carrier with a plane aboard,
// a ship under cap and a few other units on a 12 x 12 map, with a headless display whose message
// boxes can be answered; and the writers' own stream of a recorded turn on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battlekit.h"
#include "engine/draw.h"
#include "headless_display.h"
#include "engine/dlgout.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/equip.h"
#include "engine/vfx.h"
#include "engine/wndproc.h"
#include "kit.h"
#include "net/netgame_state.h"
#include "platform/display.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/mapview_state.h"
#include "world/events.h"
#include "world/movestate.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

namespace fuzzbattle {

inline constexpr u16 kMapSize = 12;
inline constexpr u32 kHeapBytes = 4000000;

inline u32 gFuzzClock = 1000;
inline u32 FuzzClock() { return gFuzzClock += 50; }  // every read moves on, so no wait lasts

inline std::vector<HexRec> gHexes;
inline std::vector<u8> gFont;
inline std::vector<u8> gDlgOutArt;

inline void InstallEquipment() {
  struct Type {
    u8 unitClass, medium, containerMax;
  };
  static const Type kTypes[] = {{0, 0, 0}, {15, 1, 0}, {11, 0, 4}, {10, 0, 0}};
  static char names[4][8] = {"Foot", "Fighter", "Carrier", "Cruiser"};
  for (u32 i = 0; i < 4; ++i) {
    EquipRec& e = gEquipment[i];
    e = EquipRec{};
    e.unitClass = kTypes[i].unitClass;
    e.medium = kTypes[i].medium;
    e.containerMax = kTypes[i].containerMax;
    e.maxStrength = 10;
    e.spotRange = 2;
    e.name = names[i];
  }
  gEquipCount = 4;
}

// Opens the headless display, the window and the message box once.
inline void OpenDisplayOnce() {
  static bool open = false;
  if (open) return;
  open = true;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!headless::OpenDisplayOnHeap(kHeapBytes, FuzzClock)) std::abort();
  gAppActive = 0;  // nothing reaches the screen: the boxes are drawn but not shown
  const datakit::Kit kit = datakit::BuildKit();
  gFont = kit.Find("tfont1.dat")->bytes;
  gDlgOutArt = kit.Find("dlgout.shp")->bytes;
  SetCurrentFont(gFont.data());
  gDlgOutShp = gDlgOutArt.data();
  if (!CreateMainWindow(MainWndProc)) std::abort();
  DefineDlgOutScreen();
  ElementRec* base = AllocateScreen(1, __LINE__, "fuzz");
  base[0].w = 640;
  base[0].h = 480;
  base[0].noShape = 'Y';
  switchToScreen(base, 1);
  InstallEquipment();
}

inline void BuildBattle(u8 pick) {
  battlekit::BuildOpenMap(gHexes, kMapSize, kMapSize, 28);
  gHexes[5 * kMapSize + 5].victoryValue = 1;
  battlekit::ClearUnits();
  battlekit::ActivateSides(2, 8);
  gPlayers[2].state = kPlayerDormant;
  gPlayers[2].coreSlots = 2;
  gScenario = ScenarioRec{};
  gScenario.turns = 10;
  battlekit::Place(0, 0, 2, 4, 4);
  battlekit::Place(1, 0, 1, 4, 4);
  gUnits[0][0].carriedSlot[0] = 1;
  gUnits[0][0].carriedOwner[0] = 0;
  gUnits[1][0].containerSlot = 0;
  gUnits[1][0].containerOwner = 0;
  battlekit::Place(2, 0, 3, 7, 6);
  battlekit::Place(3, 0, 1, 7, 6);
  battlekit::Place(4, 0, 1, 8, 5);
  AddToCap(&gUnits[2][0], &gUnits[3][0], kCapSameHex);
  AddToCap(&gUnits[2][0], &gUnits[4][0], 1);
  battlekit::Place(0, 1, 0, 2, 2);
  battlekit::Place(1, 1, 1, 9, 9);
  battlekit::Place(0, 2, 3, 10, 2);
  gViewingPlayer = pick % kPlayerCount;
  gFogOfWarOn = (pick >> 3) & 1;
  gNetworkGame = 0;
  gReplayFile = nullptr;
  RebuildUnitMap();
}

// What the writers make of the battle: a recorded turn's opening and a few of its events.
inline std::vector<u8> BuildSeedStream() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return {};
  gReplayFile = file;
  gReplayPlaying = 0;
  RecordAllUnits();
  RecordMarkedHexes();
  RecordCommonVariables();
  RecordDeleteFromCap(&gUnits[4][0]);
  RecordAddToCap(&gUnits[4][0], &gUnits[2][0]);
  RecordDeleteFromContainer(&gUnits[1][0]);
  RecordAddToContainer(&gUnits[1][0], &gUnits[0][0]);
  gMovePath[0] = {7, 4};
  gMovePath[1] = {7, 5};
  gMovePath[2] = {7, 6};
  gMovePathLength = 2;
  RecordMoveUnit(&gUnits[2][0], 0);
  RecordReplaceUnit(2, 0);
  RecordReplaceHex(5, 5);
  RecordStartCombatReport(&gUnits[0][1], &gUnits[0][2]);
  const u8 result[6] = {1, 0, 1, 0, 5, 0};
  RecordUpdateCombatReport(1, result, 3);
  RecordEndCombatReport();
  RecordDrawMap(2, 2);
  RecordTextMessage("A 100% note");
  std::fflush(file);
  std::vector<u8> bytes(static_cast<std::size_t>(std::ftell(file)));
  std::rewind(file);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  std::fclose(file);
  gReplayFile = nullptr;
  return bytes;
}

inline bool UnitMapIsRebuiltYN() {
  static UnitMapCellRec kept[kMaxMapSize][kMaxMapSize];
  std::memcpy(kept, gHexUnits, sizeof kept);
  RebuildUnitMap();
  return std::memcmp(kept, gHexUnits, sizeof kept) == 0;
}

}  // namespace fuzzbattle
