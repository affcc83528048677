// What the player bot sees and what it aims at, in a small yard built in code: the player's eye
// at the middle looking north, units, cover and fireworks placed around it. The bot plays
// through a feed of its own, read back here as its look swipe and its "Fire" button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bot/bot_skill.h"
#include "bot/bot_view.h"
#include "bot/player_bot.h"
#include "combat/mine.h"
#include "engine/input/input_devices.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "fireworks/firework.h"
#include "fireworks/firework_launcher.h"
#include "support/world_fixture.h"

namespace {

class PlayerBotTest : public yftest::WorldFixture {
 protected:
  PlayerBotTest() {
    world.AddService(std::make_unique<engine::Physics>());
    world.AddService(std::make_unique<engine::Screen>(1280, 720));
    engine::GameObject* player = Create("Player");
    player->tag = "Player";
    player->transform().SetPosition({0, 1, 0});
    engine::GameObject* eye = Create("Eye", player);
    eye->transform().SetLocalPosition({0, 0.7f, 0});
    eye->AddComponent<engine::Camera>();
    Create("Floor")->AddComponent<engine::BoxCollider>()->size = {80, 0.2f, 80};
  }

  // A unit standing at `at`: a capsule body that moves (so it never counts as cover).
  engine::GameObject* Unit(const char* name, engine::Vec3 at) {
    engine::GameObject* o = Create(name);
    o->tag = "AIUnit";
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<engine::CapsuleCollider>();
    body->center = {0, 0.8f, 0};
    body->height = 1.6f;
    body->radius = 0.4f;
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;
    return o;
  }
  // A static box: cover, unless made a trigger or given a body.
  engine::GameObject* Box(const char* name, engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  engine::GameObject* MakeFirework(const char* name, engine::Vec3 at, bool rocket = false) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(at);
    auto* f = o->AddComponent<yf::Firework>();
    f->isRocket = rocket;
    f->isExploder = !rocket;
    o->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;
    return o;
  }

  bool Sees(const yf::BotView& view, const engine::GameObject* o) {
    return std::any_of(view.seen.begin(), view.seen.end(), [o](const yf::Sighting& s) { return s.id == o; });
  }
  // One step of the bot after a frame of the world (its colliders in place, a frame's delta).
  const void* AimOfOneStep(yf::PlayerBot& bot) {
    Step(1);
    bot.Play(world, feed);
    devices.BeginFrame();
    return bot.aimedAt();
  }
  // The look finger's swipe of the last step: positive x turns right.
  float LookSwipeX() {
    for (const engine::Touch& t : devices.touches())
      if (t.fingerId == yf::PlayerBot::kLookFinger) return t.deltaPosition.x;
    return 0;
  }
  // The stick's push of the last step across, -1 (left) to 1 (right): the stick finger's
  // distance from where it landed, a sixth of the way across the screen.
  float StickX() {
    for (const engine::Touch& t : devices.touches())
      if (t.fingerId == yf::PlayerBot::kStickFinger) return (t.position.x - 1280.0f / 6) / 100;
    return 0;
  }
  // Where the look finger lies, in pixels across the 1280-pixel screen (-1 when it is up).
  float LookFingerAt() {
    for (const engine::Touch& t : devices.touches())
      if (t.fingerId == yf::PlayerBot::kLookFinger) return t.position.x;
    return -1;
  }

