/*
 * Draws the command-centre panels by one pattern: paint a panel's frame into the screen view, add
 * the text or shapes for the current state, then copy that rectangle to the primary surface.
 * DrawSelectedUnitPanel does more than draw: from the hovered hex it sets the mouse cursor and
 * works out gFuelGaugeLevel and gFuelLowYN, which DrawFuelBox then shows. The unit and hex texts
 * are formed separately into bounded buffers. The weather and fuel boxes are drawn under a mutex
 * each, and fall back to a bare frame when the wait runs out.
 */
#include "screens/panels.h"

#include <cstdio>

#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/startup.h"
#include "engine/gametimers.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/purchase_state.h"
#include "world/map.h"
#include "world/movestate.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "panels";

// Command-centre frames and where they stand.
struct PanelPlaceRec {
  i32 frame, x, y;
};
constexpr PanelPlaceRec kFuelBoxPlace{0, 0, 0};
constexpr PanelPlaceRec kSelectedPanelPlace{1, 62, 0};
constexpr PanelPlaceRec kNetworkPanelPlace{2, 299, 0};
constexpr PanelPlaceRec kHoverPanelPlace{3, 341, 0};
constexpr PanelPlaceRec kWeatherBoxPlace{4, 578, 0};
constexpr PanelPlaceRec kStatusPanelPlace{5, 0, 56};

// The unit panel lines: owner marker, text column and stars.
struct UnitPanelLayoutRec {
  i32 markerX, markerY, textX, starsX, starsY;
};
constexpr UnitPanelLayoutRec kSelectedLayout{73, 10, 93, 280, 9};
constexpr UnitPanelLayoutRec kHoverLayout{352, 10, 371, 560, 9};
constexpr i32 kLineHeight = 10;

constexpr u8 kBrightText = 3;
constexpr u8 kDarkText = 0;
constexpr u8 kMediumNoFuel = 3;
constexpr u32 kFuelText = 78, kAmmoText = 96, kEntrenchText = 216;
constexpr u32 kLandPlaneText = 282, kCarrierPlaneText = 283;
constexpr u32 kPrestigeText = 51, kTurnText = 126, kVictoryText = 287;
constexpr u32 kAirTransportText = 222, kSeaTransportText = 223;
constexpr u32 kUnitTextSize = 128;  // the status line's own lines

constexpr i32 kChatUpButtonFrame = 36, kChatDownButtonFrame = 38;
constexpr i32 kChatButtonX = 315, kChatUpY = 5, kChatDownY = 41;
constexpr i32 kWeatherArtX = 587, kWeatherArtY = 7;
constexpr i32 kBigFlagX = 593, kBigFlagY = 18;
constexpr i32 kFuelFlagX = 15, kFuelFlagY = 18;
constexpr i32 kAmpArtX = 8, kAmpArtY = 8;
constexpr i32 kGaugeBackPlayer1 = 17, kGaugeBackOther = 18, kGaugeLowPlayer0 = 22, kGaugeLowOther = 19;
constexpr u32 kWeatherBoxWaitMs = 10, kFuelBoxWaitMs = 100;
constexpr i32 kStatusTextTop = 58, kStatusTextBottom = 66, kStatusRight = 639;
constexpr i32 kScreenCentreX = 320;
constexpr u8 kCursorNormal = 0, kCursorTransport = 4, kCursorSubTransport = 5;
constexpr i32 kStarCount = 5;
constexpr i32 kFullStarFrame = 5, kEmptyStarFrame = 0;
constexpr u8 kExperiencePerStarPart = 20;

// Gives an empty string for an index past the table or an entry that is null, so the result can go
// straight to a %s.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

// The range test also covers callers that index by gCurrentPlayer after a true answer, as
// DrawStatusPanel does with gPrestige.
bool IsHumanOnTurnYN() { return gCurrentPlayer < kPlayerCount && gPlayers[gCurrentPlayer].computer == 0; }

