#pragma once
// What the continue's "Health" gives beside full health: a short shield, shown on the HUD,
// and the close-combat units that stood over the fallen player set down out of his reach.
#include "engine/core/engine.h"

namespace yf {

class CustomPlayer;

inline constexpr float kContinueShieldSeconds = 3;
// How far beyond its strike's reach a unit is set down.
inline constexpr float kContinueClearance = 3;

void GiveBreathingSpace(engine::World& world, CustomPlayer& player);

}  // namespace yf
