// Navigation agents: finding the way around an obstacle, stopping at the destination, and
// destinations or agents off the mesh.
#include <cmath>
#include <memory>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/navigation_types.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "support/world_fixture.h"

namespace yftest {
namespace {

using engine::NavAgent;
using engine::Vec3;

class Navigation : public WorldFixture {
 protected:
  Navigation() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    world.AddService(std::make_unique<engine::Physics>());
    nav = &world.AddService(std::make_unique<engine::Navigation>());
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  }
  engine::GameObject* Box(const std::string& name, Vec3 pos, Vec3 size) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(pos);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  NavAgent* Agent(Vec3 pos) {
    engine::GameObject* o = Create("Walker");
    o->transform().SetPosition(pos);
    return o->AddComponent<NavAgent>();
  }
  void Build() { ASSERT_TRUE(nav->BuildNavMesh(scene())); }
  // Agents stand on the mesh, which lies up to one cell height above the floor.
  static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

  engine::Navigation* nav = nullptr;
};

TEST_F(Navigation, FindsItsWayAroundAWallAndStopsAtTheDestination) {
  Box("Wall", {0, 1, 0}, {1, 2, 16});  // from z = -8 to 8 across the straight line
  Build();
  NavAgent* agent = Agent({-10, 0, 0});
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  bool crossedWall = false;
  float fastest = 0;
  for (int i = 0; i < 60 * 20 && agent->hasPath(); ++i) {
    Step();
    const Vec3 p = agent->transform().position();
    if (std::fabs(p.x) < 0.5f + agent->radius && std::fabs(p.z) < 8) crossedWall = true;
    fastest = std::max(fastest, glm::length(agent->velocity()));
  }
  EXPECT_FALSE(crossedWall);
  EXPECT_FALSE(agent->hasPath()) << "arrived";
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 0}), 0.2f);
  EXPECT_LE(fastest, agent->speed + 1e-3f);
  const Vec3 arrived = agent->transform().position();
  StepSeconds(2);
  EXPECT_LT(engine::Distance(agent->transform().position(), arrived), 1e-3f) << "stays where it stopped";
  EXPECT_LT(glm::length(agent->velocity()), 1e-3f);
}

TEST_F(Navigation, StoppingDistanceEndsTheWalkEarlier) {
  Build();
  NavAgent* agent = Agent({-10, 0, 0});
  agent->stoppingDistance = 3;
  agent->SetDestination({10, 0, 0});
  StepSeconds(10);
  EXPECT_NEAR(agent->transform().position().x, 7, 0.3f);
}

TEST_F(Navigation, DestinationIsSnappedToTheMesh) {
  Build();
  NavAgent* agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 3, 5}));  // above the floor
  EXPECT_NEAR(agent->destination().y, 0, 0.3f);
  EXPECT_NEAR(agent->destination().x, 5, 0.3f);
}

