#include "app/session_recorder.h"

#include "app/headless_runner.h"
#include <algorithm>

#include "engine/data/field_json.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"

namespace yf {

using json = nlohmann::json;

SessionRecorder::SessionRecorder(engine::World& world, const std::string& scene, uint64_t seed) : world_(world) {
  recording_ = {{"scene", scene}, {"seed", seed}, {"desktop", true}};
  if (const auto* screen = world.Service<engine::Screen>()) recording_["screen"] = {screen->width(), screen->height()};
  if (auto* input = world.Service<engine::Input>()) input->SetRecordSink([this](json e) { Hear(std::move(e)); });
}

SessionRecorder::~SessionRecorder() {
  if (auto* input = world_.Service<engine::Input>()) input->SetRecordSink({});
}

void SessionRecorder::Hear(json event) {
  // Frames count from 1: the frame being run is the last one begun. A widget's use acts after
  // the frame's painting, so a replay makes it before the next one.
  long frame = long(deltas_.size());
  if (event.contains("nextFrame")) {
    event.erase("nextFrame");
    ++frame;
  }
  json e = {{"frame", std::max(1L, frame)}};
  e.update(event);
  events_.push_back(std::move(e));
}

json SessionRecorder::Script() const {
  json deltas = json::array();
  // As doubles: each float is written exactly, so the replay reads back the very same delta.
  for (float d : deltas_) deltas.push_back(double(d));
  return {{"recording", recording_}, {"deltas", std::move(deltas)}, {"events", events_}};
}

bool SessionRecorder::Write(const std::string& path) const {
  // One event a line keeps a long session readable and easy to compare.
  std::string text = "{\n  \"recording\": " + recording_.dump() + ",\n  \"deltas\": " +
                     engine::JsonText(Script()["deltas"], -1) + ",\n  \"events\": [";
  for (size_t i = 0; i < events_.size(); ++i) text += (i ? ",\n    " : "\n    ") + engine::JsonText(events_[i], -1);
  text += events_.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return WriteTextFile(path, text);
}

}  // namespace yf
