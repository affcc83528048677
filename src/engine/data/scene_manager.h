#pragma once
// Scenes by name. Only scenes shipped under the assets folder's scenes/ (NAME.json) can be
// loaded by name; a change of scene happens at the end of the frame, and a scene that fails to
// load leaves the current one running.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/data/validation.h"

namespace engine {

class World;

class SceneManager : public EngineService {
 public:
  // Steps at no hook; scene changes run at the end of the frame.
  FramePhase phase() const override { return FramePhase::Late; }
  SceneManager(World& world, std::string assetsDir);

  // Loads the shipped scene `name` at the end of this frame. A name that is not a shipped
  // scene (any name with '/', '\\' or "..", or no such file) is refused with a warning and
  // nothing changes. The last request of a frame wins.
  void LoadScene(std::string_view name);
  // Loads the current scene afresh from its file at the end of this frame.
  void ReloadScene();
  // The name of the running scene ("" before any scene was loaded).
  std::string currentSceneName() const;

  // Loads at once (before the first frame, from the command line). False and warnings when the
  // name is refused or the scene has errors (see lastErrors()).
  bool LoadSceneNow(std::string_view name);
  // A scene file given by path (the command line's --scene FILE; test fixtures). Not limited
  // to shipped scenes: the player of the game never reaches this.
  bool LoadSceneFileNow(const std::string& path);

  // A name the rules allow (no separators, no "..", not empty) that is shipped.
  bool IsShippedScene(std::string_view name) const;
  std::vector<std::string> shippedScenes() const;
  const std::vector<LoadError>& lastErrors() const { return lastErrors_; }
  const std::string& assetsDir() const { return assetsDir_; }

 private:
  bool LoadPath(const std::string& path, const std::string& sceneName);
  void Queue(std::string path, std::string sceneName);
  std::string ScenePath(std::string_view name) const;

  World& world_;
  std::string assetsDir_;
  std::string currentPath_;  // the file the running scene came from
  std::string pendingPath_;
  std::string pendingName_;
  bool changeQueued_ = false;
  bool changing_ = false;  // inside World::SetScene
  std::vector<LoadError> lastErrors_;
};

}  // namespace engine
