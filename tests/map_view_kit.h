// Where things stand on the main game screen's map, for tests that click it or read its frame.
#pragma once

#include <utility>

#include "screens/gamescr.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/map.h"
#include "world/units.h"

namespace mapviewkit {

// The screen position of a hex's centre in the game map's view.
inline std::pair<i32, i32> HexCentre(u16 col, u16 row) {
  gShownMap = gMap;
  i32 x = 0, y = 0;
  HexReferencePoint(col, row, 0, &x, &y);
  const ElementRec* map = GetGameMapElement();
  return {map->view.x0 + x + HexWidth(gZoomLevel) / 2, map->view.y0 + y + HexRowPitch(gZoomLevel) / 2};
}

// The view centred on the unit, on the shown map and the game's own.
inline void CentreOn(const UnitRec* unit) {
  if (unit == nullptr) return;
  gShownMap = gMap;
  gViewCenterX = unit->x;
  gViewCenterY = unit->y;
  CenterViewOnHex(GetGameMapElement());
  gMap.viewX = gShownMap.viewX;
  gMap.viewY = gShownMap.viewY;
}

}  // namespace mapviewkit
