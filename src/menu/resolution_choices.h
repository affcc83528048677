#pragma once
// The entries of the settings panel's resolution dropdown: the menu's own table first, row i
// as entry i (so an entry means the same size on every machine), then the sizes the display
// offers that the table lacks, largest first, then the stored size when it is neither (a size
// set on another display, or by hand), so the dropdown always shows what the game runs with.
#include <array>
#include <string>
#include <vector>

#include "engine/input/screen.h"

namespace yf {

struct ResolutionChoice {
  int width = 0;
  int height = 0;
  std::string label;  // "1280x720"
};

std::vector<ResolutionChoice> ResolutionChoices(const std::array<std::array<int, 2>, 4>& table,
                                                const std::array<std::string, 4>& tableNames,
                                                const std::vector<engine::Resolution>& displayModes, int storedWidth,
                                                int storedHeight);

// The entry of that size, else the entry nearest to it (0 for an empty list).
size_t NearestChoice(const std::vector<ResolutionChoice>& choices, int width, int height);

}  // namespace yf
