#include "frontend/transit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/movieplay.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/vlxsys.h"
#include "frontend/campaign_state.h"
#include "frontend/mainmenu.h"
#include "frontend/scentable.h"
#include "frontend/startplay.h"
#include "frontend/transit_state.h"
#include "frontend/transitbg.h"
#include "platform/timers.h"
#include "screens/deploy_state.h"
#include "screens/deployphase.h"
#include "screens/mapview_state.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov.h"
#include "world/fileflags.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/turn_state.h"

ElementRec* gTransitionScreen = nullptr;  // the briefing, built the first time it is prepared
u32 gTransitionScreenCount = 0;           // 8 once defined
u8* gTransitionOverlay = nullptr;         // the side's panel while the briefing is up
char* gBriefingText = nullptr;            // the text on the panel

namespace {

constexpr const char* kModule = "transit";
constexpr u32 kTransitionBlockSize = 10;
constexpr u8 kYes = 'Y';
constexpr const char kBackgroundFile[] = "transit.shp";
constexpr const char kBackgroundFailure[] = "Unable to read gTransitionBackground shapes.\n";
constexpr const char kOverlayFailure[] = "Unable to read gTransitionOverlay shapes.\n";
constexpr const char kJapanesePanel[] = "transitj.shp";
constexpr const char kAmericanPanel[] = "Transitu.shp";
constexpr u8 kAmericanSide = 1;

// Overlay frames.
constexpr i32 kPanelFrame = 0;
constexpr i32 kChoicePanelFrame = 1;
constexpr i32 kChoiceFrame = 2;
constexpr i32 kChosenFrame = 3;

// The layout, relative to the panel's corner.
constexpr i16 kTextDx = 32, kTextDy = 47, kTextW = 438, kTextH = 200;
constexpr i16 kChoicePanelDx = 29, kChoicePanelDy = 263;
constexpr i16 kFirstChoiceDx = 43, kSecondChoiceDx = 274, kChoiceDy = 277;
constexpr i16 kContinueDx = 233, kContinueDy = 283;
constexpr i32 kScreenW = 640, kScreenH = 480;

// The choice buttons' values: the entry of gCampaignNextList each stands for, plus 2.
constexpr u32 kFirstChoiceValue = 2;
constexpr u32 kSecondChoiceValue = 3;

constexpr i32 kFirstSideTextColour = 0;
constexpr i32 kOtherSideTextColour = 3;
constexpr i32 kTitleColour = 0;
constexpr i32 kTitleShadowColour = 3;
constexpr i32 kCentred = 1;

constexpr u32 kEmptyTextBytes = 40;  // what a missing briefing shows: nothing
constexpr u32 kNoMemoryText = 19;
constexpr i32 kVoicePan = 64;
constexpr u32 kFadePollMs = 10;

// The four choice pages a running campaign shows for its first candidate's row.
struct ChoicePageRec {
  u16 rows[2];
  const char* text;
  const char* voice;
};
constexpr ChoicePageRec kChoicePages[] = {
    {{8, 18}, "cbrf_00.txt", "vo_c_00.mus"},
    {{4, 19}, "cbrf_01.txt", "vo_c_01.mus"},
    {{9, 14}, "cbrf_02.txt", "vo_c_02.mus"},
    {{5, 6}, "cbrf_03.txt", "vo_c_03.mus"},
};

// The closing pages of a won campaign, by ending and side.
struct ClosingPageRec {
  u8 ending;
  u8 side;
  const char* name;  // the text's and the voice-over's base name
};
constexpr ClosingPageRec kClosingPages[] = {
    {kCampaignMinorWin, 1, "c_m_usa"},
    {kCampaignMinorWin, 0, "c_m_jpn"},
    {kCampaignMajorWin, 1, "c_d_usa"},
    {kCampaignMajorWin, 0, "c_d_jpn"},
};

constexpr i16 kLostNext = -4;
constexpr i16 kMinorWinNext = -3;
constexpr i16 kLastEndingNext = -2;

bool IsChoiceCountYN() { return gCampaignNextCount >= 2; }
// The closing page shows no choice, whatever the ended list held.
bool IsChoicePageYN() { return IsChoiceCountYN() && gCampaignOver == 0; }

i16 FirstScenarioOfCampaign() {
  return gCampaignIndex < kCampaignCount ? gCampaigns[gCampaignIndex].firstScenario : -1;
}
bool IsFirstScenarioYN() { return static_cast<i16>(gScenarioNumber) == FirstScenarioOfCampaign(); }

void Format(char (&out)[kBriefingNameSize], const char* pattern, u16 scenario) {
  std::snprintf(out, sizeof out, pattern, static_cast<int>(scenario));
}

void Name(char (&out)[kBriefingNameSize], const char* base, const char* extension) {
  std::snprintf(out, sizeof out, "%s%s", base, extension);
}

const ChoicePageRec* ChoicePageOf(u16 scenario) {
  for (const ChoicePageRec& page : kChoicePages) {
    if (page.rows[0] == scenario || page.rows[1] == scenario) return &page;
  }
  return nullptr;
}

// A picture of the archives into *global; absent from the index it stays null and the screen
// draws without it.
void LoadTransitionPicture(const char* file, u8** global, const char* failure) {
  LoadOnFirstUse(file, global, failure);
  if (*global == nullptr) DebugPrint("%s is not in the archives; the briefing goes without it.\n", file);
}

// The briefing text file as a zero-terminated heap text; a missing file is an empty text.
char* LoadBriefingText(const char* name) {
  u8* loaded = LoadDataFile(name, nullptr, 0, __LINE__, kModule);
  if (loaded == nullptr) return static_cast<char*>(MemCalloc(kEmptyTextBytes, 1, __LINE__, kModule));
  // The bytes read, not the index's size: a loose file has none there, and an empty one is an
  // empty briefing.
  const u32 size = LoadedDataSize(loaded);
  auto* text = static_cast<char*>(MemAlloc(size + 1, __LINE__, kModule));
  if (text == nullptr) {
    Freemem(loaded, __LINE__, kModule);
    FatalError("%s", TempText(kNoMemoryText));
  }
  std::memcpy(text, loaded, size);
  text[size] = '\0';
  Freemem(loaded, __LINE__, kModule);
  return text;
}

// A fade moves on only in the library's service, which the music pump runs; the wait sleeps
// between polls and lets the due timer ticks run, so the window and the stream keep going.
void WaitForMusicFade() {
  while (TovIsMusicFadingYN() != 0) {
    UpdateMusic();
    if (TovIsMusicFadingYN() == 0) break;
    RunDueTimers();
    WaitUntilTime(timeGetTime(), kFadePollMs);
  }
}

void Place(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h) {
  e.id = id;
  e.x = static_cast<i16>(x);
  e.y = static_cast<i16>(y);
  e.w = static_cast<i16>(w);
  e.h = static_cast<i16>(h);
  e.noShape = kYes;
}

void PlaceOverlayFrame(ElementRec& e, i16 id, i32 x, i32 y, i32 frame) {
  Place(e, id, x, y, GetShapeWidth(gTransitionOverlay, frame), GetShapeHeight(gTransitionOverlay, frame));
}

void DrawOverlay(i32 frame, const ElementRec* e) {
  if (gTransitionOverlay != nullptr) DrawShape(&gScreenView, gTransitionOverlay, frame, e->x, e->y, __LINE__, kModule);
}

u32 ChoiceEntry(const ElementRec* e) { return e->value == kSecondChoiceValue ? 1 : 0; }

const char* TitleOf(i16 next) {
  if (next < 0 || next >= static_cast<i16>(kStockScenarioRows)) return nullptr;
  return gScenarioTable[static_cast<u32>(next)].title;
}

void StartChosenScenario() {
  LoadNextCampaignScenario();
  if (gSoundOn != 0 && gMusicOn != 0) gMusicCommand = kMusicPlay;
  UpdateMusic();
  AmbiResume();
  if (IsFirstScenarioYN()) {
    StartScenarioPlay();
    return;
  }
  SetGameMode(kModeCampaignTransit);
  BeginDeploymentPhase();
  switchToScreen(gDeployPhaseScreen, gDeployPhaseScreenCount);
}

}  // namespace

