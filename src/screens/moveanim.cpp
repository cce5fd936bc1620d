#include "screens/moveanim.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "platform/timers.h"
#include "screens/gamescr.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "world/capmove.h"
#include "world/combat.h"
#include "world/events.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/units.h"
#include "world/unitsounds.h"

namespace {

constexpr i32 kViewMargin = 1;
constexpr i32 kSideBarMargin = 2;  // more columns kept clear while the side bars are up
constexpr i32 kSaveWidth = 180;    // the area restored around the gliding icon
constexpr i32 kSaveHeight = 50;
constexpr i32 kSaveLeftOfIcon = 60;  // wide and mirrored icons reach a cell to the left
constexpr u32 kFrameMs = 4;
constexpr i32 kPlaneRaise = 5;

// The part of the frame the icon's save-under covers: inside the frame and the map view.
struct SaveRect {
  i32 left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool EmptyYN() const { return right < left || bottom < top; }
};

SaveRect ClampedSaveRect(const ElementRec* map, i32 sx, i32 sy) {
  const BitmapRec* frame = gScreenView.bitmap;
  SaveRect r;
  if (frame == nullptr) return r;
  r.left = std::max({sx - kSaveLeftOfIcon, 0, map->view.x0});
  r.top = std::max({sy - kPlaneRaise, 0, map->view.y0});
  r.right = std::min({sx - kSaveLeftOfIcon + kSaveWidth - 1, frame->maxX, map->view.x1});
  r.bottom = std::min({sy - kPlaneRaise + kSaveHeight - 1, frame->maxY, map->view.y1});
  return r;
}

class SaveUnder {
 public:
  void Save(const SaveRect& r) {
    rect_ = r;
    if (r.EmptyYN()) return;
    const BitmapRec* frame = gScreenView.bitmap;
    const i32 w = r.right - r.left + 1;
    for (i32 y = r.top; y <= r.bottom; ++y) {
      std::memcpy(&pixels_[(y - r.top) * kSaveWidth], frame->pixels + y * (frame->maxX + 1) + r.left, w);
    }
  }
  void Restore() const {
    if (rect_.EmptyYN()) return;
    const BitmapRec* frame = gScreenView.bitmap;
    const i32 w = rect_.right - rect_.left + 1;
    for (i32 y = rect_.top; y <= rect_.bottom; ++y) {
      std::memcpy(frame->pixels + y * (frame->maxX + 1) + rect_.left, &pixels_[(y - rect_.top) * kSaveWidth], w);
    }
  }
  const SaveRect& Rect() const { return rect_; }

