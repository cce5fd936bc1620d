/*
 * Builds the audio options panel and serves its callbacks. DefineAudioControlScreen lays the
 * controls out from two tables, and a control's id or value later leads the drawing and slider
 * code back to its preference. Clicks and presses write the preference globals directly and set
 * gRedrawNeeded; the draw callbacks read the same globals, so the elements hold no copy that could
 * go stale. A slider works in two steps: the press stores the volume, and the release, or leaving
 * with the button held, passes it to the sound library. The shape tables must be loaded before the
 * screen is defined, because element sizes come from them.
 */
#include "frontend/audio.h"

#include <cstring>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/soundfx.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "frontend/info.h"
#include "screens/gamescreen_state.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov.h"
#include "world/unitsounds.h"

namespace {

constexpr const char* kModule = "Audio";
constexpr u32 kBlockElements = 30;
constexpr i16 kDoneUpFrame = 45;
constexpr i16 kDonePressedFrame = 44;
constexpr i32 kHelpColour = 3;
constexpr i32 kHelpTextTop = 6;
constexpr i32 kHelpTextBottom = 16;
constexpr i32 kTestEffect = 1;
constexpr i32 kMoveTestEffect = 1001;
constexpr i32 kCombatTestEffect = 3001;

// One row of the switch table: dx counts from the panel's left edge and helpText is the number
// given to TempText on hover. A new row also needs a larger kAudioScreenCount, which is now 3 + 5
// + 5 = 13.
struct SwitchRec {
  i16 id;
  i16 dx;
  ElementCallback click;
  u32 helpText;
};

constexpr SwitchRec kSwitches[] = {
    {kAudioSoundSwitchId, 53, &AudioSoundSwitchClick, 9},
    {kAudioMusicSwitchId, 122, &AudioMusicSwitchClick, 10},
    {kAudioMoveSwitchId, 192, &AudioMoveSoundsSwitchClick, 11},
    {kAudioCombatSwitchId, 262, &AudioCombatSoundsSwitchClick, 12},
    {kAudioAmbienceSwitchId, 334, &AudioAmbienceSwitchClick, 13},
};
constexpr i16 kSwitchDy = 251;

// Needs no callback, unlike a switch row: the sliders share theirs and are told apart by the id
// kept in the element's value.
struct SliderRec {
  i16 id;
  i16 dx;
  u32 helpText;
};

constexpr SliderRec kSliders[] = {
    {kAudioMasterSliderId, 59, 14}, {kAudioMusicSliderId, 128, 15}, {kAudioMoveSliderId, 198, 16},
    {kAudioCombatSliderId, 268, 17}, {kAudioAmbienceSliderId, 340, 18},
};
constexpr i16 kSliderDy = 110;
constexpr i16 kHelpDx = 42;
constexpr i16 kHelpDy = 29;
constexpr i16 kDoneDx = 190;
constexpr i16 kDoneDy = 293;

// The preference a switch or a slider stands for.
u8* SwitchOf(i16 id) {
  // The ambience id is not handled here and gives null; SwitchIsOn answers it from gAmbienceOn
  // before it would dereference the result.
  switch (id) {
    case kAudioSoundSwitchId: return &gSoundOn;
    case kAudioMusicSwitchId: return &gMusicOn;
    case kAudioMoveSwitchId: return &gMoveSoundsOn;
    case kAudioCombatSwitchId: return &gCombatSoundsOn;
    default: return nullptr;
  }
}

bool SwitchIsOn(i16 id) { return id == kAudioAmbienceSwitchId ? gAmbienceOn != 0 : *SwitchOf(id) != 0; }

// Null for a value that is no slider id; the draw and press callbacks test for that before they
// use the pointer.
i16* VolumeOf(u32 value) {
  switch (value) {
    case kAudioMasterSliderId: return &gMasterVolume;
    case kAudioMusicSliderId: return &gMusicVolume;
    case kAudioMoveSliderId: return &gMoveSoundVolume;
    case kAudioCombatSliderId: return &gCombatSoundVolume;
    case kAudioAmbienceSliderId: return &gAmbienceVolume;
    default: return nullptr;
  }
}

// Switches are matched by id and sliders by value. The hover callbacks are set only on elements
// made from these two tables, so the final 0 is just a fallback.
u32 HelpTextOf(const ElementRec* e) {
  for (const SwitchRec& s : kSwitches)
    if (s.id == e->id) return s.helpText;
  for (const SliderRec& s : kSliders)
    if (s.id == static_cast<i16>(e->value)) return s.helpText;
  return 0;
}

void Toggle(u8& flag) { flag = flag != 0 ? 0 : 1; }

bool InAGameYN() { return IsGameModeYN(kModeScenarioGame) || IsGameModeYN(kModeCampaign); }

void ResumeOrChooseAmbience() {
  if (gAmbiencePlaying != 0)
    AmbiResume();
  else
    UpdateAmbi();
}

// The library lowers every volume by the master itself, so the music goes to it as set.
void ApplyMusicVolume() {
  // Music 80 under master 50 gives 80 * 50 / 100 = 40. The product comes first, since 50 / 100
  // alone would be 0 in integers.
  gEffectiveMusicVolume = static_cast<i16>(gMusicVolume * gMasterVolume / 100);
  gSndMusicVolume = gMusicVolume;
  gSndStreamVolume = gMusicVolume;
}

void PlayTestSound(i32 effect, i16 volume) {
  // Stops the previous test sound so that quick releases of the move and combat sliders, which
  // share this one handle, do not pile up.
  if (TovIsSamplePlayingYN(gAudioTestHandle) != 0) TovStopSample(gAudioTestHandle);
  gAudioTestHandle = PlaySoundEffect(effect, volume, kSoundDefault);
}

void Place(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h) {
  SetElementBox(e, id, x, y, w, h);
  e.placeMode = kPlaceAbsolute;
}

}  // namespace

