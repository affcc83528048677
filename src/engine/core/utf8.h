#pragma once
// Text that goes into a JSON file, the terminal or the log must be UTF-8. Names, file names and
// messages can carry any bytes (a scene file name given on the command line, a line of a
// controls file), so they are mended on the way: every byte that does not belong to a valid
// UTF-8 sequence becomes U+FFFD.
#include <string>
#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view text);

// `text` with each byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
