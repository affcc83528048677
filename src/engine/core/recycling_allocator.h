#pragma once
// An allocator that keeps the single blocks it is given back and hands them out again, so an
// object made and dropped over and over (an object's life, a shot's) reaches the heap only while
// the number alive at once grows. Its blocks are kept per size for the whole process: a block
// may come back after the world that asked for it has gone (a weak handle let go late).
// The engine makes and drops objects on one thread.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

namespace detail {

// The kept blocks of one size; never destroyed, so a block let go during exit still has a home.
template <std::size_t Size>
std::vector<void*>& KeptBlocks() {
  static auto* blocks = new std::vector<void*>();
  return *blocks;
}

}  // namespace detail

template <class T>
class RecyclingAllocator {
 public:
  using value_type = T;
  // More than this many blocks of a size go back to the heap.
  static constexpr std::size_t kMaxKept = 1 << 16;

  RecyclingAllocator() = default;
  template <class U>
  RecyclingAllocator(const RecyclingAllocator<U>&) {}  // NOLINT: rebinding

  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");

  T* allocate(std::size_t n) {
    auto& kept = detail::KeptBlocks<sizeof(T)>();
    if (n == 1 && !kept.empty()) {
      void* p = kept.back();
      kept.pop_back();
      return static_cast<T*>(p);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    auto& kept = detail::KeptBlocks<sizeof(T)>();
    if (n == 1 && kept.size() < kMaxKept) {
      kept.push_back(p);
      return;
    }
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const RecyclingAllocator<U>&) const { return true; }
};

}  // namespace engine
