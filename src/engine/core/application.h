#pragma once
// The application as the game sees it: its version string (the project's version). Quitting
// goes through World::Quit.
#include <string_view>

namespace engine {

struct Application {
  static std::string_view version();
};

}  // namespace engine
