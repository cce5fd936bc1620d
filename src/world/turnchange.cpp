/*
 * Shows the picture and facts between two player turns, takes the hot-seat password there, and
 * holds the end-of-scenario picture and the network wait cursor. BeginPlayerTurn loads the
 * picture, switches to the screen and then waits on gTurnScreenClicked, which TurnScreenClick sets
 * once the turn may go on. A failed password sets gTurnScreenQuit as well, and the waiting turn
 * start then leaves for the main menu. The picture uses a palette of its own, so dropping it also
 * brings the day palette back.
 */
#include "world/turnchange.h"

#include <cstdio>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dice.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "net/netplay_state.h"
#include "platform/system.h"
#include "screens/gamescreen_state.h"
#include "world/hotseat.h"
#include "world/netturn.h"
#include "world/playback.h"
#include "world/replay.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

u8 gHotSeatOn;                                                          // hot-seat game
char gHotSeatPasswords[kHotSeatPasswordCount][kHotSeatPasswordSize];    // players 0 and 1
ElementRec* gTurnArtScreen = nullptr;  // turn-change screen
u32 gTurnArtScreenCount = 0;
ElementRec* gEndGameScreen = nullptr;  // end-of-scenario screen
u32 gEndGameScreenCount = 0;
u8* gTurnArtBuffer = nullptr;          // turn picture
u8* gEndGameArt = nullptr;             // end picture
u8 gHotSeatPasswordAsked = 0;          // the password box is up
u8 gTurnForecast = 0;                  // forecast shown on the turn screen
u32 gSavedFogOfWar = 0;                // fog setting kept while the finished map is shown

