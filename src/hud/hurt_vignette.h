#pragma once
// The hurt vignette: dark-red screen edges fading smoothly towards the centre (an Image with
// the "vignette" icon). Each fall of the player's health lights it, the stronger the bigger
// the loss, fading out over `fadeSeconds` of game time; below `lowHealth` of the starting
// health a faint steady tint stays, deeper as health runs out. A healthy player who was not
// hurt lately sees nothing. A paused game holds it as it is.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class HurtVignette : public engine::Component {
 public:
  static void Register();

  // Level data.
  engine::ObjectHandle player;  // the object tagged "Player" when left empty
  engine::ComponentHandle<engine::Image> image;
  float fadeSeconds = 1.0f;
  float peakAlpha = 0.85f;      // the strongest flash
  float minFlashAlpha = 0.3f;   // the flash of the smallest loss
  float fullFlashShare = 0.15f;  // a loss of this share of the starting health flashes at the peak
  float lowHealth = 0.3f;       // below this health fraction the steady tint shows
  float lowHealthAlpha = 0.45f;  // the steady tint at no health; half of it just below lowHealth

  void Start();
  void Update();

  float alpha() const { return shownAlpha; }

  // The flash a loss of `loss` out of a starting health of `startHealth` lights.
  float FlashFor(float loss, float startHealth) const;
  // The steady tint at the health fraction `fraction` (0 above lowHealth).
  float TintAt(float fraction) const;

 private:
  float FlashNow() const;

  float lastHealth = 0;
  double flashAt = -1e9;
  float flashPeak = 0;
  float shownAlpha = 0;
};

}  // namespace yf
