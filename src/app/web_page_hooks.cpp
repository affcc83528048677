#include "app/web_page_hooks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/state_dump.h"
#include "engine/data/field_json.h"

namespace yf {
namespace {
// The page has one game; the exported functions reach it here.
engine::World* g_watched = nullptr;
std::string g_answer;  // the text last handed to the page, alive until its next call
}  // namespace

void WatchFromPage(engine::World* world) { g_watched = world; }

}  // namespace yf

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* yf_web_state() {
  yf::g_answer = yf::g_watched ? engine::JsonText(yf::DumpState(*yf::g_watched)) : std::string();
  return yf::g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* yf_web_event(const char* text) {
  std::vector<std::string> problems;
  const nlohmann::json event = nlohmann::json::parse(text ? text : "", nullptr, false);
  yf::InputScript script;
  if (!yf::g_watched) {
    problems.push_back("no game is running");
  } else if (!event.is_object()) {
    problems.push_back("an event is a JSON object");
  } else {
    nlohmann::json timed = event;
    timed["frame"] = 1;  // due at once
    if (script.Parse(nlohmann::json::array({timed}), problems)) {
      for (const auto& e : script.events()) yf::ApplyInputEvent(*yf::g_watched, e, problems);
    }
  }
  yf::g_answer.clear();
  for (const auto& p : problems) yf::g_answer += (yf::g_answer.empty() ? "" : "\n") + p;
  return yf::g_answer.c_str();
}

}  // extern "C"

#else

namespace yf {
void WatchFromPage(engine::World*) {}
}  // namespace yf

#endif
