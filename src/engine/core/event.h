#pragma once
// The one way the engine calls back into game code (beside component callbacks and calls by
// name): an Event with many subscribers, each bound to the life of what it calls.
//
//   ad->OnAdClosed.Subscribe(ComponentHandle<Continue>(this), &Continue::AdClosed);
//   controller->onHit.Subscribe(ComponentHandle<Player>(this), &Player::ControllerHit);
//   log.Subscribe(life_, [this](const LogEntry& e) { ... });   // a Lifetime its owner holds
//
// A subscriber whose component's object is gone, or whose Lifetime ended, is never called again
// and is dropped. Raising is safe while subscribers come and go: one that leaves (or dies)
// during a raise is not called after that; one that joins during a raise is heard from the next
// raise on; the event itself may be destroyed by one of its subscribers. Subscribers are called
// in the order they subscribed. An event costs nothing until someone subscribes; raising
// allocates nothing.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

// The life of a subscriber that is not a component: it ends when the Lifetime goes (or End()).
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<int>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  Lifetime(Lifetime&&) = default;
  Lifetime& operator=(Lifetime&&) = default;
  std::weak_ptr<const void> weak() const { return token_; }
  bool alive() const { return token_ != nullptr; }
  void End() { token_.reset(); }

 private:
  std::shared_ptr<const void> token_;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // `method` of the component behind `target`, while it lives.
  template <class T, class C>
    requires std::derived_from<T, C>
  void Subscribe(ComponentHandle<T> target, void (C::*method)(Args...)) {
    T* who = target.Get();
    Add(target.life(), who, [target, method](Args... args) {
      if (T* t = target.Get()) (t->*method)(std::forward<Args>(args)...);
    });
  }

  // `fn(component, args...)` for the component behind `target`, while it lives.
  template <class T, class Fn>
    requires std::invocable<Fn&, T&, Args...>
  void Subscribe(ComponentHandle<T> target, Fn fn) {
    T* who = target.Get();
    Add(target.life(), who, [target, fn = std::move(fn)](Args... args) mutable {
      if (T* t = target.Get()) fn(*t, std::forward<Args>(args)...);
    });
  }

  // `fn(args...)` while `owner` lives.
  template <class Fn>
    requires std::invocable<Fn&, Args...>
  void Subscribe(const Lifetime& owner, Fn fn) {
    Add(owner.weak(), &owner, std::move(fn));
  }

  // Drops every subscription of `subscriber` (the component, or the Lifetime it was bound to)
  // before its life ends.
  void Unsubscribe(const void* subscriber) {
    if (!state_) return;
    for (auto* list : {&state_->entries, &state_->joining}) {
      for (Entry& e : *list) {
        if (e.subscriber == subscriber) e.dropped = true;
      }
    }
  }

  // Calls every live subscriber with `args`.
  void Raise(Args... args) const {
    // Held for the raise: a subscriber may destroy the event.
    if (!state_) return;
    const std::shared_ptr<State> state = state_;
    ++state->raising;
    const size_t count = state->entries.size();  // who joins now is heard from the next raise
    for (size_t i = 0; i < count; ++i) {
      Entry& e = state->entries[i];
      if (e.live()) e.call(args...);
    }
    if (--state->raising == 0) state->Settle();
  }

  // Whether any subscriber still lives / how many do.
  bool empty() const { return size() == 0; }
  size_t size() const {
    if (!state_) return 0;
    auto live = [](const Entry& e) { return e.live(); };
    return size_t(std::count_if(state_->entries.begin(), state_->entries.end(), live) +
                  std::count_if(state_->joining.begin(), state_->joining.end(), live));
  }

 private:
  struct Entry {
    std::weak_ptr<const void> life;
    const void* subscriber;
    std::function<void(Args...)> call;
    bool dropped = false;
    bool live() const { return !dropped && !life.expired(); }
  };
  struct State {
    std::vector<Entry> entries;
    std::vector<Entry> joining;  // subscribed during a raise
    int raising = 0;
    // Between raises: the dead go, those who joined take their places at the end.
    void Settle() {
      std::erase_if(entries, [](const Entry& e) { return !e.live(); });
      for (Entry& e : joining) {
        if (e.live()) entries.push_back(std::move(e));
      }
      joining.clear();
    }
  };

  template <class Fn>
  void Add(std::weak_ptr<const void> life, const void* subscriber, Fn fn) {
    if (life.expired()) return;
    if (!state_) state_ = std::make_shared<State>();
    State& s = *state_;
    (s.raising ? s.joining : s.entries).push_back(Entry{std::move(life), subscriber, std::move(fn)});
    if (!s.raising) std::erase_if(s.entries, [](const Entry& e) { return !e.live(); });
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
