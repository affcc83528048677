// Two worlds in one process share nothing but type information: each has its own log and log
// settings, its own enabled cameras, its own level-mesh keys and its own SDL session flags.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/sdl_events.h"
#include "engine/input/sdl_input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"

namespace {

using namespace engine;

TEST(TwoWorlds, EachKeepsItsOwnLogAndLogSettings) {
  World first;
  // Turned off before the second world exists, so a setting shared by both would show up as
  // missing output below.
  Log::SetEcho(false);
  Log::Warning("heard in the first world");
  {
    // The Log calls name no world: while this one lives they reach its log, and once the block
    // ends they reach the first world's again.
    World second;
    EXPECT_TRUE(Log::Entries().empty()) << "a new world starts with an empty log";
    testing::internal::CaptureStderr();
    Log::Warning("heard in the second world");
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_NE(echoed.find("heard in the second world"), std::string::npos)
        << "the first world's echo setting does not reach the second";
    EXPECT_FALSE(Log::Contains("heard in the first world"));
    Log::SetEcho(false);
  }
  EXPECT_TRUE(Log::Contains("heard in the first world"));
  EXPECT_FALSE(Log::Contains("heard in the second world"));
  testing::internal::CaptureStderr();
  Log::Warning("still quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the first world keeps its own setting";
}

TEST(TwoWorlds, EachHasItsOwnCamerasAndLevelMeshKeys) {
  RegisterRenderTypes();
  World first, second;
  auto* firstCamera = first.scene().CreateObject("Eye")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(first), firstCamera);
  // Asked while only the first world has a camera, so a process-wide record would return
  // firstCamera here instead of null.
  EXPECT_EQ(Camera::Main(second), nullptr) << "the first world's camera is not the second's";
  auto* secondCamera = second.scene().CreateObject("Eye")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(second), secondCamera);
  // Asked again now that a newer camera is enabled elsewhere; the answer must not move to it.
  EXPECT_EQ(Camera::Main(first), firstCamera);

  // Level meshes are numbered per world, in the order they are first drawn.
  for (int i = 0; i < 3; ++i) first.scene().CreateObject("Rock")->AddComponent<MeshRenderer>()->meshKey();
  auto* own = second.scene().CreateObject("Rock")->AddComponent<MeshRenderer>();
  // The loop has already taken three keys in the first world, so a shared counter would give 4
  // here.
  EXPECT_EQ(own->meshKey(), 1u);
}

TEST(TwoWorlds, EachHasItsOwnSdlSession) {
  std::string oldDriver;
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the text getenv points to; afterwards the old pointer
  // only tells whether the variable was set.
  if (old) oldDriver = old;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    World first;
    first.AddService<Input>(CreateSdlInput());
    first.Step(1.0f / 60);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // SDL's event queue belongs to the whole process, so the first world must take the quit out
    // before the second one steps.
    first.Step(1.0f / 60);
    ASSERT_TRUE(SdlQuitRequested(first));
    World second;
    second.AddService<Input>(CreateSdlInput());
    second.Step(1.0f / 60);
    EXPECT_FALSE(SdlQuitRequested(second)) << "the window of the first world was closed, not this one's";
    EXPECT_TRUE(SdlQuitRequested(first)) << "a new session elsewhere does not reopen the first one";
    EXPECT_FALSE(SdlMouseCaptured(second));
  }
  // Runs after the block has destroyed both worlds; a variable that was unset before is removed,
  // not left empty.
  old ? ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1) : ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
