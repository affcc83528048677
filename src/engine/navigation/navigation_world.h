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

// How the crowd is set up (the benchmark that runs Detour's crowd beside the engine's sets it up
// the same way).
// How far round an agent (in its radii) the crowd looks for others to keep apart from and steer
// round, and for walls. Detour looks through its grid for the first 32 agents in the square and
// keeps the nearest 6 of those: a square wide enough to hold far more than 32 in a pack hands
// an agent some that are not the ones it touches, so the pack overlaps more and every search
// in it costs more.
inline constexpr float kNeighbourRange = 6;
// Each agent looks for a straighter way along its path (a ray over the mesh towards the corner
// after next) every this many steps, a share of the agents in each step: a shortcut is found a
// few hundredths of a second later, at a quarter of the rays.
inline constexpr long kShortcutEvery = 4;
inline bool IsShortcutTurn(long step, int crowdIndex) { return (step + crowdIndex) % kShortcutEvery == 0; }
// Obstacle avoidance samples 5 directions on 2 rings, refined once: 11 samples an agent where
// Detour's default takes 70; enough for units that walk in loose packs towards the player.
dtObstacleAvoidanceParams CrowdAvoidanceParams();
// An agent's update flags but the shortcut's: obstacle avoidance only while it is on its way
// (one standing idle is still pushed aside).
unsigned char CrowdUpdateFlags(bool avoiding);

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
  // How many times the mesh was searched for the polygon nearest to a point.
  long meshSearches() const { return meshSearches_; }
  void Clear();

  void AddAgent(NavAgent& a);
  void RemoveAgent(NavAgent& a);
  void Update(float dt);

  // Agent calls.
  // The mesh point nearest to `p` within the half extents (as Detour finds it), and its polygon.
  bool Snap(Vec3 p, Vec3 halfExtents, Vec3& out, dtPolyRef* ref = nullptr) const;
  // Snaps an agent's new destination and keeps its polygon for the crowd. A destination a
  // little off the one its path ends at moves the path's end there along the mesh, and one where
  // the agent stands lies on its own polygon: neither searches the mesh.
  bool SnapDestination(AgentRecord& r, Vec3 target, Vec3& out);
  // The mesh's walkable climb (its one tile's), 0 without a mesh.
  float ClimbHeight() const;
  bool RequestDestination(AgentRecord& r);
  void CancelDestination(AgentRecord& r);
  // Puts the agent on the mesh at the point nearest `position`; with none near, it leaves the
  // mesh there (an object moved off the mesh by game code).
  bool Place(AgentRecord& r, Vec3 position);
  // Like Place, but a point with no mesh near is refused: the agent stays where and as it was.
  bool Warp(AgentRecord& r, Vec3 position);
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
  // The point of polygon `ref` under or over `p`, when `p` stands over the polygon within one
  // unit beyond the climb height: then it is the point a search of the mesh round `p` finds.
  bool PointOver(dtPolyRef ref, Vec3 p, Vec3& out) const;
  // A new destination near the end of the path the agent walks: the path's end is moved
  // towards it along the mesh. True when the end reached it, with the point on the mesh and its
  // polygon; the crowd heads for wherever the end stopped either way.
  bool MoveDestination(AgentRecord& r, Vec3 target, Vec3& out, dtPolyRef& ref);
  // An order to where the agent stands: the point of the agent's own polygon there.
  bool StandDestination(AgentRecord& r, Vec3 target, Vec3& out, dtPolyRef& ref) const;
  void Arrive(AgentRecord& r);

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  dtQueryFilter filter_;
  bool attempted_ = false;
  int recastBuilds_ = 0;
  long pathsPlanned_ = 0;
  mutable long meshSearches_ = 0;
  long steps_ = 0;
  std::unique_ptr<BuiltMesh> lastBuild_;  // kept across scenes: a level loaded again reuses it
  std::vector<std::unique_ptr<AgentRecord>> agents_;
};

NavigationWorld* NavBackendOf(const Component& c);

}  // namespace engine
