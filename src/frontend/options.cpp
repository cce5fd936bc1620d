/*
 * Shows the settings chosen before play starts: an experience and a prestige modifier for each of
 * two players, and whether a person or the computer plays each. LoadOptionShapes must run before
 * every visit, since it reads the pictures and, the first time, lays out the elements from
 * kElements. Clicks write straight into gPlayers and ask for a redraw, and the draw callbacks read
 * the values back, so no separate copy has to be applied. Hot seat and campaign games lock the
 * person and computer choice. Back and Start leave the screen and then free its pictures.
 */
#include "frontend/options.h"

#include <cstdlib>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/movieplay.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "frontend/campaign_state.h"
#include "frontend/globe.h"
#include "frontend/mainmenu.h"
#include "frontend/pickcamp.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "frontend/startplay.h"
#include "frontend/transit.h"
#include "sound/music.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units_state.h"

ElementRec* gOptionScreen = nullptr;  // the options screen
u32 gOptionScreenCount = 0;           // 21 once defined
u8* gOptionShapes = nullptr;          // loaded before each visit, freed by both buttons

namespace {

constexpr const char* kModule = "options";
// Larger than the 21 elements in use.
constexpr u32 kOptionBlockSize = 30;
constexpr u8 kYes = 'Y';
constexpr const char* kOptionShapesFile = "preferen.shp";
constexpr const char* kOptionShapesFailure = "Unable to read gOptionShapes shapes.\n";

// Frames of gButtonShapes, not of this screen's own pictures. The released look has the higher
// number.
constexpr u32 kButtonUpFrame = 31;
constexpr u32 kButtonPressedFrame = 30;
constexpr i32 kHelpColour = 0;
constexpr i32 kHelpShadowColour = 3;
constexpr i32 kMinusDrop = 8;  // the minus picture sits this far below its element's top

// Help texts.
constexpr u32 kStartHelpText = 110;
// The same text the main menu shows for its Campaign button.
constexpr u32 kCampaignStartHelpText = 239;
constexpr u32 kBackHelpText = 21;
constexpr u32 kLessExperienceHelpText = 111;
constexpr u32 kMoreExperienceHelpText = 112;
constexpr u32 kLessPrestigeHelpText = 113;
constexpr u32 kMorePrestigeHelpText = 114;
constexpr u32 kFirstHumanHelpText = 115;     // player 0 played by a person
constexpr u32 kSecondHumanHelpText = 116;    // player 1 played by a person
constexpr u32 kFirstComputerHelpText = 119;  // player 0 played by the computer
constexpr u32 kSecondComputerHelpText = 120; // player 1 played by the computer

// The step buttons' states.
constexpr u8 kStepDown = 0;
constexpr u8 kStepUp = 1;
// The modifier elements' states.
constexpr u8 kShowExperience = 0;
// A state has meaning only together with the kind of element: 1 is prestige on a modifier but a
// step up on a step button.
constexpr u8 kShowPrestige = 1;

// Layout of one element, relative to the panel's corner.
enum class SizeOf { ButtonUp, Modifier, Minus, Plus, Human, Computer, HelpBox };
struct OptionElementRec {
  // Not unique: each modifier id is used once for either player, so the player is told by value
  // and not by id.
  i16 id;
  i16 dx, dy;
  SizeOf size;
  u32 value;  // the player, or the button's frame
  u8 state;
};
// Player 0's elements sit in the lower half of the panel and player 1's in the upper; prestige is
// on the left and experience to its right. Value is a frame for the two buttons and a player for
// the modifiers, step buttons and controls.
constexpr OptionElementRec kElements[] = {
    {kOptionStartId, 267, 424, SizeOf::ButtonUp, kButtonUpFrame, 0},
    {kOptionBackId, 145, 424, SizeOf::ButtonUp, kButtonUpFrame, 0},
    {kOptionExperienceId, 234, 272, SizeOf::Modifier, 0, kShowExperience},
    {kOptionExperienceId, 234, 91, SizeOf::Modifier, 1, kShowExperience},
    {kOptionPrestigeId, 76, 272, SizeOf::Modifier, 0, kShowPrestige},
    {kOptionPrestigeId, 76, 91, SizeOf::Modifier, 1, kShowPrestige},
    {6, 248, 334, SizeOf::Minus, 0, kStepDown},
    {7, 338, 336, SizeOf::Plus, 0, kStepUp},
    {21, 90, 334, SizeOf::Minus, 0, kStepDown},
    {22, 180, 336, SizeOf::Plus, 0, kStepUp},
    {8, 248, 153, SizeOf::Minus, 1, kStepDown},
    {9, 338, 155, SizeOf::Plus, 1, kStepUp},
    {23, 90, 153, SizeOf::Minus, 1, kStepDown},
    {24, 180, 155, SizeOf::Plus, 1, kStepUp},
    {10, 387, 291, SizeOf::Human, 0, kOptionHumanFrame},
    {12, 387, 333, SizeOf::Computer, 0, kOptionComputerFrame},
    {14, 387, 111, SizeOf::Human, 1, kOptionHumanFrame},
    {16, 387, 153, SizeOf::Computer, 1, kOptionComputerFrame},
    {kOptionHelpId, 50, 20, SizeOf::HelpBox, 0, 0},
};
// The two extra elements are the full-screen one and the panel, which DefineOptionScreen fills by
// hand: 19 + 2 = 21.
static_assert(std::size(kElements) + 2 == kOptionElementCount);

// Which callbacks each kind of element takes: the step buttons' click by id.
bool IsExperienceStepYN(i16 id) { return id == 6 || id == 7 || id == 8 || id == 9; }
// Covers ids 21 to 24 as a range, so a new element must not take a number inside it unless it is a
// prestige step.
bool IsPrestigeStepYN(i16 id) { return id >= 21 && id <= 24; }
bool IsControlYN(i16 id) { return id == 10 || id == 12 || id == 14 || id == 16; }


bool InCampaignYN() { return IsGameModeYN(kModeCampaign); }
bool HotSeatYN() { return gHotSeatOn != 0; }
// Keeps the result a valid index for the two players. Any value above 1, such as a button's frame
// 31, gives player 0.
u32 PlayerOf(const ElementRec* element) { return element->value < 2 ? element->value : 0; }
// Does not test the game mode. Outside a campaign it relies on gCampaignSide holding no player's
// number, such as the 255 set when the main menu opens the scenario list.
bool IsCampaignSideYN(u32 player) { return player == gCampaignSide; }

// The extra width and height enlarge the element beyond its picture.
void SizeFromFrame(ElementRec& e, const u8* shapes, i32 frame, i16 extraW = 0, i16 extraH = 0) {
  e.w = static_cast<i16>(GetShapeWidth(shapes, frame) + extraW);
  e.h = static_cast<i16>(GetShapeHeight(shapes, frame) + extraH);
}

// Needs both shape files loaded. A modifier is sized from its zero frame, whichever of the five
// values it later shows.
void SizeElement(ElementRec& e, SizeOf size) {
  switch (size) {
    case SizeOf::ButtonUp: SizeFromFrame(e, gButtonShapes, kButtonUpFrame); break;
    case SizeOf::Modifier: SizeFromFrame(e, gOptionShapes, kOptionZeroModifierFrame); break;
    // The 16 extra rows leave room for the picture, which is drawn 8 below the element's top.
    case SizeOf::Minus: SizeFromFrame(e, gOptionShapes, kOptionMinusFrame, 4, 16); break;
    case SizeOf::Plus: SizeFromFrame(e, gOptionShapes, kOptionPlusFrame, 4, 4); break;
    case SizeOf::Human: SizeFromFrame(e, gOptionShapes, kOptionHumanFrame); break;
    case SizeOf::Computer: SizeFromFrame(e, gOptionShapes, kOptionComputerFrame); break;
    case SizeOf::HelpBox: SizeFromFrame(e, gOptionShapes, kOptionHelpBoxFrame); break;
  }
}

// The id must already be set, because it decides between Start and Back and between the two kinds
// of step. Modifiers and the help box get only a draw callback, so they react to nothing.
void WireElement(ElementRec& e, SizeOf size) {
  if (size == SizeOf::ButtonUp) {
    e.onDraw = &OptionScreenDrawButton;
    e.onLeftDown = &OptionScreenButtonDown;
    e.onLeftUp = e.id == kOptionStartId ? &OptionScreenStartClick : &OptionScreenBackClick;
    e.onEnter = &OptionScreenHover;
    e.onLeave = &OptionScreenButtonLeave;
    return;
  }
  if (size == SizeOf::Modifier) {
    e.onDraw = &OptionScreenDrawModifier;
    return;
  }
  if (size == SizeOf::HelpBox) {
    e.onDraw = &OptionScreenDrawHelp;
    return;
  }
  if (IsExperienceStepYN(e.id) || IsPrestigeStepYN(e.id)) {
    e.onDraw = &OptionScreenDrawStepButton;
    e.onLeftUp = IsExperienceStepYN(e.id) ? &OptionScreenExperienceClick : &OptionScreenPrestigeClick;
  } else {
    e.onDraw = &OptionScreenDrawControl;
    e.onLeftUp = &OptionScreenControlClick;
  }
  e.onEnter = &OptionScreenHover;
  e.onLeave = &OptionScreenLeave;
}

// Steps a modifier within -2..+2; the campaign's human side keeps its own.
void StepModifier(const ElementRec* element, i8 PlayerRec::*modifier) {
  // The member pointer lets one routine serve both modifiers. The limits are tested before the
  // step, so a plus at +2 or a minus at -2 changes nothing.
  const u32 player = PlayerOf(element);
  if (!IsCampaignSideYN(player)) {
    i8& value = gPlayers[player].*modifier;
    if (element->state == kStepDown && value > kMinSideModifier) --value;
    if (element->state == kStepUp && value < kMaxSideModifier) ++value;
  }
  gRedrawNeeded = 1;
}

// The five pictures lie in a row around the zero frame: -2 is two frames before it and +1 one
// after. Clamping first keeps a stray value such as 5 on the +2 picture instead of an unrelated
// frame.
i32 ModifierFrame(i8 modifier) {
  const i8 shown = modifier < kMinSideModifier ? kMinSideModifier : modifier > kMaxSideModifier ? kMaxSideModifier : modifier;
  return kOptionZeroModifierFrame + shown;
}

void DrawOptionFrame(i32 frame, i32 x, i32 y) { DrawShape(&gScreenView, gOptionShapes, frame, x, y, __LINE__, kModule); }

// The help of a control element: the person or computer text of its player.
u32 ControlHelpText(i16 id) {
  // Expects a control id; the default branch stands for 16.
  switch (id) {
    case 10: return kFirstHumanHelpText;
    case 14: return kSecondHumanHelpText;
    case 12: return kFirstComputerHelpText;
    default: return kSecondComputerHelpText;
  }
}

// The help of an element, or null when it shows none in this situation.
const char* HelpTextOf(const ElementRec* element) {
  const i16 id = element->id;
  if (id == kOptionStartId) return TempText(InCampaignYN() ? kCampaignStartHelpText : kStartHelpText);
  if (id == kOptionBackId) return TempText(kBackHelpText);
  if (IsExperienceStepYN(id) || IsPrestigeStepYN(id)) {
    // The steps of the campaign's own side do nothing, so they offer no help either.
    if (InCampaignYN() && IsCampaignSideYN(PlayerOf(element))) return nullptr;
    const bool down = element->state == kStepDown;
    if (IsExperienceStepYN(id)) return TempText(down ? kLessExperienceHelpText : kMoreExperienceHelpText);
    return TempText(down ? kLessPrestigeHelpText : kMorePrestigeHelpText);
  }
  // Null in the two situations where OptionScreenControlClick ignores the click.
  if (IsControlYN(id)) return HotSeatYN() || InCampaignYN() ? nullptr : TempText(ControlHelpText(id));
  return nullptr;
}

}  // namespace

