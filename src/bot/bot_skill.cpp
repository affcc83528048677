/*
 * Matches names exactly, case included; an unknown one returns false and leaves skill untouched.
 */
#include "bot/bot_skill.h"

namespace yf {

bool ParseBotSkill(std::string_view name, BotSkill& skill) {
  if (name == "expert") {
    skill = BotSkill::Expert();
    return true;
  }
  if (name == "novice") {
    skill = BotSkill::Novice();
    return true;
  }
  return false;
}

}  // namespace yf
