#include "world/combatanim.h"

#include "engine/debuglog.h"
#include "engine/dice.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/vlxsys.h"
#include "platform/timers.h"
#include "screens/mapview_state.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/events.h"
#include "world/iconfacing.h"
#include "world/scenario_state.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "combatanim";
constexpr u32 kPlayerFacingRight = 1;
constexpr u8 kScenarioFacingMirrored = 1;

// Loads an animation into the work buffer. A file that is missing, larger than the buffer or
// not a shape file skips the animation (0 frames) and is named in the log once per try.
u32 LoadAnimationFile(const char* name) {
  if (gExplosionShapes == nullptr) FatalError("No buffer for the combat animation %s.\n", name);
  const i32 size = VlxGetFileSize(name);
  if (size <= 0 || static_cast<u32>(size) > kExplosionBufferSize ||
      VlxLoad(name, gExplosionShapes, kExplosionBufferSize) == nullptr ||
      !IsShapeFileValidYN(gExplosionShapes, static_cast<u32>(size))) {
    DebugPrint("Combat animation %s cannot be shown.\n", name);
    return 0;
  }
  return GetShapeCount(gExplosionShapes);
}

// Animations run only over the battle map, with the option on and the panel up.
bool AnimationsShownYN() { return gStrategicMapOn == 0 && gAnimationsOn != 0 && gOverlayPanelShown != 0; }

// The animation's rectangle cut to the screen and to the map's viewport.
RectRec ClampAnimationRect(RectRec r, const RectRec& clip) {
  ClampRectToScreen(&r);
  r.left = r.left < clip.left ? clip.left : r.left;
  r.top = r.top < clip.top ? clip.top : r.top;
  r.right = r.right > clip.right ? clip.right : r.right;
  r.bottom = r.bottom > clip.bottom ? clip.bottom : r.bottom;
  return r;
}

bool TouchesPanelYN(const RectRec& r) {
  const i32 top = PanelTopY(gOverlayPanelPos);
  return RectsOverlapYN(r.left, r.top, r.right, r.bottom, kPanelLeft, top, kPanelRight, top + kPanelHeight);
}

void WaitOneFrame() {
  // The clock is polled, no message is taken: no timer tick runs inside a frame.
  const u32 start = timeGetTime();
  while (timeGetTime() - start < kAnimFrameMs) {
  }
}

// Plays the frames of gExplosionShapes at (x, y) inside the rectangle, over a saved copy of
// what lies beneath, and leaves the screen as it was. mirrored frames face left about x.
void PlayFrames(u32 count, RectRec r, i32 x, i32 y, bool mirrored) {
  ViewportRec area{&gScreenBitmap, r.left, r.top, r.right - 1, r.bottom - 1};
  CopyViewportRect(&area, 0, 0, &gCombatAnimView, 0, 0, -1);
  gAnimStepRunning = 1;
  gAnimStepFrame = 0;
  gAnimStepDown = 0;
  gAnimStepLast = static_cast<u8>(count - 1);
  for (u32 frame = 0; frame < count; ++frame) {
    CopyViewportRect(&gCombatAnimView, 0, 0, &area, 0, 0, -1);
    const i32 fx = x - r.left, fy = y - r.top;
    if (mirrored)
      DrawShapeFlip(&area, gExplosionShapes, static_cast<i32>(frame), fx, fy);
    else
      DrawShape(&area, gExplosionShapes, static_cast<i32>(frame), fx, fy, __LINE__, kModule);
    OffscreenToPrimary(&r);
    WaitOneFrame();
  }
  CopyViewportRect(&gCombatAnimView, 0, 0, &area, 0, 0, -1);
  OffscreenToPrimary(&r);
}

// Where the unit's hex is drawn, when the view shows it.
bool IsGunShipClassYN(u8 unitClass) {
  return unitClass == 9 || unitClass == 10 || unitClass == 12 || unitClass == 13;
}

bool HexPointOf(const UnitRec* unit, i32* sx, i32* sy, RectRec* clip) {
  return gCombatView.hexOnScreen != nullptr && gCombatView.hexOnScreen(unit->x, unit->y, sx, sy, clip);
}

}  // namespace