// The size of a command-centre frame, measured once per panel.
struct PanelSizeRec {
  // A negative width marks a size not measured yet; each panel function keeps its own static
  // record.
  i32 w = -1, h = -1;
};
void DrawPanelFrame(const PanelPlaceRec& place, PanelSizeRec* size) {
  if (size->w < 0) {
    // The width comes in the high 16 bits and the height in the low 16: 0x00F00038 would mean 240
    // by 56.
    const u32 packed = GetShapeSize(gCommandCenterShapes, place.frame);
    size->w = static_cast<i32>(packed >> 16);
    size->h = static_cast<i32>(packed & 0xFFFF);
  }
  DrawShape(&gScreenView, gCommandCenterShapes, place.frame, place.x, place.y, __LINE__, kModule);
}
// Needs a size that DrawPanelFrame has already filled; the initial -1 values would make a
// rectangle that ends before it starts.
void CopyPanel(const PanelPlaceRec& place, const PanelSizeRec& size) {
  OffscreenToPrimary(place.x, place.y, place.x + size.w, place.y + size.h);
}

// Left-aligned text in a box as wide as the text.
void ShowLine(const char* text, i32 x, i32 y0, i32 y1, u8 colour) {
  ShowTextInRect(text, x, y0, x + GetTextWidth(text), y1, 0, colour);
}

// Appends to a bounded buffer; what does not fit is cut.
void Append(char* out, std::size_t size, const char* fmt, auto... args) {
  // The buffer must already hold a terminated string, since writing starts at its end. With size
  // 128 and 120 characters used, 8 bytes remain: 7 characters and the terminator.
  const std::size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  std::snprintf(out + used, size - used, fmt, args...);
}

const char* ClassName(u8 unitClass) {
  // The class is a file byte: no name past the table.
  return unitClass < kClassNameCapacity && static_cast<i32>(unitClass) < gClassNameCount ? gClassNames[unitClass] : "";
}

void DrawUnitPanelLines(const UnitRec* unit, const UnitPanelLayoutRec& layout, u8 colour) {
  if (GetCurEquip(unit) == nullptr) return;
  DrawShape(&gScreenView, gButtonShapes, GetPlayerColor(unit->owner), layout.markerX, layout.markerY, __LINE__, kModule);
  char lines[kUnitPanelLines][kUnitPanelLineSize];
  FormUnitPanelLines(unit, lines);
  for (u32 n = 0; n < kUnitPanelLines; ++n) {
    const i32 top = kLineHeight * static_cast<i32>(n + 1);
    ShowLine(lines[n], layout.textX, top, top + kLineHeight, colour);
  }
  DrawExperienceStarsColumn(unit, layout.starsX, layout.starsY);
}

// Paints five empty stars first, then full ones over the first experienceLevel of them, then a
// partly filled one on the next. Level 2 with experience 45 gives two full stars, frame 45 / 20 =
// 2 on the third, and two empty ones.
void DrawStarsAlong(const UnitRec* unit, i32 x, i32 y, bool column) {
  if (unit == nullptr) return;
  // The width of a star is the step in both directions, so a column is spaced like a row.
  const i32 step = GetShapeWidth(gExperienceStarShapes, 1);
  auto at = [&](i32 i, i32* px, i32* py) {
    *px = column ? x : x + i * step;
    *py = column ? y + i * step : y;
  };
  i32 px = 0, py = 0;
  for (i32 i = 0; i < kStarCount; ++i) {
    at(i, &px, &py);
    DrawShape(&gScreenView, gExperienceStarShapes, kEmptyStarFrame, px, py, __LINE__, kModule);
  }
  const i32 level = std::min<i32>(unit->experienceLevel, kStarCount);
  for (i32 i = 0; i < level; ++i) {
    at(i, &px, &py);
    DrawShape(&gScreenView, gExperienceStarShapes, kFullStarFrame, px, py, __LINE__, kModule);
  }
  const i32 part = unit->experience / kExperiencePerStarPart;
  // Frames 1 to 4 are the partial stars, so experience below 20 adds none, nor does 100 or more.
  // At level 5 there is no star left to fill.
  if (level < kStarCount && part >= 1 && part <= 4) {
    at(level, &px, &py);
    DrawShape(&gScreenView, gExperienceStarShapes, part, px, py, __LINE__, kModule);
  }
}

