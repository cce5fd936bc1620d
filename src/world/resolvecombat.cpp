// One attack from start to finish: the side records are set up, the fire is exchanged on the
// copies, and the units are written back once at the end.
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/pump.h"
#include "platform/timers.h"
#include "world/attack.h"
#include "world/capmove.h"
#include "world/combat.h"
#include "screens/gamescreen_state.h"
#include "world/combatanim.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/movement.h"
#include "world/orderflags.h"
#include "world/supportfire.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/unitsounds.h"

namespace {

constexpr u32 kPanelWaitMs = 3500;  // longest wait for the result panel to go
constexpr u8 kOrderDefenderFirst = 1;
constexpr u8 kOrderTogether = 2;

// Combat messages of the fight itself (combat.txt).
constexpr u32 kMsgRuggedDefence = 0;
constexpr u32 kMsgAmbush = 1;
constexpr u32 kMsgNoShotsLeft = 14;
constexpr u32 kMsgNavalAmbush = 15;
constexpr u32 kMsgAirAmbush = 16;

void HalveShots(CombatSideRec& side) { side.shots = static_cast<u8>(side.shots >> 1); }

// Planes fight worse in overcast weather and at night; two planes meet with the defender halved.
void CutShotsForWeather() {
  CombatSideRec& a = gCombatSides[kSideAttacker];
  CombatSideRec& d = gCombatSides[kSideDefender];
  const bool aAir = a.category == kCategoryAir;
  const bool dAir = d.category == kCategoryAir;
  if (aAir != dAir) {
    if (gWeatherRuleOn != 0 && gWeather == kWeatherOvercast) {
      HalveShots(a);
      HalveShots(d);
    }
    if (gSunOutYN == 0) {
      HalveShots(a);
      HalveShots(d);
    }
  } else if (aAir && dAir) {
    HalveShots(d);
  }
}

void MarkAttackerHasAttacked() {
  UnitRec& a = gCombatSides[kSideAttacker].unit;
  a.attacked = 1;
  if (a.moved != 0) a.done = 1;
}

// What the attack itself costs both sides before the fire: ammunition and entrenchment.
void SpendForTheAttack(const UnitRec* attacker, const UnitRec* defender) {
  CombatSideRec& a = gCombatSides[kSideAttacker];
  CombatSideRec& d = gCombatSides[kSideDefender];
  if (IsRepairableShipYN(defender) && IsShipYN(attacker)) d.unit.halveVsNaval = 1;
  if (IsPlaneYN(attacker)) d.unit.interceptorUsed = 1;
  MarkAttackerHasAttacked();
  if (gSupplyRuleOn != 0) {
    for (CombatSideRec* side : {&a, &d}) {
      if (side->unit.ammo != 0 && side->attack != 0) --side->unit.ammo;
    }
  }
  const u8 e = d.unit.entrench;
  if (e != 0) {
    // Heavy ships knock two levels off, but never the last one.
    d.unit.entrench = static_cast<u8>(GetUnitClass(attacker) == kClassHeavyShip && e - 1 != 0 ? e - 2 : e - 1);
  }
  d.unit.entrenchProgress = 0;
}

// The firing side's sound and muzzle fire; the defender's fire is only animated ship to ship.
void ShowFire(u32 side) {
  const CombatSideRec& s = gCombatSides[side];
  PlayFireSound(s.equip);
  if (side == kSideAttacker || ShowsReturnFireYN()) PlayMuzzleFireAnim(&s.unit);
}

void ExchangeFire(u8 order, u8 preview, u8 keep) {
  if (order == kOrderDefenderFirst) {
    if (preview == 0) ShowFire(kSideDefender);
    FireVolley(kSideDefender, kSideAttacker, preview);
    ApplyCombatLosses(kSideAttacker, preview, 0);
    if (!IsSideWipedOutYN(kSideAttacker)) {
      if (preview == 0) ShowFire(kSideAttacker);
      FireVolley(kSideAttacker, kSideDefender, preview);
      ApplyCombatLosses(kSideDefender, preview, keep);
    }
    return;
  }
  if (preview == 0) {
    ShowFire(kSideAttacker);
    ShowFire(kSideDefender);
  }
  // Both fire at once: neither volley sees the other's losses.
  FireVolley(kSideDefender, kSideAttacker, preview);
  FireVolley(kSideAttacker, kSideDefender, preview);
  ApplyCombatLosses(kSideAttacker, preview, 0);
  ApplyCombatLosses(kSideDefender, preview, keep);
}

// How the fire is ordered, with the messages of a rugged defence and of an ambush.
u8 ChooseFireOrder(u8* surprise, u8 preview) {
  if (*surprise == 0) {
    *surprise = RuggedDefenceYN(kSideAttacker, kSideDefender, preview) ? 1 : 0;
    if (*surprise != 0 && preview == 0) ShowCombatMessage(kMsgRuggedDefence);
    return kOrderTogether;
  }
  if (preview == 0) {
    const u8 category = gCombatSides[kSideAttacker].category;
    if (category == kCategoryNaval) ShowCombatMessage(kMsgNavalAmbush);
    ShowCombatMessage(category == kCategoryAir ? kMsgAirAmbush : kMsgAmbush);
  }
  return kOrderDefenderFirst;
}

// The fire exchange of an attack on a unit.
void Fight(const UnitRec* attacker, const UnitRec* defender, u8 surprise, u8 preview, u8 keep) {
  u8 s = surprise;
  u8 order = ChooseFireOrder(&s, preview);
  ComputeCombatStrengths(kSideAttacker, kSideDefender, s);
  ApplyAssaultBonus(preview);
  ResolveInitiative(s, preview, &order);
  if (preview == 0) {
    BombUnitSupplies(kSideAttacker, kSideDefender, s);
    SpendForTheAttack(attacker, defender);
  }
  ExchangeFire(order, preview, keep);
  if (preview == 0) {
    RetreatOrSurrender(kSideAttacker, kSideDefender);
    gRedrawNeeded = 1;
  }
}

// The attacker cannot fire any more: it has attacked all the same.
void EndWithoutFire(u8 preview, const char* line) {
  if (preview != 0) return;
  MarkAttackerHasAttacked();
  ShowCombatMessage(kMsgNoShotsLeft);
  if (line != nullptr) DebugPrint("%s", line);
}

// Steps before the fire exchange that may decide the combat: interceptors, weather, air
// defence, artillery, ports and submarines. True when the combat is over.
bool CombatDecidedBeforeFireYN(u8 surprise, u8 preview) {
  if (FlyInterceptors(kSideAttacker, kSideDefender, preview) && CannotFireYN(kSideAttacker)) {
    EndWithoutFire(preview, "combat over \n");
    return true;
  }
  CutShotsForWeather();
  if (CannotFireYN(kSideAttacker)) {
    if (preview == 0) gCombatSides[kSideDefender].unit.halveVsNaval = 1;
    EndWithoutFire(preview, "combat over 1 \n");
    return true;
  }
  if ((FireAirDefence(kSideAttacker, kSideDefender, preview) && CannotFireYN(kSideAttacker)) ||
      (FireSupportArtillery(kSideAttacker, kSideDefender, preview, surprise) && surprise == 0 &&
       CannotFireYN(kSideAttacker))) {
    EndWithoutFire(preview, nullptr);
    return true;
  }
  if (preview != 0) return false;
  if (ResolveShipInPort(kSideAttacker, kSideDefender) != kShipNotInPort ||
      SubmarineEvadesYN(kSideAttacker, kSideDefender, surprise)) {
    MarkAttackerHasAttacked();
    return true;
  }
  return false;
}

// A unit that fights hand to hand is shown lunging at its target and keeps its own hex.
void ShowAttackMove(UnitRec* attacker, const UnitRec* defender) {
  const CombatSideRec& a = gCombatSides[kSideAttacker];
  if (IsRangedSideYN(a) || SideClass(a) == kClassFortification) return;
  if (attacker->x == defender->x && attacker->y == defender->y) return;
  MoveUnit(CombatMapElement(), attacker, defender->x, defender->y, kMoveLunge, CombatAnimate());
}

// The result panel stays until it is hidden or its time is up.
void WaitForResultPanel() {
  if (gCombatTimerId != 0) {
    timeKillEvent(gCombatTimerId);
    gCombatTimerId = 0;
  }
  if (gOverlayPanelShown == 0) return;
  gRedrawNeeded = 1;
  const u32 start = timeGetTime();
  while (gOverlayPanelShown != 0 && timeGetTime() - start < kPanelWaitMs && gProgramRunning != 0) PumpForConfirm();
  gOverlayPanelShown = 0;
  gQuickMessage[0] = '\0';
}

void WriteBack(UnitRec* attacker, UnitRec* defender) {
  *attacker = gCombatSides[kSideAttacker].unit;
  RecordReplaceUnit(attacker->slot, attacker->owner);
  if (gCombatSides[kSideDefender].category == kCategoryHex) return;
  *defender = gCombatSides[kSideDefender].unit;
  defender->moved = 0;
  defender->done = 0;
  // A submarine that can dive after the fight does.
  if (CanSetSubmergedYN(defender, 1)) defender->submerged = 1;
  RecordReplaceUnit(defender->slot, defender->owner);
}

// The attacker's new reach once the fight is over.
void RefreshAfterCombat(UnitRec* attacker) {
  if (IsUnitInPlayYN(attacker)) {
    ComputeMoveRangeWithCap(attacker);
    HighlightReachableHexes(attacker->owner);
  }
  UpdateUnitActionFlags(gSelectedUnit);
}

}  // namespace

