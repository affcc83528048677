#pragma once
// The controls a known controller starts with: when a controller SDL knows (its standard layout
// is in SDL's controller database) connects and its id has no controls file yet, one is written
// from that layout, through the same writer as the configuration panel, and is then read and
// changed like any learned file. A controller SDL does not know gets no file: nothing is bound
// until the panel learns it.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "input/binding_table.h"

namespace engine {
class DataDirectory;
}

namespace yf {

// Left stick moves (up is forward), right stick looks, both at 100 %; the right trigger fires (the
// south button when the controller has no right trigger), the right shoulder switches weapons
// (the left one when there is no right), Start pauses. What the layout lacks stays unbound.
BindingTable StarterBindingTable(const engine::ControllerLayout& layout);

// The first known layout among the connected controllers', if any.
std::optional<engine::ControllerLayout> FirstKnownLayout(const std::vector<std::optional<engine::ControllerLayout>>& layouts);

// Writes the starter file at `path` (a full path inside `directory`) when no file is there and a
// connected controller is known. True when it wrote one.
bool WriteStarterControlsFile(engine::DataDirectory& directory, std::string_view path, const engine::Input& input);

}  // namespace yf
