/*
 * Turns the player's remaining shield time into the text of this object's Text component. Update
 * works the text out anew each time and sets it only when it differs; a missing player or
 * CustomPlayer counts as 0 seconds and so empties it.
 */
#include "hud/shield_countdown.h"

#include <cmath>

#include "engine/ui/widgets.h"
#include "player/custom_player.h"

namespace yf {

void ShieldCountdown::Register() {
  engine::Reflect<ShieldCountdown>("ShieldCountdown").Field("player", &ShieldCountdown::player);
}

std::string ShieldCountdown::TextFor(float secondsLeft) {
  // Rounded up, so 2.1 shows 3 and the last part of a second still shows 1.
  const int whole = int(std::ceil(secondsLeft));
  return whole > 0 ? "Shielded " + std::to_string(whole) : "";
}

void ShieldCountdown::Start() {
  if (!player) player = world().FindWithTag("Player");
  Update();
}

void ShieldCountdown::Update() {
  const engine::GameObject* p = player.Get();
  const auto* custom = p ? p->GetComponent<CustomPlayer>() : nullptr;
  auto* text = GetComponent<engine::Text>();
  if (!text) return;
  std::string shown = TextFor(custom ? custom->shieldSecondsLeft() : 0);
  if (text->text != shown) text->SetText(std::move(shown));
}

}  // namespace yf
