#pragma once
// What the player bot sees, as a player would: the objects in view of the camera and not hidden
// behind cover (enemies, pickups and their items, mines, fireworks and launchers not yet lit),
// the HUD's health bar, weapon line and score, and which dialog is on screen. Nothing else of
// the game is read.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace yf {

struct Sighting {
  enum class Kind { Enemy, Health, Ammo, Mine, Firework, Launcher };
  Kind kind = Kind::Enemy;
  engine::Vec3 position{0};
  engine::Vec3 middle{0};  // the middle of its body (its collider's centre), where a shot goes
  engine::Vec3 view{0};    // in camera space: x right, y up, z ahead
  float distance = 0;
  bool rocket = false;  // a firework that flies up before it bursts
  const void* id = nullptr;  // which object, to follow it from frame to frame (never dereferenced)
};

struct BotView {
  bool playing = false;  // a level with a player and a camera is on screen and time runs
  engine::Vec3 eye{0};
  engine::Mat4 viewMatrix{1};
  float clearAhead = 1000;  // how far the view straight ahead (level) is clear
  std::vector<Sighting> seen;
  float health = 1;  // the HUD bar's fill, 0..1
  std::string weapon;
  int ammo = -1;     // the weapon line's rounds; -1 : not shown
  int score = 0;
  bool gameOver = false;
  bool victory = false;
  bool paused = false;  // the pause menu is on screen
};

BotView LookAround(engine::World& world);

// Whether the line from `eye` to `point` on `target` is clear of cover: static, solid colliders
// (walls, trees, rocks, buildings) that are not part of the target. Moving bodies (units, shots
// in flight, fireworks) and triggers do not hide what is behind them.
bool InLineOfSight(engine::World& world, engine::Vec3 eye, const engine::GameObject& target, engine::Vec3 point);

// A point in the camera space of `view` (x right, y up, z ahead).
engine::Vec3 InView(const BotView& view, engine::Vec3 worldPoint);

}  // namespace yf
