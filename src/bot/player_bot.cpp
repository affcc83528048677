#include "bot/player_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/virtual_input.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "settings/game_settings.h"

namespace yf {

namespace {

constexpr float kStickReach = 100;      // pixels: past the stick's range, so a push is a full one
constexpr float kLowHealth = 0.35f;
constexpr float kMineKeepOff = 5;
// The gun is held at the lower right: its rounds leave this far right of and under the eye (in
// the view's space) and fly parallel to the view, so the view aims that far left of and above
// what is to be hit.
const engine::Vec3 kMuzzleOffset(0.3f, -0.28f, 0);
// A firework's burst hurts what stands within 4 of it: an enemy this near is caught.
constexpr float kBlastReach = 4;
// It lights a firework from no nearer than this (out of the burst), and walks up to this far.
constexpr float kFireworkNearest = 9;
constexpr float kFireworkFarthest = 24;

float Degrees(float radians) { return radians * 57.29578f; }

// The rounds of a projectile weapon fly this fast (units a second); hit-scan weapons need no lead.
float ShotSpeed(const std::string& weapon) {
  if (weapon == "Freeze Gun" || weapon == "Laser") return 0;
  if (weapon == "Ice Rocket") return 20;
  return 30;
}

// Only a round that flies lights a firework: a beam or a hit-scan shot does not.
bool LightsFireworks(const std::string& weapon) { return ShotSpeed(weapon) > 0; }

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The firework or launcher in view worth lighting: the one with the most enemies in view within
// its burst, the nearest of those. Rockets burst high in the air and hurt nothing on the
// ground, so they are left to the others they stand with.
const Sighting* FireworkToLight(const BotView& view) {
  const Sighting* best = nullptr;
  int bestCount = 0;
  for (const Sighting& f : view.seen) {
    if (f.kind != Sighting::Kind::Firework && f.kind != Sighting::Kind::Launcher) continue;
    if (f.rocket) continue;
    int near = 0;
    for (const Sighting& e : view.seen)
      if (e.kind == Sighting::Kind::Enemy && FlatDistance(e.position, f.position) < kBlastReach) ++near;
    if (near > bestCount || (near > 0 && near == bestCount && f.distance < best->distance)) {
      best = &f;
      bestCount = near;
    }
  }
  return best;
}

}  // namespace

PlayerBot::PlayerBot(uint64_t seed, BotSkill skill) : random_(seed * 0x9E3779B97F4A7C15ull + 1), skill_(skill) {}

engine::Vec2 PlayerBot::AimError(double now) {
  if (!(skill_.aimErrorDegrees > 0)) return engine::Vec2(0);  // a true aim draws nothing
  if (now > aimErrorUntil_) {
    std::normal_distribution<float> spread(0, skill_.aimErrorDegrees);
    aimError_.x = spread(random_);
    aimError_.y = spread(random_);
    aimErrorUntil_ = now + skill_.aimErrorSeconds;
  }
  return aimError_;
}

void PlayerBot::Tap(engine::InputFeed& feed, const char* button) {
  feed.virtualInput().SetButton(button, true);
  released_.emplace_back(button);
}

void PlayerBot::PressWidget(engine::World& world, const char* path) {
  engine::GameObject* o = world.scene().FindByPath(path);
  if (auto* button = o && o->activeInHierarchy() ? o->GetComponent<engine::Button>() : nullptr) button->Click();
}

void PlayerBot::LetGo(engine::InputFeed& feed) {
  feed.virtualInput().SetButton("Fire", false);
  if (feed.TouchIsDown(kStickFinger)) feed.TouchUp(kStickFinger);
  if (feed.TouchIsDown(kLookFinger)) feed.TouchUp(kLookFinger);
}

void PlayerBot::Play(engine::World& world, engine::InputFeed& feed) {
  for (const auto& b : released_) feed.virtualInput().SetButton(b, false);
  released_.clear();
  const BotView view = LookAround(world);
  const double now = world.time().realTime;

  if (view.gameOver) {
    if (!wasOver_) {
      rounds_.push_back({view.victory, view.score, kills_, world.time().gameTime - roundStart_});
      OnRound.Raise(rounds_.back());
      wasOver_ = true;
      overSince_ = now;
      LetGo(feed);
    }
    // A moment to read the dialog, then the next round (and another moment before pressing
    // again, while the level reloads).
    if (restarts_ && now - overSince_ > 1.0) {
      PressWidget(world, "HUD/GameOverDialog/Restart");
      overSince_ = now;
    }
    return;
  }
  if (wasOver_ || view.score < lastScore_) {  // a new round began
    wasOver_ = false;
    roundStart_ = world.time().gameTime;
    kills_ = 0;
    lastScore_ = 0;
    tracks_.clear();
  }
  if (view.paused) {
    PressWidget(world, "HUD/PauseMenu/Resume");
    return;
  }
  if (!view.playing) {
    LetGo(feed);
    // On the main menu: a moment to look, then the level button.
    if (engine::GameObject* play = world.scene().FindByPath("Menu/MainPanel/SnowArena"); play && play->activeInHierarchy()) {
      if (menuSince_ < 0) menuSince_ = now;
      if (now - menuSince_ > 1.0) {
        PressWidget(world, "Menu/MainPanel/SnowArena");
        menuSince_ = -1;
      }
    }
    return;
  }
  if (view.score > lastScore_) ++kills_;
  lastScore_ = view.score;
  Aim(view, world, feed);
}

void PlayerBot::Turn(float yaw, float pitch, engine::World& world, engine::InputFeed& feed) {
  const float dt = world.time().deltaTime;
  if (!(dt > 0)) return;
  const float most = skill_.maxTurnPerSecond * dt;
  yaw = std::clamp(yaw, -most, most);
  pitch = std::clamp(pitch, -most, most);
  // A swipe of d pixels turns the view by d × sensitivity × 12 × the frame's delta degrees.
  const float sense = std::max(0.01f, Stored(world, kLookSenseSetting));
  const float perPixel = sense * 12 * dt;
  const engine::Vec2 screen = engine::ScreenSize(world);
  feed.TouchSwipe(kLookFinger, engine::Vec2(screen.x * 0.75f, screen.y * 0.5f),
                  engine::Vec2(yaw / perPixel, pitch / perPixel));
}

void PlayerBot::Steer(engine::Vec2 stick, engine::World& world, engine::InputFeed& feed) {
  const engine::Vec2 screen = engine::ScreenSize(world);
  const engine::Vec2 centre(screen.x / 6, screen.y / 2);
  // The stick takes a new finger's first point as its centre: land there, then push.
  if (!feed.TouchIsDown(kStickFinger)) feed.TouchDown(kStickFinger, centre);
  else feed.TouchMove(kStickFinger, centre + stick * kStickReach);
}

bool PlayerBot::TurnTo(const BotView& view, engine::Vec3 point, float yawTolerance, float pitchTolerance,
                       engine::World& world, engine::InputFeed& feed, engine::Vec2 aimError) {
  const engine::Vec3 offset = engine::Vec3(glm::inverse(view.viewMatrix) * engine::Vec4(kMuzzleOffset, 0));
  const engine::Vec3 v = InView(view, point - offset);
  const float yawErr = Degrees(std::atan2(v.x, v.z)) + aimError.x;
  const float pitchErr = Degrees(std::atan2(v.y, std::hypot(v.x, v.z))) + aimError.y;
  Turn(yawErr * 0.5f, pitchErr * 0.5f, world, feed);
  return std::abs(yawErr) < yawTolerance && std::abs(pitchErr) < pitchTolerance;
}

void PlayerBot::Aim(const BotView& view, engine::World& world, engine::InputFeed& feed) {
  const double now = world.time().gameTime;
  const float dt = std::max(1e-4f, world.time().deltaTime);

  // Follow what moves, to lead it.
  const Sighting* enemy = nullptr;
  const Sighting* health = nullptr;
  const Sighting* mine = nullptr;
  for (const Sighting& s : view.seen) {
    if (s.kind == Sighting::Kind::Enemy) {
      auto [it, fresh] = tracks_.try_emplace(s.id, Track{s.position, engine::Vec3(0), now, now});
      Track& t = it->second;
      if (!fresh && now > t.seenAt) {
        const engine::Vec3 v = (s.position - t.position) / float(now - t.seenAt);
        t.velocity = t.velocity * 0.7f + v * 0.3f;
      }
      t.position = s.position;
      t.seenAt = now;
      // One just come into view is not reacted to yet (the expert reacts at once).
      const bool noticed = now - t.firstSeen >= skill_.reactionSeconds;
      if (noticed && (!enemy || s.distance < enemy->distance)) enemy = &s;
    } else if (s.kind == Sighting::Kind::Health) {
      if (!health || s.distance < health->distance) health = &s;
    } else if (s.kind == Sighting::Kind::Mine && s.view.z > 0 && s.distance < kMineKeepOff) {
      if (!mine || s.distance < mine->distance) mine = &s;
    }
  }
  std::erase_if(tracks_, [now](const auto& t) { return now - t.second.seenAt > 2.0; });

  // A weapon out of rounds: the weapon button, now and then until one with rounds comes.
  if (view.ammo == 0 && now - lastSwitch_ > 0.5) {
    Tap(feed, "SwitchWeapon");
    lastSwitch_ = now;
  }
  if (now > strafeUntil_) {
    strafe_ = Chance() < 0.5f ? -1.0f : 1.0f;
    strafeUntil_ = now + 1.5 + 1.5 * Chance();
  }

  engine::Vec2 stick(0, 0);
  bool fire = false;
  aimedAt_ = nullptr;
  // The view's pitch, to come back to the horizon when nothing is to be aimed at.
  const engine::Vec3 ahead = engine::Vec3(glm::inverse(view.viewMatrix) * engine::Vec4(0, 0, 1, 0));
  const float pitchNow = Degrees(std::asin(std::clamp(ahead.y, -1.0f, 1.0f)));
  if (health && view.health < kLowHealth) {
    // Low: to the health pickup, whatever else is there.
    aimedAt_ = health->id;
    Turn(Degrees(std::atan2(health->view.x, health->view.z)) * 0.5f, -pitchNow * 0.2f, world, feed);
    stick = engine::Vec2(0, 1);
  } else if (const Sighting* firework = FireworkToLight(view)) {
    // Enemies beside a firework: light it with a round that flies, from out of its burst.
    aimedAt_ = firework->id;
    if (!LightsFireworks(view.weapon) && now - lastSwitch_ > 0.5) {
      Tap(feed, "SwitchWeapon");
      lastSwitch_ = now;
    }
    const bool aimed = TurnTo(view, firework->middle, 1.5f, 1.5f, world, feed);
    fire = aimed && LightsFireworks(view.weapon) && view.ammo != 0 && firework->distance <= kFireworkFarthest + 6;
    const float forward =
        firework->distance > kFireworkFarthest ? 1.0f : firework->distance < kFireworkNearest ? -1.0f : 0.0f;
    stick = engine::Vec2(0, forward);
  } else if (enemy) {
    aimedAt_ = enemy->id;
    const Track& t = tracks_[enemy->id];
    const float speed = skill_.leadsTargets ? ShotSpeed(view.weapon) : 0;
    const engine::Vec3 lead = speed > 0 ? t.velocity * (enemy->distance / speed) : engine::Vec3(0);
    fire = TurnTo(view, enemy->middle + lead, 5, 6, world, feed, AimError(now)) && enemy->distance < 70 &&
           view.ammo != 0;
    const float forward = enemy->distance > 16 ? 1.0f : enemy->distance < 7 ? -0.7f : 0.0f;
    stick = engine::Vec2(strafe_ * 0.6f, forward);
  } else {
    // Nothing in view: look around, and walk where the way is clear.
    if (now > scanUntil_) {
      scanDirection_ = Chance() < 0.5f ? -1.0f : 1.0f;
      scanUntil_ = now + 2 + 2 * Chance();
    }
    const bool clear = view.clearAhead > 4;
    Turn(scanDirection_ * (clear ? 60.0f : 150.0f) * dt, -pitchNow * 0.2f, world, feed);
    stick = engine::Vec2(0, clear ? 1.0f : 0.0f);
  }
  if (mine) stick = engine::Vec2(mine->view.x > 0 ? -1.0f : 1.0f, -0.5f);  // step aside and back

  // Walking but not moving: a jump, and another way.
  if (glm::length(stick) > 0.5f) {
    if (glm::length(view.eye - lastFeet_) > 1.0f * dt) {  // slower than a unit a second
      stuckSince_ = -1;
    } else if (stuckSince_ < 0) {
      stuckSince_ = now;
    } else if (now - stuckSince_ > 1.0) {
      Tap(feed, "Jump");
      scanDirection_ = -scanDirection_;
      strafe_ = -strafe_;
      stuckSince_ = -1;
    }
  }
  lastFeet_ = view.eye;
  feed.virtualInput().SetButton("Fire", fire);
  Steer(stick, world, feed);
}

}  // namespace yf
