/*
 * Keeps the chat lines in a fixed ring and draws them into gChatRect. SendChatMessage hands its
 * line to AddChatLine as well as to the peer, so the sender's own text goes into the same ring.
 * Drawing and fitting address lines by position from the oldest, and RingIndex turns that into a
 * slot. ChooseChatRun picks what the game screen shows, using MeasuredRows to count rows in the
 * current rectangle.
 */
#include "net/chat.h"

#include <cstdio>

#include "engine/draw.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "net/channel.h"
#include "net/netmsg.h"
#include "net/netnames.h"
#include "net/netplay_state.h"
#include "net/session_state.h"
#include "world/turn_state.h"

ChatLineRec gChatLines[kChatLineRing];
ChatRectRec gChatRect = gSetupChatRect;

namespace {

constexpr i32 kSetupChatColour = 3;
constexpr i32 kGameChatColourPlayer0 = 0;
constexpr i32 kGameChatColourOthers = 3;
constexpr i32 kAlignLeft = 0;

// With the oldest line in slot 3, position 4 is slot 7 % 5 = 2.
u32 RingIndex(u32 position) { return (gChatFirstLine + position) % kChatLineRing; }

u8 MeasuredRows(u32 position) {
  u32 end = 0;
  return MeasureWrappedText(gChatRect.x0, gChatRect.y0, gChatRect.x1, gChatRect.y1,
                            gChatLines[RingIndex(position)].text, 0, 0, &end);
}

// Draws one line from y on; the y below it.
i32 DrawChatLine(u32 position, i32 y, i32 colour) {
  ChatLineRec& line = gChatLines[RingIndex(position)];
  i32 next = y;
  DrawWrappedText(gChatRect.x0, y, gChatRect.x1, gChatRect.y1, colour, line.text, 0, kAlignLeft, &next);
  line.drawn = {gChatRect.x0, y, gChatRect.x1, next};
  return next;
}

}  // namespace

void UseSetupChatRect() { gChatRect = gSetupChatRect; }
void UseGameChatRect() { gChatRect = gGameChatRect; }

void SendChatMessage(char* text) {
  if (text == nullptr) return;
  if (std::strlen(text) > kChatSendChars) text[kChatSendChars] = '\0';
  // Room for the name, the '>', the cut text and the terminator.
  char line[kNetNameSize + 1 + kChatSendChars + 1];
  std::snprintf(line, sizeof line, "%s>%s", gDefaultPlayerName, text);
  const u32 size = static_cast<u32>(std::strlen(line)) + 1;
  std::memcpy(gNetOutMessage, &kNetKindChat, sizeof kNetKindChat);
  std::memset(gNetOutMessage + 4, 0, 8);
  std::memcpy(gNetOutMessage + kNetHeaderSize, line, size);
  SendNetMessage(gNetOpponentId, kNetHeaderSize + size);
  AddChatLine(line);
}

void AddChatLine(const char* line) {
  u32 slot = 0;
  if (gChatLineCount < kChatLineRing) {
    slot = gChatLineCount++;
  } else {
    // A full ring gives up its oldest slot: with the first line in slot 4, that slot is
    // overwritten and the start moves to 0, while the count stays.
    slot = gChatFirstLine;
    gChatFirstLine = static_cast<u8>((gChatFirstLine + 1) % kChatLineRing);
  }
  std::memset(gChatLines[slot].text, 0, kChatLineSize);
  CopyText(gChatLines[slot].text, line);
  gRedrawNeeded = 1;
}

void DrawSetupChatLines() {
  i32 y = gChatRect.y0;
  for (u32 k = 0; k < gChatLineCount; ++k) y = DrawChatLine(k, y, kSetupChatColour);
}

ChatRunRec ChooseChatRun(u32 lines, u32 scrollBack, u32 budget, u8 (*rowsOf)(u32 line)) {
  if (lines == 0) return {0, 0};
  const u32 start = scrollBack >= lines ? 0 : lines - 1 - scrollBack;
  u32 left = budget;
  u32 end = start;  // one past the last line taken
  while (end < lines) {
    const u8 rows = rowsOf(end);
    // A line too tall ends the run instead of being skipped, so the run has no gaps.
    if (rows == kMeasureMoreText || rows > left) break;
    left -= rows;
    ++end;
  }
  if (end == start) return {start, 0};
  u32 first = start;
  if (end == lines) {
    while (first > 0) {
      const u8 rows = rowsOf(first - 1);
      if (rows == kMeasureMoreText || rows > left) break;
      left -= rows;
      --first;
    }
  }
  return {first, end - first};
}

u8 FitChatLines(u8* first, u8* last) {
  if (gChatLineCount == 0) {
    *first = 0;
    *last = 0;
    return 0;
  }
  const ChatRunRec run = ChooseChatRun(gChatLineCount, gNetMessageIndex, kChatRows, &MeasuredRows);
  *first = static_cast<u8>(RingIndex(run.first));
  *last = static_cast<u8>(RingIndex(run.count > 0 ? run.first + run.count - 1 : run.first));
  return *first;
}

void DrawRecentChatLines() {
  if (gChatLineCount == 0) return;
  const ChatRunRec run = ChooseChatRun(gChatLineCount, gNetMessageIndex, kChatRows, &MeasuredRows);
  // The colour follows gCurrentPlayer at drawing time, not who wrote the line.
  const i32 colour = gCurrentPlayer == 0 ? kGameChatColourPlayer0 : kGameChatColourOthers;
  i32 y = gChatRect.y0;
  for (u32 k = 0; k < run.count; ++k) y = DrawChatLine(run.first + k, y, colour);
}
