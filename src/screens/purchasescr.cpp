/*
 * Builds the purchase screen's elements and handles hovering, clicks, the Delete key and leaving
 * the screen. DefinePurchaseScreen fills the element array once and ties the elements to
 * callbacks, some here and some in the drawing and purchase code. Clicks change shared globals
 * such as the chosen equipment, slot, nation tab and scroll positions, then cause a redraw in
 * which the draw callbacks read those globals back. Hovering writes the help line and, over a
 * filled tile, puts up a name label whose covered pixels are saved and later restored. The exits
 * release the screen's shapes before handing over to another screen.
 */
#include "screens/purchasescr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editors/scenbuttons.h"
#include "editors/scenedit_state.h"
#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "platform/window.h"
#include "screens/deploy_state.h"
#include "screens/deploybuttons.h"
#include "screens/deployphase.h"
#include "screens/deployscr.h"
#include "screens/gamescreen_state.h"
#include "screens/hottext_state.h"
#include "screens/mapview_state.h"
#include "screens/menubar.h"
#include "screens/placement.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "screens/quickmenu.h"
#include "world/equipavail.h"
#include "world/map.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

ElementRec* gPurchaseScreen = nullptr;  // the purchase screen's elements
u32 gPurchaseScreenCount = 0;           // 78 once defined

namespace {

constexpr const char* kModule = "purchase";
constexpr u32 kButtonUpFrame = 31;
constexpr i32 kButtonFrame = 31, kToggleFrame = 26, kClassFrame = 28;
constexpr i32 kArrowUpFrame = 42, kArrowDownFrame = 40;
constexpr i32 kClassButtonExtraWidth = 65;
constexpr i32 kClassRowStep = 35;
constexpr u32 kLandClassButtons = 8;   // classes 0..7; the ninth button has no class
constexpr u8 kNoClassButton = 8;       // the organic transports are never a page's class
constexpr u32 kGridTiles = 6;
constexpr u32 kTransportTiles = 2;
constexpr u8 kReleasedState = 2;
constexpr u32 kLabelRows = 12;         // the label's rows, saved whole so hiding it leaves nothing

// Help entries.
constexpr u32 kHelpExitEditor = 161, kHelpExit = 162, kHelpDone = 163, kHelpPage = 156, kHelpClass = 158;
constexpr u32 kHelpBuy = 159, kHelpUpgrade = 165, kHelpDisbandEditor = 164, kHelpDisband = 166;
constexpr u32 kHelpNation = 167, kHelpNoNation = 168, kHelpSide = 157, kHelpCore = 261, kHelpAux = 260;
constexpr u32 kHelpPurchasePrice = 289, kHelpUpgradePrice = 290, kHelpStatsUnit = 271, kHelpStatsTransport = 272;
constexpr u32 kHelpEquipTile = 150, kHelpOwnedTile = 151, kHelpTransportTile = 152;
constexpr u32 kNoUnitsTitle = 144, kNoUnitsText = 145, kNoMapTitle = 59, kNoMapText = 146;

u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }
bool InEditorYN() { return IsGameModeYN(kModeScenarioEditor); }
bool InTransitYN() { return IsGameModeYN(kModeCampaignTransit); }

// Gives 0 while gButtonShapes is not loaded. Sizes are taken once, when the screen is defined, so
// the shapes must be loaded by then or the buttons stay without an area.
i32 ButtonW(i32 frame) { return gButtonShapes != nullptr ? GetShapeWidth(gButtonShapes, frame) : 0; }
i32 ButtonH(i32 frame) { return gButtonShapes != nullptr ? GetShapeHeight(gButtonShapes, frame) : 0; }

// Sets the geometry and the flags that leave painting to the draw callback. Value, state and
// callbacks are untouched, so they can be set before or after, and callers override single flags
// through the returned reference.
ElementRec& Box(ElementRec& e, i16 id, i32 x, i32 y, i32 w, i32 h) {
  e.id = id;
  e.x = static_cast<i16>(x);
  e.y = static_cast<i16>(y);
  e.w = static_cast<i16>(w);
  e.h = static_cast<i16>(h);
  e.placeMode = kPlaceAbsolute;
  e.noShape = 1;
  e.noFill = 1;
  return e;
}

void FormHelp(const char* format, const char* a, const char* b) {
  char text[kHelpLineSize];
  std::snprintf(text, sizeof text, format, a, b);
  SetPurchaseHelpLine(text);
}

// Leaves the colour alone. The text may be painted at once, so a caller that wants another colour
// sets gHelpLineColor before calling.
void SetHelpEntry(u32 entry) { SetPurchaseHelpLine(TempText(entry)); }

