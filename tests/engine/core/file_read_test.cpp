/*
 * Reads files of known size and kind through ReadFileLimited and compares the status, its message
 * and the output string with a table. Byte counts as messages show them are checked at the end.
 */
#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FileRead, ReadsWholeFilesWithinTheLimitAndNamesTheLimitOtherwise) {
  const yftest::ScratchDir scratch;
  const fs::path dir = scratch.path();
  std::ofstream(dir / "ten") << "0123456789";
  std::ofstream(dir / "empty");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);  // no writer: opening must not wait
  struct Case {
    std::string path;
    size_t limit;
    bool ok;
    const char* problem;
  };
  // The ten-byte file passes with limit 10 and fails with 9, so the limit is inclusive. An empty
  // file passes even with limit 0.
  const Case cases[] = {
      {(dir / "ten").string(), 10, true, ""},
      {(dir / "ten").string(), 9, false, "is larger than the limit of 9 bytes"},
      {(dir / "empty").string(), 0, true, ""},
      {(dir / "folder").string(), 100, false, "is not a regular file"},
      {(dir / "pipe").string(), 100, false, "is not a regular file"},
      {"/dev/zero", 1u << 20, false, "is not a regular file"},
      {(dir / "missing").string(), 100, false, "cannot be opened: No such file or directory"},
  };
  for (const auto& c : cases) {
    // Starts filled, so the last check of the loop proves that a refused read and an empty file
    // both clear it.
    std::string text = "left over";
    const engine::Status read = engine::ReadFileLimited(c.path, c.limit, text);
    EXPECT_EQ(read.ok(), c.ok) << c.path;
    EXPECT_EQ(read.firstMessage(), c.problem) << c.path;
    if (!c.ok) {
      ASSERT_EQ(read.errors.size(), 1u) << c.path;
      EXPECT_EQ(read.errors[0].file, c.path) << "the problem names its file";
      EXPECT_EQ(read.errors[0].ToString(), c.path + ": " + c.problem);
    }
    EXPECT_EQ(text, c.ok && c.limit == 10 ? "0123456789" : "") << c.path;
  }
  // An exact multiple takes the larger unit, while 1000 lies below 1024 and stays in bytes.
  EXPECT_EQ(engine::ByteCountText(16u << 20), "16 MB");
  EXPECT_EQ(engine::ByteCountText(64u << 10), "64 KB");
  EXPECT_EQ(engine::ByteCountText(1000), "1000 bytes");
}

}  // namespace
