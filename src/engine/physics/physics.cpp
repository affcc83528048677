/*
 * Connects the engine's world to the Bullet side: steps the simulation, then turns the contacts it
 * collected into enter messages for both objects of a pair.
 */
#include "engine/physics/physics.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

Physics::Physics() : world_(std::make_unique<PhysicsWorld>(*this)) {}
Physics::~Physics() = default;

void Physics::SetGravity(Vec3 g) {
  if (!IsFinite(g)) {
    Log::Warning("physics gravity must be a finite vector; it is left unchanged");
    return;
  }
  gravity_ = g;
  world_->SetGravity(g);
}

void Physics::PhysicsStep(World&, float dt) {
  // The negated test also stops NaN.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  world_->Step(dt);
}

void Physics::DispatchContacts(World& world) {
  // Entries were collected after the step; callbacks may add, move or remove colliders, which
  // only touches Bullet between steps.
  world_->TakeNewContacts(dispatching_);
  for (const ContactPair& p : dispatching_) {
    GameObject* a = p.a.Get();
    GameObject* b = p.b.Get();
    // An earlier callback in this loop may have destroyed either object, so handles are resolved
    // per pair.
    if (!a || !b) continue;
    auto send = [&](GameObject& self, GameObject& other) {
      if (p.trigger) world.SendTriggerEnter(self, other);
      else world.SendCollisionEnter(self, other);
    };
    send(*a, *b);
    // A collider on a child object reports to its body's object as well, but not twice when they
    // are the same.
    if (GameObject* body = p.bodyA.Get(); body && body != a) send(*body, *b);
    // Resolved again, since the messages just sent may have destroyed either one.
    if ((b = p.b.Get()) && (a = p.a.Get())) {
      send(*b, *a);
      if (GameObject* body = p.bodyB.Get(); body && body != b) send(*body, *a);
    }
  }
}

void Physics::SceneUnloading(World&, Scene&) { world_->Clear(); }

Physics* PhysicsOf(const Component& c) {
  World* w = c.gameObject().world();
  return w ? w->Service<Physics>() : nullptr;
}

}  // namespace engine
