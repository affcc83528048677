// A recorded session is saved as it goes: every few hundred frames the file holds the whole
// session so far, a script the replay reads like a finished one, so a crash loses little.
#include "app/session_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class SessionRecorderTest : public ::testing::Test {
 protected:
  SessionRecorderTest() : input(engine::ScriptedInput::Install(world)), path(scratch.File("session.json")) {}

  // Frames as the window runs them: the delta, a key pressed in each, the frame's end.
  void Frames(yf::SessionRecorder& recorder, long count) {
    for (long i = 0; i < count; ++i) {
      recorder.BeginFrame(1.0f / 60.0f);
      input.relay().Record({{"type", "keyDown"}, {"key", "W"}});
      recorder.EndFrame();
    }
  }
  // What the file on disk plays as now, as `--input` reads it.
  yf::InputScript OnDisk() {
    yf::InputScript script;
    std::vector<std::string> problems;
    EXPECT_TRUE(script.LoadFile(path, problems)) << (problems.empty() ? "" : problems.front());
    return script;
  }

  yftest::ScratchDir scratch;
  engine::World world;
  engine::ScriptedInput& input;
  std::string path;
};

TEST_F(SessionRecorderTest, TheFileHoldsTheSessionUpToTheLastCheckpoint) {
  constexpr long kEvery = yf::SessionRecorder::kCheckpointFrames;
  yf::SessionRecorder recorder(world, "SnowArena", 7, path);
  Frames(recorder, kEvery - 1);
  EXPECT_FALSE(fs::exists(path)) << "nothing is written before the first checkpoint";

  Frames(recorder, 1);
  yf::InputScript first = OnDisk();
  EXPECT_EQ(first.deltas().size(), size_t(kEvery));
  EXPECT_EQ(first.events().size(), size_t(kEvery));
  EXPECT_EQ(first.recording().scene, "SnowArena");
  EXPECT_EQ(first.recording().seed, 7u);

  // A crash between checkpoints leaves the last one, whole.
  Frames(recorder, kEvery + kEvery / 2);
  EXPECT_EQ(OnDisk().deltas().size(), size_t(2 * kEvery));

  // The end of the session writes all of it.
  ASSERT_TRUE(recorder.Write());
  yf::InputScript whole = OnDisk();
  EXPECT_EQ(whole.deltas().size(), size_t(2 * kEvery + kEvery / 2));
  EXPECT_EQ(whole.events().size(), size_t(2 * kEvery + kEvery / 2));
  EXPECT_FALSE(scratch.AnyStartingWith("session.json.tmp")) << "no temporary file is left beside it";
}

}  // namespace
