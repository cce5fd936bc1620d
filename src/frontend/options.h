// The pre-game options: who plays each side (a person or the computer) and the two per-side
// modifiers, experience and prestige, before the scenario begins.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kOptionElementCount = 21;

// preferen.shp frames.
inline constexpr i32 kOptionPanelFrame = 0;
inline constexpr i32 kOptionZeroModifierFrame = 4;  // frame = modifier + 4 for -2..+2
inline constexpr i32 kOptionPlusFrame = 8;
inline constexpr i32 kOptionMinusFrame = 9;
inline constexpr i32 kOptionHelpBoxFrame = 10;
inline constexpr i32 kOptionHumanFrame = 11;
inline constexpr i32 kOptionComputerFrame = 12;
inline constexpr i32 kOptionHotSeatFrame = 13;
inline constexpr i32 kOptionBackdropFrame = 14;
inline constexpr u32 kOptionMinFrames = 15;

// Element ids.
inline constexpr i16 kOptionStartId = 2;
inline constexpr i16 kOptionBackId = 3;
inline constexpr i16 kOptionExperienceId = 4;
inline constexpr i16 kOptionPrestigeId = 19;
inline constexpr i16 kOptionHelpId = 18;

extern ElementRec* gOptionScreen;  // defined on first use, kept for the run
extern u32 gOptionScreenCount;
extern u8* gOptionShapes;          // preferen.shp while the screen is shown (general allocator)

// Loads preferen.shp afresh (the archives must hold it: a missing or unreadable one ends the
// program with "Unable to read gOptionShapes shapes.\n"), then defines the screen.
void LoadOptionShapes();
void DefineOptionScreen();
// Gives preferen.shp back; the screen is being left.
void FreeOptionShapes();

i32 OptionScreenDrawBackground(ElementRec* element);
i32 OptionScreenDrawButton(ElementRec* element);
i32 OptionScreenButtonDown(ElementRec* element);
i32 OptionScreenButtonLeave(ElementRec* element);
i32 OptionScreenDrawModifier(ElementRec* element);
i32 OptionScreenDrawStepButton(ElementRec* element);
i32 OptionScreenExperienceClick(ElementRec* element);
i32 OptionScreenPrestigeClick(ElementRec* element);
i32 OptionScreenDrawControl(ElementRec* element);
i32 OptionScreenControlClick(ElementRec* element);
i32 OptionScreenDrawHelp(ElementRec* element);
i32 OptionScreenHover(ElementRec* element);
i32 OptionScreenLeave(ElementRec* element);
i32 OptionScreenBackClick(ElementRec* element);
i32 OptionScreenStartClick(ElementRec* element);