bool RectsOverlapYN(i32 ax0, i32 ay0, i32 ax1, i32 ay1, i32 bx0, i32 by0, i32 bx1, i32 by1) {
  return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

const char* GetExplosionFile(u32 roll, bool destroyed) {
  if (destroyed) return roll <= 3 ? "explsn01.shp" : "explsn02.shp";
  return roll == 1 ? "explsn02.shp" : "explsn03.shp";
}

u32 LoadExplosionShapes(u32 roll, bool destroyed) { return LoadAnimationFile(GetExplosionFile(roll, destroyed)); }

const MuzzleFireRec* GetMuzzleFire(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  if (equip == nullptr) return nullptr;
  for (const MuzzleFireRec& fire : gMuzzleFires) {
    if (fire.unitClass == equip->unitClass && (!fire.rangedOnly || equip->range != 0)) return &fire;
  }
  return nullptr;
}

u32 LoadMuzzleFireShapes(const UnitRec* unit, i32* dx, i32* dy) {
  const MuzzleFireRec* fire = GetMuzzleFire(unit);
  if (fire == nullptr || gExplosionShapes == nullptr) return 0;
  *dx = fire->dx;
  *dy = fire->dy;
  return LoadAnimationFile(fire->file);
}

bool IsMuzzleFireMirroredYN(const UnitRec* unit) {
  bool facesRight = unit->owner == kPlayerFacingRight;
  if (gFlipUnitIcons != 0) facesRight = !facesRight;
  if (gScenario.facing == kScenarioFacingMirrored) facesRight = !facesRight;
  return !facesRight;
}

void PlayExplosionAt(const UnitRec* unit) {
  if (!AnimationsShownYN() || !IsCombatHexShownYN(unit->x, unit->y)) return;
  i32 px, py;
  RectRec clip;
  if (!HexPointOf(unit, &px, &py, &clip)) return;
  // The blast's look is presentation: it draws from its own generator, not the rules' dice.
  const bool destroyed = unit->strength == 0;
  const u32 roll = static_cast<u32>(GetPresentationRandom(destroyed ? 5 : 3)) + 1;
  const i32 x = px, y = py - kExplosionRaise;
  const RectRec r = ClampAnimationRect({x, y, x + kExplosionWidth, y + kExplosionHeight}, clip);
  if (r.right <= r.left || r.bottom <= r.top || TouchesPanelYN(r)) return;
  const u32 count = LoadExplosionShapes(roll, destroyed);
  if (count != 0) PlayFrames(count, r, x, y, false);
}

void PlayMuzzleFireAnim(const UnitRec* unit) {
  RecordFireAnim(unit);
  if (!AnimationsShownYN() || !IsCombatHexShownYN(unit->x, unit->y)) return;
  i32 px, py;
  RectRec clip;
  if (!HexPointOf(unit, &px, &py, &clip)) return;
  i32 dx = 0, dy = 0;
  const u32 count = LoadMuzzleFireShapes(unit, &dx, &dy);
  if (count == 0) return;
  const bool mirrored = IsMuzzleFireMirroredYN(unit);
  const i32 x = mirrored ? px - dx + kMirroredFireShift : px + dx;
  const i32 y = py + dy;
  // A mirrored frame lies left of x and includes column x.
  const i32 left = mirrored ? x - kMuzzleFireWidth + 1 : x;
  const RectRec r = ClampAnimationRect({left, y, left + kMuzzleFireWidth, y + kMuzzleFireHeight}, clip);
  if (r.right <= r.left || r.bottom <= r.top || TouchesPanelYN(r)) return;
  PlayFrames(count, r, x, y, mirrored);
}

void PlayExplosionAnim(u32 side) {
  if (side < kCombatSideCount) PlayExplosionAt(&gCombatSides[side].unit);
}

bool ShowsReturnFireYN() {
  const UnitRec& a = gCombatSides[kSideAttacker].unit;
  const u8 attackerClass = GetUnitClass(&a);
  if (!IsGunShipClassYN(GetUnitClass(&gCombatSides[kSideDefender].unit))) return false;
  return IsGunShipClassYN(attackerClass) || (attackerClass == kClassSubmarine && a.submerged == 0);
}
