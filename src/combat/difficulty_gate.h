#pragma once
// Keeps its object (and everything under it) only on the difficulties from minDifficulty to
// maxDifficulty: on any other, the object is switched off and removed when the level starts,
// before anything under it has started. The level places
// what only some difficulties have (guards, extra units) under such an object.
#include "engine/core/engine.h"

namespace yf {

class DifficultyGate : public engine::Component {
 public:
  int minDifficulty = 0;  // 0 "Easy" .. 3 "Insane", as the menu stores them
  int maxDifficulty = 3;

  void Start();
  // Whether the object stays at this difficulty.
  bool Keeps(int difficulty) const { return difficulty >= minDifficulty && difficulty <= maxDifficulty; }
};

}  // namespace yf
