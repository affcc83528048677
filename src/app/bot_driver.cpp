/*
 * Hooks a player bot into a world's input relay, as the feed named "bot", and sums up its finished
 * rounds as JSON. A world without an input service still yields a bot, but nothing ever calls its
 * Play.
 */
#include "app/bot_driver.h"

#include "engine/input/input.h"

namespace yf {

std::shared_ptr<PlayerBot> StartBot(engine::World& world, uint64_t seed, BotSkill skill) {
  auto bot = std::make_shared<PlayerBot>(seed, skill);
  if (auto* input = world.Service<engine::Input>()) {
    // The lambda's copy of the pointer keeps the bot alive even if the caller drops the returned
    // one.
    input->relay().OnFeed.Subscribe(input->relay().BeginFeed("bot"), [bot](engine::World& w, engine::InputFeed& feed) { bot->Play(w, feed); });
  }
  return bot;
}

void StopBot(engine::World& world) {
  if (auto* input = world.Service<engine::Input>()) input->relay().EndFeed();
}

nlohmann::json BotRecord(const PlayerBot& bot) {
  nlohmann::json rounds = nlohmann::json::array();
  int victories = 0, kills = 0;
  for (const BotRound& r : bot.rounds()) {
    victories += r.victory ? 1 : 0;
    kills += r.kills;
    rounds.push_back({{"victory", r.victory}, {"score", r.score}, {"kills", r.kills},
                      {"gameSeconds", std::round(r.gameSeconds * 1000) / 1000}});
  }
  // The total includes kills of the unfinished round, so it can exceed the sum over roundList.
  return {{"rounds", rounds.size()},
          {"victories", victories},
          {"defeats", int(rounds.size()) - victories},
          {"kills", kills + bot.killsThisRound()},
          {"roundList", rounds}};
}

}  // namespace yf