namespace {

constexpr const char* kModule = "turnchange";
constexpr const char* kDayPalette = "day.pal";

// The darkened panel behind the turn facts.
constexpr i32 kPanelLeft = 220, kPanelTop = 150, kPanelRight = 420, kPanelBottom = 360;
constexpr u8 kPanelShade = 0;
constexpr u8 kLineColour = 3;
constexpr i32 kLineHeight = 10;
constexpr i32 kCentred = 1;
constexpr i32 kNationY = 180, kTurnY = 230, kDateY = 248, kWeatherY = 266, kDayNightY = 284;
constexpr i32 kForecastHeadY = 302, kForecastY = 320, kNextDayNightY = 338;

constexpr u32 kPeerMovingText = 258;
constexpr i32 kPeerMovingY = 10;
constexpr u32 kTurnText = 126, kWeatherText = 128, kForecastHeadText = 129, kForecastText = 130;
constexpr u32 kPasswordPromptText[kHotSeatPasswordCount] = {104, 105};
constexpr u32 kWrongPasswordTitle = 73, kWrongPasswordText = 106;

constexpr u32 kDateTextSize = 151;  // 150 characters at most
constexpr u32 kLineSize = 256;
constexpr i32 kTurnArtKinds = 6;
// The scenario stores its year as an offset from this: 41 is shown as 1941.
constexpr u32 kBaseYear = 1900;

void DrawLine(const ElementRec* e, i32 y, const char* text) {
  DrawOutlinedText(text, e->x, y, e->x + e->w, y + kLineHeight, kCentred, kLineColour);
}

// Every second pixel of the panel in the shade colour, the pattern shifted on odd rows.
void DarkenPanel() {
  u8* pixels = gScreenBitmap.pixels;
  if (pixels == nullptr) return;
  // maxX is the index of the last column, so a row is one pixel longer.
  const i32 pitch = gScreenBitmap.maxX + 1;
  for (i32 row = kPanelTop; row < kPanelBottom; ++row) {
    // Row 150 starts at x 220 and row 151 at 221, which gives a checkerboard with half of the
    // picture showing through. The same pixels are hit each time, so a redraw makes the panel no
    // darker.
    for (i32 x = kPanelLeft + row % 2; x < kPanelRight; x += 2) pixels[row * pitch + x] = kPanelShade;
  }
}

// Latin-1 capitals, as the font draws them.
void UpperCaseLatin1(char* text) {
  for (; *text != '\0'; ++text) {
    // Compared unsigned: where char is signed, the accented letters would be negative and miss the
    // 0xE0 range.
    const u8 c = static_cast<u8>(*text);
    // 0xF7 is the division sign inside the range of small letters, and 0xFF has no capital in
    // Latin-1, so both stay. 0xE4 becomes 0xC4.
    const bool lower = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    if (lower) *text = static_cast<char>(c - 0x20);
  }
}

// An unknown player or nation, or a name not loaded, gives an empty string, so the result can go
// straight to a %s.
const char* NationOf(u32 player) {
  if (player >= kPlayerCount) return "";
  const u8 nation = gScenario.nations[0][player];
  return nation < kNationNameCapacity && gBigNationNames[nation] != nullptr ? gBigNationNames[nation] : "";
}

const char* WeatherName(u32 weather) {
  return weather < kWeatherNameCapacity && gWeatherNames[weather] != nullptr ? gWeatherNames[weather] : "";
}

const char* GroundName(u32 ground) { return ground < kGroundConditionCount ? gGroundConditionNames[ground] : ""; }

// Any non-zero night entry is night.
const char* DayNightOfTurn(u32 turn) {
  // Turns past the table count as day, the same rule BeginGameTurn uses for gSunOutYN, so the text
  // agrees with the light on the map.
  const bool night = turn < kMaxTurns && gScenario.night[turn] != 0;
  return gDayNightText[night ? 1 : 0];
}

void DrawTurnFacts(const ElementRec* e) {
  char line[kLineSize];
  std::snprintf(line, sizeof line, "%s", NationOf(gCurrentPlayer));
  UpperCaseLatin1(line);
  DrawLine(e, kNationY, line);
  // gGameTurn counts from 0: the first of 20 turns reads "1 (20)".
  std::snprintf(line, sizeof line, "%s %d (%d)", TempText(kTurnText), gGameTurn + 1, gScenario.turns);
  DrawLine(e, kTurnY, line);
  const SystemTimeRec date{static_cast<u16>(kBaseYear + gScenario.year), gScenario.month, gScenario.day};
  char dateText[kDateTextSize] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, dateText, sizeof dateText);
  DrawLine(e, kDateY, dateText);
  std::snprintf(line, sizeof line, "%s %s, %s", TempText(kWeatherText), WeatherName(gWeather),
                GroundName(gGroundCondition));
  DrawLine(e, kWeatherY, line);
  DrawLine(e, kDayNightY, DayNightOfTurn(gGameTurn));
  DrawLine(e, kForecastHeadY, TempText(kForecastHeadText));
  std::snprintf(line, sizeof line, "%s %s", TempText(kForecastText), WeatherName(gTurnForecast));
  DrawLine(e, kForecastY, line);
  // The last turn has no successor and repeats its own entry: with 20 turns, gGameTurn 19 stays
  // 19.
  const u32 next = gGameTurn + 1u < gScenario.turns ? gGameTurn + 1u : gGameTurn;
  DrawLine(e, kNextDayNightY, DayNightOfTurn(next));
}

// Loads a picture into a heap block of the file's size; null (logged) when it is missing, empty
// or not a shape file. Allocation and read failures are fatal.
u8* LoadPicture(const char* file, const char* allocFailure, const char* readFailure) {
  const i32 size = VlxGetFileSize(file);
  if (size <= 0) {
    DebugPrint("\n");
    DebugPrint("%s", file);
    DebugPrint("  is %d bytes long and I can't find it. \n", size);
    return nullptr;
  }
  auto* block = static_cast<u8*>(MemAlloc(static_cast<u32>(size), __LINE__, kModule));
  if (block == nullptr) FatalError("%s", allocFailure);
  if (LoadDataFile(file, block, static_cast<u32>(size), __LINE__, kModule) == nullptr) FatalError("%s", readFailure);
  // DrawShape gets only the pointer and no size, so the contents must be checked against the
  // file's length here.
  if (!IsShapeFileValidYN(block, static_cast<u32>(size))) {
    DebugPrint("%s is not a shape file.\n", file);
    Freemem(block, __LINE__, kModule);
    return nullptr;
  }
  return block;
}

