// The chat of a network game: the ring of the last five lines, the line sent to the peer, and
// the two ways the lines are shown (all of them on the setup screen, the newest that fit in
// four rows on the game screen, with scroll-back).
#pragma once

#include "engine/types.h"

inline constexpr u32 kChatLineSize = 80;   // 79 characters kept
inline constexpr u32 kChatRows = 4;        // rows the game screen's chat box shows
inline constexpr u32 kSetupChatChars = 39;
inline constexpr u32 kGameChatChars = 40;

struct ChatRectRec {
  i32 x0, y0, x1, y1;
};
struct ChatLineRec {
  char text[kChatLineSize];
  ChatRectRec drawn;  // where it was last drawn
};
static_assert(sizeof(ChatLineRec) == 96);

extern ChatLineRec gChatLines[5];
extern ChatRectRec gChatRect;  // the chat box in use
inline constexpr ChatRectRec gSetupChatRect{346, 82, 602, 210};
inline constexpr ChatRectRec gGameChatRect{70, 6, 289, 48};

void UseSetupChatRect();
void UseGameChatRect();

// Cuts text to 60 characters in place, sends "name>text" to the peer and stores it here too.
void SendChatMessage(char* text);
void AddChatLine(const char* line);
void DrawSetupChatLines();
// The run of lines the game screen shows: ring indexes of its first and last line; the first
// is returned (0 with no lines).
u8 FitChatLines(u8* first, u8* last);
void DrawRecentChatLines();

// The run FitChatLines chooses, as positions from the oldest line: count 0 when nothing fits.
struct ChatRunRec {
  u32 first;
  u32 count;
};
// rowsOf(i) gives the rows line i (from the oldest) takes, 255 when it does not fit at all.
ChatRunRec ChooseChatRun(u32 lines, u32 scrollBack, u32 budget, u8 (*rowsOf)(u32 line));
