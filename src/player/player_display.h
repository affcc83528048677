#pragma once
// What the player and its weapons show on the HUD: score, health, the weapon line, messages,
// damage arcs and hit notices, pause and game over. The HUD's component derives from it and
// sits on the object tagged "UserInterface"; the player finds it there through the engine's
// lookup by base type, so the player's folder never includes the HUD's.
#include <string>

#include "engine/core/engine.h"

namespace yf {

class PlayerDisplay : public engine::Component {
 public:
  using LookupBase = PlayerDisplay;

  // The display on the object tagged "UserInterface", if there is one.
  static PlayerDisplay* On(const engine::ObjectHandle& hud) {
    engine::GameObject* object = hud.Get();
    return object ? object->GetComponent<PlayerDisplay>() : nullptr;
  }

  virtual void UpdateScore(int inScore) = 0;
  virtual void UpdateHealth(float percentage) = 0;
  virtual void SetMessage(std::string message, float time) = 0;
  virtual void SetWeaponText(std::string inText) = 0;
  virtual void HandleGameOverPause(bool victory) = 0;
  virtual void PauseButtonClick() = 0;
  // The player's own damage landed on `what`; a kill also names it with its points.
  virtual void ShowDamageDealt(const std::string& what, int points, bool kill) = 0;
  // The player was hurt by something at `source`.
  virtual void ShowDamageFrom(engine::Vec3 source) = 0;
};

}  // namespace yf
