/*
 * Runs one dialog that lists, loads and saves maps, scenarios and saved games. OpenLoadSaveScreen
 * records the pattern, the mode and the two screens to go to; drawing the background then refills
 * the file list that the rows show. A picked name goes through FormListedPath, a typed one through
 * FormTypedPath, and LoadThroughScreen or SaveThroughScreen does the work and changes screen. The
 * global flags gSaveGame, gPlaceNamesInFile and gLoadCustomScenario carry choices between these
 * steps, and the click handlers clear them after an attempt. DefineLoadSaveScreen must have run
 * first, with the shapes it measures loaded.
 */
#include "frontend/loadsave.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editors/scenedit_state.h"
#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/fieldedit.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/yesno.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/startplay.h"
#include "screens/deploy_state.h"
#include "screens/placement.h"
#include "screens/purchase.h"
#include "frontend/pickscen_state.h"
#include "platform/files.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "world/fileflags.h"
#include "world/mapfile.h"
#include "world/playback.h"
#include "world/replay.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turnchange.h"

// Also selects the kind of file: exactly "*.map" means maps in the MAPS folder, while other
// patterns mean the SAVE folder.
char gLoadSavePattern[kLoadSavePatternSize] = "*.sv?";
u8 gLoadSaveMode = kLoadMode;
ElementRec* gLoadSaveOkScreen = nullptr;
u32 gLoadSaveOkCount = 0;
ElementRec* gLoadSaveCancelScreen = nullptr;
u32 gLoadSaveCancelCount = 0;
// Names are stored in upper case, and the row code relies on that when it looks for ".SVE".
char gFileListNames[kFileListSlots][kFileListNameSize] = {};
i32 gFileListCount = 0;
i32 gFileListTop = 0;
i32 gFileListSelection = -1;
ElementRec* gLoadSaveScreen = nullptr;
u32 gLoadSaveScreenCount = 0;

