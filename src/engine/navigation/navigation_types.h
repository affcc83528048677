#pragma once
namespace engine {
// Registers this folder's components for level data.
void RegisterNavigationTypes();
}  // namespace engine
