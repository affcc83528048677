#pragma once
// What the web page can ask of the running game (engine/core/page_hooks.h): yulefire.state()
// is the state dump (the format of --dump, docs/scenarios.md) and yulefire.event(e) applies one
// input-script event at once (a JSON object with its "type"; its time is now), answering with
// the problems it met, empty when none. The browser tests read and drive the game through
// them, as the headless scenarios do through --dump and --input.
#include "engine/core/world.h"

namespace yf {

// The world the page watches; nullptr when the game has ended.
void WatchFromPage(engine::World* world);

}  // namespace yf
