#pragma once
// One iteration of an app loop: the world's frame, unless a full-screen ad has taken the screen.
namespace engine {

class World;

// Steps `world` by `dt` real seconds, or, while its ad service plays an ad, lets the ad count
// down instead (the game's frames stand still). Returns whether the world was stepped.
bool StepWorldOrAd(World& world, float dt);

}  // namespace engine
