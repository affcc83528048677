#pragma once
// Where the running executable lies, so a game can find the data it was shipped with wherever
// it was installed or copied.
#include <string>

namespace engine {

// The folder of the running executable, without a trailing slash; empty when the system cannot
// tell.
std::string ExecutableDirectory();

}  // namespace engine
