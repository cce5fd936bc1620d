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
#include "world/combat.h"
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

// Glides the icon one pixel a frame along the major axis; a lunge turns back halfway.
void GlideIcon(ElementRec* map, UnitRec* unit, const MovePathEntryRec& from, const MovePathEntryRec& to, u8 mode) {
  ViewportRec view{};
  i32 xAdjust = 0;
  ChooseMapViewport(&map->view, &view, &xAdjust);
  i32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  HexReferencePoint(from.x, from.y, xAdjust, &x0, &y0);
  HexReferencePoint(to.x, to.y, xAdjust, &x1, &y1);
  const i32 dx = x1 - x0;
  const i32 dy = y1 - y0;
  const i32 frames = std::max(std::abs(dx), std::abs(dy));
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

}  // namespace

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
  if (unit == nullptr || map == nullptr || gMovePathLength == 0) return false;
  gMoveAnimRunning = 1;
  gMoveAnimAbort = 0;
  gMovingUnit = unit;
  bool redrawn = false;
  bool soundPlayed = false;
  u32 i = gMovePathLength;
  while (i > 0 && gMoveAnimAbort == 0) {
    u32 next = i - 1;
    // Straight along a row or a diagonal the icon skips the hex between.
    if (i >= 2) {
      GetHexDirection(gMovePath[i].x, gMovePath[i].y, gMovePath[i - 2].x, gMovePath[i - 2].y);
      if (gHexDirectionMask != 0) next = i - 2;
    }
    const MovePathEntryRec from = gMovePath[i];
    const MovePathEntryRec to = gMovePath[next];
    if (StepShownYN(unit, from, to)) {
      if (mode == kMoveAlongPath && !soundPlayed) PlayMoveSound(GetCurEquip(unit));
      soundPlayed = true;
      BringIntoView(map, unit, from, to);
      RedrawGameScreenMap();
      redrawn = true;
      GlideIcon(map, unit, from, to, mode);
    }
    if (mode != kMoveLunge) {
      unit->x = to.x;
      unit->y = to.y;
    }
    i = next;
  }
  gMovingUnit = nullptr;
  if (redrawn) RedrawGameScreenMap();
  gMoveAnimRunning = 0;
  gMoveAnimAbort = 0;
  return redrawn;
}

void InstallMoveAnimation() {
  gAnimateMoveHook = &AnimateMove;
  gMapHoverRefreshHook = &RefreshMapHover;
}
