#pragma once
// The rewarded continue of a level: the continue button stops the game, a short dialog asks
// for confirmation (unless the player told it not to), a rewarded video plays, and the reward
// dialog lets the player pick ammunition for one weapon or a full health refill. A rewarded
// ad is requested in the background when the level starts and again after each ad closes.
//
// Time: the flow gives back only the stop it made itself. Pressed while the game runs, the
// continue button stops the clock and the flow starts it again (on cancel, on the show, on an
// unavailable ad, on a failed load or show while it waits); pressed in the pause menu or on the
// game-over dialog, where the clock already stands still, only the reward choice starts it.
#include <map>
#include <memory>
#include <string>

#include "engine/ads/rewarded_ads.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class AdCanvas : public engine::Component {
 public:
  static void Register();
  AdCanvas();

  // Level data.
  engine::ObjectHandle rewardDialog;    // hidden at start; shown when the reward is earned
  engine::ObjectHandle continueDialog;  // the confirmation dialog; hidden at start
  engine::ComponentHandle<engine::Toggle> dontShowAgain;  // the dialog's "don't show again" switch

  // Found at start.
  engine::ObjectHandle player;         // tagged "Player"
  engine::ObjectHandle userInterface;  // tagged "UserInterface"

  // Item name to the amount a reward gives ("Health" refills health; its amount is not used).
  std::map<std::string, int> ammoAssociations;

  static constexpr const char* kHealthReward = "Health";
  static constexpr const char* kDontShowKey = "DontShowContDialog";
  static constexpr const char* kUnavailableMessage = "Ad currently unavailable";
  static constexpr float kUnavailableSeconds = 3;

  void Start();
  void Update();

  // Bound to buttons.
  void WildcardBtnHandler();  // the continue button
  void ContinueBtnClick();    // the confirmation dialog's continue
  void CancelBtnClick();      // the confirmation dialog's cancel
  void ShowAd();
  void ActivateDeactivateContDialog(bool activate);
  void AddAmmo(std::string inWeapon);  // a choice of the reward dialog

  // The ad's events.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const engine::AdError& error);
  void HandleRewardedAdFailedToShow(const engine::AdError& error);
  void HandleUserEarnedReward(const engine::AdReward& reward);
  void HandleRewardedAdClosed();

  // Run-time state, read by tests.
  const engine::RewardedAd* currentAd() const { return rewardedAd.get(); }
  bool holdsTime() const { return stoppedTime; }

 private:
  void CreateAndLoadRewardedAd();
  // Calls `handler` on this component for each raising of `event`, for as long as it lives.
  template <class... Args>
  void Listen(engine::Event<Args...>& event, void (AdCanvas::*handler)(Args...));
  // Stops the clock for the flow; remembers whether it was the flow that stopped it.
  void StopTime();
  // Starts the clock again if the flow stopped it.
  void GiveTimeBack();
  void StorePreferenceIfAsked();

  std::shared_ptr<engine::RewardedAd> rewardedAd;
  bool stoppedTime = false;  // the flow stopped the clock and has not started it again
};

}  // namespace yf