bool ResolveCombat(UnitRec* attacker, UnitRec* defender, u8 surprise, u8 preview) {
  // The side records are shared scratch: a preview would overwrite those of the combat running.
  if (preview != 0 && gCombatInProgress != 0) return false;
  if (!CanAttackYN(attacker, defender, 1, surprise)) return false;
  if (!SetUpCombatSide(kSideAttacker, attacker)) {
    DebugPrint("could not init attacker\n");
    return false;
  }
  if (!SetUpCombatSide(kSideDefender, defender)) {
    DebugPrint("could not init defender \n");
    return false;
  }
  if (preview == 0) gCombatInProgress = 1;
  MarkPlayersAtWar(attacker, defender, preview);
  const u16 keptX = defender->x, keptY = defender->y;
  if (preview == 0 && defender->owner < kPlayerCount && gPlayers[defender->owner].state == kPlayerDormant) {
    gPlayers[defender->owner].state = kPlayerActive;
  }
  const bool ownHex = defender == attacker;
  if (ownHex) gCombatSides[kSideDefender].category = kCategoryHex;
  const bool navalOnGround = gCombatSides[kSideAttacker].category == kCategoryNaval &&
                             gCombatSides[kSideDefender].category == kCategoryGround;
  const bool levelBomber = GetUnitClass(attacker) == kClassLevelBomber;
  if (preview == 0) {
    ShowAttackMove(attacker, defender);
    ShowCombatPanel(attacker, defender);
    RecordStartCombatReport(attacker, defender);
  }
  if (!CombatDecidedBeforeFireYN(surprise, preview)) {
    BombHex(kSideAttacker, kSideDefender, surprise, preview);
    if (!ownHex) {
      Fight(attacker, defender, surprise, preview, levelBomber || navalOnGround ? 1 : 0);
      MarkAttackerHasAttacked();
    }
  }
  if (preview != 0) {
    gPredictedAttackerLoss = static_cast<i16>(attacker->strength - gCombatSides[kSideAttacker].unit.strength);
    gPredictedDefenderLoss = static_cast<i16>(defender->strength - gCombatSides[kSideDefender].unit.strength);
    return true;
  }
  WriteBack(attacker, defender);
  RecordDrawMap(keptX, keptY);
  RecordEndCombatReport();
  WaitForResultPanel();
  RefreshAfterCombat(attacker);
  gRedrawNeeded = 1;
  gCombatInProgress = 0;
  return true;
}
