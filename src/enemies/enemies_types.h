#pragma once
namespace yf {
// Registers this folder's components for level data.
void RegisterEnemiesTypes();
}  // namespace yf