// Points near the mesh are looked up in a small box first; the answers must be those of the
// full search: the level under the point, the edge beside it, a deck above another level.
TEST_F(Navigation, DestinationsNearTheMeshSnapToTheNearestLevel) {
  Box("Deck", {10, 4.5f, 10}, {6, 1, 6});  // from 4 to 5, high enough to walk under
  Build();
  NavAgent* agent = Agent({0, 0, 0});
  struct Case {
    const char* what;
    Vec3 asked, expected;
  };
  for (const Case& c : {Case{"a player's height over the floor", {3, 1, 4}, {3, 0, 4}},
                        Case{"just over the deck", {10, 5.8f, 10}, {10, 5, 10}},
                        Case{"under the deck, over the floor", {10, 0.9f, 10}, {10, 0, 10}},
                        Case{"high over the floor", {-5, 9, -5}, {-5, 0, -5}},
                        Case{"beside the floor's edge", {22, 0.5f, 0}, {19.2f, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(agent->SetDestination(c.asked));
    EXPECT_NEAR(agent->destination().x, c.expected.x, 0.35f);
    EXPECT_NEAR(agent->destination().y, c.expected.y, 0.35f);
    EXPECT_NEAR(agent->destination().z, c.expected.z, 0.35f);
  }
}

// The crowd plans a destination on the polygon it was snapped onto; a mesh built anew under a
// walking agent has other polygons, and the agent still gets there.
TEST_F(Navigation, AWalkingAgentReachesItsDestinationOverAMeshBuiltAnewUnderIt) {
  Build();
  NavAgent* agent = Agent({-10, 0, 0});
  ASSERT_TRUE(agent->SetDestination({10, 0.8f, 0}));
  const Vec3 destination = agent->destination();
  StepSeconds(1);
  Box("Wall", {0, 1, 0}, {1, 2, 16});  // across its way, from z = -8 to 8
  Build();
  bool crossedWall = false;
  for (int i = 0; i < 60 * 20 && agent->hasPath(); ++i) {
    Step();
    const Vec3 p = agent->transform().position();
    if (std::fabs(p.x) < 0.5f + agent->radius && std::fabs(p.z) < 8) crossedWall = true;
  }
  EXPECT_FALSE(crossedWall);
  EXPECT_FALSE(agent->hasPath()) << "arrived";
  EXPECT_LT(Flat(agent->transform().position(), destination), 0.2f);
}

// A unit chasing something orders a destination a little further on every frame: the path is
// stretched to each, and planned again only once the destination has strayed two from where the
// last plan led.
TEST_F(Navigation, ADestinationMovedEveryFrameIsFollowedWithFewPlans) {
  Build();
  NavAgent* agent = Agent({-10, 0, -6});
  StepSeconds(0.2);
  const long before = nav->pathsPlanned();
  Vec3 goal{4, 0, -6};
  int orders = 0;
  for (; goal.z < 6; goal.z += 0.02f, ++orders) {  // 1.2 a second, slower than the agent
    ASSERT_TRUE(agent->SetDestination(goal));
    Step();
  }
  StepSeconds(5);
  EXPECT_FALSE(agent->hasPath()) << "arrived";
  EXPECT_LT(Flat(agent->transform().position(), goal), 0.2f);
  EXPECT_GT(orders, 500);
  EXPECT_LE(nav->pathsPlanned() - before, 12 / 2 + 2) << "a plan each two the destination strays";
}

// Stretched round the end of a wall from one side to the other, the path still keeps the agent
// off the wall.
TEST_F(Navigation, ADestinationMovedRoundAWallIsFollowedRoundIt) {
  Box("Wall", {0, 1, -2}, {0.4f, 2, 16});  // x from -0.2 to 0.2, z from -10 to 6
  Build();
  NavAgent* agent = Agent({-6, 0, -8});
  bool crossedWall = false;
  Vec3 goal{-3, 0, 0};
  auto order = [&] {
    ASSERT_TRUE(agent->SetDestination(goal));
    Step();
    const Vec3 p = agent->transform().position();
    if (std::fabs(p.x) < 0.2f + agent->radius - 0.05f && p.z < 6) crossedWall = true;
  };
  for (; goal.z < 9; goal.z += 0.02f) order();  // up the west side, past the wall's end
  for (; goal.x < 3; goal.x += 0.02f) order();  // across
  for (; goal.z > 0; goal.z -= 0.02f) order();  // and down the east side
  StepSeconds(6);
  EXPECT_FALSE(crossedWall);
  EXPECT_LT(Flat(agent->transform().position(), goal), 0.2f);
}

// An idle agent ordered to where it stands has arrived: nothing is planned and it stays put.
TEST_F(Navigation, AnIdleAgentOrderedToWhereItStandsArrivesWithoutAPlan) {
  Build();
  NavAgent* agent = Agent({2, 0, 3});
  StepSeconds(0.2);
  const Vec3 here = agent->transform().position();
  const long before = nav->pathsPlanned();
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(agent->SetDestination(here));
    EXPECT_TRUE(agent->hasPath()) << "until the step's arrival check";
    const auto steps = world.time().fixedStepCount;
    while (world.time().fixedStepCount == steps) Step();
    EXPECT_FALSE(agent->hasPath());
  }
  EXPECT_EQ(nav->pathsPlanned(), before);
  EXPECT_LT(engine::Distance(agent->transform().position(), here), 1e-3f);
  EXPECT_EQ(agent->velocity(), Vec3(0));
  ASSERT_TRUE(agent->SetDestination(here + Vec3(3, 0, 0)));  // somewhere else: planned
  EXPECT_EQ(nav->pathsPlanned(), before + 1);
}

// A chasing unit's order a little off the last one moves its path's end along the mesh: it
// lands on the point a search of the mesh finds, and the mesh is searched again only when the
// order strays from the last plan or a wall stops the path's end short of it.
TEST_F(Navigation, OrdersNearThePathsEndLandWhereASearchWouldWithoutOne) {
  Box("Wall", {4, 1, 3}, {1, 2, 2});  // the goal passes behind it: x 3.5 to 4.5, z 2 to 4
  Build();
  NavAgent* agent = Agent({-10, 0, -6});
  StepSeconds(0.2);
  long searches = 0;
  int orders = 0;
  const long plans = nav->pathsPlanned();
  for (Vec3 goal{5.2f, 1, -6}; goal.z < 6; goal.z += 0.02f, ++orders) {  // at a player's height
    const long before = nav->meshSearches();
    ASSERT_TRUE(agent->SetDestination(goal));
    searches += nav->meshSearches() - before;
    Vec3 searched;
    ASSERT_TRUE(nav->NearestPoint(goal, 10, searched));
    ASSERT_LT(engine::Distance(agent->destination(), searched), 1e-3f) << "z " << goal.z;
    Step();
  }
  EXPECT_GT(orders, 500);
  // A plan each two the order strays; until the crowd has taken a new plan up (a step or two)
  // its orders are searched for.
  EXPECT_LE(nav->pathsPlanned() - plans, 12 / 2 + 2);
  EXPECT_LE(searches, 3 * (nav->pathsPlanned() - plans)) << "orders " << orders;
  StepSeconds(5);
  EXPECT_FALSE(agent->hasPath()) << "arrived";
}

// Units that hold off order the point where they stand: it lies on the agent's own polygon, so
// the mesh is not searched, walking or idle, and the point is the one a search finds.
TEST_F(Navigation, OrdersToWhereTheAgentStandsNeedNoSearch) {
  Build();
  NavAgent* agent = Agent({-6, 0, 2});
  ASSERT_TRUE(agent->SetDestination({6, 0, 2}));
  StepSeconds(1);
  ASSERT_TRUE(agent->hasPath());
  const long before = nav->meshSearches();
  const long plans = nav->pathsPlanned();
  for (int i = 0; i < 30; ++i) {
    const Vec3 here = agent->transform().position();
    ASSERT_TRUE(agent->SetDestination(here));
    EXPECT_LT(Flat(agent->destination(), here), 1e-4f);
    EXPECT_LT(std::fabs(agent->destination().y - here.y), 1e-3f);
    Step();
  }
  EXPECT_EQ(nav->meshSearches(), before);
  EXPECT_LE(nav->pathsPlanned(), plans + 1) << "at most the stop itself";
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(glm::length(agent->velocity()), 1e-3f);
  Vec3 searched;
  ASSERT_TRUE(nav->NearestPoint(agent->transform().position(), 10, searched));
  EXPECT_LT(engine::Distance(agent->destination(), searched), 1e-3f);
}

TEST_F(Navigation, DestinationFarOffTheMeshLeavesTheAgentStandingWithoutNaN) {
  Build();
  NavAgent* agent = Agent({0, 0, 0});
  StepSeconds(0.2);
  const Vec3 start = agent->transform().position();
  EXPECT_FALSE(agent->SetDestination({500, 0, 500}));
  StepSeconds(1);
  EXPECT_TRUE(engine::IsFinite(agent->transform().position()));
  EXPECT_LT(engine::Distance(agent->transform().position(), start), 1e-3f);
}

TEST_F(Navigation, AgentOffTheMeshStaysPutUntilWarpedBack) {
  Build();
  NavAgent* agent = Agent({300, 0, 0});
  StepSeconds(0.5);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->transform().position(), Vec3(300, 0, 0));
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}) && agent->isOnNavMesh());
  EXPECT_EQ(agent->velocity(), Vec3(0));
  ASSERT_TRUE(agent->Warp({1, 0, 1}));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().x, 1, 1e-3f);
}

