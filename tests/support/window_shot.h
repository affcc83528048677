#pragma once
// PNGs of the real game window under a virtual X server (xvfb-run, Mesa's software GL), for
// tests of what the player sees.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/game_binary.h"

namespace yftest {

struct Rgb {
  float r, g, b;
};

// A picture read from a PNG: rows from the top, three bytes a pixel.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;

  bool Load(const std::filesystem::path& png) {
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    return true;
  }
  // The pixel at (x, y), y counted from the top.
  Rgb At(int x, int y) const {
    const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // How many pixels of the rectangle x0..x1 × y0..y1 (ends excluded, y from the top) pass `test`.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(x, y));
    }
    return n;
  }
};

struct WindowShot : Picture {
  int exitCode = -1;
};

// The game binary beside this test program, or an empty path when it or xvfb-run is missing.
inline std::filesystem::path WindowedGameForShots() {
  if (!HaveCommand("xvfb-run")) return {};
  const std::filesystem::path game = GameBinary();
  return std::filesystem::exists(game) ? game : std::filesystem::path();
}

// Runs `game` at 1280 × 720 with `arguments` and `--screenshot png`, and reads the picture.
// `display` is where the search for a free display starts: parallel tests pass different ones.
inline WindowShot TakeWindowShot(const std::filesystem::path& game, const std::string& arguments,
                                 const std::filesystem::path& png, int display) {
  WindowShot shot;
  // Leak reports from the system's GL and D-Bus libraries are not the game's.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(display) +
                          " -s '-screen 0 1280x720x24' '" + game.string() + "' " + arguments +
                          " --size 1280x720 --screenshot '" + png.string() + "' > /dev/null 2>&1";
  shot.exitCode = std::system(cmd.c_str());
  shot.Load(png);
  return shot;
}

// A suite whose pictures are taken once, before its first test, and kept for a look in
// tests/FOLDER/TEST/ beside the test program (TEST: the first of the suite's tests to run, so
// the suite's tests run in parallel processes never share a folder). `Suite` derives from
// ScreenshotSuite<Suite> and says where and what:
//   static constexpr const char* kFolder = "unit_shots";
//   static void TakeShots();  // Shoot(...) once for each picture
// A test starts only when every picture was taken at 1280 × 720.
template <class Suite>
class ScreenshotSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = WindowedGameForShots();
    if (game_.empty()) return;
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    std::string first = "all";
    for (int i = suite ? suite->total_test_count() - 1 : -1; i >= 0; --i) {
      if (suite->GetTestInfo(i)->should_run()) first = suite->GetTestInfo(i)->name();
    }
    folder_ = std::filesystem::canonical("/proc/self/exe").parent_path() / Suite::kFolder / first;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Suite::TakeShots();
  }
  static void TearDownTestSuite() {
    shots_.clear();
    game_.clear();
  }
  void SetUp() override {
    if (game_.empty()) GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
    for (const auto& [name, shot] : shots_) {
      ASSERT_EQ(shot.exitCode, 0) << "the windowed game did not run under Xvfb: " << Png(name);
      ASSERT_EQ(shot.w, 1280) << name;
      ASSERT_EQ(shot.h, 720) << name;
    }
  }

  static const std::filesystem::path& Folder() { return folder_; }
  static std::filesystem::path Png(const std::string& name) { return folder_ / (name + ".png"); }
  // The data folder of the run NAME, made on first use: each run has its own, so what one
  // stores (a high score, a dialog's switch) never changes another's picture.
  static std::filesystem::path DataDir(const std::string& name) {
    const std::filesystem::path dir = folder_ / ("data_" + name);
    std::filesystem::create_directories(dir);
    return dir;
  }
  // Runs the game in the window with `arguments` and its own data folder; the picture is Png(name).
  static const WindowShot& Shoot(const std::string& name, const std::string& arguments) {
    // Tests run in parallel processes: each starts its search for a free display elsewhere.
    const std::string data = " --data-dir '" + DataDir(name).string() + "'";
    return shots_[name] = TakeWindowShot(game_, arguments + data, Png(name), 500 + int(::getpid() % 400));
  }
  static const WindowShot& Shot(const std::string& name) { return shots_.at(name); }

 private:
  static inline std::filesystem::path game_, folder_;
  static inline std::map<std::string, WindowShot> shots_;
};

}  // namespace yftest
