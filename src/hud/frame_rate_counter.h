#pragma once
// A frame-rate counter for the corner of the screen: while "ShowFrameRate" is stored on, the
// Text of this object shows the frames a second of the last half second of real time ("60 FPS"),
// so a number that changes every frame never flickers; empty while it is off. The stored switch
// is read every frame, so the settings panel's toggle shows or hides it at once.
#include <string>

#include "engine/core/engine.h"

namespace yf {

class FrameRateCounter : public engine::Component {
 public:
  static void Register();

  void Update();

  // The text for `frames` drawn in `seconds` of real time ("" when no time has passed).
  static std::string TextFor(int frames, float seconds);

  // Real time over which the shown rate is counted.
  static constexpr float kWindowSeconds = 0.5f;

 private:
  int frames_ = 0;
  float seconds_ = 0;
  std::string rate_;
};

}  // namespace yf