// The cursor over the hovered hex: the transport cursors where only a transport reaches.
void UpdateHoverCursor(const UnitRec* unit, u16 col, u16 row) {
  const HexRec* hex = GetHex(col, row);
  // Highlights are kept per player, hence the range test before gCurrentPlayer is used as an
  // index.
  const bool transportOnly = gCurrentPlayer < kPlayerCount && hex->highlight[gCurrentPlayer] == kHighlightTransport;
  if (gDebarkMode == 0 && transportOnly) {
    const EquipRec* equip = GetCurEquip(unit);
    SetMouseCursor(equip != nullptr && equip->unitClass == kClassSubmarine ? kCursorSubTransport : kCursorTransport);
  } else if (gCursorFrame != kCursorNormal && gPurchasedUnit == nullptr) {
    // Also reached in debark mode over a transport-only hex. While gPurchasedUnit is set the
    // cursor is left alone.
    SetMouseCursor(kCursorNormal);
  }
}

// The fuel gauge for a move to the hovered hex, from the cell of the move grid in the unit's
// layer; a hex the range does not reach leaves the gauge as it was.
void UpdateFuelGauge(const UnitRec* unit, u16 col, u16 row) {
  if (col >= kMaxMapSize || row >= kMaxMapSize) return;
  // The grid keeps two layers per hex; a mounted unit's range is read from layer 1, any other
  // mode's from layer 0.
  const u32 layer = unit->mode == kModeMounted ? 1 : 0;
  // The unit's own hex is skipped as well, so the gauge keeps the value of the last reachable hex
  // hovered.
  if ((gMoveGrid[col][row].layer[layer].word & (kMoveUnreached | kMoveOwnUnit)) != 0) return;
  const EquipRec* equip = GetCurEquip(unit);
  u8 left = 0;
  u8 needed = 0;
  // The order matters: equip is tested before its maxFuel is read, and EstimatePlaneFuel runs last
  // because left and needed are used only when it succeeds.
  if (gSupplyRuleOn == 0 || equip == nullptr || equip->maxFuel == 0 || !EstimatePlaneFuel(unit, col, row, &left, &needed)) {
    gFuelGaugeLevel = kNoFuelGauge;
    gFuelLowYN = 0;
    return;
  }
  gFuelGaugeLevel = FuelGaugeLevel(left, equip->maxFuel);
  gFuelLowYN = left < needed ? 1 : 0;
}

}  // namespace

void FormUnitPanelLines(const UnitRec* unit, char lines[kUnitPanelLines][kUnitPanelLineSize]) {
  // Blanking the lines first gives the caller four valid empty strings when the unit has no
  // equipment, and gives Append a terminated string to extend.
  for (u32 n = 0; n < kUnitPanelLines; ++n) lines[n][0] = '\0';
  const EquipRec* equip = GetCurEquip(unit);
  if (equip == nullptr) return;
  // The name is padded to at least ten characters; a longer one is cut only by the line size.
  std::snprintf(lines[0], kUnitPanelLineSize, "%-10s", unit->name);
  CopyText(lines[1], kUnitPanelLineSize, ClassName(equip->unitClass));
  // Fuel and ammunition share one line built in two steps, so equipment without fuel shows its
  // ammunition at the start of the line.
  if (equip->medium != kMediumNoFuel) Append(lines[2], kUnitPanelLineSize, "%s %d ", Text(kFuelText), unit->fuel);
  Append(lines[2], kUnitPanelLineSize, "%s %d", Text(kAmmoText), unit->ammo);
  if (IsPlaneYN(unit)) {
    CopyText(lines[3], kUnitPanelLineSize, Text(equip->transportable == 0 ? kLandPlaneText : kCarrierPlaneText));
  } else if (IsShipYN(unit)) {
    std::snprintf(lines[3], kUnitPanelLineSize, "%-10s", equip->name != nullptr ? equip->name : "");
  } else {
    std::snprintf(lines[3], kUnitPanelLineSize, "%s %d", Text(kEntrenchText), unit->entrench);
  }
}

