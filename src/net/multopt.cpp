/*
 * Runs the setup screen the host and the guest use before a network game. The scenario name, the
 * two advantages and the three rules live in gNetScenMessage; a click on one of them changes that
 * record, calls SendScenMessage and asks for a redraw, and the draw handlers read it back. These
 * clicks do not test gNetHost, so either machine can edit, while starting is kept to the host.
 * Scrolling the list and showing help stay local. DefineMultiOptionScreen ties the elements to
 * their handlers, which tell elements apart by id, state and value.
 */
#include "net/multopt.h"

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/fieldedit.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "frontend/pickscen_state.h"
#include "frontend/scentable.h"
#include "net/chat.h"
#include "net/multip.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/dialogs.h"

ElementRec* gMultiOptionScreen = nullptr;
u32 gMultiOptionScreenCount = 0;
// Set while a guest points at the start button, which only the host can use; the help text then
// gets a different shadow.
u8 gMultiOptionHelpDim = 0;

namespace {

constexpr const char* kModule = "multopt";
// Elements 0 to 29. The list rows take 16 and up and the caption sits at 24, so there is room for
// eight rows before an index is used twice.
constexpr u32 kElementCount = 30;
constexpr u32 kBlockSize = 40;
constexpr i32 kCentred = 1;

// mltichat.shp frames.
enum : i32 { kPanel = 0, kHelp = 1, kChatPanel = 2, kChatEntry = 3, kPlus = 4, kMinus = 5, kAdvantageZero = 8,
             kWeatherOn = 11, kSupplyOn = 12, kFogOn = 13, kWeatherOff = 14, kSupplyOff = 15, kFogOff = 16 };
// scenchs.shp frames of the list rows.
constexpr i32 kRowAbove = 1, kRowChosen = 2, kRowBelow = 3, kRowOther = 4;
// buttons.shp frames.
constexpr i32 kStartButtonFrame = 45, kButtonFrame = 31, kOneUpFrame = 36, kOneDownFrame = 38, kEightUpFrame = 58,
              kEightDownFrame = 60;
// These codes are kept in the arrow elements' value and tell ScrollSetupList which way and how far
// to go.
constexpr u32 kScrollOneOn = 0, kScrollOneBack = 1, kScrollEightOn = 1434, kScrollEightBack = 1435;
constexpr u32 kListStep = 8;
constexpr i32 kLastScenario = static_cast<i32>(kNetScenarios) - 1;

enum Id : i16 { kStartId = 2, kBackId = 3, kExpValueId = 4, kPrestigeValueId = 5, kExpMinusId = 6, kExpPlusId = 7,
                kHelpId = 8, kPrestigeMinusId = 10, kPrestigePlusId = 11, kWeatherId = 12, kSupplyId = 13, kFogId = 14,
                kChatPanelId = 15, kChatEntryId = 16, kFirstRowId = 17, kCaptionId = 26, kOneBackId = 27,
                kOneOnId = 28, kEightBackId = 29, kEightOnId = 30, kCustomId = 31 };

constexpr u32 kStartText = 110, kBackText = 21, kExpMinusText = 111, kExpPlusText = 112, kPrestigeMinusText = 113,
              kPrestigePlusText = 114, kWeatherOnText = 250, kWeatherOffText = 251, kSupplyOnText = 252,
              kSupplyOffText = 253, kFogOnText = 254, kFogOffText = 255, kChatPanelHelpText = 257, kChatEntryHelpText = 256,
              kCaptionText = 249, kCustomText = 139;

constexpr i32 kChosenColour = 15, kChosenShade = 10, kRowColour = 194, kRowShade = 179, kCaptionColour = 0;
constexpr i32 kHelpColour = 0, kHelpShadow = 3, kHelpDimShadow = 50;
constexpr u32 kScenarioFileKind = 4;
constexpr u32 kPathSize = 260;

const char* ScenarioTitle(u32 n) {
  // An index out of range falls back to the first scenario, and a missing title becomes an empty
  // string, so callers get something they can draw.
  const char* title = gScenarioTable[kNetScenarioRows[n < kNetScenarios ? n : 0]].title;
  return title != nullptr ? title : "";
}

void Draw(const u8* shapes, i32 frame, i32 x, i32 y) { DrawShape(&gScreenView, shapes, frame, x, y, __LINE__, kModule); }

void Size(ElementRec& e, const u8* shapes, i32 frame) {
  e.w = static_cast<i16>(GetShapeWidth(shapes, frame));
  e.h = static_cast<i16>(GetShapeHeight(shapes, frame));
}

ElementRec& Place(ElementRec* e, u32 k, i16 id, i32 x, i32 y) {
  ElementRec& el = e[k];
  // The box starts with no size, which the caller has to fill in. The hover handlers are set for
  // all callers; those whose element should not react clear them again.
  SetElementBox(el, id, x, y, 0, 0);
  el.onEnter = &MultiOptionEnter;
  el.onLeave = &MultiOptionLeave;
  return el;
}

void Button(ElementRec& e, i32 sizeFrame, ElementCallback click) {
  Size(e, gButtonShapes, sizeFrame);
  WirePushButton(e, click);
}

// An arrow may take its size from a frame other than the one it shows: the one-back arrow shows
// frame 36 but is sized by frame 38.
void Arrow(ElementRec& e, i32 sizeFrame, i32 shows, u32 value) {
  e.noShape = 0;
  Size(e, gButtonShapes, sizeFrame);
  e.shapes = gButtonShapes;
  for (i16& f : e.frames) f = static_cast<i16>(shows);
  e.value = value;
  e.onLeftUp = &ScenarioScrollClick;
}

void StepAdvantage(ElementRec* e, i8* advantage) {
  // Here state tells minus (0) from plus (1). At the limit the value stays, but the message is
  // still sent.
  if (e->state == 0 && *advantage > kMinAdvantage) --*advantage;
  if (e->state == 1 && *advantage < kMaxAdvantage) ++*advantage;
  SendScenMessage();
  gRedrawNeeded = 1;
}

// Any nonzero rule counts as on and becomes 0, so the field holds just 0 or 1 after a click.
void ToggleRule(u8* rule) {
  *rule = *rule != 0 ? 0 : 1;
  SendScenMessage();
  gRedrawNeeded = 1;
}

void RedrawHelp() {
  const i16 k = FindElementById(kHelpId, gCurrentScreen, gCurrentScreenCount);
  if (k >= 0) DrawMultiOptionHelp(&gCurrentScreen[k]);
}

u32 HelpTextFor(const ElementRec* e) {
  switch (e->id) {
    case kStartId: return kStartText;
    case kBackId: return kBackText;
    case kExpMinusId: return kExpMinusText;
    case kExpPlusId: return kExpPlusText;
    case kPrestigeMinusId: return kPrestigeMinusText;
    case kPrestigePlusId: return kPrestigePlusText;
    // The rule buttons describe their present setting, so their text depends on gNetScenMessage.
    case kWeatherId: return gNetScenMessage.weatherRule != 0 ? kWeatherOnText : kWeatherOffText;
    case kSupplyId: return gNetScenMessage.supplyRule != 0 ? kSupplyOnText : kSupplyOffText;
    case kFogId: return gNetScenMessage.fogOfWar != 0 ? kFogOnText : kFogOffText;
    case kChatPanelId: return kChatPanelHelpText;
    case kChatEntryId: return kChatEntryHelpText;
    case kCaptionId: return kCaptionText;
    case kCustomId: return kCustomText;
    default: return 0;
  }
}

}  // namespace