BriefingNames ChooseBriefingNames(u16 scenario, u8 nextCount, u8 over, u8 ending, u8 side) {
  BriefingNames names{};
  if (over != 0) {
    if (ending == kCampaignLost) {
      Format(names.text, "dbrf_%02d.txt", scenario);
      Format(names.voice, "vo_l_%02d.mus", scenario);
      return names;
    }
    const u8 shownSide = side == kAmericanSide ? 1 : 0;
    const u8 shownEnding = ending == kCampaignMinorWin ? kCampaignMinorWin : kCampaignMajorWin;
    for (const ClosingPageRec& page : kClosingPages) {
      if (page.ending != shownEnding || page.side != shownSide) continue;
      Name(names.text, page.name, ".txt");
      Name(names.voice, page.name, ".mus");
    }
    return names;
  }
  const ChoicePageRec* page = nextCount == 1 ? nullptr : ChoicePageOf(scenario);
  if (page != nullptr) {
    Name(names.text, page->text, "");
    Name(names.voice, page->voice, "");
    return names;
  }
  Format(names.text, "brf_%02d.txt", scenario);
  Format(names.voice, "vo_i_%02d.mus", scenario);
  return names;
}

MovieName ChooseCampaignMovie(u16 scenario, u8 over, u8 ending, u8 side) {
  MovieName movie{};
  if (over == 0) {
    Format(movie.name, "%02d.smk", scenario);
    return movie;
  }
  const bool lost = ending == kCampaignLost;
  if (side == kAmericanSide)
    Name(movie.name, lost ? "lose-USA" : "win-USA", ".smk");
  else
    Name(movie.name, lost ? "lose-jpn" : "win-jpn", ".smk");
  return movie;
}

