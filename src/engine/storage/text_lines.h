#pragma once
// Splitting text into lines the way every reader of the game's text files does.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Lines end at LF, CR LF or CR. A last line without a terminator counts; the empty text after a
// final terminator does not. Other bytes, NUL included, stay in their line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine
