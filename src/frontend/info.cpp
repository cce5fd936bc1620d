/*
 * Builds the information screen from seven elements and answers its drawing, hovering and clicks.
 * DefineInfoScreen measures frames of gInfoScreenShapes, so those shapes must be loaded before it
 * runs, and it must run before anything switches to gInfoScreen. Hovering puts a help text in
 * gHotText and redraws the title box at once; leaving empties it again. The movie clicks stay on
 * this screen, the glossary and audio clicks move on with the backdrop kept, and the back click
 * frees the backdrop on its way to the main menu.
 */
#include "frontend/info.h"

#include <cstring>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/movieplay.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "frontend/audio.h"
#include "frontend/audio_state.h"
#include "frontend/glossary.h"
#include "frontend/mainmenu.h"
#include "frontend/transitbg.h"
#include "screens/carrier.h"
#include "world/unitsounds.h"

ElementRec* gInfoScreen = nullptr;  // the information screen, built at start-up
u32 gInfoScreenCount = 0;

namespace {

constexpr const char* kModule = "Info";
constexpr u32 kInfoBlockSize = 15;
constexpr u32 kBackUpFrame = 45;  // buttons.shp

// infoscrn.shp frames.
constexpr i32 kPanelFrame = 0;
constexpr i32 kButtonSizeFrame = 2;
constexpr i32 kTitleFrame = 5;

// A missing backdrop file leaves the screen without it; one that cannot be read ends the program.
constexpr const char kBackdropFailure[] = "";

constexpr const char kIntroMovie[] = "korintro.smk";
constexpr const char kCreditsMovie[] = "credits.smk";

constexpr i32 kCentred = 1;
constexpr u8 kTitleShadowColour = 0;
constexpr u8 kTitleColour = 3;

struct HelpRec {
  i16 id;
  u32 text;
};
constexpr HelpRec kHelpTexts[] = {{kInfoBackId, 21}, {kInfoGlossaryId, 226}, {kInfoIntroId, 227},
                                  {kInfoCreditsId, 228}, {kInfoAudioId, 229}};

// Scans the table for the id; an element without an entry gets an empty string, which DrawTitle
// treats as no text.
const char* HelpTextOf(i16 id) {
  for (const HelpRec& help : kHelpTexts)
    if (help.id == id) return TempText(help.text);
  return "";
}

// Sets up one of the four panel buttons. The state is the frame of infoscrn.shp that
// InfoScreenDrawButton draws, so it picks the picture, while all four take their size from the
// same frame.
void FillPanelButton(ElementRec& e, i16 id, i32 x, i32 y, u8 state, ElementCallback onClick) {
  SetElementBox(e, id, x, y, GetShapeWidth(gInfoScreenShapes, kButtonSizeFrame),
                GetShapeHeight(gInfoScreenShapes, kButtonSizeFrame));
  e.state = state;
  e.onDraw = &InfoScreenDrawButton;
  e.onLeftUp = onClick;
  e.onEnter = &InfoScreenHover;
  e.onLeave = &InfoScreenLeave;
}

// Draws the title box straight away, so a hover text appears without waiting for a full redraw. A
// negative index means the screen has no such element.
void DrawTitleNow() {
  const i16 index = FindElementById(kInfoTitleId, gInfoScreen, gInfoScreenCount);
  if (index >= 0) InfoScreenDrawTitle(&gInfoScreen[index]);
}

}  // namespace

