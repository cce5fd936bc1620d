// The dispatcher that applies a game-event record to the live state: a replay file's records
// and the network opponent's go through here after their check.
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/prefs.h"
#include "engine/soundfx.h"
#include "engine/texts.h"
#include "platform/timers.h"
#include "world/combat.h"
#include "world/combatanim.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/attack.h"
#include "world/capmove.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/hexgrid.h"
#include "world/mapfile.h"
#include "world/movement.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/unitsounds.h"

namespace {

// Reads the payload of the record in gReplayBuffer from the read position.
template <typename T>
T Take() {
  T value;
  std::memcpy(&value, gReplayBuffer + gReplayLength, sizeof value);
  gReplayLength += sizeof value;
  return value;
}

UnitRec* TakeUnit() {
  const UnitRefRec ref = Take<UnitRefRec>();
  return GetUnit(ref.slot, ref.player);
}

template <u32 N>
void ClearEntries(u8 (&slots)[N], const u8 (&owners)[N], u8 slot, u8 owner) {
  for (u32 i = 0; i < N; ++i) {
    if (slots[i] == slot && owners[i] == owner) slots[i] = kNoSlot;
  }
}

// A unit that leaves play leaves the lists it was in, and the planes aboard go off the map
// with it.
void CutLinksOf(UnitRec* unit, u8 slot, u8 owner) {
  if (UnitRec* carrier = GetContainer(unit)) ClearEntries(carrier->carriedSlot, carrier->carriedOwner, slot, owner);
  if (UnitRec* ship = GetCapOf(unit)) ClearEntries(ship->capSlot, ship->capOwner, slot, owner);
  for (u32 i = 0; i < kCarriedCount; ++i) {
    UnitRec* plane = GetCarriedUnit(unit, i);
    if (plane == nullptr || plane->containerSlot != slot || plane->containerOwner != owner) continue;
    plane->containerSlot = kNoSlot;
    plane->offMap = 1;
  }
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* fighter = GetCapUnit(unit, i);
    if (fighter != nullptr && fighter->capOfSlot == slot && fighter->capOfOwner == owner) fighter->capOfSlot = kNoSlot;
  }
}

// The image goes in as the reader takes it: the slot and owner from the reference, a
// terminated name and no stored pointers.
void ApplyReplaceUnit() {
  const UnitRefRec ref = Take<UnitRefRec>();
  UnitRec* unit = GetUnit(ref.slot, ref.player);
  const UnitRec image = Take<UnitRec>();
  const UnitMapPlaceRec before = UnitMapPlaceOf(unit);
  if (unit->strength > 0 && image.strength == 0) CutLinksOf(unit, ref.slot, ref.player);
  *unit = image;
  unit->slot = ref.slot;
  unit->owner = ref.player;
  unit->name[kUnitNameSize - 1] = '\0';
  RebuildUnitPointers(unit);
  // Only this unit's place changes: the others' depend on their own links alone.
  UpdateUnitMapPlace(unit, before);
}

void ApplyUpdateUnit() {
  UnitRec* unit = TakeUnit();
  unit->equip = Take<u16>();
  unit->mountEquip = Take<u16>();
  unit->embarkEquip = Take<u16>();
  unit->x = Take<u16>();
  unit->y = Take<u16>();
  unit->strength = Take<u8>();
  unit->mode = Take<u8>();
  unit->experienceLevel = Take<u8>();
  unit->offMap = Take<u8>();
  unit->capDirection = Take<u8>();
  unit->permanentLoss = Take<u8>();
  unit->submerged = Take<u8>();
  RebuildUnitPointers(unit);
  RebuildUnitMap();  // the position may have changed
}

void ApplyAddToContainer() {
  UnitRec* carrier = TakeUnit();
  UnitRec* plane = TakeUnit();
  const i32 place = FindFreeCarriedPlace(carrier);
  if (place < 0) return;
  carrier->carriedRaw[place] = 0;
  carrier->carriedSlot[place] = plane->slot;
  carrier->carriedOwner[place] = plane->owner;
  plane->containerRaw = 0;
  plane->containerSlot = carrier->slot;
  plane->containerOwner = carrier->owner;
  RemoveFromCap(plane);
  RebuildUnitMap();  // the plane is aboard now, off the map
}

void ApplyAddToCap() {
  UnitRec* ship = TakeUnit();
  UnitRec* fighter = TakeUnit();
  AddToCap(ship, fighter, Take<u8>());
}

bool HasCapFightersYN(const UnitRec* unit) {
  for (u32 i = 0; i < kCapCount; ++i) {
    if (GetCapUnit(unit, i) != nullptr) return true;
  }
  return false;
}

