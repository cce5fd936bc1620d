// After the fire exchange: a land defender out of shots falls back one hex away from its
// attacker, or is lost when it cannot.
#include "engine/dice.h"
#include "screens/gamescreen_state.h"
#include "engine/screens.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/turn_state.h"

namespace {

constexpr i16 kMapElementId = 1;

bool ForcesRetreatClassYN(u8 c) { return c <= kClassLastAssault || c == kClassAssault8; }

bool IsRetreatHexYN(const UnitRec& u, u16 x, u16 y) {
  if (!IsHexInMapInteriorYN(x, y) || GetUnitAtHex(x, y, kLayerGround) != nullptr) return false;
  const EquipRec* equip = GetCurEquip(&u);
  // The movement class is a file byte; the cost lookup answers "never" for one out of the table.
  return equip != nullptr && IsEnterableCostYN(GetMoveCost(equip->moveMode, GetHexTerrain(x, y), gGroundCondition));
}

constexpr u32 kMsgFortDestroyed = 11;
constexpr u32 kMsgNoRetreat = 12;

// Counts the defender as lost to the attacker and takes it off the map.
i32 Surrender(CombatSideRec& attacker, CombatSideRec& defender, u32 message) {
  CountUnitLoss(&attacker.unit, &defender.unit);
  DestroyUnit(&defender.unit);
  ShowCombatMessage(message);
  return 2;
}

}  // namespace

ElementRec* CombatMapElement() {
  const i16 index = FindElementById(kMapElementId, gMainGameScreen, gMainGameScreenCountNoBars);
  return index < 0 ? nullptr : &gMainGameScreen[index];
}

u8 CombatAnimate() {
  return gCurrentPlayer < kPlayerCount && gPlayers[gCurrentPlayer].computer != 0 ? gShowAiMovesOn : 1;
}

bool FindRetreatHex(const UnitRec* unit, const UnitRec* enemy, u16* x, u16* y) {
  if (unit == nullptr || enemy == nullptr || x == nullptr || y == nullptr) return false;
  const u8 away = GetHexDirection(enemy->x, enemy->y, unit->x, unit->y);
  const u32 k = static_cast<u32>(RollDice(1, 2) - 1);
  for (const auto& pair : gRetreatDirOrder) {
    const u8 dir = static_cast<u8>((pair[k] + away) % kDirCount);
    if (!IsNeighbourDirYN(dir)) continue;
    u16 cx = unit->x;
    u16 cy = unit->y;
    if (!StepHex(dir, &cx, &cy) || !IsRetreatHexYN(*unit, cx, cy)) continue;
    *x = cx;
    *y = cy;
    return true;
  }
  return false;
}

i32 RetreatOrSurrender(u32 ai, u32 di) {
  if (ai >= kCombatSideCount || di >= kCombatSideCount) return 0;
  CombatSideRec& a = gCombatSides[ai];
  CombatSideRec& d = gCombatSides[di];
  if (IsSideWipedOutYN(di) || SideHasSpecialYN(d, kSpecialHoldsGround) || d.shots != 0) return 0;
  if (!ForcesRetreatClassYN(SideClass(a)) || d.category != kCategoryGround) return 0;
  if (SideClass(d) == kClassFortification) return Surrender(a, d, kMsgFortDestroyed);
  u16 x = 0;
  u16 y = 0;
  if (!FindRetreatHex(&d.unit, &a.unit, &x, &y)) return Surrender(a, d, kMsgNoRetreat);
  // The real unit moves; its copy learns the new hex and is written back at the end.
  UnitRec* real = GetUnit(d.unit.slot, d.unit.owner);
  MoveUnit(CombatMapElement(), real, x, y, kMoveDirectStep, CombatAnimate());
  if (real != nullptr) {
    d.unit.x = real->x;
    d.unit.y = real->y;
  }
  d.unit.entrench = 0;
  d.unit.entrenchProgress = 0;
  return 1;
}
