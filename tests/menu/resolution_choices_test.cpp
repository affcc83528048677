// The resolution dropdown's entries: the menu's table as its first rows whatever the display
// offers, then the display's other sizes once each, largest first, then a stored size found
// nowhere else.
#include "menu/resolution_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds a four-row table and hand-written display modes to ResolutionChoices and compares the
// resulting labels in order, so a misplaced, repeated or missing row fails its case. A second test
// passes such a list to NearestChoice and checks the index that comes back.
const std::array<std::array<int, 2>, 4> kTable = {{{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}};
// Row i here names row i of kTable, and the expected lists start with these names, so both arrays
// must keep the same order.
const std::array<std::string, 4> kNames = {"800x600", "1024x768", "1280x720", "1920x1080"};

std::vector<std::string> Labels(const std::vector<yf::ResolutionChoice>& choices) {
  std::vector<std::string> out;
  for (const auto& c : choices) out.push_back(c.label);
  return out;
}

struct Case {
  const char* label;
  std::vector<engine::Resolution> display;
  // 0 x 0 adds no entry, which the cases about the display alone rely on.
  int storedWidth, storedHeight;
  std::vector<std::string> expect;
};

TEST(ResolutionChoices, TheTableFirstThenTheDisplaysOwnSizesThenAStoredOne) {
  const std::vector<std::string> table(kNames.begin(), kNames.end());
  // Copies the table's names before appending, so one case's extras never reach another's.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = table;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"no display modes (headless)", {}, 0, 0, table},
      {"a display with only table sizes adds nothing", {{1920, 1080, 60}, {1280, 720, 60}}, 0, 0, table},
      {"each size once though listed at several rates, largest first",
       {{1366, 768, 60}, {2560, 1440, 144}, {2560, 1440, 60}, {1600, 900, 60}, {1366, 768, 50}},
       0,
       0,
       with({"2560x1440", "1600x900", "1366x768"})},
      {"a stored size from another display is kept last", {{2560, 1440, 60}}, 3440, 1440, with({"2560x1440", "3440x1440"})},
      {"a stored size the list holds is not repeated", {{2560, 1440, 60}}, 2560, 1440, with({"2560x1440"})},
      {"sizes no screen can take are left out",
       {{0, 0, 60}, {16384, 8640, 60}, {-5, 600, 60}},
       9000,
       9000,
       table},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Labels(yf::ResolutionChoices(kTable, kNames, c.display, c.storedWidth, c.storedHeight)), c.expect);
  }
}

TEST(ResolutionChoices, TheNearestEntryIsTheExactSizeElseTheClosest) {
  // Rows 0 to 3 are the table, so the display's 2560x1440 lands at index 4.
  const auto choices = yf::ResolutionChoices(kTable, kNames, {{2560, 1440, 60}}, 0, 0);
  EXPECT_EQ(yf::NearestChoice(choices, 1280, 720), 2u);
  EXPECT_EQ(yf::NearestChoice(choices, 2560, 1440), 4u);
  // In no row: 20 off 1280x720 both ways, but 276 and 28 off 1024x768.
  EXPECT_EQ(yf::NearestChoice(choices, 1300, 740), 2u);
  // As near to 1280 as to 1920 by its width alone: its height makes it 1920 x 1080.
  EXPECT_EQ(yf::NearestChoice(choices, 1600, 1080), 3u);
  // An empty list also yields 0, so the result alone does not prove that an entry exists.
  EXPECT_EQ(yf::NearestChoice({}, 1280, 720), 0u);
}

}  // namespace
