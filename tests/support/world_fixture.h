#pragma once
// A small world for engine and game tests: a scene, a fixed frame delta and Step(n).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace yftest {

// Logs the engine callbacks it receives, in order, into a shared journal.
class Recorder : public engine::Component {
 public:
  static void Register() { engine::Reflect<Recorder>("Recorder").Field("label", &Recorder::label); }
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  std::string label = "rec";
  void Note(const std::string& what) { Journal().push_back(label + ":" + what); }

  void Start() { Note("start"); }
  void Update() { Note("update"); }
  void FixedUpdate() { Note("fixed"); }
  void OnGui() { Note("gui"); }
  void OnEnable() { Note("enable"); }
  void OnDisable() { Note("disable"); }
  void OnDestroy() { Note("destroy"); }
  void OnTriggerEnter(engine::GameObject& other) { Note("trigger " + other.name); }
  void OnCollisionEnter(engine::GameObject& other) { Note("collision " + other.name); }
};

class WorldFixture : public ::testing::Test {
 protected:
  static constexpr float kFrameDelta = 1.0f / 60.0f;

  WorldFixture() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::GameRandom().Seed(12345);
    Recorder::Register();
    world.SetScene(std::make_unique<engine::Scene>("Test"));
  }
  ~WorldFixture() override { engine::Log::SetEcho(true); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrameDelta);
  }
  // Steps until the game clock has advanced by at least `seconds`.
  void StepSeconds(double seconds) {
    const double end = world.time().gameTime + seconds;
    while (world.time().gameTime < end - 1e-9) world.Step(kFrameDelta);
  }
  engine::Scene& scene() { return world.scene(); }
  engine::GameObject* Create(const std::string& name, engine::GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }

  engine::World world;
};

}  // namespace yftest
