/*
 * Builds and drives the main screen of the scenario editor, from which the smaller panels are
 * opened. Constant tables describe the elements and are turned into records once; after that the
 * element callbacks carry the control, sharing gCurrentPlayer as the side being edited and
 * gHotText as the help line. Click handlers change state and set gRedrawNeeded, leaving the
 * drawing to the draw callbacks. A handler that opens a panel sets the globals the panel works on,
 * such as gSetTransClass or gPickNationPlayer, around its call of switchToScreen. Going on to the
 * purchase screen, or out without a save, frees the screen's shapes.
 */
#include "editors/crtscn.h"

#include "editors/scenbuttons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editors/mapsize.h"
#include "editors/piknatn.h"
#include "editors/scendate.h"
#include "editors/scenedit_state.h"
#include "editors/scenfields.h"
#include "editors/SETNIGHT.h"
#include "editors/setprest.h"
#include "editors/thirdplayer.h"
#include "editors/SETTRANS.h"
#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/fieldedit.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "engine/yesno.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "frontend/pickscen_state.h"
#include "platform/window.h"
#include "screens/purchase.h"
#include "screens/purchasescr.h"
#include "world/equipavail.h"
#include "world/fileflags.h"
#include "world/map_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

// Handler for F2 on this screen. It is copied into the help panel element when the screen is
// defined, so it must be set before that; a later change does not reach the element.
i32 (*gCreateScenSaveKey)(ElementRec* element) = nullptr;

