/*
 * Draws the deploy screen's frame, the carousel of waiting units, the side flag, the hover strip
 * and the unit box. With the pointer over a hex, UpdateDeployHoverInfo forms gHotText, sets
 * gDeployHoverUnit and redraws the box and then the strip. The box shows whichever unit
 * DeployInfoUnit picks from the hover unit and the mode. Strip and box copy their own rectangles
 * to the visible screen, while the carousel and the flag only draw into gScreenView.
 */
#include "screens/deploypanels.h"

#include <cstdio>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "screens/deploy_state.h"
#include "screens/deployscr.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/panels.h"
#include "screens/placement.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char kModule[] = "deploy";

// deploy.shp frames and where the frame art puts them.
struct PieceRec {
  i32 frame, x, y;
};
// Pieces 2 and 4 are also drawn alone, as the background of the unit box and of the hover strip,
// so their positions here must agree with kInfoBoxX, kInfoBoxY and kHoverStripY.
constexpr PieceRec kFramePieces[] = {{0, 0, 0},  {1, 16, 10}, {2, 325, 14}, {3, 585, 15},
                                     {4, 0, 73}, {5, 0, 95},  {6, 568, 95}};
constexpr i32 kHoverStripFrame = 4, kHoverStripY = 73, kHoverStripBottom = 95;
constexpr i32 kModeNameX = 12, kModeNameY = 79;
constexpr i32 kInfoBoxFrame = 2, kInfoBoxX = 325, kInfoBoxY = 14, kInfoBoxRight = 560, kInfoBoxBottom = 55;
constexpr UnitInfoLayoutRec kDeployInfoLayout = {333, 18, 348, 17, 550, 18};
constexpr i32 kSideFlagX = 595, kSideFlagY = 25, kAlliedFlagFrame = 7, kAxisFlagFrame = 8;
constexpr u8 kTextColour = 3;

// The carousel's icons.
constexpr i32 kBigIconHalf = 30;
constexpr i32 kMarkerDx = -11, kPlaneMarkerDy = 15;
constexpr i32 kBadgeDx = -15, kMiddleBadgeDx = -7, kBadgeDy = -20;
constexpr u8 kClassOrganicTransport = 8;
constexpr u8 kClassCarrierBadge = 11;
constexpr u32 kStackingMarkersPerGroup = 22;
constexpr u8 kLastColouredGroup = 3;

// Texts of the unit lines.
constexpr u32 kFuelText = 78, kAmmoText = 96, kEntrenchText = 216;
constexpr u32 kLandBasedText = 282, kCarrierBasedText = 283;
constexpr u8 kMediumNoFuelLine = 3;
constexpr i32 kLinePitch = 10, kLineWidth = 220;

// An unloaded or out-of-range text becomes an empty string, so the result can always be passed to
// a %s format.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

void DrawInfoText(const char* text, i32 x, i32 y, u8 colour) {
  DrawTextInRect(text, x, y, x + kLineWidth, y + kLinePitch, 0, colour);
}

// The stacking marker of class c for colour group g.
i32 MarkerFrame(u32 unitClass, u8 group) {
  if (group > kLastColouredGroup) return 0;
  // The groups lie in reverse order, 22 frames each: group 3 starts at frame 0 and group 0 at 66.
  // Class 8 in group 1 is frame 2 * 22 + 8 = 52.
  return static_cast<i32>((kLastColouredGroup - group) * kStackingMarkersPerGroup + unitClass);
}

const char* ClassName(const EquipRec* e) {
  return e != nullptr && static_cast<i32>(e->unitClass) < gClassNameCount ? gClassNames[e->unitClass] : "";
}

// The mode's name; the ship choice has none.
const char* ModeName() { return gDeployMode < kDeployModeCount ? gDeployModeNames[gDeployMode] : ""; }

void DrawHoverStrip() {
  // Drawing the strip's own frame first wipes out the previous texts.
  DrawShape(&gScreenView, gDeployShapes, kHoverStripFrame, 0, kHoverStripY, __LINE__, kModule);
  DrawTextInRect(gHotText, 0, kHoverStripY, kScreenWidth - 1, kHoverStripBottom, 1, kTextColour);
  DrawTextInRect(ModeName(), kModeNameX, kModeNameY, kModeNameX + kLineWidth, kModeNameY + kLinePitch, 0, kTextColour);
  const i32 w = GetShapeWidth(gDeployShapes, kHoverStripFrame);
  const i32 h = GetShapeHeight(gDeployShapes, kHoverStripFrame);
  OffscreenToPrimary(0, kHoverStripY - 1, w, kHoverStripY - 1 + h);
}

