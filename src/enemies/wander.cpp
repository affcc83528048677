/*
 * Picks a random goal with the shared game generator, using two draws for walkers and three for
 * flyers.
 */
#include "enemies/wander.h"

namespace yf {

engine::Vec3 RandomWanderGoal(float currentHeight, bool keepHeight) {
  engine::Random& r = engine::GameRandom();
  const float height = keepHeight ? currentHeight : r.Range(5.0f, 15.0f);
  const float x = r.Range(-180.0f, 180.0f);
  const float z = r.Range(-180.0f, 180.0f);
  return {x, height, z};
}

}  // namespace yf
