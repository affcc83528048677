/*
 * Describes the two navigation components to the reflection system: the field names, a validator
 * for their values and, for agents, the operations that can be called by name. The validators
 * bound what is reported as valid, while the backend guards itself again when it turns an agent's
 * fields into crowd parameters.
 */
#include "engine/navigation/navigation_types.h"

#include "engine/core/reflect.h"
#include "engine/core/validation.h"
#include "engine/navigation/nav_agent.h"

namespace engine {

namespace {
// Halving the cell size quadruples the grid's columns: at 0.01 a 10 by 10 floor already takes 1000
// by 1000.
constexpr float kMinNavCell = 0.01f;
}  // namespace

void RegisterNavigationTypes() {
  Reflect<NavMeshSettings>("NavMeshSettings")
      .Field("agentRadius", &NavMeshSettings::agentRadius)
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Field("maxClimb", &NavMeshSettings::maxClimb)
      .Field("maxSlope", &NavMeshSettings::maxSlope)
      .Field("cellSize", &NavMeshSettings::cellSize)
      .Field("cellHeight", &NavMeshSettings::cellHeight)
      .Validate([](const NavMeshSettings& s, ValidationContext& ctx) {
        CheckLength(ctx, "agentRadius", s.agentRadius);
        CheckPositive(ctx, "agentHeight", s.agentHeight, kMaxLevelDistance);
        CheckLength(ctx, "maxClimb", s.maxClimb);
        CheckRange(ctx, "maxSlope", s.maxSlope, 0, 90);
        // The voxels of the navigation mesh: a cell of 1e-30 would ask for a grid without end.
        CheckRange(ctx, "cellSize", s.cellSize, kMinNavCell, kMaxLevelDistance);
        CheckRange(ctx, "cellHeight", s.cellHeight, kMinNavCell, kMaxLevelDistance);
      });
  Reflect<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Validate([](const NavAgent& a, ValidationContext& ctx) {
        // Zero is allowed. ParamsFor replaces a negative or non-finite speed with 3.5, as code can
        // set the field directly.
        CheckRange(ctx, "speed", a.speed, 0, kMaxLevelDistance);
        // At 0 the step leaves the object's rotation alone.
        CheckRange(ctx, "angularSpeed", a.angularSpeed, 0, kMaxLevelDistance);
        CheckRange(ctx, "acceleration", a.acceleration, 0, kMaxLevelDistance);
        // The crowd caps the radius at 2, whatever passes here.
        CheckLength(ctx, "radius", a.radius);
        CheckLength(ctx, "height", a.height);
        // Values below 0.1 act as 0.1, the backend's smallest arrival distance.
        CheckLength(ctx, "stoppingDistance", a.stoppingDistance);
      })
      .Operation("Stop", &NavAgent::Stop)
      .Operation("Resume", &NavAgent::Resume);
}

}  // namespace engine
