#pragma once
// A world with the game's services in a real window (under Xvfb, see support/xvfb.h): one window
// for the whole suite, a fresh data directory for each test.
#include <gtest/gtest.h>

#include <string>

#include "app/app_options.h"
#include "app/register_types.h"
#include "app/services.h"
#include "engine/render/window.h"
#include "engine/storage/scratch_dir.h"
#include "support/world_fixture.h"
#include "support/xvfb.h"

namespace yftest {

class GameWindowFixture : public WorldFixture {
 protected:
  static void SetUpTestSuite() {
    if (!UnderXvfb()) return;
    engine::WindowOptions wo;
    wo.vsync = false;
    wo.shaderDir = std::string(YF_ASSETS_DIR) + "/shaders";
    window_ = engine::Window::Open(wo, &openError_).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  // The game's services over a fresh data directory; tests outside Xvfb do nothing here (their
  // body reruns the suite under Xvfb).
  void SetUp() override {
    if (!UnderXvfb()) return;
    ASSERT_TRUE(window_) << openError_;
    yf::RegisterAllTypes();
    yf::AppOptions options;
    options.dataDir = scratch.path();
    engine::ShowWorldIn(world, *window_);
    yf::InstallServices(world, options);
  }

  static inline engine::Window* window_ = nullptr;
  static inline std::string openError_;
  ScratchDir scratch;
};

}  // namespace yftest
