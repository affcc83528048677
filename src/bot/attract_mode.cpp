#include "bot/attract_mode.h"

#include <memory>

#include "bot/player_bot.h"
#include "engine/core/reflect.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"

namespace yf {

namespace {

// The bot of a running attract mode, with what the person had done when it began. It lives in
// the input's feeder, so it plays on after the menu's scene is gone.
struct Attract {
  PlayerBot bot{1};
  long activityAtStart = 0;
  bool ended = false;
};

}  // namespace

void AttractMode::Register() {
  engine::Reflect<AttractMode>("AttractMode").Field("idleSeconds", &AttractMode::idleSeconds);
}

void AttractMode::Start() {
  // Back on the menu: whatever played before lets go.
  if (auto* input = world().Service<engine::Input>()) {
    input->SetFeeder({});
    lastActivity_ = input->personActivity();
  }
  idleSince_ = world().time().realTime;
}

void AttractMode::Update() {
  auto* input = world().Service<engine::Input>();
  if (!input || input->fed()) return;
  const double now = world().time().realTime;
  if (input->personActivity() != lastActivity_) {
    lastActivity_ = input->personActivity();
    idleSince_ = now;
    return;
  }
  if (now - idleSince_ < idleSeconds) return;
  auto attract = std::make_shared<Attract>();
  attract->activityAtStart = input->personActivity();
  attract->bot.SetRestarts(true);
  input->SetFeeder([attract](engine::World& w, engine::InputFeed& feed) {
    if (attract->ended) return;
    const auto* in = w.Service<engine::Input>();
    if (in && in->personActivity() != attract->activityAtStart) {
      // A person is here: the bot lets go, and the menu comes back (its start ends the feed).
      attract->ended = true;
      feed.virtualInput().SetButton("Fire", false);
      if (feed.TouchIsDown(PlayerBot::kStickFinger)) feed.TouchUp(PlayerBot::kStickFinger);
      if (feed.TouchIsDown(PlayerBot::kLookFinger)) feed.TouchUp(PlayerBot::kLookFinger);
      w.SetTimeScale(1);
      if (auto* scenes = w.Service<engine::SceneManager>()) scenes->LoadScene("MainMenu");
      return;
    }
    attract->bot.Play(w, feed);
  });
}

}  // namespace yf
