/*
 * Places hexes of the game map on the screen, recentres the map view and redraws the game screen.
 * InstallCombatView hands these functions to the combat display as pointers. The hex functions
 * point gShownMap at gMap before they compute the view, and return false or do nothing without a
 * map element.
 */
#include "screens/combatview.h"

#include "engine/prefs.h"
#include "engine/screens.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/moveanim.h"
#include "world/combatpanel.h"
#include "world/map.h"

bool CombatHexOnScreen(u16 x, u16 y, i32* sx, i32* sy, RectRec* clip) {
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return false;
  ViewportRec view{};
  i32 xAdjust = 0;
  ChooseMapViewport(&map->view, &view, &xAdjust);
  gShownMap = gMap;
  CalcVisibleHexes(&view);
  u16 vc = kNoViewCell, vr = kNoViewCell;
  HexToViewCell(x, y, &vc, &vr);
  if (vc == kNoViewCell || vr == kNoViewCell) return false;
  i32 px = 0, py = 0;
  // The point is relative to the viewport, so the viewport's origin is added. It must use the
  // xAdjust that came with this view.
  HexReferencePoint(x, y, xAdjust, &px, &py);
  *sx = view.x0 + px;
  *sy = view.y0 + py;
  *clip = {view.x0, view.y0, view.x1 + 1, view.y1 + 1};
  return true;
}

bool CombatHexOutsideView(u16 x, u16 y) {
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return false;
  gShownMap = gMap;
  CalcVisibleHexes(&map->view);
  return GetViewOutcode(x, y) != 0;
}

void CentreCombatViewOn(u16 x, u16 y) {
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return;
  gShownMap = gMap;
  gViewCenterX = x;
  gViewCenterY = y;
  CenterViewOnHex(map);
  // Keeps in gMap what the centring changed in gShownMap.
  gMap = gShownMap;
}

void RedrawGameScreenForCombat() {
  if (gMainGameScreen == nullptr) return;
  RedrawScreen(gMainGameScreen, gSideBarsOn != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars);
}

void InstallCombatView() {
  gCombatView.hexOnScreen = &CombatHexOnScreen;
  gCombatView.hexOutsideView = &CombatHexOutsideView;
  gCombatView.centreViewOn = &CentreCombatViewOn;
  gCombatView.redrawGameScreen = &RedrawGameScreenForCombat;
  gCombatView.redrawMap = &RedrawGameScreenMap;
  gOverlayPanelDrawHook = &DrawUnitPairPanel;
}
