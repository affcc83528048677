#pragma once
namespace yf {
// Registers every engine and game component type for level data. Safe to call more than once.
void RegisterAllTypes();
}  // namespace yf