u32 SetupRowScenario(i32 top, u32 row) {
  // The list is a circle. With the last scenario on top, row 1 gives the count itself and wraps to
  // 0. One subtraction is enough only while top is a valid index and row does not exceed the
  // count; a negative top would turn into a huge number.
  u32 n = static_cast<u32>(top) + row;
  if (n > static_cast<u32>(kLastScenario)) n -= kNetScenarios;
  return n;
}

i32 ScrollSetupList(i32 top, u32 arrow) {
  switch (arrow) {
    case kScrollOneOn: return top >= kLastScenario ? 0 : top + 1;
    case kScrollOneBack: return top <= 0 ? kLastScenario : top - 1;
    case kScrollEightOn: {
      const i32 t = top + static_cast<i32>(kListStep);
      return t >= static_cast<i32>(kNetScenarios) ? t - kLastScenario : t;
    }
    case kScrollEightBack: {
      const i32 t = top - static_cast<i32>(kListStep);
      return t < 0 ? t + kLastScenario : t;
    }
    default: return top;
  }
}

i32 SetupRowFrame(u32 n, u32 c) {
  // Tested first, as a custom scenario has no place in the list and no row may look like its
  // neighbour.
  if (c == kNetCustomScenario) return kRowOther;
  if (n == c) return kRowChosen;
  // Neighbours are found around the circle too: with scenario 0 chosen the last one is drawn as
  // the row above, and with the last one chosen scenario 0 is the row below.
  if (n + 1 == c || (c == 0 && n == static_cast<u32>(kLastScenario))) return kRowAbove;
  if (n == c + 1 || (c == static_cast<u32>(kLastScenario) && n == 0)) return kRowBelow;
  return kRowOther;
}