// Takes the pointer by reference and clears it, so a second call does nothing and TurnScreenDraw
// can test for null.
void FreePicture(u8*& block) {
  if (block != nullptr) Freemem(block, __LINE__, kModule);
  block = nullptr;
}

void EnterGameScreen() {
  // Both forms use the same element array and differ only in how many elements are active. On the
  // way out of the turn screen, gSideBarsOn is still the earlier setting; ApplySideBarChoice runs
  // after the wait.
  switchToScreen(gMainGameScreen, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
}

// Asks the player on turn for the side's password; false when it does not open the entry.
bool AskHotSeatPassword() {
  const u32 player = gCurrentPlayer;
  if (player >= kHotSeatPasswordCount) return true;  // only players 0 and 1 have passwords
  auto* typed = static_cast<char*>(DlgIn(TempText(kPasswordPromptText[player]), kDlgInText | kDlgInMasked, nullptr));
  char line[kHotSeatPasswordSize];
  UpperCasePassword(typed, line);
  // From here on only the local copy is needed, so the typed text does not linger in the shared
  // input buffer.
  WipePassword(gInputText, sizeof gInputText);
  gInputLength = 0;
  bool open = true;
  // In game turn 0 each side sets its password, so the entry is stored and the turn opens; from
  // game turn 1 on it must match the stored one.
  if (gGameTurn == 0) {
    StoreHotSeatPassword(gHotSeatPasswords[player], line);
  } else {
    open = HotSeatPasswordMatchesYN(gHotSeatPasswords[player], line);
  }
  WipePassword(line, sizeof line);
  return open;
}

void QuitOnWrongPassword() {
  // Set before the message box, so that a redraw behind it makes TurnScreenDraw return at once.
  gTurnScreenQuit = 1;
  ClearScreen();
  DlgOut(TempText(kWrongPasswordTitle), kDlgOutCentre, TempText(kWrongPasswordText));
  // BeginPlayerTurn starts the recording before it waits for the click, so it is already open and
  // must be closed here.
  if (gReplayFile != nullptr) EndReplayRecording();
  // Ends the wait loop although the game screen is never entered; BeginPlayerTurn then finds
  // gTurnScreenQuit, clears it and opens the main menu.
  gTurnScreenClicked = 1;
  FreeTurnArt();
}

}  // namespace

// One element covers the whole screen, so a click of either button anywhere goes on. Until this
// has run, gTurnArtScreen is null and BeginPlayerTurn skips the turn screen.
void DefineTurnScreen() {
  ElementRec* e = AllocateScreenBlock(kTurnScreenElements, 1, __LINE__, kModule);
  e[0].id = 0;
  e[0].w = kScreenWidth;
  e[0].h = kScreenHeight;
  e[0].placeMode = kPlaceAbsolute;
  e[0].noShape = 'Y';
  e[0].onDraw = &TurnScreenDraw;
  e[0].onLeftUp = &TurnScreenClick;
  e[0].onRightUp = &TurnScreenClick;
  gTurnArtScreen = e;
  gTurnArtScreenCount = 1;
}