void DefineInfoScreen() {
  ElementRec* e = AllocateScreenBlock(kInfoBlockSize, kInfoElementCount, __LINE__, kModule);
  // Halves screen and panel separately to centre the panel: a 640-wide screen and a 301-wide panel
  // give 320 - 150 = 170.
  const i32 x = kScreenWidth / 2 - GetShapeWidth(gInfoScreenShapes, kPanelFrame) / 2;
  const i32 y = kScreenHeight / 2 - GetShapeHeight(gInfoScreenShapes, kPanelFrame) / 2;
  // The box starts at the panel's corner, because InfoScreenDrawBackground takes the panel's
  // position from it.
  SetElementBox(e[0], 0, x, y, kScreenWidth - 1, kScreenHeight - 1);
  e[0].noFill = 0;  // the screen is cleared under the backdrop
  e[0].onDraw = &InfoScreenDrawBackground;
  SetElementBox(e[1], kInfoBackId, x + 118, y + 141, 30, 20);
  e[1].value = kBackUpFrame;
  e[1].onLeftDown = &ShowButtonPressed;
  e[1].onLeftUp = &InfoScreenBackClick;
  e[1].onEnter = &InfoScreenHover;
  e[1].onLeave = &InfoScreenLeave;
  e[1].onDraw = &CarrierScreenDrawButton;
  SetElementBox(e[2], kInfoTitleId, x + 50, y + 18, GetShapeWidth(gInfoScreenShapes, kTitleFrame),
                GetShapeHeight(gInfoScreenShapes, kTitleFrame));
  e[2].onDraw = &InfoScreenDrawTitle;
  FillPanelButton(e[3], kInfoGlossaryId, x + 50, y + 46, 1, &InfoScreenGlossaryClick);
  FillPanelButton(e[4], kInfoIntroId, x + 50, y + 90, 2, &InfoScreenIntroClick);
  FillPanelButton(e[5], kInfoCreditsId, x + 158, y + 46, 3, &InfoScreenCreditsClick);
  FillPanelButton(e[6], kInfoAudioId, x + 158, y + 90, 4, &InfoScreenAudioClick);
  gInfoScreen = e;
  gInfoScreenCount = kInfoElementCount;
}

i32 InfoScreenDrawBackground(ElementRec* element) {
  DrawTransitionBackground(kBackdropFailure);
  DrawShape(&gScreenView, gInfoScreenShapes, kPanelFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 InfoScreenDrawButton(ElementRec* element) {
  DrawShape(&gScreenView, gInfoScreenShapes, element->state, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 InfoScreenDrawTitle(ElementRec* element) {
  const i32 x0 = element->x, y0 = element->y, x1 = x0 + element->w, y1 = y0 + element->h;
  DrawShape(&gScreenView, gInfoScreenShapes, kTitleFrame, x0, y0, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  // The text is drawn twice: the shadow first, then the coloured copy one pixel right and down, so
  // the order decides which lies on top.
  ShowTextInRect(gHotText, x0, y0, x1, y1, kCentred, kTitleShadowColour);
  ShowTextInRect(gHotText, x0 + 1, y0 + 1, x1 + 1, y1 + 1, kCentred, kTitleColour);
  return 0;
}

i32 InfoScreenHover(ElementRec* element) {
  CopyText(gHotText, HelpTextOf(element->id));
  DrawTitleNow();
  return 0;
}

i32 InfoScreenLeave(ElementRec* element) {
  // Puts the back button's picture up again. The panel buttons share this handler but draw from
  // state, so the value does not change their look.
  element->value = kBackUpFrame;
  std::memset(gHotText, 0, sizeof gHotText);
  DrawTitleNow();
  gRedrawNeeded = 1;
  return 0;
}

i32 InfoScreenBackClick(ElementRec* element) {
  element->value = kBackUpFrame;
  FreeTransitionBackground();
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}

i32 InfoScreenGlossaryClick(ElementRec* element) {
  element->value = kBackUpFrame;
  // The list, selection and description must be ready before the glossary screen is shown.
  OpenGlossary();
  switchToScreen(gGlossaryScreen, gGlossaryScreenCount);
  return 0;
}

i32 InfoScreenIntroClick(ElementRec* /*element*/) {
  PlayMovie(kIntroMovie, 1);
  gRedrawNeeded = 1;
  return 0;
}

i32 InfoScreenCreditsClick(ElementRec* /*element*/) {
  PlayMovie(kCreditsMovie, 1);
  gRedrawNeeded = 1;
  return 0;
}

i32 InfoScreenAudioClick(ElementRec* /*element*/) {
  gHitSoundId = kAudioMarker;
  switchToScreen(gAudioScreen, gAudioScreenCount);
  return 0;
}
