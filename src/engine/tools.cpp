/*
 * Holds helpers the game screens share: number parsing, default unit names, campaign progress,
 * cursor and clip state, screen clearing, display shut-down and a number entry box. Several rules,
 * such as ordinal suffixes, hot spots and stage limits, are functions of their arguments alone,
 * and the methods beside them supply the globals and store the result. EditElementNumber keeps
 * control until Enter or Escape, pumping messages itself, and passes its text to
 * ReadDecimalSaturated.
 */
#include "engine/tools.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/wndproc.h"
#include "engine/texts.h"
#include "frontend/campaign_state.h"
#include "platform/display.h"
#include "platform/files.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units_state.h"

ViewportRec gClipView = {};

namespace {

constexpr u32 kSuffixOther = 262;
constexpr u32 kSuffixFirst = 263;   // "st"; 264 and 265 follow
constexpr u32 kUnitNameChars = 39;  // UnitRec.name is 40 bytes
constexpr i8 kCursorHotX = -21;
constexpr i8 kCursorHotY = -26;
constexpr u8 kPlayerGroupColours[] = {65, 64, 63, 62, 66};
constexpr u32 kStageOneAt[] = {3, 4};  // for player 0, for the others
constexpr u32 kStageTwoAt = 7;
constexpr u32 kScenarioNotPlayed = 3;
constexpr u32 kButtonPressedFrame = 44;
constexpr u32 kButtonNormalFrame = 45;
constexpr u32 kEnter = 13;
constexpr u32 kEscape = 27;
constexpr u32 kBackspace = 8;
constexpr u32 kLeftArrowCode = 0x2025;
constexpr i32 kCaretDrop = 10;
constexpr i32 kEntryColour = 3;
constexpr const char* kModule = "tools";

// Space, or one of the codes 9 to 13 (tab to carriage return).
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number entry's box: its frame (by the element's state) and the text in colour 3.
void ShowElementNumber(ElementRec* e, const char* text) {
  if (e->shapes != nullptr) DrawShape(&gScreenView, e->shapes, e->state, e->x, e->y, __LINE__, kModule);
  ShowTextInRect(text, e->x, e->y, e->x + e->w, e->y + e->h, 0, kEntryColour);
  OffscreenToPrimary(e->x, e->y, e->x + e->w, e->y + e->h);
}

// Blocks its caller, and depends on work done inside PumpForConfirm to set gTypedCharReady.
void WaitForTypedChar() {
  while (gTypedCharReady == 0) PumpForConfirm();
}

}  // namespace

