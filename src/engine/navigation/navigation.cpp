/*
 * Turns a scene's colliders into one triangle list, has NavigationWorld build a mesh from it, and
 * advances the agents on that mesh each physics step. Loading a scene builds the mesh and
 * unloading clears it. The other queries pass straight to the same NavigationWorld.
 */
#include "engine/navigation/navigation.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Level geometry: enabled, solid colliders without a rigid body, not on an agent.
bool IsLevelGeometry(const Collider& c) {
  if (!c.isActiveAndEnabled() || c.isTrigger || c.Is<CharacterController>()) return false;
  if (c.attachedRigidbody() || c.gameObject().GetComponent<NavAgent>()) return false;
  return true;
}

// Settings on a later active object overwrite earlier ones; with none, s keeps the caller's
// defaults. Indices must count from the start of the shared v, because they are used against the
// whole list here and in the build.
void Gather(Scene& scene, std::vector<float>& verts, std::vector<int>& tris, NavMeshBuildSettings& s) {
  std::vector<Vec3> v;
  std::vector<int> idx;
  for (const auto& o : scene.objects()) {
    if (!o->life() || !o->activeInHierarchy()) continue;
    if (auto* settings = o->GetComponent<NavMeshSettings>()) {
      s = {settings->agentRadius, settings->agentHeight, settings->maxClimb,
           settings->maxSlope,    settings->cellSize,    settings->cellHeight};
    }
    for (const auto& comp : o->components()) {
      const auto* c = comp->As<Collider>();
      if (!c || !IsLevelGeometry(*c)) continue;
      // Marks where this collider's triangles begin, so the winding pass leaves earlier ones
      // alone.
      const size_t first = idx.size();
      c->AppendTriangles(v, idx);
      if (c->shape().kind != ColliderShape::Mesh) continue;
      // Level meshes may be wound either way; every surface is walkable from above.
      for (size_t t = first; t + 2 < idx.size(); t += 3) {
        // For corners (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0), so the last two
        // indices are swapped and the normal points up.
        const Vec3 n = glm::cross(v[size_t(idx[t + 1])] - v[size_t(idx[t])], v[size_t(idx[t + 2])] - v[size_t(idx[t])]);
        if (n.y < 0) std::swap(idx[t + 1], idx[t + 2]);
      }
    }
  }
  verts.reserve(v.size() * 3);
  for (const Vec3& p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
  tris = std::move(idx);
}

// Searches the whole tree below a template, since a part may sit on a child.
bool HasNavigationParts(const GameObject& o) {
  if (o.GetComponent<NavAgent>() || o.GetComponent<NavMeshSettings>()) return true;
  for (const GameObject* child : o.children()) {
    if (HasNavigationParts(*child)) return true;
  }
  return false;
}

// A scene needs a mesh when something in it, or in a template it may copy, walks on one.
bool UsesNavigation(const Scene& scene) {
  for (const auto& o : scene.objects()) {
    if (o->GetComponent<NavAgent>() || o->GetComponent<NavMeshSettings>()) return true;
  }
  for (const GameObject* t : scene.templates()) {
    if (HasNavigationParts(*t)) return true;
  }
  return false;
}

}  // namespace

Navigation::Navigation() : nav_(std::make_unique<NavigationWorld>()) {}
Navigation::~Navigation() = default;

bool Navigation::BuildNavMesh(Scene& scene) {
  std::vector<float> verts;
  std::vector<int> tris;
  NavMeshBuildSettings settings;
  Gather(scene, verts, tris, settings);
  const bool ok = nav_->Build(verts, tris, settings);
  // A failed build is reported only if there was geometry and something needs a mesh; the caller
  // gets false either way.
  if (!ok && !tris.empty() && UsesNavigation(scene)) {
    Log::Warning("scene '" + scene.name() + "': no navigation mesh could be built");
  }
  return ok;
}

bool Navigation::hasNavMesh() const { return nav_->hasMesh(); }

int Navigation::meshesBuilt() const { return nav_->recastBuilds(); }
long Navigation::pathsPlanned() const { return nav_->pathsPlanned(); }
long Navigation::meshSearches() const { return nav_->meshSearches(); }

bool Navigation::NearestPoint(Vec3 p, float searchRadius, Vec3& out) const {
  if (!std::isfinite(searchRadius) || searchRadius < 0) return false;
  // The vertical reach is at least 4, so a small radius still finds ground above or below: 1
  // searches (1, 4, 1), 6 searches (6, 6, 6).
  return nav_->Snap(p, Vec3(searchRadius, std::max(searchRadius, 4.0f), searchRadius), out);
}

void Navigation::PhysicsStep(World& world, float dt) {
  // A scene that went live before this service joined gets its mesh at the first step.
  if (!nav_->built()) BuildNavMesh(world.scene());
  nav_->Update(dt);
}

void Navigation::SceneLoaded(World&, Scene& scene) { BuildNavMesh(scene); }

void Navigation::SceneUnloading(World&, Scene&) { nav_->Clear(); }

}  // namespace engine
