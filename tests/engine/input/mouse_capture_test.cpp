// The desktop captures the mouse only while a level is being played: a pause (time standing
// still) or a scene without a player gives the cursor back, and resuming takes it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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
    world.AddService<engine::Input>(engine::CreateSdlInput());
    world.Step(1.0f / 60);
    EXPECT_FALSE(engine::SdlMouseCaptured()) << "no player: a menu";
    engine::GameObject* player = world.scene().CreateObject("Player");
    player->tag = "Player";
    world.Step(1.0f / 60);
    EXPECT_TRUE(engine::SdlMouseCaptured());
    world.SetTimeScale(0);  // paused
    world.Step(1.0f / 60);
    EXPECT_FALSE(engine::SdlMouseCaptured());
    world.SetTimeScale(1);
    world.Step(1.0f / 60);
    EXPECT_TRUE(engine::SdlMouseCaptured());
  }
  EXPECT_FALSE(engine::SdlMouseCaptured()) << "the service gives the mouse back when it goes";
  old ? ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1) : ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