// The division rounds down, so 17 comes only from a full tank or from equipment without fuel: with
// maxFuel 60, 59 left gives 1003 / 60 = 16 and 30 left gives 510 / 60 = 8.
u8 FuelGaugeLevel(u32 left, u32 maxFuel) {
  if (maxFuel == 0) return kNoFuelGauge;
  // Fuel is a file byte and may exceed the tank: hold the gauge at full.
  return static_cast<u8>(std::min<u32>(left * kNoFuelGauge / maxFuel, kNoFuelGauge));
}

void DrawExperienceStarsColumn(const UnitRec* unit, i32 x, i32 y) { DrawStarsAlong(unit, x, y, true); }
void DrawExperienceStarsRow(const UnitRec* unit, i32 x, i32 y) { DrawStarsAlong(unit, x, y, false); }

void DrawSelectedUnitPanel(ElementRec* mapElement) {
  static PanelSizeRec size;
  DrawPanelFrame(kSelectedPanelPlace, &size);
  // With no unit selected, or while terrain is shown, the panel's space goes to the recent chat
  // lines of a network game. The callback may be null, so it is tested before the call.
  if (gSelectedUnit == nullptr || gShowTerrainOn != 0) {
    if (gNetworkGame != 0 && gNetCalls.drawRecentChatLines != nullptr) gNetCalls.drawRecentChatLines();
  } else {
    // Under gSunOutYN the text turns dark except for player 1. The hover panel and the status line
    // exempt other sets of players, so the three tests can't be merged.
    const u8 colour = gSunOutYN == 1 && gCurrentPlayer != 1 ? kDarkText : kBrightText;
    DrawUnitPanelLines(gSelectedUnit, kSelectedLayout, colour);
    u16 col = 0, row = 0;
    // The cursor and the gauge change only while the mouse is over a hex; elsewhere both keep
    // their last state. DrawFuelBox shows the gauge computed here, so drawn before this function
    // it would show the previous hex's value.
    if (GetHexUnderMouse(&mapElement->view, &col, &row)) {
      UpdateHoverCursor(gSelectedUnit, col, row);
      UpdateFuelGauge(gSelectedUnit, col, row);
    }
  }
  CopyPanel(kSelectedPanelPlace, size);
}

void DrawHoverUnitPanel() {
  static PanelSizeRec size;
  DrawPanelFrame(kHoverPanelPlace, &size);
  // The visibility test keeps the name, fuel and ammunition of a unit hidden from the viewer off
  // the panel.
  if (gHoverUnit != nullptr && gShowTerrainOn == 0 && IsUnitShownToViewerYN(gHoverUnit)) {
    // The side shown is the player on turn; a replay file playing shows the viewer's (replays).
    const u8 side = gCurrentPlayer;
    const u8 colour = gSunOutYN == 1 && side != 1 && side != 2 ? kDarkText : kBrightText;
    DrawUnitPanelLines(gHoverUnit, kHoverLayout, colour);
  }
  CopyPanel(kHoverPanelPlace, size);
}

void DrawNetworkPanel() {
  static PanelSizeRec size;
  DrawPanelFrame(kNetworkPanelPlace, &size);
  // The frame is drawn in any game, but the two scroll buttons only in a network game.
  if (gNetworkGame != 0) {
    DrawShape(&gScreenView, gButtonShapes, kChatUpButtonFrame, kChatButtonX, kChatUpY, __LINE__, kModule);
    DrawShape(&gScreenView, gButtonShapes, kChatDownButtonFrame, kChatButtonX, kChatDownY, __LINE__, kModule);
  }
  CopyPanel(kNetworkPanelPlace, size);
}

