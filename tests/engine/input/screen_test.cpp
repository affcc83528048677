/*
 * Checks who decides the screen's size. With no subscriber to OnApply a request changes the size
 * and mode directly; with one, the request is handed over and the size waits for ReportSize.
 */
#include "engine/input/screen.h"

#include <gtest/gtest.h>

namespace {

using engine::FullScreenMode;
using engine::Screen;
using engine::ScreenRequest;

TEST(ScreenTest, WithoutAWindowRequestsTakeEffectAtOnce) {
  Screen screen(1080, 1920);
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 1920);
  screen.SetResolution(1280, 720, true);
  EXPECT_EQ(screen.width(), 1280);
  EXPECT_EQ(screen.height(), 720);
  EXPECT_EQ(screen.fullScreenMode(), FullScreenMode::ExclusiveFullScreen);
  EXPECT_TRUE(screen.fullScreen());
  screen.SetFullScreenMode(FullScreenMode::Windowed);
  EXPECT_FALSE(screen.fullScreen());
  EXPECT_EQ(screen.width(), 1280);
  screen.SetResolution(0, -5, true);  // nonsense changes nothing
  EXPECT_EQ(screen.width(), 1280);
  // The refused call also asked for full screen, so a mode still Windowed shows that a bad size
  // discards the whole request.
  EXPECT_EQ(screen.fullScreenMode(), FullScreenMode::Windowed);
}

TEST(ScreenTest, AWindowAppliesRequestsAndReportsWhatItGot) {
  Screen screen(800, 600);
  std::vector<ScreenRequest> asked;
  engine::Lifetime window;
  // This subscription is what makes the screen count as having a window.
  screen.OnApply.Subscribe(window, [&](const ScreenRequest& r) { asked.push_back(r); });
  screen.SetResolution(1920, 1080, false);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].width, 1920);
  EXPECT_EQ(asked[0].mode, FullScreenMode::Windowed);
  EXPECT_EQ(screen.width(), 800);  // until the window says so
  screen.ReportSize(1600, 900);   // the display could not give more
  EXPECT_EQ(screen.width(), 1600);
  EXPECT_EQ(screen.height(), 900);
}

}  // namespace
