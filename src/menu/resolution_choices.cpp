/*
 * Builds the resolution list in three stages, whose order fixes what each entry number means, and
 * finds the entry closest to a given size. The table rows go in unchecked, while display modes and
 * the stored size must pass Usable and Holds, which keep out impossible sizes and repeats.
 */
#include "menu/resolution_choices.h"

#include <algorithm>
#include <cstdlib>

namespace yf {
namespace {

bool Holds(const std::vector<ResolutionChoice>& choices, int width, int height) {
  return std::any_of(choices.begin(), choices.end(),
                     [&](const ResolutionChoice& c) { return c.width == width && c.height == height; });
}

bool Usable(int width, int height) {
  return width > 0 && height > 0 && width <= engine::kMaxScreenSide && height <= engine::kMaxScreenSide;
}

std::string Label(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::vector<ResolutionChoice> ResolutionChoices(const std::array<std::array<int, 2>, 4>& table,
                                                const std::array<std::string, 4>& tableNames,
                                                const std::vector<engine::Resolution>& displayModes, int storedWidth,
                                                int storedHeight) {
  std::vector<ResolutionChoice> choices;
  for (size_t r = 0; r < table.size(); ++r) choices.push_back({table[r][0], table[r][1], tableNames[r]});
  // A display lists each size once per refresh rate and depth.
  for (const engine::Resolution& m : displayModes) {
    if (Usable(m.width, m.height) && !Holds(choices, m.width, m.height)) {
      choices.push_back({m.width, m.height, Label(m.width, m.height)});
    }
  }
  // Sorting starts after the table's rows so that row i stays entry i. Larger areas come first:
  // 2560x1440 (3686400 pixels) goes before 1600x900 (1440000). Equal areas put the wider size
  // first.
  std::stable_sort(choices.begin() + long(table.size()), choices.end(), [](const ResolutionChoice& a, const ResolutionChoice& b) {
    return long(a.width) * a.height != long(b.width) * b.height ? long(a.width) * a.height > long(b.width) * b.height
                                                                  : a.width > b.width;
  });
  // Added after the sort, so a stored size found nowhere else is the last entry, whatever its
  // area.
  if (Usable(storedWidth, storedHeight) && !Holds(choices, storedWidth, storedHeight)) {
    choices.push_back({storedWidth, storedHeight, Label(storedWidth, storedHeight)});
  }
  return choices;
}

size_t NearestChoice(const std::vector<ResolutionChoice>& choices, int width, int height) {
  size_t best = 0;
  // Negative means nothing has been measured yet, so the first entry is taken whatever its
  // distance.
  long bestDistance = -1;
  for (size_t r = 0; r < choices.size(); ++r) {
    // Distance is the width difference plus the height difference: for 1300x700, the entry
    // 1280x720 scores 20 + 20 = 40. An exact match scores 0, and a tie keeps the earlier entry.
    const long d = std::labs(long(choices[r].width) - width) + std::labs(long(choices[r].height) - height);
    if (bestDistance < 0 || d < bestDistance) {
      best = r;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace yf
