#pragma once
// The player bot: plays a level through the same inputs a person uses on a phone (the touch
// stick, look swipes, the on-screen "Fire", "Jump" and weapon buttons, and the buttons of the
// dialogs), from what a player sees (bot_view.h). It never moves objects or calls the game.
// Its choices (and, with a skill short of the expert's, its aim's errors) come from its own
// seeded generator, so a run repeats exactly.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bot/bot_skill.h"
#include "bot/bot_view.h"
#include "engine/core/event.h"
#include "engine/input/input_feed.h"

namespace yf {

// One round, from the level's start to its game-over dialog.
struct BotRound {
  bool victory = false;
  int score = 0;
  int kills = 0;         // rises of the HUD's score
  double gameSeconds = 0;
};

class PlayerBot {
 public:
  explicit PlayerBot(uint64_t seed, BotSkill skill = BotSkill::Expert());

  // One input step: sees, decides, and moves its fingers and presses.
  void Play(engine::World& world, engine::InputFeed& feed);

  // Whether it presses "Restart" on the game-over dialog (it plays round after round).
  void SetRestarts(bool restarts) { restarts_ = restarts; }

  // Raised as each round ends.
  engine::Event<const BotRound&> OnRound;

  const std::vector<BotRound>& rounds() const { return rounds_; }
  // What it aimed at in its last step (an object it saw; nullptr: nothing), for tests.
  const void* aimedAt() const { return aimedAt_; }
  int killsThisRound() const { return kills_; }

  static constexpr int kStickFinger = 2000;
  static constexpr int kLookFinger = 2001;

 private:
  struct Track {
    engine::Vec3 position{0};
    engine::Vec3 velocity{0};
    double seenAt = 0;
    double firstSeen = 0;  // since it came into view this time (it is forgotten 2 s out of view)
  };
  void Aim(const BotView& view, engine::World& world, engine::InputFeed& feed);
  // Turns to `point` (in the world); true when the aim is within `yawTolerance` and `pitchTolerance` degrees.
  // `aimError` (yaw, pitch degrees) is added to the error it sees: it aims that far off.
  bool TurnTo(const BotView& view, engine::Vec3 point, float yawTolerance, float pitchTolerance,
              engine::World& world, engine::InputFeed& feed, engine::Vec2 aimError = engine::Vec2(0));
  // The aim error of this moment: a new draw every skill.aimErrorSeconds; none for a true aim.
  engine::Vec2 AimError(double now);
  void Steer(engine::Vec2 stick, engine::World& world, engine::InputFeed& feed);
  void Turn(float yawDegrees, float pitchDegrees, engine::World& world, engine::InputFeed& feed);
  void Tap(engine::InputFeed& feed, const char* button);
  void PressWidget(engine::World& world, const char* path);
  void LetGo(engine::InputFeed& feed);
  float Chance() { return std::uniform_real_distribution<float>(0, 1)(random_); }

  std::mt19937_64 random_;
  BotSkill skill_;
  engine::Vec2 aimError_{0};
  double aimErrorUntil_ = -1;
  bool restarts_ = true;
  std::vector<BotRound> rounds_;
  std::map<const void*, Track> tracks_;
  std::vector<std::string> released_;  // buttons tapped in the last step, let go in this one
  bool wasOver_ = false;
  double overSince_ = 0;
  double roundStart_ = 0;
  double lastSwitch_ = -10;
  double strafeUntil_ = 0;
  float strafe_ = 1;
  double scanUntil_ = 0;
  float scanDirection_ = 1;
  int lastScore_ = 0;
  int kills_ = 0;
  engine::Vec3 lastFeet_{0};
  double stuckSince_ = -1;
  double menuSince_ = -1;
  const void* aimedAt_ = nullptr;
};

}  // namespace yf
