// The input's feed plays one stand-in player at a time, each step after the devices; a feed that
// ends lets go of what it held; the record is heard while someone listens.
#include "engine/input/input_relay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "engine/input/scripted_input.h"

namespace {

class InputRelayTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the world exists before the input is installed on
  // it and before the relay is fetched from that input.
  InputRelayTest() : input(engine::ScriptedInput::Install(world)), relay(input.relay()) {}
  void Step() { world.Step(1.0f / 60.0f); }
  // A feed that notes its name at every step it plays.
  void Feed(const std::string& name) {
    // The subscription is tied to what BeginFeed returns, so the handler lasts as long as that
    // feed and needs no removal by hand.
    relay.OnFeed.Subscribe(relay.BeginFeed(name), [this, name](engine::World&, engine::InputFeed&) { played.push_back(name); });
  }

  engine::World world;
  engine::ScriptedInput& input;
  engine::InputRelay& relay;
  std::vector<std::string> played;
};

TEST_F(InputRelayTest, ANewFeedEndsTheOneRunningAndEndFeedEndsIt) {
  EXPECT_FALSE(relay.fed());
  Feed("bot");
  EXPECT_TRUE(relay.fed());
  Step();
  Feed("attract");
  EXPECT_EQ(relay.feederOwner(), "attract");
  Step();
  relay.EndFeed();
  EXPECT_FALSE(relay.fed());
  EXPECT_EQ(relay.feederOwner(), "");
  Step();
  // One entry for each step played while fed: "bot" at the first, "attract" at the second, none at
  // the third because EndFeed came before it.
  EXPECT_EQ(played, (std::vector<std::string>{"bot", "attract"}));
}

TEST_F(InputRelayTest, AFeedThatEndsLetsGoOfWhatItHeldAtTheNextStep) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  relay.OnFeed.Subscribe(relay.BeginFeed("bot"), [held](engine::World&, engine::InputFeed&) { ++*held; });
  // Leaves the handler's capture as the sole owner, so the weak pointer expires exactly when the
  // handler is destroyed.
  held.reset();
  Step();
  EXPECT_EQ(*watch.lock(), 1);
  relay.EndFeed();
  Step();
  EXPECT_TRUE(watch.expired());
}

TEST_F(InputRelayTest, AFeedsFingersReadAsTouchesOfTheSameStep) {
  relay.OnFeed.Subscribe(relay.BeginFeed("bot"), [](engine::World&, engine::InputFeed& feed) {
    // The handler runs at every step, so the check keeps finger 7 from being pressed again while
    // it is down.
    if (!feed.TouchIsDown(7)) feed.TouchDown(7, {100, 200});
  });
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
}

TEST_F(InputRelayTest, TheRecordIsHeardWhileSomeoneListens) {
  EXPECT_FALSE(relay.recording());
  std::vector<std::string> heard;
  {
    engine::Lifetime recorder;
    relay.OnRecord.Subscribe(recorder, [&](const nlohmann::json& e) { heard.push_back(e.value("type", "")); });
    EXPECT_TRUE(relay.recording());
    relay.Record({{"type", "keyDown"}});
  }
  // The recorder's lifetime ended with the block, so this event reaches nobody and "keyDown" stays
  // the sole entry.
  relay.Record({{"type", "keyUp"}});
  EXPECT_FALSE(relay.recording());
  EXPECT_EQ(heard, std::vector<std::string>{"keyDown"});
}

}  // namespace
