// The controller id: letters and digits of every connected controller's name, joined; and the
// path of its controls file.
#include <gtest/gtest.h>

#include "input/controller_id.h"

#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_dir.h"
#include "input/binding_table.h"
#include "input/controls_file.h"

namespace {

// An empty id means that the names yield none. The label becomes the end of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct IdCase {
  const char* label;
  std::vector<std::string> names;
  std::optional<std::string> id;
};

class ControllerIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(ControllerIdTest, FormsTheIdFromTheReportedNames) {
  EXPECT_EQ(yf::FormControllerId(GetParam().names), GetParam().id);
}

// The length is judged on the joined text, not name by name: "AB" and "CD" together give the four
// characters of ABCD, while "A.B.C" leaves three and gives no id.
INSTANTIATE_TEST_SUITE_P(
    Names, ControllerIdTest,
    ::testing::Values(
        IdCase{"OneNamedPad", {"Wireless Gamepad (2)"}, "WirelessGamepad2"},
        IdCase{"TwoPadsJoinedInOrder", {"Pad A", "Pad B"}, "PadAPadB"},
        IdCase{"ReportedOrderKept", {"Pad B", "Pad A"}, "PadBPadA"},
        IdCase{"TooShortAfterCleaning", {"X-1"}, std::nullopt},
        IdCase{"ShortNamesJoinIntoAnId", {"AB", "CD"}, "ABCD"},
        IdCase{"ExactlyThreeGivesNone", {"A.B.C"}, std::nullopt},
        IdCase{"ExactlyFourGivesAnId", {"A.B.C.D"}, "ABCD"},
        IdCase{"NoControllers", {}, std::nullopt},
        IdCase{"EmptyNameInTheList", {"", "Pad 1", ""}, "Pad1"},
        IdCase{"OnlyEmptyNames", {"", ""}, std::nullopt},
        IdCase{"NonAsciiLettersDropped", {"Mand\xC3\xA9 \xC3\x85ngstr\xC3\xB6m"}, "Mandngstrm"},
        IdCase{"OnlyNonAsciiGivesNone", {"\xE6\x89\x8B\xE6\x9F\x84"}, std::nullopt},
        IdCase{"PunctuationAndControlsDropped", {"Xbox\t360_Pad/\x01#"}, "Xbox360Pad"},
        IdCase{"NotRestartedPerName", {"Ga", "me", "Pad"}, "GamePad"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ControlsFilePath, IsTheDataDirectoryThenSlashThenIdThenIni) {
  EXPECT_EQ(yf::ControlsFilePath("/home/me/.local/share/Yulefire", "WirelessGamepad2"),
            "/home/me/.local/share/Yulefire/WirelessGamepad2.ini");
}

// The preferences store and the controls files share the data directory: a controller named
// like the store's files gets a controls file of its own, and saving it leaves the store whole.
TEST(ControlsFilePath, AControllerNamedLikeThePreferencesFilesNeverWritesOverThem) {
  yftest::ScratchDir dir;
  engine::DataDirectory data(dir.path());
  {
    // The block ends this object before a controls file is saved, so the checks below have to read
    // the score back from the directory.
    engine::Preferences prefs(&data);
    prefs.SetInt("HighScore", 42);
    ASSERT_TRUE(prefs.Save());
  }
  const std::string store = engine::Preferences::kFileName;
  // The names imitate the store's own file, a temporary file, a set-aside copy and a full path.
  // Cleaning drops dots, dashes and slashes, so even the path becomes a plain file name inside the
  // directory.
  for (const std::string& name : {store, std::string("preferences"), engine::TempPrefixFor(store) + "AbC123",
                                  store + ".corrupt-1", dir.File(store)}) {
    SCOPED_TRACE(name);
    const auto id = yf::FormControllerId({name});
    ASSERT_TRUE(id.has_value());
    const std::string path = yf::ControlsFilePath(dir.path(), *id);
    ASSERT_TRUE(yf::SaveControlsFile(data, path, yf::DefaultBindingTable()));
    // A fresh object each turn; the fallback of 0 differs from the saved 42, so a lost store
    // shows.
    engine::Preferences again(&data);
    EXPECT_EQ(again.GetInt("HighScore", 0), 42) << "the store was not written over by " << path;
  }
  EXPECT_EQ(dir.Read(store).find("Pause="), std::string::npos);
  // A controller had this very name above, so the check also shows that its controls file went
  // elsewhere.
  EXPECT_FALSE(dir.Exists(store + ".corrupt-1")) << "nor set aside as damaged";
}

}  // namespace
