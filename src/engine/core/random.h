#pragma once
#include <cstdint>

namespace engine {

// The one random generator of the game. Draws are defined here bit for bit (no standard
// library distribution), so a seed repeats exactly on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform integer in [a, b); returns a when b <= a.
  int Range(int a, int b);
  // Uniform real in [a, b], both ends included.
  float Range(float a, float b);
  // Uniform real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  uint64_t NextBits();

 private:
  uint64_t state_[4]{};
};

// The generator game code draws from: the current World's (World::Current(), see
// World::random()); seeded from the command line. Components may call random() instead.
Random& GameRandom();

}  // namespace engine
