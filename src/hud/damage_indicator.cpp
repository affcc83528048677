/*
 * Keeps one mark per arc, holding the world position and game time of a hit, and redraws the arcs
 * from the marks on each update. ShowHitFrom chooses which mark to overwrite; Update turns marks
 * into alpha, icon and angle for the current view. Start sizes the marks, so a hit reported before
 * it is dropped.
 */
#include "hud/damage_indicator.h"

#include <algorithm>
#include <cmath>

#include "hud/damage_direction.h"
#include "player/custom_player.h"

namespace yf {

void DamageIndicator::Register() {
  engine::Reflect<DamageIndicator>("DamageIndicator")
      .Field("player", &DamageIndicator::player)
      .Field("arcs", &DamageIndicator::arcs)
      .Field("fadeSeconds", &DamageIndicator::fadeSeconds)
      .Field("mergeDegrees", &DamageIndicator::mergeDegrees)
      .Field("hitsShown", &DamageIndicator::hitsShown);
}

void DamageIndicator::Start() {
  if (!player) player = world().FindWithTag("Player");
  marks.assign(arcs.size(), Mark{});
  peaks.clear();
  // Read before the Update below overwrites the alphas. An empty handle still gets an entry, so
  // arcs, marks and peaks share one index.
  for (const auto& arc : arcs) peaks.push_back(arc ? arc->color.w : 1.0f);
  Update();
}

// The player's eye (the look ray's origin) when it has one, else the player's own object.
bool DamageIndicator::View(engine::Vec3& position, engine::Vec3& forward) const {
  engine::GameObject* p = player.Get();
  if (!p) return false;
  const engine::GameObject* eye = p;
  if (const auto* c = p->GetComponent<CustomPlayer>()) {
    if (const engine::GameObject* point = c->raycastPoint.Get()) eye = point;
  }
  position = eye->transform().position();
  forward = eye->transform().forward();
  return true;
}

float DamageIndicator::Fade(const Mark& m) const {
  if (fadeSeconds <= 0) return 0;
  // Linear fade: with fadeSeconds 2, a mark 0.5 s old gives 0.75.
  const double age = time().gameTime - m.at;
  return age < 0 ? 0.0f : std::clamp(float(1.0 - age / fadeSeconds), 0.0f, 1.0f);
}

void DamageIndicator::ShowHitFrom(engine::Vec3 source) {
  if (marks.empty()) return;
  ++hitsShown;
  engine::Vec3 eye{0}, forward{0, 0, 1};
  View(eye, forward);
  const DamageDirection hit = DirectionOfHit(eye, forward, source);
  // Renew a shown arc of the same bearing, else take the oldest.
  size_t slot = 0;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (Fade(marks[i]) > 0) {
      const DamageDirection shown = DirectionOfHit(eye, forward, marks[i].source);
      // The remainder takes the short way round the circle: bearings 350 and 10 differ by 340,
      // which becomes 20 and still merges at the default limit.
      const float apart = std::abs(std::remainder(shown.bearing - hit.bearing, 360.0f));
      if (shown.overhead == hit.overhead && (hit.overhead || apart <= mergeDegrees)) {
        slot = i;
        break;
      }
    }
    // Unused marks carry a time of -1e9, so they are taken before any real hit is overwritten.
    if (marks[i].at < marks[slot].at) slot = i;
  }
  marks[slot] = Mark{source, time().gameTime};
  Update();
}

void DamageIndicator::Update() {
  engine::Vec3 eye{0}, forward{0, 0, 1};
  const bool seen = View(eye, forward);
  for (size_t i = 0; i < arcs.size() && i < marks.size(); ++i) {
    engine::Image* arc = arcs[i].Get();
    if (!arc) continue;
    const float alpha = seen ? Fade(marks[i]) * peaks[i] : 0.0f;
    arc->color.w = alpha;
    if (alpha <= 0) continue;
    const DamageDirection d = DirectionOfHit(eye, forward, marks[i].source);
    arc->icon = d.overhead ? "ring" : "arc";
    arc->angle = d.bearing;
  }
}

}  // namespace yf
