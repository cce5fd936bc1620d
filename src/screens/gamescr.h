// The main game screen: its definition, the map element's callbacks (draw, hover, clicks,
// leave), edge and arrow scrolling, the side-bar switch, the menu tabs, the panel-row buttons,
// the hidden corner, unit selection and the next-unit cycle.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"

extern ViewportRec gMapElementView;  // the map element's own view, (0, 68)-(639, 479)
extern RectRec gAttackPopupRect;     // where the attack-odds pop-up was drawn; all 0 never

struct ElementRec;
struct UnitRec;

inline constexpr u32 kMainGameScreenCapacity = 60;
inline constexpr u32 kMainGameScreenElements = 46;  // with the side bars
inline constexpr u32 kMainGameScreenElementsNoBars = 12;
inline constexpr i16 kGameMapElementId = 1;

// Leaves the finished scenario once the player is done with the revealed map; start-up sets it.
extern void (*gProceedAfterScenarioHook)();

void DefineMainGameScreen();
// The element count of the screen's form that gSideBarsOn shows (46 with the side bars, else 12).
u32 MainGameScreenCount();
// The map element (id 1), or null before the screen is defined.
ElementRec* GetGameMapElement();

// Element callbacks.
i32 GameMapDraw(ElementRec* mapElement);
i32 GameMapHover(ElementRec* mapElement);
i32 GameMapLeftClick(ElementRec* mapElement);
i32 GameMapRightClick(ElementRec* mapElement);
i32 GameMapLeave(ElementRec* mapElement);
// Scrolls one step and keeps the pace; nonzero when it scrolled, so the idle pass repeats it.
i32 GameMapEdgeScroll(ElementRec* strip);
// An edge strip of a map screen: hovering it or pressing its arrow key scrolls the map.
void DefineEdgeScrollStrip(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h, u32 value, u32 key);
i32 ToggleSideBars(ElementRec* element = nullptr);
i32 OpenRightPopUpMenu(ElementRec* element);
i32 OpenLeftPopUpMenu(ElementRec* element);
i32 ChatScrollClick(ElementRec* element);
// The replay button: the last turn of the other side is played back (world/playback).
i32 ReplayButtonClick(ElementRec* element);
i32 ReplayButtonEnter(ElementRec* element);
i32 ReplayButtonLeave(ElementRec* element);
i32 WeatherBoxClick(ElementRec* element);
i32 CornerLeftClick(ElementRec* element);
i32 CornerRightClick(ElementRec* element);

// Services.
void RedrawMapElement(ElementRec* mapElement);
// Redraws the main game screen's map and copies it to the display.
void RedrawGameScreenMap();
void RefreshMapHover();
// The quick unit menu for the selected unit.
void OpenQuickMenu();
// Switches to the main game screen in the form the side bars choose (46 or 12 elements).
void SwitchToMainGameScreen();
void DeselectUnit();
UnitRec* DetermineNextCycled();
i32 SelectNextUnit();
// Makes the unit the selected one as a map click does; the click's hex is remembered.
void SelectUnitAt(UnitRec* unit, u16 x, u16 y);
// The text of the weather report: day or night, weather and ground.
void FormWeatherReport(char* out, std::size_t size);
