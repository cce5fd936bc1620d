#include "frontend/tutorial.h"

#include <cstdio>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "frontend/campaign_state.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/startplay.h"
#include "screens/purchase.h"
#include "sound/music.h"
#include "world/fileflags.h"
#include "world/scenfile.h"
#include "world/units_state.h"

ElementRec* gTutorialScreen = nullptr;  // the tutorial choice, built at start-up
u32 gTutorialScreenCount = 0;
u8* gTutorialShapes = nullptr;          // the picture and the caption box, once drawn
u32 gTutorialNaval = 0;                 // kept between visits: the land tutorial first

namespace {

constexpr const char* kModule = "tutorial";
constexpr u32 kTutorialBlockSize = 10;
constexpr u32 kButtonUpFrame = 31;

// tutorial.shp frames.
constexpr i32 kPictureFrame = 0;
constexpr i32 kCaptionFrame = 1;
constexpr i32 kCaptionColour = 3;
constexpr i32 kCentred = 1;

// Help texts.
constexpr u32 kBackHelpText = 21;
constexpr u32 kLandStartHelpText = 266;
constexpr u32 kNavalStartHelpText = 267;
constexpr u32 kNavalHelpText = 268;
constexpr u32 kLandHelpText = 269;

constexpr u32 kScenarioNameSize = 20;  // "SCEN\landtut.scn" and its terminator
constexpr u8 kHuman = 0;
constexpr u8 kComputer = 1;

void FillButton(ElementRec& e, i16 id, i32 x, ElementCallback onClick) {
  constexpr i32 kButtonY = 410;
  SetElementBox(e, id, x, kButtonY, GetShapeWidth(gButtonShapes, kButtonUpFrame),
                GetShapeHeight(gButtonShapes, kButtonUpFrame));
  e.value = kButtonUpFrame;
  e.onDraw = &PurchaseScreenDrawButton;
  e.onLeftDown = &PurchaseScreenButtonDown;
  e.onLeftUp = onClick;
}

void FillHalf(ElementRec& e, i16 id, i32 x, i32 w) {
  SetElementBox(e, id, x, 33, w, 342);
  e.onLeftUp = &TutorialScreenPickClick;
}

u32 HelpTextOf(i16 id) {
  switch (id) {
    case kTutorialBackId: return kBackHelpText;
    case kTutorialLandId: return kLandHelpText;
    case kTutorialNavalId: return kNavalHelpText;
    case kTutorialStartId: return gTutorialNaval != 0 ? kNavalStartHelpText : kLandStartHelpText;
    default: return 0;
  }
}

const ElementRec* FindHalf(i16 id) {
  const i16 index = FindElementById(id, gTutorialScreen, gTutorialScreenCount);
  return index >= 0 ? &gTutorialScreen[index] : nullptr;
}

// What the scenario road sets before its load: a plain scenario game, outside any campaign,
// read as a scenario file with the stock place names.
void PrepareScenarioGame() {
  SetGameMode(kModeScenarioGame);
  gCampaignSide = kNoCampaignSide;
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
}

}  // namespace

u32 DefineTutorialScreen() {
  ElementRec* e = AllocateScreenBlock(kTutorialBlockSize, kTutorialElementCount, __LINE__, kModule);
  SetElementBox(e[0], 0, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
  e[0].onDraw = &TutorialScreenDraw;
  FillButton(e[1], kTutorialStartId, 579, &TutorialScreenStartClick);
  FillButton(e[2], kTutorialBackId, 34, &TutorialScreenBackClick);
  SetElementBox(e[3], kTutorialCaptionId, 118, 405, 410, 42);
  e[3].onDraw = &TutorialScreenDrawCaption;
  FillHalf(e[4], kTutorialNavalId, 51, 243);
  FillHalf(e[5], kTutorialLandId, 349, 242);
  for (u32 k : {1u, 2u, 4u, 5u}) {
    e[k].onEnter = &TutorialScreenHover;
    e[k].onLeave = &TutorialScreenLeave;
  }
  gTutorialScreen = e;
  gTutorialScreenCount = kTutorialElementCount;
  return kTutorialElementCount;
}

void LoadTutorialShapes() {
  if (gTutorialShapes != nullptr) return;
  // A file that is no shape table counts as missing: drawing from it would read past its block.
  gTutorialShapes = LoadCheckedShapeFile("tutorial.shp");
  if (gTutorialShapes == nullptr) FatalError("Unable to read gTutorialShapes shapes.\n");
}

i32 TutorialScreenDraw(ElementRec* element) {
  LoadTutorialShapes();
  DrawShape(&gScreenView, gTutorialShapes, kPictureFrame, element->x, element->y, __LINE__, kModule);
  // The half not chosen is shown recoloured, lined up with the picture.
  const ElementRec* other = FindHalf(gTutorialNaval != 0 ? kTutorialLandId : kTutorialNavalId);
  if (other == nullptr) return 0;
  SetClipViewport(other->x, other->y, other->x + other->w - 1, other->y + other->h - 1);
  DrawShapeTranslate(&gClipView, gTutorialShapes, kPictureFrame, -other->x, -other->y);
  return 0;
}

i32 TutorialScreenDrawCaption(ElementRec* element) {
  LoadTutorialShapes();
  DrawShape(&gScreenView, gTutorialShapes, kCaptionFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  ShowTextInRect(gHotText, element->x, element->y, element->x + element->w - 1, element->y + element->h - 1, kCentred,
                 kCaptionColour);
  return 0;
}

i32 TutorialScreenHover(ElementRec* element) {
  const u32 text = HelpTextOf(element->id);
  gHotText[0] = '\0';
  if (text != 0) CopyText(gHotText, TempText(text));
  gRedrawNeeded = 1;
  return 0;
}

// As the options' buttons: the button up again and the caption emptied.
i32 TutorialScreenLeave(ElementRec* element) { return OptionScreenButtonLeave(element); }

i32 TutorialScreenPickClick(ElementRec* element) {
  gTutorialNaval = element->id == kTutorialLandId ? 0 : 1;
  gRedrawNeeded = 1;
  return 0;
}

i32 TutorialScreenBackClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}

i32 TutorialScreenStartClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  const bool naval = gTutorialNaval != 0;
  char path[kInstallPathSize + kScenarioNameSize];
  std::snprintf(path, sizeof path, naval ? "%sSCEN\\navtut.scn" : "%sSCEN\\landtut.scn", gInstallPath);
  PrepareScenarioGame();
  if (LoadScenarioFile(path) == 0) {
    // Nothing was loaded: the screen stays as it was, in the main menu's mode.
    SetGameMode(kModeMainMenu);
    gRedrawNeeded = 1;
    return 0;
  }
  SetUpLoadedScenario();
  gPlayers[0].computer = naval ? kComputer : kHuman;
  gPlayers[1].computer = naval ? kHuman : kComputer;
  if (gSoundOn != 0 && gMusicOn != 0) gMusicCommand = kMusicPlay;
  StartScenarioPlay();
  return 0;
}
