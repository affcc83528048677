#pragma once
// Where a hit came from, as the player sees it from above: the horizontal bearing of the source
// in the player's view frame. Pure math, so the HUD's damage arcs can be tested by table.
#include "engine/core/engine.h"

namespace yf {

struct DamageDirection {
  // Degrees clockwise from straight ahead, 0 to 360: 90 right, 180 behind, 270 left.
  float bearing = 0;
  // The source is straight above or below the player, or at the player's own place: it has no
  // horizontal bearing worth showing (the HUD shows an all-round ring instead of an arc).
  bool overhead = false;
};

// `viewPosition` and `viewForward` are the player's; the forward's height is ignored, so a view
// tilted up or down points the same way. A source within `kOverheadRadius` of the player's
// vertical line is overhead.
DamageDirection DirectionOfHit(engine::Vec3 viewPosition, engine::Vec3 viewForward, engine::Vec3 source);

inline constexpr float kOverheadRadius = 0.05f;

}  // namespace yf
