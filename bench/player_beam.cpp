// A frame of the player holding a cutting beam on a row of targets: one ray through all of
// them, a push and a cut for each, throttled effects and rounds; and an idle frame of the
// player (the look ray only) for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/register_types.h"
#include "combat/destroy_by_time.h"
#include "combat/destroyable.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "input/configured_joystick.h"
#include "player/custom_player.h"
#include "player/weapon.h"

namespace {

struct Range {
  engine::World world;
  engine::ScriptedInput* input = nullptr;

  explicit Range(int targets) {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    world.AddService(std::make_unique<engine::Physics>()).SetGravity({0, 0, 0});
    input = &engine::ScriptedInput::Install(world);
    world.SetScene(std::make_unique<engine::Scene>("Bench"));
    engine::Scene& scene = world.scene();

    engine::GameObject* player = scene.CreateObject("Player");
    player->AddComponent<yf::ConfiguredJoystick>();
    auto* state = player->AddComponent<yf::CustomPlayer>();
    engine::GameObject* eye = scene.CreateObject("Eye", player);
    state->raycastPoint = eye;

    engine::GameObject* gun = scene.CreateObject("Laser", eye);
    auto* w = gun->AddComponent<yf::Weapon>();
    w->isLaser = true;
    w->cuttingLaser = true;
    w->laserDamage = 0.001f;  // the targets outlive the run
    w->weaponInfAmmo = true;
    w->parent = player;
    w->firePoint = scene.CreateObject("FirePoint", gun);
    w->line = gun->AddComponent<engine::LineRenderer>();
    engine::GameObject* spark = scene.CreateTemplate("Spark");
    spark->AddComponent<yf::DestroyByTime>()->destroyTime = 0.2f;
    w->hitEffect = spark;
    state->weapons = {w};

    for (int i = 0; i < targets; ++i) {
      engine::GameObject* t = scene.CreateObject("Target" + std::to_string(i));
      t->transform().SetPosition({0, 0, 3.0f + 2.0f * float(i)});
      t->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
      // Kinematic, so the pushes do not carry the targets off the ray during the run.
      t->AddComponent<engine::Rigidbody>()->isKinematic = true;
      t->AddComponent<yf::Destroyable>()->health = 1e9f;
    }
    world.Step(1.0f / 60.0f);
  }
};

void BM_BeamFrame(benchmark::State& state) {
  Range range(int(state.range(0)));
  range.input->VirtualButtonDown("Fire");
  for (auto _ : state) range.world.Step(1.0f / 60.0f);
  state.SetLabel(std::to_string(state.range(0)) + " targets on the ray");
}
BENCHMARK(BM_BeamFrame)->Arg(0)->Arg(10)->Arg(50);

void BM_PlayerIdleFrame(benchmark::State& state) {
  Range range(int(state.range(0)));
  for (auto _ : state) range.world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_PlayerIdleFrame)->Arg(10)->Arg(50);

}  // namespace
