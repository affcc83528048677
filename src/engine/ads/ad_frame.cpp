/*
 * Gives each frame either to the playing ad or to the world, never to both.
 */
#include "engine/ads/ad_frame.h"

#include "engine/ads/rewarded_ads.h"
#include "engine/core/world.h"

namespace engine {

bool StepWorldOrAd(World& world, float dt) {
  if (auto* ads = world.Service<RewardedAdService>(); ads && ads->TakeOverFrame(dt)) return false;
  world.Step(dt);
  return true;
}

}  // namespace engine