// Publishes the new pictures only after every check has passed. The screen is defined from here
// because its sizes and positions come from these pictures.
void LoadOptionShapes() {
  FreeOptionShapes();
  const i32 size = VlxGetFileSize(kOptionShapesFile);
  // Without its picture the screen cannot even be laid out.
  if (size <= 0) FatalError("%s", kOptionShapesFailure);
  auto* shapes = static_cast<u8*>(std::malloc(static_cast<std::size_t>(size)));
  // The order of the tests matters: the data must be read before it can be validated, and the
  // frame count is taken only from a valid file. The count must reach kOptionMinFrames.
  if (shapes == nullptr ||
      LoadDataFile(kOptionShapesFile, shapes, static_cast<u32>(size), __LINE__, kModule) == nullptr ||
      !IsShapeFileValidYN(shapes, static_cast<u32>(size)) || GetShapeCount(shapes) < kOptionMinFrames) {
    std::free(shapes);
    FatalError("%s", kOptionShapesFailure);
  }
  gOptionShapes = shapes;
  DefineOptionScreen();
}

// May be called repeatedly, since the pointer is cleared and freeing null does nothing. The draw
// callbacks must not run again until the pictures are reloaded.
void FreeOptionShapes() {
  std::free(gOptionShapes);
  gOptionShapes = nullptr;
}

