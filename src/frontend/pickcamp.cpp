#include "frontend/pickcamp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/soundfx.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vlxsys.h"
#include "frontend/campaign_state.h"
#include "frontend/globe_state.h"
#include "frontend/mainmenu.h"
#include "frontend/options.h"
#include "frontend/scentable.h"
#include "frontend/startplay.h"
#include "platform/files.h"
#include "screens/purchase.h"
#include "world/fileflags.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/units_state.h"

namespace {

constexpr const char* kModule = "pickcamp";
constexpr u32 kPickCampBlockSize = 10;
constexpr u8 kYes = 'Y';
constexpr i16 kNoFirstScenario = -1;
constexpr i32 kButtonUpFrame = 31;

// campaign.shp frames.
constexpr i32 kPictureFrame = 0;
constexpr i32 kHelpFrame = 1;
constexpr i32 kHelpColour = 3;

// Help texts by element.
constexpr u32 kBackHelpText = 21;
constexpr u32 kLeftHelpText = 133;
constexpr u32 kRightHelpText = 132;
constexpr u32 kStartHelpText = 239;

// The halves' sounds and the campaign each stands for.
constexpr i32 kRightSound = 4;
constexpr i32 kLeftSound = 5;
constexpr i32 kSideSoundVolume = 100;
constexpr i32 kDefaultPan = -1;
constexpr u16 kRightCampaign = 0;
constexpr u16 kLeftCampaign = 1;

constexpr u16 kCampaignStarted = 0xFFFF;

// The file's path in the install folder or on the CD; false when it does not fit the buffer.
bool FormCampaignPath(char (&path)[kCampaignPathSize], bool onCd) {
  const int n = onCd ? std::snprintf(path, sizeof path, "%c:\\DATA\\campaign.bin", gCdDriveLetter)
                     : std::snprintf(path, sizeof path, "%sDATA\\campaign.bin", gInstallPath);
  return n > 0 && static_cast<std::size_t>(n) < sizeof path;
}

std::FILE* OpenCampaignFile() {
  char path[kCampaignPathSize];
  for (bool onCd : {false, true}) {
    if (!FormCampaignPath(path, onCd)) continue;
    if (std::FILE* file = OpenGameFile(path, "rb")) return file;
  }
  return nullptr;
}

void Place(ElementRec& e, i16 id, i16 x, i16 y, i16 w, i16 h) {
  e.id = id;
  e.x = x;
  e.y = y;
  e.w = w;
  e.h = h;
  e.noShape = kYes;
  e.noFill = kYes;
}

void FillButton(ElementRec& e, i16 id, i16 x, ElementCallback onClick) {
  constexpr i16 kButtonY = 410;
  Place(e, id, x, kButtonY, static_cast<i16>(GetShapeWidth(gButtonShapes, kButtonUpFrame)),
        static_cast<i16>(GetShapeHeight(gButtonShapes, kButtonUpFrame)));
  e.value = kButtonUpFrame;
  e.onDraw = &PurchaseScreenDrawButton;
  e.onLeftDown = &PurchaseScreenButtonDown;
  e.onLeftUp = onClick;
}

void AddHelp(ElementRec& e) {
  e.onEnter = &PickCampaignScreenHover;
  e.onLeave = &PickCampaignScreenLeave;
}

const ElementRec* FindHalf(i16 id) {
  const i16 index = FindElementById(id, gPickCampScreen, gPickCampScreenCount);
  return index >= 0 ? &gPickCampScreen[index] : nullptr;
}

// The first scenario's file from the install folder, else from the CD.
bool LoadFirstScenario() {
  const char* stem = gScenarioTable[gScenarioNumber].stem;
  std::snprintf(gScratchText, sizeof gScratchText, "%sSCEN\\%s.scn", gInstallPath, stem);
  DebugPrint("%s\n", gScratchText);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  if (LoadScenarioFile(gScratchText) != 0) return true;
  std::snprintf(gScratchText, sizeof gScratchText, "%c:\\SCEN\\%s.scn", gCdDriveLetter, stem);
  return LoadScenarioFile(gScratchText) != 0;
}

}  // namespace

ElementRec* gPickCampScreen = nullptr;  // the campaign choice, built at start-up
u32 gPickCampScreenCount = 0;

std::size_t ParseCampaignBytes(const u8* data, std::size_t size) {
  const std::size_t table = std::min(size, kCampaignTableBytes);
  std::memcpy(reinterpret_cast<u8*>(gCampaigns), data, table);
  const std::size_t scenarios = std::min(size - table, kCampaignScenarioBytes);
  std::memcpy(reinterpret_cast<u8*>(gCampaignScenarios), data + table, scenarios);
  return table + scenarios;
}

i32 ReadCampaignFile() {
  std::FILE* file = OpenCampaignFile();
  if (file == nullptr) {
    DebugPrint("Failing campaign init right about here...\n");
    return 0;
  }
  u8 bytes[kCampaignFileBytes];
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  ParseCampaignBytes(bytes, got);
  return 1;
}

