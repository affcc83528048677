#pragma once
// Tests that need a real window run this test program again under a virtual X server
// (xvfb-run), where the window can open; the run under Xvfb is marked by YF_UNDER_XVFB.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_binary.h"

namespace yftest {

inline bool UnderXvfb() { return std::getenv("YF_UNDER_XVFB") != nullptr; }

// Outside Xvfb: runs this test program's `filter` under xvfb-run with a screen of `screen`
// and expects it to pass. Each process starts its search for a free display at its own
// number from `firstDisplay` on, so parallel test runs do not wait on each other.
inline void RunUnderXvfb(const std::string& filter, int firstDisplay = 500,
                         const std::string& screen = "1280x720x24") {
  if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  // A sanitizer build's leak report about the system GL library would fail the run.
  const std::string cmd = "YF_UNDER_XVFB=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                          std::to_string(firstDisplay + ::getpid() % 400) + " -s '-screen 0 " + screen + "' '" +
                          self + "' --gtest_filter='" + filter + "' > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the windowed run failed: " << filter;
}

}  // namespace yftest
