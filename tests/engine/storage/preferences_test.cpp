/*
 * Takes the preference store through real saves and reloads: plain values, size limits, damaged
 * files, saves cut short, folders that cannot be written and two games sharing one directory. The
 * usual path is to plant a file or save through one Preferences, build another over the same
 * folder, and check both its values and the number of log entries. A Preferences works through a
 * pointer to its DataDirectory, so the directory is declared first and outlives it. A live
 * DataDirectory also holds the folder's lock, which is why tests close one in an inner block
 * before opening the next.
 */
#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <limits>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/scratch_dir.h"

namespace {

using engine::AtomicWriteStep;
using engine::DataDirectory;
using engine::Log;
using engine::Preferences;

// The parameterised suites below derive from this, so they start with the same empty log and a
// scratch folder of their own.
class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~PreferencesTest() override { Log::SetEcho(true); }
  yftest::ScratchDir dir;
};

// Parse works on text alone, so this needs neither the fixture nor a folder.
TEST(PreferencesParse, AStoreThatIsNotOneIsAProblemOfThePreferencesFile) {
  // The last text is a valid JSON object, but its keys stand at the top level without the format,
  // version and values members of a store.
  const char* damaged[] = {"", "not json", "[1, 2]", "{\"HighScore\": {\"deep\": 1}}"};
  for (const char* text : damaged) {
    std::map<std::string, engine::PreferenceValue, std::less<>> values;
    const engine::Status read = Preferences::Parse(text, values);
    ASSERT_FALSE(read.ok()) << text;
    ASSERT_EQ(read.errors.size(), 1u) << text;
    EXPECT_EQ(read.errors[0].file, Preferences::kFileName) << text;
    EXPECT_FALSE(read.errors[0].message.empty()) << text;
  }
  // What Serialize writes, Parse must accept and turn back into an equal map.
  std::map<std::string, engine::PreferenceValue, std::less<>> written{{"HighScore", 7}}, read;
  EXPECT_TRUE(Preferences::Parse(Preferences::Serialize(written), read).ok());
  EXPECT_EQ(read, written);
}

TEST_F(PreferencesTest, ValuesSurviveASaveAndAReload) {
  {
    // This block ends before the reload, which releases the folder and leaves the file as the only
    // way for values to get across.
    DataDirectory data(dir.path());
    Preferences prefs(&data);
    prefs.SetInt("HighScore", 123456);
    prefs.SetInt("Negative", -7);
    prefs.SetFloat("lookSense", 0.7254902f);
    prefs.SetFloat("Tiny", 1e-30f);
    // The text holds a two-byte UTF-8 letter, quotes and a newline; the last two have to be
    // escaped in JSON.
    prefs.SetString("Name", "Sn\xC3\xB8 \"quoted\"\nnext line");
    prefs.SetString("Empty", "");
    ASSERT_TRUE(prefs.Save());
  }
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 123456);
  EXPECT_EQ(prefs.GetInt("Negative", 0), -7);
  EXPECT_EQ(prefs.GetFloat("lookSense", 0), 0.7254902f);  // exactly, not nearly
  EXPECT_EQ(prefs.GetFloat("Tiny", 0), 1e-30f);
  EXPECT_EQ(prefs.GetString("Name", ""), "Sn\xC3\xB8 \"quoted\"\nnext line");
  // GetString could not tell an empty stored string from a missing key with an empty default, so
  // the key itself is asked for.
  EXPECT_TRUE(prefs.HasKey("Empty"));
  EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesReadTheDefault) {
  // With no directory the store lives in memory: it reads and writes as usual, but Save reports
  // false.
  Preferences prefs(nullptr);
  EXPECT_EQ(prefs.GetInt("Difficulty", 1), 1);
  EXPECT_EQ(prefs.GetFloat("xJoystickSense", 0.5f), 0.5f);
  prefs.SetFloat("Windowed", 1.0f);
  EXPECT_EQ(prefs.GetInt("Windowed", 0), 0);  // a float is not an int
  // One key holds one value of one type. Setting an int replaces the float, so GetFloat below
  // gives its default of 9, not 1.
  prefs.SetInt("Windowed", 1);
  EXPECT_EQ(prefs.GetInt("Windowed", 0), 1);
  EXPECT_EQ(prefs.GetFloat("Windowed", 9.0f), 9.0f);
  prefs.DeleteKey("Windowed");
  EXPECT_FALSE(prefs.HasKey("Windowed"));
  EXPECT_FALSE(prefs.Save());  // memory only
}

