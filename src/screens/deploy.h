// The deploy screen's counts of the slots each player may use.
#pragma once

// For each player: the core slots the scenario allows (its land and naval core limits), and,
// outside the scenario editor, the auxiliary slots grown by its reinforcements; each held to its
// part of the unit table.
void InitPlayerUnitLimits();
