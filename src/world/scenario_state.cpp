/*
 * Holds the live scenario settings and edits the deployment hexes, kept packed at the front of a
 * player's column so that the count alone marks the end of the list.
 */
#include "world/scenario_state.h"

ScenarioRec gScenario;        // the scenario settings in force
char* gScenarioName;          // title text, owned here, freed by the next load
char* gScenarioDescription;   // description text, owned here, freed by the next load

bool AddDeployHex(u32 player, u32 x, u32 y) {
  if (player >= kPlayerCount) return false;
  const u8 count = gScenario.deployHexCount[player];
  // With 198 entries one more still fits; at 199 the list is full, one row short of the table.
  if (count >= kMaxDeployHexes) return false;
  gScenario.deployHexes[count][player] = DeployHexRec{x, y};
  gScenario.deployHexCount[player] = static_cast<u8>(count + 1);
  return true;
}

bool RemoveDeployHex(u32 player, u32 index) {
  if (player >= kPlayerCount) return false;
  const u32 count = gScenario.deployHexCount[player];
  if (index >= count || count > kDeployHexRoom) return false;
  // Later entries move up one row and keep their order: removing index 1 from A, B, C leaves A, C.
  for (u32 i = index; i + 1 < count; ++i) {
    gScenario.deployHexes[i][player] = gScenario.deployHexes[i + 1][player];
  }
  gScenario.deployHexCount[player] = static_cast<u8>(count - 1);
  return true;
}

bool FindDeployHexEntry(u32 x, u32 y, u32* player, u32* index) {
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // The clamp keeps the scan inside the table whatever the count byte says.
    const u32 count = gScenario.deployHexCount[p] < kDeployHexRoom ? gScenario.deployHexCount[p]
                                                                    : kDeployHexRoom;
    for (u32 i = 0; i < count; ++i) {
      const DeployHexRec& hex = gScenario.deployHexes[i][p];
      if (hex.x == x && hex.y == y) {
        *player = p;
        *index = i;
        return true;
      }
    }
  }
  return false;
}