 private:
  SaveRect rect_;
  std::array<u8, kSaveWidth * kSaveHeight> pixels_{};
};

bool IsSubmergedYN(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  return equip != nullptr && equip->unitClass == kClassSubmarine && unit->submerged != 0;
}

bool HexVisibleYN(const MovePathEntryRec& hex, u32 viewer) {
  return hex.x < gMap.width && hex.y < gMap.height && GetHex(hex.x, hex.y)->visible[viewer] != 0;
}

// Whether the viewing player sees this step of the move.
bool StepShownYN(const UnitRec* unit, const MovePathEntryRec& from, const MovePathEntryRec& to) {
  const u32 viewer = gViewingPlayer;
  if (gFogOfWarOn == 0 || unit->owner == viewer || viewer >= kPlayerCount) return true;
  if (gCurrentPlayer == viewer) return unit->spotted != 0;
  if (IsSubmergedYN(unit)) return false;
  return HexVisibleYN(to, viewer) || HexVisibleYN(from, viewer);
}

void BringIntoView(ElementRec* map, const UnitRec* unit, const MovePathEntryRec& from, const MovePathEntryRec& to) {
  gShownMap = gMap;
  CalcVisibleHexes(&map->view);
  if (GetViewOutcode(from.x, from.y) != 0 || GetViewOutcode(to.x, to.y) != 0) {
    gViewCenterX = from.x;
    gViewCenterY = from.y;
    CenterViewOnHex(map);
    gMap.viewX = gShownMap.viewX;
    gMap.viewY = gShownMap.viewY;
  }
  gAirLayerShown = IsPlaneYN(unit) ? 1 : 0;
}

// Waits one frame while taking messages, so a click can end the move; false once it has.
bool WaitFrame() {
  const u32 start = timeGetTime();
  do {
    PumpForConfirm();
  } while (gMoveAnimAbort == 0 && timeGetTime() - start < kFrameMs);
  return gMoveAnimAbort == 0;
}

// The screen line of one step: the map's drawing viewport, the start point and the way to go,
// one pixel a frame along the major axis.
struct GlideLine {
  ViewportRec view{};
  i32 x0 = 0, y0 = 0, dx = 0, dy = 0, frames = 0;
};

GlideLine StartGlide(ElementRec* map, const MovePathEntryRec& from, const MovePathEntryRec& to) {
  GlideLine line;
  i32 xAdjust = 0;
  ChooseMapViewport(&map->view, &line.view, &xAdjust);
  i32 x1 = 0, y1 = 0;
  HexReferencePoint(from.x, from.y, xAdjust, &line.x0, &line.y0);
  HexReferencePoint(to.x, to.y, xAdjust, &x1, &y1);
  line.dx = x1 - line.x0;
  line.dy = y1 - line.y0;
  line.frames = std::max(std::abs(line.dx), std::abs(line.dy));
  return line;
}

// Glides the icon one pixel a frame along the major axis; a lunge turns back halfway.
void GlideIcon(ElementRec* map, UnitRec* unit, const MovePathEntryRec& from, const MovePathEntryRec& to, u8 mode) {
  const GlideLine line = StartGlide(map, from, to);
  ViewportRec view = line.view;
  const i32 x0 = line.x0, y0 = line.y0, dx = line.dx, dy = line.dy, frames = line.frames;
  const i32 turn = mode == kMoveLunge ? frames / 2 : frames;
  SaveUnder under;
  for (i32 f = 0; f <= frames && gMoveAnimAbort == 0; ++f) {
    const i32 k = f <= turn ? f : 2 * turn - f;  // past the turn the lunge comes back
    const i32 px = frames == 0 ? x0 : x0 + dx * k / frames;
    const i32 py = frames == 0 ? y0 : y0 + dy * k / frames;
    under.Save(ClampedSaveRect(map, view.x0 + px, view.y0 + py));
    DrawMapUnit(&view, unit, px, py);
    const SaveRect& r = under.Rect();
    if (!r.EmptyYN()) OffscreenToPrimary(r.left, r.top, r.right, r.bottom);
    const bool goOn = WaitFrame();
    under.Restore();
    if (!goOn) break;
  }
}

// The path entry the icon glides to from entry i: straight along a row or a diagonal it skips
// the hex between.
u32 NextShownStep(u32 i) {
  if (i >= 2) {
    GetHexDirection(gMovePath[i].x, gMovePath[i].y, gMovePath[i - 2].x, gMovePath[i - 2].y);
    if (gHexDirectionMask != 0) return i - 2;
  }
  return i - 1;
}

// The walk along gMovePath both animations share, with the state flags around it; step answers
// whether it showed (and so redrew) anything.
template <typename Step>
bool RunPathAnimation(UnitRec* unit, Step step) {
  gMoveAnimRunning = 1;
  gMoveAnimAbort = 0;
  gMovingUnit = unit;
  bool redrawn = false;
  u32 i = gMovePathLength;
  while (i > 0 && gMoveAnimAbort == 0) {
    const u32 next = NextShownStep(i);
    redrawn = step(gMovePath[i], gMovePath[next]) || redrawn;
    i = next;
  }
  gMovingUnit = nullptr;
  if (redrawn) RedrawGameScreenMap();
  gMoveAnimRunning = 0;
  gMoveAnimAbort = 0;
  return redrawn;
}

void ShowStep(ElementRec* map, const UnitRec* unit, const MovePathEntryRec& from, const MovePathEntryRec& to) {
  BringIntoView(map, unit, from, to);
  RedrawGameScreenMap();
}

// ---- The group of a ship and its cap ----

constexpr u32 kMaxGroupDrawn = kAnimBufferCount;  // the ship and up to six fighters around it

struct GroupMember {
  UnitRec* unit;
  i32 dx, dy;      // pixel offset from the ship
  bool drawn;      // a fighter over the ship's own hex is not drawn on its own
};

struct Group {
  GroupMember members[kCapCount + 1];
  u32 count = 0;
};

Group GatherGroup(UnitRec* ship) {
  Group g;
  g.members[g.count++] = {ship, 0, 0, true};
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* f = GetCapUnit(ship, i);
    if (f == nullptr) continue;
    GroupMember m{f, 0, 0, f->capDirection != kCapSameHex && IsNeighbourDirYN(f->capDirection)};
    GetCapFighterOffset(gZoomLevel, f->capDirection, &m.dx, &m.dy);
    g.members[g.count++] = m;
  }
  return g;
}

