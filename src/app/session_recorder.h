#pragma once
// --record FILE: the window's session written as an input script (docs/scenarios.md, "Recorded
// sessions") that `--headless --input FILE` plays again to the same state: every device event
// the input step took, in the frame it took it, each frame's measured delta, and the scene,
// seed and screen it was played with.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace yf {

class SessionRecorder {
 public:
  // Starts hearing `world`'s input back end (it must have one).
  SessionRecorder(engine::World& world, const std::string& scene, uint64_t seed);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Before each frame the app runs (a frame a playing ad holds counts too): its delta.
  void BeginFrame(float dt) { deltas_.push_back(dt); }

  nlohmann::json Script() const;
  bool Write(const std::string& path) const;

 private:
  void Hear(nlohmann::json event);

  engine::World& world_;
  nlohmann::json recording_;
  std::vector<float> deltas_;
  nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace yf
