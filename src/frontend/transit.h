// The briefing between the scenarios of a campaign: a backdrop, a panel in the colours of the
// human's side with the briefing text read aloud by a voice-over, and, when the finished scenario
// leaves a choice, two buttons for the next scenario. Continuing loads the scenario about to be
// played and starts it (its deployment phase, or play for the campaign's first), or, after the
// campaign's end, goes back to the main menu.
#pragma once

#include <cstddef>

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kTransitionElementCount = 8;
inline constexpr std::size_t kBriefingNameSize = 64;

// Element ids.
inline constexpr i16 kTransitionPanelId = 1;
inline constexpr i16 kTransitionBriefingId = 2;
inline constexpr i16 kTransitionChoicePanelId = 3;
inline constexpr i16 kTransitionFirstChoiceId = 4;
inline constexpr i16 kTransitionSecondChoiceId = 5;
inline constexpr i16 kTransitionContinueId = 7;
inline constexpr i16 kTransitionClickAreaId = 8;

// The continue button's frames (buttons.shp).
inline constexpr u32 kTransitionContinueUp = 45;
inline constexpr u32 kTransitionContinuePressed = 44;

// The campaign's endings: an entry of gCampaignNextList below 0, and the ending it stands for.
inline constexpr u8 kCampaignLost = 0;
inline constexpr u8 kCampaignMinorWin = 1;
inline constexpr u8 kCampaignMajorWin = 2;

extern ElementRec* gTransitionScreen;  // defined on first use, kept for the run
extern u32 gTransitionScreenCount;
extern u8* gTransitionOverlay;  // transitj.shp (side 0) or Transitu.shp (general allocator)
extern char* gBriefingText;     // the briefing, zero-terminated (program heap)

// The briefing's text file and voice-over stream for the campaign's state.
struct BriefingNames {
  char text[kBriefingNameSize];
  char voice[kBriefingNameSize];
};
BriefingNames ChooseBriefingNames(u16 scenario, u8 nextCount, u8 over, u8 ending, u8 side);

// The clip played on going on: the one of the scenario about to be played, or, once the campaign
// is over, the side's winning or losing clip.
struct MovieName {
  char name[kBriefingNameSize];
};
MovieName ChooseCampaignMovie(u16 scenario, u8 over, u8 ending, u8 side);

// Whether an entry of gCampaignNextList ends the campaign, and with which ending.
bool IsCampaignEndingYN(i16 next);
u8 CampaignEndingOf(i16 next);
// The campaign ends with the entry's ending: the briefing shows its closing page.
void EndCampaign(i16 next);

// The pictures (once), the text and voice-over of the campaign's state, the wait for a music
// fade, the voice-over started and the screen defined; the caller then switches to the screen.
void PrepareTransitionScreen();
// Gives back both pictures and the text.
void FreeTransitionScreen();
// The scenario about to be played, unless it is the campaign's first (loaded already): the
// chosen next scenario read with the human side's core units carried over. Fatal when it
// cannot be read.
void LoadNextCampaignScenario();
void DefineTransitionScreen();

i32 TransitionScreenDrawBackground(ElementRec* element);
i32 TransitionScreenDrawPanel(ElementRec* element);
i32 TransitionScreenDrawBriefing(ElementRec* element);
i32 TransitionScreenDrawChoicePanel(ElementRec* element);
i32 TransitionScreenDrawChoice(ElementRec* element);
i32 TransitionScreenChoiceClick(ElementRec* element);
i32 TransitionScreenDrawButton(ElementRec* element);
i32 TransitionScreenButtonDown(ElementRec* element);
i32 TransitionScreenButtonLeave(ElementRec* element);
i32 TransitionScreenContinueClick(ElementRec* element);