namespace {

constexpr const char* kModule = "crtscn";
constexpr i32 kTextColour = 3;
constexpr i32 kHelpPanelFrame = 2;
constexpr u32 kThirdPlayerHotKey = 16;
constexpr u32 kNameBlockSize = 256;
constexpr u32 kNameChars = 127;
constexpr u32 kDescriptionBufferSize = 1024;
constexpr u32 kDescriptionChars = 1023;
constexpr u16 kNoEquipment = 0xFFFF;
constexpr u32 kCaptionBlockSize = 64;
constexpr u8 kCaptionColour = 151;
constexpr u8 kFlagSlots = 5;
constexpr u8 kThirdPlayer = 2;

// Temp texts the screen shows.
constexpr u32 kLeaveQuestionText = 207;
constexpr u32 kUnavailableTitle = 59;
constexpr u32 kNoDiskSpaceText = 208;
constexpr u32 kNoNationText = 60;
constexpr u32 kNamePromptText = 55;
constexpr u32 kDescriptionPromptText = 56;

// Where an element takes its size from.
enum class SizeOf : u8 { Buttons, BattleGen, Fixed };

// A table row from which Fill makes one element. What value and state mean depends on the
// callbacks. Many rows keep their side in value, but the buttons pressed through
// CreateScenarioScreenButtonDown have value cleared on release, so the second turn-prestige button
// (id 27) keeps its side, 1, in state instead.
struct ElementDefRec {
  i16 id;
  i16 x, y;
  SizeOf sizeOf;
  i16 frameOrW;  // the frame lending its size, or the width
  i16 h;         // the height of a fixed size
  u32 value;
  u8 state;
  ElementCallback draw;
  ElementCallback leftDown;
  ElementCallback leftUp;
  ElementCallback rightUp;
  // Gives the element the enter and leave handlers. The leave handler also undoes a press when the
  // mouse moves off, so the push buttons need this flag even apart from their help line.
  bool help;
};

constexpr ElementCallback kNone = nullptr;
// Shorthand for the table rows: after B or G the next number is a shape frame, after F it is a
// width in pixels.
constexpr SizeOf B = SizeOf::Buttons;
constexpr SizeOf G = SizeOf::BattleGen;
constexpr SizeOf F = SizeOf::Fixed;

// The screen's elements in order; the flags (slot k in textStyle) and the debug-mode elements
// are set up after them.
constexpr ElementDefRec kElements[] = {
    {0, 0, 0, F, 640, 480, 0, 0, &CreateScenarioScreenDrawBackground, kNone, kNone, kNone, false},
    {1, 514, 420, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenExitClick, kNone, true},
    {2, 574, 420, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenOkClick, kNone, true},
    {3, 335, 26, G, 2, 0, 0, 0, &CreateScenarioScreenDrawHelpPanel, kNone, kNone, kNone, false},
    {4, 25, 57, B, 28, 0, 0, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {5, 57, 59, G, 3, 0, 0, 0, &CreateScenarioScreenDrawPrestige, kNone, &CreateScenarioScreenEditPrestige, kNone,
     true},
    {6, 288, 57, B, 28, 0, 1, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {7, 217, 59, G, 3, 0, 1, 0, &CreateScenarioScreenDrawPrestige, kNone, &CreateScenarioScreenEditPrestige, kNone,
     true},
    {8, 25, 94, B, 28, 0, 0, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {9, 57, 97, G, 3, 0, 0, 0, &CreateScenarioScreenDrawReinforcements, kNone,
     &CreateScenarioScreenEditReinforcements, kNone, true},
    {10, 288, 94, B, 28, 0, 1, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {11, 217, 97, G, 3, 0, 1, 0, &CreateScenarioScreenDrawReinforcements, kNone,
     &CreateScenarioScreenEditReinforcements, kNone, true},
    {12, 25, 198, B, 28, 0, 0, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {28, 25, 132, B, 28, 0, 0, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {29, 57, 135, G, 3, 0, 0, 0, &CreateScenarioScreenDrawStance, kNone, kNone, kNone, true},
    {30, 27, 165, B, 22, 0, 0, 0, &CreateScenarioScreenDrawToggle, kNone, &CreateScenarioScreenCycleStance, kNone,
     true},
    {31, 288, 132, B, 28, 0, 1, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {32, 217, 135, G, 3, 0, 1, 0, &CreateScenarioScreenDrawStance, kNone, kNone, kNone, true},
    {33, 290, 165, B, 22, 0, 1, 0, &CreateScenarioScreenDrawToggle, kNone, &CreateScenarioScreenCycleStance, kNone,
     true},
    {77, 67, 230, G, 40, 0, 0, 0, &CreateScenarioScreenDrawSeaTransportButton, &CreateScenarioScreenPress,
     &CreateScenarioScreenPickTransportClick, kNone, true},
    {78, 67, 244, G, 40, 0, 0, 0, &CreateScenarioScreenDrawAirTransportButton, &CreateScenarioScreenPress,
     &CreateScenarioScreenPickTransportClick, kNone, true},
    {13, 57, 201, G, 3, 0, 0, 0, &CreateScenarioScreenDrawTransports, kNone, &CreateScenarioScreenEditTransports,
     &CreateScenarioScreenPickTransportClick, true},
    {14, 27, 231, B, 22, 0, 0, 0, &CreateScenarioScreenDrawToggle, kNone, &CreateScenarioScreenToggleTransportKind,
     kNone, true},
    {15, 288, 198, B, 28, 0, 1, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {79, 228, 230, G, 40, 0, 1, 0, &CreateScenarioScreenDrawSeaTransportButton, &CreateScenarioScreenPress,
     &CreateScenarioScreenPickTransportClick, kNone, true},
    {80, 228, 244, G, 40, 0, 1, 0, &CreateScenarioScreenDrawAirTransportButton, &CreateScenarioScreenPress,
     &CreateScenarioScreenPickTransportClick, kNone, true},
    {16, 217, 201, G, 3, 0, 1, 0, &CreateScenarioScreenDrawTransports, kNone, &CreateScenarioScreenEditTransports,
     kNone, true},
    {17, 290, 231, B, 22, 0, 1, 0, &CreateScenarioScreenDrawToggle, kNone, &CreateScenarioScreenToggleTransportKind,
     kNone, true},
    {18, 25, 264, B, 28, 0, 0, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {19, 57, 267, G, 3, 0, 0, 0, &CreateScenarioScreenDrawVictoryCondition, kNone,
     &CreateScenarioScreenEditVictoryCondition, kNone, true},
    {20, 27, 303, B, 22, 0, 0, 0, &CreateScenarioScreenDrawThreeWay, kNone, &CreateScenarioScreenCycleVictoryKind,
     kNone, true},
    {21, 288, 264, B, 28, 0, 1, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {22, 217, 267, G, 3, 0, 1, 0, &CreateScenarioScreenDrawVictoryCondition, kNone,
     &CreateScenarioScreenEditVictoryCondition, kNone, true},
    {23, 290, 303, B, 22, 0, 1, 0, &CreateScenarioScreenDrawThreeWay, kNone, &CreateScenarioScreenCycleVictoryKind,
     kNone, true},
    {24, 25, 348, B, 28, 0, 0, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {25, 72, 345, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenTurnPrestigeClick, kNone, true},
    {26, 288, 348, B, 28, 0, 1, 0, &CreateScenarioScreenDrawRowMarker, kNone, kNone, kNone, false},
    {27, 236, 345, B, 31, 0, 0, 1, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenTurnPrestigeClick, kNone, true},
    {34, 335, 59, G, 5, 0, 1, 0, &CreateScenarioScreenDrawWeather, kNone, kNone, kNone, true},
    {35, 336, 118, B, 22, 0, 1, 0, &CreateScenarioScreenDrawThreeWay, kNone, &CreateScenarioScreenCycleWeather,
     kNone, true},
    {73, 406, 118, B, 22, 0, 1, 0, &CreateScenarioScreenDrawThreeWay, kNone, &CreateScenarioScreenCycleGround,
     kNone, true},
    {75, 389, 154, G, 44, 0, 1, 0, &CreateScenarioScreenDrawGround, kNone, kNone, kNone, true},
    {37, 539, 116, G, 3, 0, 1, 0, &CreateScenarioScreenDrawTurns, kNone, &CreateScenarioScreenEditTurns, kNone,
     true},
    {74, 490, 113, G, 35, 0, 0, 0, &CreateScenarioScreenDrawTurnMode, kNone, kNone, kNone, true},
    {36, 450, 117, B, 22, 0, 0, 0, &CreateScenarioScreenDrawThreeWay, kNone, &CreateScenarioScreenCycleTurnMode,
     kNone, true},
    {76, 539, 157, G, 3, 0, 1, 0, &CreateScenarioScreenDrawFirstPlayerName, kNone, kNone, kNone, true},
    {38, 493, 154, B, 51, 0, 1, 0, &CreateScenarioScreenDrawFirstPlayer, kNone, kNone, kNone, true},
    {39, 450, 154, B, 22, 0, 0, 1, &CreateScenarioScreenDrawToggle, kNone, &CreateScenarioScreenToggleFirstPlayer,
     kNone, true},
    {41, 385, 211, G, 6, 0, 1, 0, &CreateScenarioScreenDrawClimate, kNone, kNone, kNone, true},
    {40, 338, 248, B, 45, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenCycleClimate, kNone, true},
    {42, 156, 422, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenPickNationsClick, kNone, true},
};

// The nation panels and their five flag slots each, per side.
struct NationRowRec {
  i16 panelId;
  i16 panelX;
  // Flag ids run on from this one by slot: 43 to 47 for side 0 and 50 to 54 for side 1.
  i16 firstFlagId;
  i16 flagX[kFlagSlots];
  // Slot 0 stands above the row of the other four, at y 400 against 420.
  i16 flagY[kFlagSlots];
};
constexpr NationRowRec kNationRows[2] = {
    {49, 28, 43, {77, 30, 59, 88, 117}, {400, 420, 420, 420, 420}},
    {56, 196, 50, {245, 200, 227, 254, 281}, {400, 420, 420, 420, 420}},
};
constexpr i16 kNationPanelY = 390;
constexpr i16 kFlagW = 30, kFlagH = 21;

// The elements after the flags, up to the year box.
constexpr ElementDefRec kLaterElements[] = {
    {57, 159, 23, B, 25, 0, 0, 0, &CreateScenarioScreenDrawSideToggle, kNone, &CreateScenarioScreenToggleSide, kNone,
     true},
    {58, 71, 19, B, 20, 0, 0, 0, &CreateScenarioScreenDrawSideHeader, kNone, kNone, kNone, false},
    {59, 230, 19, B, 21, 0, 1, 0, &CreateScenarioScreenDrawSideHeader, kNone, kNone, kNone, false},
    {60, 338, 334, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenNightClick, kNone, true},
    {61, 397, 334, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenLoadScenarioClick, kNone, true},
    {62, 455, 334, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenLoadMapClick, kNone, true},
    {63, 514, 334, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenNameClick, kNone, true},
    {64, 572, 334, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenDescriptionClick, kNone, true},
    {71, 456, 420, B, 31, 0, 0, 0, &CreateScenarioScreenDrawButton, &CreateScenarioScreenButtonDown,
     &CreateScenarioScreenToggleFacing, kNone, true},
    {72, 452, 387, B, 49, 0, 0, 0, &CreateScenarioScreenDrawFacing, kNone, kNone, kNone, true},
    {65, 446, 60, G, 45, 0, 0, 45, &CreateScenarioScreenDrawWheel, kNone, &CreateScenarioScreenNextMonth,
     &CreateScenarioScreenPreviousMonth, true},
    {81, 459, 67, G, 29, 0, 0, 29, &CreateScenarioScreenDrawMonth, kNone, kNone, kNone, false},
    {66, 500, 60, G, 45, 0, 0, 45, &CreateScenarioScreenDrawWheel, kNone, &CreateScenarioScreenStepDayTens, kNone,
     true},
    {82, 513, 67, G, 28, 0, 0, 28, &CreateScenarioScreenDrawDayTens, kNone, kNone, kNone, false},
    {67, 551, 60, G, 45, 0, 0, 45, &CreateScenarioScreenDrawWheel, kNone, &CreateScenarioScreenStepDayUnits, kNone,
     true},
    {83, 532, 67, G, 28, 0, 0, 28, &CreateScenarioScreenDrawDayUnits, kNone, kNone, kNone, false},
    {68, 500, 60, G, 45, 0, 1, 0, kNone, kNone, kNone, &CreateScenarioScreenStepDayTens, false},
    {69, 551, 60, G, 45, 0, 1, 0, kNone, kNone, kNone, &CreateScenarioScreenStepDayUnits, false},
    {70, 605, 60, G, 45, 0, 0, 45, &CreateScenarioScreenDrawWheel, kNone, &CreateScenarioScreenStepYear, kNone, true},
    {81, 605, 60, G, 45, 0, 1, 45, &CreateScenarioScreenDrawWheel, kNone, kNone, &CreateScenarioScreenStepYear,
     true},
    {84, 564, 67, G, 29, 0, 0, 29, &CreateScenarioScreenDrawYear, kNone, kNone, kNone, false},
};

// Debug mode only: the bonus date, the days of starting weather, two captions and the core limits.
constexpr ElementDefRec kDebugElements[] = {
    {77, 580, 460, F, 68, 18, 0, 2, &CreateScenarioScreenDrawBonusDate, &CreateScenarioScreenStateButtonDown,
     &CreateScenarioScreenEditBonusDate, kNone, false},
    {89, 420, 460, F, 68, 18, 0, 2, &CreateScenarioScreenDrawWeatherDays, &CreateScenarioScreenStateButtonDown,
     &CreateScenarioScreenEditWeatherDays, kNone, false},
    {90, 489, 460, F, 50, 20, 0, 0, kNone, kNone, kNone, kNone, false},
    {82, 150, 460, F, 68, 18, 0, 0, kNone, kNone, kNone, kNone, false},
    {78, 1, 460, F, 68, 18, 0, 2, &CreateScenarioScreenDrawCoreLimit, &CreateScenarioScreenStateButtonDown,
     &CreateScenarioScreenEditCoreLimit, kNone, false},
    {80, 80, 460, F, 68, 18, 0, 2, &CreateScenarioScreenDrawNavalCoreLimit, &CreateScenarioScreenStateButtonDown,
     &CreateScenarioScreenEditNavalCoreLimit, kNone, false},
    {79, 240, 460, F, 68, 18, 1, 2, &CreateScenarioScreenDrawCoreLimit, &CreateScenarioScreenStateButtonDown,
     &CreateScenarioScreenEditCoreLimit, kNone, false},
    {81, 320, 460, F, 68, 18, 1, 2, &CreateScenarioScreenDrawNavalCoreLimit, &CreateScenarioScreenStateButtonDown,
     &CreateScenarioScreenEditNavalCoreLimit, kNone, false},
};
// These two indexes follow the order of the table, where entries 2 and 3 are the rows without
// callbacks. A row inserted before them must move both numbers, or the captions land on working
// elements.
constexpr u32 kWeatherTurnsCaption = 2;  // entries of kDebugElements
constexpr u32 kMaxCoreCaption = 3;

// Each side adds one panel and five flags, so the middle term is 2 * (1 + 5) = 12. A row added to
// a table without a new count in the header stops the build here, before
// DefineCreateScenarioScreen could write more elements than it counted.
static_assert(std::size(kElements) + 2 * (1 + kFlagSlots) + std::size(kLaterElements) == kCreateScenElements);
static_assert(kCreateScenElements + std::size(kDebugElements) == kCreateScenDebugElements);


// Copies one row into an element. A size taken from a frame is measured in the shape data, so
// gButtonShapes and gBattleGenShapes must be loaded before the screen is defined.
void Fill(ElementRec& e, const ElementDefRec& def) {
  i32 w = def.frameOrW, h = def.h;
  if (def.sizeOf != SizeOf::Fixed) {
    const u8* shapes = def.sizeOf == SizeOf::Buttons ? gButtonShapes : gBattleGenShapes;
    w = GetShapeWidth(shapes, def.frameOrW);
    h = GetShapeHeight(shapes, def.frameOrW);
  }
  SetElementBox(e, def.id, def.x, def.y, w, h);
  e.placeMode = kPlaceAbsolute;
  e.value = def.value;
  e.state = def.state;
  e.onDraw = def.draw;
  e.onLeftDown = def.leftDown;
  e.onLeftUp = def.leftUp;
  e.onRightUp = def.rightUp;
  // Without the flag, onEnter and onLeave are not touched, which leaves FillDebugElements free to
  // set an onLeave of its own.
  if (def.help) {
    e.onEnter = &CreateScenarioScreenShowHelp;
    e.onLeave = &CreateScenarioScreenLeave;
  }
}

// Writes one side's panel and its five flags from index at, and returns the next free index. The
// second side therefore starts six elements after the first, and the later table follows directly.
u32 FillNationRow(ElementRec* e, u32 at, u32 side) {
  const NationRowRec& row = kNationRows[side];
  Fill(e[at], ElementDefRec{row.panelId, row.panelX, kNationPanelY, G, 9, 0, side, 0,
                            &CreateScenarioScreenDrawNationPanel, kNone, kNone, kNone, true});
  ++at;
  for (u8 k = 0; k < kFlagSlots; ++k, ++at) {
    Fill(e[at], ElementDefRec{static_cast<i16>(row.firstFlagId + k), row.flagX[k], row.flagY[k], F, kFlagW, kFlagH,
                              side, 0, &CreateScenarioScreenDrawNationFlag, kNone,
                              &CreateScenarioScreenMakeMainNation, kNone, false});
    // The slot goes into textStyle because value already holds the side.
    e[at].textStyle = k;
  }
  return at;
}

// A caption the default drawer writes, centred, in a block of its own.
void FillCaption(ElementRec& e, const char* text, u8 colour) {
  // Each caption gets a zeroed block that the element keeps. A failed allocation leaves the
  // element with a null text, and snprintf cuts a caption longer than 63 characters.
  char* block = static_cast<char*>(MemCalloc(1, kCaptionBlockSize, __LINE__, kModule));
  if (block != nullptr) std::snprintf(block, kCaptionBlockSize, "%s", text);
  e.text = block;
  e.textStyle = 1;
  e.textColour = colour;
}

// Writes the debug rows from index at to the end of the used elements. Rows with a press handler
// are the editable ones: they get the button shapes, and a leave handler that releases them, since
// their help flag is off.
void FillDebugElements(ElementRec* e, u32 at) {
  for (u32 k = 0; k < std::size(kDebugElements); ++k) {
    ElementRec& d = e[at + k];
    // Ids 77 to 82 occur both here and in the earlier tables, so a search by one of these ids does
    // not name a single element in debug mode.
    Fill(d, kDebugElements[k]);
    if (kDebugElements[k].leftDown != nullptr) {
      d.shapes = gButtonShapes;
      d.shapeFile = "buttons.shp";
      d.onLeave = &CreateScenarioScreenStateButtonUp;
    }
  }
  FillCaption(e[at + kWeatherTurnsCaption], "*WeatherTurns", kTextColour);
  FillCaption(e[at + kMaxCoreCaption], "*Max Core", kCaptionColour);
}

// Copies the help panel's rectangle to the display.
void ShowHelpPanel() {
  // Draws into the offscreen view and then copies just this rectangle, so the help line can follow
  // the mouse without a redraw of the whole screen.
  const i32 w = GetShapeWidth(gBattleGenShapes, kHelpPanelFrame);
  const i32 h = GetShapeHeight(gBattleGenShapes, kHelpPanelFrame);
  // The panel's shape has to come first, as it covers the previous text. With gHotText empty, this
  // is what wipes the line.
  DrawShape(&gScreenView, gBattleGenShapes, kHelpPanelFrame, kCreateScenHelpX, kCreateScenHelpY, __LINE__, kModule);
  DrawTextInRect(gHotText, kCreateScenHelpX, kCreateScenHelpY, kCreateScenHelpX + w, kCreateScenHelpY + h, 1,
                 kTextColour);
  OffscreenToPrimary(kCreateScenHelpX, kCreateScenHelpY, kCreateScenHelpX + w, kCreateScenHelpY + h);
}

// Setting the pointer to null makes a second call harmless, since free accepts null. The screen
// draws and measures from these shapes, so they must be loaded again before it is next shown.
void FreeBattleGenShapes() {
  std::free(gBattleGenShapes);
  gBattleGenShapes = nullptr;
}

// The caller chooses only the screen for a completed load or save; the second screen handed over
// is this one in every case.
void OpenScenarioFiles(u8 mode, const char* pattern, ElementRec* okScreen, u32 okCount) {
  OpenLoadSaveScreen(pattern, mode, okScreen, okCount, gCreateScenScreen, gCreateScenScreenCount);
}

// Half-tones the per-side panel so the pick-nation panel stands out beside it.
void ShadeSidePanel() {
  constexpr i32 kTop = 16, kBottom = 456, kLeft = 22, kRight = 320;
  // maxX is the index of the last column, so a row is one pixel longer: a maxX of 639 gives a
  // stride of 640.
  const i32 stride = gScreenView.bitmap->maxX + 1;
  for (i32 y = kTop; y <= kBottom; ++y) {
    // Blackens every second pixel, starting one further right on odd rows: row 16 begins at x 22
    // and row 17 at x 23, which gives a checkerboard.
    for (i32 x = kLeft + (y % 2); x < kRight; x += 2) gScreenView.bitmap->pixels[y * stride + x] = 0;
  }
  // The loop includes row kBottom but stops short of column kRight, so the added 1 turns both into
  // exclusive ends.
  OffscreenToPrimary(kLeft, kTop, kRight, kBottom + 1);
}

// The side's transports must be buyable by its nations; this checks them before the pick.
void EnsureBuyableTransports(u32 side) {
  // A choice that the side can still buy is kept; otherwise the first buyable type of the class
  // replaces it. The test for kNoEquipment comes first, so the check by side is skipped when
  // nothing is chosen. Sea and air are settled independently.
  if (gScenario.seaTransportEquip[side] == kNoEquipment || !IsTransportBuyableYN(side, kClassSeaTransport))
    gScenario.seaTransportEquip[side] = static_cast<u16>(FindFirstBuyableEquip(side, kClassSeaTransport));
  if (gScenario.airTransportEquip[side] == kNoEquipment || !IsTransportBuyableYN(side, kClassAirTransport))
    gScenario.airTransportEquip[side] = static_cast<u16>(FindFirstBuyableEquip(side, kClassAirTransport));
}

struct HelpRec {
  // Unused places are zero, so id 0 cannot be listed; ListsId refuses it.
  i16 ids[5];
  u32 text;
};
// The help line by element id; ids with a text chosen by what is shown are handled apart.
constexpr HelpRec kHelpTexts[] = {
    {{1}, 21},      {{2}, 22},      {{5, 7}, 23},   {{9, 11}, 24},  {{13, 16}, 26}, {{14, 17}, 25},
    {{19, 22}, 30}, {{25, 27}, 31}, {{29, 32}, 33}, {{30, 33}, 32}, {{38, 39, 76}, 38}, {{42}, 40},
    {{49, 56}, 41}, {{57}, 42},     {{60}, 43},     {{61}, 44},     {{62}, 45},     {{63}, 46},
    {{64}, 47},     {{65}, 209},    {{66, 67}, 210}, {{70}, 211},   {{71, 72}, 50}, {{77, 79}, 49},
    {{78, 80}, 48},
};

bool ListsId(const HelpRec& rec, i16 id) {
  // Without the test for zero, the background element (id 0) would match the padding of the first
  // row.
  for (i16 listed : rec.ids)
    if (listed == id && listed != 0) return true;
  return false;
}

// Joins a text and a name as "text (name)". An empty name still leaves the brackets.
void FormNamed(char* out, u32 size, u32 text, const char* name) {
  std::snprintf(out, size, "%s (%s)", TempText(text), name);
}

}  // namespace

// Forms the help line for an element id. Ids whose text depends on the present setting are
// answered in the switch, the others from kHelpTexts; an id found in neither leaves out empty.
// side matters only for the victory buttons, and callers pass the element's value for it.
void FormCreateScenHelp(i16 id, u32 side, char* out, u32 size) {
  std::memset(out, 0, size);
  switch (id) {
    case 20:
    case 23: {
      // The text follows the victory kind shown for the side: kind 0 gives text 27 and kind 2
      // gives text 29, while a larger kind leaves the line empty. A side out of range is read as
      // 0.
      const u32 kind = gVictoryKindShown[side < kPlayerCount ? side : 0];
      if (kind < 3) std::snprintf(out, size, "%s", TempText(27 + kind));
      return;
    }
    case 36:
    case 37:
    case 74:
      // Modes 0 to 2 select texts 35 to 37; for a larger mode the line stays empty.
      if (gTurnLengthMode < 3) std::snprintf(out, size, "%s", TempText(35 + gTurnLengthMode));
      return;
    case 34:
    case 35:
      FormNamed(out, size, 34, NameOrEmpty(gWeatherNames, kWeatherNameCapacity, gScenario.startWeather));
      return;
    case 40:
    case 41:
      FormNamed(out, size, 39, NameOrEmpty(gClimateNames, kClimateNameCapacity, gScenario.climate));
      return;
    case 73:
    case 75: {
      // The ground value is checked before it indexes the name table; one out of range shows an
      // empty name.
      const char* ground = gScenario.startGround < kGroundConditionCount ? gGroundConditionNames[gScenario.startGround] : "";
      FormNamed(out, size, 20, ground);
      return;
    }
    default: break;
  }
  for (const HelpRec& rec : kHelpTexts) {
    if (ListsId(rec, id)) {
      std::snprintf(out, size, "%s", TempText(rec.text));
      return;
    }
  }
}

// Builds the screen on the first call and does nothing afterwards. The debug rows are therefore
// decided by gDebugMode at that first call, and switching it later neither adds nor removes them.
void DefineCreateScenarioScreen() {
  if (gCreateScenScreen != nullptr) return;
  const u32 used = gDebugMode != 0 ? kCreateScenDebugElements : kCreateScenElements;
  // The block is allocated with its own capacity, while used counts the elements that are filled
  // and shown.
  ElementRec* e = AllocateScreenBlock(kCreateScenCapacity, used, __LINE__, kModule);
  u32 at = 0;
  // The index at runs through all the groups in the order that the static assertions add up: main
  // rows, both nation rows, later rows, then the debug rows.
  for (const ElementDefRec& def : kElements) Fill(e[at++], def);
  for (u32 side = 0; side < 2; ++side) at = FillNationRow(e, at, side);
  for (const ElementDefRec& def : kLaterElements) Fill(e[at++], def);
  if (gDebugMode != 0) FillDebugElements(e, at);
  // Plain indexes are used from here on: e[0] and e[3] are the background and the help panel only
  // because kElements lists them at those places. Both carry keys for the whole screen.
  e[0].noFill = 0;
  e[0].hotKey = gHotKeys[kThirdPlayerHotKey];
  e[0].onKey = &CreateScenarioScreenThirdPlayerKey;
  e[3].hotKey = kVirtualKeyCodeBase + VK_F2;
  e[3].onKey = gCreateScenSaveKey;
  // The globals are set last, when all the elements are complete; the pointer is also what makes
  // the next call return early.
  gCreateScenScreen = e;
  gCreateScenScreenCount = used;
}

// Flags a row marker so that it is drawn with its changed frame whenever its side is the one being
// edited. An id that is not on the screen is ignored.
void MarkCreateScenRowChanged(i16 markerId) {
  const i16 at = FindElementById(markerId, gCreateScenScreen, gCreateScenScreenCount);
  if (at >= 0) gCreateScenScreen[at].changed = 1;
}

i32 CreateScenarioScreenDrawBackground(ElementRec* /*element*/) {
  DrawShape(&gScreenView, gBattleGenShapes, 0, 0, 0, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenShowHelp(ElementRec* element) {
  // gHotText is shared with the help panel's own drawer, so a later full redraw shows the same
  // line again.
  FormCreateScenHelp(element->id, element->value, gHotText, sizeof gHotText);
  ShowHelpPanel();
  return 0;
}

i32 CreateScenarioScreenLeave(ElementRec* element) {
  // The kind of button is told by its press handler, because the two kinds keep the press in
  // different fields. The transport buttons hold their side in value, so only state may be cleared
  // for them; clearing value would turn side 1 into side 0.
  if (element->onLeftDown == &CreateScenarioScreenButtonDown) {
    element->value = 0;
    gRedrawNeeded = 1;
  } else if (element->onLeftDown == &CreateScenarioScreenPress) {
    element->state = 0;
    gRedrawNeeded = 1;
  }
  std::memset(gHotText, 0, sizeof gHotText);
  ShowHelpPanel();
  return 0;
}

i32 CreateScenarioScreenDrawHelpPanel(ElementRec* /*element*/) {
  ShowHelpPanel();
  return 0;
}

i32 CreateScenarioScreenDrawRowMarker(ElementRec* element) {
  constexpr i32 kOtherSide = 28, kEdited = 27, kChanged = 29;
  i32 frame = kOtherSide;
  // A changed row shows as such only on the side being edited. While gCurrentPlayer is 2, the
  // markers of both sides use the other-side frame.
  if (element->value == gCurrentPlayer) frame = element->changed != 0 ? kChanged : kEdited;
  DrawShape(&gScreenView, gButtonShapes, frame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenDrawSideHeader(ElementRec* element) {
  i32 frame = 0;
  // Each header has its own pair of frames: side 1 uses 32 when edited and 33 when not, side 0
  // uses 35 and 34.
  if (element->value == 1)
    frame = gCurrentPlayer == 1 ? 32 : 33;
  else
    frame = gCurrentPlayer == 0 ? 35 : 34;
  DrawShape(&gScreenView, gButtonShapes, frame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenDrawSideToggle(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, gCurrentPlayer != 0 ? 26 : 25, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenToggleSide(ElementRec* element) {
  // Steps 0 to 1 and any other value to 0, so a current player of 2 also comes back to side 0.
  gCurrentPlayer = gCurrentPlayer == 0 ? 1 : 0;
  element->state = static_cast<u8>(gCurrentPlayer);
  gRedrawNeeded = 1;
  return 0;
}

// Leaves the editor, offering a save first when there is a map. The ways out differ: a save passes
// through the file screen, and everything else falls through to the main menu at the end.
i32 CreateScenarioScreenExitClick(ElementRec* element) {
  element->value = 0;
  // With no map loaded the question is not asked. Any answer but yes leaves without saving.
  if (gMap.hexes != nullptr && YesNo(TempText(kLeaveQuestionText)) == kAnswerYes) {
    gSaveGame = 0;
    if (HasEnoughDiskSpaceYN()) {
      // The shapes are not freed on this path, since the file screen is also handed this screen to
      // return to, and this screen draws from them.
      OpenScenarioFiles(kSaveMode, "*.scn", gMainMenuScreen, gMainMenuScreenCount);
      return 0;
    }
    // When the disk is too full, the message is shown and the exit then goes on without a save.
    DlgOut(TempText(kUnavailableTitle), kDlgOutCentre, TempText(kNoDiskSpaceText));
  }
  gFogOfWarOn = 1;
  FreeBattleGenShapes();
  // Entering the main menu resets all game data.
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}

// Goes on to the purchase screen, but only when each player in the game has at least one nation.
// The first player without one brings up the message and keeps the user here.
i32 CreateScenarioScreenOkClick(ElementRec* element) {
  element->value = 0;
  gRedrawNeeded = 1;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (IsPlayerInGameYN(p) && gScenario.nationCount[p] == 0) {
      DlgOut(TempText(kUnavailableTitle), kDlgOutCentre, TempText(kNoNationText));
      return 0;
    }
  }
  // This must come after the check: the early return stays on this screen, which still needs its
  // shapes.
  FreeBattleGenShapes();
  ResetPurchaseScreen();
  switchToScreen(gPurchaseScreen, gPurchaseScreenCount);
  return 0;
}

i32 CreateScenarioScreenLoadScenarioClick(ElementRec* element) {
  element->value = 0;
  gSaveGame = 0;
  // Both flags are set before the file screen opens. Here this screen serves as the target for
  // success as well, so the editor is where the user ends up either way.
  gLoadCustomScenario = 1;
  OpenScenarioFiles(kLoadMode, "*.scn", gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}

i32 CreateScenarioScreenLoadMapClick(ElementRec* element) {
  element->value = 0;
  OpenScenarioFiles(kLoadMode, "*.map", gCreateScenScreen, gCreateScenScreenCount);
  return 0;
}

i32 CreateScenarioScreenNameClick(ElementRec* element) {
  // The name's block is allocated on first use and then kept, so later edits write into the same
  // memory.
  if (gScenarioName == nullptr) gScenarioName = static_cast<char*>(MemAlloc(kNameBlockSize, __LINE__, kModule));
  if (gScenarioName != nullptr) {
    const char* answer = static_cast<const char*>(DlgIn(TempText(kNamePromptText), kDlgInText, gScenarioName));
    if (answer != nullptr) {
      // strncpy adds no terminator when the answer has 127 characters or more, so the next line
      // writes one at index 127. A null answer skips both and keeps the old name.
      std::strncpy(gScenarioName, answer, kNameChars);
      gScenarioName[kNameChars] = '\0';
    }
  }
  element->value = 0;
  gRedrawNeeded = 1;
  return 0;
}

// Edits the description in a temporary buffer, and swaps in a new block only when the dialog
// returns a length. A length of 0 therefore keeps the old description, and it cannot be used to
// empty it.
i32 CreateScenarioScreenDescriptionClick(ElementRec* element) {
  // The cursor is shown for the dialog and hidden again below. The two calls must stay paired on
  // every path, which is why a failed allocation skips the dialog but does not return early.
  ShowCursor(true);
  char* work = static_cast<char*>(std::calloc(kDescriptionBufferSize, 1));
  if (work != nullptr) {
    // Owned by the program's one window.
    const u32 length =
        EditTextDialog(nullptr, TempText(kDescriptionPromptText), gScenarioDescription, work, kDescriptionChars);
    if (length != 0) {
      Freemem(gScenarioDescription, __LINE__, kModule);
      gScenarioDescription = nullptr;
      // The new block is cut to fit: a description of 10 characters takes 11 bytes, and the copy
      // below includes the terminator. The old block is already gone by now, so a failure here
      // ends in FatalError.
      gScenarioDescription = static_cast<char*>(MemCalloc(1, length + 1, __LINE__, kModule));
      if (gScenarioDescription == nullptr) FatalError("Unable to get memory.\n");
      std::memcpy(gScenarioDescription, work, length + 1);
    }
  }
  std::free(work);
  ShowCursor(false);
  element->value = 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenNightClick(ElementRec* element) {
  switchToScreen(gSetNightScreen, gSetNightScreenCount);
  element->state = 1;
  element->value = 0;
  gRedrawNeeded = 1;
  return 0;
}

// Opens the prestige-by-turn panel for the side of the clicked button, which also becomes the side
// being edited.
i32 CreateScenarioScreenTurnPrestigeClick(ElementRec* element) {
  // The side comes from state, because value holds the press and is cleared below.
  const u32 side = element->state;
  gCurrentPlayer = side;
  element->value = 0;
  // Draws at once rather than through gRedrawNeeded, so the released button and the new side are
  // on the display before the switch of screens.
  RedrawScreen(gCreateScenScreen, gCreateScenScreenCount);
  switchToScreen(gSetPrestScreen, gSetPrestScreenCount);
  // The row is marked as changed as soon as the panel is opened, whether or not anything is then
  // edited in it.
  MarkCreateScenRowChanged(kCreateScenTurnPrestigeMarker[side != 0 ? 1 : 0]);
  return 0;
}

i32 CreateScenarioScreenPickNationsClick(ElementRec* element) {
  element->value = 0;
  // Shades the side panel in the offscreen view and copies it to the display before the nation
  // panel appears next to it.
  ShadeSidePanel();
  gPickNationPlayer = static_cast<u8>(gCurrentPlayer);
  // switchToScreen returns here before the user has picked anything, so the lines after it still
  // work on the old nations.
  switchToScreen(gPickNationScreen, gPickNationScreenCount);
  // Checked against the nations as they are before the pick.
  EnsureBuyableTransports(gCurrentPlayer);
  return 0;
}

// Serves the transport buttons of both sides. The side, the list of candidates and the class must
// agree, because the transport panel reads all three each time it draws or takes a click.
i32 CreateScenarioScreenPickTransportClick(ElementRec* element) {
  // The side is set before the candidates are collected, as the collecting functions are given no
  // side.
  gCurrentPlayer = element->value;
  // Sea or air is told by the element's drawer. Any drawer but the sea button's means air, so a
  // right click on the transports box with id 13 opens the air list.
  if (element->onDraw == &CreateScenarioScreenDrawSeaTransportButton) {
    CollectSeaTransportChoices();
    gSetTransClass = kSetTransSea;
  } else {
    CollectAirTransportChoices();
    gSetTransClass = kSetTransAir;
  }
  switchToScreen(gSetTransScreen, gSetTransScreenCount);
  element->state = 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenPress(ElementRec* element) {
  // The press goes into state, which the two drawers below turn into the pressed frame; value must
  // keep the side for the click that follows.
  element->state = 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawSeaTransportButton(ElementRec* element) {
  DrawShape(&gScreenView, gBattleGenShapes, element->state != 0 ? 39 : 38, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenDrawAirTransportButton(ElementRec* element) {
  DrawShape(&gScreenView, gBattleGenShapes, element->state != 0 ? 41 : 40, element->x, element->y, __LINE__, kModule);
  return 0;
}

// Runs the third player's dialog and then opens the panel it asked for. The dialog leaves its
// answer in gThirdPlayerEditMode, which stays set while the panel is open; the transport panel's
// Done handler tests it to return to side 0.
i32 CreateScenarioScreenThirdPlayerKey(ElementRec* /*element*/) {
  RunThirdPlayerDialog();
  switch (gThirdPlayerEditMode) {
    case kThirdPlayerEditPrestige:
      gCurrentPlayer = kThirdPlayer;
      switchToScreen(gSetPrestScreen, gSetPrestScreenCount);
      break;
    case kThirdPlayerEditNations:
      gCurrentPlayer = kThirdPlayer;
      // The nation panel has a player of its own, so both variables must name the third player.
      gPickNationPlayer = kThirdPlayer;
      switchToScreen(gPickNationScreen, gPickNationScreenCount);
      break;
    case kThirdPlayerEditSeaTransport:
      gCurrentPlayer = kThirdPlayer;
      // The same preparation as for a transport button: the player first, then the candidates and
      // the class, and the switch last.
      CollectSeaTransportChoices();
      gSetTransClass = kSetTransSea;
      switchToScreen(gSetTransScreen, gSetTransScreenCount);
      break;
    case kThirdPlayerEditAirTransport:
      gCurrentPlayer = kThirdPlayer;
      CollectAirTransportChoices();
      gSetTransClass = kSetTransAir;
      switchToScreen(gSetTransScreen, gSetTransScreenCount);
      break;
    default:
      // The dialog's area is repainted at once.
      gRedrawNeeded = 1;
      // Drawn here and not left to the flag, so that nothing of the closed dialog stays on the
      // display.
      RedrawScreen(gCreateScenScreen, gCreateScenScreenCount);
      break;
  }
  return 0;
}