void DefineOptionScreen() {
  // The block is built once and reused on later visits, even though the pictures are reloaded.
  // Whatever a visit changes in an element, such as a pressed button's frame, therefore has to be
  // put back before leaving.
  if (gOptionScreen != nullptr) return;
  ElementRec* e = AllocateScreenBlock(kOptionBlockSize, kOptionElementCount, __LINE__, kModule);
  const i32 w0 = GetShapeWidth(gOptionShapes, kOptionPanelFrame);
  const i32 h0 = GetShapeHeight(gOptionShapes, kOptionPanelFrame);
  // Centres the panel on a 640 by 480 screen: a panel 400 wide starts at 320 - 200 = 120. The
  // other elements are placed relative to this corner.
  const i16 x0 = static_cast<i16>(320 - w0 / 2);
  const i16 y0 = static_cast<i16>(240 - h0 / 2);
  e[0].w = 640;
  e[0].h = 480;
  e[0].noShape = kYes;
  e[1].id = 1;
  e[1].x = x0;
  e[1].y = y0;
  e[1].w = static_cast<i16>(w0 / 2);
  e[1].h = static_cast<i16>(h0 / 2);
  e[1].noShape = kYes;
  e[1].onDraw = &OptionScreenDrawBackground;
  u32 next = 2;
  for (const OptionElementRec& spec : kElements) {
    ElementRec& el = e[next++];
    el.id = spec.id;
    el.x = static_cast<i16>(x0 + spec.dx);
    el.y = static_cast<i16>(y0 + spec.dy);
    el.noShape = kYes;
    el.noFill = kYes;
    el.value = spec.value;
    el.state = spec.state;
    SizeElement(el, spec.size);
    WireElement(el, spec.size);
  }
  gOptionScreen = e;
  gOptionScreenCount = kOptionElementCount;
}