namespace {

constexpr const char kModule[] = "loadsave";
constexpr u8 kYes = 'Y';
constexpr const char kMapPattern[] = "*.map";

// Frames of loadsave.shp and buttons.shp.
constexpr i32 kBackgroundFrame = 0, kHotTextBoxFrame = 1, kListFrame = 2, kNameFieldFrame = 3;
constexpr i32 kLineUpFrame = 36, kLineDownFrame = 38, kPageUpFrame = 58, kPageDownFrame = 60;
constexpr u32 kButtonUp = 31;
constexpr i32 kHotSeatBoxFrame = 13;  // of preferen.shp

// Element ids.
constexpr i16 kCancelId = 1, kOkId = 2, kHotTextId = 3, kListId = 4, kNameFieldId = 5, kFirstRowId = 6;
constexpr i16 kPageUpId = 31, kPageDownId = 32, kLineUpId = 33, kLineDownId = 34;
constexpr i16 kHotSeatOffId = 35, kHotSeatOnId = 36;
constexpr i32 kRows = 24, kRowsPerColumn = 12;

// Scroll values.
constexpr u32 kLineDown = 0, kLineUp = 1, kPageDown = 1434, kPageUp = 1435;
constexpr i32 kPageStep = 8;

// Colours.
constexpr i32 kShadowColour = 0, kTextColour = 3, kSelectedColour = 40, kHotSeatColour = 105;

// Temp texts.
constexpr u32 kBackText = 21, kUnavailableTitle = 59, kWriteFailedText = 68, kScrollDownText = 123;
constexpr u32 kScrollUpText = 124, kCannotReadText = 230, kSavedText = 231;
constexpr u32 kLoadText = 232, kSaveText = 233, kListText = 234, kNameFieldText = 235, kPageUpText = 236;
constexpr u32 kPageDownText = 237, kReplaceText = 238, kOnePlayerText = 298, kTwoPlayersText = 299;

// Set once by DefineLoadSaveScreen before its first Place call, since Place adds these to its
// offsets.
i32 gPanelX = 0, gPanelY = 0;  // the panel's top-left corner

// An index out of range or an unloaded text gives an empty string, so callers can pass the result
// on without a null check.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

bool IsMapPatternYN() { return std::strcmp(gLoadSavePattern, kMapPattern) == 0; }

// The null test keeps an unset OK screen from matching a game screen that has not been built.
bool IsGameScreenYN(const ElementRec* screen) { return screen != nullptr && screen == gMainGameScreen; }

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 may be.
void UpperCase(char* text) {
  for (char* c = text; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

// Returns a pointer into the given path, not a copy; a path without a backslash is returned whole.
const char* FileNameOf(const char* path) {
  const char* cut = std::strrchr(path, '\\');
  return cut != nullptr ? cut + 1 : path;
}

// The format must take three strings: install folder, name and extension. snprintf returns the
// length it needed, so a result that does not fit gives false and a cut-off path is not used.
bool FormPath(char* out, std::size_t size, const char* format, const char* name, const char* extension = "") {
  const int n = std::snprintf(out, size, format, gInstallPath, name, extension);
  return n > 0 && static_cast<std::size_t>(n) < size;
}

// "In handlesavegame" and friends: the flags of one load or save.
void ClearFileFlags() {
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  gLoadCustomScenario = 0;
}

// In debug mode the flag is left as it was.
void NamesInFileForThisScreen() {
  if (gDebugMode == 0) gPlaceNamesInFile = 1;
}

void ShowCannotRead() { DlgOut(Text(kUnavailableTitle), kDlgOutCentre, Text(kCannotReadText)); }

void ShowCannotWrite() { DlgOut(Text(kUnavailableTitle), kDlgOutCentre, Text(kWriteFailedText)); }

// Stays on the current screen when no OK screen was given.
void SwitchToOkScreen() {
  // The game screen's form may have changed on the way (a turn start toggles the side bars).
  if (IsGameScreenYN(gLoadSaveOkScreen))
    switchToScreen(gMainGameScreen, MainGameScreenCount());
  else if (gLoadSaveOkScreen != nullptr)
    switchToScreen(gLoadSaveOkScreen, gLoadSaveOkCount);
}

// A saved game is resumed on the game screen; list loads read the tile sets here, typed loads
// already have.
void ResumeLoadedGame(bool listed) {
  if (listed) LoadMapTileSets();
  LoadCommandCenterShapes();
  LoadWeatherShapes();
  if (listed) LoadRandomAmpShapes();
  StartGameplayMusic();
  if (gWeatherAnimOn != 0) LoadRandomAmpShapes();
  // A hot-seat game was saved at the hand-over: the next side's turn begins, with its password.
  if (gHotSeatOn != 0 && BeginPlayerTurn() == 0) return;
  if (!listed) DebugPrint("From loading, going into gMainGameScreen..\n");
  // The shapes loaded above are in place before the game screen takes over, and the end conditions
  // are checked only after the switch. If the hot-seat turn does not begin, neither happens.
  switchToScreen(gMainGameScreen, MainGameScreenCount());
  if (gWeatherAnimOn != 0) {
    gWeatherBoxAnimOn = 1;
    gFuelBoxAnimOn = 1;
  }
  CheckEndConditions(true);
}

// Chooses what follows a load by the OK screen the caller gave. The custom-scenario flag matters
// only when that screen is none of the game, scenario creation or deploy screens, and it then
// sends the player to the options instead of the OK screen.
void AfterLoad(bool listed) {
  if (IsGameScreenYN(gLoadSaveOkScreen)) {
    ResumeLoadedGame(listed);
    return;
  }
  if (gCreateScenScreen != nullptr && gLoadSaveOkScreen == gCreateScenScreen) {
    SetUpLoadedScenario();
    SwitchToOkScreen();
    return;
  }
  // The scenario editor's loads join with its screen.
  if (gDeployScreen != nullptr && gLoadSaveOkScreen == gDeployScreen) {
    SetUpLoadedScenario();
    // The loaded file has replaced the units, so the list of undeployed ones is made anew before
    // its screen appears.
    RebuildUndeployedList();
    SwitchToOkScreen();
    return;
  }
  if (gLoadCustomScenario == 0) {
    SwitchToOkScreen();
    return;
  }
  SetUpLoadedScenario();
  switchToScreen(gOptionScreen, gOptionScreenCount);
}

// Loads the file at path by the pattern; false (the player told) when it cannot be read.
bool LoadThroughScreen(const char* path, bool listed) {
  // Outside a custom-scenario load the file is read as a saved game. During one, gSaveGame keeps
  // the value it already has, which FormTypedPath may have set.
  if (gLoadCustomScenario == 0) gSaveGame = 1;
  NamesInFileForThisScreen();
  if (IsMapPatternYN()) {
    if (!listed) DebugPrint("I'm trying to load a map: ..%s\n", path);
    const bool loaded = LoadMapFile(path) == 1;
    // Cleared before the result is looked at, so a failed map load does not leave it set.
    gPlaceNamesInFile = 0;
    if (!loaded) {
      ShowCannotRead();
      return false;
    }
    LoadMapTileSets();
    SwitchToOkScreen();
    return true;
  }
  // The load rewrites the replay files, so the one being recorded is finished first.
  if (gReplayFile != nullptr) EndReplayRecording();
  // Only a return of 1 counts as success. On failure the dialog stays open, and gSaveGame is left
  // for the click handler's ClearFileFlags.
  if (LoadScenarioFile(path) != 1) {
    gPlaceNamesInFile = 0;
    ShowCannotRead();
    return false;
  }
  if (!listed) DebugPrint("Trying to load a scenario or save game...%s...\ngSaveGame is %u\n", path, gSaveGame);
  // Cleared only after the debug line above has printed it, and before AfterLoad moves on to other
  // screens.
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  if (!listed) {
    LoadMapTileSets();
    DebugPrint("I loaded scenario tile files..\n");
  }
  AfterLoad(listed);
  return true;
}

// Writes the file at path (upper case); goes on to the OK screen only when it was written.
void SaveThroughScreen(const char* path) {
  // A refusal returns before the folder or any flag is touched, leaving the player in the dialog.
  if (!ConfirmOverwriteYN(path)) return;
  EnsureSaveFolder();
  NamesInFileForThisScreen();
  const bool saved = SaveScenarioFile(path) == 1;
  gPlaceNamesInFile = 0;
  gSaveGame = 0;
  if (!saved) return;  // the writer has told the player; the game is still in hand here
  char title[kFileListNameSize * 2];
  // The title shows the bare name: for a path ending in SAVE\GAME1.SVG the player sees GAME1.SVG.
  CopyText(title, FileNameOf(path));
  UpperCase(title);
  DlgOut(title, kDlgOutCentre, Text(kSavedText));
  SwitchToOkScreen();
}

// Draws the hot text box directly, so hovering need not redraw the whole dialog.
void RedrawHotText() {
  const i16 at = FindElementById(kHotTextId, gLoadSaveScreen, gLoadSaveScreenCount);
  if (at >= 0) LoadSaveScreenDrawHotText(&gLoadSaveScreen[at]);
}

// The OK button has no entry because its text depends on mode and selection; LoadSaveScreenHover
// composes it. Null means the element has no text.
const char* HotTextOf(i16 id) {
  switch (id) {
    case kCancelId: return Text(kBackText);
    case kListId: return Text(kListText);
    case kNameFieldId: return Text(kNameFieldText);
    case kPageUpId: return Text(kPageUpText);
    case kPageDownId: return Text(kPageDownText);
    case kLineUpId: return Text(kScrollUpText);
    case kLineDownId: return Text(kScrollDownText);
    case kHotSeatOffId: return Text(kOnePlayerText);
    case kHotSeatOnId: return Text(kTwoPlayersText);
    default: return nullptr;
  }
}

// Gives an element its id and its box relative to the panel, with shape and fill switched off. It
// returns the element so that callers can chain an exception, such as the background's noFill or a
// draw handler. Positions are narrowed to 16 bits.
ElementRec& Place(ElementRec& e, i16 id, i32 dx, i32 dy, i32 w, i32 h) {
  e.id = id;
  e.x = static_cast<i16>(gPanelX + dx);
  e.y = static_cast<i16>(gPanelY + dy);
  e.w = static_cast<i16>(w);
  e.h = static_cast<i16>(h);
  e.placeMode = kPlaceAbsolute;
  e.noShape = kYes;
  e.noFill = kYes;
  return e;
}

void WithHover(ElementRec& e) {
  e.onEnter = &LoadSaveScreenHover;
  e.onLeave = &LoadSaveScreenLeave;
}

// The box is measured from sizeFrame but the picture comes from frame, and the two may differ. All
// entries of frames get the same picture, so the arrow looks alike in each state. The value tells
// LoadSaveScreenScrollClick which way to move.
void DefineArrow(ElementRec& e, i16 id, i32 dx, i32 dy, i32 sizeFrame, i32 frame, u32 value) {
  Place(e, id, dx, dy, GetShapeWidth(gButtonShapes, sizeFrame), GetShapeHeight(gButtonShapes, sizeFrame));
  e.noShape = 0;
  e.shapes = gButtonShapes;
  e.shapeFile = "buttons.shp";
  for (i16& f : e.frames) f = static_cast<i16>(frame);
  e.onLeftUp = &LoadSaveScreenScrollClick;
  e.value = value;
  WithHover(e);
}

i32 FrameWidth(i32 frame) { return GetShapeWidth(gLoadSaveBackground, frame); }
i32 FrameHeight(i32 frame) { return GetShapeHeight(gLoadSaveBackground, frame); }

void DrawPanelFrame(i32 frame, const ElementRec* element) {
  DrawShape(&gScreenView, gLoadSaveBackground, frame, element->x, element->y, __LINE__, kModule);
}

// Rejects both -1 and an index past the current list, so gFileListNames may be indexed with the
// selection after this returns true.
bool IsSelectionYN() { return gFileListSelection >= 0 && gFileListSelection < gFileListCount; }

}  // namespace

void DefineLoadSaveScreen() {
  ElementRec* e = AllocateScreen(kLoadSaveElements, __LINE__, kModule);
  // The panel corner must be known before the first Place call below.
  gPanelX = kScreenWidth / 2 - FrameWidth(kBackgroundFrame) / 2;
  gPanelY = kScreenHeight / 2 - FrameHeight(kBackgroundFrame) / 2;
  Place(e[0], 0, 0, 0, kScreenWidth - 1, kScreenHeight - 1).noFill = 0;
  e[0].onDraw = &LoadSaveScreenDrawBackground;
  // Cancel and OK must stay at elements 1 and 2, because LoadSaveScreenLeave resets them by index.
  for (i32 k = 1; k <= 2; ++k) {
    ElementRec& b = Place(e[k], k == 1 ? kCancelId : kOkId, k == 1 ? 110 : 276, 255, 39, 29);
    b.onDraw = &PurchaseScreenDrawButton;
    b.onLeftDown = &PurchaseScreenButtonDown;
    b.onLeftUp = k == 1 ? &LoadSaveScreenCancelClick : &LoadSaveScreenOkClick;
    b.value = kButtonUp;
    WithHover(b);
  }
  Place(e[3], kHotTextId, 96, 19, FrameWidth(kHotTextBoxFrame), FrameHeight(kHotTextBoxFrame)).onDraw =
      &LoadSaveScreenDrawHotText;
  Place(e[4], kListId, 52, 70, FrameWidth(kListFrame), FrameHeight(kListFrame)).onDraw = &LoadSaveScreenDrawList;
  WithHover(e[4]);
  ElementRec& field = Place(e[5], kNameFieldId, 52, 217, FrameWidth(kNameFieldFrame), FrameHeight(kNameFieldFrame));
  field.onDraw = &LoadSaveScreenDrawNameField;
  field.onLeftUp = &LoadSaveScreenNameFieldClick;
  WithHover(field);
  for (i32 r = 0; r < kRows; ++r) {
    // Rows fill the left column first, then the right. Row 14 is in column 1 at position 2, so it
    // lies at x = 54 + 200 = 254 and y = 74 + 22 = 96 from the panel corner.
    ElementRec& row = Place(e[6 + r], static_cast<i16>(kFirstRowId + r), 54 + 200 * (r / kRowsPerColumn),
                            74 + 11 * (r % kRowsPerColumn), 100, 10);
    row.onDraw = &LoadSaveScreenDrawRow;
    row.onLeftUp = &LoadSaveScreenRowClick;
    // The handlers read the row number from here, and LoadSaveRowIndex turns it into a list entry.
    row.value = static_cast<u32>(r);
  }
  // From here on, array index and id no longer agree: element 30 has id 33, for instance. Look
  // these elements up by id.
  DefineArrow(e[30], kLineUpId, 369, 70, kLineDownFrame, kLineUpFrame, kLineUp);
  DefineArrow(e[31], kLineDownId, 369, 197, kLineDownFrame, kLineDownFrame, kLineDown);
  DefineArrow(e[32], kPageDownId, 369, 186, kPageUpFrame, kPageDownFrame, kPageDown);
  DefineArrow(e[33], kPageUpId, 369, 81, kPageDownFrame, kPageUpFrame, kPageUp);
  for (i32 k = 34; k <= 35; ++k) {
    ElementRec& box = Place(e[k], k == 34 ? kHotSeatOffId : kHotSeatOnId, k == 34 ? 216 : 328, 255, 38, 32);
    box.onDraw = k == 34 ? &LoadSaveScreenDrawHotSeatOff : &LoadSaveScreenDrawHotSeatOn;
    box.onLeftUp = &LoadSaveScreenHotSeatClick;
    WithHover(box);
  }
  gLoadSaveScreen = e;
  gLoadSaveScreenCount = kLoadSaveElements;
}

// OpenLoadSaveScreen does not do this itself, so without this call the previous scroll position
// and selection carry over.
void ResetLoadSaveList() {
  gFileListTop = 0;
  gFileListSelection = -1;
}

// Keeps the screen pointers without taking ownership. A null OK or cancel screen means that
// button's switch is skipped.
void OpenLoadSaveScreen(const char* pattern, u8 mode, ElementRec* okScreen, u32 okCount, ElementRec* cancelScreen,
                        u32 cancelCount) {
  CopyText(gLoadSavePattern, pattern);
  gLoadSaveMode = mode;
  gLoadSaveOkScreen = okScreen;
  gLoadSaveOkCount = okCount;
  gLoadSaveCancelScreen = cancelScreen;
  gLoadSaveCancelCount = cancelCount;
  switchToScreen(gLoadSaveScreen, gLoadSaveScreenCount);
}

void ListSaveFiles(const char* listingPath) {
  gFileListCount = 0;
  for (const std::string& name : FindGameFiles(listingPath)) {
    // Stops with one slot still free, so the count stays below kFileListSlots; further files are
    // not listed.
    if (gFileListCount + 1 >= static_cast<i32>(kFileListSlots)) break;
    if (name.find('.') == std::string::npos) continue;
    char* slot = gFileListNames[gFileListCount];
    std::memset(slot, 0, kFileListNameSize);
    // strncpy adds no terminator to a name that fills the limit, so the zeroed slot supplies it.
    // This needs kFileListNameSize to be larger than kFileListNameChars.
    std::strncpy(slot, name.c_str(), kFileListNameChars);
    UpperCase(slot);
    ++gFileListCount;
  }
  // The folder may have shrunk since the last listing.
  if (gFileListSelection >= gFileListCount) gFileListSelection = -1;
  if (gFileListTop >= gFileListCount) gFileListTop = 0;
}

bool ConfirmOverwriteYN(const char* path) {
  // Any existing file is asked about, listed or not (another pattern, past the 99, another case).
  if (!GameFileExists(path)) return true;
  return YesNo(Text(kReplaceText)) == kAnswerYes;
}

// Builds the path for a name picked from the list, which already has its extension. A name that
// IsSafeFileName rejects gives false and leaves out unwritten. Loading follows the pattern's
// folder, while saving goes to SAVE with the whole path in upper case.
bool FormListedPath(const char* name, char* out, std::size_t size) {
  if (!IsSafeFileName(name)) return false;
  if (gLoadSaveMode == kLoadMode)
    return FormPath(out, size, IsMapPatternYN() ? "%sMAPS\\%s%s" : "%sSAVE\\%s%s", name);
  if (!FormPath(out, size, "%sSAVE\\%s%s", name)) return false;
  UpperCase(out);
  return true;
}

// Builds the path for a typed name, adding an extension only when it has no dot. The first
// matching case wins: the game screen gives .sve in hot-seat play and .svg otherwise, maps give
// .map, and the rest give .sve or .scn. Only those last two write saveGame. Typing TEST for a load
// with hot seat off gives SAVE\TEST.scn and saveGame 0; in save mode the path is then put in upper
// case.
bool FormTypedPath(const char* typed, bool okIsGameScreen, char* out, std::size_t size, u32* saveGame) {
  if (!IsSafeFileName(typed)) return false;
  bool formed = false;
  if (std::strchr(typed, '.') != nullptr) {
    formed = FormPath(out, size, IsMapPatternYN() ? "%sMAPS\\%s%s" : "%sSAVE\\%s%s", typed);
  } else if (okIsGameScreen) {
    formed = FormPath(out, size, "%sSAVE\\%s%s", typed, gHotSeatOn != 0 ? ".sve" : ".svg");
  } else if (IsMapPatternYN()) {
    formed = FormPath(out, size, "%sMAPS\\%s%s", typed, ".map");
  } else if (gHotSeatOn != 0) {
    formed = FormPath(out, size, "%sSAVE\\%s%s", typed, ".sve");
    *saveGame = 1;
  } else {
    formed = FormPath(out, size, "%sSAVE\\%s%s", typed, ".scn");
    *saveGame = 0;
  }
  if (formed && gLoadSaveMode == kSaveMode) UpperCase(out);
  return formed;
}

// Treats the list as a ring starting at gFileListTop. With 30 names and top 20, row 9 shows entry
// 29 and row 10 wraps to entry 0. Rows at or beyond the count give -1, so a short list does not
// repeat names.
i32 LoadSaveRowIndex(i32 row) {
  if (row < 0 || row >= gFileListCount) return -1;
  i32 i = row + gFileListTop;
  if (i >= gFileListCount) i -= gFileListCount;
  return i < gFileListCount ? i : -1;
}

i32 LoadSaveScreenDrawBackground(ElementRec* element) {
  char listing[kLoadSavePathSize];
  FormPath(listing, sizeof listing, IsMapPatternYN() ? "%sMAPS\\%s%s" : "%sSAVE\\%s%s", gLoadSavePattern);
  // The folder is read again on each background draw, so a newly written file shows up, and the
  // count is refreshed before the selection and rows are used.
  ListSaveFiles(listing);
  DrawShape(&gScreenView, gLoadSaveBackground, kBackgroundFrame, gPanelX, gPanelY, __LINE__, kModule);
  (void)element;
  DebugPrint("In handlesavegame 4.\n");
  return 0;
}

i32 LoadSaveScreenDrawHotText(ElementRec* element) {
  DrawPanelFrame(kHotTextBoxFrame, element);
  // The corners are inclusive, hence the minus one; the copy call below gets them with one added
  // back.
  const i32 x1 = element->x + element->w - 1, y1 = element->y + element->h - 1;
  if (gHotText[0] != '\0') {
    ShowTextInRect(gHotText, element->x, element->y, x1, y1, 1, kShadowColour);
    ShowTextInRect(gHotText, element->x + 1, element->y + 1, x1 + 1, y1 + 1, 1, kTextColour);
  } else {
    OffscreenToPrimary(element->x, element->y, x1 + 1, y1 + 1);
  }
  return 0;
}

i32 LoadSaveScreenDrawList(ElementRec* element) {
  DrawPanelFrame(kListFrame, element);
  return 0;
}

i32 LoadSaveScreenDrawNameField(ElementRec* element) {
  DrawPanelFrame(kNameFieldFrame, element);
  if (IsSelectionYN()) {
    DrawTextInRect(gFileListNames[gFileListSelection], element->x, element->y, element->x + element->w - 1,
                   element->y + element->h - 1, 1, kSelectedColour);
  }
  return 0;
}

i32 LoadSaveScreenDrawRow(ElementRec* element) {
  const i32 i = LoadSaveRowIndex(static_cast<i32>(element->value));
  if (i < 0) return 0;
  // One extra zeroed byte keeps the shortened name terminated. Only the display is cut; the path
  // is made from the stored name.
  char shown[kTypedNameChars + 1] = {};
  std::strncpy(shown, gFileListNames[i], kTypedNameChars);
  i32 colour = kTextColour;
  // Selection takes precedence, so a selected hot-seat save loses its own colour while it is
  // chosen.
  if (i == gFileListSelection)
    colour = kSelectedColour;
  else if (std::strstr(gFileListNames[i], ".SVE") != nullptr)
    colour = kHotSeatColour;
  ShowTextInRect(shown, element->x, element->y, element->x + element->w - 1, element->y + element->h - 1, 0, colour);
  return 0;
}

i32 LoadSaveScreenRowClick(ElementRec* element) {
  const i32 i = LoadSaveRowIndex(static_cast<i32>(element->value));
  // Clicks on an empty row leave the selection as it was.
  if (i < 0) return 0;
  gFileListSelection = i;
  gRedrawNeeded = 1;
  return 0;
}

i32 LoadSaveScreenScrollClick(ElementRec* element) {
  const i32 count = gFileListCount;
  // Fewer than 24 names are all visible at once, so the list stays put.
  if (count < kRows) return 0;
  i32 top = gFileListTop;
  switch (element->value) {
    case kLineDown: top = top + 1 >= count ? 0 : top + 1; break;
    case kLineUp: top = top - 1 < 0 ? count - 1 : top - 1; break;
    case kPageDown:
      top += kPageStep;
      // Page steps wrap by count - 1. With 30 names, paging down from 25 gives 33 - 29 = 4, and
      // paging up from 3 gives -5 + 29 = 24. As count is at least 24 here and the step is 8, one
      // correction is enough to stay in range.
      if (top >= count) top -= count - 1;
      break;
    case kPageUp:
      top -= kPageStep;
      if (top < 0) top += count - 1;
      break;
    default: break;
  }
  gFileListTop = top;
  gRedrawNeeded = 1;
  return 0;
}

i32 LoadSaveScreenOkClick(ElementRec* element) {
  element->value = kButtonUp;
  if (!IsSelectionYN()) {
    gRedrawNeeded = 1;
    return 0;
  }
  char path[kLoadSavePathSize];
  const bool formed = FormListedPath(gFileListNames[gFileListSelection], path, sizeof path);
  if (gLoadSaveMode == kLoadMode) {
    if (!formed)
      ShowCannotRead();
    else
      LoadThroughScreen(path, true);
  } else {
    // Must be set before SaveThroughScreen, which writes the file and then clears it.
    if (gHotSeatOn != 0) gSaveGame = 1;
    if (!formed)
      ShowCannotWrite();
    else
      SaveThroughScreen(path);
  }
  // Comes last because AfterLoad still reads gLoadCustomScenario. It runs after failures too, so
  // the flags serve one attempt only.
  ClearFileFlags();
  return 0;
}

i32 LoadSaveScreenNameFieldClick(ElementRec* element) {
  const char* typed = EditTextField(gLoadSaveBackground, kNameFieldFrame, element->x, element->y, "", kTypedNameChars);
  // The special return value is a marker, not a string, so it must be ruled out before the first
  // character is read. An abandoned or empty entry returns with the file flags unchanged, and the
  // player can still choose again.
  if (typed == nullptr || reinterpret_cast<std::uintptr_t>(typed) == kFieldEndedElsewhere || typed[0] == '\0') {
    gRedrawNeeded = 1;
    return 0;
  }
  // Takes a copy, so the later steps do not depend on the text field's buffer.
  const std::string text(typed);
  char path[kLoadSavePathSize];
  // FormTypedPath may write gSaveGame directly, so this has to come before the load or save that
  // reads it.
  const bool formed = FormTypedPath(text.c_str(), IsGameScreenYN(gLoadSaveOkScreen), path, sizeof path, &gSaveGame);
  if (gLoadSaveMode == kSaveMode) {
    if (!formed)
      ShowCannotWrite();
    else
      SaveThroughScreen(path);
  } else {
    DebugPrint("I know I'm loading something...\n");
    if (!formed)
      ShowCannotRead();
    else
      LoadThroughScreen(path, false);
  }
  ClearFileFlags();
  gRedrawNeeded = 1;
  return 0;
}

i32 LoadSaveScreenCancelClick(ElementRec* element) {
  element->value = kButtonUp;
  gLoadCustomScenario = 0;
  // In a hot-seat game a replay still being recorded is closed before the dialog is left.
  if (gHotSeatOn != 0 && gReplayFile != nullptr) EndReplayRecording();
  DebugPrint("In handlesavegame 55.\n");
  if (gLoadSaveCancelScreen != nullptr) switchToScreen(gLoadSaveCancelScreen, gLoadSaveCancelCount);
  return 0;
}

// The frame marks the current choice: this box has it while hot seat is off, the other while it is
// on. Both draw nothing unless a custom scenario is being loaded.
i32 LoadSaveScreenDrawHotSeatOff(ElementRec* element) {
  if (gLoadCustomScenario == 0 || gHotSeatOn != 0) return 0;
  DrawFrameRect(element->x, element->y, element->x + element->w - 1, element->y + element->h - 1);
  return 0;
}

i32 LoadSaveScreenDrawHotSeatOn(ElementRec* element) {
  if (gLoadCustomScenario == 0) return 0;
  DrawShape(&gScreenView, gOptionShapes, kHotSeatBoxFrame, element->x, element->y, __LINE__, kModule);
  if (gHotSeatOn != 0) DrawFrameRect(element->x, element->y, element->x + element->w - 1, element->y + element->h - 1);
  return 0;
}

i32 LoadSaveScreenHotSeatClick(ElementRec* element) {
  // Both boxes share this handler and the id tells them apart. The choice also affects the
  // extension FormTypedPath adds.
  gHotSeatOn = element->id == kHotSeatOnId ? 1 : 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 LoadSaveScreenHover(ElementRec* element) {
  if (element->id == kOkId) {
    // With no selection gHotText is left alone, since OK would do nothing. In load mode the text
    // names the file, while in save mode it is a fixed one.
    if (IsSelectionYN()) {
      if (gLoadSaveMode == kLoadMode)
        std::snprintf(gHotText, sizeof gHotText, "%s %s", Text(kLoadText), gFileListNames[gFileListSelection]);
      else
        CopyText(gHotText, Text(kSaveText));
    }
  } else if (const char* text = HotTextOf(element->id); text != nullptr) {
    CopyText(gHotText, text);
  }
  RedrawHotText();
  return 0;
}

i32 LoadSaveScreenLeave(ElementRec* /*element*/) {
  if (gLoadSaveScreen == nullptr) return 0;
  // Resets both buttons whichever element was left, so a button pressed and then dragged off does
  // not stay down.
  gLoadSaveScreen[1].value = kButtonUp;
  gLoadSaveScreen[2].value = kButtonUp;
  std::memset(gHotText, 0, sizeof gHotText);
  RedrawHotText();
  gRedrawNeeded = 1;
  return 0;
}