// Centres the panel on a 640 x 480 screen and places the other elements relative to its corner.
// Elements 0 to 2 are the panel, the help line and Done; the switches and then the sliders follow
// in table order.
void DefineAudioControlScreen() {
  ElementRec* e = AllocateScreenBlock(kBlockElements, kAudioScreenCount, __LINE__, kModule);
  const i32 w = GetShapeWidth(gAudioControlShapes, kAudioPanelFrame);
  const i32 h = GetShapeHeight(gAudioControlShapes, kAudioPanelFrame);
  const i32 x = (640 - w) / 2;
  const i32 y = (480 - h) / 2;
  Place(e[0], 0, x, y, w + 1, h + 1);
  e[0].onDraw = &AudioControlScreenDrawPanel;
  Place(e[1], kAudioHelpId, x + kHelpDx, y + kHelpDy, GetShapeWidth(gAudioControlShapes, kAudioHelpFrame),
        GetShapeHeight(gAudioControlShapes, kAudioHelpFrame));
  e[1].onDraw = &AudioControlScreenDrawHelp;
  Place(e[2], kAudioDoneId, x + kDoneDx, y + kDoneDy, GetShapeWidth(gButtonShapes, kDoneUpFrame),
        GetShapeHeight(gButtonShapes, kDoneUpFrame));
  // For Done, state holds the buttons.shp frame itself, which AudioControlScreenDrawDone passes
  // straight to DrawShape.
  e[2].state = kDoneUpFrame;
  e[2].onLeftDown = &AudioControlScreenDoneDown;
  e[2].onLeftUp = &AudioControlScreenDoneClick;
  e[2].onLeave = &AudioControlScreenLeave;
  e[2].onDraw = &AudioControlScreenDrawDone;
  const i32 switchW = GetShapeWidth(gAudioControlShapes, kAudioSwitchOffFrame);
  const i32 switchH = GetShapeHeight(gAudioControlShapes, kAudioSwitchOffFrame);
  u32 next = 3;
  for (const SwitchRec& s : kSwitches) {
    ElementRec& el = e[next++];
    Place(el, s.id, x + s.dx, y + kSwitchDy, switchW, switchH);
    el.onDraw = &AudioControlScreenDrawSwitch;
    el.onLeftUp = s.click;
    el.onEnter = &AudioControlScreenSwitchHover;
    el.onLeave = &AudioControlScreenLeave;
  }
  const i32 sliderW = GetShapeWidth(gAudioControlShapes, kAudioSwitchOnFrame);
  for (const SliderRec& s : kSliders) {
    ElementRec& el = e[next++];
    Place(el, s.id, x + s.dx, y + kSliderDy, sliderW, kAudioSliderHeight);
    // VolumeOf, HelpTextOf and AudioControlScreenApplySlider look the slider up by this value, so
    // it must stay equal to the id.
    el.value = static_cast<u32>(s.id);
    el.onLeftDown = &AudioControlScreenSetSlider;
    el.onLeftUp = &AudioControlScreenApplySlider;
    el.onEnter = &AudioControlScreenSliderHover;
    el.onLeave = &AudioControlScreenSliderLeave;
    el.onDraw = &AudioControlScreenDrawSlider;
  }
  gAudioScreen = e;
  gAudioScreenCount = kAudioScreenCount;
}

