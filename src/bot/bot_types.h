#pragma once
namespace yf {
// Registers the bot's components (the main menu's attract mode).
void RegisterBotTypes();
}  // namespace yf
