// The game screen's menu bar: the command buttons' records, their drawing, tool tips, press
// animation and dispatcher, the enabling rules, and the two pop-up menus.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "screens/menubar_state.h"

struct ElementRec;

inline constexpr u32 kMenuPopUpElements = 13;
inline constexpr u32 kMenuPressStepMs = 20;  // one press-animation frame

// Start-up records: every button enabled, the start-up on and toggle states, the columns.
void InitMenuButtons();
// The commands 0..21 that may be used now; after every change of selection, turn or mode.
void UpdateMenuButtonEnables();

// The button an element stands for: its value, or the unit order a left-column button shows
// while a unit is selected; kMenuButtons for none.
u32 MenuButtonNumber(const ElementRec* element);
// The hot key of a button (the hot-key table entry or the function key); 0 for none.
u32 MenuButtonHotKey(u32 button);
// Fills a game-screen command entry (value 0..32): callbacks and, for the keys, hotKey.
void SetUpMenuButtonElement(ElementRec& element, u32 value);

void DefineRightMenuScreen();
void DefineLeftMenuScreen();

// Element callbacks.
i32 MenuButtonDraw(ElementRec* element);
i32 MenuShowHotText(ElementRec* element);
i32 MenuRemoveHotText(ElementRec* element);
i32 MenuButtonClick(ElementRec* element);
i32 MenuPopUpShown(ElementRec* element);
i32 MenuPopUpClose(ElementRec* element);
// Plays the button's icon down to frame 0 (down) or up to its last frame.
void MenuButtonAnimate(ElementRec* element, u32 down);

// Frees the save-under of the tool tip or label shown, without restoring the screen.
void FreeHotTextSaveUnder();

// The hot text's words for the button as the element shows it, and its colour.
void FormMenuHotText(const ElementRec* element, u32 button, char* out, std::size_t size);