TEST_F(PreferencesTest, ANotANumberWriteKeepsTheOldValueAndTheStoreReadable) {
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  prefs.SetFloat("lookSense", 0.25f);
  // JSON has no way to write NaN or infinity, so the setter has to turn them away before they can
  // damage the file. The 0.25 set before stays.
  prefs.SetFloat("lookSense", std::numeric_limits<float>::quiet_NaN());
  prefs.SetFloat("lookSense", std::numeric_limits<float>::infinity());
  EXPECT_EQ(prefs.GetFloat("lookSense", 0), 0.25f);
  ASSERT_TRUE(prefs.Save());
  // Drops whatever the refused writes logged, so the last check is about the reload alone.
  Log::Clear();
  // A new Preferences on the same directory reads the file again, so it shows what was really
  // saved.
  Preferences again(&data);
  EXPECT_EQ(again.GetFloat("lookSense", 0), 0.25f);
  EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(PreferencesTest, AStoreOverItsSizeLimitIsNotSavedAndTheSavedOneKeepsItsValues) {
  DataDirectory data(dir.path());
  {
    Preferences prefs(&data);
    prefs.SetInt("HighScore", 4200);
    ASSERT_TRUE(prefs.Save());
    // This string alone is as long as the limit, so the store with its keys and braces must exceed
    // it.
    prefs.SetString("Name", std::string(engine::kMaxPreferencesBytes, 'x'));
    // A second change in the same refused save: if 10 turned up after the reload, part of that
    // save would have reached the disk.
    prefs.SetInt("HighScore", 10);
    EXPECT_FALSE(prefs.Save());
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_NE(Log::Entries()[0].message.find("over the limit of 1 MB; not saved"), std::string::npos)
        << Log::Entries()[0].message;
  }
  Log::Clear();
  Preferences again(&data);
  EXPECT_EQ(again.GetInt("HighScore", 0), 4200);
  EXPECT_FALSE(again.HasKey("Name"));
  EXPECT_TRUE(Log::Entries().empty());
}

// A store that reads within the limit always saves again: its size is measured as it is
// written, and indenting is no reason for a store to outgrow it.
TEST_F(PreferencesTest, AStoreThatReadsWithinTheLimitSavesAgain) {
  std::string text = R"({"format":"yulefire-preferences","version":1,"values":{)";
  // An entry takes at most 19 bytes with its comma, so the 40,000 come to about 749 kB: under the
  // limit when compact, and much larger if each were indented over several lines.
  for (int i = 0; i < 40000; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + R"(":{"int":1})";
  text += "}}";
  ASSERT_LT(text.size(), engine::kMaxPreferencesBytes);
  dir.Write(Preferences::kFileName, text);
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  EXPECT_EQ(prefs.GetInt("k39999", 0), 1);
  // Adds one more entry, so the save has to write a slightly larger store than the one it read.
  prefs.SetInt("HighScore", 9000);
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(Log::Entries().empty()) << Log::Entries()[0].message;
  Preferences again(&data);
  EXPECT_EQ(again.GetInt("HighScore", 0), 9000);
  EXPECT_EQ(again.GetInt("k0", 0), 1);
}

// The ends of the float range as their shortest texts give them, and as the store writes them.
TEST_F(PreferencesTest, TheFloatMaximumAndMinimumRoundTrip) {
  // As a double, 3.4028235e38 lies a little above the largest float but rounds to it, so comparing
  // before rounding would refuse a good value. 1e-45 likewise rounds to the smallest denormal,
  // about 1.4e-45.
  dir.Write(Preferences::kFileName, R"({"format":"yulefire-preferences","version":1,"values":{
      "Max":{"float":3.4028235e38},"Min":{"float":-3.4028235e38},"Tiny":{"float":1e-45}}})");
  DataDirectory data(dir.path());
  {
    Preferences prefs(&data);
    EXPECT_TRUE(Log::Entries().empty());
    EXPECT_EQ(prefs.GetFloat("Max", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.GetFloat("Min", 0), -std::numeric_limits<float>::max());
    // Saving what was read tests the other direction: the text the store itself writes for these
    // values must read back the same.
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(&data);
  EXPECT_EQ(again.GetFloat("Max", 0), std::numeric_limits<float>::max());
  EXPECT_EQ(again.GetFloat("Tiny", 0), std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(Log::Entries().empty());
  // Past the float range it is still no float.
  dir.Write(Preferences::kFileName, R"({"format":"yulefire-preferences","version":1,"values":{"Max":{"float":3.4028236e38}}})");
  // Halfway between the largest float and 2^128 is about 3.40282357e38. The text 3.4028236e38 lies
  // beyond that and no longer rounds to a finite float, so the entry is dropped.
  Preferences past(&data);
  EXPECT_FALSE(past.HasKey("Max"));
}

// A key given twice keeps its last value, as it always read, and says so; the store stays.
TEST_F(PreferencesTest, AKeyGivenTwiceWarnsAndTheStoreStays) {
  dir.Write(Preferences::kFileName, R"({"format":"yulefire-preferences","version":1,"values":{
      "HighScore":{"int":10},"HighScore":{"int":20}}})");
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 20);
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_NE(Log::Entries()[0].message.find("key \"HighScore\" given twice in /values"), std::string::npos)
      << Log::Entries()[0].message;
  // A repeated key is not damage: the file keeps its name and is not set aside.
  EXPECT_TRUE(dir.Exists(Preferences::kFileName));
}