void DrawWeatherBox() {
  static PanelSizeRec size;
  // After a timeout the frame goes into the view only: nothing is copied to the primary surface
  // and the mutex is not released. DrawFuelBox differs, copying its bare frame even without the
  // lock.
  if (WaitForSingleObject(gDrawWeatherBoxMutex, kWeatherBoxWaitMs) != WAIT_OBJECT_0) {
    DrawPanelFrame(kWeatherBoxPlace, &size);
    return;
  }
  DrawPanelFrame(kWeatherBoxPlace, &size);
  // The attack preview takes the box over: the weather art gives way to the flag of the hovered
  // unit's nation, or to the bare frame when that unit belongs to the player on turn. A true value
  // also guarantees that gHoverUnit is not null.
  const bool popupShown = gHoverUnit != nullptr && gAttackPreviewShown != 0;
  // The weather art is loaded at a player's turn start; until then its buffer holds nothing.
  if (!popupShown && IsHumanOnTurnYN() && gWeatherShapes != nullptr && gWeatherAnimFrames > 0) {
    DrawShape(&gScreenView, gWeatherShapes, static_cast<i32>(gWeatherAnimFrame), kWeatherArtX, kWeatherArtY, __LINE__,
              kModule);
  } else if (popupShown && gHoverUnit->owner != gCurrentPlayer) {
    DrawShape(&gScreenView, gBigFlagShapes, gHoverUnit->nation, kBigFlagX, kBigFlagY, __LINE__, kModule);
  }
  CopyPanel(kWeatherBoxPlace, size);
  ReleaseMutex(gDrawWeatherBoxMutex);
}

void DrawFuelBox() {
  static PanelSizeRec size;
  const bool locked = WaitForSingleObject(gDrawFuelBoxMutex, kFuelBoxWaitMs) == WAIT_OBJECT_0;
  DrawPanelFrame(kFuelBoxPlace, &size);
  if (locked) {
    // A selected plane shows its gauge only below level 17. At 17, and for other units, the
    // nation's flag is drawn instead, and with no unit selected the animation runs on a human's
    // turn.
    if (gSelectedUnit != nullptr && IsPlaneYN(gSelectedUnit) && gFuelGaugeLevel < kNoFuelGauge) {
      DrawShape(&gScreenView, gFuelBoxShapes, gCurrentPlayer == 1 ? kGaugeBackPlayer1 : kGaugeBackOther, 0, 0, __LINE__,
                kModule);
      // The level serves directly as the frame number. Frame 17 is a gauge background, so the test
      // for a level below kNoFuelGauge must stay. The background goes first and the low-fuel frame
      // last because each is painted over the one before.
      DrawShape(&gScreenView, gFuelBoxShapes, gFuelGaugeLevel, 0, 0, __LINE__, kModule);
      if (gFuelLowYN != 0) {
        DrawShape(&gScreenView, gFuelBoxShapes, gCurrentPlayer == 0 ? kGaugeLowPlayer0 : kGaugeLowOther, 0, 0, __LINE__,
                  kModule);
      }
    } else if (gSelectedUnit != nullptr) {
      DrawShape(&gScreenView, gBigFlagShapes, gSelectedUnit->nation, kFuelFlagX, kFuelFlagY, __LINE__, kModule);
    } else if (gAmpShapes != nullptr && gAmpAnimFrame < gAmpAnimFrameCount && IsHumanOnTurnYN()) {
      DrawShape(&gScreenView, gAmpShapes, static_cast<i32>(gAmpAnimFrame), kAmpArtX, kAmpArtY, __LINE__, kModule);
    }
  }
  CopyPanel(kFuelBoxPlace, size);
  if (locked) ReleaseMutex(gDrawFuelBoxMutex);
}

