#pragma once
// The Recast/Detour side of the navigation service. Private to src/engine/navigation.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/navigation/navigation.h"

namespace engine {

class Scene;

struct AgentRecord {
  NavAgent* agent = nullptr;
  ObjectHandle object;
  int crowdIndex = -1;      // -1: not on the mesh (yet)
  uint64_t stamp = 0;       // placement stamp after the last write
  bool requested = false;   // the crowd holds its destination
  bool avoiding = false;    // in the crowd's obstacle avoidance (only while it has somewhere to go)
  dtPolyRef destinationRef = 0;  // the polygon the agent's destination was snapped onto (0: unknown)
  Vec3 written{0};          // the position last written to the object
  Vec3 planned{0};          // the destination the crowd last planned a path to
  float speed = -1, acceleration = -1, radius = -1, height = -1;
};

struct NavMeshBuildSettings {
  float agentRadius = 0.5f, agentHeight = 2, maxClimb = 0.4f, maxSlope = 45, cellSize = 0.3f,
        cellHeight = 0.2f;
  bool operator==(const NavMeshBuildSettings&) const = default;
};

// The Detour data of the last mesh built, with what it was built from.
struct BuiltMesh {
  std::vector<float> verts;
  std::vector<int> tris;
  NavMeshBuildSettings settings;
  std::vector<unsigned char> data;
};

class NavigationWorld {
 public:
  NavigationWorld();
  ~NavigationWorld();

  bool Build(const std::vector<float>& vertices, const std::vector<int>& triangles,
             const NavMeshBuildSettings& settings);
  bool hasMesh() const { return mesh_ != nullptr; }
  const dtNavMesh* mesh() const { return mesh_; }
  bool built() const { return attempted_; }
  // How many times Recast has built a mesh (not counting reuses of the last one).
  int recastBuilds() const { return recastBuilds_; }
  long pathsPlanned() const { return pathsPlanned_; }
  void Clear();

  void AddAgent(NavAgent& a);
  void RemoveAgent(NavAgent& a);
  void Update(float dt);

  // Agent calls.
  // The mesh point nearest to `p` within the half extents (as Detour finds it), and its polygon.
  bool Snap(Vec3 p, Vec3 halfExtents, Vec3& out, dtPolyRef* ref = nullptr) const;
  // Snaps an agent's new destination and keeps its polygon for the crowd.
  bool SnapDestination(AgentRecord& r, Vec3 target, Vec3& out);
  // The mesh's walkable climb (its one tile's), 0 without a mesh.
  float ClimbHeight() const;
  bool RequestDestination(AgentRecord& r);
  void CancelDestination(AgentRecord& r);
  bool Place(AgentRecord& r, Vec3 position);
  const dtCrowdAgent* CrowdAgent(const AgentRecord& r) const;

 private:
  void FreeMesh();
  void EnsureCapacity();
  dtCrowdAgentParams ParamsFor(AgentRecord& r) const;
  void UpdateAvoidance(AgentRecord& r);
  // Lets the agent look for a shortcut along its path in this step if it is its turn (a share
  // of the agents does in each); after every change of its crowd parameters.
  void UpdateShortcutTurn(AgentRecord& r);
  // Moves the end of the agent's path to `to` (in polygon `ref`) along the mesh; false when
  // the point is too far from the last planned one or the path cannot reach it so.
  bool Stretch(AgentRecord& r, dtPolyRef ref, Vec3 to);
  void Arrive(AgentRecord& r);

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  dtQueryFilter filter_;
  bool attempted_ = false;
  int recastBuilds_ = 0;
  long pathsPlanned_ = 0;
  long steps_ = 0;
  std::unique_ptr<BuiltMesh> lastBuild_;  // kept across scenes: a level loaded again reuses it
  std::vector<std::unique_ptr<AgentRecord>> agents_;
};

NavigationWorld* NavBackendOf(const Component& c);

}  // namespace engine
