#pragma once
// A blast area: every physics step it hurts (and may set on fire) what lies inside its sphere.
// Mine blasts, grenade blasts and enemy blasts use it.
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class Collider;
}  // namespace engine

namespace yf {

class MineExplosion : public engine::Component {
 public:
  engine::ObjectHandle parent;      // credited for kills
  float damage = 40;                // per physics step
  float size = 10;                  // radius of the blast sphere
  bool isEvil = false;              // an enemy blast: it hurts only the player
  bool isGrenadeExplosion = false;  // kills by it may leave a grenade explosion

  void FixedUpdate();

 private:
  std::vector<engine::Collider*> hits_;  // kept from step to step
};

}  // namespace yf
