#pragma once
// Random wander goals, shared by enemy units and generators.
#include "engine/core/engine.h"

namespace yf {

// A goal within ±180 in x and z. Walkers (with an agent) keep `currentHeight`; flyers draw a
// height from 5 to 15 first, then x, then z.
engine::Vec3 RandomWanderGoal(float currentHeight, bool keepHeight);

}  // namespace yf
