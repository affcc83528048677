#pragma once
// Fireworks and launchers find their parts by name: flame and spark effects ("Engine"), launch
// points and the effect point of a rocket. Names are matched by case-sensitive substring over
// the direct children only.
#include <string_view>

#include "engine/core/engine.h"

namespace yf {

bool NameContains(const engine::GameObject& object, std::string_view part);

}  // namespace yf
