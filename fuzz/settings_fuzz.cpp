// Any bytes as a settings file (the ad network's ads.json): bad fields warn and keep their
// defaults, the settings stay within their ranges, nothing crashes.
#include <cmath>

#include "engine/ads/local_ad_network.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  yffuzz::Outputs out;
  const engine::LocalAdNetworkSettings s = engine::LocalAdNetworkSettings::Parse(yffuzz::Text(data, size));
  yffuzz::Require(s.fillRate >= 0 && s.fillRate <= 1 && std::isfinite(s.loadSeconds) &&
                  std::isfinite(s.videoSeconds) && !s.rewardedAdUnitId.empty());
  out.Write();
  return 0;
}
