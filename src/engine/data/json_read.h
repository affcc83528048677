#pragma once
// Parsing the JSON of a file from outside (a scene, an input script, a scenario, the
// preferences store, a settings file) without trusting its shape: nesting is limited while the
// text is parsed, so no reader, copy or writer recurses deeper than the limit; keys given twice
// in one object are reported; and a syntax error names the line and column, never the text
// read there (a file may be anything, even one the game was never meant to show).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another: the shipped files need 10.
inline constexpr size_t kMaxJsonDepth = 256;
// What the parsed document may take in memory, per byte of its text (plus a megabyte): a
// recording of mouse motion, the densest file the game writes, takes about 11; a file of
// nothing but "{}," would take 37, and is refused, so no file of the readers' 16 MB limit can
// hold more than about 270 MB.
inline constexpr size_t kMaxJsonBytesPerTextByte = 16;

struct JsonReadResult {
  bool ok = false;
  std::string problem;                  // why it was refused ("nested deeper than ...", "line 3, column 7: ...")
  std::vector<std::string> duplicates;  // "key \"x\" given twice in /objects/2" (the document keeps the last)
};

// Parses `text` into `out`. On failure `out` is null and `problem` says why.
JsonReadResult ParseJsonText(std::string_view text, nlohmann::json& out, size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
