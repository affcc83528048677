#pragma once
// Clears the space around a point of the units that strike in close combat: each one whose
// strike would reach it is set down `clearance` units beyond its reach, on the side it stood.
// The rewarded continue uses it, so a player brought back is not struck down where he lies.
#include "engine/core/engine.h"

namespace yf {

// Returns how many units were moved.
int PushBackStrikers(engine::World& world, engine::Vec3 centre, float clearance);

}  // namespace yf
