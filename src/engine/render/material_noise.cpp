#include "engine/render/material_noise.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace engine {
namespace {

// A lattice of random values `cells` across that wraps at its edges.
struct Lattice {
  int cells;
  std::vector<float> values;
  Lattice(int n, Random& r) : cells(n), values(size_t(n) * size_t(n)) {
    for (float& v : values) v = r.Value();
  }
  float at(int x, int y) const {
    x = ((x % cells) + cells) % cells;
    y = ((y % cells) + cells) % cells;
    return values[size_t(y) * size_t(cells) + size_t(x)];
  }
  // Smoothly interpolated at u, v in 0..1 of the square.
  float sample(float u, float v) const {
    const float fx = u * float(cells), fy = v * float(cells);
    const int x = int(std::floor(fx)), y = int(std::floor(fy));
    float tx = fx - float(x), ty = fy - float(y);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = at(x, y) + (at(x + 1, y) - at(x, y)) * tx;
    const float b = at(x, y + 1) + (at(x + 1, y + 1) - at(x, y + 1)) * tx;
    return a + (b - a) * ty;
  }
};

// Octaves of lattices, each twice as fine and half as strong; 0..1.
struct Fractal {
  std::vector<Lattice> octaves;
  Fractal(int cells, int count, Random& r) {
    for (int i = 0; i < count; ++i) octaves.emplace_back(cells << i, r);
  }
  float sample(float u, float v) const {
    float sum = 0, weight = 0, a = 1;
    for (const Lattice& l : octaves) {
      sum += a * l.sample(u, v);
      weight += a;
      a *= 0.5f;
    }
    return sum / weight;
  }
};

// Cells with one jittered point each; the distance to the edge between the nearest two
// (half the difference of their distances), in cells, wrapping at the square's edges.
struct CellEdges {
  int cells;
  std::vector<float> px, py;
  CellEdges(int n, Random& r) : cells(n), px(size_t(n) * size_t(n)), py(px.size()) {
    for (size_t i = 0; i < px.size(); ++i) {
      px[i] = r.Range(0.1f, 0.9f);
      py[i] = r.Range(0.1f, 0.9f);
    }
  }
  float sample(float u, float v) const {
    const float fx = u * float(cells), fy = v * float(cells);
    const int cx = int(std::floor(fx)), cy = int(std::floor(fy));
    float first = 1e9f, second = 1e9f;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = cx + dx, y = cy + dy;
        const size_t i = size_t(((y % cells) + cells) % cells) * size_t(cells) + size_t(((x % cells) + cells) % cells);
        const float ox = float(x) + px[i] - fx, oy = float(y) + py[i] - fy;
        const float d = std::sqrt(ox * ox + oy * oy);
        if (d < first) {
          second = first;
          first = d;
        } else if (d < second) {
          second = d;
        }
      }
    }
    return (second - first) * 0.5f;
  }
};

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::vector<uint8_t> MakeMaterialNoise(int size, uint64_t seed) {
  Random r(seed);
  const Fractal drifts(8, 4, r);
  const Fractal grain(32, 2, r);
  const Fractal soft(4, 3, r);
  const CellEdges edges(6, r);
  std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
      uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
      // Fractal sums bunch around the middle: stretched so the channel uses its range.
      p[0] = Byte((drifts.sample(u, v) - 0.5f) * 1.8f + 0.5f);
      p[1] = Byte((grain.sample(u, v) - 0.5f) * 1.6f + 0.5f);
      p[2] = Byte((soft.sample(u, v) - 0.5f) * 1.8f + 0.5f);
      p[3] = Byte(edges.sample(u, v) * 3.0f);
    }
  }
  return pixels;
}

}  // namespace engine
