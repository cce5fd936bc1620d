/*
 * Builds the element table of a small pop-up and supplies the callbacks that draw it and answer
 * its clicks. Element 0 paints the background, element 1 closes the pop-up, and the rest are flags
 * whose value field is an index into the current side's nations. A flag click stores that index in
 * gLayNationIndex, and the flag's draw callback reads the choice back through GetLayNation to
 * decide on the frame. Clicking and drawing share one bounds check, so a flag past the side's list
 * shows nothing and selects nothing.
 */
#include "screens/nationhex.h"

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "screens/deploy_state.h"
#include "screens/deployscr.h"
#include "screens/placement.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

namespace {

constexpr const char kModule[] = "nationhex";
constexpr u8 kYes = 'Y';
constexpr i32 kDoneX = 282, kDoneY = 405, kDoneW = 68, kDoneH = 18;
constexpr i32 kDoneFrame = 2;
constexpr i32 kFlagX = 300, kFlagPitch = 32, kFlagY = 240, kFlagW = 30, kFlagH = 21;
constexpr u8 kCaptionColour = 0;
constexpr u32 kCaptionCentred = 1;
const char kDoneCaption[] = "Done";

// Centres the panel from the background's size. The button and the flags have fixed coordinates,
// so another background size would move the panel but not them.
i32 PanelX() { return (kScreenWidth - gNationHexWidth) / 2; }
i32 PanelY() { return (kScreenHeight - gNationHexHeight) / 2; }

// The nation entry k of the current side; false past the side's list.
bool SideNationYN(u32 k, u8* nation) {
  const u32 p = gCurrentPlayer;
  // Testing the array's room as well as the stored count keeps an oversized count from reading
  // past nations. On false *nation is left as it was.
  if (p >= kPlayerCount || k >= kMaxNationsPerPlayer || k >= gScenario.nationCount[p]) return false;
  *nation = gScenario.nations[k][p];
  return true;
}

}  // namespace

void DefineNationHexScreen() {
  ElementRec* e = AllocateScreenBlock(kNationHexScreenCapacity, kNationHexScreenElements, __LINE__, kModule);
  e[0].x = static_cast<i16>(PanelX());
  e[0].y = static_cast<i16>(PanelY());
  e[0].w = static_cast<i16>(gNationHexWidth);
  e[0].h = static_cast<i16>(gNationHexHeight);
  e[0].noShape = kYes;
  e[0].noFill = kYes;
  e[0].onDraw = &DrawNationHexPanel;
  ElementRec& done = e[1];
  done.id = 1;
  done.x = kDoneX;
  done.y = kDoneY;
  done.w = kDoneW;
  done.h = kDoneH;
  done.shapes = gButtonShapes;
  done.shapeFile = "buttons.shp";
  for (i16& f : done.frames) f = kDoneFrame;
  done.noFill = kYes;
  done.font = gDefaultFont;
  done.text = kDoneCaption;
  done.textColour = kCaptionColour;
  done.textStyle = kCaptionCentred;
  done.onLeftUp = &NationHexDoneClick;
  // Flags take elements 2 to 6, so kNationHexScreenElements must stay kNationHexFlags + 2. Flag 4,
  // for example, stands at x = 300 + 4 * 32 = 428.
  for (u32 k = 0; k < kNationHexFlags; ++k) {
    ElementRec& flag = e[2 + k];
    flag.id = static_cast<i16>(2 + k);
    flag.x = static_cast<i16>(kFlagX + kFlagPitch * static_cast<i32>(k));
    flag.y = kFlagY;
    flag.w = kFlagW;
    flag.h = kFlagH;
    flag.noShape = kYes;
    flag.noFill = kYes;
    flag.value = k;
    flag.onLeftUp = &NationHexFlagClick;
    flag.onDraw = &DrawNationHexFlag;
  }
  gNationHexScreen = e;
  gNationHexScreenCount = kNationHexScreenElements;
}

i32 DrawNationHexPanel(ElementRec* element) {
  DrawShape(&gScreenView, gNationHexBackground, 0, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 NationHexDoneClick(ElementRec* /*element*/) {
  SwitchToDeployScreen();
  return 0;
}

i32 NationHexFlagClick(ElementRec* element) {
  u8 nation = 0;
  if (!SideNationYN(element->value, &nation)) return 0;
  gLayNationIndex[gCurrentPlayer] = static_cast<u16>(element->value);
  gRedrawNeeded = 1;
  return 0;
}

i32 DrawNationHexFlag(ElementRec* element) {
  u8 nation = 0;
  if (!SideNationYN(element->value, &nation)) return 0;
  DrawShape(&gScreenView, gFlagShapes, nation, element->x, element->y, __LINE__, kModule);
  // The frame compares nations, so a nation listed twice is framed twice.
  if (GetLayNation(gCurrentPlayer) == nation) {
    DrawFrameRect(element->x, element->y, element->x + element->w, element->y + element->h);
  }
  return 0;
}
