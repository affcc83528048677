#pragma once
// Level data: builds a scene (objects, templates, components and their fields) from a JSON
// scene file, validating everything before anything runs. The format is in docs/level-data.md.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/validation.h"

namespace engine {

// Objects a scene may hold as loaded (its objects, its templates' parts and the copies placed
// from them): the shipped arena needs under a thousand; a file of far more would only make
// loading and every frame slow and large.
inline constexpr size_t kMaxSceneObjects = 10000;

// The loader's Status, and the scene when there is no error.
struct LoadResult : Status {
  std::unique_ptr<Scene> scene;  // null when there are errors
  bool ok() const { return scene && errors.empty(); }
};

struct LoadOptions {
  // Shared template files named by "include" are looked up here (paths relative to it).
  std::string assetsDir;
  // The scene's name; the file's stem when empty.
  std::string sceneName;
};

// Reads and loads a scene file. Nothing runs: the scene is returned detached from any world.
LoadResult LoadSceneFile(const std::string& path, const LoadOptions& options);
// The same from text; `fileLabel` names the source in error messages.
LoadResult LoadSceneText(std::string_view text, const std::string& fileLabel, const LoadOptions& options);

}  // namespace engine
