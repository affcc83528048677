#pragma once
// Delayed and repeating calls of operations by name, in one queue ordered by due time on the game
// clock. A repeating call advances its due time by its period, so it never drifts.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/field_value.h"

namespace engine {

class Component;

class Scheduler {
 public:
  void Schedule(Component& target, int operation, double due, float period);
  void ScheduleDestroy(GameObject& object, double due);
  void Cancel(const Component& target, int operation);  // operation -1: all of the component
  bool IsPending(const Component& target, int operation) const;
  // Runs every call whose due time has come (due < now, strictly) and that was scheduled before
  // this drain began, in due order (ties: scheduling order).
  void RunDue(double now);
  void Clear();
  size_t pendingCount() const { return queue_.size(); }

 private:
  struct Entry {
    double due;
    uint64_t sequence;
    float period;  // 0: once
    int operation;  // -1: destroy the object
    AnyComponentRef target;
    ObjectHandle object;
    bool cancelled = false;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  void Push(Entry e);

  std::vector<Entry> queue_;  // a binary heap
  std::vector<Entry> deferred_;  // scheduled during a drain; kept to reuse its memory
  uint64_t nextSequence_ = 0;
};

}  // namespace engine
