#pragma once
// --record FILE: the window's session written as an input script (docs/scenarios.md, "Recorded
// sessions") that `--headless --input FILE` plays again to the same state: every device event
// the input step took, in the frame it took it, each frame's measured delta, and the scene,
// seed and screen it was played with. The file is written again every `kCheckpointFrames`
// frames as the session goes (whole, replacing the last one at once), so a crash loses at most
// those frames, and what it leaves is a shorter session that plays again like the full one.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace yf {

class SessionRecorder {
 public:
  static constexpr long kCheckpointFrames = 600;  // ten seconds at 60 frames a second

  // Starts hearing `world`'s input back end (it must have one); the session goes to `path`.
  SessionRecorder(engine::World& world, const std::string& scene, uint64_t seed, std::string path);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Before each frame the app runs (a frame a playing ad holds counts too): its delta.
  void BeginFrame(float dt) { deltas_.push_back(dt); }
  // After each frame: every kCheckpointFrames frames, the session so far is written out.
  void EndFrame();

  nlohmann::json Script() const;
  // The session so far, whole, in place of the file's last version.
  bool Write() const;

 private:
  void Hear(nlohmann::json event);

  engine::World& world_;
  std::string path_;
  bool checkpointFailed_ = false;
  nlohmann::json recording_;
  std::vector<float> deltas_;
  nlohmann::json events_ = nlohmann::json::array();
  engine::Lifetime life_;  // the input's record is heard while it lasts
};

}  // namespace yf