// Hover and leave callbacks.
i32 ClearHelp(ElementRec*) {
  ClearPurchaseHelpLine();
  return 0;
}
i32 ButtonLeave(ElementRec* e) {
  // Puts the button back to its released frame when the pointer slides off it while it is held
  // down.
  e->value = kButtonUpFrame;
  ClearPurchaseHelpLine();
  return 0;
}
i32 ExitHover(ElementRec*) {
  SetHelpEntry(InEditorYN() ? kHelpExitEditor : kHelpExit);
  return 0;
}
i32 DoneHover(ElementRec*) {
  if (!InEditorYN()) return 0;
  gHelpLineColor = kHelpColour;
  SetHelpEntry(kHelpDone);
  return 0;
}
i32 DoneLeave(ElementRec* e) { return InEditorYN() ? ButtonLeave(e) : 0; }
i32 PageHover(ElementRec*) {
  SetHelpEntry(kHelpPage);
  return 0;
}
i32 ClassHover(ElementRec* e) {
  const u32 c = gPurchasePageFirstClass + e->value;
  // Class names are offered only outside upgrade mode, and ClassLeave makes the same test so that
  // it does not wipe a text this callback did not write.
  if (gPurchaseUpgradeMode != 0 || c == kNoClassButton || c >= kClassNameCapacity) return 0;
  FormHelp("%s %s", TempText(kHelpClass), gClassNames[c]);
  return 0;
}
i32 ClassLeave(ElementRec*) {
  if (gPurchaseUpgradeMode == 0) ClearPurchaseHelpLine();
  return 0;
}
i32 BuyHover(ElementRec*) {
  gHelpLineColor = CanBuySelectedEquipYN() ? kHelpColour : kHelpWarningColour;
  SetHelpEntry(kHelpBuy);
  return 0;
}
i32 UpgradeHover(ElementRec*) {
  // This asks only whether an upgrade price exists; the comparison with the player's prestige is
  // made where the price is drawn.
  gHelpLineColor = GetPurchaseCost(true) < kNotPossible ? kHelpColour : kHelpWarningColour;
  SetHelpEntry(kHelpUpgrade);
  return 0;
}
i32 DisbandHover(ElementRec*) {
  const bool usable = (InEditorYN() || InTransitYN()) && gPurchaseSelectedSlot >= 0;
  gHelpLineColor = usable ? kHelpColour : kHelpWarningColour;
  SetHelpEntry(InEditorYN() ? kHelpDisbandEditor : kHelpDisband);
  return 0;
}
// PurchaseScreenNationClick also calls this after its redraw, to bring the help line up to date
// while the pointer is still on the flag.
i32 NationHover(ElementRec* e) {
  const u32 p = Player();
  if (e->value >= gScenario.nationCount[p] || e->value >= kMaxNationsPerPlayer) {
    SetHelpEntry(kHelpNoNation);
    return 0;
  }
  const u8 nation = gScenario.nations[e->value][p];
  const char* name = nation < kNationNameCapacity && gBigNationNames[nation] != nullptr ? gBigNationNames[nation] : "";
  FormHelp("%s %s.", TempText(kHelpNation), name);
  return 0;
}
i32 SideHover(ElementRec*) {
  if (InEditorYN() && gPurchaseFromGame == 0) SetHelpEntry(kHelpSide);
  return 0;
}
i32 SideLeave(ElementRec*) {
  // Same test as in SideHover, so a text that the side switch did not set stays in place.
  if (InEditorYN() && gPurchaseFromGame == 0) ClearPurchaseHelpLine();
  return 0;
}
i32 CoreHover(ElementRec*) {
  SetHelpEntry(gPurchaseCore == 1 ? kHelpCore : kHelpAux);
  return 0;
}
i32 CoreLeave(ElementRec*) {
  if (gPurchaseFromGame == 0) ClearPurchaseHelpLine();
  return 0;
}
i32 PriceHover(ElementRec* e) {
  SetHelpEntry(e->value == 0 ? kHelpPurchasePrice : kHelpUpgradePrice);
  return 0;
}
i32 StatsToggleHover(ElementRec*) {
  SetHelpEntry(gStatsShowUnit == 1 ? kHelpStatsUnit : kHelpStatsTransport);
  return 0;
}
i32 StatFieldHover(ElementRec* e) {
  const StatFieldRec& f = StatFieldOf(e);
  u16 entry = f.help;
  // These two kinds take their entry from the equipment on show instead of the table, so the help
  // fits the value that is drawn.
  if (f.kind == StatKind::kTransportable) entry = TransportableHelp(GetStatsEquip());
  if (f.kind == StatKind::kTargetType) entry = TargetTypeHelp(GetStatsEquip());
  SetHelpEntry(entry);
  return 0;
}

void DefineButton(ElementRec& e, i16 id, i32 x, ElementCallback up, ElementCallback enter, ElementCallback leave,
                  ElementCallback draw) {
  Box(e, id, x, 419, ButtonW(kButtonFrame), ButtonH(kButtonFrame));
  // The value holds the button's frame, so it is not free to serve as an index the way it does for
  // tiles and toggled fields.
  e.value = kButtonUpFrame;
  e.onLeftDown = &PurchaseScreenButtonDown;
  e.onLeftUp = up;
  e.onEnter = enter;
  e.onLeave = leave;
  e.onDraw = draw;
}

