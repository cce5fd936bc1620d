/*
 * Holds the one copy of the backdrop picture that several screens draw, loading it at the first
 * draw and not again until it is freed.
 */
#include "frontend/transitbg.h"

#include <cstdlib>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"

u8* gTransitionBackground = nullptr;  // transit.shp, or null while no screen has drawn it

namespace {

constexpr const char* kModule = "transitbg";
constexpr const char kTransitFile[] = "transit.shp";

}  // namespace

void DrawTransitionBackground(const char* failure) {
  LoadOnFirstUse(kTransitFile, &gTransitionBackground, failure);
  if (gTransitionBackground != nullptr) DrawShape(&gScreenView, gTransitionBackground, 0, 0, 0, __LINE__, kModule);
}

void FreeTransitionBackground() {
  std::free(gTransitionBackground);
  // Null makes the next draw load the picture afresh, and a repeated free harmless.
  gTransitionBackground = nullptr;
}
