// The desktop captures the mouse only while the game says it is being played: a pause (time
// standing still) or a game not playing (a menu) gives the cursor back, and resuming takes it
// again. The engine looks for no tag to decide it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/input/sdl_events.h"
#include "engine/input/sdl_input.h"

namespace {

TEST(MouseCapture, HeldWhilePlayingAndGivenBackWhilePaused) {
  std::string oldDriver;
  const char* old = std::getenv("SDL_VIDEODRIVER");
  if (old) oldDriver = old;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    engine::World world;
    world.SetScene(std::make_unique<engine::Scene>("Capture"));
    auto& input = world.AddService<engine::Input>(engine::CreateSdlInput());
    world.Step(1.0f / 60);
    EXPECT_FALSE(engine::SdlMouseCaptured(world)) << "not playing: a menu";
    world.scene().CreateObject("Player")->tag = "Player";
    world.Step(1.0f / 60);
    EXPECT_FALSE(engine::SdlMouseCaptured(world)) << "a tag decides nothing";
    input.play().SetPlaying(true);
    world.Step(1.0f / 60);
    EXPECT_TRUE(engine::SdlMouseCaptured(world));
    world.SetTimeScale(0);  // paused
    world.Step(1.0f / 60);
    EXPECT_FALSE(engine::SdlMouseCaptured(world));
    world.SetTimeScale(1);
    world.Step(1.0f / 60);
    EXPECT_TRUE(engine::SdlMouseCaptured(world));
  }
  EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the service gives the mouse back when it goes";
  old ? ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1) : ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