TEST_F(Navigation, AWarpFarOffTheMeshIsRefusedAndTheAgentGoesOnFromWhereItStood) {
  Build();
  NavAgent* agent = Agent({-10, 0, 0});
  agent->SetDestination({10, 0, 0});
  StepSeconds(1);
  const Vec3 stood = agent->transform().position();
  EXPECT_FALSE(agent->Warp({300, 0, 0}));
  EXPECT_EQ(agent->transform().position(), stood);
  EXPECT_TRUE(agent->isOnNavMesh());
  StepSeconds(7);
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 0}), 0.2f) << "it went on to its destination";
}

TEST_F(Navigation, TeleportedByGameCodeTheAgentGoesOnFromThere) {
  Build();
  NavAgent* agent = Agent({-10, 0, 0});
  agent->SetDestination({10, 0, 5});
  StepSeconds(1);
  agent->transform().SetPosition({5, 0, -5});
  StepSeconds(4);
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 5}), 0.2f);
}

TEST_F(Navigation, NonFiniteOrdersAreRefusedWithAWarning) {
  Build();
  NavAgent* agent = Agent({0, 0, 0});
  EXPECT_FALSE(agent->SetDestination({NAN, 0, 0}));
  EXPECT_FALSE(agent->Warp({0, INFINITY, 0}));
  EXPECT_TRUE(engine::Log::Contains("not a finite point"));
  StepSeconds(0.5);
  EXPECT_TRUE(engine::IsFinite(agent->transform().position()));
}

