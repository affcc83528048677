/*
 * Plays the part of an ad network inside the program, with timers and a seeded random draw in
 * place of a server. An ad goes from Idle through Loading to Loaded, then Showing, and back to
 * Idle. Advance runs the load timers and TakeOverFrame the video timer. Outcomes, failures of Show
 * included, are queued and raised at the end of Advance, so no ad handler runs inside LoadAd or
 * Show. The network holds its ads weakly: whoever asked for an ad keeps it alive. The settings
 * come from a JSON file, each bad value falling back to its default.
 */
#include "engine/ads/local_ad_network.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/json_read.h"
#include "engine/storage/data_directory.h"

namespace engine {

// One rewarded ad of the local network.
class LocalAdNetwork::Ad : public RewardedAd {
 public:
  enum class State { Idle, Loading, Loaded, Showing };

  Ad(LocalAdNetwork* network, std::string adUnitId) : network_(network), adUnitId_(std::move(adUnitId)) {}

  const std::string& adUnitId() const override { return adUnitId_; }
  void LoadAd(const AdRequest&) override;
  bool IsLoaded() const override { return state_ == State::Loaded; }
  void Show() override;

  LocalAdNetwork* network_;  // cleared when the network goes first
  std::string adUnitId_;
  State state_ = State::Idle;
  // Seconds until the load is decided; counts down only in the Loading state.
  float loadLeft_ = 0;
  // Lets Show hand the queue a reference to this ad; weak, since a shared one would keep the ad
  // alive for ever.
  std::weak_ptr<Ad> self_;
};

namespace {
enum class Kind { Loaded, FailedToLoad, FailedToShow, Reward, Closed };
}  // namespace

// An outcome waiting to be raised. The kind is a Kind stored as int, and the error matters only
// for the two failure kinds.
struct LocalAdNetwork::Pending {
  std::weak_ptr<Ad> ad;
  int kind;
  AdError error;
};

void LocalAdNetwork::Ad::LoadAd(const AdRequest&) {
  // A repeated call while loading does not restart the timer. An ad that is already Loaded does
  // start over, and cannot be shown until the new load succeeds.
  if (!network_ || state_ == State::Loading || state_ == State::Showing) return;
  state_ = State::Loading;
  loadLeft_ = network_->settings_.loadSeconds;
}

void LocalAdNetwork::Ad::Show() {
  if (!network_) return;
  // An ad already on screen is in Showing, not Loaded, so a second Show on it also ends here with
  // code 1.
  if (state_ != State::Loaded) {
    network_->Queue(self_, static_cast<int>(Kind::FailedToShow), {1, "the ad is not loaded"});
    return;
  }
  // The refused ad stays Loaded and can be shown once the other one has finished.
  if (network_->showingAd()) {
    network_->Queue(self_, static_cast<int>(Kind::FailedToShow), {2, "another ad is showing"});
    return;
  }
  state_ = State::Showing;
  network_->showing_ = self_;
  network_->showLeft_ = std::max(0.0f, network_->settings_.videoSeconds);
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : settings_(std::move(settings)), rngState_(settings_.seed) {}

// Ads may outlive the network; with the pointer cleared, their LoadAd and Show do nothing instead
// of reaching a dead object.
LocalAdNetwork::~LocalAdNetwork() {
  for (auto& weak : ads_) {
    if (auto ad = weak.lock()) ad->network_ = nullptr;
  }
}

void LocalAdNetwork::Initialize() { ++pendingInits_; }

std::shared_ptr<RewardedAd> LocalAdNetwork::CreateRewardedAd(std::string_view adUnitId) {
  auto ad = std::make_shared<Ad>(this, std::string(adUnitId));
  ad->self_ = ad;
  // Entries of ads that are gone are dropped here, so the list does not grow with each ad ever
  // created.
  std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
  ads_.push_back(ad);
  return ad;
}

// Also turns false when the holder releases the ad in mid-video; no reward is queued then.
bool LocalAdNetwork::showingAd() const { return !showing_.expired(); }

void LocalAdNetwork::Queue(const std::weak_ptr<Ad>& ad, int kind, AdError error) {
  pending_.push_back({ad, kind, std::move(error)});
}

bool LocalAdNetwork::DrawFill() {
  // splitmix64: the same seed gives the same fills on every platform
  uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits divided by 2^53. As the draw stays below 1, a fill rate of 1 fills every time
  // and a rate of 0 not once.
  const double draw = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  return draw < settings_.fillRate;
}

bool LocalAdNetwork::TakeOverFrame(float realDeltaSeconds) {
  auto ad = showing_.lock();
  if (!ad) return false;
  showLeft_ -= std::max(0.0f, realDeltaSeconds);
  // Raised before the end is checked, so the last frame of a video still reports its overlay, with
  // 0 seconds left.
  OnOverlay.Raise({ad->adUnitId_, std::max(0.0f, showLeft_), settings_.videoSeconds});
  if (showLeft_ <= 1e-4f) {  // frame deltas summed in floats fall a hair short of the length
    // The video has run to its end: the viewer earned the reward, then the ad is dismissed.
    ad->state_ = Ad::State::Idle;
    // Cleared before the handlers hear of the end, so a Closed handler can show another loaded ad
    // at once. This ad is Idle and needs a new LoadAd first.
    showing_.reset();
    Queue(ad, static_cast<int>(Kind::Reward), {});
    Queue(ad, static_cast<int>(Kind::Closed), {});
  }
  return true;
}

void LocalAdNetwork::PollInput(World& world) {
  // A loop that steps the world while an ad plays (one that does not use StepWorldOrAd, such as
  // a plain test fixture) still sees the video end.
  if (showingAd()) TakeOverFrame(world.time().unscaledDeltaTime);
  // Unscaled time keeps loads running while the game clock is slowed or paused.
  Advance(world.time().unscaledDeltaTime);
}

void LocalAdNetwork::Advance(float realDeltaSeconds) {
  // This loop only queues: a handler called here could create an ad and change the list under it.
  // A load that ends now is still reported in this same call.
  for (auto& weak : ads_) {
    auto ad = weak.lock();
    if (!ad || ad->state_ != Ad::State::Loading) continue;
    ad->loadLeft_ -= std::max(0.0f, realDeltaSeconds);
    if (ad->loadLeft_ > 0) continue;
    // One draw per finished load, in the order of the list, so the order of loads decides which ad
    // gets which draw of the seed.
    if (DrawFill()) {
      ad->state_ = Ad::State::Loaded;
      Queue(ad, static_cast<int>(Kind::Loaded), {});
    } else {
      ad->state_ = Ad::State::Idle;
      Queue(ad, static_cast<int>(Kind::FailedToLoad), {3, "no fill"});
    }
  }

  // Handlers may create, load and show ads: what they cause is raised at a later step.
  for (int inits = std::exchange(pendingInits_, 0); inits > 0; --inits) OnInitializationComplete.Raise({});
  // The batch is taken out first, because a handler that calls Show can queue a new event while
  // this one is being walked.
  const auto events = std::move(pending_);
  pending_.clear();
  for (const auto& e : events) {
    // Locked anew for each event: if the reward handler lets go of the last reference, the Closed
    // event that follows is skipped.
    auto ad = e.ad.lock();
    if (!ad) continue;  // nobody holds the ad any more: nobody to tell
    switch (static_cast<Kind>(e.kind)) {
      case Kind::Loaded: ad->OnAdLoaded.Raise(); break;
      case Kind::FailedToLoad: ad->OnAdFailedToLoad.Raise(e.error); break;
      case Kind::FailedToShow: ad->OnAdFailedToShow.Raise(e.error); break;
      case Kind::Reward: ad->OnUserEarnedReward.Raise(AdReward{}); break;
      case Kind::Closed: ad->OnAdClosed.Raise(); break;
    }
  }
}

LocalAdNetworkSettings LocalAdNetworkSettings::Load(const DataDirectory* directory) {
  std::string text;
  // A missing file is normal and gives the defaults without a warning.
  if (!directory || !directory->Exists(kFileName)) return {};
  // A file that cannot be read (too large, not a regular file) says why.
  if (const Status read = directory->ReadAllText(kFileName, text); !read.ok()) {
    Log::Warning("cannot read " + directory->FullPath(kFileName) + ": it " + read.firstMessage());
    return {};
  }
  return Parse(text);
}

LocalAdNetworkSettings LocalAdNetworkSettings::Parse(std::string_view text) {
  LocalAdNetworkSettings s;
  nlohmann::json doc;
  const Status read = ParseJsonText(text, doc, kFileName);
  if (!doc.is_object()) {
    Log::Warning(std::string(kFileName) + " is not a JSON object" +
                 (doc.is_discarded() ? " (" + read.firstMessage() + ")" : "") +
                 "; the ad network runs on its defaults");
    return s;
  }
  for (const LoadError& d : read.errors) Log::Warning(std::string(kFileName) + ": " + d.message + "; the last value is kept");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    static const char* const kKeys[] = {"loadSeconds", "fillRate", "videoSeconds", "seed", "rewardedAdUnitId"};
    const std::string& key = it.key();
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&key](const char* k) { return key == k; })) {
      Log::Warning(std::string(kFileName) + ": unknown key \"" + (key.size() > 60 ? key.substr(0, 60) + "..." : key) +
                   "\" (the keys are loadSeconds, fillRate, videoSeconds, seed and rewardedAdUnitId); ignored");
    }
  }
  // Reads one optional number, both bounds allowed. A fillRate of 1.5 is outside 0 to 1, so it is
  // reported and the default stays.
  auto number = [&](const char* key, float& out, float lo, float hi) {
    if (!doc.contains(key)) return;
    const auto& v = doc[key];
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= lo && v.get<double>() <= hi) {
      out = v.get<float>();
    } else {
      Log::Warning(std::string(kFileName) + ": \"" + key + "\" must be a number from " + std::to_string(lo) +
                   " to " + std::to_string(hi) + "; keeping " + std::to_string(out));
    }
  };
  number("loadSeconds", s.loadSeconds, 0, 3600);
  number("fillRate", s.fillRate, 0, 1);
  number("videoSeconds", s.videoSeconds, 0, 3600);
  if (doc.contains("seed")) {
    // The parser marks only whole numbers without a minus sign as unsigned, so -1 and 5.0 are
    // refused, and 4294967296 fails the upper bound.
    if (doc["seed"].is_number_unsigned() && doc["seed"].get<uint64_t>() <= 0xFFFFFFFFull) {
      s.seed = doc["seed"].get<uint32_t>();
    } else {
      Log::Warning(std::string(kFileName) + ": \"seed\" must be a whole number from 0 to 4294967295");
    }
  }
  if (doc.contains("rewardedAdUnitId")) {
    if (doc["rewardedAdUnitId"].is_string() && !doc["rewardedAdUnitId"].get<std::string>().empty()) {
      s.rewardedAdUnitId = doc["rewardedAdUnitId"].get<std::string>();
    } else {
      Log::Warning(std::string(kFileName) + ": \"rewardedAdUnitId\" must be a non-empty text");
    }
  }
  return s;
}

}  // namespace engine
