#pragma once
// The command line of `yulefire`.
#include <string>

#include "app/app_options.h"

namespace yf {

enum class CommandAction { Run, Help, Version, CheckScenario, Error };

// Fills `options` from the arguments. On Error, `error` says what is wrong.
CommandAction ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::string& error);

const char* UsageText();

}  // namespace yf