// The backdrop goes first, at the screen's corner, because the panel is painted over it.
i32 OptionScreenDrawBackground(ElementRec* element) {
  DrawOptionFrame(kOptionBackdropFrame, 0, 0);
  DrawOptionFrame(kOptionPanelFrame, element->x, element->y);
  return 0;
}

i32 OptionScreenDrawButton(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, static_cast<i32>(element->value), element->x, element->y, __LINE__, kModule);
  return 0;
}

// The pressed frame is stored in value, which OptionScreenDrawButton uses as its picture.
i32 OptionScreenButtonDown(ElementRec* element) {
  element->value = kButtonPressedFrame;
  gRedrawNeeded = 1;
  return 0;
}

// Restores the released picture when the pointer moves off a pressed button, and empties the help
// text as well.
i32 OptionScreenButtonLeave(ElementRec* element) {
  element->value = kButtonUpFrame;
  gHotText[0] = '\0';
  gRedrawNeeded = 1;
  return 0;
}

i32 OptionScreenDrawModifier(ElementRec* element) {
  const PlayerRec& player = gPlayers[PlayerOf(element)];
  const i8 modifier = element->state == kShowExperience ? player.experienceBonus : player.prestigeBonus;
  DrawOptionFrame(ModifierFrame(modifier), element->x, element->y);
  return 0;
}

i32 OptionScreenDrawStepButton(ElementRec* element) {
  // The drop applies to the minus only. Its element lies 2 pixels higher than the plus, so with
  // the 8 added the picture starts 6 pixels lower.
  if (element->state == kStepDown)
    DrawOptionFrame(kOptionMinusFrame, element->x, element->y + kMinusDrop);
  else
    DrawOptionFrame(kOptionPlusFrame, element->x, element->y);
  return 0;
}

i32 OptionScreenExperienceClick(ElementRec* element) {
  StepModifier(element, &PlayerRec::experienceBonus);
  return 0;
}

i32 OptionScreenPrestigeClick(ElementRec* element) {
  StepModifier(element, &PlayerRec::prestigeBonus);
  return 0;
}

