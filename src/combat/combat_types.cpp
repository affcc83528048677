/*
 * Ties the combat components to level data: each one is reflected under a string name with the
 * fields a scene can set, and some also with operations that can be called by name. Components
 * whose fields depend on one another get a check function, handed to Validate at the end of their
 * registration, which reports the offending field and a message through the validation context.
 * The checks only read the component and change nothing. The quoted names are what data and
 * by-name calls go by, so they have to stay as they are even if a C++ member is renamed.
 */
#include "combat/combat_types.h"

#include "combat/create_object_on_destroy.h"
#include "combat/destroy_by_time.h"
#include "combat/difficulty_gate.h"
#include "combat/destroyable.h"
#include "combat/mine.h"
#include "combat/mine_explosion.h"
#include "combat/pickup.h"
#include "combat/shot.h"
#include "combat/turntable.h"
#include "engine/data/validation.h"
#include "engine/physics/rigidbody.h"

namespace yf {
namespace {

// Level-data limits; the loader refuses a scene that breaks one.

void CheckDestroyable(const Destroyable& d, engine::ValidationContext& ctx) {
  // Fire shots ignite wherever a fire-effect location is set; blasts ignite fireable objects.
  if (!d.fireEffect && (d.isFireable || d.fireEffectLocation)) {
    ctx.Error("fireEffect", "an object that can burn needs a fire effect");
  }
  // The reverse is allowed: a location without isFireable passes, because Destroyable::HandleHit
  // lights the object for any lightFire shot once a location is set.
  if (d.isFireable && !d.fireEffectLocation) {
    ctx.Error("fireEffectLocation", "a fireable object needs a fire-effect location");
  }
  // An empty list is fine, as Die then drops nothing. Die picks an index over the whole list, so
  // an empty entry could be the one drawn and use up the object's single drop.
  for (const engine::TemplateRef& p : d.pickups) {
    if (!p) ctx.Error("pickups", "every drop candidate must be a template");
  }
  // Die copies the shot's velocity onto the spawned explosion's rigid body and silently skips this
  // when there is none, so the mistake would otherwise show only as a blast that stays put.
  if (d.adoptShotVel) {
    const engine::GameObject* blast = d.explosion.Get();
    if (!blast || !blast->GetComponent<engine::Rigidbody>()) {
      ctx.Error("explosion", "with adoptShotVel the explosion template needs a rigid body");
    }
  }
}

// A range that holds no difficulty would remove its object on every one: a slip, not a choice.
void CheckDifficultyGate(const DifficultyGate& g, engine::ValidationContext& ctx) {
  // Equal bounds pass and name a single difficulty. With a minimum of 3 and a maximum of 2 the
  // message ends "(3), got 2".
  if (g.minDifficulty > g.maxDifficulty) {
    ctx.Error("maxDifficulty", "must be at least minDifficulty (" + std::to_string(g.minDifficulty) + "), got " +
                                   std::to_string(g.maxDifficulty));
  }
}

void CheckShot(const Shot& s, engine::ValidationContext& ctx) {
  // Either flag alone is enough to require the template; a shot with neither may leave it empty.
  if ((s.destroyOnWall || s.explodeOnDestroy) && !s.shotExplosion) {
    ctx.Error("shotExplosion", "a shot that explodes on walls or on removal needs a shot explosion");
  }
}

void CheckMine(const Mine& m, engine::ValidationContext& ctx) {
  if (!m.explosion) ctx.Error("explosion", "a mine needs an explosion template");
}

void CheckPickup(const Pickup& p, engine::ValidationContext& ctx) {
  if (p.randomItems.empty()) ctx.Error("randomItems", "a pickup needs at least one item name");
}

}  // namespace

void RegisterCombatTypes() {
  // The health given here is a base value: Start adds 10 % per difficulty step, so 100 at
  // difficulty 2 becomes 120, while frozenHealth is used as given. dropProb is a percentage,
  // compared with a roll from 0 to 99. "DestroyAfterTime" must keep its name, since LightOnFire
  // schedules it through Invoke by that string.
  engine::Reflect<Destroyable>("Destroyable")
      .Field("explosion", &Destroyable::explosion)
      .Field("grenadeExplosion", &Destroyable::grenadeExplosion)
      .Field("fireEffect", &Destroyable::fireEffect)
      .Field("frozenParts", &Destroyable::frozenParts)
      .Field("pickups", &Destroyable::pickups)
      .Field("dropProb", &Destroyable::dropProb)
      .Field("health", &Destroyable::health)
      .Field("frozenHealth", &Destroyable::frozenHealth)
      .Field("score", &Destroyable::score)
      .Field("team", &Destroyable::team)
      .Field("explosionImmune", &Destroyable::explosionImmune)
      .Field("isFireable", &Destroyable::isFireable)
      .Field("displayHealthBar", &Destroyable::displayHealthBar)
      .Field("freezable", &Destroyable::freezable)
      .Field("parent", &Destroyable::parent)
      .Field("fireEffectLocation", &Destroyable::fireEffectLocation)
      .Field("bleeder", &Destroyable::bleeder)
      .Field("freezeSound", &Destroyable::freezeSound)
      .Field("hitSound", &Destroyable::hitSound)
      .Field("adoptShotVel", &Destroyable::adoptShotVel)
      .Field("displayName", &Destroyable::displayName)
      .Operation("LightOnFire", &Destroyable::LightOnFire)
      .Operation("ShowHealth", &Destroyable::ShowHealth)
      .Operation("DestroyAfterTime", &Destroyable::DestroyAfterTime)
      .Validate(CheckDestroyable);

  // No check is needed for an empty createObject: OnDestroy then leaves nothing behind.
  // Destroyable also sets noSpawn and frozen during play, on a kill and on freezing.
  engine::Reflect<CreateObjectOnDestroy>("CreateObjectOnDestroy")
      .Field("createObject", &CreateObjectOnDestroy::createObject)
      .Field("destroyTime", &CreateObjectOnDestroy::destroyTime)
      .Field("noSpawn", &CreateObjectOnDestroy::noSpawn)
      .Field("frozen", &CreateObjectOnDestroy::frozen);

  engine::Reflect<DifficultyGate>("DifficultyGate")
      .Field("minDifficulty", &DifficultyGate::minDifficulty)
      .Field("maxDifficulty", &DifficultyGate::maxDifficulty)
      .Validate(CheckDifficultyGate);

  engine::Reflect<DestroyByTime>("DestroyByTime").Field("destroyTime", &DestroyByTime::destroyTime);

  engine::Reflect<Turntable>("Turntable").Field("degreesPerSecond", &Turntable::degreesPerSecond);

  engine::Reflect<Shot>("Shot")
      .Field("shotSpeed", &Shot::shotSpeed)
      .Field("damage", &Shot::damage)
      .Field("shotTeam", &Shot::shotTeam)
      .Field("shotExplosion", &Shot::shotExplosion)
      .Field("destroyByTime", &Shot::destroyByTime)
      .Field("destroyTime", &Shot::destroyTime)
      .Field("destroyOnWall", &Shot::destroyOnWall)
      .Field("explodeOnDestroy", &Shot::explodeOnDestroy)
      .Field("lightFire", &Shot::lightFire)
      .Field("isGrenade", &Shot::isGrenade)
      .Field("parent", &Shot::parent)
      .Validate(CheckShot);

  engine::Reflect<Mine>("Mine")
      .Field("explosion", &Mine::explosion)
      .Field("parent", &Mine::parent)
      .Field("fuse", &Mine::fuse)
      .Operation("Detonate", &Mine::Detonate)
      .Validate(CheckMine);

  engine::Reflect<MineExplosion>("MineExplosion")
      .Field("parent", &MineExplosion::parent)
      .Field("damage", &MineExplosion::damage)
      .Field("size", &MineExplosion::size)
      .Field("isEvil", &MineExplosion::isEvil)
      .Field("isGrenadeExplosion", &MineExplosion::isGrenadeExplosion);

  engine::Reflect<Pickup>("Pickup")
      .Field("randomItems", &Pickup::randomItems)
      .Field("selectedItem", &Pickup::selectedItem)
      .Validate(CheckPickup);
}

}  // namespace yf