i32 AudioControlScreenDrawPanel(ElementRec* element) {
  DrawShape(&gScreenView, gAudioControlShapes, kAudioPanelFrame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 AudioControlScreenDrawHelp(ElementRec* element) {
  DrawShape(&gScreenView, gAudioControlShapes, kAudioHelpFrame, element->x, element->y, __LINE__, kModule);
  if (gHotText[0] == '\0') return 0;
  const i32 width = GetTextWidth(gHotText);
  const i32 left = element->x + element->w / 2 - width / 2;
  ShowTextInRect(gHotText, left, element->y + kHelpTextTop, left + width, element->y + kHelpTextBottom, 0,
                 kHelpColour);
  return 0;
}

i32 AudioControlScreenDrawDone(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, element->state, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 AudioControlScreenDrawSwitch(ElementRec* element) {
  const i32 frame = SwitchIsOn(element->id) ? kAudioSwitchOnFrame : kAudioSwitchOffFrame;
  DrawShape(&gScreenView, gAudioControlShapes, frame, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 AudioControlScreenDrawSlider(ElementRec* element) {
  const i16* volume = VolumeOf(element->value);
  if (volume == nullptr) return 0;
  // Volume 0 puts the knob at the bottom edge and 100 at the top. Volume 80 on a slider 115 high
  // gives 80 * 115 / 100 = 92, so the knob is drawn 23 below the top.
  const i32 knobY = element->y + element->h - (*volume * element->h) / 100;
  DrawShape(&gScreenView, gAudioControlShapes, kAudioKnobFrame, element->x, knobY, __LINE__, kModule);
  return 0;
}

i32 AudioControlScreenDoneDown(ElementRec* element) {
  element->state = kDonePressedFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 AudioControlScreenDoneClick(ElementRec* element) {
  // The screen is kept for the whole run, so a frame left pressed here would still show when it is
  // next opened.
  element->state = kDoneUpFrame;
  // Only the information screen opens this screen from the main menu, and only it sets the
  // marker; a hit sound that happens to be numbered 666 mid-game must not send Done there.
  if (gHitSoundId == kAudioMarker && IsGameModeYN(kModeMainMenu)) {
    switchToScreen(gInfoScreen, gInfoScreenCount);
    return 0;
  }
  // Both layouts use the same element array; only the count passed differs when the side bars are
  // off.
  switchToScreen(gMainGameScreen, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
  return 0;
}

// Shared by Done, the switches and the sliders. The frame reset matters only to Done, as the other
// two do not draw from state; clearing gHotText empties the help line at the next redraw.
i32 AudioControlScreenLeave(ElementRec* element) {
  element->state = static_cast<u8>(kDoneUpFrame);
  std::memset(gHotText, 0, sizeof gHotText);
  gRedrawNeeded = 1;
  return 0;
}

i32 AudioControlScreenSwitchHover(ElementRec* element) {
  CopyText(gHotText, TempText(HelpTextOf(element)));
  gRedrawNeeded = 1;
  return 0;
}

i32 AudioControlScreenSliderHover(ElementRec* element) { return AudioControlScreenSwitchHover(element); }

// With the button still held, the release will not land on this slider, so the stored volume is
// applied now; otherwise the preference would change without the sound library hearing of it.
i32 AudioControlScreenSliderLeave(ElementRec* element) {
  if (gLeftButtonDown != 0) AudioControlScreenApplySlider(element);
  return AudioControlScreenLeave(element);
}

// The inverse of the knob drawing: a press 23 below the top of a slider 115 high gives 100 - 2300
// / 115 = 80. Only the preference changes here; AudioControlScreenApplySlider makes it audible.
i32 AudioControlScreenSetSlider(ElementRec* element) {
  i16* volume = VolumeOf(element->value);
  // A height of zero would make the division below fail.
  if (volume == nullptr || element->h <= 0) return 0;
  *volume = static_cast<i16>(100 - ((gMouseY - element->y) * 100) / element->h);
  gRedrawNeeded = 1;
  return 0;
}

// Reads the volume that AudioControlScreenSetSlider stored, so it must run after it. The element's
// own position is not used.
i32 AudioControlScreenApplySlider(ElementRec* element) {
  switch (element->value) {
    case kAudioMasterSliderId:
      TovSetDigitalMasterVolume(gMasterVolume);
      TovSetMusicVolume(gMusicVolume, kTovStream);
      ApplyMusicVolume();
      PlaySoundEffect(kTestEffect, kSoundDefault, kSoundDefault);
      break;
    case kAudioMusicSliderId:
      // With no stream playing, the play command is handed to MusicRunDJ at once, before the new
      // volume is set on the stream.
      if (TovIsStreamPlayingYN() == 0) {
        gMusicCommand = kMusicPlay;
        MusicRunDJ(gMusicVariant, &gMusicTheme, &gMusicCommand);
      }
      TovSetStreamVolumePan(gMusicVolume, -1);
      ApplyMusicVolume();
      break;
    case kAudioMoveSliderId: PlayTestSound(kMoveTestEffect, gMoveSoundVolume); break;
    case kAudioCombatSliderId: PlayTestSound(kCombatTestEffect, gCombatSoundVolume); break;
    case kAudioAmbienceSliderId:
      if (!AmbiIsPlayingYN()) AmbiResume();
      TovSetSampleVolumePan(gAmbienceHandle, gAmbienceVolume, -1);
      break;
    default: break;
  }
  return 0;
}

i32 AudioSoundSwitchClick(ElementRec* /*element*/) {
  Toggle(gSoundOn);
  if (gSoundOn != 0) {
    gMusicCommand = gMusicOn == 1 ? kMusicPlay : kMusicStopAfterFade;
    // Ambience comes back only inside a scenario or campaign game; opened from the main menu, the
    // screen keeps it halted.
    if (gAmbienceOn == 0 || !InAGameYN())
      AmbiHalt();
    else
      ResumeOrChooseAmbience();
  } else {
    gMusicCommand = kMusicStopAfterFade;
    AmbiHalt();
  }
  gRedrawNeeded = 1;
  return 0;
}

// The music switch turns music on only with the sound on, as every other play command does.
i32 AudioMusicSwitchClick(ElementRec* /*element*/) {
  Toggle(gMusicOn);
  // Switching music on while the sound is off leaves gMusicCommand alone; AudioSoundSwitchClick
  // issues the play command later, when it finds gMusicOn set.
  if (gMusicOn == 0)
    gMusicCommand = kMusicStopAfterFade;
  else if (gSoundOn != 0)
    gMusicCommand = kMusicPlay;
  gRedrawNeeded = 1;
  return 0;
}

// Only the preference changes; nothing is started or stopped here, and the same holds for the
// combat switch.
i32 AudioMoveSoundsSwitchClick(ElementRec* /*element*/) {
  Toggle(gMoveSoundsOn);
  gRedrawNeeded = 1;
  return 0;
}

i32 AudioCombatSoundsSwitchClick(ElementRec* /*element*/) {
  Toggle(gCombatSoundsOn);
  gRedrawNeeded = 1;
  return 0;
}

i32 AudioAmbienceSwitchClick(ElementRec* /*element*/) {
  gAmbienceOn = gAmbienceOn != 0 ? 0 : 1;
  if (gAmbienceOn == 0)
    AmbiHalt();
  else
    ResumeOrChooseAmbience();
  gRedrawNeeded = 1;
  return 0;
}
