// The campaign table and the campaign choice: DATA\campaign.bin read into gCampaigns and
// gCampaignScenarios, the start of a chosen campaign, and the screen of two halves where the
// player picks one of the two campaigns and starts it.
#pragma once

#include <cstddef>

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kPickCampElementCount = 6;
inline constexpr std::size_t kCampaignTableBytes = 650;    // the campaign records
inline constexpr std::size_t kCampaignScenarioBytes = 2250;  // the campaign-scenario records
inline constexpr std::size_t kCampaignFileBytes = kCampaignTableBytes + kCampaignScenarioBytes;
inline constexpr std::size_t kCampaignPathSize = 80;

// Element ids.
inline constexpr i16 kPickCampBackId = 1;
inline constexpr i16 kPickCampHelpId = 2;
inline constexpr i16 kPickCampLeftId = 3;   // campaign 1
inline constexpr i16 kPickCampRightId = 4;  // campaign 0
inline constexpr i16 kPickCampStartId = 5;

extern ElementRec* gPickCampScreen;  // defined at start-up, never freed
extern u32 gPickCampScreenCount;

// Copies the file's bytes over the tables in their order; a short file leaves the rest of the
// tables as they were. The bytes used.
std::size_t ParseCampaignBytes(const u8* data, std::size_t size);
// DATA\campaign.bin from the install folder, else from the CD: 1 read, 0 not found.
i32 ReadCampaignFile();
// Whether the record can start: a first scenario of the stock table and a side 0 or 1.
bool IsPlayableCampaignYN(u32 campaign);
// Reads the table and starts the campaign: 1 started, 0 not (no file, an empty record, or a
// record whose side or first scenario is out of range).
i32 InitCampaign(u32 campaign);
// The same on the tables in memory.
i32 StartCampaign(u32 campaign);

// campaign.shp into the big buffer unless it is there already (fatal when it cannot be read).
void LoadCampaignPicture();

void DefinePickCampaignScreen();

i32 PickCampaignScreenDraw(ElementRec* element);
i32 PickCampaignScreenSideClick(ElementRec* element);
i32 PickCampaignScreenDrawHelp(ElementRec* element);
i32 PickCampaignScreenHover(ElementRec* element);
i32 PickCampaignScreenLeave(ElementRec* element);
i32 PickCampaignScreenBackClick(ElementRec* element);
i32 PickCampaignScreenStartClick(ElementRec* element);
