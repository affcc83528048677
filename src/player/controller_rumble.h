#pragma once
// The controller's rumble: a short, light one for each round the player fires and a longer,
// strong one for each hit the player takes, on every connected controller that can, unless the
// player turned rumble off in the settings ("Rumble").
namespace engine {
class World;
}

namespace yf {

struct RumbleStrength {
  float low, high, seconds;  // the two motors 0..1, how long
};
inline constexpr RumbleStrength kShotRumble{0.25f, 0.45f, 0.08f};
inline constexpr RumbleStrength kDamageRumble{0.8f, 1.0f, 0.3f};

void Rumble(engine::World& world, const RumbleStrength& strength);

}  // namespace yf