// The fighters of a group move stand around the ship's hex as the move begins.
void PlaceCapAroundShip(const UnitRec* ship) {
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* fighter = GetCapUnit(ship, i);
    if (fighter == nullptr) continue;
    u16 x = ship->x;
    u16 y = ship->y;
    if (StepHex(fighter->capDirection, &x, &y)) {
      fighter->x = x;
      fighter->y = y;
    }
  }
}

void ApplyMoveUnit() {
  RebuildUnitMap();
  UnitRec* unit = TakeUnit();
  const u8 n = Take<u8>();
  gMovePathLength = n;
  for (u32 i = 0; i <= n; ++i) gMovePath[i] = Take<MovePathEntryRec>();
  const u8 mode = Take<u8>();
  if (mode == kMoveAlongPath && HasCapFightersYN(unit)) {
    PlaceCapAroundShip(unit);
    if (gAnimateCapGroupMoveHook != nullptr) gAnimateCapGroupMoveHook(unit);
    unit->x = gMovePath[0].x;
    unit->y = gMovePath[0].y;
  } else if (n != 0) {
    gMoveAnimRunning = 1;
    if (gAnimateMoveHook != nullptr) gAnimateMoveHook(unit, mode);
    gMoveAnimRunning = 0;
    // An attack move shows the way to the target and ends on the start hex, the last point.
    const MovePathEntryRec end = mode == kMoveLunge ? gMovePath[n] : gMovePath[0];
    unit->x = end.x;
    unit->y = end.y;
    if (mode != kMoveLunge) DebugPrint(" finished replay move setting x,y to (%d,%d)\n", end.x, end.y);
  }
  RebuildUnitMap();
}

void ApplyReplaceHex() {
  const u16 x = Take<u16>();
  const u16 y = Take<u16>();
  HexRec* hex = GetHex(x, y);
  hex->bombed = Take<u8>();
  hex->owner = Take<i8>();
  std::memcpy(hex->captured, gReplayBuffer + gReplayLength, sizeof hex->captured);
  gReplayLength += sizeof hex->captured;
  hex->nation = Take<u8>();
}

void RedrawUnderPanel() {
  if (gCombatView.redrawGameScreen != nullptr) gCombatView.redrawGameScreen();
}

void ApplyStartCombatReport() {
  UnitRec* attacker = TakeUnit();
  UnitRec* defender = TakeUnit();
  // The fight starts a war here as it did where it was fought, or the two machines of a network
  // game would part on who may attack whom.
  MarkPlayersAtWar(attacker, defender, 0);
  if (gPlayers[defender->owner].state == kPlayerDormant) gPlayers[defender->owner].state = kPlayerActive;
  SetUpCombatSide(kSideAttacker, attacker);
  SetUpCombatSide(kSideDefender, defender);
  if (attacker == defender) gCombatSides[kSideDefender].category = kCategoryHex;
  ShowCombatPanel(attacker, defender);
  if (gOverlayPanelShown != 0) gCombatInProgress = 1;
}

void ApplyUpdateCombatReport() {
  const u8 side = Take<u8>();
  const CombatResultRec result = Take<CombatResultRec>();
  const u32 equipIndex = Take<u32>();
  (side == kSideAttacker ? gAttackerCombatResult : gDefenderCombatResult) = result;
  // The panel shows the equipment the unit ended with, after a dismount for one. Any other
  // value (none, or the address an older file holds) leaves the side's set-up equipment.
  if (equipIndex < gEquipCount) gCombatSides[side].equip = &gEquipment[equipIndex];
  if (gOverlayPanelShown == 0) return;
  RedrawUnderPanel();
  if (result.kills != 0 || result.permanentKills != 0 || result.suppression != 0 || result.criticalHit != 0)
    PlayExplosionAnim(side);
}

void ApplyEndCombatReport() {
  if (gOverlayPanelShown != 0) {
    if (gCombatTimerId != 0) {
      timeKillEvent(gCombatTimerId);
      gCombatTimerId = 0;
    }
    gRedrawNeeded = 1;
    const u32 start = timeGetTime();
    while (gOverlayPanelShown != 0 && timeGetTime() - start < kCombatPanelWaitMs && gProgramRunning != 0)
      PumpForConfirm();
    gOverlayPanelShown = 0;
    gQuickMessage[0] = '\0';
  }
  gCombatInProgress = 0;
  gRedrawNeeded = 1;
}

