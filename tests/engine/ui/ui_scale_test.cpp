// The layout's scale by screen size and density: it fills the screen as far as it fits, and
// where the density is known it keeps the size in inches of a 96-dpi desktop monitor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/screen.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Vec2;

struct ScaleCase {
  const char* name;
  Vec2 size;
  float density;  // 0: unknown
  float scale;
};

class UiScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(UiScaleTest, GrowsWithTheScreenUntilItsSizeInInches) {
  EXPECT_NEAR(engine::UiScaleFactor(GetParam().size, GetParam().density), GetParam().scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiScaleTest,
    ::testing::Values(
        // Unknown density: the layout fills the screen (the geometric mean of both ratios).
        ScaleCase{"Desktop1280x720", {1280, 720}, 0, 1.0f},
        ScaleCase{"Desktop1920x1080", {1920, 1080}, 0, 1.5f},
        ScaleCase{"Window800x600", {800, 600}, 0, std::sqrt(0.625f * 600 / 720)},
        // A 20:9 phone: no taller than its 1080 rows allow.
        ScaleCase{"Phone2400x1080Unknown", {2400, 1080}, 0, 1.5f},
        // Known density: no larger than the layout's size in inches at 96 dpi.
        ScaleCase{"Monitor1080pAt96Dpi", {1920, 1080}, 1.0f, 1.0f},
        ScaleCase{"Monitor27InchAt82Dpi", {1920, 1080}, 82.0f / 96, 82.0f / 96},
        ScaleCase{"Monitor4KAt163Dpi", {3840, 2160}, 163.0f / 96, 163.0f / 96},
        ScaleCase{"RetinaLaptop", {2880, 1800}, 2.0f, 2.0f},
        // A phone's density is far above what fits: the layout fills its screen.
        ScaleCase{"Phone6InchAt440Dpi", {2400, 1080}, 440.0f / 96, 1.5f},
        ScaleCase{"SmallWindowAt96Dpi", {800, 600}, 1.0f, std::sqrt(0.625f * 600 / 720)}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(UiScale, TheWorldsScreenGivesSizeAndDensityAndTouchesFollowOnlyAKnownDensity) {
  engine::World world;
  EXPECT_FLOAT_EQ(engine::UiScale(world), 1.0f) << "no screen: 1280 x 720";
  auto& screen = world.AddService(std::make_unique<engine::Screen>(1920, 1080));
  EXPECT_FLOAT_EQ(engine::UiScale(world), 1.5f);
  EXPECT_FLOAT_EQ(engine::TouchScale(world), 1.0f) << "the stick keeps its tuned pixels";
  screen.ReportDensity(1.25f);
  EXPECT_FLOAT_EQ(engine::UiScale(world), 1.25f);
  EXPECT_FLOAT_EQ(engine::TouchScale(world), 1.25f);
  screen.ReportDensity(-3);  // nonsense: unknown
  EXPECT_FLOAT_EQ(screen.density(), 0.0f);
}

struct AreaCase {
  const char* name;
  int w, h;
  engine::Window::Area area;
};

class GameAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(GameAreaTest, ALandscapeWindowIsAllGameAndAPortraitOneIsLetterboxed) {
  const engine::Window::Area a = engine::Window::AreaOf(GetParam().w, GetParam().h);
  EXPECT_EQ(a.left, GetParam().area.left);
  EXPECT_EQ(a.top, GetParam().area.top);
  EXPECT_EQ(a.width, GetParam().area.width);
  EXPECT_EQ(a.height, GetParam().area.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, GameAreaTest,
                         ::testing::Values(AreaCase{"Wide", 1280, 720, {0, 0, 1280, 720}},
                                           AreaCase{"FourByThree", 800, 600, {0, 0, 800, 600}},
                                           AreaCase{"Square", 900, 900, {0, 112, 900, 675}},
                                           AreaCase{"PhonePortrait", 1080, 2400, {0, 795, 1080, 810}},
                                           AreaCase{"PhoneLandscape", 2400, 1080, {0, 0, 2400, 1080}}),
                         [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(GameArea, AFingerOnALetterboxedWindowLandsInTheGamesPixels) {
  engine::Screen screen(1080, 810);
  screen.ReportPlacement(1080, 2400, 0, 795);
  // The band's top-left corner, its bottom-right corner, and a finger on a bar above it.
  EXPECT_EQ(screen.FromWindowFraction(0, 795.0f / 2400), Vec2(0, 810));
  EXPECT_EQ(screen.FromWindowFraction(1, 1605.0f / 2400), Vec2(1080, 0));
  EXPECT_GT(screen.FromWindowFraction(0.5f, 0.1f).y, 810.0f) << "above the game: off its screen";
  // Without a window the area is the screen.
  engine::Screen plain(1280, 720);
  EXPECT_EQ(plain.FromWindowFraction(0.25f, 0.5f), Vec2(320, 360));
}

}  // namespace
