#pragma once
// The HUD object tagged "UserInterface" with the widgets and dialogs a level gives it, built in
// code for tests that need a HUD without loading a level.
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "hud/health_bar.h"
#include "hud/user_interface.h"

namespace yftest {

inline yf::UserInterface* BuildTestHud(engine::Scene& scene) {
  auto text = [&scene](const std::string& name, engine::GameObject* parent) {
    return scene.CreateObject(name, parent)->AddComponent<engine::Text>();
  };
  engine::GameObject* hudObject = scene.CreateObject("HUD");
  hudObject->tag = "UserInterface";
  auto* hud = hudObject->AddComponent<yf::UserInterface>();
  hud->scoreText = text("Score", hudObject);
  hud->weaponText = text("Weapon", hudObject);
  hud->messageText = text("Message", hudObject);
  engine::GameObject* dialog = scene.CreateObject("GameOver", hudObject);
  hud->gameOverDialog = dialog;
  hud->gameOverLabel = text("Label", dialog);
  hud->gameOverSubText = text("SubText", dialog);
  hud->pauseMenu = scene.CreateObject("PauseMenu", hudObject);
  hud->rewaredCanvas = scene.CreateObject("Rewards", hudObject);
  engine::GameObject* barObject = scene.CreateObject("HealthBar", hudObject);
  auto* bar = barObject->AddComponent<yf::HealthBar>();
  bar->colorScale = scene.CreateObject("Fill", barObject)->AddComponent<engine::RectTransform>();
  hud->healthBar = bar;
  return hud;
}

}  // namespace yftest
