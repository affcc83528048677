#pragma once
// Where the game's assets (scenes, templates, shaders) are found: beside the executable in a
// copied folder, in the data folder of the prefix it was installed into, or, for a build that
// runs where it was built, in the source tree it came from. `--assets DIR` or
// YULEFIRE_ASSETS_DIR names the folder outright.
#include <string>
#include <string_view>
#include <vector>

#include "app/app_options.h"

namespace yf {

inline constexpr const char* kAssetsDirEnvironmentVariable = "YULEFIRE_ASSETS_DIR";

struct AssetsLookup {
  std::string dir;                 // the folder found; empty when none holds the assets
  std::vector<std::string> tried;  // every folder looked at, in order
};

// True when `dir` holds the game's assets: the main menu's scene and the shaders.
bool HoldsAssets(const std::string& dir);

// The folders looked at, in order. An override (the command line's, else the environment's)
// is the only candidate when given, so a wrong one is an error instead of a silent fallback.
std::vector<std::string> AssetsCandidates(std::string_view commandLineDir, std::string_view environmentDir,
                                          std::string_view executableDir);

// The first candidate that holds the assets, for the running executable.
AssetsLookup FindAssets(std::string_view commandLineDir);

// The folder a run uses: the one the command line settled on, else the one found now (runs
// set up in code, as the tests do).
std::string AssetsDirFor(const AppOptions& options);

// "no game data found; looked in: A, B, C" and how to name the folder.
std::string AssetsNotFoundMessage(const AssetsLookup& lookup);

}  // namespace yf
