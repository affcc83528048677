// Reading a controls file through the data directory, whether that directory was given as an
// absolute or a relative path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/scratch_dir.h"
#include "input/controller_id.h"
#include "input/controls_file.h"

namespace {

namespace fs = std::filesystem;

// Runs each test twice: the parameter is true for an absolute data directory and false for a
// relative one. root is always absolute, so the tests can place files without depending on the
// form under test.
class LoadControlsFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Turning the echo off keeps expected warnings out of the test output, while Entries() still
    // records them. Clearing gives the entry counts a known start.
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    const fs::path absolute = scratch.path();
    // A relative data directory is reached from the working directory.
    previousDir = fs::current_path();
    // The working directory has to change before the DataDirectory is made, or the relative "data"
    // would resolve somewhere else.
    fs::current_path(absolute);
    dirPath = GetParam() ? absolute.string() + "/data" : "data";
    directory = std::make_unique<engine::DataDirectory>(dirPath);
    root = absolute;
  }
  void TearDown() override {
    // The directory goes first, while its relative path still resolves. The working directory is
    // then restored before the scratch member is destroyed.
    directory.reset();
    fs::current_path(previousDir);
    engine::Log::SetEcho(true);
  }

  yftest::ScratchDir scratch;
  fs::path previousDir, root;
  std::string dirPath;
  std::unique_ptr<engine::DataDirectory> directory;
};

TEST_P(LoadControlsFileTest, ReadsTheFileAtTheControlsPathOfAnId) {
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // load.
  std::ofstream(root / "data" / "PadOne.ini") << "Fire=331,,False,1\n";
  yf::BindingTable table = yf::DefaultBindingTable();
  EXPECT_TRUE(yf::LoadControlsFile(*directory, yf::ControlsFilePath(directory->path(), "PadOne"),
                                   table));
  EXPECT_EQ(table.Find("Fire")->buttonKeyCode, 331);
}

// Something at the controls file's name that is not a file is named in a warning, and the
// bindings keep their defaults.
TEST_P(LoadControlsFileTest, ADirectoryPipeOrDeviceAtTheNameWarnsAndKeepsTheDefaults) {
  fs::create_directories(root / "data" / "PadDir.ini");
  ASSERT_EQ(::mkfifo((root / "data" / "PadPipe.ini").c_str(), 0600), 0);
  // Opening a pipe with no writer blocks, and /dev/zero never ends, so a loader that simply opened
  // and read these would hang.
  fs::create_symlink("/dev/zero", root / "data" / "PadZero.ini");
  for (const char* id : {"PadDir", "PadPipe", "PadZero"}) {
    SCOPED_TRACE(id);
    // Cleared for each id, so the count of 1 below covers this id's warning alone.
    engine::Log::Clear();
    yf::BindingTable table = yf::DefaultBindingTable();
    yf::LoadControlsFile(*directory, yf::ControlsFilePath(directory->path(), id), table);
    EXPECT_EQ(table.Find("Fire")->buttonKeyCode, yf::DefaultBindingTable().Find("Fire")->buttonKeyCode);
    ASSERT_EQ(engine::Log::Entries().size(), 1u);
    EXPECT_NE(engine::Log::Entries()[0].message.find(std::string(id) + ".ini: it is not a regular file"), std::string::npos)
        << engine::Log::Entries()[0].message;
  }
}

TEST_P(LoadControlsFileTest, AMissingFileLeavesTheTableAsItIs) {
  yf::BindingTable table = yf::DefaultBindingTable();
  table.Find("Pause")->buttonKeyCode = 339;
  EXPECT_FALSE(yf::LoadControlsFile(*directory, yf::ControlsFilePath(directory->path(), "None1"),
                                    table));
  // An empty path is treated like a missing file: false, with no log entry.
  EXPECT_FALSE(yf::LoadControlsFile(*directory, "", table));
  EXPECT_EQ(table.Find("Pause")->buttonKeyCode, 339);
  EXPECT_TRUE(engine::Log::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(DataDirectories, LoadControlsFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Absolute" : "Relative"; });

}  // namespace
