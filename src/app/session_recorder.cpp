#include "app/session_recorder.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/data/field_json.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/storage/atomic_file.h"

namespace yf {

using json = nlohmann::json;

SessionRecorder::SessionRecorder(engine::World& world, const std::string& scene, uint64_t seed, std::string path)
    : world_(world), path_(std::move(path)) {
  recording_ = {{"scene", scene}, {"seed", seed}, {"desktop", true}};
  if (const auto* screen = world.Service<engine::Screen>()) recording_["screen"] = {screen->width(), screen->height()};
  if (auto* input = world.Service<engine::Input>()) input->relay().OnRecord.Subscribe(life_, [this](const json& e) { Hear(e); });
}

SessionRecorder::~SessionRecorder() = default;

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

void SessionRecorder::EndFrame() {
  if (deltas_.empty() || deltas_.size() % kCheckpointFrames != 0) return;
  // A session that can no longer be saved plays on; the write at its end says so.
  if (!Write() && !checkpointFailed_) {
    checkpointFailed_ = true;
    std::fprintf(stderr, "yulefire: cannot save the recorded session to '%s' as it goes\n", path_.c_str());
  }
}

bool SessionRecorder::Write() const {
  // One event a line keeps a long session readable and easy to compare.
  std::string text = "{\n  \"recording\": " + recording_.dump() + ",\n  \"deltas\": " +
                     engine::JsonText(Script()["deltas"], -1) + ",\n  \"events\": [";
  for (size_t i = 0; i < events_.size(); ++i) text += (i ? ",\n    " : "\n    ") + engine::JsonText(events_[i], -1);
  text += events_.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return engine::AtomicWriteFile(path_, text).ok();
}

}  // namespace yf
