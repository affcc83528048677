// Clearing the strikers around a player brought back: each close-combat unit within its reach is
// set down beyond it, straight back when that is walkable ground, else at the smallest turn to
// either side that is.
#include <cmath>

#include "enemies/enemy_fixture.h"
#include "enemies/strike_push_back.h"

namespace yftest {
namespace {

using engine::Vec3;

// A piece of walkable ground: a box whose top lies at y = 0, from `min` to `max` in x and z.
struct Ground {
  float minX, minZ, maxX, maxZ;
};

class StrikePushBackTest : public EnemyFixture {
 protected:
  void Build(const std::vector<Ground>& ground) {
    for (const Ground& g : ground) {
      engine::GameObject* box = Create("Ground");
      box->transform().SetPosition({(g.minX + g.maxX) / 2, -0.5f, (g.minZ + g.maxZ) / 2});
      box->AddComponent<engine::BoxCollider>()->size = {g.maxX - g.minX, 1, g.maxZ - g.minZ};
    }
    Create("NavMesh")->AddComponent<engine::NavMeshSettings>()->cellSize = 0.25f;
    ASSERT_TRUE(nav->BuildNavMesh(scene()));
  }
};

TEST_F(StrikePushBackTest, AStrikerLandsStraightBackOrAtTheSmallestTurnOntoWalkableGround) {
  // The player stands at the origin; the brute, reach 3, strikes from 1.5 to the north (+z) and
  // is set down 3 beyond its reach: 6 away. Straight back is (0, 6); the turns of 45° land at
  // (±4.24, 4.24), those of 90° at (±6, 0). The yard round the player reaches none of them.
  const Ground yard{-2, -2, 2, 2};
  const float d = 6 / std::sqrt(2.0f);
  struct Case {
    const char* name;
    std::vector<Ground> ground;
    bool moved;
    Vec3 landing;
  };
  const std::vector<Case> cases = {
      {"straight back on the ground", {yard, {-2, 2, 2, 8}}, true, {0, 0, 6}},
      // A pad under one 45° turn and a strip under both 90° turns: the smaller turn wins.
      {"straight back off, a pad at 45°", {yard, {3, 3, 6.5f, 6.5f}, {4, -2, 8, 2}, {-8, -2, -4, 2}}, true, {d, 0, d}},
      {"straight back and 45° off, one side at 90°", {yard, {4, -2, 8, 2}}, true, {6, 0, 0}},
      {"no walkable ground at any turn", {yard}, false, {0, 0, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.SetScene(std::make_unique<engine::Scene>("Test"));
    Build(c.ground);
    yf::AIUnit* brute = Walker({0, 0, 1.5f});
    brute->physicalAttack = true;
    brute->firingRange = 3;
    ASSERT_TRUE(Agent(brute)->Warp({0, 0, 1.5f}));

    EXPECT_EQ(yf::PushBackStrikers(world, {0, 0, 0}, 3), c.moved ? 1 : 0);
    const Vec3 at = Position(brute);
    EXPECT_NEAR(at.x, c.landing.x, 0.3f);
    EXPECT_NEAR(at.z, c.landing.z, 0.3f);
    EXPECT_TRUE(Agent(brute)->isOnNavMesh()) << "moved or not, it walks on";
  }
}

TEST_F(StrikePushBackTest, OnlyStrikersWithinTheirReachAreMoved) {
  Build({{-10, -10, 10, 10}});
  yf::AIUnit* within = Walker({0, 0, 2.9f});
  within->physicalAttack = true;
  within->firingRange = 3;
  yf::AIUnit* beyond = Walker({3, 0, 0});  // strikes only what is nearer than its reach
  beyond->physicalAttack = true;
  beyond->firingRange = 3;
  yf::AIUnit* shooter = Walker({0, 0, -1});
  shooter->firingRange = 3;  // shoots: its shots are spent on the shield instead

  EXPECT_EQ(yf::PushBackStrikers(world, {0, 0, 0}, 3), 1);
  EXPECT_NEAR(Position(within).z, 6, 0.3f);
  EXPECT_NEAR(Position(beyond).x, 3, 1e-4f);
  EXPECT_NEAR(Position(shooter).z, -1, 1e-4f);
}

}  // namespace
}  // namespace yftest
