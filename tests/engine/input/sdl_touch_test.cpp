// A finger put into the window's queue reaches the game only through a back end that reads that
// queue: the SDL input reads it at the next step, a scripted input says there is no such screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"

namespace {

TEST(SdlTouch, APushedFingerIsReadByTheSdlInputAtTheNextStep) {
  std::string oldDriver;
  const char* old = std::getenv("SDL_VIDEODRIVER");
  if (old) oldDriver = old;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    engine::World world;
    world.SetScene(std::make_unique<engine::Scene>("Touch"));
    world.AddService(std::make_unique<engine::Screen>(1280, 720));
    auto& input = world.AddService<engine::Input>(engine::CreateSdlInput());
    EXPECT_TRUE(input.readsWindowEvents());
    ASSERT_TRUE(engine::PushSdlTouch(world, engine::SdlTouchEvent::Down, 3, {320, 180}));
    world.Step(1.0f / 60);
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_NEAR(input.GetTouch(0).position.x, 320, 1);
    EXPECT_NEAR(input.GetTouch(0).position.y, 180, 1);
  }
  old ? ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1) : ::unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlTouch, AnInputThatDoesNotReadTheWindowTakesNoPushedFinger) {
  engine::World world;
  world.SetScene(std::make_unique<engine::Scene>("Touch"));
  world.AddService(std::make_unique<engine::Screen>(1280, 720));
  EXPECT_FALSE(engine::PushSdlTouch(world, engine::SdlTouchEvent::Down, 3, {320, 180})) << "no input at all";
  auto& input = world.AddService<engine::Input>(std::make_unique<engine::ScriptedInput>());
  EXPECT_FALSE(input.readsWindowEvents());
  EXPECT_FALSE(engine::PushSdlTouch(world, engine::SdlTouchEvent::Down, 3, {320, 180}));
}

}  // namespace
