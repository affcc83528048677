#pragma once
// The material texture the game makes for itself at load: a small square of tileable noise that
// the mesh shader reads for snow drifts, grain, wood and ice cracks (one look-up instead of
// several octaves of noise computed for every pixel, which a software rasterizer pays dearly).
#include <cstdint>
#include <vector>

namespace engine {

// RGBA, `size` × `size` (a power of two), rows from the first: every channel tiles seamlessly.
//   r: soft drifts, four octaves of value noise, 8 cells across at the coarsest
//   g: fine grain, two octaves, 32 cells across
//   b: a second soft noise of other cells (wood grain, ice depth)
//   a: distance to the nearest edge between jittered cells, 6 across (ice cracks, stone
//      veins): 0 on an edge, 255 at about a third of a cell from one
std::vector<uint8_t> MakeMaterialNoise(int size, uint64_t seed);

}  // namespace engine
