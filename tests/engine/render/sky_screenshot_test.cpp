// A camera with a sky colour gets a sky: the background colour at the horizon, the sky colour
// towards the top, a little darker below the horizon.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/window_shot.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  float r, g, b;
};

Rgb At(const yftest::WindowShot& shot, int x, int y) {
  const unsigned char* p = &shot.rgb[(size_t(y) * size_t(shot.w) + size_t(x)) * 3];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

TEST(SkyScreenshot, FadesFromTheBackgroundAtTheHorizonToTheSkyColourOverhead) {
  const fs::path game = yftest::WindowedGameForShots();
  if (game.empty()) GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
  const fs::path png = fs::temp_directory_path() / ("yf_sky_" + std::to_string(::getpid()) + ".png");
  const fs::path scene = fs::path(YF_TEST_SCENARIOS_DIR).parent_path() / "engine" / "render" / "fixtures" / "sky.json";
  const yftest::WindowShot shot = yftest::TakeWindowShot(game, "--scene '" + scene.string() + "' --frames 2", png,
                                                         500 + ::getpid() % 400);
  fs::remove(png);
  ASSERT_EQ(shot.exitCode, 0);
  ASSERT_EQ(shot.w, 1280);
  ASSERT_EQ(shot.h, 720);
  const Rgb horizon = At(shot, 640, 359), top = At(shot, 640, 2), bottom = At(shot, 640, 717);
  EXPECT_NEAR(horizon.r, 0.72f, 0.04f);
  EXPECT_NEAR(horizon.b, 0.90f, 0.04f);
  // 30 degrees up the view is most of the way to the sky colour.
  EXPECT_LT(top.r, 0.4f);
  EXPECT_GT(top.b, top.r + 0.25f);
  EXPECT_LT(bottom.r, horizon.r - 0.03f);
  EXPECT_GT(bottom.r, horizon.r - 0.12f);
  // The same across a row: only the height above the horizon counts.
  const Rgb left = At(shot, 20, 2);
  EXPECT_NEAR(left.r, top.r, 0.06f);
}

}  // namespace