TEST_F(Navigation, StopHaltsAndResumeGoesOn) {
  Build();
  NavAgent* agent = Agent({-10, 0, 0});
  agent->SetDestination({10, 0, 0});
  StepSeconds(1);
  agent->Stop();
  StepSeconds(1);
  const Vec3 held = agent->transform().position();
  StepSeconds(1);
  EXPECT_LT(engine::Distance(agent->transform().position(), held), 0.01f);
  agent->Resume();
  StepSeconds(8);
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 0}), 0.2f);
}

TEST_F(Navigation, LevelMeshesWalkableWhicheverWayTheyAreWound) {
  engine::GameObject* deck = Create("Deck");
  deck->transform().SetPosition({0, 3, 60});
  auto* mesh = deck->AddComponent<engine::MeshCollider>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  mesh->indices = {0, 1, 2, 0, 2, 3};  // facing down by the cross product
  Build();
  Vec3 p;
  ASSERT_TRUE(nav->NearestPoint({0, 3, 60}, 1, p));
  EXPECT_NEAR(p.y, 3, 0.3f);
}

TEST_F(Navigation, MeshIsBuiltWhenASceneLoadsWithItsSettings) {
  auto next = std::make_unique<engine::Scene>("Arena");
  engine::GameObject* floor = next->CreateObject("Floor");
  floor->transform().SetPosition({100, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
  auto* settings = next->CreateObject("Settings")->AddComponent<engine::NavMeshSettings>();
  settings->agentRadius = 2;  // wide agents keep 2 from the edges
  world.SetScene(std::move(next));
  ASSERT_TRUE(nav->hasNavMesh());
  Vec3 p;
  ASSERT_TRUE(nav->NearestPoint({104.9f, 0, 0}, 5, p));
  EXPECT_LE(p.x, 103.05f);
  EXPECT_GT(p.x, 102);
}

// A restart hands Recast the same triangles: the last mesh is reused, and any change to the
// geometry or the settings builds a new one.
TEST_F(Navigation, TheSameGeometryReusesTheLastMeshAndAnyChangeBuildsAnew) {
  engine::GameObject* block = Box("Block", {0, 1, 0}, {4, 2, 4});
  auto onFloorAtMiddle = [&] {
    Vec3 p;
    return nav->NearestPoint({0, 0, 0}, 0.5f, p) && Flat(p, {0, 0, 0}) < 0.1f && std::abs(p.y) < 0.3f;
  };
  Build();
  EXPECT_EQ(nav->meshesBuilt(), 1);
  EXPECT_FALSE(onFloorAtMiddle());

  Build();  // the level loaded again
  EXPECT_EQ(nav->meshesBuilt(), 1);
  NavAgent* a = Agent({-10, 0, -10});
  a->SetDestination({10, 0, 10});
  StepSeconds(12);
  EXPECT_LT(Flat(a->transform().position(), {10, 0, 10}), 0.5f);  // the reused mesh walks as the first did

  block->SetActive(false);
  Build();
  EXPECT_EQ(nav->meshesBuilt(), 2);
  EXPECT_TRUE(onFloorAtMiddle());

  auto* settings = Create("Settings")->AddComponent<engine::NavMeshSettings>();
  settings->agentRadius = 2;
  Build();
  EXPECT_EQ(nav->meshesBuilt(), 3);
  Vec3 p;
  ASSERT_TRUE(nav->NearestPoint({19.9f, 0, 0}, 5, p));
  EXPECT_LE(p.x, 18.05f);  // wide agents keep 2 from the floor's edge
}

}  // namespace
}  // namespace yftest
