// A new high score is on the disk the moment it is reached: the game is killed in the middle
// of a run, right after the points are scored, and the store still holds it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "support/game_binary.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the next run of the game reads.
int StoredHighScore(const fs::path& dataDir) {
  engine::DataDirectory directory(dataDir.string());
  return engine::Preferences(&directory).GetInt("HighScore", 0);
}

// The same, read without touching the directory while the game writes to it.
int PeekHighScore(const fs::path& dataDir) {
  std::ifstream in(dataDir / engine::Preferences::kFileName);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, engine::PreferenceValue, std::less<>> values;
  if (!engine::Preferences::Parse(text, values).ok()) return 0;
  auto it = values.find("HighScore");
  const int* v = it == values.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : 0;
}

TEST(HighScoreKill, SurvivesAKillRightAfterItIsReached) {
  const fs::path binary = yftest::GameBinary();
  ASSERT_TRUE(fs::exists(binary)) << binary;
  // Its own folder: another run of this test at the same time (another build of the tree)
  // would hold the data directory's lock, and this game would keep its writes in memory.
  const fs::path work = fs::path(::testing::TempDir()) / ("yf_hud_high_score_kill_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "data");
  const fs::path script = work / "score.json";
  std::ofstream(script) << R"([{"frame": 3, "type": "call", "object": "HUD", "component": "UserInterface",
                                "operation": "UpdateScore", "argument": 70}])";

  // Days of game time: the run is far from over when it is killed.
  std::vector<std::string> args = {binary.string(), "--headless", "--scene", "SnowArena", "--seconds", "300000",
                                   "--data-dir", (work / "data").string(), "--input", script.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);

  // Wait for the score to reach the disk (a process test cannot avoid the real clock; the
  // deadline only bounds a broken run).
  bool stored = false;
  bool stillRunning = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended on its own: the test fails below
    if (PeekHighScore(work / "data") == 70) {
      stored = true;
      stillRunning = true;
      break;
    }
    const timespec pause{0, 2'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);

  EXPECT_TRUE(stillRunning) << "the game ended before it was killed";
  EXPECT_TRUE(stored) << "the high score was not written while the game ran";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(StoredHighScore(work / "data"), 70);
  fs::remove_all(work);
}

}  // namespace
