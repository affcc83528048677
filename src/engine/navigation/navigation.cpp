// Placeholder bodies so game code links while the Detour back end lands.
#include "engine/navigation/navigation.h"

namespace engine {

class NavigationWorld {};

Navigation::Navigation() : nav_(std::make_unique<NavigationWorld>()) {}
Navigation::~Navigation() = default;
bool Navigation::BuildNavMesh(Scene&) { return false; }
bool Navigation::hasNavMesh() const { return false; }
bool Navigation::NearestPoint(Vec3, float, Vec3&) const { return false; }
void Navigation::PhysicsStep(World&, float) {}
void Navigation::SceneLoaded(World&, Scene&) {}
void Navigation::SceneUnloading(World&, Scene&) {}

bool NavAgent::SetDestination(Vec3 target) { destination_ = target; hasDestination_ = true; return true; }
Vec3 NavAgent::velocity() const { return Vec3(0); }
bool NavAgent::isOnNavMesh() const { return false; }
float NavAgent::remainingDistance() const { return 0; }
void NavAgent::Stop() { stopped_ = true; }
void NavAgent::Resume() { stopped_ = false; }
bool NavAgent::Warp(Vec3 p) { transform().SetPosition(p); return true; }
void NavAgent::OnEnable() {}
void NavAgent::OnDisable() {}

}  // namespace engine
