#include "app/trace_recorder.h"

#include "app/state_dump.h"
#include "engine/core/log.h"
#include "engine/data/field_json.h"

namespace yf {

using json = nlohmann::json;

TraceRecorder::TraceRecorder(engine::World& world) : world_(world) {
  world_.AddObserver(this);
  engine::Log::SetListener([this](const engine::LogEntry& e) {
    json ev = Event("warning");
    ev["message"] = e.message;
    events_.push_back(std::move(ev));
  });
}

TraceRecorder::~TraceRecorder() {
  engine::Log::SetListener(nullptr);
  world_.RemoveObserver(this);
}

json TraceRecorder::Event(const char* kind) const {
  return json{{"event", kind}, {"time", TimeJson(world_.time().gameTime)}, {"frame", world_.time().frameCount}};
}

void TraceRecorder::ObjectCreated(engine::World&, engine::GameObject& object) {
  json ev = Event("created");
  ev["object"] = object.Path();
  ev["tag"] = object.tag;
  events_.push_back(std::move(ev));
}

void TraceRecorder::ObjectDestroyed(engine::World&, engine::GameObject& object) {
  json ev = Event("destroyed");
  ev["object"] = object.Path();
  ev["tag"] = object.tag;
  events_.push_back(std::move(ev));
}

void TraceRecorder::SceneLoaded(engine::World&, engine::Scene& scene) {
  json ev = Event("sceneLoaded");
  ev["scene"] = scene.name();
  events_.push_back(std::move(ev));
}

void TraceRecorder::TimeScaleChanged(engine::World&, float scale) {
  json ev = Event("timeScale");
  ev["value"] = engine::FloatJson(scale);
  events_.push_back(std::move(ev));
}

std::string TraceRecorder::Text() const {
  std::string out;
  for (const auto& e : events_) out += engine::JsonText(e) + "\n";
  return out;
}

}  // namespace yf