bool IsCampaignEndingYN(i16 next) { return next >= kLostNext && next <= kLastEndingNext; }

u8 CampaignEndingOf(i16 next) {
  if (next == kLostNext) return kCampaignLost;
  if (next == kMinorWinNext) return kCampaignMinorWin;
  return kCampaignMajorWin;
}

void EndCampaign(i16 next) {
  gCampaignOver = 1;
  gCampaignOutcome = CampaignEndingOf(next);
}

void PrepareTransitionScreen() {
  LoadTransitionPicture(kBackgroundFile, &gTransitionBackground, kBackgroundFailure);
  LoadTransitionPicture(gCampaignSide == 0 ? kJapanesePanel : kAmericanPanel, &gTransitionOverlay, kOverlayFailure);
  Freemem(gBriefingText, __LINE__, kModule);
  gBriefingText = nullptr;
  const BriefingNames names =
      ChooseBriefingNames(gScenarioNumber, gCampaignNextCount, gCampaignOver, gCampaignOutcome, gCampaignSide);
  DebugPrint("%s\n", names.text);
  gBriefingText = LoadBriefingText(names.text);
  WaitForMusicFade();
  if (TovPlayStream(names.voice, gMusicVolume, kVoicePan) != 0) DebugPrint("Voice over should have started.\n");
  DefineTransitionScreen();
}

void FreeTransitionScreen() {
  FreeTransitionBackground();
  std::free(gTransitionOverlay);
  gTransitionOverlay = nullptr;
  Freemem(gBriefingText, __LINE__, kModule);
  gBriefingText = nullptr;
}

