#pragma once
// Calls from the engine back into game code, bound to the life of what they call.
//
// Every service that calls game code back (ad events, the character controller's hits, world
// observers, the log listener) holds a Subscription, never a bare function: once the component
// it was made for is gone, the subscription is dead and the service drops it, so no service ever
// calls a destroyed component.
//
//   ad->OnAdClosed.Subscribe(ComponentHandle<Continue>(this), &Continue::AdClosed);
//   controller->SetHitCallback({ComponentHandle<Player>(this), &Player::ControllerHit});
//   network.Initialize({ComponentHandle<Menu>(this), [](Menu& m, const AdInitializationStatus&) { ... }});
//
// Owners that are not components (the app's trace recorder, tests) bind to a Lifetime they own.
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

// The life of an owner that is not a component: it ends when the Lifetime goes (or End()).
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<int>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  std::weak_ptr<const void> weak() const { return token_; }
  void End() { token_.reset(); }

 private:
  std::shared_ptr<const void> token_;
};

template <class... Args>
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::nullptr_t) {}  // NOLINT: no subscription

  // `method` of the component behind `target`, while it lives.
  template <class T, class C>
    requires std::derived_from<T, C>
  Subscription(ComponentHandle<T> target, void (C::*method)(Args...))
      : life_(target.life()), call_(Share([target, method](Args... args) {
          if (T* t = target.Get()) (t->*method)(std::forward<Args>(args)...);
        })) {}

  // `fn(component, args...)` for the component behind `target`, while it lives.
  template <class T, class Fn>
    requires std::invocable<Fn&, T&, Args...>
  Subscription(ComponentHandle<T> target, Fn fn)
      : life_(target.life()), call_(Share([target, fn = std::move(fn)](Args... args) mutable {
          if (T* t = target.Get()) fn(*t, std::forward<Args>(args)...);
        })) {}

  // `fn(args...)` while `owner` lives.
  template <class Fn>
    requires std::invocable<Fn&, Args...>
  Subscription(const Lifetime& owner, Fn fn) : life_(owner.weak()), call_(Share(std::move(fn))) {}

  // False once what it calls is gone: the holder drops it.
  bool active() const { return call_ && !life_.expired(); }
  explicit operator bool() const { return active(); }
  void Reset() { *this = Subscription(); }

  // Calls it if it is still active; returns whether it did.
  bool operator()(Args... args) const {
    if (!active()) return false;
    (*call_)(std::forward<Args>(args)...);
    return true;
  }

 private:
  using Call = std::function<void(Args...)>;
  template <class Fn>
  static std::shared_ptr<Call> Share(Fn fn) {
    return std::make_shared<Call>(std::move(fn));
  }

  std::weak_ptr<const void> life_;
  // Shared, so a holder can copy a subscription before calling it (a callback may replace
  // itself) without allocating on every call.
  std::shared_ptr<Call> call_;
};

}  // namespace engine