void DefineToggle(ElementRec& e, i16 id, i32 x, i32 y, bool stateButton, ElementCallback up, ElementCallback enter,
                  ElementCallback leave, ElementCallback draw) {
  Box(e, id, x, y, ButtonW(kToggleFrame), ButtonH(kToggleFrame));
  e.state = kReleasedState;
  // The core toggle passes false: it gets no press callback and acts on the release alone.
  if (stateButton) e.onLeftDown = &CreateScenarioScreenStateButtonDown;
  e.onLeftUp = up;
  e.onEnter = enter;
  e.onLeave = leave;
  e.onDraw = draw;
}

void DefineTile(ElementRec& e, i16 id, i32 x, i32 y, i32 w, u32 value, ElementCallback up, ElementCallback enter,
                ElementCallback draw) {
  Box(e, id, x, y, w, 50);
  e.value = value;
  e.onLeftUp = up;
  e.onEnter = enter;
  // The leave callback is the same for all tiles, so an enter callback passed here can put up a
  // name label and rely on its removal.
  e.onLeave = &HideNameLabel;
  e.onDraw = draw;
}

void DefineArrow(ElementRec& e, i16 id, i32 x, i32 y, i32 frame, u32 value, ElementCallback up) {
  Box(e, id, x, y, ButtonW(frame), ButtonH(frame));
  // Undoes what Box set, because arrows have no draw callback and are painted from their own
  // shape.
  e.noShape = 0;
  e.shapes = gButtonShapes;
  e.shapeFile = "buttons.shp";
  for (i16& f : e.frames) f = static_cast<i16>(frame);
  e.value = value;
  e.onLeftUp = up;
}

void DefineClassRows(ElementRec* e) {
  // Nine rows: the land page uses the first eight, the sea and air page uses all nine for classes
  // 9 to 17.
  for (u32 k = 0; k <= kLandClassButtons; ++k) {
    const i32 y = 134 + kClassRowStep * static_cast<i32>(k);
    ElementRec& button = Box(e[5 + k], static_cast<i16>(5 + k), 25, y, ButtonW(kClassFrame) + kClassButtonExtraWidth,
                             ButtonH(kClassFrame));
    button.value = k;
    button.state = kReleasedState;
    button.onLeftUp = &PurchaseScreenClassClick;
    button.onEnter = &ClassHover;
    button.onLeave = &ClassLeave;
    button.onDraw = &PurchaseScreenDrawClassButton;
    // Array places and ids differ: marker k is e[14 + k] with id 16 + k. It has no click or hover
    // callback; the wider button at the same position carries those.
    ElementRec& marker = Box(e[14 + k], static_cast<i16>(16 + k), 25, y, ButtonW(kClassFrame), ButtonH(kClassFrame));
    marker.value = k;
    marker.onDraw = &PurchaseScreenDrawClassMarker;
  }
}

void DefineTiles(ElementRec* e) {
  for (u32 v = 0; v < kGridTiles; ++v) {
    // Tile 4 lands in the second column of the second row, at 276,189. Its value is added to
    // gBuyableTop whenever it is drawn, hovered or clicked.
    DefineTile(e[23 + v], static_cast<i16>(27 + v), 166 + 110 * static_cast<i32>(v % 3), v < 3 ? 139 : 189, 110, v,
               &PurchaseScreenEquipClick, &ShowEquipNameLabel, &PurchaseScreenDrawEquipTile);
  }
  for (u32 v = 0; v < kOwnedStripTiles; ++v) {
    DefineTile(e[33 + v], static_cast<i16>(40 + v), 166 + 110 * static_cast<i32>(v), 65, 110, v,
               &PurchaseScreenOwnedClick, &ShowOwnedUnitNameLabel, &PurchaseScreenDrawOwnedEquipment);
  }
  for (u32 v = 0; v < kTransportTiles; ++v) {
    DefineTile(e[47 + v], static_cast<i16>(62 + v), 527, v == 0 ? 139 : 189, 80, v, &PurchaseScreenTransportClick,
               &ShowTransportNameLabel, &PurchaseScreenDrawTransportTile);
  }
  // One flag stands above a row of four. Both arrays need a place for each of the
  // kMaxNationsPerPlayer flags.
  constexpr i16 kFlagX[] = {74, 37, 67, 97, 127}, kFlagY[] = {72, 94, 94, 94, 94};
  for (u32 v = 0; v < kMaxNationsPerPlayer; ++v) {
    ElementRec& flag = Box(e[37 + v], static_cast<i16>(50 + v), kFlagX[v], kFlagY[v], 30, 21);
    flag.value = v;
    flag.onLeftUp = &PurchaseScreenNationClick;
    flag.onEnter = &NationHover;
    flag.onLeave = &ClearHelp;
    flag.onDraw = &PurchaseScreenDrawNationFlag;
  }
}

