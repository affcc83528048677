#pragma once
// Tests that play the game in a real window under a virtual X server and send it real events
// with xdotool. Each test plays in its own folder, tests/FOLDER/TEST/, beside the test program,
// so tests run in parallel never touch each other's files; the session script is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/game_binary.h"

namespace yftest {

// A JSON file a session wrote (its dump, its recording); a discarded value when it is missing
// or broken, so a test's expectations fail on it instead of the test throwing.
inline nlohmann::json LoadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

class WindowSessionTest : public ::testing::Test {
 protected:
  WindowSessionTest(const char* folder, const char* session) : folder_(folder), session_(session) {}

  void SetUp() override {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    if (!HaveCommand("xdotool")) GTEST_SKIP() << "no xdotool";
    const std::filesystem::path tests = std::filesystem::canonical("/proc/self/exe").parent_path();
    game_ = GameBinary();
    if (!std::filesystem::exists(game_)) GTEST_SKIP() << "no game binary at " << game_;
    out_ = tests / folder_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
    std::ofstream(out_ / "session.sh") << session_;
  }

  std::filesystem::path game_, out_;

 private:
  const char* folder_;
  const char* session_;
};

}  // namespace yftest