void DefineMultiOptionScreen() {
  ElementRec* e = AllocateScreenBlock(kBlockSize, kElementCount, __LINE__, kModule);
  const u8* m = gMultiOptionShapes;
  const auto [x0, y0] = CentredPanelOrigin(m, kPanel);
  PlaceScreenElement(e[0], 0);
  ElementRec& panel = Place(e, 1, 1, x0, y0);
  panel.noFill = 0;
  panel.onEnter = panel.onLeave = nullptr;
  panel.w = static_cast<i16>(GetShapeWidth(m, kPanel) / 2);
  panel.h = static_cast<i16>(GetShapeHeight(m, kPanel) / 2);
  panel.onDraw = &DrawMultiOptionPanel;
  Button(Place(e, 2, kStartId, x0 + 571, y0 + 412), kStartButtonFrame, &MultiOptionStartClick);
  Button(Place(e, 3, kBackId, x0 + 441, y0 + 412), kButtonFrame, &MultiOptionBackClick);
  struct ValueSpec {
    u32 k;
    i16 id;
    i32 dx, dy;
    u8 state;
  };
  // Here state picks the number shown: 0 is experience, 1 is prestige. In the step buttons below
  // the same field means minus or plus.
  for (const ValueSpec& v : {ValueSpec{4, kExpValueId, 492, 319, 0}, ValueSpec{5, kPrestigeValueId, 394, 319, 1}}) {
    ElementRec& el = Place(e, v.k, v.id, x0 + v.dx, y0 + v.dy);
    el.onEnter = el.onLeave = nullptr;
    Size(el, m, kAdvantageZero);
    el.state = v.state;
    el.onDraw = &DrawAdvantageValue;
  }
  struct StepSpec {
    u32 k;
    i16 id;
    i32 dx, dy;
    u8 state;
    ElementCallback click;
  };
  for (const StepSpec& s : {StepSpec{6, kExpMinusId, 500, 352, 0, &ExperienceAdvantageClick},
                            StepSpec{7, kExpPlusId, 542, 350, 1, &ExperienceAdvantageClick},
                            StepSpec{8, kPrestigeMinusId, 402, 352, 0, &PrestigeAdvantageClick},
                            StepSpec{9, kPrestigePlusId, 444, 350, 1, &PrestigeAdvantageClick}}) {
    // Look elements up by id, not by index: the prestige minus button is element 8 with id 10,
    // while id 8 is the help line at element 10.
    ElementRec& el = Place(e, s.k, s.id, x0 + s.dx, y0 + s.dy);
    el.w = static_cast<i16>(GetShapeWidth(m, s.state == 0 ? kMinus : kPlus));
    el.h = 8;
    el.state = s.state;
    el.onLeftUp = s.click;
    el.onDraw = &DrawAdvantageButton;
  }
  ElementRec& help = Place(e, 10, kHelpId, x0 + 44, y0 + 25);
  help.onEnter = help.onLeave = nullptr;
  Size(help, m, kHelp);
  help.onDraw = &DrawMultiOptionHelp;
  struct RuleSpec {
    u32 k;
    i16 id;
    i32 dx;
    ElementCallback click, draw;
  };
  for (const RuleSpec& r : {RuleSpec{11, kWeatherId, 352, &WeatherRuleClick, &DrawWeatherRule},
                            RuleSpec{12, kSupplyId, 455, &SupplyRuleClick, &DrawSupplyRule},
                            RuleSpec{13, kFogId, 555, &FogRuleClick, &DrawFogRule}}) {
    ElementRec& el = Place(e, r.k, r.id, x0 + r.dx, y0 + 271);
    el.w = 39;
    el.h = 20;
    el.onLeftUp = r.click;
    el.onDraw = r.draw;
  }
  ElementRec& chatPanel = Place(e, 14, kChatPanelId, x0 + 342, y0 + 78);
  Size(chatPanel, m, kChatPanel);
  chatPanel.onDraw = &DrawChatPanel;
  ElementRec& chatEntry = Place(e, 15, kChatEntryId, x0 + 342, y0 + 219);
  Size(chatEntry, m, kChatEntry);
  chatEntry.onLeftUp = &EnterChatLine;
  // The entry box also draws the chat lines, so it has to be drawn after the chat panel, which
  // would otherwise paint over them.
  chatEntry.onDraw = &DrawSetupChat;
  for (u32 k = 0; k < kSetupListRows; ++k) {
    ElementRec& row = Place(e, 16 + k, static_cast<i16>(kFirstRowId + k), x0 + 58, y0 + 153 + 33 * static_cast<i32>(k));
    Size(row, gSelectScenBackground, kRowChosen);
    // This is the row on the screen, not the scenario; SetupRowScenario adds the scroll position
    // when the row is drawn or clicked.
    row.value = k;
    row.onLeftUp = &ScenarioRowClick;
    row.onDraw = &DrawScenarioRow;
  }
  ElementRec& caption = Place(e, 24, kCaptionId, x0 + 58, y0 + 87);
  Size(caption, gSelectScenBackground, kRowChosen);
  caption.onDraw = &DrawScenarioCaption;
  Arrow(Place(e, 25, kOneBackId, x0 + 296, y0 + 159), kOneDownFrame, kOneUpFrame, kScrollOneBack);
  Arrow(Place(e, 26, kOneOnId, x0 + 296, y0 + 401), kOneDownFrame, kOneDownFrame, kScrollOneOn);
  Arrow(Place(e, 27, kEightOnId, x0 + 296, y0 + 390), kEightUpFrame, kEightDownFrame, kScrollEightOn);
  Arrow(Place(e, 28, kEightBackId, x0 + 296, y0 + 170), kEightDownFrame, kEightUpFrame, kScrollEightBack);
  Button(Place(e, 29, kCustomId, x0 + 379, y0 + 412), kButtonFrame, &CustomScenarioClick);
  gMultiOptionScreen = e;
  gMultiOptionScreenCount = kElementCount;
}

