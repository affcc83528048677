#pragma once
// Level data: how the scene's navigation mesh is built from its static colliders.
#include "engine/core/component.h"

namespace engine {

class NavMeshSettings : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxClimb = 0.4f;   // highest step an agent walks up
  float maxSlope = 45;     // degrees
  float cellSize = 0.3f;   // horizontal voxel size
  float cellHeight = 0.2f;
};

}  // namespace engine
