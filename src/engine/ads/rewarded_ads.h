#pragma once
// The rewarded-video ad service as the game sees it: initialise, create a rewarded ad for an
// ad-unit id, subscribe to its events, load, ask whether it is loaded, show. Events are raised
// on the main thread, at the input step of a frame, never inside the call that caused them;
// handlers are bound to their subscriber's life (engine/core/event.h):
//   ad->OnAdClosed.Subscribe(ComponentHandle<Continue>(this), &Continue::AdClosed);
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/event.h"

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

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  Event<> OnAdLoaded;
  Event<const AdError&> OnAdFailedToLoad;
  Event<const AdError&> OnAdFailedToShow;
  Event<const AdReward&> OnUserEarnedReward;
  Event<> OnAdClosed;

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
  // Initialisation completes at a later input step (raising OnInitializationComplete); ads can
  // be created right away.
  virtual void Initialize() = 0;
  Event<const AdInitializationStatus&> OnInitializationComplete;
  // An ad for `adUnitId`. Its events are raised only while someone still holds it.
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view adUnitId) = 0;
  // The ad-unit id this build is configured with (a setting, see docs/ads.md).
  virtual const std::string& rewardedAdUnitId() const = 0;

  // A playing ad takes over the screen: while showingAd(), the app loop calls TakeOverFrame
  // instead of World::Step, so the game's frames do not advance. It counts the video down by
  // `realDeltaSeconds` and raises OnOverlay to draw the overlay. Returns false (and does
  // nothing) when no ad is showing.
  virtual bool showingAd() const = 0;
  virtual bool TakeOverFrame(float realDeltaSeconds) = 0;
  Event<const AdOverlayState&> OnOverlay;
};

}  // namespace engine
