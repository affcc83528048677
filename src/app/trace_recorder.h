#pragma once
// The event trace of a run: one JSON object per line for every object created or destroyed,
// scene loaded, time-scale change and logged warning, each with the game time and frame.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace yf {

class TraceRecorder : public engine::WorldObserver {
 public:
  // Starts listening to `world` and to the warning log; stops when destroyed.
  explicit TraceRecorder(engine::World& world);
  ~TraceRecorder() override;
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  const std::vector<nlohmann::json>& events() const { return events_; }
  // The trace as JSON lines.
  std::string Text() const;

  void ObjectCreated(engine::World&, engine::GameObject& object) override;
  void ObjectDestroyed(engine::World&, engine::GameObject& object) override;
  void SceneLoaded(engine::World&, engine::Scene& scene) override;
  void TimeScaleChanged(engine::World&, float scale) override;

 private:
  nlohmann::json Event(const char* kind) const;

  engine::World& world_;
  std::vector<nlohmann::json> events_;
};

}  // namespace yf