void LoadNextCampaignScenario() {
  gCurrentPlayer = gCampaignSide;
  gAirLayerShown = 0;
  if (IsFirstScenarioYN()) return;
  const i16 next = gCampaignNextList[gCampaignOutcome < kCampaignNextEntries ? gCampaignOutcome : 0];
  // The end of a scenario checked every entry; a row outside the table here cannot be read.
  if (next < 0 || next >= static_cast<i16>(kStockScenarioRows)) FatalError("Later...");
  gScenarioNumber = static_cast<u16>(next);
  std::snprintf(gScratchText, sizeof gScratchText, "%sSCEN\\%s.scn", gInstallPath, gScenarioTable[gScenarioNumber].stem);
  gSaveGame = 0;
  if (LoadScenarioFile(gScratchText) == 0) {
    DebugPrint("Unable to load the campaign's next scenario %s.\n", gScratchText);
    FatalError("Later...");
  }
  LoadMapTileSets();
}

void DefineTransitionScreen() {
  if (gTransitionScreen != nullptr) return;
  ElementRec* e = AllocateScreenBlock(kTransitionBlockSize, kTransitionElementCount, __LINE__, kModule);
  // Without the panel's picture the screen is laid out from a panel of no size.
  const i32 w0 = GetShapeWidth(gTransitionOverlay, kPanelFrame);
  const i32 h0 = GetShapeHeight(gTransitionOverlay, kPanelFrame);
  const i32 x0 = kScreenW / 2 - w0 / 2, y0 = kScreenH / 2 - h0 / 2;
  Place(e[0], 0, 0, 0, kScreenW, kScreenH);
  e[0].onDraw = &TransitionScreenDrawBackground;
  Place(e[1], kTransitionPanelId, x0, y0, w0, h0);
  e[1].onDraw = &TransitionScreenDrawPanel;
  Place(e[2], kTransitionBriefingId, x0 + kTextDx, y0 + kTextDy, kTextW, kTextH);
  e[2].onDraw = &TransitionScreenDrawBriefing;
  PlaceOverlayFrame(e[3], kTransitionChoicePanelId, x0 + kChoicePanelDx, y0 + kChoicePanelDy, kChoicePanelFrame);
  e[3].onDraw = &TransitionScreenDrawChoicePanel;
  PlaceOverlayFrame(e[4], kTransitionFirstChoiceId, x0 + kFirstChoiceDx, y0 + kChoiceDy, kChoiceFrame);
  PlaceOverlayFrame(e[5], kTransitionSecondChoiceId, x0 + kSecondChoiceDx, y0 + kChoiceDy, kChoiceFrame);
  e[4].value = kFirstChoiceValue;
  e[5].value = kSecondChoiceValue;
  for (u32 k : {4u, 5u}) {
    e[k].onDraw = &TransitionScreenDrawChoice;
    e[k].onLeftUp = &TransitionScreenChoiceClick;
  }
  Place(e[6], kTransitionContinueId, x0 + kContinueDx, y0 + kContinueDy, GetShapeWidth(gButtonShapes, 31),
        GetShapeHeight(gButtonShapes, 31));
  e[6].noFill = kYes;
  e[6].value = kTransitionContinueUp;
  e[6].onDraw = &TransitionScreenDrawButton;
  e[6].onLeftDown = &TransitionScreenButtonDown;
  e[6].onLeftUp = &TransitionScreenContinueClick;
  e[6].onLeave = &TransitionScreenButtonLeave;
  Place(e[7], kTransitionClickAreaId, 0, 0, kScreenW - 1, kScreenH - 1);
  e[7].noFill = kYes;
  e[7].onLeftUp = &TransitionScreenContinueClick;
  gTransitionScreen = e;
  gTransitionScreenCount = kTransitionElementCount;
}

i32 TransitionScreenDrawBackground(ElementRec* /*element*/) {
  if (gTransitionBackground != nullptr) DrawShape(&gScreenView, gTransitionBackground, 0, 0, 0, __LINE__, kModule);
  return 0;
}

i32 TransitionScreenDrawPanel(ElementRec* element) {
  DrawOverlay(kPanelFrame, element);
  return 0;
}

