#pragma once
// Collision layers: an object's layer (0 to 31) is the layer of its colliders. Queries take a
// mask with bit n standing for layer n.
namespace engine {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = ~0;
// Rays skip layer 2 unless a mask names it.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

inline bool LayerInMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }

}  // namespace engine
