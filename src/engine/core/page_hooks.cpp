#include "engine/core/page_hooks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
// One page runs one game: the exported functions reach it here.
PageHooks g_hooks;
std::string g_answer;  // the text last handed to the page, alive until its next call
}  // namespace

void SetPageHooks(PageHooks hooks) { g_hooks = std::move(hooks); }

#ifdef __EMSCRIPTEN__
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* yf_web_state() {
  g_answer = g_hooks.state ? g_hooks.state() : std::string();
  return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* yf_web_event(const char* text) {
  g_answer = g_hooks.event ? g_hooks.event(text ? text : "") : std::string();
  return g_answer.c_str();
}

}  // extern "C"
#endif

}  // namespace engine
