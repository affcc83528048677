/*
 * Follows rewarded ads from loading to closing on a network whose clock moves only by the seconds
 * it is handed. LoadAd and Show merely start something; Advance later raises the events, and
 * TakeOverFrame runs the video while the game is held. A load therefore needs an Advance before
 * Show can succeed, and a video that ended under TakeOverFrame needs one more before reward and
 * closed are heard. Some tests drive the network directly, others put it into a World and let
 * StepWorldOrAd choose who gets the frame. The last tests read the settings from ads.json and
 * check the warnings in the shared log.
 */
#include "engine/ads/local_ad_network.h"

#include "engine/ads/ad_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/presentation/presentation.h"
#include "engine/ui/ui_system.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/scratch_dir.h"

namespace {

using engine::LocalAdNetwork;
using engine::LocalAdNetworkSettings;
using engine::RewardedAd;

// One frame at sixty per second, so 60 steps make one second of video.
constexpr float kDt = 1.0f / 60.0f;

// Records an ad's events in order, as the continue dialog subscribes to them.
struct Journal {
  // The handlers capture this, so their subscriptions must end together with the journal, and the
  // journal must stay where it is once Watch was called.
  engine::Lifetime life;
  std::vector<std::string> events;
  void Watch(RewardedAd& ad) {
    ad.OnAdLoaded.Subscribe(life, [this] { events.push_back("loaded"); });
    ad.OnAdFailedToLoad.Subscribe(life, [this](const engine::AdError&) { events.push_back("failed to load"); });
    ad.OnAdFailedToShow.Subscribe(life, [this](const engine::AdError&) { events.push_back("failed to show"); });
    ad.OnUserEarnedReward.Subscribe(life, [this](const engine::AdReward&) { events.push_back("reward"); });
    ad.OnAdClosed.Subscribe(life, [this] { events.push_back("closed"); });
  }
};

// Settings(0.5f, 1, 5) reads as: the load answers after half a second, every request is filled,
// and the video lasts five seconds. The seed matters only for fill rates between 0 and 1.
LocalAdNetworkSettings Settings(float load, float fill, float video, uint32_t seed = 1) {
  LocalAdNetworkSettings s;
  s.loadSeconds = load;
  s.fillRate = fill;
  s.videoSeconds = video;
  s.seed = seed;
  return s;
}

TEST(LocalAdNetworkTest, LoadingTakesTheSetTimeAndNeverAnswersInsideTheCall) {
  LocalAdNetwork network(Settings(0.5f, 1, 5));
  auto ad = network.CreateRewardedAd(network.rewardedAdUnitId());
  Journal journal;
  journal.Watch(*ad);
  ad->LoadAd();
  // An event raised inside LoadAd would reach a caller that is still in the middle of its own
  // setup.
  EXPECT_TRUE(journal.events.empty());
  network.Advance(0.49f);
  EXPECT_TRUE(journal.events.empty());
  EXPECT_FALSE(ad->IsLoaded());
  // Brings the total to the set half second; reaching the time is enough, it need not be passed.
  network.Advance(0.01f);
  EXPECT_EQ(journal.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(LocalAdNetworkTest, NoFillFailsTheLoad) {
  LocalAdNetwork network(Settings(0, 0, 5));
  auto ad = network.CreateRewardedAd("unit");
  Journal journal;
  journal.Watch(*ad);
  ad->LoadAd();
  // Even with a load time of zero the answer waits for the next Advance.
  network.Advance(kDt);
  EXPECT_EQ(journal.events, std::vector<std::string>{"failed to load"});
  EXPECT_FALSE(ad->IsLoaded());
}

TEST(LocalAdNetworkTest, TheFillRateIsSeeded) {
  auto fills = [](uint32_t seed) {
    // A new network for each run starts the random sequence again from the seed, which is what
    // makes two runs with seed 7 comparable character by character.
    LocalAdNetwork network(Settings(0, 0.5f, 1, seed));
    std::string result;
    for (int i = 0; i < 400; ++i) {
      auto ad = network.CreateRewardedAd("unit");
      ad->LoadAd();
      network.Advance(kDt);
      result += ad->IsLoaded() ? '1' : '0';
    }
    return result;
  };
  const std::string a = fills(7);
  EXPECT_EQ(a, fills(7));
  EXPECT_NE(a, fills(8));
  // At a rate of one half, 400 requests give about 200 fills with a standard deviation of 10, so
  // the limits 150 and 250 lie five deviations out.
  const auto filled = std::count(a.begin(), a.end(), '1');
  EXPECT_GT(filled, 150);
  EXPECT_LT(filled, 250);
}

TEST(LocalAdNetworkTest, ShowingAnAdThatIsNotLoadedFailsToShow) {
  LocalAdNetwork network(Settings(1, 1, 5));
  auto ad = network.CreateRewardedAd("unit");
  Journal journal;
  journal.Watch(*ad);
  // No LoadAd came before, so the ad must not take the screen, and even this refusal is reported
  // only at the next Advance.
  ad->Show();
  EXPECT_FALSE(network.showingAd());
  network.Advance(kDt);
  EXPECT_EQ(journal.events, std::vector<std::string>{"failed to show"});
}

TEST(LocalAdNetworkTest, TheVideoPlaysThenRewardEarnedThenClosedAtTheNextInputStep) {
  LocalAdNetwork network(Settings(0, 1, 2));
  std::vector<float> overlay;
  engine::Lifetime screen;
  // Notes the seconds left each time the overlay is announced, so the list also shows how often
  // that happens.
  network.OnOverlay.Subscribe(screen, [&](const engine::AdOverlayState& s) { overlay.push_back(s.secondsLeft); });
  auto ad = network.CreateRewardedAd("unit");
  Journal journal;
  journal.Watch(*ad);
  ad->LoadAd();
  network.Advance(kDt);
  ad->Show();
  EXPECT_TRUE(network.showingAd());
  EXPECT_FALSE(ad->IsLoaded());  // an ad plays once
  // 2 seconds of video less 1.5 leave 0.5.
  EXPECT_TRUE(network.TakeOverFrame(1.5f));
  // Overshoots the end by half a second. The overlay shows 0 and not a negative time, and the
  // result is still true because the ad used this frame.
  EXPECT_TRUE(network.TakeOverFrame(1.0f));
  EXPECT_FALSE(network.showingAd());
  // False hands the frame back to the game.
  EXPECT_FALSE(network.TakeOverFrame(kDt));
  // Exactly two entries: neither Show nor the frame that was handed back announces an overlay.
  EXPECT_EQ(overlay, (std::vector<float>{0.5f, 0.0f}));
  EXPECT_EQ(journal.events, std::vector<std::string>{"loaded"});  // nothing raised outside a frame
  network.Advance(kDt);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "reward", "closed"}));
}