i32 TransitionScreenDrawBriefing(ElementRec* element) {
  if (gBriefingText == nullptr) return 0;
  const i32 colour = gCurrentPlayer == 0 ? kFirstSideTextColour : kOtherSideTextColour;
  i32 nextLine = 0;
  DrawWrappedText(element->x, element->y, element->x + element->w - 1, element->y + element->h - 1, colour,
                  gBriefingText, 0, kAlignLeft, &nextLine);
  return 0;
}

i32 TransitionScreenDrawChoicePanel(ElementRec* element) {
  if (IsChoicePageYN()) DrawOverlay(kChoicePanelFrame, element);
  return 0;
}

i32 TransitionScreenDrawChoice(ElementRec* element) {
  if (!IsChoicePageYN()) return 0;
  const u32 entry = ChoiceEntry(element);
  DrawOverlay(entry == gCampaignOutcome ? kChosenFrame : kChoiceFrame, element);
  // An ending among the choices has no scenario title to show.
  const char* title = TitleOf(gCampaignNextList[entry]);
  if (title == nullptr) return 0;
  const i32 x0 = element->x, y0 = element->y;
  const i32 x1 = element->x + element->w - 1, y1 = element->y + element->h - 1;
  ShowTextInRect(title, x0, y0, x1, y1, kCentred, kTitleColour);
  ShowTextInRect(title, x0 + 1, y0 + 1, x1 + 1, y1 + 1, kCentred, kTitleShadowColour);
  return 0;
}

i32 TransitionScreenChoiceClick(ElementRec* element) {
  // The buttons are not shown on a plain page, where a click anywhere goes on.
  if (!IsChoicePageYN()) return TransitionScreenContinueClick(element);
  gCampaignOutcome = static_cast<u8>(ChoiceEntry(element));
  // An ending keeps the scenario just played; the continue button ends the campaign with it.
  const i16 next = gCampaignNextList[gCampaignOutcome];
  if (!IsCampaignEndingYN(next)) gScenarioNumber = static_cast<u16>(next);
  gRedrawNeeded = 1;
  return 0;
}

i32 TransitionScreenDrawButton(ElementRec* element) {
  if (IsChoicePageYN())
    DrawShape(&gScreenView, gButtonShapes, static_cast<i32>(element->value), element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 TransitionScreenButtonDown(ElementRec* element) {
  if (!IsChoicePageYN()) return 0;
  element->value = kTransitionContinuePressed;
  gRedrawNeeded = 1;
  return 0;
}

i32 TransitionScreenButtonLeave(ElementRec* element) {
  if (!IsChoicePageYN()) return 0;
  element->value = kTransitionContinueUp;
  gRedrawNeeded = 1;
  return 0;
}

i32 TransitionScreenContinueClick(ElementRec* element) {
  // On a choice page only the pressed continue button goes on; on a plain page any click does.
  if (IsChoicePageYN() && element->value != kTransitionContinuePressed) return 0;
  // The next choice page shows the button up again.
  if (element->value == kTransitionContinuePressed) element->value = kTransitionContinueUp;
  if (TovIsStreamPlayingYN() != 0) TovStopStream();
  if (gCampaignNextCount == 1 || IsFirstScenarioYN() || gCampaignOver != 0) {
    DebugPrint("Current scenario: %02d\n", gScenarioNumber);
    PlayMovie(ChooseCampaignMovie(gScenarioNumber, gCampaignOver, gCampaignOutcome, gCampaignSide).name, 0);
    if (gCampaignOver == 0)
      StartChosenScenario();
    else
      switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
    FreeTransitionScreen();
    return 0;
  }
  // A choice page continued: the chosen scenario's own briefing, or the closing one when an
  // ending was chosen.
  const i16 chosen = gCampaignNextList[gCampaignOutcome < kCampaignNextEntries ? gCampaignOutcome : 0];
  if (IsCampaignEndingYN(chosen)) EndCampaign(chosen);
  gCampaignNextCount = 1;
  FreeTransitionScreen();
  PrepareTransitionScreen();
  switchToScreen(gTransitionScreen, gTransitionScreenCount);
  return 0;
}
