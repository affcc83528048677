#pragma once
// The web page's handle on the running game (the browser build only; elsewhere these do
// nothing). The page's script calls two exported functions: yf_web_state() returns the state
// dump of the game as JSON text (the format of --dump, docs/scenarios.md), and
// yf_web_event(text) applies one input-script event at once (a JSON object with its "type"; its
// time is now) and returns the problems it met, empty when none. The browser tests read and
// drive the game through them, as the headless scenarios do through --dump and --input.
#include "engine/core/world.h"

namespace yf {

// The world the page watches; nullptr when the game has ended.
void WatchFromPage(engine::World* world);

}  // namespace yf
