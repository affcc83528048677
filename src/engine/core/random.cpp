/*
 * Expands one 64-bit seed into four state words, advances them with xoshiro256** and maps the raw
 * bits to int and float ranges. Draws change the state, so their number and order decide later
 * results.
 */
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextBits() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  // An empty range takes no draw, so the sequence does not advance.
  if (b <= a) return a;
  // Widened to 64 bits first, as INT_MIN to INT_MAX would overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw exactly uniform.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do {
    // For span 10 the top six 64-bit values are redrawn; they would favour 0 to 5.
    x = NextBits();
  } while (x >= limit);
  return static_cast<int>(a + static_cast<int64_t>(x % span));
}

float Random::Range(float a, float b) {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  const double u = static_cast<double>(NextBits() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

Random& GameRandom() {
  if (World* w = World::Current()) return w->random();
  static Random outsideAnyWorld;
  return outsideAnyWorld;
}

}  // namespace engine