// The content is a std::string because it may hold NUL bytes, and the label ends up in the test's
// name.
struct DamagedStore {
  const char* label;
  std::string bytes;
};

class DamagedStoreTest : public PreferencesTest, public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(DamagedStoreTest, IsSetAsideWithAWarningAndTheGameRunsOnDefaults) {
  dir.Write(Preferences::kFileName, GetParam().bytes);
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  // Nothing is taken from a damaged store, so the caller's default comes back.
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 0);
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_TRUE(Log::Contains("preferences.json.corrupt-1"));
  // Set aside whole, never deleted.
  EXPECT_EQ(dir.Read("preferences.json.corrupt-1"), GetParam().bytes);
  EXPECT_FALSE(dir.Exists(Preferences::kFileName));
  // And the next save gives a good store again.
  prefs.SetInt("HighScore", 5);
  // The damaged file has been moved away, so this save creates a new store under the usual name.
  ASSERT_TRUE(prefs.Save());
  Preferences again(&data);
  EXPECT_EQ(again.GetInt("HighScore", 0), 5);
}

// Fills a string from a xorshift generator with a fixed seed, so a failing case has the same bytes
// on each run. The state must not start at zero, because shifts and xors would keep it there.
std::string Junk(size_t size) {
  std::string s(size, '\0');
  uint32_t x = 2463534242u;
  for (auto& c : s) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

// Each case breaks one thing: the bytes, the JSON, the nesting depth, the version's range or a
// member's type. The 300 brackets are balanced, so only their depth is at fault. The huge version
// is 2^64 - 1, which would turn into -1 if forced into a signed number. The NUL case gives its
// length of 13, since the literal would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Stores, DamagedStoreTest,
    ::testing::Values(DamagedStore{"binary_junk", Junk(4096)}, DamagedStore{"ten_megabytes_of_junk", Junk(10u << 20)},
                      DamagedStore{"empty_file", ""},
                      DamagedStore{"cut_short", R"({"format":"yulefire-preferences","version":1,"values":{"HighSc)"},
                      DamagedStore{"nul_bytes", std::string("{\"format\"\0:1}", 13)},
                      DamagedStore{"some_other_json", R"([1, 2, 3])"},
                      DamagedStore{"newer_version", R"({"format":"yulefire-preferences","version":99,"values":{}})"},
                      DamagedStore{"version_negative", R"({"format":"yulefire-preferences","version":-5,"values":{}})"},
                      DamagedStore{"version_zero", R"({"format":"yulefire-preferences","version":0,"values":{}})"},
                      DamagedStore{"nested_past_the_limit", R"({"format":"yulefire-preferences","version":1,"values":{"A":)" +
                                                                std::string(300, '[') + std::string(300, ']') + "}}"},
                      DamagedStore{"huge_version", R"({"format":"yulefire-preferences","version":18446744073709551615,"values":{}})"},
                      // Members of the wrong type are a damaged store too, not an abort at start.
                      DamagedStore{"format_a_number", R"({"format":1,"version":1,"values":{}})"},
                      DamagedStore{"format_null", R"({"format":null,"version":1,"values":{}})"},
                      DamagedStore{"format_a_list", R"({"format":["yulefire-preferences"],"version":1,"values":{}})"},
                      DamagedStore{"version_a_string", R"({"format":"yulefire-preferences","version":"1","values":{}})"},
                      DamagedStore{"values_a_list", R"({"format":"yulefire-preferences","version":1,"values":[]})"},
                      DamagedStore{"values_null", R"({"format":"yulefire-preferences","version":1,"values":null})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PreferencesTest, UnreadableEntriesAreDroppedButTheReadableOnesKept) {
  // Four entries are bad: a string as an int, a number too large for 32 bits, a list in place of a
  // typed value, and 2^64 - 1. The other two must still load.
  dir.Write(Preferences::kFileName, R"({"format":"yulefire-preferences","version":1,"values":{
    "HighScore":{"int":42}, "Difficulty":{"int":"three"}, "lookSense":{"float":0.5},
    "UnitCap":{"int":99999999999}, "Odd":[1], "Wrapped":{"int":18446744073709551615}}})");
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 42);
  EXPECT_EQ(prefs.GetFloat("lookSense", 0), 0.5f);
  EXPECT_FALSE(prefs.HasKey("Difficulty"));
  EXPECT_FALSE(prefs.HasKey("UnitCap"));
  EXPECT_FALSE(prefs.HasKey("Wrapped"));  // not read as -1
  EXPECT_TRUE(Log::Contains("4 unreadable values"));
  EXPECT_TRUE(dir.Exists("preferences.json.corrupt-1"));  // the original is kept for a look
}