// In a hot seat or campaign game only the person element draws, and its picture tells who plays
// that side; the computer element stays blank. Otherwise both are drawn and the chosen one is
// framed.
i32 OptionScreenDrawControl(ElementRec* element) {
  const u32 player = PlayerOf(element);
  const bool humanElement = element->state == kOptionHumanFrame;
  if (HotSeatYN()) {
    if (humanElement) DrawOptionFrame(gHotSeatSideMark[player] == 1 ? kOptionHotSeatFrame : kOptionHumanFrame, element->x, element->y);
    return 0;
  }
  if (InCampaignYN()) {
    if (humanElement) DrawOptionFrame(IsCampaignSideYN(player) ? kOptionHumanFrame : kOptionComputerFrame, element->x, element->y);
    return 0;
  }
  DrawOptionFrame(element->state, element->x, element->y);
  const bool computer = gPlayers[player].computer != 0;
  // True for exactly one of a player's two elements. With computer at 0 the person element gives
  // true != false and is framed, while the computer element gives false != false and is not. The
  // frame lies one pixel outside the picture.
  if (humanElement != computer) DrawFrameRect(element->x - 1, element->y - 1, element->x + element->w, element->y + element->h);
  return 0;
}

i32 OptionScreenControlClick(ElementRec* element) {
  if (HotSeatYN() || InCampaignYN()) return 0;
  const u32 player = PlayerOf(element);
  gPlayers[player].computer = element->state == kOptionComputerFrame ? 1 : 0;
  // Choosing either control also removes the player's hot seat mark.
  gHotSeatSideMark[player] = 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 OptionScreenDrawHelp(ElementRec* element) {
  DrawOptionFrame(kOptionHelpBoxFrame, element->x, element->y);
  if (gHotText[0] == '\0') return 0;
  const i32 x0 = element->x, y0 = element->y;
  const i32 x1 = element->x + element->w - 1, y1 = element->y + element->h - 1;
  ShowTextInRect(gHotText, x0, y0, x1, y1, 1, kHelpColour);
  ShowTextInRect(gHotText, x0 + 1, y0 + 1, x1 + 1, y1 + 1, 1, kHelpShadowColour);
  return 0;
}

i32 OptionScreenHover(ElementRec* element) {
  // Without a help text gHotText is left alone; it is already empty if the previous element's
  // leave callback ran.
  if (const char* help = HelpTextOf(element)) CopyText(gHotText, help);
  gRedrawNeeded = 1;
  return 0;
}

i32 OptionScreenLeave(ElementRec* /*element*/) {
  gHotText[0] = '\0';
  gRedrawNeeded = 1;
  return 0;
}

// Returns to the screen that belongs to the game mode, or to the main menu for other modes. Hot
// seat is switched off, so it has to be chosen again.
i32 OptionScreenBackClick(ElementRec* element) {
  element->value = kButtonUpFrame;
  gHotSeatOn = 0;
  if (IsGameModeYN(kModeScenarioGame)) {
    // The scenario list needs the globe pictures and its definition in place before the switch.
    LoadGlobeShapes();
    DefinePickScenarioScreen();
    switchToScreen(gPickScenScreen, gPickScenScreenCount);
  } else if (InCampaignYN()) {
    switchToScreen(gPickCampScreen, gPickCampScreenCount);
  } else {
    switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  }
  // Comes after the switch, because this screen's draw callbacks read the pictures.
  FreeOptionShapes();
  return 0;
}

i32 OptionScreenStartClick(ElementRec* element) {
  // The element outlives the visit, so without this the button would still look pressed next time.
  element->value = kButtonUpFrame;
  gGameTurn = 0;
  if (InCampaignYN()) {
    // A campaign begins with its opening clip and briefing; play starts when the player goes on.
    StopMusicAndAmbience();
    // Side 1 gets the first clip; any other value gets the second.
    PlayMovie(gCampaignSide == 1 ? "introusa.smk" : "introjpn.smk", 0);
    PrepareTransitionScreen();
    switchToScreen(gTransitionScreen, gTransitionScreenCount);
  } else {
    // Music is requested only when both the sound and the music settings are on.
    if (gSoundOn != 0 && gMusicOn != 0) gMusicCommand = kMusicPlay;
    StartScenarioPlay();
  }
  // Reached by both branches, so the pictures are released whichever way play begins.
  FreeOptionShapes();
  return 0;
}
