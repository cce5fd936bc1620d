// The rules map of the world tests with the computer opponent's tables emptied (no pinned
// units, objectives, focus list, buy types or army plans) and the game running.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ai/ai.h"
#include "ai/aibuy.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "engine/pump.h"
#include "world/movement.h"
#include "world/unitrules.h"
#include "../world/rules_fixture.h"

namespace aifix {

inline constexpr u8 kDeepSea = 31;

class AiRulesTest : public rulesfix::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    gGameOver = 0;
    gWinner = kWinnerRunning;
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    std::memset(gAiObjectives, 0, sizeof gAiObjectives);
    std::memset(gAiObjectiveCount, 0, sizeof gAiObjectiveCount);
    std::memset(gAiFocusList, 0, sizeof gAiFocusList);
    std::memset(gAiBuyTypes, 0, sizeof gAiBuyTypes);
    std::memset(gAiPlanBuilt, 0, sizeof gAiPlanBuilt);
    gAiFocusCount = 0;
    gAiOrderPass = 0;
    gShowAiMovesOn = 0;
  }
  void TearDown() override {
    gGameOver = 0;
    RulesTest::TearDown();
  }
  // A unit of the player with its move points for the turn.
  UnitRec& Ready(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = Put(slot, player, equip, x, y);
    ResetUnitMovePoints(&u);
    return u;
  }
  // The computer's survey at the start of its turn: objectives, continents, unit counts.
  static void Survey() {
    AiAddUpObjectives();
    AiFillContinents();
    AiAddUpUnits();
  }
  // The plane rides the carrier in the given place.
  static void Board(UnitRec& carrier, UnitRec& plane, u32 place) {
    carrier.carriedSlot[place] = plane.slot;
    carrier.carriedOwner[place] = plane.owner;
    plane.containerSlot = carrier.slot;
    plane.containerOwner = carrier.owner;
    RebuildUnitMap();
  }
  // A focus entry of the current player at (x, y) whose units head for (tx, ty).
  static void Focus(u32 i, u16 x, u16 y, u16 tx, u16 ty) {
    gAiFocusList[i][gCurrentPlayer] = AiFocusRec{x, y, 0, 10, tx, ty, 1};
    gAiFocusCount = static_cast<u16>(std::max<u32>(gAiFocusCount, i + 1));
  }
  void Sea(u16 x0, u16 y0, u16 x1, u16 y1) {
    for (u16 x = x0; x <= x1; ++x) {
      for (u16 y = y0; y <= y1; ++y) Paint(x, y, kDeepSea);
    }
  }
};

}  // namespace aifix