  engine::InputDevices devices;
  engine::VirtualInput virtualInput;
  engine::InputFeed feed{devices, virtualInput};
};

// The HUD lines the bot reads, as the level names them.
struct HudLines {
  engine::GameObject* dialog;
  engine::Text* label;
  engine::Text* score;
  engine::Text* weapon;
};

class PlayerBotHudTest : public PlayerBotTest {
 protected:
  PlayerBotHudTest() {
    engine::GameObject* hud = Create("HUD");
    auto text = [&](const char* name, engine::GameObject* parent) {
      return Create(name, parent)->AddComponent<engine::Text>();
    };
    lines.dialog = Create("GameOverDialog", hud);
    lines.label = text("Label", lines.dialog);
    lines.score = text("ScoreText", hud);
    lines.weapon = text("WeaponText", hud);
    lines.dialog->SetActive(false);
    lines.score->text = "Score: 15";
    lines.weapon->text = "Ornament Gun: 30";
  }
  // Plays `seconds` of frames; returns how many of them had `button` down.
  int FramesDown(yf::PlayerBot& bot, double seconds, const char* button) {
    int down = 0;
    for (int i = 0; i < int(std::lround(seconds / kFrameDelta)); ++i) {
      AimOfOneStep(bot);
      down += virtualInput.GetButton(button) ? 1 : 0;
    }
    return down;
  }
  HudLines lines{};
};

// The bot reads the round's end, its score and its gun off the HUD as a player does: a victory
// only when the shown game-over dialog says so, the gun's name before its rounds.
TEST_F(PlayerBotHudTest, ReadsTheRoundsEndTheScoreAndTheGunOffTheHud) {
  const struct {
    bool shown;
    const char* label;
    bool gameOver, victory;
  } rows[] = {{false, "", false, false}, {true, "Victory!", true, true}, {true, "Defeat!", true, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    lines.dialog->SetActive(r.shown);
    lines.label->text = r.label;
    const yf::BotView view = yf::LookAround(world);
    EXPECT_EQ(view.gameOver, r.gameOver);
    EXPECT_EQ(view.victory, r.victory);
    EXPECT_EQ(view.score, 15);
    EXPECT_EQ(view.weapon, "Ornament Gun");
    EXPECT_EQ(view.ammo, 30);
  }
}

// Out of rounds, it taps the weapon button (one frame down) every half second until a gun with
// rounds comes up; with rounds it leaves the button alone.
TEST_F(PlayerBotHudTest, OutOfRoundsItTapsTheWeaponButtonEveryHalfSecond) {
  yf::PlayerBot bot(1);
  EXPECT_EQ(FramesDown(bot, 1.0, "SwitchWeapon"), 0);
  lines.weapon->text = "Ornament Gun: 0";
  EXPECT_EQ(FramesDown(bot, 1.0, "SwitchWeapon"), 2);
}

// Walking with nothing in view but never getting anywhere (here the player cannot move at all),
// it jumps once each second it stays stuck, not every frame after the first second.
TEST_F(PlayerBotHudTest, WalkingButStuckItJumpsOnceASecond) {
  yf::PlayerBot bot(1);
  EXPECT_EQ(FramesDown(bot, 3.0, "Jump"), 2);
}

// Each game over is one round, however long the dialog shows, timed from its own start.
TEST_F(PlayerBotHudTest, EachGameOverIsOneRoundTimedFromItsStart) {
  yf::PlayerBot bot(1);
  FramesDown(bot, 1.0, "Fire");
  lines.dialog->SetActive(true);
  lines.label->text = "Defeat!";
  FramesDown(bot, 0.5, "Fire");
  ASSERT_EQ(bot.rounds().size(), 1u);
  EXPECT_FALSE(bot.rounds()[0].victory);
  EXPECT_EQ(bot.rounds()[0].score, 15);
  EXPECT_NEAR(bot.rounds()[0].gameSeconds, 1.0, 2 * kFrameDelta);

  lines.dialog->SetActive(false);
  lines.score->text = "Score: 0";
  FramesDown(bot, 2.0, "Fire");
  lines.dialog->SetActive(true);
  lines.label->text = "Victory!";
  FramesDown(bot, 0.5, "Fire");
  ASSERT_EQ(bot.rounds().size(), 2u);
  EXPECT_TRUE(bot.rounds()[1].victory);
  EXPECT_NEAR(bot.rounds()[1].gameSeconds, 2.0, 2 * kFrameDelta);
}

// A mine close ahead: it steps aside and back. A firework as close is no mine to it.
TEST_F(PlayerBotTest, StepsAsideFromAMineCloseAheadButNotFromAFirework) {
  for (const bool isMine : {true, false}) {
    SCOPED_TRACE(isMine);
    engine::GameObject* o = nullptr;
    if (isMine) {
      o = Create("Mine");
      o->transform().SetPosition({0, 0.3f, 3});
      o->AddComponent<yf::Mine>();
    } else {
      o = MakeFirework("Rocket", {0, 0.3f, 3});
    }
    yf::PlayerBot bot(1);
    for (int i = 0; i < 5; ++i) AimOfOneStep(bot);
    EXPECT_NEAR(std::abs(StickX()), isMine ? 1.0f : 0.0f, 0.05f);
    world.Destroy(o);
    Step(1);
  }
}

// Cover hides what stands behind it; a moving body or a trigger on the line does not.
TEST_F(PlayerBotTest, SeesOnlyWhatNoCoverHides) {
  struct Case {
    const char* between;  // what stands on the line to the unit ahead
    bool seen;
  };
  for (const Case c : {Case{"wall", false}, Case{"trigger", true}, Case{"moving body", true}, Case{"nothing", true}}) {
    SCOPED_TRACE(c.between);
    engine::GameObject* ahead = Unit("Ahead", {0, 0, 12});
    engine::GameObject* cover = nullptr;
    if (std::string(c.between) != "nothing") {
      cover = Box("Cover", {0, 1.5f, 6}, {4, 3, 0.5f});
      if (std::string(c.between) == "trigger") cover->GetComponent<engine::BoxCollider>()->isTrigger = true;
      if (std::string(c.between) == "moving body") cover->AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    Step(1);
    EXPECT_EQ(Sees(yf::LookAround(world), ahead), c.seen);
    world.Destroy(ahead);
    if (cover) world.Destroy(cover);
    Step(1);
  }
}

// A unit behind a wall is not aimed at, though it is nearer; one in the open is.
TEST_F(PlayerBotTest, AimsAtTheUnitInTheOpenNotTheOneBehindAWall) {
  engine::GameObject* hidden = Unit("Behind The Wall", {-2, 0, 9});
  engine::GameObject* open = Unit("In The Open", {6, 0, 16});
  Box("Wall", {-2, 1.5f, 5}, {3, 3, 0.5f});
  yf::PlayerBot bot(1);
  EXPECT_EQ(AimOfOneStep(bot), open);
  EXPECT_GT(LookSwipeX(), 0) << "it turns right, to the unit in the open";
  const yf::BotView view = yf::LookAround(world);
  EXPECT_TRUE(Sees(view, open));
  EXPECT_FALSE(Sees(view, hidden));
}

// A firework with an enemy within its burst is lit first; one with nobody near, a rocket (it
// bursts high in the air), or one already burning is passed over for the nearest enemy.
TEST_F(PlayerBotTest, LightsAFireworkWithEnemiesBesideIt) {
  struct Case {
    const char* name;
    bool rocket, enemyBeside, burning, launcher, aimsAtFirework;
  };
  for (const Case c : {Case{"exploder, enemy beside", false, true, false, false, true},
                       Case{"launcher, enemy beside", false, true, false, true, true},
                       Case{"exploder, nobody near", false, false, false, false, false},
                       Case{"rocket, enemy beside", true, true, false, false, false},
                       Case{"burning launcher, enemy beside", false, true, true, true, false}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject* lone = Unit("Lone", {-3, 0, 8});
    engine::GameObject* beside = Unit("Beside", c.enemyBeside ? engine::Vec3(6, 0, 16) : engine::Vec3(12, 0, 30));
    engine::GameObject* firework = nullptr;
    if (c.launcher) {
      firework = Create("Launcher");
      firework->transform().SetPosition({4, 0.3f, 15});
      Create("Launcher Tube", firework);
      firework->AddComponent<engine::BoxCollider>()->size = {1.2f, 0.6f, 0.9f};
      auto* launcher = firework->AddComponent<yf::FireworkLauncher>();
      launcher->numShots = 3;
      if (c.burning) launcher->IgniteFuse();
    } else {
      firework = MakeFirework("Firework", {4, 0.2f, 15}, c.rocket);
    }
    yf::PlayerBot bot(1);
    EXPECT_EQ(AimOfOneStep(bot), c.aimsAtFirework ? static_cast<const void*>(firework) : lone);
    for (engine::GameObject* o : {lone, beside, firework}) world.Destroy(o);
    Step(1);
  }
}

// The look swipe of one step, in degrees of turn (a swipe of d pixels turns d × sensitivity × 12
// × the frame's delta degrees; the bare world has no store, so the sensitivity is its default).
float SwipeDegrees(float pixels) { return pixels * 0.5f * 12 * (1.0f / 60.0f); }

yf::BotSkill TrueAimingNovice() {
  yf::BotSkill s = yf::BotSkill::Novice();
  s.aimErrorDegrees = 0;  // to see one trait at a time
  s.reactionSeconds = 0;
  return s;
}

// The expert aims ahead of a unit crossing its view (where its round will meet it); the novice
// aims at the unit itself, exactly as at one standing at the same place.
TEST_F(PlayerBotTest, OnlyTheExpertLeadsAMovingTarget) {
  const auto swipeAfterCrossing = [this](yf::BotSkill skill, float unitSpeed) {
    engine::GameObject* unit = Unit("Crossing", {-2, 0, 14});
    yf::PlayerBot bot(1, skill);
    float swipe = 0;
    for (int i = 0; i < 20; ++i) {
      unit->transform().SetPosition({-2 + unitSpeed * (i + 1) * kFrameDelta, 0, 14});
      AimOfOneStep(bot);
      swipe = LookSwipeX();
    }
    world.Destroy(unit);
    Step(1);
    return swipe;
  };
  const float expertStill = swipeAfterCrossing(yf::BotSkill::Expert(), 0);
  const float expertMoving = swipeAfterCrossing(yf::BotSkill::Expert(), 6);
  const float noviceMoving = swipeAfterCrossing(TrueAimingNovice(), 6);
  const float noviceStillAtTheEnd = [&] {
    engine::GameObject* unit = Unit("Still", {-2 + 6 * 20 * kFrameDelta, 0, 14});
    yf::PlayerBot bot(1, TrueAimingNovice());
    AimOfOneStep(bot);
    const float swipe = LookSwipeX();
    world.Destroy(unit);
    Step(1);
    return swipe;
  }();
  EXPECT_LT(expertStill, 0) << "a unit standing left of the view: it turns left";
  EXPECT_GT(SwipeDegrees(expertMoving - noviceMoving), 0.5f) << "the expert turns ahead of the unit";
  EXPECT_NEAR(noviceMoving, noviceStillAtTheEnd, 0.5f) << "the novice aims where the unit is";
}

// However far off the enemy is, one step turns the view no more than the skill's limit allows.
TEST_F(PlayerBotTest, TurnsNoFasterThanItsSkillAllows) {
  for (const yf::BotSkill skill : {yf::BotSkill::Expert(), TrueAimingNovice()}) {
    SCOPED_TRACE(skill.maxTurnPerSecond);
    engine::GameObject* unit = Unit("Far Right", {10, 0, 12});  // about 40 degrees to the right
    yf::PlayerBot bot(1, skill);
    for (int i = 0; i < 3; ++i) AimOfOneStep(bot);  // the first step lands the finger
    EXPECT_NEAR(SwipeDegrees(LookSwipeX()), skill.maxTurnPerSecond * kFrameDelta, 1e-3f);
    const float at = LookFingerAt();
    EXPECT_GT(at, 640) << "on the right half of the screen, where a swipe looks";
    EXPECT_LT(at, 1280);
    world.Destroy(unit);
    Step(1);
  }
  EXPECT_LT(yf::BotSkill::Novice().maxTurnPerSecond, yf::BotSkill::Expert().maxTurnPerSecond);
}

// The novice does not turn to an enemy it has only just seen; after its reaction time it does.
// The expert turns at once.
TEST_F(PlayerBotTest, TheNoviceReactsLate) {
  for (const yf::BotSkill skill : {yf::BotSkill::Expert(), yf::BotSkill::Novice()}) {
    SCOPED_TRACE(skill.reactionSeconds);
    engine::GameObject* unit = Unit("Ahead", {3, 0, 12});
    yf::PlayerBot bot(1, skill);
    const int reactionFrames = int(std::ceil(skill.reactionSeconds / kFrameDelta));
    for (int i = 0; i < reactionFrames; ++i) EXPECT_EQ(AimOfOneStep(bot), nullptr) << "frame " << i;
    EXPECT_EQ(AimOfOneStep(bot), unit);
    world.Destroy(unit);
    Step(1);
  }
}

// Its aim wanders by draws of its own generator: the same seed, the same errors; another seed,
// others. The game's generator is not drawn from.
TEST_F(PlayerBotTest, TheNovicesAimErrorIsItsOwnSeededDraw) {
  const auto swipes = [this](uint64_t seed) {
    engine::GameObject* unit = Unit("Ahead", {0, 0, 12});
    yf::BotSkill skill = yf::BotSkill::Novice();
    skill.reactionSeconds = 0;
    yf::PlayerBot bot(seed, skill);
    std::vector<float> out;
    engine::Random gameBefore = engine::GameRandom();
    for (int i = 0; i < 90; ++i) {
      AimOfOneStep(bot);
      out.push_back(LookSwipeX());
    }
    EXPECT_EQ(engine::GameRandom().NextBits(), gameBefore.NextBits()) << "the game's generator is untouched";
    world.Destroy(unit);
    Step(1);
    return out;
  };
  const std::vector<float> first = swipes(7);
  EXPECT_EQ(swipes(7), first);
  EXPECT_NE(swipes(8), first);
}

}  // namespace