i32 MultiOptionEnter(ElementRec* e) {
  // Cleared on every enter so that the guest's dimmed shadow does not carry over to the next
  // element.
  gMultiOptionHelpDim = 0;
  if (e->id >= kFirstRowId && e->id < kFirstRowId + static_cast<i16>(kSetupListRows)) {
    CopyText(gHotText, ScenarioTitle(SetupRowScenario(gNetScenarioTop, e->value)));
  } else if (const u32 text = HelpTextFor(e); text != 0) {
    CopyText(gHotText, gTempText[text]);
  }
  if (e->id == kStartId && gNetHost == 0) gMultiOptionHelpDim = 1;
  RedrawHelp();
  return 0;
}

i32 MultiOptionLeave(ElementRec* e) {
  // Only push buttons are reset. Rows and arrows keep a row number or a scroll code in value,
  // which would be lost.
  if (e->id == kStartId || e->id == kBackId || e->id == kCustomId) {
    e->value = kNetButtonUp;
    gRedrawNeeded = 1;
  }
  std::memset(gHotText, 0, kHotTextSize);
  RedrawHelp();
  return 0;
}

i32 DrawMultiOptionHelp(ElementRec* e) {
  Draw(gMultiOptionShapes, kHelp, e->x, e->y);
  if (gHotText[0] != '\0') {
    ShowTextInRect(gHotText, e->x, e->y, e->x + e->w, e->y + e->h, kCentred, kHelpColour);
    ShowTextInRect(gHotText, e->x + 2, e->y + 1, e->x + e->w + 2, e->y + e->h + 1, kCentred,
                   gMultiOptionHelpDim != 0 ? kHelpDimShadow : kHelpShadow);
  }
  OffscreenToPrimary(e->x, e->y, e->x + e->w, e->y + e->h);
  return 0;
}

