// The deploy screen, the scenario editor's map-and-units screen: its definition, the map's draw
// and clicks by mode, the modes themselves and the change of the side being edited.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u32 kDeployScreenCapacity = 50;
inline constexpr u32 kDeployScreenElements = 35;
inline constexpr u32 kFirstDeployButtonElement = 7;  // elements 7..28 are the 22 buttons
inline constexpr i16 kDeployMapElementId = 1;

void DefineDeployScreen();
// The map element (id 1), or null before the screen is defined.
ElementRec* GetDeployMapElement();

// Element callbacks.
i32 DrawDeployMap(ElementRec* element);
i32 DeployMapLeftClick(ElementRec* element);
i32 DeployMapRightClick(ElementRec* element);
i32 DeployNextSideClick(ElementRec* element);

// What a mode button does: the tip goes, the mode's fog and highlights are set, redraw.
void EnterDeployMode(u16 mode);
// Whether the unit is one the next placement click may place: an off-map unit of the current
// player with strength.
bool IsWaitingUnitYN(const UnitRec* unit);
// The side after the current one on the deploy screen.
u32 NextDeploySide(u32 player);
// What entering the deploy screen from the purchase screen means: the waiting list rebuilt,
// the whole map shown, the buttons for the selected unit.
void PrepareDeployScreen();
// Back onto the deploy screen, once it is defined.
void SwitchToDeployScreen();