// Takes blanks, one optional sign and digits, and stops at anything else: " 42x" gives 42. A null
// or a text without digits gives 0.
i32 ReadDecimalSaturated(const char* text) {
  if (text == nullptr) return 0;
  while (IsBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Held as a 64-bit magnitude because 2147483648, the size of the lowest i32, does not fit in an
  // i32.
  const i64 limit = negative ? -static_cast<i64>(std::numeric_limits<i32>::min())
                             : static_cast<i64>(std::numeric_limits<i32>::max());
  i64 value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Stopping at the limit also keeps the multiplication from overflowing on long input.
    // "-99999999999" reaches 9999999999, is cut to 2147483648 and returns the lowest i32.
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  return static_cast<i32>(negative ? -value : value);
}

u32 OrdinalSuffixEntry(u32 n) {
  // The tens digit goes first, so 11 to 19 and 111 to 119 take the general suffix: 12 gives 262,
  // but 22 gives 263 + 2 - 1 = 264.
  if ((n / 10) % 10 == 1) return kSuffixOther;
  const u32 last = n % 10;
  if (last >= 1 && last <= 3) return kSuffixFirst + last - 1;
  return kSuffixOther;
}

// The 40-byte local cuts the name at 39 characters however large cap is. A null suffix or
// equipment name prints as nothing.
void FormDefaultUnitName(char* out, std::size_t cap, u32 n, const char* suffix, const char* equipName) {
  char name[kUnitNameChars + 1];
  std::snprintf(name, sizeof name, "%u%s %s", n, suffix != nullptr ? suffix : "",
                equipName != nullptr ? equipName : "");
  CopyText(out, cap, name);
}

CursorHotSpotRec CursorHotSpot(u32 frame) {
  if (frame == 0 || frame == 4 || frame == 5) return {0, 0};
  return {kCursorHotX, kCursorHotY};
}

u8 PlayerColorOfGroup(u32 group) {
  // A group past the five entries gets the first colour, 65, instead of reading beyond the table.
  return group < std::size(kPlayerGroupColours) ? kPlayerGroupColours[group] : kPlayerGroupColours[0];
}

bool IsEnoughDiskSpaceYN(u64 freeBytes) { return freeBytes >= kMinFreeDiskBytes; }

bool HasEnoughDiskSpaceYN() {
  // Reduces the install path to its drive root, such as "D:\", and falls back to drive C when the
  // path is empty.
  const char root[4] = {gInstallPath[0] != '\0' ? gInstallPath[0] : 'C', ':', '\\', '\0'};
  return IsEnoughDiskSpaceYN(GetFreeDiskBytes(root));
}

void EnsureSaveFolder() {
  char folder[kInstallPathSize + sizeof "SAVE"];
  // No separator is added because gInstallPath already ends in a backslash. A failure is only
  // logged, so callers are not told.
  std::snprintf(folder, sizeof folder, "%sSAVE", gInstallPath);
  if (!CreateGameFolder(folder)) DebugPrint("Unable to make the folder %s\n", folder);
}

// Player 0 reaches stage 1 one scenario sooner: with 3 played, player 0 is at 1 and the others at
// 0. From 7 on the stage is 2 for everyone.
u32 CampaignStageOf(u32 played, u32 player) {
  if (played < kStageOneAt[player == 0 ? 0 : 1]) return 0;
  return played < kStageTwoAt ? 1 : 2;
}

u32 GetCampaignProgress() {
  if (!IsGameModeYN(kModeCampaign)) return 0;
  u32 played = 0;
  for (const CampaignScenarioRec& s : gCampaignScenarios) {
    if (s.result != kScenarioNotPlayed) ++played;
  }
  return CampaignStageOf(played, gCurrentPlayer);
}

void SetDefaultUnitName(u32 slot, u32 player) {
  if (slot >= kUnitSlotCount || player >= kPlayerCount) return;
  UnitRec* unit = &gUnits[slot][player];
  // Slots start at 0 but names at 1, so slot 0 is unit 1.
  const u8 n = static_cast<u8>(slot + 1);
  const u32 entry = OrdinalSuffixEntry(n);
  const char* suffix = entry < kTempTextCapacity ? gTempText[entry] : "";
  // An equipment index outside the table leaves that part of the name empty.
  const char* equipName = unit->equip < gEquipCount ? gEquipment[unit->equip].name : "";
  FormDefaultUnitName(unit->name, sizeof unit->name, n, suffix, equipName);
}

bool IsPlayerInGameYN(u32 player) {
  if (player >= kPlayerCount) return false;
  // A dormant player still counts as in the game.
  return gPlayers[player].state == kPlayerActive || gPlayers[player].state == kPlayerDormant;
}

void StopGameScreenAnimations() {
  // When the fuel-box flag is already 0, the weather-box flag is left as it is.
  if (gFuelBoxAnimOn == 0) return;
  gFuelBoxAnimOn = 0;
  gWeatherBoxAnimOn = 0;
}

void SetMouseCursor(u32 frame) {
  gCursorFrame = static_cast<u8>(frame);
  const CursorHotSpotRec hot = CursorHotSpot(frame);
  gCursorHotX = hot.x;
  gCursorHotY = hot.y;
  // Starts at zero, so without loaded cursor shapes the width and height become 0.
  RectRec extent{};
  if (gMouseShapes != nullptr) GetShapeRect(gMouseShapes, static_cast<i32>(frame), 0, 0, 0, &extent);
  gCursorWidth = extent.right - extent.left;
  gCursorHeight = extent.bottom - extent.top;
  OffscreenToPrimary(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

// Stores the address of gScreenBitmap rather than a copy, so later changes to the bitmap apply to
// the view too.
void SetClipViewport(i32 left, i32 top, i32 right, i32 bottom) { gClipView = {&gScreenBitmap, left, top, right, bottom}; }

void ClearScreen() {
  if (gScreenBitmap.pixels != nullptr) {
    // Treats the screen as one block with a byte per pixel and no gaps between rows.
    std::memset(gScreenBitmap.pixels, 0, static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  }
  OffscreenToPrimary(0, 0, kScreenWidth, kScreenHeight);
}

void ReleaseDirectDraw() {
  if (!IsDisplayOpen()) return;
  // The surfaces and the palette go first, while the display they belong to is still open.
  ReleaseDisplaySurface(DisplaySurface::Offscreen);
  ReleaseDisplaySurface(DisplaySurface::Primary);
  ReleaseDisplaySurface(DisplaySurface::Mouse);
  ReleaseDisplayPalette();
  CloseDisplay();
}

// Draws nothing itself; it records the frame and leaves the drawing to the code that acts on
// gRedrawNeeded.
i32 ShowButtonPressed(ElementRec* element) {
  element->value = kButtonPressedFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 ShowButtonReleased(ElementRec* element) {
  element->value = kButtonNormalFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 EditElementNumber(ElementRec* element, i32 initial) {
  const u32 savedMode = GetGameMode();
  SetGameMode(kModeTextEntry);
  char text[kElementNumberChars + 1];
  std::snprintf(text, sizeof text, "%d", initial);
  std::size_t length = std::strlen(text);
  gCaretX = static_cast<u32>(element->x + GetTextWidth(text));
  gCaretY = static_cast<u32>(element->y + kCaretDrop);
  ShowElementNumber(element, text);
  WaitForTypedChar();
  while (gTypedChar != kEscape && gTypedChar != kEnter) {
    const u32 c = gTypedChar;
    // Cleared before the next wait, or WaitForTypedChar would return at once and the same key
    // would be handled again.
    gTypedCharReady = 0;
    gCaretOn = 0;
    DrawEntryCaret();
    bool changed = false;
    if (c >= '0' && c <= '9' && length < kElementNumberChars) {
      text[length++] = static_cast<char>(c);
      text[length] = '\0';
      changed = true;
    } else if (c == kBackspace || c == kLeftArrowCode) {
      // The left arrow deletes the last character, just as backspace does.
      if (length > 0) text[--length] = '\0';
      // The space counts towards length. Typing 5 next gives " 5", which still reads as 5 because
      // leading blanks are skipped; a box left with only the space returns 0.
      if (length == 0) CopyText(text, " ");  // an emptied box shows a single space
      length = std::strlen(text);
      changed = true;
    }
    if (changed) {
      ShowElementNumber(element, text);
      gCaretX = static_cast<u32>(element->x + GetTextWidth(text));
    }
    WaitForTypedChar();
  }
  // Escape keeps what was typed, as Enter does.
  gTypedCharReady = 0;
  // Both keys that end the loop come through here, so the caller's mode is restored either way.
  SetGameMode(savedMode);
  return ReadDecimalSaturated(text);
}
