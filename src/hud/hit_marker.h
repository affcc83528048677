#pragma once
// The hit marker at the crosshair: four small ticks, lit for a moment and fading, with a soft
// sound, whenever the player's own shot, ray, beam or blast damages something; a larger red
// marker and a stronger sound for a kill. Hits that come faster than `restartGap` (a beam, a
// blast touching every step) neither restart the marker nor sound again, so a stream of damage
// reads as one steady marker. Times are on the game clock.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class HitMarker : public engine::Component {
 public:
  static void Register();

  // Level data.
  engine::ComponentHandle<engine::Image> hitImage;   // the small ticks; its alpha is the peak
  engine::ComponentHandle<engine::Image> killImage;  // the kill's ticks
  float hitSeconds = 0.2f;
  float killSeconds = 0.45f;
  float restartGap = 0.1f;
  std::string hitSound = "hitMarker";  // played on this object's audio source
  std::string killSound = "killMarker";

  // What was shown, for the dump and tests: restarts of the hit marker, kill markers.
  int hitsShown = 0;
  int killsShown = 0;

  void Start();
  void Update();
  void ShowHit(bool kill);

  float hitAlpha() const { return Fade(hitStart, hitSeconds) * hitPeak; }
  float killAlpha() const { return Fade(killStart, killSeconds) * killPeak; }

 private:
  float Fade(double start, float seconds) const;
  void Play(const std::string& clip);

  double hitStart = -1e9;
  double killStart = -1e9;
  float hitPeak = 1;
  float killPeak = 1;
};

}  // namespace yf
