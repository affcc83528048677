/*
 * Gives each test a fresh world with physics in it and shapes placed by one call. Tests then step
 * the world or query the service directly.
 */
#pragma once
// A world with the physics service and small builders for the shapes tests need.
#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "support/world_fixture.h"

namespace yftest {

class PhysicsFixture : public WorldFixture {
 protected:
  // The world belongs to the base class, so it exists before the service is added. The world owns
  // the service and physics just refers to it.
  PhysicsFixture() : physics(world.AddService(std::make_unique<engine::Physics>())) {
    engine::RegisterPhysicsTypes();
  }

  engine::GameObject* Box(const std::string& name, engine::Vec3 pos, engine::Vec3 size, int layer = 0) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  engine::GameObject* Floor(float halfSize = 50) {
    // A centre at y -0.5 and a height of 1 put the top face at y 0.
    return Box("Floor", {0, -0.5f, 0}, {2 * halfSize, 1, 2 * halfSize});
  }
  engine::GameObject* Ball(const std::string& name, engine::Vec3 pos, float radius = 0.5f,
                           bool withBody = true, int layer = 0) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    o->AddComponent<engine::SphereCollider>()->radius = radius;
    if (withBody) o->AddComponent<engine::Rigidbody>();
    return o;
  }

  engine::Physics& physics;
};

}  // namespace yftest