// The unit of the shown layer, or the other layer's when the shown one is empty.
UnitRec* HoverUnitAt(u16 x, u16 y) {
  UnitRec* ground = GetUnitAtHex(x, y, kLayerGround);
  UnitRec* air = GetUnitAtHex(x, y, kLayerAir);
  UnitRec* shown = gAirLayerShown != 0 ? air : ground;
  return shown != nullptr ? shown : (gAirLayerShown != 0 ? ground : air);
}

void Append(std::size_t* n, const char* format, const char* text) {
  // snprintf returns the length the text wanted, not what fitted, so n can pass the end: 15
  // characters with 10 bytes left put it 5 beyond. Without this test the next call's remaining
  // size would wrap to a huge number.
  if (*n >= sizeof gHotText) return;
  const int w = std::snprintf(gHotText + *n, sizeof gHotText - *n, format, text);
  if (w > 0) *n += static_cast<std::size_t>(w);
}

}  // namespace

void DrawUnitInfoLines(const UnitRec* unit, const UnitInfoLayoutRec& at, u8 colour) {
  if (unit == nullptr) return;
  const EquipRec* e = GetCurEquip(unit);
  DrawShape(&gScreenView, gButtonShapes, GetPlayerColor(unit->owner), at.chipX, at.chipY, __LINE__, kModule);
  char line[kHotTextSize];
  std::snprintf(line, sizeof line, "%-10s", unit->name);
  DrawInfoText(line, at.textX, at.firstY, colour);
  DrawExperienceStarsColumn(unit, at.starsX, at.starsY);
  DrawInfoText(ClassName(e), at.textX, at.firstY + kLinePitch, colour);
  int n = 0;
  // When the fuel part is left out, n stays 0 and the ammunition starts the line.
  if (e == nullptr || e->medium != kMediumNoFuelLine)
    n = std::snprintf(line, sizeof line, "%s %d ", Text(kFuelText), unit->fuel);
  std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%s %d", Text(kAmmoText), unit->ammo);
  DrawInfoText(line, at.textX, at.firstY + 2 * kLinePitch, colour);
  // The fourth line depends on the kind of unit: a plane's base, a ship's equipment name, or a
  // land unit's entrenchment.
  if (IsPlaneYN(unit)) {
    std::snprintf(line, sizeof line, "%s",
                  Text(e != nullptr && e->transportable != 0 ? kCarrierBasedText : kLandBasedText));
  } else if (IsShipYN(unit)) {
    std::snprintf(line, sizeof line, "%-10s", e != nullptr && e->name != nullptr ? e->name : "");
  } else {
    std::snprintf(line, sizeof line, "%s %d", Text(kEntrenchText), unit->entrench);
  }
  DrawInfoText(line, at.textX, at.firstY + 3 * kLinePitch, colour);
}

// The element's value is its place in the carousel, and 1 is the middle. The middle place shows
// the unit's large icon and the others a small class marker; returns null when no unit falls on
// the place.
UnitRec* DrawCarouselPlace(const ElementRec* element) {
  const u32 v = element->value;
  UnitRec* unit = GetUndeployedListUnit(v);
  if (unit == nullptr) return nullptr;
  const EquipRec* own = GetUnitBaseEquip(unit);
  // The class marker takes the current player's colour, while the badges take the colour of the
  // unit's owner.
  const u8 group = GetPlayerFlagColor(gCurrentPlayer);
  const u8 ownerGroup = GetPlayerFlagColor(unit->owner);
  const bool plane = IsPlaneYN(unit);
  if (own != nullptr) {
    if (v == 1) {
      // Centres the icon across the element: at x 100 and width 80 it starts at 100 + 40 - 30 =
      // 110.
      DrawUnitShape(element->x + element->w / 2 - kBigIconHalf, element->y, &gScreenView, gUnitIconShapes, own->shape,
                    gCurrentPlayer != 0);
    } else {
      DrawShape(&gScreenView, gStackingShapes, MarkerFrame(own->unitClass, group), element->x + kMarkerDx,
                element->y + (plane ? kPlaneMarkerDy : 0), __LINE__, kModule);
    }
  }
  if (unit->mountEquip != kNoEquip) {
    DrawShape(&gScreenView, gStackingShapes, MarkerFrame(kClassOrganicTransport, ownerGroup), element->x + kBadgeDx,
              element->y + kBadgeDy, __LINE__, kModule);
  }
  const EquipRec* current = GetCurEquip(unit);
  if (plane && current != nullptr && current->transportable > 0) {
    DrawShape(&gScreenView, gStackingShapes, MarkerFrame(kClassCarrierBadge, ownerGroup),
              element->x + (v == 1 ? kMiddleBadgeDx : kBadgeDx), element->y + kBadgeDy, __LINE__, kModule);
  }
  if (v == 1) {
    // Drawing the middle place is also what chooses the unit to be placed next. After the list
    // changes or scrolls, the carousel must be drawn again before this pointer is used.
    gUndeployedUnitPtr = unit;
    DrawFrameRect(element->x, element->y, element->x + element->w, element->y + element->h);
  }
  return unit;
}

