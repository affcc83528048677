#pragma once
// Fireworks and launchers find their parts by name: flame and spark effects ("Engine"), launch
// points and the effect point of a rocket. Names are matched by case-sensitive substring over
// the direct children only.
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace yf {

bool NameContains(const engine::GameObject& object, std::string_view part);

// Shows or hides every object of the list that is still there.
void SetAllActive(const std::vector<engine::ObjectHandle>& objects, bool active);

}  // namespace yf
