#pragma once
// A PNG of the real game window under a virtual X server (xvfb-run, Mesa's software GL), for
// tests of what the player sees.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace yftest {

struct WindowShot {
  int exitCode = -1;
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;  // rows from the top, three bytes a pixel
};

// The game binary beside this test program, or an empty path when it or xvfb-run is missing.
inline std::filesystem::path WindowedGameForShots() {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return {};
  const auto game = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "yulefire";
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
  int channels = 0;
  if (unsigned char* data = stbi_load(png.c_str(), &shot.w, &shot.h, &channels, 3)) {
    shot.rgb.assign(data, data + size_t(shot.w) * size_t(shot.h) * 3);
    stbi_image_free(data);
  }
  return shot;
}

}  // namespace yftest
