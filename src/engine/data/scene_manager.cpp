/*
 * Maps scene names to JSON files in the assets folder and swaps the world's scene. LoadScene and
 * ReloadScene queue their request for the end of the frame, while the Now variants load at once.
 * Both ways end in LoadPath, which replaces the scene only after the new one has loaded without
 * errors. While the swap runs, changing_ makes further load requests fail with a warning.
 */
#include "engine/data/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_loader.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool NameAllowed(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Cast first because char may be signed: a UTF-8 byte such as 0xC3 would be negative and count
    // as a control character.
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace

SceneManager::SceneManager(World& world, std::string assetsDir)
    : world_(world), assetsDir_(std::move(assetsDir)) {}

std::string SceneManager::ScenePath(std::string_view name) const {
  return (fs::path(assetsDir_) / "scenes" / (std::string(name) + ".json")).string();
}

bool SceneManager::IsShippedScene(std::string_view name) const {
  if (!NameAllowed(name)) return false;
  // With the error_code a failed lookup gives false and not an exception.
  std::error_code ec;
  return fs::is_regular_file(ScenePath(name), ec);
}

std::vector<std::string> SceneManager::shippedScenes() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder yields an empty list, as ec takes the error. Directory order is unspecified,
  // hence the sort.
  for (const auto& e : fs::directory_iterator(fs::path(assetsDir_) / "scenes", ec)) {
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string SceneManager::currentSceneName() const { return world_.scene().name(); }

void SceneManager::LoadScene(std::string_view name) {
  if (changing_) {
    Log::Warning("LoadScene: '" + std::string(name) + "' asked for while a scene changes; nothing changes");
    return;
  }
  if (!IsShippedScene(name)) {
    Log::Warning("LoadScene: '" + std::string(name) + "' is not a scene of the game; nothing changes");
    return;
  }
  Queue(ScenePath(name), std::string(name));
}

void SceneManager::ReloadScene() {
  if (changing_) {
    Log::Warning("ReloadScene: asked for while a scene changes; nothing changes");
    return;
  }
  if (currentPath_.empty()) {
    Log::Warning("ReloadScene: the running scene was not loaded from a file; nothing changes");
    return;
  }
  Queue(currentPath_, currentSceneName());
}

void SceneManager::Queue(std::string path, std::string sceneName) {
  pendingPath_ = std::move(path);
  pendingName_ = std::move(sceneName);
  // One callback is enough: it reads the pending fields when it runs, so requests for A and then B
  // load only B.
  if (changeQueued_) return;
  changeQueued_ = true;
  world_.AtEndOfFrame([this] {
    // Cleared first, so a request made after this load can queue again.
    changeQueued_ = false;
    LoadPath(pendingPath_, pendingName_);
  });
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (!IsShippedScene(name)) {
    Log::Warning("LoadScene: '" + std::string(name) + "' is not a scene of the game; nothing changes");
    return false;
  }
  return LoadPath(ScenePath(name), std::string(name));
}

bool SceneManager::LoadSceneFileNow(const std::string& path) { return LoadPath(path, Stem(path)); }

bool SceneManager::LoadPath(const std::string& path, const std::string& sceneName) {
  if (changing_) {
    Log::Warning("scene '" + sceneName + "' asked for while a scene changes; nothing changes");
    return false;
  }
  LoadOptions options;
  options.assetsDir = assetsDir_;
  options.sceneName = sceneName;
  LoadResult result = LoadSceneFile(path, options);
  // Each attempt that gets this far replaces the list, so a success empties it.
  lastErrors_ = std::move(result.errors);
  if (!result.scene || !lastErrors_.empty()) {
    Log::Warning("scene '" + sceneName + "' was not loaded; the current scene keeps running");
    for (const auto& e : lastErrors_) Log::Warning(e.ToString());
    return false;
  }
  // Set only on success, so ReloadScene still finds the running scene's file after a failed load.
  currentPath_ = path;
  // Destroy callbacks of the old scene may ask for yet another scene; they are refused, so a
  // change never starts inside another.
  changing_ = true;
  world_.SetScene(std::move(result.scene));
  changing_ = false;
  return true;
}

}  // namespace engine