bool IsPlayableCampaignYN(u32 campaign) {
  if (campaign >= kCampaignCount) return false;
  const CampaignRec& rec = gCampaigns[campaign];
  if (rec.firstScenario == kNoFirstScenario) return false;
  // A side or row outside the tables would index past them.
  return rec.humanSide < 2 && rec.firstScenario >= 0 && rec.firstScenario < static_cast<i16>(kStockScenarioRows);
}

i32 InitCampaign(u32 campaign) {
  if (ReadCampaignFile() == 0) return 0;
  return StartCampaign(campaign);
}

i32 StartCampaign(u32 campaign) {
  if (!IsPlayableCampaignYN(campaign)) {
    DebugPrint("unable to init campaign becuz of this...\n");
    return 0;
  }
  const CampaignRec& rec = gCampaigns[campaign];
  gCampaignSide = rec.humanSide;
  gCampaignStartWord = kCampaignStarted;
  gScenarioNumber = static_cast<u16>(rec.firstScenario);
  for (CampaignScenarioRec& scenario : gCampaignScenarios) scenario.result = kResultNotPlayed;
  return 1;
}

void LoadCampaignPicture() {
  if (gCampSelShape != nullptr) return;
  gGlobeShape = nullptr;
  gCampSelShape = LoadDataFile("campaign.shp", gBigFatBuffer, kBigFatBufferSize, __LINE__, kModule);
  if (gCampSelShape == nullptr) FatalError("Unable to read gCampSelShape shapes.\n");
}

void DefinePickCampaignScreen() {
  ElementRec* e = AllocateScreenBlock(kPickCampBlockSize, kPickCampElementCount, __LINE__, kModule);
  Place(e[0], 0, 0, 0, 639, 479);
  e[0].onDraw = &PickCampaignScreenDraw;
  FillButton(e[1], kPickCampStartId, 579, &PickCampaignScreenStartClick);
  FillButton(e[2], kPickCampBackId, 34, &PickCampaignScreenBackClick);
  Place(e[3], kPickCampHelpId, 118, 405, 410, 42);
  e[3].onDraw = &PickCampaignScreenDrawHelp;
  Place(e[4], kPickCampLeftId, 51, 33, 243, 342);
  Place(e[5], kPickCampRightId, 349, 33, 242, 342);
  for (u32 k : {4u, 5u}) e[k].onLeftUp = &PickCampaignScreenSideClick;
  for (u32 k : {1u, 2u, 4u, 5u}) AddHelp(e[k]);
  gPickCampScreen = e;
  gPickCampScreenCount = kPickCampElementCount;
}

i32 PickCampaignScreenDraw(ElementRec* element) {
  LoadCampaignPicture();
  DrawShape(&gScreenView, gCampSelShape, kPictureFrame, element->x, element->y, __LINE__, kModule);
  // The campaign not chosen is shown dimmed through the remap table, lined up with the picture.
  const ElementRec* other = FindHalf(gCampaignIndex == kRightCampaign ? kPickCampLeftId : kPickCampRightId);
  if (other == nullptr) return 0;
  SetClipViewport(other->x, other->y, other->x + other->w - 1, other->y + other->h - 1);
  DrawShapeTranslate(&gClipView, gCampSelShape, kPictureFrame, -other->x, -other->y);
  return 0;
}

i32 PickCampaignScreenSideClick(ElementRec* element) {
  if (element->id == kPickCampRightId) {
    gCampaignIndex = kRightCampaign;
    PlaySoundEffect(kRightSound, kSideSoundVolume, kDefaultPan);
  } else if (element->id == kPickCampLeftId) {
    gCampaignIndex = kLeftCampaign;
    PlaySoundEffect(kLeftSound, kSideSoundVolume, kDefaultPan);
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 PickCampaignScreenDrawHelp(ElementRec* element) {
  LoadCampaignPicture();
  DrawShape(&gScreenView, gCampSelShape, kHelpFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  ShowTextInRect(gHotText, element->x, element->y, element->x + element->w - 1, element->y + element->h - 1, 1,
                 kHelpColour);
  return 0;
}

i32 PickCampaignScreenHover(ElementRec* element) {
  gHotText[0] = '\0';
  switch (element->id) {
    case kPickCampBackId: CopyText(gHotText, TempText(kBackHelpText)); break;
    case kPickCampLeftId: CopyText(gHotText, TempText(kLeftHelpText)); break;
    case kPickCampRightId: CopyText(gHotText, TempText(kRightHelpText)); break;
    case kPickCampStartId: CopyText(gHotText, TempText(kStartHelpText)); break;
    default: break;
  }
  gRedrawNeeded = 1;
  return 0;
}

// The same as the options' buttons: the button up again and the help line emptied.
i32 PickCampaignScreenLeave(ElementRec* element) { return OptionScreenButtonLeave(element); }

i32 PickCampaignScreenBackClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}

i32 PickCampaignScreenStartClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  if (InitCampaign(gCampaignIndex) == 0) FatalError("Unable to initialize campaign.\n");
  if (!LoadFirstScenario()) {
    switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
    return 0;
  }
  SetUpLoadedScenario();
  gPlayers[gCampaignSide].computer = 0;
  gPlayers[1 - gCampaignSide].computer = 1;
  LoadOptionShapes();
  switchToScreen(gOptionScreen, gOptionScreenCount);
  return 0;
}