TEST(LocalAdNetworkTest, TheGamesFramesStandStillWhileTheAdPlays) {
  engine::World world;
  // StepWorldOrAd is given only the world, so the network has to be one of its services to be
  // found.
  auto& network = world.AddService<engine::RewardedAdService>(std::make_unique<LocalAdNetwork>(Settings(0.1f, 1, 1)));
  auto ad = network.CreateRewardedAd("unit");
  Journal journal;
  journal.Watch(*ad);
  ad->LoadAd();
  // The app loop: a playing ad takes the frame instead of the world.
  auto frame = [&] { engine::StepWorldOrAd(world, kDt); };
  // Ten frames are about 0.167 seconds, past the load time of 0.1; the network's clock runs along
  // with the world's frames here.
  for (int i = 0; i < 10; ++i) frame();
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  const long before = world.time().frameCount;
  const double gameTime = world.time().gameTime;
  int videoFrames = 0;
  // The cap ends the loop should the video never finish, so the test fails instead of hanging.
  while (network.showingAd() && videoFrames < 1000) {
    frame();
    ++videoFrames;
  }
  EXPECT_EQ(videoFrames, 60);  // one second of video
  EXPECT_EQ(world.time().frameCount, before);
  EXPECT_EQ(world.time().gameTime, gameTime);
  EXPECT_EQ(journal.events, std::vector<std::string>{"loaded"});
  // The first frame the world gets back is also the one that raises reward and closed.
  frame();
  EXPECT_EQ(world.time().frameCount, before + 1);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "reward", "closed"}));
}