MovePathEntryRec StepFrom(const MovePathEntryRec& hex, u8 dir) {
  u16 x = hex.x;
  u16 y = hex.y;
  StepHex(dir, &x, &y);
  return MovePathEntryRec{x, y};
}

// Whether the viewing player sees this member on this step of the group move.
bool MemberShownYN(const UnitRec* ship, const GroupMember& m, const MovePathEntryRec& from, const MovePathEntryRec& to) {
  const u32 viewer = gViewingPlayer;
  if (gFogOfWarOn == 0 || ship->owner == viewer || viewer >= kPlayerCount) return true;
  if (gCurrentPlayer == viewer) return ship->spotted != 0;
  if (m.unit == ship) return HexVisibleYN(to, viewer) || HexVisibleYN(from, viewer);
  const u8 dir = m.unit->capDirection;
  return HexVisibleYN(StepFrom(to, dir), viewer) || HexVisibleYN(StepFrom(from, dir), viewer);
}

// The fighters glide with the ship: their own air cells are left empty meanwhile, so the map
// does not show them twice.
void HideFighterCells(const Group& g, bool hide) {
  for (u32 i = 1; i < g.count; ++i) {
    UnitRec* f = g.members[i].unit;
    if (f->x >= kMaxMapSize || f->y >= kMaxMapSize) continue;
    UnitRec*& cell = gHexUnits[f->x][f->y].air;
    if (hide && cell == f) cell = nullptr;
    if (!hide && cell == nullptr) cell = f;
  }
}

void GlideGroup(ElementRec* map, const Group& g, const bool* shown, const MovePathEntryRec& from,
                const MovePathEntryRec& to) {
  static SaveUnder under[kMaxGroupDrawn];
  const GlideLine line = StartGlide(map, from, to);
  ViewportRec view = line.view;
  const i32 x0 = line.x0, y0 = line.y0, dx = line.dx, dy = line.dy, frames = line.frames;
  for (i32 f = 0; f <= frames && gMoveAnimAbort == 0; ++f) {
    const i32 px = frames == 0 ? x0 : x0 + dx * f / frames;
    const i32 py = frames == 0 ? y0 : y0 + dy * f / frames;
    u32 saved = 0;
    SaveRect all;
    for (u32 i = 0; i < g.count && saved < kMaxGroupDrawn; ++i) {
      const GroupMember& m = g.members[i];
      if (!m.drawn || !shown[i]) continue;
      under[saved].Save(ClampedSaveRect(map, view.x0 + px + m.dx, view.y0 + py + m.dy));
      const SaveRect& r = under[saved++].Rect();
      if (r.EmptyYN()) continue;
      all = all.EmptyYN() ? r : SaveRect{std::min(all.left, r.left), std::min(all.top, r.top),
                                         std::max(all.right, r.right), std::max(all.bottom, r.bottom)};
    }
    for (u32 i = 0; i < g.count; ++i) {
      const GroupMember& m = g.members[i];
      if (m.drawn && shown[i]) DrawMapUnit(&view, m.unit, px + m.dx, py + m.dy);
    }
    if (!all.EmptyYN()) OffscreenToPrimary(all.left, all.top, all.right, all.bottom);
    const bool goOn = WaitFrame();
    while (saved > 0) under[--saved].Restore();
    if (!goOn) break;
  }
}

}  // namespace

