// The player's health, defeat, pickups, rewards, weapon switching, the look ray and the
// controller's switch and pause presses.
#include "player/custom_player.h"

#include <string>
#include <vector>

#include "combat/pickup.h"
#include "player_fixture.h"

namespace yftest {
namespace {

// Drives a real player with three weapons and a HUD through a stepped world and reads back health,
// ammunition, HUD text and object life. The constructor only builds the level; Start() runs the
// first step, so a test that needs another weapon list or controller bindings sets them before it.
// Hits and pickups are delivered by Touch(), without moving anything, and take effect at once. The
// look ray, the controller presses and a held beam need Step() before their result can be checked.
class CustomPlayerTest : public PlayerFixture {
 protected:
  // MakePlayer() has to come before the guns, because MakeWeapon() takes playerObject as the owner
  // when none is given. The list order fixes the indexes used below: 0 ornament, 1 icicle, 2
  // laser. The ammunition counts differ, so a weapon line showing the wrong count stands out.
  CustomPlayerTest() {
    MakeHud();
    MakePlayer(1000);
    ornament = ProjectileGun("Ornament Gun");
    icicle = ProjectileGun("Icicle Rifle");
    laser = Beam("Laser");
    ornament->defaultAmmo = 50;
    icicle->defaultAmmo = 20;
    laser->defaultAmmo = 300;
    player->weapons = {ornament, icicle, laser};
  }
  void Start() { Step(); }

  // The shot gets no collider or body, so it meets nothing by itself and a test has to deliver
  // each contact. Team 2 is hostile to the player; passing player->team makes a friendly shot.
  yf::Shot* EnemyShot(float damage, int team = 2, const std::string& name = "Shot") {
    auto* s = Create(name)->AddComponent<yf::Shot>();
    s->damage = damage;
    s->shotTeam = team;
    return s;
  }
  // A list of one item makes the random choice certain. The pickup chooses during a step, so call
  // Step() between this and Touch().
  engine::GameObject* PickupOf(const std::string& item) {
    engine::GameObject* o = Create("Pickup");
    o->AddComponent<yf::Pickup>()->randomItems = {item};
    return o;
  }
  // The trigger contact as the physics step delivers it to the player.
  void Touch(engine::GameObject& other) { world.SendTriggerEnter(*playerObject, other); }
  bool Active(yf::Weapon* w) const { return w->gameObject().activeSelf(); }
  std::vector<bool> ActiveWeapons() const {
    return {Active(ornament), Active(icicle), Active(laser)};
  }
  // The bar holds a fraction of the starting health, not points: 900 of 1000 reads 0.9.
  float Bar() const { return healthBar->internalScaler; }
  // The label is checked along with the dialog, so a dialog opened with any other text does not
  // count as defeat.
  bool Defeated() const { return hud->gameOverDialog->activeSelf() && hud->gameOverLabel->text == "Defeat!"; }