TEST(LocalAdNetworkTest, EveryHeldFrameShowsTheCountdownOverTheScreen) {
  engine::World world;
  auto& network = world.AddService<engine::RewardedAdService>(std::make_unique<LocalAdNetwork>(Settings(0, 1, 1)));
  engine::InstallPresentation(world, true);
  auto* widgets = world.Service<engine::UiSystem>();
  auto ad = network.CreateRewardedAd("unit");
  ad->LoadAd();
  // Lets the load finish, since Show needs a loaded ad.
  engine::StepWorldOrAd(world, kDt);
  ad->Show();
  std::vector<float> left;
  while (network.showingAd() && left.size() < 1000) {
    engine::StepWorldOrAd(world, kDt);
    left.push_back(widgets->lastTakeover().secondsLeft);
  }
  ASSERT_EQ(left.size(), 60u);
  EXPECT_EQ(widgets->takeoverFrames(), 60);
  // The first held frame has already used up its own time, so the countdown is first seen at about
  // 0.983 and not at 1.
  EXPECT_NEAR(left.front(), 1 - kDt, 1e-4);
  EXPECT_NEAR(left.back(), 0, 1e-4);
  EXPECT_TRUE(std::is_sorted(left.rbegin(), left.rend()));  // counting down, frame by frame
  EXPECT_FLOAT_EQ(widgets->lastTakeover().length, 1);
  EXPECT_FALSE(widgets->lastTakeover().title.empty());
  engine::StepWorldOrAd(world, kDt);  // the game's frame again: no takeover
  EXPECT_EQ(widgets->takeoverFrames(), 60);
}

TEST(LocalAdNetworkTest, AnAdStillEndsWhenTheLoopStepsTheWorldAnyway) {
  engine::World world;
  auto& network = world.AddService<engine::RewardedAdService>(std::make_unique<LocalAdNetwork>(Settings(0, 1, 0.5f)));
  auto ad = network.CreateRewardedAd("unit");
  Journal journal;
  journal.Watch(*ad);
  ad->LoadAd();
  world.Step(kDt);
  ad->Show();
  // Half a second is 30 frames. After 29 the video still has one to go, and the 30th both ends it
  // and raises the events, with no extra step in between.
  for (int i = 0; i < 29; ++i) world.Step(kDt);
  EXPECT_EQ(journal.events, std::vector<std::string>{"loaded"});
  world.Step(kDt);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "reward", "closed"}));
}

TEST(LocalAdNetworkTest, AClosedHandlerMayReplaceTheAdWithAFreshOne) {
  LocalAdNetwork network(Settings(0, 1, 0));
  engine::Lifetime life;
  std::shared_ptr<RewardedAd> current;
  int loads = 0;
  // A std::function, so that the closed handler can call the very function that installs it. All
  // subscriptions hang on life, which outlasts each single ad.
  std::function<void()> createAndLoad = [&] {
    current = network.CreateRewardedAd("unit");  // drops the ad whose event is being raised
    current->OnAdLoaded.Subscribe(life, [&] { ++loads; });
    current->OnAdClosed.Subscribe(life, [&] { createAndLoad(); });
    current->LoadAd();
  };
  createAndLoad();
  network.Advance(kDt);
  ASSERT_EQ(loads, 1);
  current->Show();
  // A video of zero seconds ends in its first frame.
  network.TakeOverFrame(kDt);
  network.Advance(kDt);  // closed: a new ad is created and loads
  // Gives the load that was begun inside the closed handler a further step to be answered in.
  network.Advance(kDt);
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(current->IsLoaded());
}

TEST(LocalAdNetworkTest, AnAdNobodyHoldsRaisesNothing) {
  LocalAdNetwork network(Settings(0, 1, 1));
  engine::Lifetime life;
  int heard = 0;
  {
    // The only reference the test holds ends with this block, while the load is still pending. The
    // subscriber's life goes on, so the silence can only come from the ad being gone.
    auto ad = network.CreateRewardedAd("unit");
    ad->OnAdLoaded.Subscribe(life, [&] { ++heard; });
    ad->LoadAd();
  }
  network.Advance(kDt);
  EXPECT_EQ(heard, 0);
}