void GetCapFighterOffset(u32 zoom, u8 direction, i32* dx, i32* dy) {
  *dx = 0;
  *dy = 0;
  if (zoom >= kZoomLevels) return;
  const i32 across = gHexGeometry[zoom][1].x + 1;  // byte 2 of the outline
  const i32 half = gHexGeometry[zoom][3].y + 1;    // byte 7
  const i32 down = gHexGeometry[zoom][5].y + 1;    // byte 11
  switch (direction) {
    case kDirNorth: *dy = -down; break;
    case kDirNorthEast: *dx = across, *dy = -half; break;
    case kDirSouthEast: *dx = across, *dy = half; break;
    case kDirSouth: *dy = down; break;
    case kDirSouthWest: *dx = -across, *dy = half; break;
    case kDirNorthWest: *dx = -across, *dy = -half; break;
    default: break;
  }
}

bool AnimateCapGroupMove(UnitRec* ship) {
  if (ship == nullptr || gMovePathLength == 0) return false;
  RecordMoveUnit(ship, kMoveAlongPath);  // a group move is always recorded as a normal move
  ElementRec* map = GetGameMapElement();
  if (map == nullptr) return false;
  const Group g = GatherGroup(ship);
  HideFighterCells(g, true);
  const u16 startX = ship->x;
  const u16 startY = ship->y;
  bool soundPlayed = false;
  const bool redrawn = RunPathAnimation(ship, [&](const MovePathEntryRec& from, const MovePathEntryRec& to) {
    bool shown[kCapCount + 1] = {};
    bool any = false;
    for (u32 k = 0; k < g.count; ++k) any |= shown[k] = MemberShownYN(ship, g.members[k], from, to);
    if (any) {
      if (!soundPlayed) {
        PlayMoveSound(GetCurEquip(ship));
        if (g.count > 1) PlayMoveSound(GetCurEquip(g.members[g.count - 1].unit));
      }
      soundPlayed = true;
      ShowStep(map, ship, from, to);
      GlideGroup(map, g, shown, from, to);
    }
    ship->x = to.x;
    ship->y = to.y;
    return any;
  });
  ship->x = startX;  // the group move itself puts the ship on its stop hex
  ship->y = startY;
  HideFighterCells(g, false);
  RefreshMapHover();
  return redrawn;
}

u8 GetViewOutcode(i32 x, i32 y) {
  const i32 bars = gSideBarsOn != 0 ? kSideBarMargin : 0;
  const i32 vx = gShownMap.viewX;
  const i32 vy = gShownMap.viewY;
  const i32 columns = static_cast<i32>(gViewColumns);
  const i32 rows = static_cast<i32>(gViewRows);
  u8 code = 0;
  if (x < vx + kViewMargin + bars) code |= kOutLeft;
  if (x > vx + columns - 1 - kViewMargin - bars) code |= kOutRight;
  if (y < vy + kViewMargin) code |= kOutAbove;
  if (y > vy + rows - 1 - kViewMargin) code |= kOutBelow;
  return code;
}

bool AnimateMove(UnitRec* unit, u8 mode) {
  ElementRec* map = GetGameMapElement();
  if (unit == nullptr || gMovePathLength == 0) return false;
  RecordMoveUnit(unit, mode);
  if (map == nullptr) return false;
  bool soundPlayed = false;
  return RunPathAnimation(unit, [&](const MovePathEntryRec& from, const MovePathEntryRec& to) {
    const bool shown = StepShownYN(unit, from, to);
    if (shown) {
      if (mode == kMoveAlongPath && !soundPlayed) PlayMoveSound(GetCurEquip(unit));
      soundPlayed = true;
      ShowStep(map, unit, from, to);
      GlideIcon(map, unit, from, to, mode);
    }
    if (mode != kMoveLunge) {
      unit->x = to.x;
      unit->y = to.y;
    }
    return shown;
  });
}

void InstallMoveAnimation() {
  gAnimateMoveHook = &AnimateMove;
  gAnimateCapGroupMoveHook = &AnimateCapGroupMove;
  gMapHoverRefreshHook = &RefreshMapHover;
}
