#pragma once
// The web page's handle on the running game (the browser build; elsewhere nothing calls in).
// The page's script calls two exported functions: yf_web_state() returns the text of `state`,
// yf_web_event(text) hands `text` to `event` and returns what it answers. The app sets them
// (app/web_page_hooks.h: the state dump and one input-script event); tests read and drive
// the game through them.
#include <functional>
#include <string>

namespace engine {

struct PageHooks {
  std::function<std::string()> state;
  std::function<std::string(const std::string&)> event;
};

// Replaces the hooks; empty ones answer with empty text.
void SetPageHooks(PageHooks hooks);

}  // namespace engine
