/*
 * Works out one alpha per Update for the screen-edge image from the player's health. Update
 * compares the health with lastHealth: a fall sets flashPeak and flashAt, from which FlashNow
 * derives the fading flash, while TintAt gives the steady part from the current fraction. The
 * stronger of the two is shown. Without a player or its CustomPlayer, just the fading of an
 * earlier flash goes on.
 */
#include "hud/hurt_vignette.h"

#include <algorithm>

#include "player/custom_player.h"

namespace yf {

void HurtVignette::Register() {
  engine::Reflect<HurtVignette>("HurtVignette")
      .Field("player", &HurtVignette::player)
      .Field("image", &HurtVignette::image)
      .Field("fadeSeconds", &HurtVignette::fadeSeconds)
      .Field("peakAlpha", &HurtVignette::peakAlpha)
      .Field("minFlashAlpha", &HurtVignette::minFlashAlpha)
      .Field("fullFlashShare", &HurtVignette::fullFlashShare)
      .Field("lowHealth", &HurtVignette::lowHealth)
      .Field("lowHealthAlpha", &HurtVignette::lowHealthAlpha);
}

void HurtVignette::Start() {
  if (!player) player = world().FindWithTag("Player");
  if (const engine::GameObject* p = player.Get()) {
    if (const auto* c = p->GetComponent<CustomPlayer>()) lastHealth = c->health;
  }
  Update();
}

// With the defaults, losing 6 of 100 is 6 / 15 = 0.4 of a full flash: 0.3 + 0.55 * 0.4 = 0.52.
float HurtVignette::FlashFor(float loss, float startHealth) const {
  if (loss <= 0) return 0;
  const float share = startHealth > 0 && fullFlashShare > 0 ? loss / (startHealth * fullFlashShare) : 1.0f;
  return std::min(peakAlpha, minFlashAlpha + (peakAlpha - minFlashAlpha) * std::min(share, 1.0f));
}

// With the defaults, a fraction of 0.15 has depth 0.5 and gives 0.45 * 0.75 = 0.3375.
float HurtVignette::TintAt(float fraction) const {
  if (fraction >= lowHealth || lowHealth <= 0) return 0;
  const float depth = std::clamp((lowHealth - fraction) / lowHealth, 0.0f, 1.0f);
  return lowHealthAlpha * (0.5f + 0.5f * depth);
}

float HurtVignette::FlashNow() const {
  if (fadeSeconds <= 0) return 0;
  const double age = time().gameTime - flashAt;
  return age < 0 ? 0.0f : flashPeak * std::clamp(float(1.0 - age / fadeSeconds), 0.0f, 1.0f);
}

void HurtVignette::Update() {
  const engine::GameObject* p = player.Get();
  const auto* c = p ? p->GetComponent<CustomPlayer>() : nullptr;
  float tint = 0;
  if (c) {
    const float start = c->startingHealth() > 0 ? c->startingHealth() : std::max(lastHealth, c->health);
    // Only a loss lights it; health gifts and rewards raise it silently. Losses close together
    // (a blast every step) build up towards the peak.
    if (c->health < lastHealth) {
      const float lit = FlashFor(lastHealth - c->health, start);
      // FlashNow still reads the old flashPeak and flashAt here, so flashAt may move only
      // afterwards. A new flash of 0.52 on a remaining 0.4 gives 0.4 + 0.26 = 0.66.
      flashPeak = std::min(peakAlpha, std::max(lit, FlashNow() + 0.5f * lit));
      flashAt = time().gameTime;
    }
    lastHealth = c->health;
    if (start > 0) tint = TintAt(c->health / start);
  }
  shownAlpha = std::max(FlashNow(), tint);
  if (engine::Image* i = image.Get()) i->color.w = shownAlpha;
}

}  // namespace yf
