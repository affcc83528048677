#pragma once
// Removes its object a fixed time after it starts (explosions, effects, debris).
#include "engine/core/engine.h"

namespace yf {

class DestroyByTime : public engine::Component {
 public:
  float destroyTime = 1;  // lifetime in seconds from the start step

  void Start();
};

}  // namespace yf
