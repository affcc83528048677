#pragma once
// Red arcs around the crosshair pointing at whatever hurt the player, as seen from above in
// the player's view, each fading out over `fadeSeconds` of game time. An arc keeps pointing at
// the place the hit came from while the player turns. A source straight above or below (or at
// the player's own place) shows an all-round ring. Several hits show several arcs; a hit from
// the bearing of an arc still shown renews that arc instead (a blast hurting every step).
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class DamageIndicator : public engine::Component {
 public:
  static void Register();

  // Level data.
  engine::ObjectHandle player;  // the object tagged "Player" when left empty
  std::vector<engine::ComponentHandle<engine::Image>> arcs;  // the pool; each alpha is its peak
  float fadeSeconds = 1.0f;
  float mergeDegrees = 20;  // a hit within this bearing of a shown arc renews it

  int hitsShown = 0;  // hits pointed at, for the dump and tests

  void Start();
  void Update();
  void ShowHitFrom(engine::Vec3 source);

 private:
  struct Mark {
    engine::Vec3 source{0};
    double at = -1e9;
  };
  float Fade(const Mark& m) const;
  bool View(engine::Vec3& position, engine::Vec3& forward) const;

  std::vector<Mark> marks;  // one per arc
  std::vector<float> peaks;
};

}  // namespace yf
