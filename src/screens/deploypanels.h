// The furniture of the placement screens: the deploy screen's frame art, hover line, side box
// and unit box, and the carousel places and unit lines both placement screens draw.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

// Where one screen draws its unit description.
struct UnitInfoLayoutRec {
  i32 chipX, chipY;    // the owner's colour chip
  i32 textX, firstY;   // the four text lines, 10 pixels apart
  i32 starsX, starsY;  // the experience stars
};

// The unit's owner chip, name, stars, class, fuel and ammunition and its fourth line (land
// units' entrenchment, ships' equipment, aircraft's kind), in colour.
void DrawUnitInfoLines(const UnitRec* unit, const UnitInfoLayoutRec& layout, u8 colour);
// One carousel place (0, 1 or 2) of the waiting units; the middle place becomes the unit to
// place and is framed. Returns the unit drawn, or null.
UnitRec* DrawCarouselPlace(const ElementRec* element);

void DrawDeployFrame();
i32 DrawUndeployedSlot(ElementRec* element);
i32 UpdateDeployHoverInfo(ElementRec* element);
i32 DeployMapLeave(ElementRec* element);
i32 DrawDeploySideFlag(ElementRec* element);
i32 DrawDeployUnitInfo(ElementRec* element = nullptr);
// The unit the unit box describes: the hovered one, else by mode the waiting or selected unit.
UnitRec* DeployInfoUnit();
// The hover line's text for the hex (place or terrain, position, nation), into gHotText.
void FormDeployHoverText(u16 x, u16 y);
