/*
 * Gives the page two callbacks: one returns the state dump as JSON text, the other applies a
 * single event through InputScript and answers with its problems, one per line.
 */
#include "app/web_page_hooks.h"

#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/state_dump.h"
#include "engine/core/page_hooks.h"
#include "engine/data/field_json.h"

namespace yf {

namespace {

std::string ApplyEventText(engine::World& world, const std::string& text) {
  std::vector<std::string> problems;
  // With exceptions off, malformed text gives a discarded value, which is not an object and gets
  // the same answer as [1].
  const nlohmann::json event = nlohmann::json::parse(text, nullptr, false);
  if (!event.is_object()) {
    problems.push_back("an event is a JSON object");
  } else {
    nlohmann::json timed = event;
    timed["frame"] = 1;  // due at once
    InputScript script;
    if (script.Parse(nlohmann::json::array({timed}), problems)) {
      for (const auto& e : script.events()) ApplyInputEvent(world, e, problems);
    }
  }
  std::string answer;
  for (const auto& p : problems) answer += (answer.empty() ? "" : "\n") + p;
  return answer;
}

}  // namespace

void WatchFromPage(engine::World* world) {
  if (!world) {
    engine::SetPageHooks({});
    return;
  }
  // The hooks hold the bare pointer, so pass nullptr before the world is destroyed.
  engine::SetPageHooks({
      [world] { return engine::JsonText(DumpState(*world)); },
      [world](const std::string& text) { return ApplyEventText(*world, text); },
  });
}

}  // namespace yf