i32 DrawMultiOptionPanel(ElementRec* e) {
  Draw(gMultiOptionShapes, kPanel, e->x, e->y);
  return 0;
}

i32 DrawChatPanel(ElementRec* e) {
  Draw(gMultiOptionShapes, kChatPanel, e->x, e->y);
  return 0;
}

i32 DrawSetupChat(ElementRec* e) {
  Draw(gMultiOptionShapes, kChatEntry, e->x, e->y);
  DrawSetupChatLines();
  return 0;
}

i32 DrawAdvantageValue(ElementRec* e) {
  const i8 a = e->state == 0 ? gNetScenMessage.experienceAdvantage : gNetScenMessage.prestigeAdvantage;
  // The value pictures run either side of frame 8: -2 shows frame 6 and +2 shows frame 10. Limits
  // wider than that would reach kMinus at 5 or kWeatherOn at 11.
  Draw(gMultiOptionShapes, kAdvantageZero + a, e->x, e->y);
  return 0;
}

i32 DrawAdvantageButton(ElementRec* e) {
  Draw(gMultiOptionShapes, e->state == 0 ? kMinus : kPlus, e->x, e->y);
  return 0;
}

i32 ExperienceAdvantageClick(ElementRec* e) {
  StepAdvantage(e, &gNetScenMessage.experienceAdvantage);
  return 0;
}

i32 PrestigeAdvantageClick(ElementRec* e) {
  StepAdvantage(e, &gNetScenMessage.prestigeAdvantage);
  return 0;
}

i32 WeatherRuleClick(ElementRec*) {
  ToggleRule(&gNetScenMessage.weatherRule);
  return 0;
}

i32 SupplyRuleClick(ElementRec*) {
  ToggleRule(&gNetScenMessage.supplyRule);
  return 0;
}

i32 FogRuleClick(ElementRec*) {
  ToggleRule(&gNetScenMessage.fogOfWar);
  return 0;
}

i32 DrawWeatherRule(ElementRec* e) {
  Draw(gMultiOptionShapes, gNetScenMessage.weatherRule != 0 ? kWeatherOn : kWeatherOff, e->x, e->y);
  return 0;
}

i32 DrawSupplyRule(ElementRec* e) {
  Draw(gMultiOptionShapes, gNetScenMessage.supplyRule != 0 ? kSupplyOn : kSupplyOff, e->x, e->y);
  return 0;
}

i32 DrawFogRule(ElementRec* e) {
  Draw(gMultiOptionShapes, gNetScenMessage.fogOfWar != 0 ? kFogOn : kFogOff, e->x, e->y);
  return 0;
}

