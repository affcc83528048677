#pragma once
// The rewarded-video ad service as the game sees it: initialise, create a rewarded ad for an
// ad-unit id, subscribe to its events, load, ask whether it is loaded, show. Events are raised
// on the main thread, at the input step of a frame, never inside the call that caused them.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/subscription.h"

namespace engine {

struct AdRequest {};  // the default request: no options

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string type = "continue";
  double amount = 1;
};

struct AdInitializationStatus {
  bool ready = true;
};

// One event of an ad: handlers are called in the order they subscribed. A handler is bound to
// the life of its component (see engine/core/subscription.h) and dropped once it is gone:
//   ad->OnAdClosed.Subscribe(ComponentHandle<Continue>(this), &Continue::AdClosed);
template <class... Args>
class AdEvent {
 public:
  using Handler = Subscription<Args...>;
  void Subscribe(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  template <class T, class M>
  void Subscribe(ComponentHandle<T> target, M method) {
    Subscribe(Handler(std::move(target), method));
  }
  void Raise(Args... args) {
    std::erase_if(handlers_, [](const Handler& h) { return !h.active(); });
    const auto handlers = handlers_;  // a handler may subscribe more
    for (const auto& h : handlers) h(args...);
  }
  // Handlers still alive.
  size_t size() const {
    return size_t(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.active(); }));
  }

 private:
  std::vector<Handler> handlers_;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<const AdError&> OnAdFailedToShow;
  AdEvent<const AdReward&> OnUserEarnedReward;
  AdEvent<> OnAdClosed;

  virtual const std::string& adUnitId() const = 0;
  // Afterwards the ad reports loaded or failed to load.
  virtual void LoadAd(const AdRequest& request = {}) = 0;
  virtual bool IsLoaded() const = 0;
  // The ad plays; reward earned comes when the viewer has earned it, closed when it is dismissed.
  // Showing an ad that is not loaded reports failed to show.
  virtual void Show() = 0;
};

// What the overlay shows while an ad plays.
struct AdOverlayState {
  std::string adUnitId;
  float secondsLeft = 0;
  float length = 0;
};

class RewardedAdService : public EngineService {
 public:
  // Ad events reach the game after the devices are read, before the physics steps.
  FramePhase phase() const override { return FramePhase::Simulation; }
  // The completion callback comes at a later input step (never to a component that is gone);
  // ads can be created right away.
  using InitializationCallback = Subscription<const AdInitializationStatus&>;
  virtual void Initialize(InitializationCallback onComplete) = 0;
  // An ad for `adUnitId`. Its events are raised only while someone still holds it.
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view adUnitId) = 0;
  // The ad-unit id this build is configured with (a setting, see docs/ads.md).
  virtual const std::string& rewardedAdUnitId() const = 0;

  // A playing ad takes over the screen: while showingAd(), the app loop calls TakeOverFrame
  // instead of World::Step, so the game's frames do not advance. It counts the video down by
  // `realDeltaSeconds` and draws the overlay through the overlay hook. Returns false (and does
  // nothing) when no ad is showing.
  virtual bool showingAd() const = 0;
  virtual bool TakeOverFrame(float realDeltaSeconds) = 0;
  using OverlayHook = std::function<void(const AdOverlayState&)>;
  virtual void SetOverlayHook(OverlayHook hook) = 0;
};

}  // namespace engine
