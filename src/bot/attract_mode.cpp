#include "bot/attract_mode.h"

#include <memory>

#include "bot/player_bot.h"
#include "engine/core/reflect.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"

namespace yf {

namespace {

// The bot of a running attract mode, with what the person had done when it began. It lives in
// the input's feeder, so it plays on after the menu's scene is gone.
struct Attract {
  PlayerBot bot{1};
  long activityAtStart = 0;
  bool ended = false;
};

constexpr const char* kAttractFeeder = "attract";

// Ends a running demonstration: the bot's feed, and the store's scratch values.
void EndDemonstration(engine::World& world) {
  if (auto* input = world.Service<engine::Input>()) input->relay().EndFeed();
  if (auto* prefs = world.Service<engine::Preferences>()) prefs->EndScratch();
}

}  // namespace

void AttractMode::Register() {
  engine::Reflect<AttractMode>("AttractMode").Field("idleSeconds", &AttractMode::idleSeconds);
}

void AttractMode::Start() {
  if (auto* input = world().Service<engine::Input>()) {
    // Back on the menu: a demonstration that played before lets go. A bot the player started
    // himself (--bot) plays on from the menu.
    if (input->relay().feederOwner() == kAttractFeeder) EndDemonstration(world());
    lastActivity_ = input->play().personActivity();
  }
  idleSince_ = world().time().realTime;
}

void AttractMode::Update() {
  auto* input = world().Service<engine::Input>();
  if (!input || input->relay().fed()) return;
  const double now = world().time().realTime;
  if (input->play().personActivity() != lastActivity_) {
    lastActivity_ = input->play().personActivity();
    idleSince_ = now;
    return;
  }
  if (now - idleSince_ < idleSeconds) return;
  auto attract = std::make_shared<Attract>();
  attract->activityAtStart = input->play().personActivity();
  attract->bot.SetRestarts(true);
  // The demonstration's scores and whatever else it changes are not the player's: the store
  // keeps them in memory only, and forgets them when the demonstration ends.
  if (auto* prefs = world().Service<engine::Preferences>()) prefs->BeginScratch();
  input->relay().OnFeed.Subscribe(input->relay().BeginFeed(kAttractFeeder), [attract](engine::World& w, engine::InputFeed& feed) {
    if (attract->ended) return;
    const auto* in = w.Service<engine::Input>();
    if (in && in->play().personActivity() != attract->activityAtStart) {
      // A person is here: the bot lets go, and the menu comes back (its start ends the feed).
      attract->ended = true;
      feed.virtualInput().SetButton("Fire", false);
      if (feed.TouchIsDown(PlayerBot::kStickFinger)) feed.TouchUp(PlayerBot::kStickFinger);
      if (feed.TouchIsDown(PlayerBot::kLookFinger)) feed.TouchUp(PlayerBot::kLookFinger);
      w.SetTimeScale(1);
      if (auto* prefs = w.Service<engine::Preferences>()) prefs->EndScratch();
      if (auto* scenes = w.Service<engine::SceneManager>()) scenes->LoadScene("MainMenu");
      return;
    }
    attract->bot.Play(w, feed);
  });
}

}  // namespace yf