i32 DrawScenarioRow(ElementRec* e) {
  const u32 n = SetupRowScenario(gNetScenarioTop, e->value);
  const bool chosen = n == gNetScenarioIndex;
  Draw(gSelectScenBackground, SetupRowFrame(n, gNetScenarioIndex), e->x, e->y);
  const char* title = ScenarioTitle(n);
  ShowTextInRect(title, e->x + 1, e->y, e->x + e->w + 1, e->y + e->h, kCentred, chosen ? kChosenColour : kRowColour);
  ShowTextInRect(title, e->x, e->y, e->x + e->w, e->y + e->h, kCentred, chosen ? kChosenShade : kRowShade);
  return 0;
}

i32 DrawScenarioCaption(ElementRec* e) {
  Draw(gSelectScenBackground, kRowChosen, e->x, e->y);
  // A custom scenario has no table entry, so its file name is read from the message.
  const char* text =
      gNetScenarioIndex == kNetCustomScenario ? gNetScenMessage.scenario : ScenarioTitle(gNetScenarioIndex);
  ShowTextInRect(text, e->x, e->y, e->x + e->w, e->y + e->h, kCentred, kCaptionColour);
  return 0;
}

i32 ScenarioRowClick(ElementRec* e) {
  const u32 n = SetupRowScenario(gNetScenarioTop, e->value);
  gNetScenarioIndex = static_cast<u8>(n);
  // The field is cleared first so that no letters of a longer earlier name stay behind the new
  // one.
  std::memset(gNetScenMessage.scenario, 0, sizeof gNetScenMessage.scenario);
  CopyText(gNetScenMessage.scenario, gScenarioTable[kNetScenarioRows[n]].stem);
  SendScenMessage();
  gRedrawNeeded = 1;
  return 0;
}

i32 ScenarioScrollClick(ElementRec* e) {
  // Scrolling sends nothing, so each machine moves its own list. The position is stored in eight
  // signed bits, so it cannot go above 127.
  gNetScenarioTop = static_cast<i8>(ScrollSetupList(gNetScenarioTop, e->value));
  gRedrawNeeded = 1;
  return 0;
}

i32 CustomScenarioClick(ElementRec* e) {
  e->value = kNetButtonUp;
  gLoadCustomScenario = 0;
  char path[kPathSize] = {};
  // A result of 0 leaves the earlier scenario in place and sends nothing.
  if (ChooseFileToOpen(nullptr, path, kScenarioFileKind) != 0) {
    // Only the file name is kept and sent, as this machine's folder means nothing on the other.
    StripFolder(path);
    std::memset(gNetScenMessage.scenario, 0, sizeof gNetScenMessage.scenario);
    CopyText(gNetScenMessage.scenario, path);
    std::memset(gNetCustomScenario, 0, sizeof gNetCustomScenario);
    CopyText(gNetCustomScenario, path);
    gNetScenarioIndex = kNetCustomScenario;
    SendScenMessage();
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 EnterChatLine(ElementRec* e) {
  const char* typed = EditTextField(gMultiOptionShapes, kChatEntry, e->x, e->y, "", kSetupChatChars);
  char line[kChatSendChars + 1] = {};
  // The result can be a code instead of a pointer to text, so it is compared as a number before it
  // is read.
  if (reinterpret_cast<std::uintptr_t>(typed) > kFieldEndedElsewhere) CopyText(line, typed);
  SendChatMessage(line);
  return 0;
}

i32 MultiOptionStartClick(ElementRec* e) {
  e->value = kNetButtonUp;
  // The start is refused to a guest, while one is already pending and after the scenario has been
  // loaded.
  if (gNetHost == 0 || gNetStartPending != 0 || gNetScenarioLoaded != 0) return 0;
  // Set before anything is sent, so a second click arriving meanwhile returns at the test above.
  gNetStartPending = 1;
  // The guest loads exactly what this machine loads, even after an edit of its own crossed ours.
  SendScenMessage();
  SendStartGameMessage();
  StartNetworkScenario();
  return 0;
}

i32 MultiOptionBackClick(ElementRec* e) {
  e->value = kNetButtonUp;
  ClearScreen();
  ReturnToConnectionScreen();
  return 0;
}
