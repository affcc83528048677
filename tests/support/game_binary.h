#pragma once
// The game binary the tests run (build/src/yulefire beside build/tests/yf_tests), and whether a
// command the window tests need (xvfb-run, xdotool) is installed.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace yftest {

inline std::filesystem::path GameBinary() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "yulefire";
}

inline bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace yftest
