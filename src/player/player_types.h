#pragma once
namespace yf {
// Registers this folder's components for level data.
void RegisterPlayerTypes();
}  // namespace yf
