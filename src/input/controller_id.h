#pragma once
// Which controller is connected, as a name fit for a file: the ASCII letters and digits of every
// connected controller's name, joined in the order the input layer reports them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yf {

// The id of the connected controllers, or none when the joined name has 3 characters or fewer
// (the game then behaves as if no controller were connected).
std::optional<std::string> FormControllerId(const std::vector<std::string>& controllerNames);

// Full path of the controls file of `controllerId` inside the data directory `dataDirectory`.
std::string ControlsFilePath(std::string_view dataDirectory, std::string_view controllerId);

}  // namespace yf
