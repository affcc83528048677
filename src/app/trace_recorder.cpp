/*
 * Turns world callbacks and logged warnings into JSON events stamped with game time and frame, and
 * passes each through Record to a file, to memory, or to both. The constructor decides whether
 * anything is subscribed at all. A failure to open, write or close the file is remembered in one
 * flag, which Finish reports.
 */
#include "app/trace_recorder.h"

#include "app/state_dump.h"
#include "engine/core/log.h"
#include "engine/data/field_json.h"

namespace yf {

using json = nlohmann::json;

TraceRecorder::TraceRecorder(engine::World& world, TraceOptions options)
    : world_(world), options_(std::move(options)) {
  if (!options_.file.empty()) {
    file_ = std::fopen(options_.file.c_str(), "wb");
    fileFailed_ = file_ == nullptr;
  }
  // A file that did not open, with keep off, also returns here, and Finish still answers false;
  // with keep on, the events are held in memory regardless.
  if (!file_ && !options_.keep) return;  // nobody asked for a trace: nothing is recorded
  world_.OnObjectCreated.Subscribe(life_, [this](engine::World& w, engine::GameObject& o) { ObjectCreated(w, o); });
  world_.OnObjectDestroyed.Subscribe(life_, [this](engine::World& w, engine::GameObject& o) { ObjectDestroyed(w, o); });
  world_.OnSceneLoaded.Subscribe(life_, [this](engine::World& w, engine::Scene& s) { SceneLoaded(w, s); });
  world_.OnTimeScaleChanged.Subscribe(life_, [this](engine::World& w, float scale) { TimeScaleChanged(w, scale); });
  engine::Log::OnWarning().Subscribe(life_, [this](const engine::LogEntry& e) {
    json ev = Event("warning");
    ev["message"] = e.message;
    Record(std::move(ev));
  });
}

TraceRecorder::~TraceRecorder() {
  Finish();
  // Until the subscriptions end here, a late event finds file_ null after Finish and so never
  // writes to a closed file.
  life_.End();
}

bool TraceRecorder::Finish() {
  // Clearing file_ lets Finish be called again, as the destructor does after an explicit call: the
  // second call closes nothing and gives the same answer.
  if (file_) {
    if (std::fclose(file_) != 0) fileFailed_ = true;
    file_ = nullptr;
  }
  return !fileFailed_;
}

json TraceRecorder::Event(const char* kind) const {
  return json{{"event", kind}, {"time", TimeJson(world_.time().gameTime)}, {"frame", world_.time().frameCount}};
}

void TraceRecorder::Record(json event) {
  if (file_) {
    const std::string line = engine::JsonText(event) + "\n";
    // Each line goes out whole as it happens: a run that dies leaves whole lines behind.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) fileFailed_ = true;
  }
  // The move comes last because the line for the file is made from the same event.
  if (options_.keep) events_.push_back(std::move(event));
}

void TraceRecorder::ObjectCreated(engine::World&, engine::GameObject& object) {
  json ev = Event("created");
  ev["object"] = object.Path();
  ev["tag"] = object.tag;
  Record(std::move(ev));
}

void TraceRecorder::ObjectDestroyed(engine::World&, engine::GameObject& object) {
  json ev = Event("destroyed");
  ev["object"] = object.Path();
  ev["tag"] = object.tag;
  Record(std::move(ev));
}

void TraceRecorder::SceneLoaded(engine::World&, engine::Scene& scene) {
  json ev = Event("sceneLoaded");
  ev["scene"] = scene.name();
  Record(std::move(ev));
}

void TraceRecorder::TimeScaleChanged(engine::World&, float scale) {
  json ev = Event("timeScale");
  ev["value"] = engine::FloatJson(scale);
  Record(std::move(ev));
}

std::string TraceRecorder::Text() const {
  std::string out;
  for (const auto& e : events_) out += engine::JsonText(e) + "\n";
  return out;
}

}  // namespace yf
