#pragma once
// Interned names: each distinct mesh or texture name gets a small id once, so a frame compares
// and hashes numbers instead of strings.
#include <cstdint>
#include <string_view>

namespace engine {

// The id of `name`, the same for equal names for the process's lifetime; never 0.
uint32_t InternName(std::string_view name);

}  // namespace engine
