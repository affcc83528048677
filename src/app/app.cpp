#include "app/app.h"

#include <cstdio>
#include <string>

#include "app/assets_location.h"
#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/scenario.h"
#include "app/windowed_game.h"
#include "version.h"

namespace yf {

namespace {

// The windowed game: a window, the measured frame delta, SDL input (app/windowed_game.cpp).
int RunWindowed(const AppOptions& options) { return RunWindowedGame(options); }

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions options;
  std::string error;
  const CommandAction action = ParseCommandLine(argc, argv, options, error);
  switch (action) {
    case CommandAction::Help:
      std::fputs(UsageText(), stdout);
      return 0;
    case CommandAction::Version:
      std::printf("Yulefire %s\n", YF_VERSION_STRING);
      return 0;
    case CommandAction::Error:
      std::fprintf(stderr, "yulefire: %s\n\n%s", error.c_str(), UsageText());
      return 2;
    case CommandAction::CheckScenario:
    case CommandAction::Run:
      break;
  }
  // The game's data is looked for once, up front, so a game that cannot find it says where it
  // looked instead of failing on its first scene.
  const AssetsLookup assets = FindAssets(options.assetsDir);
  if (assets.dir.empty()) {
    std::fprintf(stderr, "yulefire: %s\n", AssetsNotFoundMessage(assets).c_str());
    return 1;
  }
  options.assetsDir = assets.dir;
  if (action == CommandAction::CheckScenario) return CheckScenarioCommand(options.scenarioFile, options);
  return options.headless ? RunHeadlessCommand(options) : RunWindowed(options);
}

}  // namespace yf
