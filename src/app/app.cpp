#include "app/app.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "version.h"

namespace yf {

int RunApp(int argc, char** argv) {
  bool headless = false;
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--version") {
      std::printf("Yulefire %s\n", YF_VERSION_STRING);
      return 0;
    }
    if (a == "--help") {
      std::printf("Usage: yulefire [--headless] [--frames N] [--version] [--help]\n");
      return 0;
    }
    if (a == "--headless") headless = true;
    if (a == "--frames" && i + 1 < argc) frames = std::stoi(argv[++i]);
  }
  std::printf("Yulefire %s: the window is not built yet; running the headless game loop%s.\n",
              YF_VERSION_STRING, headless ? "" : " instead");
  engine::World world;
  for (int f = 0; f < frames && !world.quitRequested(); ++f) world.Step(1.0f / 60.0f);
  std::printf("ran %ld frames, game time %.2f s\n", world.time().frameCount, world.time().gameTime);
  return 0;
}

}  // namespace yf
