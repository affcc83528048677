#pragma once
// How well the player bot plays: one bot, tuned by a few numbers. The expert is the bot as it
// always played (it sees at once, aims true, leads what moves, turns like a quick thumb); the
// novice plays like a new player: it needs a moment to react to an enemy it has just seen, its
// aim wanders, it turns slowly and it aims at where a target is, not where it will be.
#include <string>
#include <string_view>

namespace yf {

struct BotSkill {
  float reactionSeconds = 0;    // an enemy first seen is not turned to before this much game time
  float aimErrorDegrees = 0;    // spread (one standard deviation) of its aim, each way
  float aimErrorSeconds = 0.5f; // how long one drawn aim error lasts before the next is drawn
  float maxTurnPerSecond = 420; // degrees a second, each way
  bool leadsTargets = true;     // aims where a moving enemy will be when the round gets there

  static BotSkill Expert() { return {}; }
  static BotSkill Novice() { return {0.7f, 3.5f, 0.5f, 150, false}; }
};

// "expert" or "novice"; false (and `skill` untouched) for anything else.
bool ParseBotSkill(std::string_view name, BotSkill& skill);

// The names ParseBotSkill knows, for messages.
inline constexpr const char* kBotSkillNames = "novice or expert";

}  // namespace yf
