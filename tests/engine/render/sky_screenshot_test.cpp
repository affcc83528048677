// A camera with a sky colour gets a sky: the background colour at the horizon, the sky colour
// towards the top, a little darker below the horizon.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/window_shot.h"

namespace fs = std::filesystem;

namespace {

using yftest::Rgb;

class SkyScreenshot : public yftest::ScreenshotSuite<SkyScreenshot> {
 public:
  static constexpr const char* kFolder = "sky_shots";
  static void TakeShots() {
    const fs::path scene =
        fs::path(YF_TEST_SCENARIOS_DIR).parent_path() / "engine" / "render" / "fixtures" / "sky.json";
    Shoot("sky", "--scene '" + scene.string() + "' --frames 2");
  }
};

TEST_F(SkyScreenshot, FadesFromTheBackgroundAtTheHorizonToTheSkyColourOverhead) {
  const yftest::Picture& shot = Shot("sky");
  const Rgb horizon = shot.At(640, 359), top = shot.At(640, 2), bottom = shot.At(640, 717);
  EXPECT_NEAR(horizon.r, 0.72f, 0.04f);
  EXPECT_NEAR(horizon.b, 0.90f, 0.04f);
  // 30 degrees up the view is a good part of the way to the sky colour (a dusk sky keeps its
  // light low and darkens towards the zenith).
  EXPECT_LT(top.r, horizon.r - 0.15f);
  EXPECT_GT(top.b, top.r + 0.2f);
  EXPECT_LT(bottom.r, horizon.r - 0.03f);
  EXPECT_GT(bottom.r, horizon.r - 0.12f);
  // The same on either side of a row: only the height above the horizon counts.
  const Rgb left = shot.At(20, 2), right = shot.At(1259, 2);
  EXPECT_NEAR(left.r, right.r, 0.06f);
  EXPECT_NEAR(left.b, right.b, 0.06f);
}

}  // namespace
