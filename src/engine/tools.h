// Small interface services that screens and rules share: a number typed into an element's box,
// the default name of a new unit, the cursor shape, default transports, player colours, the
// free-disk test before saving and the campaign stage.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "engine/vfx.h"

// A save needs this much room on the install drive.
inline constexpr u64 kMinFreeDiskBytes = 500000;
// The text a number entry holds, without its terminator.
inline constexpr u32 kElementNumberChars = 63;

// The decimal value at the start of text, as the C library reads it (leading blanks, a sign,
// digits), but held at the i32 limits instead of overflowing.
i32 ReadDecimalSaturated(const char* text);

// The gTempText entry of the ordinal suffix of n: 263 "st" for 1, 264 for 2, 265 for 3, else 262;
// 11, 12 and 13 (any tens digit 1) take 262.
u32 OrdinalSuffixEntry(u32 n);
// "<n><suffix> <equipment name>", cut to 39 characters.
void FormDefaultUnitName(char* out, std::size_t cap, u32 n, const char* suffix, const char* equipName);

// The cursor's hot spot for a frame of mouseshp.shp: (0, 0) for frames 0, 4 and 5, else (-21, -26).
struct CursorHotSpotRec {
  i8 x, y;
};
CursorHotSpotRec CursorHotSpot(u32 frame);

// The palette index of a player colour group 0..4.
u8 PlayerColorOfGroup(u32 group);

// True when that many free bytes are enough for a save.
bool IsEnoughDiskSpaceYN(u64 freeBytes);
// True when the drive of the install folder has at least 500,000 free bytes.
bool HasEnoughDiskSpaceYN();
// The save folder exists afterwards when it can be made (a fresh game folder has none).
void EnsureSaveFolder();

// The campaign stage 0..2 of a player after `played` scenarios of the campaign.
u32 CampaignStageOf(u32 played, u32 player);
// 0 outside a campaign; else the stage of gCurrentPlayer by the campaign's played scenarios.
u32 GetCampaignProgress();

// Writes the default name "<slot + 1><ordinal> <equipment name>" into the unit's name.
void SetDefaultUnitName(u32 slot, u32 player);
// True when the player is active or dormant.
bool IsPlayerInGameYN(u32 player);
struct ElementRec;
// Lets the player type a number into the element's box, starting from initial; Enter or Escape
// ends it. The number typed (0 for none), held at the i32 limits.
i32 EditElementNumber(ElementRec* element, i32 initial);
// Element callbacks of plain Yes-style buttons: the pressed frame (44) on the press, the normal
// frame (45) on leaving.
i32 ShowButtonPressed(ElementRec* element);
i32 ShowButtonReleased(ElementRec* element);

// Stops the game screen's fuel-box and weather-box animations.
void StopGameScreenAnimations();

extern ViewportRec gClipView;  // a viewport on the off-screen frame set by SetClipViewport

// Selects the cursor frame of mouseshp.shp, its hot spot and extent, and shows it.
void SetMouseCursor(u32 frame);
void SetClipViewport(i32 left, i32 top, i32 right, i32 bottom);
// Blacks out the off-screen frame and the display.
void ClearScreen();
// Releases the display's surfaces, its palette and the display itself (shut-down).
void ReleaseDirectDraw();
