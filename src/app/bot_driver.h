#pragma once
// --bot: the player bot plays the world through its input service (src/bot/).
#include <memory>

#include <nlohmann/json.hpp>

#include "bot/player_bot.h"

namespace yf {

// Sets a bot of that skill seeded with `seed` to play `world` from its next input step on, as
// the input's feed; it plays until StopBot (or another feed takes over). The returned bot is
// shared with the feed, for reading its record.
std::shared_ptr<PlayerBot> StartBot(engine::World& world, uint64_t seed, BotSkill skill);
void StopBot(engine::World& world);

// The bot's record: every round it finished, and the totals.
nlohmann::json BotRecord(const PlayerBot& bot);

}  // namespace yf
