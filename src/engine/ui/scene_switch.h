#pragma once
// Changes to a shipped scene when asked: what a menu button binds to for "go to that level".
#include <string>

#include "engine/core/component.h"

namespace engine {

class SceneSwitch : public Component {
 public:
  static void Register();
  std::string sceneName;  // a scene shipped with the game

  void Load();                           // loads `sceneName`
  void LoadNamed(std::string name);      // loads the scene given by the caller
};

}  // namespace engine
