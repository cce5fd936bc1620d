/*
 * Changes hex records and the deployment hex list in place, on behalf of the side in
 * gCurrentPlayer. A victory hex is simply a hex whose victoryValue is not zero, so
 * ToggleVictoryHex creates one with value 1 and EditVictoryValue can then alter it. The toggles
 * for victory and deployment hexes rebuild the highlights afterwards; the other handlers leave
 * them alone.
 */
#include "screens/hexedit.h"

#include <algorithm>
#include <cstdio>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "screens/deploy.h"
#include "screens/placement.h"
#include "world/map.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

namespace {

constexpr u32 kVictoryValueTitle = 70;
constexpr u32 kUnavailableTitle = 59;
constexpr u32 kDeployHexesFullText = 69;
constexpr i32 kMaxVictoryValue = 255;
constexpr u8 kNoOwnerByte = 255;

const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

// A side's name; nothing for an owner byte past the table (254 is a true neutral's).
const char* SideName(u32 side) { return side < kSideNameCount ? gSideNames[side] : ""; }

// Falls back to side 0, so the result can index per-player arrays without a further check.
u32 Editor() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }

void MakeVictoryHexOf(HexRec* hex, u32 player) {
  hex->owner = static_cast<i8>(player);
  hex->nation = GetLayNation(player);
  hex->victoryValue = 1;
}

void RelightVictoryHexes(u32 player) {
  ClearHexHighlights();
  HighlightVictoryHexes(player);
}

}  // namespace

bool IsVictoryValueInRangeYN(i32 value) { return value >= 0 && value <= kMaxVictoryValue; }

void ToggleVictoryHex(u16 x, u16 y) {
  const u32 p = Editor();
  HexRec* hex = GetHex(x, y);
  if (IsWaterTerrainYN(hex->terrain)) {
    DebugPrint("Can only put vic hex on terra firma---\n ");
    return;
  }
  // Starts at 255, so a lower value after the call is taken to mean that the hex already is a
  // victory hex.
  u8 owner = kNoOwnerByte;
  GetVictoryValueAt(x, y, &owner);
  if (owner < kNoOwnerByte) {
    if (owner != p) {
      DebugPrint("Changing vic hex owner from %s to %s.\n", SideName(owner), SideName(p));
      MakeVictoryHexOf(hex, p);
    } else if (IsNationOfPlayerYN(p, hex->nation)) {
      hex->victoryValue = 0;
      // Ownable terrain keeps its owner and nation when the mark goes; on other terrain both are
      // cleared with it.
      if (!IsOwnableTerrainYN(hex->terrain)) {
        hex->owner = kNeutralOwner;
        hex->nation = kNoNation;
      }
    } else {
      DebugPrint("I'm screwy and should never be seen.\n");
      MakeVictoryHexOf(hex, p);
    }
  } else {
    // A hex p already owns keeps the nation laid on it, which MakeVictoryHexOf would replace.
    const bool keepsOwnerAndNation = hex->owner == static_cast<i8>(p) && hex->nation != kNoNation;
    if (keepsOwnerAndNation) {
      hex->victoryValue = 1;
    } else {
      MakeVictoryHexOf(hex, p);
    }
  }
  RelightVictoryHexes(p);
}

void EditVictoryValue(u16 x, u16 y) {
  HexRec* hex = GetHex(x, y);
  if (hex->victoryValue == 0) return;
  char initial[8];
  std::snprintf(initial, sizeof initial, "%d", hex->victoryValue);
  const void* answer = DlgIn(Text(kVictoryValueTitle), kDlgInNumber, initial);
  if (answer == nullptr) return;
  const i32 value = *static_cast<const i32*>(answer);
  // A value the byte cannot hold would be cut to another value (300 to 44, 256 to no mark).
  if (!IsVictoryValueInRangeYN(value)) return;
  // Zero passes the range check, so typing 0 ends the hex's victory status but leaves its owner
  // and nation as they were.
  GetHex(x, y)->victoryValue = static_cast<u8>(value);
}

void ToggleDeployHex(u16 x, u16 y) {
  const u32 p = Editor();
  i32 lister = -1;
  // Two answers are sentinels and are tested first; any other is the index to remove for side p.
  const i32 index = FindDeployHex(x, y, &lister);
  if (index == kOtherPlayersDeployHex) {
    DebugPrint("Deploy hex owned by another player.\n");
    return;
  }
  if (index == kNotADeployHex) {
    if (gScenario.deployHexCount[p] >= kMaxDeployHexes) {
      DlgOut(Text(kUnavailableTitle), kDlgOutCentre, Text(kDeployHexesFullText));
    } else {
      AddDeployHex(p, x, y);
    }
    gRedrawNeeded = 1;
  } else {
    RemoveDeployHex(p, static_cast<u32>(index));
  }
  ClearHexHighlights();
  HighlightDeployHexes(p);
}

void LayNationOnHex(u16 x, u16 y) {
  const u32 p = Editor();
  HexRec* hex = GetHex(x, y);
  if (hex->nation == kNoNation) {
    if (!IsOwnableTerrainYN(hex->terrain) && hex->victoryValue == 0 && hex->terrain != kTerrainOwnership) {
      DebugPrint("Can't lay a nation on this hex.\n");
    } else {
      hex->nation = GetLayNation(p);
    }
    return;
  }
  if (hex->owner == static_cast<i8>(p)) {
    const i16 k = FindNationIndex(hex->nation);
    if (k < 0) return;
    const u32 next = static_cast<u32>(k) + 1;
    const u32 count = std::min<u32>(gScenario.nationCount[p], kMaxNationsPerPlayer);
    // Steps to the next nation and wraps: with three nations, index 2 gives next 3, which is not
    // below count, so entry 0 follows.
    hex->nation = gScenario.nations[next < count ? next : 0][p];
    return;
  }
  DebugPrint("Trying to change nationality of another owner... should we?\n");
}

void ToggleHexOwner(u16 x, u16 y) {
  HexRec* hex = GetHex(x, y);
  if (hex->nation == kNoNation) return;
  // Any owner other than 0 becomes 0, and 0 becomes 1, so a neutral hex goes to side 0 first.
  hex->owner = hex->owner != 0 ? 0 : 1;
  hex->nation = GetLayNation(static_cast<u32>(hex->owner));
  gRedrawNeeded = 1;
}
