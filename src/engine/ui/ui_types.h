#pragma once
namespace engine {
// Registers this folder's components for level data.
void RegisterUiTypes();
}  // namespace engine
