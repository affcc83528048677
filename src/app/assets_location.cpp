#include "app/assets_location.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/storage/executable_directory.h"

// Set by the build for this file alone: the folder the build writes into and the source tree's
// assets, so a build run from its own tree finds the assets it was built with, and a copy taken
// out of the tree never does.
#ifndef YF_BUILD_TREE_DIR
#define YF_BUILD_TREE_DIR ""
#endif
#ifndef YF_SOURCE_ASSETS_DIR
#define YF_SOURCE_ASSETS_DIR ""
#endif
// The data folder relative to the installed executable (Debian's games layout: the executable in
// PREFIX/games, the data in PREFIX/share/games/yulefire).
#ifndef YF_INSTALLED_ASSETS_FROM_BIN
#define YF_INSTALLED_ASSETS_FROM_BIN "../share/games/yulefire"
#endif

namespace yf {

namespace fs = std::filesystem;

namespace {

bool IsInside(const fs::path& dir, const fs::path& folder) {
  std::error_code ec;
  const fs::path d = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || f.empty()) return false;
  auto [fEnd, dIt] = std::mismatch(f.begin(), f.end(), d.begin(), d.end());
  return fEnd == f.end();
}

std::string Normal(const fs::path& p) { return p.lexically_normal().string(); }

}  // namespace

bool HoldsAssets(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(fs::path(dir) / "scenes" / "MainMenu.json", ec) &&
         fs::is_directory(fs::path(dir) / "shaders", ec);
}

std::vector<std::string> AssetsCandidates(std::string_view commandLineDir, std::string_view environmentDir,
                                          std::string_view executableDir) {
  if (!commandLineDir.empty()) return {std::string(commandLineDir)};
  if (!environmentDir.empty()) return {std::string(environmentDir)};
  std::vector<std::string> candidates;
  if (!executableDir.empty()) {
    const fs::path exe(executableDir);
    candidates.push_back(Normal(exe / "assets"));
    candidates.push_back(Normal(exe / YF_INSTALLED_ASSETS_FROM_BIN));
    const std::string buildTree = YF_BUILD_TREE_DIR;
    if (!buildTree.empty() && IsInside(exe, buildTree) && *YF_SOURCE_ASSETS_DIR)
      candidates.push_back(YF_SOURCE_ASSETS_DIR);
  }
  return candidates;
}

AssetsLookup FindAssets(std::string_view commandLineDir) {
  const char* env = std::getenv(kAssetsDirEnvironmentVariable);
  AssetsLookup lookup;
  lookup.tried = AssetsCandidates(commandLineDir, env ? env : "", engine::ExecutableDirectory());
  for (const std::string& dir : lookup.tried) {
    if (HoldsAssets(dir)) {
      lookup.dir = dir;
      break;
    }
  }
  return lookup;
}

std::string AssetsDirFor(const AppOptions& options) {
  return options.assetsDir.empty() ? FindAssets("").dir : options.assetsDir;
}

std::string AssetsNotFoundMessage(const AssetsLookup& lookup) {
  std::string message = "no game data (scenes/MainMenu.json and shaders/) found; looked in:";
  if (lookup.tried.empty()) message += " nothing (the executable's folder is unknown)";
  for (size_t i = 0; i < lookup.tried.size(); ++i) message += (i ? ", " : " ") + lookup.tried[i];
  message += std::string("; name the folder with --assets DIR or ") + kAssetsDirEnvironmentVariable;
  return message;
}

}  // namespace yf