TEST_F(PreferencesTest, ASecondDamagedStoreDoesNotReplaceTheFirstSetAside) {
  dir.Write(Preferences::kFileName, "first");
  { DataDirectory data(dir.path()); Preferences prefs(&data); }
  // The first file was moved aside when it was read, so the name is free again. The second must
  // then take the next number, not overwrite the first.
  dir.Write(Preferences::kFileName, "second");
  { DataDirectory data(dir.path()); Preferences prefs(&data); }
  EXPECT_EQ(dir.Read("preferences.json.corrupt-1"), "first");
  EXPECT_EQ(dir.Read("preferences.json.corrupt-2"), "second");
}

// A save that dies at any step leaves the old store or the new one, whole; never a mix.
class InterruptedSaveTest : public PreferencesTest, public ::testing::WithParamInterface<AtomicWriteStep> {};

// The first block saves a complete old store, the second changes it and dies at the given step,
// and the rest plays the next run that finds what is left.
TEST_P(InterruptedSaveTest, LeavesTheOldOrTheNewStoreWhole) {
  {
    DataDirectory data(dir.path());
    Preferences prefs(&data);
    prefs.SetInt("HighScore", 1);
    prefs.SetFloat("lookSense", 0.5f);
    ASSERT_TRUE(prefs.Save());
  }
  {
    DataDirectory data(dir.path());
    Preferences prefs(&data);
    prefs.SetInt("HighScore", 2);
    prefs.SetFloat("lookSense", 0.9f);
    prefs.SetInt("Difficulty", 3);
    // Arms the next save to stop at the given step. Both old keys are changed and one is added, so
    // a mixture of the two stores would show.
    prefs.SetCrashForTesting(GetParam());
    // The result is not checked; what counts here is what the next run finds on disk.
    prefs.Save();
  }
  // Drops what the broken save logged, so the check below speaks of the reload alone.
  Log::Clear();
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
  // A save stops before the step it names. Stopping at Rename therefore still leaves the old
  // store, and only SyncDirectory comes after the new one has taken its place.
  const bool renamed = GetParam() == AtomicWriteStep::SyncDirectory;
  if (renamed) {
    EXPECT_EQ(prefs.GetInt("HighScore", 0), 2);
    EXPECT_EQ(prefs.GetFloat("lookSense", 0), 0.9f);
    EXPECT_EQ(prefs.GetInt("Difficulty", 0), 3);
  } else {
    EXPECT_EQ(prefs.GetInt("HighScore", 0), 1);
    EXPECT_EQ(prefs.GetFloat("lookSense", 0), 0.5f);
    EXPECT_FALSE(prefs.HasKey("Difficulty"));
  }
  EXPECT_FALSE(dir.AnyStartingWith(engine::TempPrefixFor(Preferences::kFileName)));  // the dead save's leftovers go
  // The directory must also be usable again: a new save goes through after any of the
  // interruptions.
  prefs.SetInt("HighScore", 3);
  EXPECT_TRUE(prefs.Save());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, InterruptedSaveTest,
                         ::testing::Values(AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteTemp,
                                           AtomicWriteStep::SyncTemp, AtomicWriteStep::CloseTemp,
                                           AtomicWriteStep::Rename, AtomicWriteStep::SyncDirectory));

