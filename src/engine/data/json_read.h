#pragma once
// Parsing the JSON of a file from outside (a scene, an input script, a scenario, the
// preferences store, a settings file) without trusting its shape: nesting is limited while the
// text is parsed, so no reader, copy or writer recurses deeper than the limit; keys given twice
// in one object are reported; and a syntax error names the line and column, never the text
// read there (a file may be anything, even one the game was never meant to show).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/status.h"

namespace engine {

// Arrays and objects inside one another: the shipped files need 10.
inline constexpr size_t kMaxJsonDepth = 256;
// What the parsed document may take in memory, per byte of its text (plus a megabyte): a
// recording of mouse motion, the densest file the game writes, takes about 11; a file of
// nothing but "{}," would take 37, and is refused, so no file of the readers' 16 MB limit can
// hold more than about 270 MB.
inline constexpr size_t kMaxJsonBytesPerTextByte = 16;

// Parses `text` (the contents of `file`, which the problems name) into `out`. A text that is
// refused leaves `out` discarded (`out.is_discarded()`) and the status one problem of the file
// saying why ("nested deeper than ...", "parse error at line 3, column 7: ..."). A read document
// may still come with problems: each key given twice in one object adds one, its object path the
// object's JSON pointer ("/objects/2", or "the top level"), its field the key, its message
// "key \"x\" given twice in /objects/2"; the document keeps the last value.
Status ParseJsonText(std::string_view text, nlohmann::json& out, const std::string& file = "",
                     size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
