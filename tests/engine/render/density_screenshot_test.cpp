// Real pixels at several window sizes and display densities: the game runs in a window under a
// virtual X server with a finger held on the touch stick, and the stick's image (a 120-pixel
// circle in the 1280 x 720 reference layout) is measured in the picture. On screens of known
// density it keeps its size in inches of a 96-dpi monitor, as far as the screen holds it; a
// portrait window letterboxes the landscape game between black bars, and the finger still lands
// where the game places the stick. The pictures stay in the build tree (tests/density/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/window.h"
#include "support/game_binary.h"
#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;

using yftest::GameBinary;

struct DensityCase {
  const char* name;
  int w, h;
  float dpi;    // 0: none given (Xvfb tells none)
  float scale;  // the layout's scale the picture must show
};

class DensityScreenshot : public ::testing::TestWithParam<DensityCase> {};

TEST_P(DensityScreenshot, TheStickImageKeepsItsSizeInInchesAndTheFingerLandsOnIt) {
  if (!yftest::HaveCommand("xvfb-run") || !fs::exists(GameBinary())) {
    GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
  }
  const DensityCase& c = GetParam();
  const fs::path out = fs::canonical("/proc/self/exe").parent_path() / "density";
  fs::create_directories(out);
  const std::string name = c.name;
  const fs::path png = out / (name + ".png"), script = out / (name + "_input.json"), data = out / ("data_" + name);
  fs::remove_all(data);
  // The finger goes down at (1/8 width, 1/4 height) of the game's area, y counted upwards.
  const engine::Window::Area area = engine::Window::AreaOf(c.w, c.h);
  const float fx = float(area.width) / 8, fy = float(area.height) / 4;
  {
    std::ofstream s(script);
    s << R"({"events": [{"frame": 2, "type": "touchDown", "id": 0, "position": [)" << fx << ", " << fy << "]}]}";
  }
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(600 + ::getpid() % 300) +
                          " -s '-screen 0 " + std::to_string(c.w) + "x" + std::to_string(c.h) + "x24' '" +
                          GameBinary().string() + "' --scene SnowArena --size " + std::to_string(c.w) + "x" +
                          std::to_string(c.h) + (c.dpi > 0 ? " --dpi " + std::to_string(int(c.dpi)) : "") +
                          " --data-dir '" + data.string() + "' --input '" + script.string() +
                          "' --frames 10 --screenshot '" + png.string() + "' > '" + (out / (name + ".log")).string() +
                          "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  yftest::Picture picture;
  ASSERT_TRUE(picture.Load(png));
  const int w = picture.w, h = picture.h;
  const std::vector<unsigned char>& rgb = picture.rgb;
  ASSERT_EQ(w, c.w);
  ASSERT_EQ(h, c.h);
  const auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; };

  // Where the finger is in the picture (rows from the top of the window).
  const float px = float(area.left) + fx, py = float(area.top) + (float(area.height) - fy);
  const float expected = 60 * c.scale;  // the image's radius
  const int reach = int(expected * 2.5f);
  double count = 0, sx = 0, sy = 0;
  for (int y = std::max(0, int(py) - reach); y < std::min(h, int(py) + reach); ++y) {
    for (int x = std::max(0, int(px) - reach); x < std::min(w, int(px) + reach); ++x) {
      const unsigned char* p = at(x, y);
      // The stick's blue; bluer than the blue of snow in the dusk's shade beside it.
      if (p[2] > p[0] + 50 && p[2] > p[1] + 50 && p[0] < 190) {
        ++count;
        sx += x;
        sy += y;
      }
    }
  }
  ASSERT_GT(count, 0) << "no stick image near the finger";
  const double radius = std::sqrt(count / M_PI);
  EXPECT_NEAR(radius, expected, expected * 0.1) << "scale " << radius / 60;
  EXPECT_NEAR(sx / count, px, 3) << "the image sits under the finger";
  EXPECT_NEAR(sy / count, py, 3);

  // Outside the game's area: black bars, and only there.
  if (area.top > 0) {
    for (int y : {0, area.top / 2, area.top - 1, area.top + area.height, h - 1}) {
      for (int x : {0, w / 2, w - 1}) {
        const unsigned char* p = at(x, y);
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << "bar pixel " << x << "," << y;
      }
    }
    const unsigned char* sky = at(w / 2, area.top + area.height / 3);
    EXPECT_GT(sky[0] + sky[1] + sky[2], 300) << "the game's sky inside the band";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DensityScreenshot,
    ::testing::Values(
        // A desktop monitor of 96 dpi: the same inches from a small window to full HD.
        DensityCase{"Window800x600At96Dpi", 800, 600, 96, std::sqrt(0.625f * 600 / 720)},
        DensityCase{"Window1280x720At96Dpi", 1280, 720, 96, 1.0f},
        DensityCase{"FullHd1920x1080At96Dpi", 1920, 1080, 96, 1.0f},
        // A 27-inch full-HD monitor (82 dpi): a little smaller in pixels, the same in inches.
        DensityCase{"Monitor27Inch1920x1080", 1920, 1080, 82, 82.0f / 96},
        // No density known: the layout fills the screen.
        DensityCase{"FullHd1920x1080Unknown", 1920, 1080, 0, 1.5f},
        // A 6-inch phone (440 dpi): as large as its 1080 rows hold, held in landscape...
        DensityCase{"Phone2400x1080At440Dpi", 2400, 1080, 440, 1.5f},
        // ...or, in a portrait window, letterboxed into a 1080 x 810 band.
        DensityCase{"Portrait1080x2400At440Dpi", 1080, 2400, 440, 0.9743f}),
    [](const ::testing::TestParamInfo<DensityCase>& info) { return std::string(info.param.name); });

}  // namespace
