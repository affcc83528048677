// The material texture the game makes at load: the same every run, tiling without a seam,
// every channel using its range, and thin crack lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/material_noise.h"

namespace {

constexpr int kSize = 128;

int At(const std::vector<uint8_t>& px, int x, int y, int channel) {
  x = (x + kSize) % kSize;
  y = (y + kSize) % kSize;
  return px[(size_t(y) * kSize + size_t(x)) * 4 + size_t(channel)];
}

TEST(MaterialNoise, IsTheSameForOneSeedAndOtherForAnother) {
  EXPECT_EQ(engine::MakeMaterialNoise(kSize, 7), engine::MakeMaterialNoise(kSize, 7));
  EXPECT_NE(engine::MakeMaterialNoise(kSize, 7), engine::MakeMaterialNoise(kSize, 8));
}

// Across the wrap (last column to first, last row to first) the channels step no more than
// they do between neighbours inside: no seam where the texture repeats.
TEST(MaterialNoise, TilesWithoutASeam) {
  const auto px = engine::MakeMaterialNoise(kSize, 7);
  for (int c = 0; c < 4; ++c) {
    int inside = 0, across = 0;
    for (int i = 0; i < kSize; ++i) {
      for (int x = 1; x < kSize; ++x) inside = std::max(inside, std::abs(At(px, x, i, c) - At(px, x - 1, i, c)));
      across = std::max(across, std::abs(At(px, 0, i, c) - At(px, kSize - 1, i, c)));
      across = std::max(across, std::abs(At(px, i, 0, c) - At(px, i, kSize - 1, c)));
    }
    EXPECT_LE(across, inside) << "channel " << c;
  }
}

TEST(MaterialNoise, EachChannelSpansItsRangeAndCracksAreThinLines) {
  const auto px = engine::MakeMaterialNoise(kSize, 7);
  for (int c = 0; c < 4; ++c) {
    int low = 255, high = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        low = std::min(low, At(px, x, y, c));
        high = std::max(high, At(px, x, y, c));
      }
    }
    EXPECT_LT(low, 50) << "channel " << c;
    EXPECT_GT(high, 205) << "channel " << c;
  }
  // Near a cell edge (alpha under 30) lies a small share of the texels, yet every row crosses one.
  int nearEdge = 0;
  for (int y = 0; y < kSize; ++y) {
    int inRow = 0;
    for (int x = 0; x < kSize; ++x) inRow += At(px, x, y, 3) < 30;
    EXPECT_GT(inRow, 0) << "row " << y;
    nearEdge += inRow;
  }
  EXPECT_LT(nearEdge, kSize * kSize / 5);
}

}  // namespace
