#include "engine/ui/scene_switch.h"

#include "engine/core/world.h"
#include "engine/core/reflect.h"
#include "engine/data/scene_manager.h"

namespace engine {

void SceneSwitch::Register() {
  Reflect<SceneSwitch>("SceneSwitch")
      .Field("sceneName", &SceneSwitch::sceneName)
      .Operation("Load", &SceneSwitch::Load)
      .Operation("LoadNamed", &SceneSwitch::LoadNamed);
}

void SceneSwitch::Load() { LoadNamed(sceneName); }

void SceneSwitch::LoadNamed(std::string name) {
  // The scene manager refuses names that are not shipped scenes, with a warning.
  if (auto* scenes = world().Service<SceneManager>()) scenes->LoadScene(name);
}

}  // namespace engine
