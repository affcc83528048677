/*
 * Checks the data directory against real files in a scratch folder: how text is cut into lines,
 * which paths are let in, how a write replaces a file, and what is still readable when the disk
 * refuses. Tests plant and inspect files through the scratch folder rather than through the class
 * under test, so a fault in its own reading or writing cannot hide itself. The log is shared by
 * the whole process; the fixture empties it first, and the tests then count its entries as part of
 * the expected result.
 */
#include "engine/storage/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/storage/scratch_dir.h"
#include "engine/storage/text_lines.h"

namespace {

using engine::DataDirectory;
using engine::Log;

class DataDirectoryTest : public ::testing::Test {
 protected:
  // The log's state is static, so entries from an earlier test would spoil the counts below. The
  // reset stands in the constructor, before a test body can build a DataDirectory that may warn.
  DataDirectoryTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  // The echo setting outlives the fixture, so it is switched back on for whatever test runs next.
  ~DataDirectoryTest() override { Log::SetEcho(true); }
  yftest::ScratchDir dir;
};

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. The text is a std::string because one case carries a NUL byte in the middle.
struct LinesCase {
  const char* label;
  std::string text;
  std::vector<std::string> lines;
};

class LineEndingTest : public DataDirectoryTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LineEndingTest, ReadsTheLinesOfEveryTerminator) {
  dir.Write("WirelessGamepad2.ini", GetParam().text);
  DataDirectory data(dir.path());
  EXPECT_EQ(data.ReadAllLines("WirelessGamepad2.ini"), GetParam().lines);
  // No style of line ending, nor a missing last one, is worth a warning.
  EXPECT_TRUE(Log::Entries().empty());
}

