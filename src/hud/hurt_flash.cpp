/*
 * Compares the player's health with the previous frame's and turns a loss into an end time on the
 * game clock. The alpha of the child images is worked out anew each frame from the time left.
 */
#include "hud/hurt_flash.h"

#include <algorithm>

#include "engine/ui/widgets.h"
#include "player/custom_player.h"

namespace yf {

void HurtFlash::Register() {
  engine::Reflect<HurtFlash>("HurtFlash")
      .Field("player", &HurtFlash::player)
      .Field("flashSeconds", &HurtFlash::flashSeconds)
      .Field("peakAlpha", &HurtFlash::peakAlpha);
}

void HurtFlash::Start() {
  if (!player) player = world().FindWithTag("Player");
  if (const engine::GameObject* p = player.Get()) {
    if (const auto* c = p->GetComponent<CustomPlayer>()) lastHealth = c->health;
  }
  Show(0);
}

void HurtFlash::Update() {
  const engine::GameObject* p = player.Get();
  const auto* c = p ? p->GetComponent<CustomPlayer>() : nullptr;
  if (c) {
    // Only a loss lights the edge; health gifts and rewards raise it silently.
    if (c->health < lastHealth) flashEnds = time().gameTime + flashSeconds;
    lastHealth = c->health;
  }
  const double left = flashEnds - time().gameTime;
  // With the defaults, 0.225 s left of 0.45 gives 0.55 * 0.5 = 0.275.
  Show(left > 0 && flashSeconds > 0 ? peakAlpha * float(std::min(1.0, left / flashSeconds)) : 0.0f);
}

void HurtFlash::Show(float a) {
  // Skips the walk over the children while nothing changes; `shownAlpha` starts at -1, so the
  // first Show(0) still reaches the images.
  if (a == shownAlpha) return;
  shownAlpha = a;
  for (engine::GameObject* child : gameObject().children()) {
    if (auto* image = child->GetComponent<engine::Image>()) image->color.w = a;
  }
}

}  // namespace yf