TEST(LocalAdNetworkTest, InitialisationCompletesAtTheNextStepAndAdsWorkRightAway) {
  LocalAdNetwork network(Settings(0, 1, 1));
  engine::Lifetime life;
  bool done = false;
  network.OnInitializationComplete.Subscribe(life, [&](const engine::AdInitializationStatus&) { done = true; });
  network.Initialize();
  auto ad = network.CreateRewardedAd("unit");
  // The load is requested before initialisation has completed, and the single Advance below must
  // answer both.
  ad->LoadAd();
  EXPECT_FALSE(done);
  network.Advance(kDt);
  EXPECT_TRUE(done);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(LocalAdNetworkTest, AnAdOutlivingItsNetworkIsHarmless) {
  std::shared_ptr<RewardedAd> ad;
  {
    LocalAdNetwork network(Settings(0, 1, 1));
    ad = network.CreateRewardedAd("unit");
  }
  // The network is destroyed by now, so these calls must do nothing rather than reach back into
  // it.
  ad->LoadAd();
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
}

TEST(LocalAdNetworkSettingsTest, ComeFromTheDataDirectoryWithBadFieldsKeptAtTheirDefaults) {
  // Keeps the expected warnings off the output. The log is shared by the whole program, so the
  // echo is switched on again at the end.
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  yftest::ScratchDir dir;
  engine::DataDirectory data(dir.path());
  // No ads.json exists yet, and the defaults apply.
  EXPECT_EQ(LocalAdNetworkSettings::Load(&data).fillRate, LocalAdNetworkSettings{}.fillRate);
  // A rate of 7 is out of range and "long" is not a number. Each is replaced by its default on its
  // own, without costing the good fields beside it.
  dir.Write("ads.json", R"({"rewardedAdUnitId": "test-unit", "loadSeconds": 2.5, "fillRate": 7,
                            "videoSeconds": "long", "seed": 42})");
  const LocalAdNetworkSettings s = LocalAdNetworkSettings::Load(&data);
  EXPECT_EQ(s.rewardedAdUnitId, "test-unit");
  EXPECT_EQ(s.loadSeconds, 2.5f);
  EXPECT_EQ(s.fillRate, LocalAdNetworkSettings{}.fillRate);
  EXPECT_EQ(s.videoSeconds, LocalAdNetworkSettings{}.videoSeconds);
  EXPECT_EQ(s.seed, 42u);
  // One entry for each bad field, which also means that the missing file earlier logged nothing.
  EXPECT_EQ(engine::Log::Entries().size(), 2u);
  // The length is given because the text starts with a zero byte; without it the string would come
  // out empty.
  dir.Write("ads.json", std::string("\0\1junk", 6));
  EXPECT_EQ(LocalAdNetworkSettings::Load(&data).rewardedAdUnitId, LocalAdNetworkSettings{}.rewardedAdUnitId);
  engine::Log::SetEcho(true);
}

// A misspelt key, a key given twice and a settings file that is no file are each named in a
// warning; the settings read are kept.
TEST(LocalAdNetworkSettingsTest, UnknownAndRepeatedKeysAndNonFilesWarn) {
  engine::Log::SetEcho(false);
  yftest::ScratchDir dir;
  engine::DataDirectory data(dir.path());
  engine::Log::Clear();
  // The misspelling is the small r in fillrate, so the real fillRate keeps its default. Of the two
  // loadSeconds the later one, 2, counts.
  dir.Write("ads.json", R"({"fillrate": 0.5, "loadSeconds": 1, "loadSeconds": 2})");
  EXPECT_EQ(LocalAdNetworkSettings::Load(&data).loadSeconds, 2.0f);
  EXPECT_EQ(LocalAdNetworkSettings::Load(&data).fillRate, LocalAdNetworkSettings{}.fillRate);
  EXPECT_TRUE(engine::Log::Contains("unknown key \"fillrate\""));
  EXPECT_TRUE(engine::Log::Contains("key \"loadSeconds\" given twice"));
  std::filesystem::remove(dir.File("ads.json"));
  // A directory of the same name exists but cannot be read as settings, which is a different case
  // from a missing file.
  std::filesystem::create_directory(dir.File("ads.json"));
  engine::Log::Clear();
  LocalAdNetworkSettings::Load(&data);
  EXPECT_TRUE(engine::Log::Contains("ads.json: it is not a regular file"));
  engine::Log::SetEcho(true);
}

}  // namespace