void FormHexDescription(u16 col, u16 row, char* out, std::size_t size) {
  // Append looks for the end of the string, so the buffer must be terminated before the first
  // call; size must therefore be at least 1.
  out[0] = '\0';
  const HexRec* hex = GetHex(col, row);
  // A hex without a place name is described by its terrain. A name or terrain index past its table
  // adds nothing, and the description goes on with the next part.
  if (hex->name == kNoPlaceName) {
    if (hex->terrain < gTerrainNameCount) Append(out, size, "%s, ", gTerrainNames[hex->terrain]);
  } else if (hex->name < gPlaceNameCount) {
    const char* name = GetPlaceName(hex->name);
    if (name != nullptr && name[0] != '\0') Append(out, size, "%s  ", name);
  }
  // The stored value counts in tens: a victoryValue of 5 is shown as 50.
  if (hex->victoryValue != 0) Append(out, size, "(%d %s) ", 10 * hex->victoryValue, Text(kVictoryText));
  // The transports listed are those of the player on turn, whoever owns the hex; a player number
  // out of range falls back to player 0.
  const u32 player = gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0;
  if (hex->terrain == kTerrainAirfield || hex->terrain == kTerrainAirbase) {
    Append(out, size, "%d %s ", gScenario.airTransports[player], Text(kAirTransportText));
  } else if (hex->terrain == kTerrainPort || hex->terrain == kTerrainPort2) {
    Append(out, size, "%d %s ", gScenario.seaTransports[player], Text(kSeaTransportText));
  }
  Append(out, size, " (%d,%d) ", col, row);
  if (hex->nation != kNoNation && static_cast<i32>(hex->nation) < gBigNationNameCount &&
      gBigNationNames[hex->nation] != nullptr) {
    Append(out, size, "%s", gBigNationNames[hex->nation]);
  }
}

void DrawStatusPanel(ElementRec* mapElement) {
  static PanelSizeRec size;
  DrawPanelFrame(kStatusPanelPlace, &size);
  // Typed text takes over the whole line, and the early return leaves gHotText as it was. While
  // gDlgInScreen is current only the frame is drawn here.
  if (IsGameModeYN(kModeTextEntry)) {
    if (gCurrentScreen != gDlgInScreen) {
      const i32 x = (kScreenWidth - gInputPixelWidth) / 2;
      DrawTextInRect(gInputText, x, kStatusPanelPlace.y, x + gInputPixelWidth, kStatusTextBottom, 0, gDialogTextColor);
      // The underscore is aligned to the right end of the input's width and marks where typing
      // goes on.
      const i32 underscore = GetTextWidth("_");
      DrawTextInRect("_", x + gInputPixelWidth - underscore, kStatusPanelPlace.y, x + gInputPixelWidth,
                     kStatusTextBottom, 0, gDialogTextColor);
    }
    CopyPanel(kStatusPanelPlace, size);
    return;
  }
  u16 col = 0, row = 0;
  if (GetHexUnderMouse(&mapElement->view, &col, &row)) {
    // A hovered hex replaces even a held text; gStatusTextHeld only keeps the text from being
    // cleared once the mouse is off the map.
    FormHexDescription(col, row, gHotText, sizeof gHotText);
  } else if (gStatusTextHeld == 0) {
    gHotText[0] = '\0';
  }
  const u8 colour = gSunOutYN == 1 && gCurrentPlayer > 2 ? kDarkText : kBrightText;
  const i32 width = GetTextWidth(gHotText);
  // The + 1 makes up for the halves rounding down: a width of 51 runs from 295 to 346, where
  // without it the box would be one pixel short.
  DrawTextInRect(gHotText, kScreenCentreX - width / 2, kStatusTextTop, kScreenCentreX + width / 2 + 1, kStatusTextBottom,
                 0, colour);
  char line[kUnitTextSize];
  if (IsHumanOnTurnYN()) {
    std::snprintf(line, sizeof line, "%s %d", Text(kPrestigeText), gPrestige[gCurrentPlayer]);
    DrawTextInRect(line, 0, kStatusTextTop, GetTextWidth(line), kStatusTextBottom, 0, colour);
  }
  // gGameTurn counts from 0, so the first turn of a 20-turn scenario reads 1 (20).
  std::snprintf(line, sizeof line, "%s %d (%d)", Text(kTurnText), gGameTurn + 1, gScenario.turns);
  const i32 turnWidth = GetTextWidth(line);
  DrawTextInRect(line, kStatusRight - turnWidth, kStatusTextTop, kStatusRight, kStatusTextBottom, 0, colour);
  CopyPanel(kStatusPanelPlace, size);
}
