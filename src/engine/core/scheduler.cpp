#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

void Scheduler::Push(Entry e) {
  e.sequence = nextSequence_++;
  queue_.push_back(std::move(e));
  std::push_heap(queue_.begin(), queue_.end(), Later{});
}

void Scheduler::Schedule(Component& target, int operation, double due, float period) {
  Push(Entry{due, 0, period, operation, AnyComponentRef{ObjectHandle(&target.gameObject()), &target}, {}});
}

void Scheduler::ScheduleDestroy(GameObject& object, double due) {
  Push(Entry{due, 0, 0, -1, {}, ObjectHandle(&object)});
}

void Scheduler::Cancel(const Component& target, int operation) {
  for (auto* list : {&queue_, &deferred_}) {
    for (auto& e : *list) {
      if (e.operation >= 0 && e.target.component == &target && (operation < 0 || e.operation == operation)) {
        e.cancelled = true;
      }
    }
  }
}

bool Scheduler::IsPending(const Component& target, int operation) const {
  const auto pending = [&](const Entry& e) {
    return !e.cancelled && e.target.Get() == &target && e.operation == operation;
  };
  return std::any_of(queue_.begin(), queue_.end(), pending) ||
         std::any_of(deferred_.begin(), deferred_.end(), pending);
}

void Scheduler::RunDue(double now) {
  // Only calls scheduled before the drain began run in it: one that schedules itself (even with
  // delay 0) waits for the next drain, so a frame never loops. A repeating call keeps its place
  // in the drain, so it still catches up on a long frame without drifting.
  const uint64_t firstNew = nextSequence_;
  std::vector<Entry>& later = deferred_;
  while (!queue_.empty() && queue_.front().due < now) {
    std::pop_heap(queue_.begin(), queue_.end(), Later{});
    Entry e = std::move(queue_.back());
    queue_.pop_back();
    if (e.cancelled) continue;
    if (e.sequence >= firstNew) {
      later.push_back(std::move(e));
      continue;
    }
    if (e.operation < 0) {
      if (GameObject* o = e.object.Get()) {
        if (World* w = o->world()) w->Destroy(o);
      }
      continue;
    }
    Component* c = e.target.Get();
    if (!c) continue;  // its object is gone: the call is cancelled with it
    if (e.period > 0) {
      Entry next = e;
      next.due = e.due + e.period;
      queue_.push_back(std::move(next));  // same sequence: still part of this drain
      std::push_heap(queue_.begin(), queue_.end(), Later{});
    }
    const OperationInfo& op = c->type().operations[size_t(e.operation)];
    op.invoke(op, *c, FieldValue{});
  }
  for (Entry& e : later) {
    queue_.push_back(std::move(e));
    std::push_heap(queue_.begin(), queue_.end(), Later{});
  }
  later.clear();
}

void Scheduler::Clear() {
  queue_.clear();
  deferred_.clear();
}

}  // namespace engine
