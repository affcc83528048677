/*
 * Builds one BotView from the current state of the world. LookAround first reads the HUD texts,
 * dialogs and health bar by their scene paths, then stops early if there is no camera or player or
 * if time stands still. Otherwise it probes the way ahead and gathers sightings: candidates found
 * by tag or component must be active, inside the screen and the camera's depth range, and pass
 * InLineOfSight. Nothing is kept between calls.
 */
#include "bot/bot_view.h"

#include <cmath>
#include <cstdlib>

#include "combat/mine.h"
#include "combat/pickup.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "fireworks/firework.h"
#include "fireworks/firework_launcher.h"

namespace yf {

namespace {

// A missing object, a hidden one and one without a Text all give an empty string.
std::string TextAt(engine::World& world, const char* path) {
  engine::GameObject* o = world.scene().FindByPath(path);
  const auto* t = o && o->activeInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

bool Shown(engine::World& world, const char* path) {
  engine::GameObject* o = world.scene().FindByPath(path);
  return o && o->activeInHierarchy();
}

// The number after `label` in a HUD line ("Score: 30", "Laser: 12").
int NumberAfter(const std::string& text, const std::string& label, int otherwise) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return otherwise;
  const char* p = text.c_str() + at + label.size();
  char* end = nullptr;
  const long n = std::strtol(p, &end, 10);
  // strtol leaves end at p when no number follows, which tells that case apart from a real 0.
  return end == p ? otherwise : int(n);
}

// Climbs the parents from o, which counts as part of itself; null gives false.
bool PartOf(const engine::GameObject* o, const engine::GameObject& whole) {
  for (; o; o = o->parent())
    if (o == &whole) return true;
  return false;
}

// The middle of an object's body: its first collider's centre, else its position.
engine::Vec3 Middle(const engine::GameObject& o) {
  const auto* collider = o.GetComponent<engine::Collider>();
  return collider ? o.transform().TransformPoint(collider->shape().center) : o.transform().position();
}

}  // namespace

bool InLineOfSight(engine::World& world, engine::Vec3 eye, const engine::GameObject& target, engine::Vec3 point) {
  auto* physics = world.Service<engine::Physics>();
  const engine::Vec3 toPoint = point - eye;
  const float distance = glm::length(toPoint);
  // A point this close has no usable direction, and returning here keeps the division below from
  // dividing by zero.
  if (!physics || distance < 1e-3f) return true;
  // Cover must stand clearly before the point: the ground the point rests on is not cover.
  for (const engine::RaycastHit& hit : physics->RaycastAll(eye, toPoint / distance, distance)) {
    // With the point 10 away, a solid static hit at 9.9 can hide it, one at 9.97 cannot.
    if (hit.distance > distance - 0.05f || !hit.collider || hit.collider->isTrigger || hit.rigidbody) continue;
    // The target's own colliders do not block it, however deep below it they sit.
    if (PartOf(hit.object, target) || PartOf(&hit.collider->gameObject(), target)) continue;
    return false;
  }
  return true;
}

engine::Vec3 InView(const BotView& view, engine::Vec3 p) {
  // The camera's space as the screen projection uses it: depth ahead is +z.
  const engine::Vec4 v = view.viewMatrix * engine::Vec4(p, 1);
  return {v.x, v.y, v.z};
}

BotView LookAround(engine::World& world) {
  BotView view;
  const std::string over = TextAt(world, "HUD/GameOverDialog/Label");
  view.gameOver = Shown(world, "HUD/GameOverDialog");
  view.victory = view.gameOver && over.find("Victory") != std::string::npos;
  view.paused = Shown(world, "HUD/PauseMenu");
  view.score = NumberAfter(TextAt(world, "HUD/ScoreText"), "Score: ", 0);
  const std::string weaponLine = TextAt(world, "HUD/WeaponText");
  // "Laser: 12" gives the weapon "Laser" and 12 rounds; a line without ": " leaves the name empty
  // and ammo at -1.
  if (const size_t colon = weaponLine.rfind(": "); colon != std::string::npos) {
    view.weapon = weaponLine.substr(0, colon);
    view.ammo = NumberAfter(weaponLine, ": ", -1);
  }
  if (engine::GameObject* fill = world.scene().FindByPath("HUD/HealthBar/Fill"))
    view.health = std::max(0.0f, std::min(1.0f, fill->transform().localScale().x));

  engine::Camera* camera = engine::Camera::Main(world);
  engine::GameObject* player = world.FindWithTag("Player");
  // The HUD fields are already set here, so a caller can still tell game over or pause while
  // playing is false.
  if (!camera || !player || world.timeScale() == 0) return view;
  view.playing = true;
  view.eye = camera->transform().position();
  view.viewMatrix = camera->ViewMatrix();
  const engine::Vec2 screen = engine::ScreenSize(world);

  // What lies straight ahead at eye height (walls, trees), as far as the player can see it.
  if (auto* physics = world.Service<engine::Physics>()) {
    engine::Vec3 ahead = camera->transform().forward();
    ahead.y = 0;
    // Looking straight up or down leaves no level direction, so clearAhead keeps its default of
    // 1000.
    if (engine::SqrLength(ahead) > 1e-6f) {
      engine::RaycastHit hit;
      if (physics->Raycast(view.eye, engine::SafeNormalize(ahead), hit, 1000.0f)) view.clearAhead = hit.distance;
    }
  }

  const auto consider = [&](engine::GameObject& o, Sighting::Kind kind, bool rocket = false) {
    if (!o.activeInHierarchy()) return;
    const engine::Vec3 p = o.transform().position();
    const engine::Vec3 s = camera->WorldToScreenPoint(p, screen);
    // Written as one negated condition so that a NaN coordinate is rejected too.
    if (!(s.z > camera->nearClip && s.z < camera->farClip && s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y))
      return;
    const engine::Vec3 middle = Middle(o);
    // The screen test above used the object's position, but cover is judged at its middle.
    if (!InLineOfSight(world, view.eye, o, middle)) return;
    Sighting seen;
    seen.kind = kind;
    seen.position = p;
    seen.middle = middle;
    seen.rocket = rocket;
    seen.view = InView(view, p);
    seen.distance = glm::length(p - view.eye);
    seen.id = &o;
    view.seen.push_back(seen);
  };
  for (engine::GameObject* unit : world.FindAllWithTag("AIUnit")) consider(*unit, Sighting::Kind::Enemy);
  for (const auto& o : world.scene().objects()) {
    if (const Pickup* pickup = o->GetComponent<Pickup>()) {
      // Any item other than "Health" is reported as Ammo.
      consider(*o, pickup->selectedItem == "Health" ? Sighting::Kind::Health : Sighting::Kind::Ammo);
    } else if (o->GetComponent<Mine>()) {
      consider(*o, Sighting::Kind::Mine);
    } else if (const Firework* firework = o->GetComponent<Firework>()) {
      // One not yet burning; an exploder never burns, it only waits for its burst.
      if (!firework->isLaunchStarted()) consider(*o, Sighting::Kind::Firework, firework->isRocket);
    } else if (const FireworkLauncher* launcher = o->GetComponent<FireworkLauncher>()) {
      // A launcher counts only until its first launch is done.
      if (launcher->launchesDone() == 0) consider(*o, Sighting::Kind::Launcher);
    }
  }
  return view;
}

}  // namespace yf
