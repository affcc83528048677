// The attack check of an enemy unit: waking a guard, the close-combat strike and led projectiles.
#include "combat/shot.h"
#include "enemies/ai_unit.h"
#include "enemies/helper.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "player/custom_player.h"

namespace yf {
namespace {

// Enemy projectiles fly for this team, whatever their template says.
constexpr int kEnemyTeam = 2;

}  // namespace

void AIUnit::HandleFiring() {
  if (frozen || !target) return;
  const float d = DistanceToTarget();
  if (gaurdMode) {
    if (d < proximityDist) WakeUp();
    return;
  }
  if (d >= firingRange) return;
  if (physicalAttack) {
    Strike();
  } else {
    FireProjectile();
  }
}

void AIUnit::Strike() {
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Attack", true);
    if (engine::AudioSource* sound = audio.Get()) sound->Play();
    if (engine::NavAgent* walker = agent.Get()) walker->SetDestination(transform().position());
    Invoke("StopAttack", kStrikeSeconds);
  }
  // The strike lands whether or not anything shows it.
  if (CustomPlayer* player = targetPlayer.Get()) player->TakeDamageFrom(kStrikeDamage, transform().position());
}

void AIUnit::FireProjectile() {
  if (firePointIndex >= int(firePoints.size())) firePointIndex = 0;
  if (firePoints.empty()) return;
  engine::GameObject* muzzle = firePoints[firePointIndex].Get();
  if (!muzzle) {
    // A shot-off muzzle is dropped at its turn; this turn fires nothing.
    firePoints.erase(firePoints.begin() + firePointIndex);
    return;
  }
  const engine::GameObject* projectile = primaryWeapon.Get();
  const Shot* shotTemplate = projectile ? projectile->GetComponent<Shot>() : nullptr;
  if (!shotTemplate) return;
  const float shotSpeed = shotTemplate->shotSpeed;

  engine::Transform& t = muzzle->transform();
  const engine::Vec3 from = t.position();
  const engine::Vec3 aim =
      Helper::FirstOrderIntercept(from, MyVelocity(), shotSpeed, target->transform().position(), TargetVelocity());
  if (aim != from) t.SetRotation(engine::LookRotation(aim - from, engine::kUp));
  const engine::Quat rotation = t.rotation();

  if (engine::GameObject* copy = scene().Instantiate(*projectile, from, rotation)) {
    if (auto* shot = copy->GetComponent<Shot>()) shot->shotTeam = kEnemyTeam;
    if (auto* b = copy->GetComponent<engine::Rigidbody>()) b->SetVelocity(engine::Forward(rotation) * shotSpeed);
  }
  ++firePointIndex;
  if (firePointIndex >= int(firePoints.size())) firePointIndex = 0;
}

void AIUnit::StopAttack() {
  if (engine::Animator* a = animator.Get()) a->SetBool("Attack", false);
}

}  // namespace yf