void DefinePanels(ElementRec* e) {
  Box(e[0], 0, 0, 0, kScreenWidth - 1, kScreenHeight - 1).noFill = 0;
  e[0].onDraw = &PurchaseScreenDrawBackground;
  // SetPurchaseHelpLine repaints this element as gPurchaseScreen[3], so it must stay at index 3.
  Box(e[3], kPurchaseHelpLineId, 298, 25, 313, 16).onDraw = &PurchaseScreenDrawHelpLine;
  Box(e[29], 35, 385, 264, 113, 50).onDraw = &PurchaseScreenDrawStatsHeader;
  Box(e[49], 65, 385, 319, 113, 50).onDraw = &PurchaseScreenDrawTransportPanel;
  Box(e[52], 68, 527, 308, 95, 70).onDraw = &PurchaseScreenDrawSlotCounters;
  for (u32 v = 0; v < 2; ++v) {
    // The two prices are not neighbours in the array; the callbacks go by the value, 0 for buying
    // and 1 for upgrading.
    ElementRec& cost = v == 0 ? Box(e[53], 69, 294, 259, 24, 24) : Box(e[77], 93, 342, 259, 20, 24);
    cost.value = v;
    cost.onEnter = &PriceHover;
    cost.onLeave = &ClearHelp;
    cost.onDraw = &PurchaseScreenDrawCost;
  }
  // A box without area that only carries the Delete key, bound to the same function as the disband
  // button.
  ElementRec& del = Box(e[46], 61, 0, 0, 0, 0);
  del.hotKey = kVirtualKeyCodeBase + VK_DELETE;
  del.onKey = &DisbandUnitInSetup;
}

void DefineStatFields(ElementRec* e) {
  for (u32 k = 0; k < kStatFieldCount; ++k) {
    ElementRec& field = e[55 + k];
    // StatFieldOf picks the table row by this value, so it has to be set first; Box leaves it as
    // it is.
    field.value = k;
    const StatFieldRec& f = StatFieldOf(&field);
    Box(field, f.id, f.x, f.y, f.w, f.h);
    field.onEnter = &StatFieldHover;
    field.onLeave = &ClearHelp;
    field.onDraw = &PurchaseScreenDrawStatField;
  }
}

// Saves the screen under the label's rectangle and draws the name there, clipped to it.
void ShowNameLabel(const ElementRec* tile, const char* text) {
  const i32 tw = GetTextWidth(text);
  // The rectangle starts where the centred name starts: a 60 wide name on a tile at 166, 110 wide,
  // gives 166 + 55 - 30 = 191. Its width is gHotTextPanelWidth, not that of the name.
  i32 left = tile->x + tile->w / 2 - tw / 2;
  // The label takes the bottom twelve rows of the tile: for y 139 and height 50 they are 177 to
  // 188, both included.
  i32 top = tile->y + tile->h - static_cast<i32>(kLabelRows);
  i32 right = left + gHotTextPanelWidth;
  i32 bottom = tile->y + tile->h - 1;
  left = left < 0 ? 0 : left;
  top = top < 0 ? 0 : top;
  right = right > kScreenWidth - 1 ? kScreenWidth - 1 : right;
  bottom = bottom > kScreenHeight - 1 ? kScreenHeight - 1 : bottom;
  // There is one set of save globals, so the pixels of an earlier label must be released before
  // the globals are overwritten.
  FreeHotTextSaveUnder();
  // A rectangle wholly off the screen has crossed edges after the clamping, and no label is shown
  // for it.
  if (right < left || bottom < top) return;
  // The edges are inclusive, hence the + 1 here and the - 1 where the bitmap and view get their
  // last coordinates.
  const i32 w = right - left + 1, h = bottom - top + 1;
  u8* pixels = static_cast<u8*>(MemAlloc(static_cast<u32>(w * h), __LINE__, kModule));
  // Without a copy of the covered pixels the label could not be taken away again, so it is not
  // drawn at all.
  if (pixels == nullptr) {
    DebugPrint("The Button HotText is dying.\n");
    return;
  }
  gHotTextLeft = left;
  gHotTextTop = top;
  gHotTextRight = right;
  gHotTextBottom = bottom;
  gHotTextSaveBitmap = {pixels, w - 1, h - 1};
  gHotTextSaveView = {&gHotTextSaveBitmap, 0, 0, w - 1, h - 1};
  // Must come before any text is drawn, or the label itself would be saved as the background to
  // restore.
  CopyViewportRect(&gScreenView, left, top, &gHotTextSaveView, 0, 0, -1);
  // The name may be wider than the saved rectangle: what is drawn stays inside it.
  const i32 textRight = tile->x + tile->w / 2 - tw / 2 + tw;
  ViewportRec clip{&gScreenBitmap, left, top, textRight < right ? textRight : right, bottom};
  if (clip.x1 >= clip.x0) {
    // These are relative to the clip. If the left edge was clamped, x goes negative and the name
    // loses its start instead of shifting: a tile centre at 40 and a name 100 wide give x = -10.
    // The extra 1 in y leaves a row for the outline above.
    const i32 x = tile->x + tile->w / 2 - tw / 2 - left, y = tile->y + tile->h - static_cast<i32>(kLabelRows) + 1 - top;
    // Only entry 0 gets a visible colour; the others stay transparent, so the picture shows around
    // the letters.
    std::memset(gTextColors, kGlyphTransparent, sizeof gTextColors);
    gTextColors[0] = kTextColourBlack;
    constexpr i32 kOutline[4][2] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};
    // Four black copies, each one pixel off in another direction, form the outline, so the bright
    // copy has to be drawn last.
    for (const auto& d : kOutline) DrawString(&clip, x + d[0], y + d[1], gCurrentFont, text, gTextColors);
    gTextColors[0] = kTextColourBright;
    DrawString(&clip, x, y, gCurrentFont, text, gTextColors);
  }
  OffscreenToPrimary(left, top, right + 1, bottom + 1);
}

