#pragma once
// The final-state dump of a run (format in docs/scenarios.md): clocks, the scene, every object
// with its placement and registered fields, widget texts and states, preferences, warnings.
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace yf {

nlohmann::json DumpState(engine::World& world);
// Game times in dumps and traces, rounded to the microsecond so float noise never shows.
nlohmann::json TimeJson(double seconds);

}  // namespace yf
