#pragma once
namespace yf {
// The command line of the game: parses the arguments and runs the requested mode.
int RunApp(int argc, char** argv);
}  // namespace yf
