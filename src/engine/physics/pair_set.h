#pragma once
// A set of collider-pair keys (never 0) that keeps its storage when cleared, so the contacts of
// every step are looked up without sorting or allocating once it has grown to the level's size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairSet {
 public:
  bool Contains(uint64_t key) const {
    if (slots_.empty()) return false;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return true;
      if (slots_[i] == 0) return false;
    }
  }
  // False when the key was there already.
  bool Insert(uint64_t key) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return false;
      if (slots_[i] == 0) {
        slots_[i] = key;
        ++count_;
        return true;
      }
    }
  }
  // Room for `n` keys, so that many inserts never grow the set.
  void Reserve(size_t n) {
    size_t want = slots_.empty() ? 64 : slots_.size();
    while (want < 2 * (n + 1)) want *= 2;
    if (want > slots_.size()) Rehash(want);
  }
  void Clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), 0);
    count_ = 0;
  }
  size_t size() const { return count_; }
  void swap(PairSet& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(count_, other.count_);
  }

 private:
  size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1); }
  void Grow() { Rehash(slots_.empty() ? 64 : slots_.size() * 2); }
  void Rehash(size_t slots) {
    std::vector<uint64_t> old;
    old.swap(slots_);
    slots_.assign(slots, 0);
    count_ = 0;
    for (uint64_t k : old) {
      if (k) Insert(k);
    }
  }
  std::vector<uint64_t> slots_;  // 0: empty; a power of two long
  size_t count_ = 0;
};

}  // namespace engine
