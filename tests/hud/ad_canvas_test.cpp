// The rewarded continue against an ad service the test drives by hand: which ad is asked for
// and when, the reward dialog on the reward event, and who starts the clock again.
#include "hud/ad_canvas.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "support/test_hud.h"
#include "support/world_fixture.h"

namespace {

using yf::AdCanvas;

class FakeAd : public engine::RewardedAd {
 public:
  explicit FakeAd(std::string id) : id_(std::move(id)) {}
  const std::string& adUnitId() const override { return id_; }
  void LoadAd(const engine::AdRequest&) override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  bool loaded = false;
  int loads = 0;
  int shows = 0;

 private:
  std::string id_;
};

// Holds every ad it made, so a test can raise their events whenever it likes.
class FakeAds : public engine::RewardedAdService {
 public:
  void Initialize() override { ++initialised; }
  std::shared_ptr<engine::RewardedAd> CreateRewardedAd(std::string_view id) override {
    ads.push_back(std::make_shared<FakeAd>(std::string(id)));
    return ads.back();
  }
  const std::string& rewardedAdUnitId() const override { return unit_; }
  bool showingAd() const override { return false; }
  bool TakeOverFrame(float) override { return false; }
  FakeAd& last() { return *ads.back(); }
  std::vector<std::shared_ptr<FakeAd>> ads;
  int initialised = 0;

 private:
  std::string unit_ = "test-unit";
};

class AdCanvasTest : public yftest::WorldFixture {
 protected:
  AdCanvasTest() {
    yf::RegisterAllTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataPath = std::filesystem::path(::testing::TempDir()) / ("yf_ads_" + std::string(info->name()));
    std::filesystem::remove_all(dataPath);
    auto* directory = &world.AddService(std::make_unique<engine::DataDirectory>(dataPath.string()));
    prefs = &world.AddService(std::make_unique<engine::Preferences>(directory));
    input = &engine::ScriptedInput::Install(world);
    ads = &world.AddService<engine::RewardedAdService>(std::make_unique<FakeAds>());

    Create("Player")->tag = "Player";
    hud = yftest::BuildTestHud(scene());
    engine::GameObject* holder = Create("AdCanvas", &hud->gameObject());
    canvas = holder->AddComponent<AdCanvas>();
    canvas->continueDialog = Create("ContinueDialog", holder);
    canvas->dontShowAgain = Create("DontShowAgain", canvas->continueDialog.Get())->AddComponent<engine::Toggle>();
    canvas->rewardDialog = Create("RewardDialog", holder);
    Step();
  }
  ~AdCanvasTest() override { std::filesystem::remove_all(dataPath); }

  FakeAds& service() { return *static_cast<FakeAds*>(ads); }
  bool Shown(const engine::ObjectHandle& o) const { return o->activeSelf(); }
  float timeScale() const { return world.timeScale(); }