void DrawDeployFrame() {
  for (const PieceRec& p : kFramePieces) DrawShape(&gScreenView, gDeployShapes, p.frame, p.x, p.y, __LINE__, kModule);
  // With no element there is no hex to look up, so this only redraws the strip, with the text
  // gHotText already holds.
  UpdateDeployHoverInfo(nullptr);
}

i32 DrawUndeployedSlot(ElementRec* element) {
  DrawCarouselPlace(element);
  return 0;
}

// The hex is read without a range check, so x and y must lie on the map. An unnamed hex starts
// with its terrain, as in "Clear, (12,7)", and a named one with its place; the nation follows if
// there is one.
void FormDeployHoverText(u16 x, u16 y) {
  gScratchText[0] = '\0';
  gHotText[0] = '\0';
  std::size_t n = 0;
  const HexRec* hex = GetHex(x, y);
  if (hex->name == kNoPlaceName) {
    if (static_cast<i32>(hex->terrain) < gTerrainNameCount) Append(&n, "%s, ", gTerrainNames[hex->terrain]);
  } else if (hex->name < gPlaceNameCount) {
    const char* place = GetPlaceName(hex->name);
    Append(&n, "%s ", place != nullptr ? place : "");
  }
  char position[32];
  std::snprintf(position, sizeof position, "(%d,%d)", x, y);
  Append(&n, "%s", position);
  if (hex->nation != kNoNation) {
    const bool named = static_cast<i32>(hex->nation) < gBigNationNameCount && gBigNationNames[hex->nation] != nullptr;
    Append(&n, " %s ", named ? gBigNationNames[hex->nation] : "");
  }
}

i32 UpdateDeployHoverInfo(ElementRec* element) {
  u16 x = 0, y = 0;
  if (element != nullptr) {
    // Set before the lookup, so that the pointer is matched against the game's own map.
    gShownMap = gMap;
    if (GetHexUnderMouse(&element->view, &x, &y)) {
      FormDeployHoverText(x, y);
      // Has to be set before the box is drawn, because DeployInfoUnit reads it. It becomes null
      // over an empty hex, and the box then falls back to the unit of the current mode.
      gDeployHoverUnit = HoverUnitAt(x, y);
      DrawDeployUnitInfo();
    }
  }
  DrawHoverStrip();
  return 0;
}

i32 DeployMapLeave(ElementRec* /*element*/) {
  // The strip prints gHotText, so the text is emptied before the redraw.
  gHotText[0] = '\0';
  DrawHoverStrip();
  return 0;
}

i32 DrawDeploySideFlag(ElementRec* element) {
  DrawShape(&gScreenView, gDeployShapes, gCurrentPlayer == 1 ? kAlliedFlagFrame : kAxisFlagFrame, kSideFlagX,
            kSideFlagY, __LINE__, kModule);
  // The side's name is written in debug mode only, and only for an index that gSideNames covers.
  if (gDebugMode != 0 && gCurrentPlayer < kSideNameCount) {
    DrawTextInRect(gSideNames[gCurrentPlayer], element->x, element->y, element->x + element->w, element->y + element->h,
                   0, kTextColour);
  }
  return 0;
}

// A hovered unit goes before the mode's own unit. Outside the placing and selecting modes nothing
// else is shown, so the result may be null.
UnitRec* DeployInfoUnit() {
  if (gDeployHoverUnit != nullptr) return gDeployHoverUnit;
  if (gDeployMode == kDeployPlaceUndeployed) return gUndeployedUnitPtr;
  if (gDeployMode == kDeploySelectMove) return gDeploySelectedUnit;
  return nullptr;
}

i32 DrawDeployUnitInfo(ElementRec* /*element*/) {
  // Drawn even when there is no unit, which clears the lines of the one shown before.
  DrawShape(&gScreenView, gDeployShapes, kInfoBoxFrame, kInfoBoxX, kInfoBoxY, __LINE__, kModule);
  const UnitRec* unit = DeployInfoUnit();
  // Units of owner 0 are written in colour 0 and the rest in 3. DrawUnitInfoLines accepts a null
  // unit and draws nothing.
  DrawUnitInfoLines(unit, kDeployInfoLayout, unit != nullptr && unit->owner == 0 ? 0 : 3);
  OffscreenToPrimary(kInfoBoxX, kInfoBoxY, kInfoBoxRight, kInfoBoxBottom);
  return 0;
}
