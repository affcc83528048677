#include "engine/navigation/navigation_types.h"

#include "engine/core/reflect.h"
#include "engine/navigation/nav_agent.h"

namespace engine {

void RegisterNavigationTypes() {
  Reflect<NavMeshSettings>("NavMeshSettings")
      .Field("agentRadius", &NavMeshSettings::agentRadius)
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Field("maxClimb", &NavMeshSettings::maxClimb)
      .Field("maxSlope", &NavMeshSettings::maxSlope)
      .Field("cellSize", &NavMeshSettings::cellSize)
      .Field("cellHeight", &NavMeshSettings::cellHeight);
  Reflect<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Operation("Stop", &NavAgent::Stop)
      .Operation("Resume", &NavAgent::Resume);
}

}  // namespace engine