const char* EquipName(i32 equip) {
  const EquipRec* e = equip >= 0 ? GetEquip(static_cast<u32>(equip)) : nullptr;
  return e != nullptr && e->name != nullptr ? e->name : "";
}

u8 NextSideInEditor() {
  const u8 p = gCurrentPlayer;
  // Normally this flips between 0 and 1, and any other player returns to 0. In debug mode the
  // round is 0, 1, 2, 0, leaving out player 2 when that player is not in the game.
  if (gDebugMode == 0) return p == 0 ? 1 : 0;
  if (p == 0) return 1;
  if (p == 1 && IsPlayerInGameYN(2)) return 2;
  return 0;
}

// Only informs the user, with one message per player; PurchaseScreenDone carries on whatever this
// finds.
void WarnPlayersWithoutUnits() {
  for (u32 player = 0; player < kPlayerCount; ++player) {
    if (!IsPlayerInGameYN(player) || CountPlayerUnits(player) != 0) continue;
    DlgOut(TempText(kNoUnitsTitle), kDlgOutCentre, "%s %d.\n", TempText(kNoUnitsText), static_cast<int>(player));
  }
}

void FreePurchaseShapes() {
  std::free(gPurchaseShapes);
  // The help line tests this pointer before drawing, and a repeated call then frees nothing.
  gPurchaseShapes = nullptr;
}

}  // namespace

// Builds the array on the first call and returns at once on later ones, so positions and sizes
// stay as first measured. Array index and id are separate numbers: e[30] has id 37.
void DefinePurchaseScreen() {
  if (gPurchaseScreen != nullptr) return;
  ElementRec* e = AllocateScreen(kPurchaseScreenElements, __LINE__, kModule);
  DefinePanels(e);
  DefineButton(e[1], 1, 386, &PurchaseScreenExit, &ExitHover, &ButtonLeave, &PurchaseScreenDrawButton);
  DefineButton(e[2], 2, 578, &PurchaseScreenDone, &DoneHover, &DoneLeave, &PurchaseScreenDrawDoneButton);
  DefineButton(e[30], 37, 434, &BuyUnit, &BuyHover, &ButtonLeave, &PurchaseScreenDrawButton);
  DefineButton(e[31], 38, 482, &UpgradeUnit, &UpgradeHover, &ButtonLeave, &PurchaseScreenDrawButton);
  DefineButton(e[32], 39, 530, &DisbandUnitInSetup, &DisbandHover, &ButtonLeave, &PurchaseScreenDrawButton);
  DefineToggle(e[4], 4, 75, 22, true, &PurchaseScreenTogglePage, &PageHover, &ClearHelp, &PurchaseScreenDrawPageToggle);
  DefineToggle(e[50], 66, 205, 22, true, &PurchaseScreenSwitchSide, &SideHover, &SideLeave,
               &PurchaseScreenDrawSideSwitch);
  DefineToggle(e[51], 67, 556, 275, false, &PurchaseScreenToggleCore, &CoreHover, &CoreLeave,
               &PurchaseScreenDrawCoreToggle);
  DefineToggle(e[54], 70, 192, 263, true, &ToggleStatsUnitTransport, &StatsToggleHover, &ClearHelp,
               &PurchaseScreenDrawStatsToggle);
  DefineClassRows(e);
  DefineTiles(e);
  // For both pairs of arrows, value 0 raises the first shown entry and value 1 lowers it.
  DefineArrow(e[42], 57, 153, 141, kArrowUpFrame, 0, &PurchaseScreenScrollEquip);
  DefineArrow(e[43], 58, 153, 152, kArrowDownFrame, 1, &PurchaseScreenScrollEquip);
  DefineArrow(e[44], 59, 153, 67, kArrowUpFrame, 0, &PurchaseScreenScrollOwned);
  DefineArrow(e[45], 60, 153, 78, kArrowDownFrame, 1, &PurchaseScreenScrollOwned);
  DefineStatFields(e);
  gPurchaseScreen = e;
  gPurchaseScreenCount = kPurchaseScreenElements;
  DebugPrint("Total purchase screens defined: %d\n", static_cast<int>(kPurchaseScreenElements));
}

void EnterPurchaseScreen() {
  gHelpLineColor = kHelpColour;
  gHelpLineText[0] = '\0';
  // Purchases start out in the core slots, except in the editor, where they start as auxiliary.
  gPurchaseCore = InEditorYN() ? 0 : 1;
}