TEST_F(PreferencesTest, AFirstSaveThatDiesLeavesNoStoreAndNoWarning) {
  {
    DataDirectory data(dir.path());  // the run that dies
    Preferences prefs(&data);
    prefs.SetInt("HighScore", 9);
    // The save dies while there is only a temporary file, so no store has ever existed under the
    // real name.
    prefs.SetCrashForTesting(AtomicWriteStep::WriteTemp);
    EXPECT_FALSE(prefs.Save());
  }
  Log::Clear();
  DataDirectory nextRun(dir.path());
  Preferences again(&nextRun);
  // The next run must treat this as a first start, without a value and without taking the
  // leftovers for a damaged store.
  EXPECT_FALSE(again.HasKey("HighScore"));
  EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(PreferencesTest, AnUncreatableDirectoryKeepsPreferencesInMemoryAndWarnsOnce) {
  dir.Write("in-the-way", "a file where the directory should be");
  // The path runs through a regular file, so the folder can neither exist nor be made.
  DataDirectory data(dir.File("in-the-way") + "/data");
  Preferences prefs(&data);
  prefs.SetInt("HighScore", 10);
  EXPECT_FALSE(prefs.Save());
  prefs.SetInt("HighScore", 11);
  EXPECT_FALSE(prefs.Save());
  // Failed saves do not roll back the value in memory; the latest one is read.
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 11);
  // One warning covers the failed opening and both failed saves.
  EXPECT_EQ(Log::Entries().size(), 1u);
}

TEST_F(PreferencesTest, AReadOnlyDirectoryKeepsPreferencesInMemory) {
  // File permissions do not bind the superuser; /proc's directories stay read-only even for it.
  std::string path = dir.path();
  if (::geteuid() == 0) {
    path = "/proc/self";
  } else {
    // Read and execute rights let the owner enter and list the folder but create nothing in it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  DataDirectory data(path);
  EXPECT_FALSE(data.writable());
  Preferences prefs(&data);
  prefs.SetInt("HighScore", 10);
  EXPECT_FALSE(prefs.Save());
  prefs.SetInt("HighScore", 12);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 12);
  EXPECT_EQ(Log::Entries().size(), 1u);
}

// Two games on one data directory: the first holds it and saves; the second reads what was
// there, says once that it does not save, and never touches the first one's files.
TEST_F(PreferencesTest, ASecondGameOnTheDirectoryReadsButNeverWrites) {
  {
    DataDirectory data(dir.path());
    Preferences prefs(&data);
    prefs.SetInt("HighScore", 500);
    ASSERT_TRUE(prefs.Save());
  }
  // This one stays alive to the end of the test, so the lock is held while the second opens.
  DataDirectory first(dir.path());
  Preferences firstPrefs(&first);
  EXPECT_TRUE(first.writable());
  Log::Clear();
  DataDirectory second(dir.path());
  EXPECT_TRUE(second.heldByAnother());
  EXPECT_FALSE(second.writable());
  // The warning comes from opening the directory, before a Preferences exists on it.
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_NE(Log::Entries()[0].message.find("is in use by another running Yulefire"), std::string::npos);
  Preferences secondPrefs(&second);
  EXPECT_EQ(secondPrefs.GetInt("HighScore", 0), 500);
  secondPrefs.SetInt("HighScore", 20);  // a lower score in the second game
  EXPECT_FALSE(secondPrefs.Save());
  // The failed save does not bring back 500: this game goes on with its own value, while the file
  // keeps the first game's.
  EXPECT_EQ(secondPrefs.GetInt("HighScore", 0), 20);  // kept for this run
  firstPrefs.SetInt("HighScore", 900);
  EXPECT_TRUE(firstPrefs.Save());
  EXPECT_EQ(Log::Entries().size(), 1u);  // the second game warned once
  // Neither the refused save nor the successful one leaves a temporary file.
  EXPECT_FALSE(dir.AnyStartingWith(engine::TempPrefixFor(Preferences::kFileName)));
}

