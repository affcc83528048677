/*
 * Cuts text into copied lines in one pass, remembering where the current line began.
 */
#include "engine/storage/text_lines.h"

namespace engine {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair: "a\r\nb" gives a and b, with no empty line between.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace engine
