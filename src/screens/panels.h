// The panels above the game map: fuel box, selected-unit panel, network panel, hover-unit panel,
// weather box and the status line, and the experience stars other screens draw too.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u8 kNoFuelGauge = 17;  // gFuelGaugeLevel: no gauge is drawn

void DrawSelectedUnitPanel(ElementRec* mapElement);
void DrawHoverUnitPanel();
void DrawNetworkPanel();
void DrawWeatherBox();
void DrawFuelBox();
void DrawStatusPanel(ElementRec* mapElement);

void DrawExperienceStarsColumn(const UnitRec* unit, i32 x, i32 y);
void DrawExperienceStarsRow(const UnitRec* unit, i32 x, i32 y);

// The gauge level for the fuel left after a move: left * 17 / maxFuel, held to 0..17 (17 is a
// full tank, shown without a gauge); 17 when the equipment uses no fuel.
u8 FuelGaugeLevel(u32 left, u32 maxFuel);

// The four text lines of a unit panel: name, class, fuel and ammunition, and by kind the
// entrenchment, the aircraft's basing or the ship's type.
inline constexpr u32 kUnitPanelLines = 4;
inline constexpr u32 kUnitPanelLineSize = 128;
void FormUnitPanelLines(const UnitRec* unit, char lines[kUnitPanelLines][kUnitPanelLineSize]);

// The status line's description of a hex: place, victory value, transports, position, nation;
// cut at the size given.
void FormHexDescription(u16 col, u16 row, char* out, std::size_t size);