// Another process holds the directory until it is killed; then the next game holds it.
TEST_F(PreferencesTest, AKilledGameLeavesNoLockBehind) {
  // The child reports through this pipe once it has opened the directory, so the parent needs no
  // sleep to know when the lock is taken.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The fork comes before the parent opens the directory, so the lock belongs to the child alone.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataDirectory held(dir.path());
    const char ok = held.writable() ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    // The child must not return into the test runner. It waits here with the directory open, and
    // SIGKILL ends it without running a destructor, so no cleanup code of its own can release the
    // lock.
    for (;;) ::pause();  // until killed
  }
  char ok = 0;
  // Blocks until the child has written its answer.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  {
    // The scope closes this refused directory before the child is killed, so it has no part in the
    // last check.
    DataDirectory second(dir.path());
    EXPECT_TRUE(second.heldByAnother());
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The waitpid above returns only once the child is gone and its files are closed, so opening
  // here does not race with its death.
  DataDirectory next(dir.path());
  EXPECT_TRUE(next.writable());
  EXPECT_FALSE(next.heldByAnother());
}

// Another process holds the directory, having stored `score`, until it is told to end.
class OtherGame {
 public:
  // Forks a child that takes the directory, saves its score and reports over the first pipe, then
  // keeps the lock until a byte comes over the second. If a pipe cannot be made, ready stays false
  // and the test stops at its check.
  OtherGame(const std::string& dir, int score) {
    if (::pipe(ready_) != 0 || ::pipe(end_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      DataDirectory held(dir);
      Preferences prefs(&held);
      prefs.SetInt("HighScore", score);
      prefs.SetString("Name", "other");
      // The answer is y only if the child both got the lock and saved its store.
      const char ok = held.writable() && prefs.Save() ? 'y' : 'n';
      (void)!::write(ready_[1], &ok, 1);
      // Waiting here keeps the directory open and so the lock held. The _exit below then ends the
      // child without running the test runner's own exit work.
      char c;
      (void)!::read(end_[0], &c, 1);
      ::_exit(0);
    }
    // Waits for the child's answer, so when ready is true the store is already on disk and the
    // lock is taken.
    char ok = 0;
    (void)!::read(ready_[0], &ok, 1);
    ready = ok == 'y';
  }
  // Tells the child to end and waits until it has, so the lock is free on return. It may be called
  // more than once.
  void End() {
    // Without this check a second call would pass -1 to waitpid, which means any child.
    if (child_ <= 0) return;
    (void)!::write(end_[1], "x", 1);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }
  ~OtherGame() {
    // Comes before the pipes are closed, because it still writes to one of them.
    End();
    for (int fd : {ready_[0], ready_[1], end_[0], end_[1]}) ::close(fd);
  }
  bool ready = false;

 private:
  int ready_[2] = {-1, -1}, end_[2] = {-1, -1};
  pid_t child_ = -1;
};

// Two games on one data directory: the one without the lock keeps its higher score in memory
// and, once the other has ended, merges it into the store the other left.
TEST_F(PreferencesTest, AHigherScoreOfTheGameWithoutTheLockReachesTheStoreAtItsEnd) {
  // With 100 stored and 500 here, the merge writes 500 once the other game has ended. With 900
  // stored it keeps 900 and still counts as merged. If the other game is still running, the merge
  // fails, the store stays at 100 and the lost score is reported.
  struct Case {
    int theirs, mine;
    bool otherEndsFirst;
    int stored;        // the store's score after both
    bool merged;       // what the merge says
    const char* says;  // the merge's warning ("" : none)
  } cases[] = {
      {100, 500, true, 500, true, "stored this run's higher HighScore 500"},
      {900, 500, true, 900, true, ""},  // the other's was higher: nothing to merge, no wait
      {100, 500, false, 100, false, "this run's HighScore 500 could not be stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mine);
    // Removes the store of the previous case, so the other game starts without an old score.
    std::filesystem::remove(dir.File(Preferences::kFileName));
    OtherGame other(dir.path(), c.theirs);
    ASSERT_TRUE(other.ready);
    Log::Clear();
    {
      DataDirectory second(dir.path());
      ASSERT_TRUE(second.heldByAnother());
      Preferences prefs(&second);
      prefs.SetInt("HighScore", c.mine);
      // The save fails because the other game has the lock, but the score stays in memory for the
      // merge.
      EXPECT_FALSE(prefs.Save());
      if (c.otherEndsFirst) other.End();
      // Drops the warnings from opening and from the refused save, so the count below belongs to
      // the merge.
      Log::Clear();
      EXPECT_EQ(prefs.MergeHighestAtExit({"HighScore"}, 0), c.merged);
      if (*c.says) {
        ASSERT_EQ(Log::Entries().size(), 1u);
        EXPECT_NE(Log::Entries()[0].message.find(c.says), std::string::npos) << Log::Entries()[0].message;
      } else {
        EXPECT_TRUE(Log::Entries().empty());
      }
    }
    // Ends the other game in the case where it was left running and does nothing in the rest. Only
    // then can the directory be opened to read the final store.
    other.End();
    DataDirectory after(dir.path());
    Preferences stored(&after);
    EXPECT_EQ(stored.GetInt("HighScore", 0), c.stored);
    EXPECT_EQ(stored.GetString("Name"), "other");  // the rest is as the other game left it
  }
}

// Nothing left at a temporary name blocks a save: not a directory, not an old temporary file.
TEST_F(PreferencesTest, NothingInTheWayOfTheTemporaryFileBlocksASave) {
  // Sets up three obstacles: a folder at the plain temporary name, a folder whose name is
  // mkstemp's pattern of six X's taken literally, and a leftover file with a filled-in suffix.
  std::filesystem::create_directory(dir.File("preferences.json.tmp"));
  std::filesystem::create_directory(dir.File("preferences.json.tmp-XXXXXX"));
  dir.Write("preferences.json.tmp-Ab12Cd", "half a store from a save that died");
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  EXPECT_FALSE(dir.Exists("preferences.json.tmp-Ab12Cd"));  // a dead save's leftovers go
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("preferences.json.tmp")));  // not ours to remove
  // Several saves in a row show that one save leaves nothing behind that blocks the next.
  for (int score : {1, 2, 3}) {
    prefs.SetInt("HighScore", score);
    ASSERT_TRUE(prefs.Save()) << score;
  }
  Preferences again(&data);
  EXPECT_EQ(again.GetInt("HighScore", 0), 3);
  EXPECT_TRUE(Log::Entries().empty());
}