  yf::Weapon* ornament = nullptr;
  yf::Weapon* icicle = nullptr;
  yf::Weapon* laser = nullptr;
};

// ---- start -------------------------------------------------------------------------------

TEST_F(CustomPlayerTest, StartKeepsOnlyTheCurrentWeaponActiveAndShowsIt) {
  Start();
  EXPECT_FLOAT_EQ(player->startingHealth(), 1000);
  // The fixture never assigns userInterface, so the player must have found the HUD object itself.
  EXPECT_EQ(player->userInterface.Get(), &hud->gameObject());
  EXPECT_EQ(ActiveWeapons(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 50");
}

// ---- damage ------------------------------------------------------------------------------

TEST_F(CustomPlayerTest, EnemyShotHurtsAndIsConsumedOwnTeamShotNeither) {
  Start();
  yf::Shot* enemy = EnemyShot(100, 2);
  Touch(enemy->gameObject());
  EXPECT_FLOAT_EQ(player->health, 900);
  EXPECT_FLOAT_EQ(Bar(), 0.9f);
  // Gone() is already true for an object that is only marked for removal, so no step is needed
  // after the touch.
  EXPECT_TRUE(Gone(&enemy->gameObject()));

  yf::Shot* friendly = EnemyShot(100, player->team, "Friendly");
  Touch(friendly->gameObject());
  EXPECT_FLOAT_EQ(player->health, 900);
  EXPECT_FALSE(Gone(&friendly->gameObject()));
}

// No step runs between the touches, so the shot object still exists at the second one. Health must
// end at 900, not 800.
TEST_F(CustomPlayerTest, AConsumedShotHurtsOnlyOnceInItsFrame) {
  Start();
  yf::Shot* enemy = EnemyShot(100);
  Touch(enemy->gameObject());
  Touch(enemy->gameObject());  // a second collider of the player met it in the same step
  EXPECT_FLOAT_EQ(player->health, 900);
}

// The tag costs a flat 40 whatever the object is, and a shot's own damage is added to it: 1000 -
// 40 = 960 for the blast, then 960 - 25 - 40 = 895 for the fireball.
TEST_F(CustomPlayerTest, ExplosionCostsFortyAndAnExplodingShotItsDamageBesides) {
  Start();
  engine::GameObject* blast = Create("Blast");
  blast->tag = "Explosion";
  player->HandleHit(*blast);
  EXPECT_FLOAT_EQ(player->health, 960);
  EXPECT_FALSE(Gone(blast)) << "only shots are consumed";

  yf::Shot* burning = EnemyShot(25, 2, "Fireball");
  burning->gameObject().tag = "Explosion";
  Touch(burning->gameObject());
  EXPECT_FLOAT_EQ(player->health, 960 - 25 - 40);
}

// Both parts of the cost are charged once. Health ends at 935; charging the tag again would give
// 895, and charging both again 870.
TEST_F(CustomPlayerTest, ASecondTouchOfAConsumedExplosionShotCostsNothing) {
  Start();
  yf::Shot* burning = EnemyShot(25, 2, "Fireball");
  burning->gameObject().tag = "Explosion";
  Touch(burning->gameObject());
  Touch(burning->gameObject());  // the controller and the trigger capsule in one step
  EXPECT_FLOAT_EQ(player->health, 1000 - 25 - 40);
}

// Being marked for removal does not make a shot spent. The player must tell one that ended on a
// wall, which still hurts, from one already consumed by a target, as in the next test.
TEST_F(CustomPlayerTest, AShotThatEndedOnAWallInTheSameStepStillHurts) {
  Start();
  yf::Shot* enemy = EnemyShot(100, 2);
  enemy->destroyOnWall = true;
  engine::GameObject* wall = Create("Wall");
  wall->tag = "Wall";
  world.SendTriggerEnter(enemy->gameObject(), *wall);  // marked for removal by the wall
  ASSERT_TRUE(enemy->gameObject().isDestroying());
  Touch(enemy->gameObject());
  EXPECT_FLOAT_EQ(player->health, 900);
}

TEST_F(CustomPlayerTest, AShotConsumedByAnotherTargetDoesNothingToThePlayer) {
  Start();
  yf::Shot* enemy = EnemyShot(100, 2);
  auto* crate = Create("Crate")->AddComponent<yf::Destroyable>();
  crate->health = 1000;
  Step();
  // The crate takes the shot first, so the player's contact in the same frame finds it spent and
  // health stays at 1000.
  world.SendTriggerEnter(crate->gameObject(), enemy->gameObject());
  Touch(enemy->gameObject());
  EXPECT_FLOAT_EQ(player->health, 1000);
}

// 500 + 250 - 100 = 650. Neither the cap at 1000 nor the floor at 0 is reached, so the result does
// not depend on which part is applied first.
TEST_F(CustomPlayerTest, AnObjectThatIsBothAPickupAndAShotIsAppliedAsBoth) {
  Start();
  player->health = 500;
  engine::GameObject* gift = PickupOf("Health");
  auto* shot = gift->AddComponent<yf::Shot>();
  shot->damage = 100;
  shot->shotTeam = 2;
  Step();
  Touch(*gift);
  EXPECT_FLOAT_EQ(player->health, 750 - 100);
}

TEST_F(CustomPlayerTest, ExactlyZeroIsDefeatAndFurtherDamageRaisesItAgain) {
  Start();
  player->TakeDamage(1000);
  EXPECT_FLOAT_EQ(player->health, 0);
  EXPECT_TRUE(Defeated());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_FLOAT_EQ(Bar(), 0);

  // The dialog and time scale are reset by hand, so the checks below can pass only if the second
  // hit raises the defeat again.
  hud->gameOverDialog->SetActive(false);
  world.SetTimeScale(1);
  player->TakeDamage(50);
  EXPECT_FLOAT_EQ(player->health, 0) << "health never goes below 0";
  EXPECT_TRUE(Defeated());
  EXPECT_EQ(world.timeScale(), 0);
}

// Health is not rounded before the defeat check: 1000 - 999.5 leaves 0.5, and the player is still
// in the game.
TEST_F(CustomPlayerTest, DamageShortOfZeroIsNoDefeat) {
  Start();
  player->TakeDamage(999.5f);
  EXPECT_FLOAT_EQ(player->health, 0.5f);
  EXPECT_FALSE(Defeated());
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(CustomPlayerTest, DamageIsTakenAtTimeScaleZero) {
  Start();
  world.SetTimeScale(0);
  Touch(EnemyShot(100)->gameObject());
  EXPECT_FLOAT_EQ(player->health, 900);
}

// ---- health: pickups and the reward ------------------------------------------------------

TEST_F(CustomPlayerTest, HealthPickupHealsAQuarterUpToTheStartingHealth) {
  struct Case { float before, after; };
  // A quarter of 1000 is 250, so 900 would reach 1150 and is capped at 1000. At full health the
  // pickup changes nothing yet is still consumed.
  for (const Case c : {Case{900, 1000}, Case{500, 750}, Case{1000, 1000}, Case{0.0f, 250}}) {
    SCOPED_TRACE(c.before);
    // After the first round this is just another step. The starting health stays 1000 although
    // health is overwritten below, which keeps the quarter at 250.
    Start();
    player->health = c.before;
    engine::GameObject* pickup = PickupOf("Health");
    Step();  // the pickup picks its item
    Touch(*pickup);
    EXPECT_FLOAT_EQ(player->health, c.after);
    EXPECT_FLOAT_EQ(Bar(), c.after / 1000);
    EXPECT_TRUE(Gone(pickup));
  }
}

// The amount is ignored for this name: 0 and -100 fill health to 1000 just as 100000 does.
TEST_F(CustomPlayerTest, HealthRewardRefillsWhateverItsAmount) {
  Start();
  for (int amount : {0, 5, -100, 100000}) {
    SCOPED_TRACE(amount);
    player->health = 123;
    player->AddAmmo("Health", amount);
    EXPECT_FLOAT_EQ(player->health, 1000);
    EXPECT_FLOAT_EQ(Bar(), 1);
  }
  EXPECT_EQ(Message(), "") << "a health reward shows no message";
}

// Without an amount the name is looked up among the weapons only, so the refill of the reward form
// does not happen.
TEST_F(CustomPlayerTest, HealthAsAnAmmunitionPickupNameFindsNoWeapon) {
  Start();
  player->health = 500;
  player->AddAmmo("Health");
  EXPECT_FLOAT_EQ(player->health, 500);
}

// ---- ammunition: pickups and rewards -----------------------------------------------------

TEST_F(CustomPlayerTest, AmmunitionPickupForTheCurrentWeapon) {
  Start();
  engine::GameObject* pickup = PickupOf("Ornament Gun");
  Step();
  Touch(*pickup);
  EXPECT_EQ(ornament->defaultAmmo, 50 + ornament->pickupAmmo);
  EXPECT_EQ(Message(), "Picked up Ornament Gun ammo");
  // 50 + 25: the line shows the new count at once, without a step.
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 75");
  EXPECT_EQ(ActiveWeapons(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(Gone(pickup));
  StepSeconds(2.1);
  EXPECT_EQ(Message(), "") << "the message stays 2 seconds";
}

// The rounds go to a weapon whose object is inactive, and adding them must neither activate it nor
// select it.
TEST_F(CustomPlayerTest, AmmunitionPickupForAnotherWeaponLeavesTheLineOnTheCurrentOne) {
  Start();
  engine::GameObject* pickup = PickupOf("Laser");
  Step();
  Touch(*pickup);
  EXPECT_EQ(laser->defaultAmmo, 300 + laser->pickupAmmo);
  EXPECT_EQ(Message(), "Picked up Laser ammo");
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 50");
  EXPECT_EQ(ActiveWeapons(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(player->currentWeaponIndex(), 0);
}

TEST_F(CustomPlayerTest, APickupIsCollectedOnlyOnceInItsFrame) {
  Start();
  // Starting at 500 lets a double pickup show: it would give 1000 instead of 750, whereas near
  // full health the cap would hide it.
  player->health = 500;
  engine::GameObject* health = PickupOf("Health");
  engine::GameObject* ammo = PickupOf("Laser");
  Step();
  // The character controller and the trigger capsule both meet each pickup in one step.
  for (engine::GameObject* pickup : {health, ammo}) {
    Touch(*pickup);
    Touch(*pickup);
  }
  EXPECT_FLOAT_EQ(player->health, 750);
  EXPECT_EQ(laser->defaultAmmo, 300 + laser->pickupAmmo);
}

// The given amount replaces the weapon's pickupAmmo: 20 + 40 = 60.
TEST_F(CustomPlayerTest, AmmunitionRewardAddsItsAmount) {
  Start();
  player->AddAmmo("Icicle Rifle", 40);
  EXPECT_EQ(icicle->defaultAmmo, 60);
  EXPECT_EQ(Message(), "Picked up Icicle Rifle ammo");
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 50");
  EXPECT_EQ(ActiveWeapons(), (std::vector<bool>{true, false, false}));
}

TEST_F(CustomPlayerTest, UnknownNameChangesNothingButThePickupIsConsumed) {
  Start();
  hud->messageText->text = "";
  // "laser" differs from the weapon's name only in case, so the lookup must be case-sensitive.
  for (const char* name : {"Snowball Launcher", "laser", ""}) {
    SCOPED_TRACE(name);
    engine::GameObject* pickup = PickupOf(name);
    Step();
    Touch(*pickup);
    EXPECT_TRUE(Gone(pickup));
    player->AddAmmo(name, 99);
  }
  EXPECT_EQ(ornament->defaultAmmo, 50);
  EXPECT_EQ(icicle->defaultAmmo, 20);
  EXPECT_EQ(laser->defaultAmmo, 300);
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 50");
}

TEST_F(CustomPlayerTest, RoundsForTheRunningBeamWindItUpAndTheHoldStartsItAfresh) {
  Start();
  player->SwitchWeapons();
  player->SwitchWeapons();
  ASSERT_EQ(player->currentWeapon(), laser);
  HoldFire(true);
  Step(3);
  ASSERT_TRUE(laser->beamRunning());
  // Clearing the history here leaves only sounds started after the refill, so a count of 1 at the
  // end proves a new beam began.
  mixer->ClearHistory();
  player->AddAmmo("Laser");
  // AddAmmo() ends the beam immediately but leaves the weapon active. Fire is still held, so the
  // next step starts a new beam without another press.
  EXPECT_FALSE(laser->beamRunning());
  EXPECT_TRUE(Active(laser));
  EXPECT_EQ(WeaponLine(), "Laser: " + std::to_string(laser->defaultAmmo));
  Step();
  EXPECT_TRUE(laser->beamRunning());
  EXPECT_EQ(mixer->history().size(), 1u) << "the fresh beam starts its sound";
}

// ---- switching ---------------------------------------------------------------------------

TEST_F(CustomPlayerTest, SwitchWeaponsGoesRoundTheList) {
  Start();
  // From index 0 the switches lead to 1, 2 and back to 0, and after each one exactly one weapon
  // may be active.
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "Icicle Rifle: 20"}, {2, "Laser: 300"}, {0, "Ornament Gun: 50"}};
  for (const auto& [index, line] : expected) {
    player->SwitchWeapons();
    EXPECT_EQ(player->currentWeaponIndex(), index);
    EXPECT_EQ(WeaponLine(), line);
    std::vector<bool> active(3, false);
    active[size_t(index)] = true;
    EXPECT_EQ(ActiveWeapons(), active);
  }
}

TEST_F(CustomPlayerTest, SwitchingOffARunningBeamEndsIt) {
  Start();
  player->SwitchWeapons();
  player->SwitchWeapons();
  HoldFire(true);
  Step();
  ASSERT_TRUE(laser->beamRunning());
  // No step follows, so the switch itself has to end the beam and hide its line; the weapon left
  // behind gets no later update to do it.
  player->SwitchWeapons();
  EXPECT_FALSE(laser->beamRunning());
  EXPECT_FALSE(laser->line->visible());
  EXPECT_TRUE(laser->laserResetSet());
}

// With one entry the next index is 0 again, so the weapon being left is also the one being entered
// and must not end up inactive. The line is blanked first to show that it is rewritten.
TEST_F(CustomPlayerTest, SwitchWithOneWeaponReactivatesItAndRewritesItsLine) {
  player->weapons = {icicle};
  Start();
  hud->weaponText->text = "";
  player->SwitchWeapons();
  EXPECT_EQ(player->currentWeaponIndex(), 0);
  EXPECT_TRUE(Active(icicle));
  EXPECT_EQ(WeaponLine(), "Icicle Rifle: 20");
}

TEST_F(CustomPlayerTest, HudWeaponButtonSwitches) {
  Start();
  hud->HandleWeaponChange();
  EXPECT_EQ(player->currentWeaponIndex(), 1);
}

// ---- the look ray ------------------------------------------------------------------------

TEST_F(CustomPlayerTest, LookRayShowsTheBarOfWhatItSeesAndSkipsLayerTwo) {
  auto* far = Target("Far", {0, 0, 10});
  far->displayHealthBar = true;
  Start();
  Step();
  EXPECT_TRUE(far->isShowingHealth());

  auto* screened = Target("Screened", {0, 0, 5});
  screened->displayHealthBar = true;
  screened->gameObject().SetLayer(2);
  // A plain box without a Destroyable stands at the same spot, also on layer 2. The ray must pass
  // both at distance 5 to reach the target at 10.
  Box("Shield", {0, 0, 5}, false, 2);
  Step();
  EXPECT_FALSE(screened->isShowingHealth()) << "layer 2 is not seen";
  EXPECT_TRUE(far->isShowingHealth()) << "the ray passes layer 2 to what lies behind";

  // Half a turn about the vertical axis puts the target behind the eye, and 0.6 s is just past the
  // 0.5 s the bar lingers.
  eye->transform().SetRotation(engine::FromEuler({0, 180, 0}));
  StepSeconds(0.6);
  EXPECT_FALSE(far->isShowingHealth()) << "the bar goes 0.5 s after the last look";
}

// The collider sits on the child while the Rigidbody and Destroyable sit on the parent, so a
// lookup on the struck object alone would find nothing.
TEST_F(CustomPlayerTest, LookRayFindsTheBodysDestroyableThroughAChildCollider) {
  engine::GameObject* unit = Create("Unit");
  unit->transform().SetPosition({0, 0, 6});
  unit->AddComponent<engine::Rigidbody>()->useGravity = false;
  auto* d = unit->AddComponent<yf::Destroyable>();
  d->displayHealthBar = true;
  engine::GameObject* part = Create("Part", unit);
  part->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
  Start();
  Step();
  EXPECT_TRUE(d->isShowingHealth());
}

// ---- the controller's presses ------------------------------------------------------------

TEST_F(CustomPlayerTest, ControllerSwitchesAndPausesOnPresses) {
  BindController();
  input.ControllerConnected("Test Pad");
  Start();
  input.ButtonDown(kSwitchKey);
  Step();
  EXPECT_EQ(player->currentWeaponIndex(), 1);
  Step(3);
  EXPECT_EQ(player->currentWeaponIndex(), 1) << "holding is one press";
  input.ButtonUp(kSwitchKey);
  // Pause is pressed last because it sets the time scale to 0, where further presses are ignored.
  input.ButtonDown(kPauseKey);
  Step();
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(hud->userPause);
  EXPECT_TRUE(hud->pauseMenu->activeSelf());
}

// Time is stopped directly, not through the HUD, so userPause and the menu would change only if a
// press got through.
TEST_F(CustomPlayerTest, ControllerPressesDoNothingAtTimeScaleZero) {
  BindController();
  input.ControllerConnected("Test Pad");
  Start();
  world.SetTimeScale(0);
  input.ButtonDown(kSwitchKey);
  input.ButtonDown(kPauseKey);
  Step();
  EXPECT_EQ(player->currentWeaponIndex(), 0);
  EXPECT_FALSE(hud->userPause);
  EXPECT_FALSE(hud->pauseMenu->activeSelf());
}

// The player has its joystick component, but BindController() is never called, so a connected pad
// alone triggers no action.
TEST_F(CustomPlayerTest, UnboundControllerButtonsDoNothing) {
  input.ControllerConnected("Test Pad");
  Start();
  input.ButtonDown(kSwitchKey);
  input.ButtonDown(kPauseKey);
  Step();
  EXPECT_EQ(player->currentWeaponIndex(), 0);
  EXPECT_EQ(world.timeScale(), 1);
}

// ---- score -------------------------------------------------------------------------------

TEST_F(CustomPlayerTest, KillsByThePlayersShotsReachTheHudScore) {
  Start();
  // With 5 health the target dies from one shot of 10 damage. The shot's parent is the player,
  // which credits the 9 points to the HUD; UpdateScore(3) then adds to that total, giving 12.
  auto* target = Target("Target", {0, 0, 50}, 5);
  target->score = 9;
  target->team = 2;
  Step();
  auto* shot = EnemyShot(10, 0, "PlayerShot");
  shot->parent = playerObject;
  world.SendTriggerEnter(target->gameObject(), shot->gameObject());
  EXPECT_EQ(hud->playerScore, 9);
  player->UpdateScore(3);
  EXPECT_EQ(hud->playerScore, 12);
}

}  // namespace
}  // namespace yftest
