#include "hud/ad_canvas.h"

#include <utility>

#include "combat/object_groups.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "hud/continue_grace.h"
#include "hud/user_interface.h"
#include "player/custom_player.h"

namespace yf {

namespace {

template <class T>
T* ComponentOf(const engine::ObjectHandle& object) {
  engine::GameObject* o = object.Get();
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

AdCanvas::AdCanvas()
    : ammoAssociations{{"Icicle Rifle", 200}, {"Freeze Gun", 50}, {"Laser", 50},
                       {"Ornament Gun", 25},  {"Ice Rocket", 25}, {"Health", 1000}} {}

void AdCanvas::Register() {
  engine::Reflect<AdCanvas>("AdCanvas")
      .Field("rewardDialog", &AdCanvas::rewardDialog)
      .Field("continueDialog", &AdCanvas::continueDialog)
      .Field("dontShowAgain", &AdCanvas::dontShowAgain)
      .Field("player", &AdCanvas::player)
      .Field("userInterface", &AdCanvas::userInterface)
      .Operation("WildcardBtnHandler", &AdCanvas::WildcardBtnHandler)
      .Operation("ContinueBtnClick", &AdCanvas::ContinueBtnClick)
      .Operation("CancelBtnClick", &AdCanvas::CancelBtnClick)
      .Operation("ShowAd", &AdCanvas::ShowAd)
      .Operation("ActivateDeactivateContDialog", &AdCanvas::ActivateDeactivateContDialog)
      .Operation("AddAmmo", &AdCanvas::AddAmmo);
}

template <class... Args>
void AdCanvas::Listen(engine::Event<Args...>& event, void (AdCanvas::*handler)(Args...)) {
  // Bound to this component's life: a late event never reaches it once it is gone.
  event.Subscribe(engine::ComponentHandle<AdCanvas>(this), handler);
}

void AdCanvas::Start() {
  player = world().FindWithTag("Player");
  userInterface = world().FindWithTag("UserInterface");
  Show(rewardDialog, false);
  Show(continueDialog, false);
  if (auto* ads = world().Service<engine::RewardedAdService>()) {
    ads->Initialize();  // nothing waits for it: ads can be created right away
    CreateAndLoadRewardedAd();
  }
}

void AdCanvas::Update() {
  // A dialog of the flow may be up while the game runs (the reward choice): the pointer is
  // then the player's to click it with, not the view's.
  if (Shown(rewardDialog) || Shown(continueDialog)) {
    if (auto* input = world().Service<engine::Input>()) input->play().KeepPointerFree();
  }
}

void AdCanvas::CreateAndLoadRewardedAd() {
  auto* ads = world().Service<engine::RewardedAdService>();
  if (!ads) return;
  rewardedAd = ads->CreateRewardedAd(ads->rewardedAdUnitId());
  if (!rewardedAd) return;
  Listen(rewardedAd->OnAdLoaded, &AdCanvas::HandleRewardedAdLoaded);
  Listen(rewardedAd->OnAdFailedToLoad, &AdCanvas::HandleRewardedAdFailedToLoad);
  Listen(rewardedAd->OnAdFailedToShow, &AdCanvas::HandleRewardedAdFailedToShow);
  Listen(rewardedAd->OnUserEarnedReward, &AdCanvas::HandleUserEarnedReward);
  Listen(rewardedAd->OnAdClosed, &AdCanvas::HandleRewardedAdClosed);
  rewardedAd->LoadAd(engine::AdRequest{});
}

void AdCanvas::StopTime() {
  // A second press while the flow already holds the clock keeps what the first one found.
  if (world().timeScale() != 0) stoppedTime = true;
  world().SetTimeScale(0);
}

void AdCanvas::GiveTimeBack() {
  if (!stoppedTime) return;
  stoppedTime = false;
  // A pause or a game over that came while the flow waited holds the clock now: it stays.
  if (const auto* hud = ComponentOf<UserInterface>(userInterface); hud && hud->holdsTime()) return;
  world().SetTimeScale(1);
}

void AdCanvas::StorePreferenceIfAsked() {
  const engine::Toggle* toggle = dontShowAgain.Get();
  if (!toggle || !toggle->isOn) return;
  if (auto* prefs = world().Service<engine::Preferences>()) {
    prefs->SetInt(kDontShowKey, 1);
    prefs->Save();
  }
}

void AdCanvas::WildcardBtnHandler() {
  StopTime();
  auto* prefs = world().Service<engine::Preferences>();
  if (prefs && prefs->GetInt(kDontShowKey, 0) == 1) {
    ShowAd();
  } else {
    ActivateDeactivateContDialog(true);
  }
}

void AdCanvas::ContinueBtnClick() {
  StorePreferenceIfAsked();
  ActivateDeactivateContDialog(false);
  ShowAd();
}

void AdCanvas::CancelBtnClick() {
  StorePreferenceIfAsked();
  GiveTimeBack();
  ActivateDeactivateContDialog(false);
}

void AdCanvas::ShowAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) {
    rewardedAd->Show();
    GiveTimeBack();
    return;
  }
  GiveTimeBack();
  if (auto* hud = ComponentOf<UserInterface>(userInterface)) hud->SetMessage(kUnavailableMessage, kUnavailableSeconds);
}

void AdCanvas::ActivateDeactivateContDialog(bool activate) { Show(continueDialog, activate); }

void AdCanvas::AddAmmo(std::string inWeapon) {
  if (auto it = ammoAssociations.find(inWeapon); it != ammoAssociations.end()) {
    if (auto* custom = ComponentOf<CustomPlayer>(player)) {
      custom->AddAmmo(inWeapon, it->second);
      // Back on his feet: a moment to see where he is before anything can hurt him again.
      if (inWeapon == kHealthReward) GiveBreathingSpace(world(), *custom);
    }
  }
  Show(rewardDialog, false);
  // The reward is the continue: play goes on whatever stopped the clock.
  stoppedTime = false;
  world().SetTimeScale(1);
}

void AdCanvas::HandleRewardedAdLoaded() {}

// A failed load or show starts the clock again only while the flow itself holds it: a
// background load failing behind the pause menu or the game-over dialog leaves them standing.
void AdCanvas::HandleRewardedAdFailedToLoad(const engine::AdError&) { GiveTimeBack(); }

void AdCanvas::HandleRewardedAdFailedToShow(const engine::AdError&) { GiveTimeBack(); }

void AdCanvas::HandleUserEarnedReward(const engine::AdReward&) {
  // After a defeat only what brings the player back is worth choosing: the ammunition would
  // leave him lying there, so those buttons are offered only in a game still going.
  const auto* hud = ComponentOf<UserInterface>(userInterface);
  const bool afterDefeat = hud && hud->defeated();
  if (engine::GameObject* dialog = rewardDialog.Get()) {
    for (engine::GameObject* choice : dialog->children()) {
      if (choice->name != kHealthReward && ammoAssociations.contains(choice->name)) choice->SetActive(!afterDefeat);
    }
  }
  Show(rewardDialog, true);
}

void AdCanvas::HandleRewardedAdClosed() {
  // A fresh ad replaces the used one.
  CreateAndLoadRewardedAd();
}

}  // namespace yf