// The map redrawn after a combat where the viewing player sees it, brought into view first.
void ApplyDrawMap() {
  const u16 x = Take<u16>();
  const u16 y = Take<u16>();
  RebuildUnitMap();
  if (!IsCombatHexShownYN(x, y)) return;
  if (gCombatView.hexOutsideView != nullptr && gCombatView.hexOutsideView(x, y) && gCombatView.centreViewOn != nullptr)
    gCombatView.centreViewOn(x, y);
  if (gCombatView.redrawMap != nullptr) gCombatView.redrawMap();
}

void ApplyCombatMessage() {
  const u16 n = Take<u16>();
  if (gOverlayPanelShown == 0) return;
  ShowCombatMessage(n);
  RedrawUnderPanel();
}

void ApplyCombatSound() {
  const u16 id = Take<u16>();
  if (CombatSoundsOnYN()) PlaySoundEffect(id, gCombatSoundVolume, kSoundDefault);
}

void ApplyFireAnim() {
  const UnitRec* unit = TakeUnit();
  if (gOverlayPanelShown != 0) PlayMuzzleFireAnim(unit);
}

void ApplyAllHexes() {
  while (Take<u32>() == kRecReplaceHex) ApplyReplaceHex();
}

void ApplyAllUnits() {
  // Each image keeps the unit map as a rebuild would make it; most units stay where they are.
  while (Take<u32>() == kRecReplaceUnit) ApplyReplaceUnit();
  DebugPrint("Read Mass Replace Units. ");
  DebugPrint("and filled unit map\n");
}

void ApplyCommonVariables() {
  DebugPrint("Reading Common Variables\n");
  const u32 ground = gGroundCondition;
  const u32 sun = gSunOutYN;
  gCommonVars = Take<CommonVarsRec>();
  RestoreCommonVars();
  RebuildUnitMap();  // a player may have become present or absent
  // The recompute only shows what the turn state shows; spotting units belongs to the moves.
  const u8 suspended = gSpottingSuspended;
  gSpottingSuspended = 1;
  ComputeFogOfWar(gViewingPlayer);
  HighlightVisibleHexes(gViewingPlayer);
  gSpottingSuspended = suspended;
  if (ground != gGroundCondition || sun != gSunOutYN) LoadMapTileSets();
}

void ApplyShowText() {
  const u32 n = Take<u32>();
  char note[kMaxNoteChars + 1];
  std::memcpy(note, gReplayBuffer + gReplayLength, n);
  note[n] = '\0';
  gReplayLength += n;
  DlgOut(TempText(kNoteTitleText), 0, note);  // the note is shown as typed, never used as a format
}

void Dispatch(u32 type) {
  switch (type) {
    case kRecEndReplay:
      CloseReplayFile();
      DebugPrint("Ending replay.\n");
      DebugPrint("gReplayFile has a value of %d\n", gReplayFile != nullptr ? 1 : 0);
      break;
    case kRecReplaceUnit: ApplyReplaceUnit(); break;
    case kRecUpdateUnit: ApplyUpdateUnit(); break;
    case kRecAddToContainer: ApplyAddToContainer(); break;
    case kRecDeleteFromContainer: ReleaseFromContainer(TakeUnit()); break;
    case kRecAddToCap: ApplyAddToCap(); break;
    case kRecDeleteFromCap: RemoveFromCap(TakeUnit()); break;
    case kRecMoveUnit: ApplyMoveUnit(); break;
    case kRecReplaceHex: ApplyReplaceHex(); break;
    case kRecStartCombat: ApplyStartCombatReport(); break;
    case kRecAllHexes: ApplyAllHexes(); break;
    case kRecAllUnits: ApplyAllUnits(); break;
    case kRecCommonVars: ApplyCommonVariables(); break;
    case kRecDrawMap: ApplyDrawMap(); break;
    case kRecUpdateCombat: ApplyUpdateCombatReport(); break;
    case kRecCombatMessage: ApplyCombatMessage(); break;
    case kRecEndCombat: ApplyEndCombatReport(); break;
    case kRecCombatSound: ApplyCombatSound(); break;
    case kRecFireAnim: ApplyFireAnim(); break;
    case kRecTextMessage: ApplyShowText(); break;
    default: break;
  }
}

}  // namespace

bool ApplyReplayRecord(const u8* record, u32 length) {
  if (!CheckReplayRecord(record, length)) return false;
  if (record != gReplayBuffer) std::memmove(gReplayBuffer, record, length);
  u32 type = 0;
  std::memcpy(&type, gReplayBuffer, sizeof type);
  gReplayLength = sizeof type;
  // An applier's own rule calls (RemoveFromCap, ...) must not build records over this one.
  const u8 playing = gReplayPlaying;
  gReplayPlaying = 1;
  Dispatch(type);
  gReplayPlaying = playing;
  return true;
}
