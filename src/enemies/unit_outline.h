#pragma once
// Enemy units stand out from the snow and the sky they are made of: every mesh of a unit gets a
// deep blue rim along its silhouette (unless its level data gives one of its own), so a white
// brute on white snow and a pale drone on a pale sky are outlined at every distance.
#include "engine/core/engine.h"

namespace yf {

inline constexpr engine::Color kUnitOutline{0.05f, 0.08f, 0.22f, 0.8f};

void OutlineUnit(engine::GameObject& unit);

}  // namespace yf
