#include "enemies/enemies_types.h"

#include "combat/shot.h"
#include "enemies/ai_unit.h"
#include "enemies/unit_generator.h"
#include "engine/data/validation.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"

namespace yf {
namespace {

// Level-data limits; the loader refuses a scene that breaks one. Every unit a generator makes
// must be counted against the enemy cap and by the victory check, so it carries the tag.
void CheckUnitGenerator(const UnitGenerator& g, engine::ValidationContext& ctx) {
  // Reports each bad entry instead of stopping at the first. An empty list passes; such a
  // generator runs its cycle but makes nothing.
  for (const engine::TemplateRef& unit : g.unitsToMake) {
    const engine::GameObject* t = unit.Get();
    if (!t) {
      ctx.Error("unitsToMake", "every unit to make must be a template");
    } else if (!t->CompareTag("AIUnit")) {
      ctx.Error("unitsToMake", "unit template '" + t->name + "' must be tagged \"AIUnit\"");
    }
  }
}

// A unit's attack check repeats every rateOfFire seconds: at 0 or less it would attack once for
// the whole level, so the level is refused instead. The bound above keeps it a finite time.
constexpr float kLongestRateOfFire = 1e6f;

void CheckAIUnit(const AIUnit& u, engine::ValidationContext& ctx) {
  engine::CheckPositive(ctx, "rateOfFire", u.rateOfFire, kLongestRateOfFire);
  if (u.physicalAttack || u.firePoints.empty()) return;
  const engine::GameObject* projectile = u.primaryWeapon.Get();
  if (!projectile) {
    ctx.Error("primaryWeapon", "a unit with fire points needs a projectile template");
  } else if (!projectile->GetComponent<Shot>() || !projectile->GetComponent<engine::Rigidbody>()) {
    ctx.Error("primaryWeapon", "the projectile template needs a Shot and a Rigidbody");
  }
}

}  // namespace

void RegisterEnemiesTypes() {
  engine::Reflect<AIUnit>("AIUnit")
      .Field("centralRotator", &AIUnit::centralRotator)
      .Field("firePoints", &AIUnit::firePoints)
      .Field("activateObjects", &AIUnit::activateObjects)
      .Field("primaryWeapon", &AIUnit::primaryWeapon)
      .Field("speed", &AIUnit::speed)
      .Field("acceleration", &AIUnit::acceleration)
      .Field("rotationSpeed", &AIUnit::rotationSpeed)
      .Field("standoffDistance", &AIUnit::standoffDistance)
      .Field("firingRange", &AIUnit::firingRange)
      .Field("rateOfFire", &AIUnit::rateOfFire)
      .Field("animator", &AIUnit::animator)
      .Field("nonSeekDistance", &AIUnit::nonSeekDistance)
      .Field("physicalAttack", &AIUnit::physicalAttack)
      .Field("proximityDist", &AIUnit::proximityDist)
      .Field("gaurdProbability", &AIUnit::gaurdProbability)
      .Field("gaurdMode", &AIUnit::gaurdMode)
      .Operation("WakeUp", &AIUnit::WakeUp)
      .Operation("ClearRandomMove", &AIUnit::ClearRandomMove)
      .Operation("Freeze", &AIUnit::Freeze)
      .Operation("HandleFiring", &AIUnit::HandleFiring)
      .Operation("StopAttack", &AIUnit::StopAttack)
      .Validate(CheckAIUnit);
  // Run-time state such as the phase and the next phase time is left out, since Start and the
  // cycle set it.
  engine::Reflect<UnitGenerator>("UnitGenerator")
      .Field("unitsToMake", &UnitGenerator::unitsToMake)
      .Field("activateObjects", &UnitGenerator::activateObjects)
      .Field("dropPosition", &UnitGenerator::dropPosition)
      .Operation("Freeze", &UnitGenerator::Freeze)
      .Validate(CheckUnitGenerator);
}

}  // namespace yf
