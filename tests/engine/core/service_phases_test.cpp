// Services step in their named phases, whatever order they were installed in: phase by phase,
// then by their order in the phase, then as installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using namespace engine;

// Notes "name:hook" at every hook it steps in.
class NotingService : public EngineService {
 public:
  NotingService(std::vector<std::string>& notes, std::string name, FramePhase phase, int order = 0)
      : notes_(notes), name_(std::move(name)), phase_(phase), order_(order) {}
  FramePhase phase() const override { return phase_; }
  int orderInPhase() const override { return order_; }
  void PollInput(World&) override { Note("input"); }
  void PhysicsStep(World&, float) override { Note("physics"); }
  void Render(World&) override { Note("render"); }
  void EndFrame(World&) override { Note("end"); }

 private:
  void Note(const char* hook) { notes_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& notes_;
  std::string name_;
  FramePhase phase_;
  int order_;
};

// Distinct types: the World keeps one service of each type.
template <int N>
class Service : public NotingService {
  using NotingService::NotingService;
};

TEST(ServicePhases, EachHookWalksThePhasesInOrderWhateverTheInstallOrder) {
  std::vector<std::string> notes;
  World world;
  world.AddService(std::make_unique<Service<0>>(notes, "mixer", FramePhase::Audio));
  world.AddService(std::make_unique<Service<1>>(notes, "widgets", FramePhase::Render, 1));
  world.AddService(std::make_unique<Service<2>>(notes, "renderer", FramePhase::Render));
  world.AddService(std::make_unique<Service<3>>(notes, "bodies", FramePhase::Physics));
  world.AddService(std::make_unique<Service<4>>(notes, "agents", FramePhase::Physics, -1));
  world.AddService(std::make_unique<Service<5>>(notes, "devices", FramePhase::Input));
  world.SetFixedDeltaTime(0.5f);
  world.Step(0.5f);
  // One fixed step ran, so every hook ran once, each over the services in the same order.
  std::vector<std::string> expected;
  for (const char* hook : {"input", "physics", "render", "end"}) {
    for (const char* name : {"devices", "agents", "bodies", "renderer", "widgets", "mixer"}) {
      expected.push_back(std::string(name) + ":" + hook);
    }
  }
  EXPECT_EQ(notes, expected);
}

TEST(ServicePhases, ServicesOfOnePlaceStepAsTheyWereInstalled) {
  std::vector<std::string> notes;
  World world;
  world.AddService(std::make_unique<Service<0>>(notes, "late", FramePhase::Late));
  world.AddService(std::make_unique<Service<1>>(notes, "first", FramePhase::Simulation));
  world.AddService(std::make_unique<Service<2>>(notes, "second", FramePhase::Simulation));
  world.AddService(std::make_unique<Service<3>>(notes, "third", FramePhase::Simulation));
  world.Step(0);
  const std::vector<std::string> inputs(notes.begin(), notes.begin() + 4);
  EXPECT_EQ(inputs, (std::vector<std::string>{"first:input", "second:input", "third:input", "late:input"}));
  // Installing does not change which service a type finds.
  EXPECT_NE(world.Service<Service<0>>(), nullptr);
}

TEST(ServicePhases, EachWorldFindsItsOwnServiceOfAType) {
  std::vector<std::string> notes;
  World a, b;
  auto& mixerA = a.AddService(std::make_unique<Service<0>>(notes, "mixer a", FramePhase::Audio));
  auto& bodiesB = b.AddService(std::make_unique<Service<3>>(notes, "bodies b", FramePhase::Physics));
  auto& mixerB = b.AddService(std::make_unique<Service<0>>(notes, "mixer b", FramePhase::Audio));
  b.AddService(std::make_unique<Service<0>>(notes, "mixer b again", FramePhase::Audio));
  EXPECT_EQ(a.Service<Service<0>>(), &mixerA);
  EXPECT_EQ(b.Service<Service<0>>(), &mixerB);  // the first of a type is the one found
  EXPECT_EQ(b.Service<Service<3>>(), &bodiesB);
  EXPECT_EQ(a.Service<Service<3>>(), nullptr);
  EXPECT_EQ(a.Service<Service<7>>(), nullptr);  // a type no world installed
}

}  // namespace
