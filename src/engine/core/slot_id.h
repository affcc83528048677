#pragma once
// A small value id for a slot the engine reuses (a mixer voice, ...): the slot's index and the
// generation of the use it names, in 32 bits. A slot's generation moves on each time the slot is
// taken, so an id kept after its use ended reads as stale; it never reaches the slot's next user.
// The zero id names nothing. `Tag` keeps the ids of different pools apart.
#include <cstdint>

#include "engine/core/assert.h"

namespace engine {

template <class Tag, unsigned SlotBits = 8>
class SlotId {
 public:
  static constexpr uint32_t kMaxSlots = 1u << SlotBits;
  static constexpr uint32_t kGenerations = 1u << (32 - SlotBits);

  SlotId() = default;
  // `generation` is one from NextGeneration (never 0).
  static SlotId Make(uint32_t slot, uint32_t generation) {
    YF_ASSERT(slot < kMaxSlots && generation != 0 && generation < kGenerations, "a slot id out of its pool's range");
    return SlotId((generation << SlotBits) | slot);
  }
  // The generation after `g` for a slot taken again; after the last it starts over at 1, so a
  // stale id could only match a slot again after 2^(32-SlotBits) uses of that one slot.
  static uint32_t NextGeneration(uint32_t g) { return g + 1 < kGenerations ? g + 1 : 1; }

  uint32_t slot() const { return value_ & (kMaxSlots - 1); }
  uint32_t generation() const { return value_ >> SlotBits; }
  uint32_t value() const { return value_; }
  explicit operator bool() const { return value_ != 0; }
  bool operator==(const SlotId&) const = default;

 private:
  explicit SlotId(uint32_t value) : value_(value) {}
  uint32_t value_ = 0;
};

}  // namespace engine