  std::filesystem::path dataPath;
  engine::Preferences* prefs = nullptr;
  engine::ScriptedInput* input = nullptr;
  engine::RewardedAdService* ads = nullptr;
  yf::UserInterface* hud = nullptr;
  AdCanvas* canvas = nullptr;
};

TEST_F(AdCanvasTest, StartHidesTheDialogsAndRequestsOneAdForTheConfiguredUnit) {
  EXPECT_FALSE(Shown(canvas->continueDialog));
  EXPECT_FALSE(Shown(canvas->rewardDialog));
  EXPECT_EQ(service().initialised, 1);
  ASSERT_EQ(service().ads.size(), 1u);
  EXPECT_EQ(service().last().adUnitId(), "test-unit");
  EXPECT_EQ(service().last().loads, 1);
  EXPECT_EQ(canvas->player.Get(), scene().FindByPath("Player"));
  EXPECT_EQ(canvas->userInterface.Get(), &hud->gameObject());
  // A failed load is not retried.
  service().last().OnAdFailedToLoad.Raise({3, "no fill"});
  Step(30);
  EXPECT_EQ(service().ads.size(), 1u);
  EXPECT_EQ(service().last().loads, 1);
}

TEST_F(AdCanvasTest, TheRewardDialogFollowsTheRewardAloneAndTheCloseBringsAFreshAd) {
  service().last().loaded = true;
  canvas->WildcardBtnHandler();
  canvas->ContinueBtnClick();
  EXPECT_EQ(service().last().shows, 1);
  EXPECT_FALSE(Shown(canvas->continueDialog));
  EXPECT_EQ(timeScale(), 1);  // set right after the show request

  FakeAd& used = service().last();
  used.OnUserEarnedReward.Raise({});
  EXPECT_TRUE(Shown(canvas->rewardDialog));
  EXPECT_EQ(service().ads.size(), 1u);  // no new ad before the close

  used.OnAdClosed.Raise();
  ASSERT_EQ(service().ads.size(), 2u);
  EXPECT_EQ(canvas->currentAd(), service().ads[1].get());
  EXPECT_EQ(service().last().loads, 1);
  EXPECT_TRUE(Shown(canvas->rewardDialog));  // the choice is still to be made

  canvas->AddAmmo("Snowball Cannon");  // a name the amounts table does not know
  EXPECT_FALSE(Shown(canvas->rewardDialog));
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(hud->messageText->text, "");
}

TEST_F(AdCanvasTest, TheAmountsTableHoldsEveryWeaponAndHealth) {
  const std::map<std::string, int> expected{{"Icicle Rifle", 200}, {"Freeze Gun", 50}, {"Laser", 50},
                                            {"Ornament Gun", 25},  {"Ice Rocket", 25}, {"Health", 1000}};
  EXPECT_EQ(canvas->ammoAssociations, expected);
}

// The flow starts the clock again only where it stopped it: pressed in a running game, every
// way out of the flow lets the game run; pressed behind the pause menu or the game-over
// dialog, none does, until a reward is chosen.
TEST_F(AdCanvasTest, TheFlowGivesBackOnlyTheStopItMade) {
  struct Way {
    const char* name;
    bool adLoaded;
    std::function<void(AdCanvas&, FakeAds&)> run;
  };
  const std::vector<Way> ways = {
      {"cancel", true, [](AdCanvas& c, FakeAds&) { c.CancelBtnClick(); }},
      {"no ad loaded", false, [](AdCanvas& c, FakeAds&) { c.ContinueBtnClick(); }},
      {"the ad shown", true, [](AdCanvas& c, FakeAds&) { c.ContinueBtnClick(); }},
      {"a failed load while confirming", false,
       [](AdCanvas&, FakeAds& s) { s.last().OnAdFailedToLoad.Raise({3, "no fill"}); }},
      {"a failed show while confirming", true,
       [](AdCanvas&, FakeAds& s) { s.last().OnAdFailedToShow.Raise({1, "gone"}); }},
      {"a failed show", true,
       [](AdCanvas& c, FakeAds& s) {
         c.ContinueBtnClick();
         s.last().OnAdFailedToShow.Raise({1, "gone"});
       }},
  };
  struct From {
    const char* name;
    std::function<void(yf::UserInterface&)> enter;
    float expected;
  };
  const std::vector<From> froms = {
      {"a running game", [](yf::UserInterface&) {}, 1},
      {"the pause menu", [](yf::UserInterface& h) { h.PauseButtonClick(); }, 0},
      {"the game-over dialog", [](yf::UserInterface& h) { h.HandleGameOverPause(false); }, 0},
  };
  for (const From& from : froms) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + " from " + from.name);
      world.SetTimeScale(1);
      hud->userPause = false;
      service().last().loaded = way.adLoaded;
      from.enter(*hud);
      canvas->WildcardBtnHandler();
      EXPECT_EQ(timeScale(), 0);
      EXPECT_TRUE(Shown(canvas->continueDialog));
      canvas->WildcardBtnHandler();  // pressed again while the dialog is up
      way.run(*canvas, service());
      EXPECT_EQ(timeScale(), from.expected);
      EXPECT_FALSE(canvas->holdsTime());
      canvas->ActivateDeactivateContDialog(false);
      // The choice of a reward always lets the game go on.
      canvas->AddAmmo("Health");
      EXPECT_EQ(timeScale(), 1);
    }
  }
}

TEST_F(AdCanvasTest, AFailureOutsideTheFlowLeavesTheClockAlone) {
  for (float scale : {0.0f, 1.0f}) {
    world.SetTimeScale(scale);
    service().last().OnAdFailedToLoad.Raise({3, "no fill"});
    service().last().OnAdFailedToShow.Raise({1, "not loaded"});
    EXPECT_EQ(timeScale(), scale);
  }
}

TEST_F(AdCanvasTest, TheSwitchIsStoredOnContinueAndOnCancelButOnlyWhenOn) {
  canvas->WildcardBtnHandler();
  canvas->CancelBtnClick();
  EXPECT_FALSE(prefs->HasKey(AdCanvas::kDontShowKey));
  canvas->WildcardBtnHandler();
  canvas->dontShowAgain->SetIsOn(true);
  canvas->ContinueBtnClick();
  EXPECT_EQ(prefs->GetInt(AdCanvas::kDontShowKey, 0), 1);
  // Saved at once: a later run reads it from the disk.
  engine::DataDirectory again(dataPath.string());
  EXPECT_EQ(engine::Preferences(&again).GetInt(AdCanvas::kDontShowKey, 0), 1);
  // From now on the dialog is skipped.
  canvas->WildcardBtnHandler();
  EXPECT_FALSE(Shown(canvas->continueDialog));
}

TEST_F(AdCanvasTest, ADialogOfTheFlowKeepsThePointerFree) {
  Step();
  EXPECT_FALSE(input->play().pointerFreeWanted());
  service().last().OnUserEarnedReward.Raise({});  // the reward dialog while the game runs
  Step();
  EXPECT_TRUE(input->play().pointerFreeWanted());
  canvas->AddAmmo("Health");
  Step();
  EXPECT_FALSE(input->play().pointerFreeWanted());
}

TEST_F(AdCanvasTest, AnAdOutlivingItsCanvasReachesNothing) {
  std::shared_ptr<FakeAd> kept = service().ads.back();
  world.Destroy(&hud->gameObject());
  Step();
  world.SetTimeScale(0);
  kept->OnAdFailedToLoad.Raise({3, "late"});
  kept->OnUserEarnedReward.Raise({});
  kept->OnAdClosed.Raise();
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(service().ads.size(), 1u);
}

}  // namespace