// A scratch session (the menu's demonstration) changes values in memory only: nothing reaches
// the disk while it runs, and its end puts back the values it began with.
TEST_F(PreferencesTest, AScratchSessionNeverReachesTheDiskAndIsForgottenAtItsEnd) {
  DataDirectory data(dir.path());
  Preferences prefs(&data);
  prefs.SetInt("HighScore", 40);
  ASSERT_TRUE(prefs.Save());
  // From here the values are kept as they were, so the end of the session can restore them.
  prefs.BeginScratch();
  EXPECT_TRUE(prefs.scratch());
  prefs.SetInt("HighScore", 50);
  prefs.SetInt("DontShowContDialog", 1);
  // Save reports success although nothing is written, so code running within a session does not
  // take it for a failure.
  EXPECT_TRUE(prefs.Save());
  // If this call took a new copy of the values, the end of the session would restore 50 instead of
  // 40.
  prefs.BeginScratch();  // a second beginning keeps the values of the first
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 50) << "the session reads what it wrote";
  // A temporary second Preferences reads the file itself, past the session's values in memory.
  EXPECT_EQ(Preferences(&data).GetInt("HighScore", 0), 40) << "the disk keeps the player's own";
  prefs.EndScratch();
  EXPECT_FALSE(prefs.scratch());
  EXPECT_EQ(prefs.GetInt("HighScore", 0), 40);
  // A key first written during the session is removed, not just reset.
  EXPECT_FALSE(prefs.HasKey("DontShowContDialog"));
  prefs.SetInt("HighScore", 60);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(&data).GetInt("HighScore", 0), 60) << "saves reach the disk again";
}

}  // namespace
