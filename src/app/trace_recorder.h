#pragma once
// The event trace of a run: one JSON object per line for every object created or destroyed,
// scene loaded, time-scale change and logged warning, each with the game time and frame. It is
// kept only when asked for: written to its file as it happens, and held in memory only for
// whoever reads it back (trace expectations, tests).
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace yf {

struct TraceOptions {
  std::string file;   // written line by line as the run goes; "" : none
  bool keep = false;  // also hold the events in memory
};

class TraceRecorder {
 public:
  // Starts listening to `world` and to the warning log; stops when destroyed.
  TraceRecorder(engine::World& world, TraceOptions options);
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  const std::vector<nlohmann::json>& events() const { return events_; }
  // The kept trace as JSON lines.
  std::string Text() const;
  // Closes the file; false when it could not be written (or opened).
  bool Finish();

  void ObjectCreated(engine::World&, engine::GameObject& object);
  void ObjectDestroyed(engine::World&, engine::GameObject& object);
  void SceneLoaded(engine::World&, engine::Scene& scene);
  void TimeScaleChanged(engine::World&, float scale);

 private:
  nlohmann::json Event(const char* kind) const;
  void Record(nlohmann::json event);

  engine::World& world_;
  TraceOptions options_;
  std::FILE* file_ = nullptr;
  bool fileFailed_ = false;
  std::vector<nlohmann::json> events_;
  engine::Lifetime life_;  // what the world and the log call back is bound to it
};

}  // namespace yf
