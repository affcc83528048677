#include "engine/physics/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestKept = 4096;  // larger blocks (Bullet's arrays) go to the heap
constexpr std::size_t kClasses = kLargestKept / kGranule;
constexpr std::size_t kHeader = 16;  // the block's size class; keeps malloc's alignment

long heapBlocks = 0;

// The kept blocks of each size class; never destroyed, so a block freed at exit has a home.
std::vector<void*>& Kept(std::size_t sizeClass) {
  static auto* kept = new std::vector<void*>[kClasses + 1];
  return kept[sizeClass];
}

void* Allocate(std::size_t n) {
  const std::size_t sizeClass = n == 0 ? 1 : (n + kGranule - 1) / kGranule;
  if (sizeClass > kClasses) {
    ++heapBlocks;
    auto* block = static_cast<char*>(std::malloc(n + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = 0;
    return block + kHeader;
  }
  std::vector<void*>& kept = Kept(sizeClass);
  char* block;
  if (!kept.empty()) {
    block = static_cast<char*>(kept.back());
    kept.pop_back();
  } else {
    ++heapBlocks;
    block = static_cast<char*>(std::malloc(sizeClass * kGranule + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = sizeClass;
  }
  return block + kHeader;
}

void Free(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(block);
  if (sizeClass == 0) {
    std::free(block);
    return;
  }
  Kept(sizeClass).push_back(block);
}

}  // namespace

void UseKeptBulletBlocks() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  (void)installed;
}

long BulletHeapBlocks() { return heapBlocks; }

}  // namespace engine