void LeavePurchaseScreenForGame() {
  FreePurchaseShapes();
  switchToScreen(gMainGameScreen, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
}

void SetPurchaseHelpLine(const char* text) {
  std::snprintf(gHelpLineText, sizeof gHelpLineText, "%s", text != nullptr ? text : "");
  // While another screen is current the text is only stored; painting it now would draw over that
  // screen.
  if (gPurchaseScreen == nullptr || gCurrentScreen != gPurchaseScreen) return;
  PurchaseScreenDrawHelpLine(&gPurchaseScreen[3]);
}

void ClearPurchaseHelpLine() {
  // The colour goes first because the next call can paint at once.
  gHelpLineColor = kHelpColour;
  SetPurchaseHelpLine("");
}

void UpdateStatsEquip() {
  // A buyable choice wins over an owned unit, and with neither the panel is emptied. The header
  // and transport panel call this when drawn, so values written to the two statistics globals
  // elsewhere last only until then.
  if (gPurchaseSelectedEquip >= 0) {
    gStatsEquip = static_cast<i16>(gPurchaseSelectedEquip);
    gStatsTransportEquip = gPurchaseTransportEquip;
    return;
  }
  const UnitRec* unit = gPurchaseSelectedSlot >= 0 ? GetUnit(static_cast<u32>(gPurchaseSelectedSlot), Player()) : nullptr;
  if (unit != nullptr && unit->strength != 0) {
    gStatsEquip = static_cast<i16>(unit->equip);
    // A transport picked from the list is shown in place of the unit's own. Without a pick,
    // kNoEquip has to be turned into -1, the value the panel tests for.
    if (gPurchaseTransportEquip >= 0) {
      gStatsTransportEquip = gPurchaseTransportEquip;
    } else {
      gStatsTransportEquip = unit->mountEquip == kNoEquip ? kNoPurchaseEquip : static_cast<i16>(unit->mountEquip);
    }
    return;
  }
  gStatsEquip = kNoPurchaseEquip;
  gStatsTransportEquip = kNoPurchaseEquip;
}

i32 GetStatsEquip() { return gStatsShowUnit == 1 ? gStatsEquip : gStatsTransportEquip; }

// Gives a hex whose nation is not in its owner's list the first nation of that list. Hexes without
// a nation keep none.
void FixHexNations() {
  for (u32 x = 0; x + 1 < gMap.width; ++x) {
    for (u32 y = 0; y + 1 < gMap.height; ++y) {
      HexRec* hex = GetHex(static_cast<u16>(x), static_cast<u16>(y));
      if (hex == nullptr || hex->nation == kNoNation) continue;
      // The true neutral has no nation list: its hexes are left as they are.
      if (hex->owner < -1) continue;
      // Owner -1 is checked against the nation list of player 2.
      const u32 owner = hex->owner == -1 ? 2 : static_cast<u32>(hex->owner);
      // An index at or past the count means that the nation was not found in the owner's list.
      if (owner >= kPlayerCount || GetPlayerNationIndex(hex->nation, owner) < gScenario.nationCount[owner]) continue;
      const u8 first = gScenario.nations[0][owner];
      const u8 old = hex->nation;
      auto name = [](u8 n) { return n < kNationNameCapacity && gNationNames[n] != nullptr ? gNationNames[n] : ""; };
      DebugPrint("@%d,%d Found a nation of %s on the map. Had to convert to %s\n", static_cast<int>(x), static_cast<int>(y),
                 name(old), name(first));
      hex->nation = first;
    }
  }
}

// The mode decides where this leads: the scenario creation screen in the editor, the deploy phase
// in campaign transit, otherwise out through QuickMenuClose. A null element is accepted, so it can
// be called without a button.
i32 PurchaseScreenExit(ElementRec* element) {
  if (element != nullptr) element->value = kButtonUpFrame;
  if (InEditorYN()) {
    FreePurchaseShapes();
    LoadBattleGenShapes();
    switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
    return 0;
  }
  if (InTransitYN()) {
    FreePurchaseShapes();
    RebuildUndeployedList();
    SwitchToDeployPhaseScreen();
    return 0;
  }
  gMenuBarEnabled = 1;
  // These flags outlive the screen, so they are reset here to keep the next visit from starting in
  // upgrade mode or as opened from play.
  gPurchaseFromGame = 0;
  gPurchaseUpgradeMode = 0;
  FreePurchaseShapes();
  QuickMenuClose();
  return 0;
}

i32 PurchaseScreenDone(ElementRec* element) {
  if (element != nullptr) element->value = kButtonUpFrame;
  gRedrawNeeded = 1;
  if (!InEditorYN()) return 0;
  WarnPlayersWithoutUnits();
  // Without a map the user gets a message and stays on this screen, which is why the shapes are
  // still loaded at this point.
  if (gMap.hexes == nullptr || gMap.width == 0 || gMap.height == 0) {
    DlgOut(TempText(kNoMapTitle), kDlgOutCentre, TempText(kNoMapText));
    return 0;
  }
  FixHexNations();
  RebuildUndeployedList();
  gFogShown = 0;
  // Freed only here, after the last return that keeps the user on this screen.
  FreePurchaseShapes();
  UpdateDeployButtons(gDeploySelectedUnit);
  RebuildUnitMap();
  SwitchToDeployScreen();
  return 0;
}

i32 PurchaseScreenTogglePage(ElementRec* element) {
  if (element->state == kReleasedState + 1) element->state = kReleasedState;
  // The page is not written here; handing over the first class of the other page, 9 from land and
  // 0 from sea and air, is what asks for the change.
  SelectPurchaseNationAndClass(gPurchaseNationTab, gPurchaseSeaAirPage == 0 ? gPurchaseSeaFirstClass : gPurchaseLandFirstClass);
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenClassClick(ElementRec* element) {
  const u32 c = gPurchasePageFirstClass + element->value;
  if (c == kNoClassButton || c >= kClassNameCapacity || (gPurchaseSeaAirPage == 0 && element->value >= kLandClassButtons))
    return 0;
  SelectPurchaseNationAndClass(gPurchaseNationTab, static_cast<u8>(c));
  // Redraws now and drops the pending request, so the screen is not drawn a second time. The help
  // text is written afterwards, onto the finished picture.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  gRedrawNeeded = 0;
  FormHelp("%s %s", TempText(kHelpClass), gClassNames[c]);
  return 0;
}

i32 PurchaseScreenNationClick(ElementRec* element) {
  const u32 p = Player();
  if (element->value >= gScenario.nationCount[p] || element->value >= kMaxNationsPerPlayer) return 0;
  SelectPurchaseNationAndClass(static_cast<u8>(element->value), gPurchaseClass);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  gRedrawNeeded = 0;
  NationHover(element);
  return 0;
}

i32 PurchaseScreenEquipClick(ElementRec* element) {
  // The redraw makes the pixels saved under the name label out of date. Dropping them keeps
  // HideNameLabel from pasting them back when the pointer leaves.
  FreeHotTextSaveUnder();
  const u32 at = gBuyableTop + element->value;
  if (at >= gBuyableCount) return 0;
  gRedrawNeeded = 1;
  // This is a second click on the chosen tile. If an owned unit of the same class is also chosen,
  // the buyable choice is dropped and the owned unit is selected again; otherwise the tile stays
  // chosen.
  if (element->value == gPurchaseGridSelection && gPurchaseSelectedEquip >= 0) {
    const UnitRec* unit = gPurchaseSelectedSlot >= 0 ? GetUnit(static_cast<u32>(gPurchaseSelectedSlot), Player()) : nullptr;
    if (unit == nullptr || unit->strength == 0) return 0;
    const EquipRec* chosen = GetEquip(static_cast<u32>(gPurchaseSelectedEquip));
    const EquipRec* own = GetEquip(unit->equip);
    if (chosen != nullptr && own != nullptr && chosen->unitClass == own->unitClass) {
      gPurchaseGridSelection = kNoGridSelection;
      gPurchaseSelectedEquip = kNoPurchaseChoice;
      SelectOwnedUnit(gPurchaseSelectedSlot, static_cast<u32>(gPurchaseSelectedRow));
    }
    return 0;
  }
  gPurchaseGridSelection = static_cast<u8>(element->value);
  gPurchaseSelectedEquip = gBuyableList[at];
  gStatsEquip = static_cast<i16>(gPurchaseSelectedEquip);
  gStatsTransportEquip = gPurchaseTransportEquip;
  // Takes no arguments, so the new choice has to be in the globals before this call.
  UpdatePurchaseAllowed();
  return 0;
}

i32 PurchaseScreenScrollEquip(ElementRec* element) {
  // Fewer than six entries fit without scrolling, and returning here keeps the subtraction below
  // from going under zero.
  if (gBuyableCount < kGridTiles) return 0;
  // The chosen entry stays chosen: the selection moves the other way, out of the six and back.
  if (element->value == 0 && gBuyableCount - kGridTiles > gBuyableTop) {
    // With top 2 and selection 3 the chosen entry is 5; after the step it is 3 + 2, still 5. From
    // selection 0 the u8 wraps to 255, which matches no tile, and scrolling back wraps it to 0
    // again.
    ++gBuyableTop;
    --gPurchaseGridSelection;
  } else if (element->value == 1 && gBuyableTop > 0) {
    --gBuyableTop;
    ++gPurchaseGridSelection;
  } else {
    return 0;
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenOwnedClick(ElementRec* element) {
  const u32 at = gOwnedListTop[Player()] + element->value;
  // A tile past the list shows nothing and selects nothing.
  if (element->value >= gUnitListCount || at >= gUnitListCount) return 0;
  FreeHotTextSaveUnder();
  SelectOwnedUnit(gUnitList[at], element->value);
  return 0;
}

i32 PurchaseScreenScrollOwned(ElementRec* element) {
  // The strip shows gUnitList, so it scrolls by that list's length.
  const u32 n = gUnitListCount;
  if (n < kOwnedStripTiles) return 0;
  u8& top = gOwnedListTop[Player()];
  // The last position still fills the strip: with 7 units top stops at 3.
  if (element->value == 0 && top + 1u <= n - kOwnedStripTiles) {
    ++top;
    // The row moves against the scroll to stay on the same unit, so it can be below 0 or past 3
    // while that unit is out of view.
    --gPurchaseSelectedRow;
  } else if (element->value == 1 && top > 0) {
    --top;
    ++gPurchaseSelectedRow;
  } else {
    return 0;
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenTransportClick(ElementRec* element) {
  if (element->value >= gTransportChoiceCount || gPurchaseWithTransport != 1) return 0;
  FreeHotTextSaveUnder();
  // A click on the tile already chosen clears the choice. For an owned unit UpdateStatsEquip then
  // falls back to the transport the unit already has.
  if (static_cast<i16>(element->value) != gPurchaseTransportChoice) {
    gPurchaseTransportChoice = static_cast<i16>(element->value);
    gPurchaseTransportEquip = static_cast<i16>(gTransportChoiceList[element->value]);
  } else {
    gPurchaseTransportChoice = kNoPurchaseEquip;
    gPurchaseTransportEquip = kNoPurchaseEquip;
    gStatsTransportEquip = kNoPurchaseEquip;
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenSwitchSide(ElementRec* element) {
  if (!InEditorYN()) return 0;
  // Changed first, because Player() and the unit list built below depend on the current player.
  gCurrentPlayer = NextSideInEditor();
  const u32 p = Player();
  BuildUnitList(true);
  const u32 count = gUnitListCount;
  u8& top = gOwnedListTop[p];
  // Each side keeps its own scroll position, pulled back if its list has become shorter: with 6
  // units a top of 5 becomes 2.
  if (count <= kOwnedStripTiles) {
    top = 0;
  } else if (top + kOwnedStripTiles > count) {
    top = static_cast<u8>(count - kOwnedStripTiles);
  }
  gPurchaseSelectedRow = 0;
  // The first unit on the strip becomes the chosen one, in line with row 0; an empty list leaves
  // none chosen.
  gPurchaseSelectedSlot = count > 0 ? gUnitList[top] : kNoPurchaseChoice;
  // With no tab marked as current, the call below rebuilds the buyable list even if the other side
  // was showing tab 0 and the same class.
  gPurchaseNationTab = kNoNationTab;
  gPurchaseSelectedEquip = 0;
  gPurchaseGridSelection = 0;
  SelectPurchaseNationAndClass(0, gPurchaseClass);
  element->state = kReleasedState;
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenToggleCore(ElementRec* element) {
  gPurchaseCore = gPurchaseCore == 1 ? 0 : 1;
  gPurchaseSelectedSlot = kNoPurchaseChoice;
  element->state = kReleasedState;
  // Writes the help again, as the pointer is still on the toggle and the entry depends on the
  // setting just changed.
  CoreHover(element);
  gRedrawNeeded = 1;
  return 0;
}

i32 ToggleStatsUnitTransport(ElementRec* element) {
  gStatsShowUnit = gStatsShowUnit == 1 ? 0 : 1;
  element->state = kReleasedState;
  gRedrawNeeded = 1;
  return 0;
}

i32 ShowEquipNameLabel(ElementRec* element) {
  // Written before the tests, so hovering over an empty tile still gives help although it gets no
  // label.
  SetHelpEntry(kHelpEquipTile);
  const u32 at = gBuyableTop + element->value;
  if (at >= gBuyableCount || gBuyableList[at] >= gEquipCount) return 0;
  char text[kHelpLineSize];
  std::snprintf(text, sizeof text, "%s", EquipName(gBuyableList[at]));
  ShowNameLabel(element, text);
  return 0;
}

i32 ShowOwnedUnitNameLabel(ElementRec* element) {
  if (gPurchaseFromGame == 0 && gPurchaseUpgradeMode == 0) SetHelpEntry(kHelpOwnedTile);
  const u32 at = gOwnedListTop[Player()] + element->value;
  if (element->value >= gUnitListCount || at >= gUnitListCount) return 0;
  const UnitRec* unit = GetUnit(gUnitList[at], Player());
  if (unit == nullptr) return 0;
  char text[kHelpLineSize];
  // The precision limits the read to the name field, so a name that fills all kUnitNameSize bytes
  // needs no terminator.
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(kUnitNameSize), unit->name);
  ShowNameLabel(element, text);
  return 0;
}

i32 ShowTransportNameLabel(ElementRec* element) {
  SetHelpEntry(kHelpTransportTile);
  if (gPurchaseWithTransport != 1 || element->value >= gTransportChoiceCount) return 0;
  // The frame is drawn before the label, so the pixels saved under the label include it and it
  // survives the label's removal.
  if (static_cast<i16>(element->value) == gPurchaseTransportChoice) {
    DrawFrameRect(element->x, element->y, element->x + element->w, element->y + element->h);
    OffscreenToPrimary(element->x, element->y, element->x + element->w + 1, element->y + element->h + 1);
  }
  char text[kHelpLineSize];
  std::snprintf(text, sizeof text, "%s\n", EquipName(gTransportChoiceList[element->value]));
  ShowNameLabel(element, text);
  return 0;
}

i32 HideNameLabel(ElementRec*) {
  ClearPurchaseHelpLine();
  // No saved pixels means that no label is up or that a click has already dropped them; the screen
  // then stays as drawn.
  if (gHotTextSaveBitmap.pixels == nullptr) return 0;
  // The saved pixels go back to the offscreen view first and from there to the visible screen.
  // They are released last, because the saved view reads from them.
  CopyViewportRect(&gHotTextSaveView, 0, 0, &gScreenView, gHotTextLeft, gHotTextTop, -1);
  OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight + 1, gHotTextBottom + 1);
  FreeHotTextSaveUnder();
  return 0;
}