// In "a\n\n\r\n\rb\n" the breaks after the first are \n, \r\n and \r, each ending an empty line,
// which gives three blanks between a and b. The NUL case passes its lengths (11 for the text, 9
// for its first line) because a string built from a bare literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineEndingTest,
    ::testing::Values(LinesCase{"lf", "Fire=331,,False,1\nPause=-1,,False,1\n", {"Fire=331,,False,1", "Pause=-1,,False,1"}},
                      LinesCase{"crlf", "a\r\nb\r\n", {"a", "b"}}, LinesCase{"cr", "a\rb\r", {"a", "b"}},
                      LinesCase{"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                      LinesCase{"no_final_newline", "a\nb", {"a", "b"}},
                      LinesCase{"blank_lines_count", "a\n\n\r\n\rb\n", {"a", "", "", "", "b"}},
                      LinesCase{"cr_then_lf_is_one_break", "a\r\n\nb", {"a", "", "b"}},
                      LinesCase{"empty", "", {}}, LinesCase{"only_a_newline", "\n", {""}},
                      LinesCase{"nul_byte_stays_in_its_line", std::string("Fi\0re=331\nx", 11),
                                {std::string("Fi\0re=331", 9), "x"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataDirectoryTest, IsCreatedWhenMissing) {
  // None of the three levels exists yet, so the constructor has to create the parents as well.
  const std::string path = dir.File("a/b/c");
  DataDirectory data(path);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(data.writable());
  EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(DataDirectoryTest, WritesCreateAndReplaceWholeFiles) {
  DataDirectory data(dir.path());
  EXPECT_FALSE(data.FileExists("PadAPadB.ini"));
  ASSERT_TRUE(data.WriteAllText("PadAPadB.ini", "first\nversion\n"));
  ASSERT_TRUE(data.WriteAllText("PadAPadB.ini", "second"));
  EXPECT_TRUE(data.FileExists("PadAPadB.ini"));
  EXPECT_EQ(dir.Read("PadAPadB.ini"), "second");
  // A finished write may leave no temporary file beside the real one.
  EXPECT_FALSE(dir.AnyStartingWith("PadAPadB.ini.tmp"));
}

TEST_F(DataDirectoryTest, AcceptsFullPathsInsideItAndRefusesPathsThatLeaveIt) {
  DataDirectory data(dir.path());
  ASSERT_TRUE(data.WriteAllText(dir.path() + "/ABCD.ini", "x"));
  EXPECT_TRUE(data.FileExists("ABCD.ini"));
  EXPECT_EQ(data.ReadAllLines(dir.path() + "/ABCD.ini"), std::vector<std::string>{"x"});
  // The second name starts inside the directory, but its two parent steps climb one level above
  // it, so it can only be judged once resolved. A refused name gives an empty full path.
  for (const char* name : {"../escape.ini", "sub/../../escape.ini", "/etc/passwd", ""}) {
    EXPECT_TRUE(data.FullPath(name).empty()) << name;
    EXPECT_FALSE(data.FileExists(name)) << name;
  }
  EXPECT_FALSE(data.WriteAllText("../escape.ini", "x"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "escape.ini"));
}

TEST_F(DataDirectoryTest, AnUnwritableDirectoryKeepsWrittenFilesInMemoryAndWarnsOnce) {
  dir.Write("in-the-way", "x");
  // A regular file stands where a parent folder is needed, so creation fails for every user, the
  // superuser included.
  DataDirectory data(dir.File("in-the-way") + "/data");
  EXPECT_FALSE(data.writable());
  // The write reports false because nothing reached the disk, yet the text is kept and read back
  // below.
  EXPECT_FALSE(data.WriteAllText("ABCD.ini", "Fire=331,,False,1\n"));
  EXPECT_FALSE(data.WriteAllText("WXYZ.ini", "Pause=332,,False,1"));
  EXPECT_TRUE(data.FileExists("ABCD.ini"));
  EXPECT_EQ(data.ReadAllLines("WXYZ.ini"), std::vector<std::string>{"Pause=332,,False,1"});
  // Opening the directory and two failed writes together give one warning, not three.
  EXPECT_EQ(Log::Entries().size(), 1u);
}

TEST_F(DataDirectoryTest, AMissingFileReadsAsNoLines) {
  DataDirectory data(dir.path());
  EXPECT_TRUE(data.ReadAllLines("Nothing.ini").empty());
  EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(DataDirectoryTest, ADirectoryInPlaceOfAFileIsNoFile) {
  std::filesystem::create_directory(dir.File("Odd.ini"));
  DataDirectory data(dir.path());
  // The name does exist on disk, so a bare existence check would wrongly answer yes.
  EXPECT_FALSE(data.FileExists("Odd.ini"));
  EXPECT_TRUE(data.ReadAllLines("Odd.ini").empty());
}

// Each way a whole-file read fails is one problem naming the file, and the read itself warns of
// nothing: the reader that asked decides what to say.
TEST_F(DataDirectoryTest, AReadThatFailsSaysWhyInItsStatusAndLogsNothing) {
  dir.Write("big.json", std::string(100, 'x'));
  std::filesystem::create_directory(dir.File("dir.json"));
  DataDirectory data(dir.path());
  // A refused path has no full path, so its status carries the name as it was asked for; the
  // others carry the resolved path.
  struct Case {
    const char* name;
    std::string file;
    std::string problem;
  } cases[] = {
      {"../escape.json", "../escape.json", "is not a file of the data directory"},
      {"missing.json", data.FullPath("missing.json"), "does not exist"},
      {"big.json", data.FullPath("big.json"), "is larger than the limit of 10 bytes"},
      {"dir.json", data.FullPath("dir.json"), "is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string text;
    // The limit of 10 bytes matters only to big.json, which holds 100.
    const engine::Status read = data.ReadAllText(c.name, text, 10);
    ASSERT_EQ(read.errors.size(), 1u) << c.name;
    EXPECT_EQ(read.errors[0].file, c.file);
    EXPECT_EQ(read.firstMessage(), c.problem) << c.name;
    EXPECT_TRUE(text.empty()) << c.name;
  }
  EXPECT_TRUE(Log::Entries().empty());
  std::string text;
  // Without the small limit the same file reads whole, so its size alone caused the failure above.
  EXPECT_TRUE(data.ReadAllText("big.json", text).ok());
  EXPECT_EQ(text, std::string(100, 'x'));
}

// A save stopped as by a crash keeps the old file whole and this run's text in memory.
TEST_F(DataDirectoryTest, AWriteStoppedBeforeItsRenameKeepsTheOldFile) {
  DataDirectory data(dir.path());
  ASSERT_TRUE(data.WriteAllText("PadA.ini", "old"));
  // The write stops just before the rename, when the new text has not yet taken the file's name.
  EXPECT_FALSE(data.WriteAllText("PadA.ini", "new", engine::AtomicWriteStep::Rename));
  EXPECT_EQ(dir.Read("PadA.ini"), "old");
  // Reads prefer the copy in memory to the older file on disk.
  EXPECT_EQ(data.ReadAllLines("PadA.ini"), std::vector<std::string>{"new"});
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_NE(Log::Entries()[0].message.find("stopped by a crash before a step"), std::string::npos)
      << Log::Entries()[0].message;
}

// Sets a variable for one scope, or unsets it when given null, and puts the earlier state back at
// the end. It keeps the name as a pointer, so the name must outlive the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate what getenv returned.
    // The flag tells a variable that was set but empty from one that was not set.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST_F(DataDirectoryTest, TheCommandLineBeatsTheEnvironmentWhichBeatsThePerUserPath) {
  // Points the per-user location into the scratch folder, so the result does not depend on the
  // machine's own settings.
  ScopedEnv home("XDG_DATA_HOME", dir.File("xdg").c_str());
  {
    ScopedEnv env(engine::kDataDirEnvironmentVariable, "/from/env");
    EXPECT_EQ(DataDirectory::ResolvePath("/from/flag"), "/from/flag");
    EXPECT_EQ(DataDirectory::ResolvePath(""), "/from/env");
  }
  {
    // An empty variable counts as not set, and the choice falls through to the per-user path.
    ScopedEnv env(engine::kDataDirEnvironmentVariable, "");
    const std::string perUser = DataDirectory::ResolvePath("");
    // Finding the prefix at position 0 means that the path starts with it.
    EXPECT_EQ(perUser.rfind(dir.File("xdg"), 0), 0u) << perUser;
    EXPECT_NE(perUser.find("Yulefire"), std::string::npos);
  }
}

}  // namespace
