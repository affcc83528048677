#pragma once
// Hears the game from the main camera: hands the camera's placement to the audio mixer at the
// start of each frame (so sounds started during the frame fade from where it stands) and again
// at the end of the frame, before the mixer follows its sources. Add it before the mixer.
#include "engine/core/service.h"

namespace engine {

class CameraListener : public EngineService {
 public:
  // The listener follows the camera before the mixer mixes the frame's sound.
  FramePhase phase() const override { return FramePhase::Audio; }
  int orderInPhase() const override { return -1; }
  void PollInput(World& world) override { Follow(world); }
  void EndFrame(World& world) override { Follow(world); }

 private:
  static void Follow(World& world);
};

}  // namespace engine
