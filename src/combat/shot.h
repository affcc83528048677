#pragma once
// A projectile: the record that the touched object reads (damage, team, fire, grenade, shooter)
// and the shot's own rules for walls, other shots and its explosion.
#include "engine/core/engine.h"

namespace yf {

class Shot : public engine::Component {
 public:
  float shotSpeed = 20;  // launch speed; shooters set the velocity from it
  float damage = 5;
  int shotTeam = 0;                   // a target of the same team ignores the shot
  engine::TemplateRef shotExplosion;  // left behind on a wall hit / on destruction
  bool destroyByTime = false;
  float destroyTime = 0;
  bool destroyOnWall = false;     // explodes and vanishes on objects tagged "Wall"
  bool explodeOnDestroy = false;  // leaves shotExplosion however the shot ends
  bool lightFire = false;         // sets a Destroyable on fire instead of hurting it
  bool isGrenade = false;         // Destroyables ignore its touch; it acts by its blast
  engine::ObjectHandle parent;    // the shooter credited for kills

  void Start();
  void OnDestroy();

  // A shot is consumed at most once: the first target that takes its damage (or its fire)
  // consumes it, and no other contact of it does anything after that. Ending on a wall or
  // meeting another shot is not a consumption by a target.
  bool consumed() const { return consumed_; }
  // Consumes the shot; false when it was consumed already.
  bool Consume() {
    if (consumed_) return false;
    consumed_ = true;
    return true;
  }
  void OnTriggerEnter(engine::GameObject& other) { HandleContact(other); }
  void OnCollisionEnter(engine::GameObject& other) { HandleContact(other); }

 private:
  void HandleContact(engine::GameObject& other);
  void Explode();
  bool consumed_ = false;
};

}  // namespace yf
