#pragma once
// The shipped ad service: a local ad network with no network at all. Loading takes a set time
// and fills or not by a seeded fill rate; showing plays a full-screen countdown "video" and then
// raises reward earned, then closed. Its settings come from "ads.json" in the data directory
// when present (docs/ads.md).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/rewarded_ads.h"

namespace engine {

class DataDirectory;

struct LocalAdNetworkSettings {
  std::string rewardedAdUnitId = "yulefire-local-rewarded";
  float loadSeconds = 1.0f;   // real seconds from LoadAd to loaded / failed to load
  float fillRate = 1.0f;      // chance, 0..1, that a load fills
  float videoSeconds = 5.0f;  // length of the countdown
  uint32_t seed = 1;          // fill draws repeat for a seed

  static constexpr const char* kFileName = "ads.json";
  // Settings from `directory`'s ads.json over the defaults; a bad file or field warns and keeps
  // the default.
  static LocalAdNetworkSettings Load(const DataDirectory* directory);
  // The same from the file's text.
  static LocalAdNetworkSettings Parse(std::string_view text);
};

class LocalAdNetwork : public RewardedAdService {
 public:
  explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
  ~LocalAdNetwork() override;

  void Initialize() override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view adUnitId) override;
  const std::string& rewardedAdUnitId() const override { return settings_.rewardedAdUnitId; }
  bool showingAd() const override;
  bool TakeOverFrame(float realDeltaSeconds) override;

  // Loading counts real time and events are raised here, at the input step.
  void PollInput(World& world) override;
  // Advances loads and raises due events without a world (tests, the app loop's own clock).
  void Advance(float realDeltaSeconds);

  const LocalAdNetworkSettings& settings() const { return settings_; }

  class Ad;

 private:
  friend class Ad;
  struct Pending;
  bool DrawFill();
  void Queue(const std::weak_ptr<Ad>& ad, int kind, AdError error);

  LocalAdNetworkSettings settings_;
  uint64_t rngState_;
  int pendingInits_ = 0;  // Initialize calls not answered yet
  std::vector<std::weak_ptr<Ad>> ads_;
  std::vector<Pending> pending_;
  std::weak_ptr<Ad> showing_;
  float showLeft_ = 0;
};

}  // namespace engine