i32 TurnScreenDraw(ElementRec* e) {
  // While the password box is up or the game is being left, a redraw would paint the turn facts
  // over the dialog.
  if (gTurnScreenQuit != 0 || gHotSeatPasswordAsked != 0 || e == nullptr) return 0;
  if (gTurnArtBuffer != nullptr) DrawShape(&gScreenView, gTurnArtBuffer, 0, 0, 0, __LINE__, kModule);
  DarkenPanel();
  OffscreenToPrimary(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
  if (gNetworkGame != 0 && !IsLocalSideToMoveYN())
    ShowTextInRect(gTempText[kPeerMovingText], e->x, kPeerMovingY, e->x + e->w, kPeerMovingY + kLineHeight, kCentred,
                   kLineColour);
  DrawTurnFacts(e);
  return 0;
}

// Called by the screen with its element, and by WaitForTurnScreenClick with null when the time is
// up or the peer has gone on. That difference lets the peer's step through while local clicks on
// the peer's turn are ignored.
i32 TurnScreenClick(ElementRec* element) {
  if (gNetworkGame != 0) {
    if (!IsLocalSideToMoveYN()) {
      // Only the side to move goes on; the peer's Next Screen calls here without an element.
      if (element != nullptr) return 0;
    } else {
      DebugPrint("Clicking to go on is player :%d(current player will be %d)\n", static_cast<int>(gLocalPlayer),
                 static_cast<int>(gCurrentPlayer));
      if (gNetCalls.sendNextScreen != nullptr) gNetCalls.sendNextScreen();
    }
  }
  // The timed call gets here too, so in a hot-seat game the password box comes up by itself after
  // the wait.
  if (gHotSeatOn != 0) {
    ClearScreen();
    // The dialog needs the day palette, as the turn picture's own colours are still set.
    LoadPalette(kDayPalette);
    gHotSeatPasswordAsked = 1;
    const bool open = AskHotSeatPassword();
    // Cleared on both paths, so the next game's turn picture draws again.
    gHotSeatPasswordAsked = 0;
    if (!open) {
      QuitOnWrongPassword();
      return 0;
    }
  }
  gTurnScreenClicked = 1;
  FreeTurnArt();
  EnterGameScreen();
  return 0;
}

void LoadTurnArt() {
  FreeTurnArt();
  const i32 kind = RollDice(1, kTurnArtKinds);
  const bool axis = gCurrentPlayer == 0;
  char picture[32];
  char palette[32];
  std::snprintf(picture, sizeof picture, axis ? "turn%02d_j.shp" : "turn%02d_u.shp", kind);
  std::snprintf(palette, sizeof palette, axis ? "turn%02dj.pal" : "turn%02du.pal", kind);
  gTurnArtBuffer = LoadPicture(picture, "Unable to alloc turn art buffer.\n", "Unable to read gTurnArtBuffer shapes.\n");
  if (gTurnArtBuffer == nullptr) return;
  ClearScreen();
  LoadPalette(palette);
}

// Clears the screen and resets the palette even when no picture was loaded, so call it before the
// next screen is drawn, not after.
void FreeTurnArt() {
  FreePicture(gTurnArtBuffer);
  ClearScreen();
  LoadPalette(kDayPalette);
}

void LoadEndGameArt() {
  FreeEndGameArt();
  // Every outcome other than a win by player 0 takes the second picture, kWinnerNone included.
  const char* file = gWinner == 0 ? "scenendj.shp" : "scenendu.shp";
  gEndGameArt = LoadPicture(file, "Unable to alloc end game art buffer.\n", "Unable to read gEndGameArt shapes.\n");
}

void FreeEndGameArt() { FreePicture(gEndGameArt); }

// Prefers the lowest active human; failing that, the highest-numbered human who is present but no
// longer active, and 0xFF when there is none. With player 0 a computer, player 1 a beaten human
// and player 2 absent, the result is 1.
u8 FindFirstHumanPlayer() {
  u8 lastPresent = 0xFF;
  for (u8 p = 0; p < kPlayerCount; ++p) {
    if (gPlayers[p].computer != 0) continue;
    if (gPlayers[p].state == kPlayerActive) return p;
    if (gPlayers[p].state != kPlayerAbsent) lastPresent = p;
  }
  return lastPresent;
}

void ShowNetWaitCursor() {
  gNetWaiting = 1;
  SetMouseCursor(kNetWaitCursorFrame);
  // While the mouse is being drawn elsewhere only the state is changed, and the immediate redraw
  // is left out.
  if (gMouseDrawBusy == 0) UpdateMouseCursor(1);
}

void HideNetWaitCursor() {
  gNetWaiting = 0;
  if (gMouseDrawBusy == 0) UpdateMouseCursor(1);
}
