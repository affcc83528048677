/*
 * Makes fireworks and their launchers available to level data and attaches a check to each type.
 * The checks demand what the run-time code relies on, such as explosion templates, launch points
 * and sounds, so a faulty scene is reported at loading instead of misbehaving when something is
 * lit.
 */
#include "fireworks/fireworks_types.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/data/validation.h"
#include "fireworks/firework.h"
#include "fireworks/firework_launcher.h"
#include "fireworks/named_children.h"

namespace yf {
namespace {

// Level-data limits; the loader refuses a scene that breaks one.

void CheckFirework(const Firework& f, engine::ValidationContext& ctx) {
  if (!f.explosion) ctx.Error("explosion", "a firework needs an explosion template");
  // The kind that ignition picks: rockets go first, and only spinners and fountains must sound.
  if (f.isRocket || ctx.object().GetComponent<engine::AudioSource>()) return;
  // Follows the order in IgniteFuse: a spinner that is also an exploder still needs sound, while
  // an exploder that is also a fountain ignites as an exploder and does not.
  if (f.isSpinner) {
    ctx.Error("isSpinner", "a spinner needs an audio source on its object");
  } else if (!f.isExploder && f.isFountain) {
    ctx.Error("isFountain", "a fountain needs an audio source on its object");
  }
}

// Reports every problem it finds instead of stopping at the first.
void CheckLauncher(const FireworkLauncher& l, engine::ValidationContext& ctx) {
  bool hasPoint = false;
  // The same test on direct children as FireworkLauncher::FindParts; the two must agree, or a
  // launcher could load without a usable point.
  for (const engine::GameObject* child : ctx.object().children()) hasPoint |= NameContains(*child, "Launcher");
  if (!hasPoint) ctx.Error("", "a launcher needs a child whose name contains \"Launcher\" (a launch point)");
  if (l.fireworks.empty()) ctx.Error("fireworks", "a launcher needs at least one firework template");
  for (size_t i = 0; i < l.fireworks.size(); ++i) {
    const engine::GameObject* t = l.fireworks[i].Get();
    // The Firework must sit on the template's own object, because the launcher looks there on the
    // copy to light it.
    if (!t || !t->GetComponent<Firework>()) {
      ctx.Error("fireworks[" + std::to_string(i) + "]", "every template a launcher fires must carry a Firework");
    }
  }
  if (!l.finalExplosion) ctx.Error("finalExplosion", "a launcher needs a final explosion template");
}

}  // namespace

// Several operation names here are also the strings the two components pass to Invoke for their
// delayed steps, so keep both spellings the same.
void RegisterFireworksTypes() {
  engine::Reflect<Firework>("Firework")
      .Field("isRocket", &Firework::isRocket)
      .Field("detonationTimeMin", &Firework::detonationTimeMin)
      .Field("detonationTimeMax", &Firework::detonationTimeMax)
      .Field("isSpinner", &Firework::isSpinner)
      .Field("isExploder", &Firework::isExploder)
      .Field("isFountain", &Firework::isFountain)
      .Field("health", &Firework::health)
      .Field("explosion", &Firework::explosion)
      .Field("launchEffect", &Firework::launchEffect)
      .Operation("IgniteFuse", &Firework::IgniteFuse)
      .Operation("Launch", &Firework::Launch)
      .Operation("Detonate", &Firework::Detonate)
      .Operation("SpinnerSpeedCurve", &Firework::SpinnerSpeedCurve)
      .Validate(CheckFirework);

  // numShots needs no check: launches are counted after firing, so 0 still fires once before the
  // final explosion.
  engine::Reflect<FireworkLauncher>("FireworkLauncher")
      .Field("finalExplosion", &FireworkLauncher::finalExplosion)
      .Field("fireworks", &FireworkLauncher::fireworks)
      .Field("numShots", &FireworkLauncher::numShots)
      .Operation("IgniteFuse", &FireworkLauncher::IgniteFuse)
      .Operation("LaunchFirework", &FireworkLauncher::LaunchFirework)
      .Validate(CheckLauncher);
}

}  // namespace yf
