#include "engine/ads/ads_types.h"

namespace engine {

void RegisterAdsTypes() {}

}  // namespace engine
