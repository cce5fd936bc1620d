#include "ai/ai.h"

#include <algorithm>

#include "world/counters.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/map.h"
#include "world/prestigebonus.h"


namespace {

constexpr u32 kPrestigeMax = 0xFFFF;

u32 Saturate(u32 value) { return std::min(value, kPrestigeMax); }

// Victory hexes the player holds now and held at the scenario start.
void CountVictoryHexes(u8 player, u32* held, u32* atStart) {
  *held = 0;
  *atStart = 0;
  for (const HexPosRec& pos : gVictoryHexes) {
    if (pos.x == kNoHexEntry) break;
    const HexRec* hex = GetHex(pos.x, pos.y);
    if (hex->owner == static_cast<i8>(player)) ++*held;
    if (hex->startOwner == static_cast<i8>(player)) ++*atStart;
  }
}

}  // namespace

void AiAddTurnPrestige() {
  const u8 p = gCurrentPlayer;
  const u8 t = gGameTurn;
  if (p >= kPlayerCount || t >= kMaxTurns) return;
  u32 a = gScenario.aiPrestige[t][p];
  if (a != 0) {
    a = ScaleByPrestigeBonus(a, gPlayers[p].prestigeBonus);
    u32 held = 0;
    u32 atStart = 0;
    CountVictoryHexes(p, &held, &atStart);
    if (held < atStart) a = Saturate(held * a / atStart);
    gPrestige[p] = static_cast<u16>(a);
  }
  gPrestige[p] = static_cast<u16>(Saturate(u32{gPrestige[p]} + gScenario.turnPrestige[t][p]));
  // Only a debt is paid; a negative one is dropped rather than turned into income.
  if (gAiLossPoints[p] > 0) ChangePrestige(static_cast<u32>(gAiLossPoints[p]), p, -1);
  gAiLossPoints[p] = 0;
}
