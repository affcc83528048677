// Rays, all-hits rays with masks, the hit object rule, sphere overlaps and the downward cast.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Vec3;

class PhysicsQueries : public PhysicsFixture {};

TEST_F(PhysicsQueries, NearestHitReportsPointNormalAndDistance) {
  Box("Near", {0, 0, 5}, {1, 1, 1});
  Box("Far", {0, 0, 10}, {1, 1, 1});
  engine::RaycastHit hit;
  // Near's front face is at 5 - 0.5 = 4.5, and its normal points back along the ray. The reach of
  // 4.0 used further down ends half a unit short of it.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.object->name, "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "out of reach";
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}, hit, 100)) << "nothing above";
}

TEST_F(PhysicsQueries, ANewParentThatKeepsTheLocalPlacementMovesTheColliderAtOnce) {
  engine::GameObject* here = Create("Here");
  here->transform().SetPosition({0, 0, 10});
  engine::GameObject* there = Create("There");
  there->transform().SetPosition({20, 0, 10});
  engine::GameObject* box = Create("Box", here);
  box->AddComponent<engine::BoxCollider>();
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  // Passing false keeps the local placement, so the box goes from (0, 0, 10) to (20, 0, 10)
  // although its own local values do not change. No step runs before the next ray, so the parent
  // change itself must mark the collider as moved.
  box->SetParent(there, false);  // same local placement, new world placement
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100)) << "still hits the old place";
  ASSERT_TRUE(physics.Raycast({20, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.object, box);
}

// Checks the two ray queries against each other instead of against known answers: for each ray,
// Raycast must agree with the smallest distance in RaycastAll.
TEST_F(PhysicsQueries, TheNearestHitIsTheNearestOfAllHitsThroughACrowd) {
  Floor();
  // The fixed seed repeats the same crowd from run to run of one build. The distribution's results
  // and the order in which call arguments are evaluated may differ between compilers, so a failing
  // ray number need not carry over.
  std::mt19937 rng(3);
  auto range = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int i = 0; i < 150; ++i) {
    const Vec3 at(range(-20, 20), range(0, 3), range(-20, 20));
    switch (i % 4) {
      case 0: Box("Crate", at, {range(0.5f, 2), range(0.5f, 2), range(0.5f, 2)}, i % 3); break;
      // Here i is 1, 5, 9, 13 and so on, so i % 8 is 1 or 5 and every second ball gets a body. The
      // others are plain static spheres.
      case 1: Ball("Ball", at, range(0.3f, 1), i % 8 == 1, i % 3); break;
      case 2: {  // a unit: an offset capsule on a kinematic body, turned
        engine::GameObject* u = Create("Unit");
        u->transform().SetPosition(at);
        u->transform().SetEulerAngles({0, range(0, 360), range(0, 40)});
        u->AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};
        u->AddComponent<engine::Rigidbody>()->isKinematic = true;
        break;
      }
      default: {  // a scaled box, left to Bullet's general test
        engine::GameObject* b = Box("Scaled", at, {1, 1, 1});
        b->transform().SetLocalScale({range(0.5f, 2), 1, range(0.5f, 2)});
      }
    }
  }
  Step();
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    const Vec3 from(range(-25, 25), range(0.2f, 4), range(-25, 25));
    const Vec3 dir(range(-1, 1), range(-0.3f, 0.1f), range(-1, 1));
    // Even rays use 1 | 4, layers 0 and 2, and odd rays use the default mask, which leaves out
    // layer 2. Both the filter and the nearest choice are thus tried on mixed layers.
    const int mask = i % 2 ? engine::kDefaultRaycastLayers : 1 | 4;
    engine::RaycastHit hit;
    const bool any = physics.Raycast(from, dir, hit, 60, mask);
    const auto all = physics.RaycastAll(from, dir, 60, mask);
    ASSERT_EQ(any, !all.empty()) << "ray " << i;
    // When both queries agree on a miss there is no nearest hit to compare, and min_element would
    // return the end of an empty list.
    if (!any) continue;
    ++hits;
    const auto nearest = std::min_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    EXPECT_NEAR(hit.distance, nearest->distance, 1e-4f) << "ray " << i;
    EXPECT_EQ(hit.collider, nearest->collider) << "ray " << i;
  }
  // Guards the test itself: if most rays missed, the loop would pass while comparing next to
  // nothing.
  EXPECT_GT(hits, 200);
}

TEST_F(PhysicsQueries, AQueryPlacesAgainOnlyWhatMovedSinceTheLastOne) {
  engine::GameObject* holder = Create("Holder");
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < 100; ++i) boxes.push_back(Box("Box", {float(i) * 3, 0, 10}, {1, 1, 1}));
  engine::GameObject* carried = Box("Carried", {0, 0, 0}, {1, 1, 1});
  // Passing true keeps the world placement, so the box stays at the origin and just hangs below
  // the holder.
  carried->SetParent(holder, true);
  engine::RaycastHit hit;
  // The result does not matter; the query places everything created so far and brings the count of
  // moved colliders to 0.
  physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100);
  EXPECT_EQ(physics.backend().movedCount(), 0u);
  boxes[40]->transform().SetPosition({0, 0, 5});
  boxes[40]->transform().SetEulerAngles({0, 10, 0});  // moved twice, placed once
  EXPECT_EQ(physics.backend().movedCount(), 1u);
  // Starts at z 1.5 because the carried box fills z -0.5 to 0.5. boxes[0] still stands at z 10 on
  // the same line, so hitting boxes[40] at z 5 proves that its new place is in use.
  ASSERT_TRUE(physics.Raycast({0, 0, 1.5f}, {0, 0, 1}, hit, 100));  // past the carried box
  EXPECT_EQ(hit.collider, boxes[40]->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(physics.backend().movedCount(), 0u);
  // The holder has no collider of its own, so the count of 1 is the carried box, reached through
  // its parent.
  holder->transform().SetPosition({0, 50, 0});  // what hangs below moves too
  EXPECT_EQ(physics.backend().movedCount(), 1u);
  ASSERT_TRUE(physics.Raycast({0, 50, -20}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.object, carried);
}

TEST_F(PhysicsQueries, DefaultRaysSkipLayerTwoUnlessTheMaskNamesIt) {
  Box("Ignored", {0, 0, 5}, {1, 1, 1}, 2);
  Box("Seen", {0, 0, 10}, {1, 1, 1}, 0);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.object->name, "Seen");
  // Layer 2 is bit 2, a mask of 4. An explicit mask replaces the default one, so Seen on layer 0
  // is no longer a candidate.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 2));
  EXPECT_EQ(hit.object->name, "Ignored");
}

TEST_F(PhysicsQueries, MaskNineSeesLayersZeroAndThreeOnly) {
  // Mask 9 is 1 + 8, bits 0 and 3. The boxes stand at z 3 + layer and are 0.5 deep, so they do not
  // touch, and layer 31 tries the highest bit of a 32-bit mask.
  for (int layer : {0, 1, 2, 3, 4, 8, 31}) Box("L" + std::to_string(layer), {0, 0, 3.0f + layer}, {0.5f, 0.5f, 0.5f}, layer);
  std::vector<std::string> names;
  for (const auto& h : physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 9999, 9)) names.push_back(h.object->name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"L0", "L3"}));
}

TEST_F(PhysicsQueries, AllHitsGivesEveryColliderOnceWithinDistance) {
  for (int i = 0; i < 5; ++i) Box("B" + std::to_string(i), {0, 0, 2.0f + 2 * i}, {1, 1, 1});
  // The front faces are at 1.5, 3.5, 5.5, 7.5 and 9.5, so a reach of 7 takes three. The distances
  // are sorted before the check because the order of the hits is not by distance.
  auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 7);
  ASSERT_EQ(hits.size(), 3u) << "boxes starting at 1.5, 3.5 and 5.5";
  std::vector<float> d;
  for (const auto& h : hits) d.push_back(h.distance);
  std::sort(d.begin(), d.end());
  EXPECT_NEAR(d[0], 1.5f, 1e-3f);
  EXPECT_NEAR(d[1], 3.5f, 1e-3f);
  EXPECT_NEAR(d[2], 5.5f, 1e-3f);
}

// Pins the order as behaviour to keep: sorting inside RaycastAll would fail here. A caller that
// wants the nearest hit has to search the list or use Raycast.
TEST_F(PhysicsQueries, AllHitsComeInBroadphaseOrderMovingObjectsBeforeResting) {
  Box("NearWall", {0, 0, 5}, {1, 1, 1});
  auto* far = Ball("FarBall", {0, 0, 20})->GetComponent<engine::Rigidbody>();
  far->useGravity = false;
  // In the 0.2 s below the ball drifts about 0.002 units, so it stays on the ray.
  far->SetVelocity({0, 0.01f, 0});  // awake, barely moving
  StepSeconds(0.2);  // the wall has settled among the resting objects
  auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name, "FarBall") << "not sorted by distance";
  EXPECT_EQ(hits[1].object->name, "NearWall");
  // About 19.5 against 4.5, so the farther hit really comes first.
  EXPECT_GT(hits[0].distance, hits[1].distance);
}

TEST_F(PhysicsQueries, HitObjectIsTheBodysObjectElseTheCollidersOwn) {
  engine::GameObject* body = Create("Body");
  body->transform().SetPosition({0, 0, 5});
  body->AddComponent<engine::Rigidbody>()->useGravity = false;
  engine::GameObject* part = Create("Part", body);
  part->transform().SetLocalPosition({0, 0, 0});
  auto* partCollider = part->AddComponent<engine::BoxCollider>();
  Box("Wall", {0, 0, 10}, {1, 1, 1});

  auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 2u);
  // The hits are told apart by their collider, so the loop does not depend on the order they come
  // in.
  for (const auto& h : hits) {
    if (h.collider == partCollider) {
      EXPECT_EQ(h.object, body) << "a child collider of a body reports the body's object";
      EXPECT_EQ(h.rigidbody, body->GetComponent<engine::Rigidbody>());
    } else {
      EXPECT_EQ(h.object->name, "Wall");
      EXPECT_EQ(h.rigidbody, nullptr);
    }
  }
}

TEST_F(PhysicsQueries, RaysDoNotSeeTheColliderTheyStartIn) {
  // The ray starts in the middle of this box, so neither the start point nor the far face at z 1
  // may be reported. The first hit is Ahead.
  Box("Around", {0, 0, 0}, {2, 2, 2});
  Box("Ahead", {0, 0, 5}, {1, 1, 1});
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.object->name, "Ahead");
}

TEST_F(PhysicsQueries, QueriesSeeObjectsMovedByGameCodeAtOnce) {
  engine::GameObject* box = Box("Mover", {0, 0, 5}, {1, 1, 1});
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  // SetPosition shows up in the very next query without a step; the box now spans y 9.5 to 10.5,
  // clear of the ray.
  box->transform().SetPosition({0, 10, 5});
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  // A height of 30 around y 10 spans y -5 to 25 and so covers the ray again. This is a plain
  // field, and unlike SetPosition the assignment tells physics nothing.
  box->GetComponent<engine::BoxCollider>()->size = {1, 30, 1};
  Step(2);  // field changes take effect at the next physics step
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
}

// A walked collider's broadphase box reaches ahead of it; rays still meet the collider itself,
// whether a step ran between the moves or not, and after it jumped back.
TEST_F(PhysicsQueries, AWalkedColliderIsHitWhereItIsNotWhereItsBoundsReach) {
  struct Case {
    const char* what;
    bool kinematicBody;
    int framesPerStep;  // 0: no physics step during the walk
  };
  const Case cases[] = {{"static collider", false, 0}, {"static collider", false, 3},
                        {"kinematic body", true, 0},   {"kinematic body", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", a step every " + std::to_string(c.framesPerStep) + " frames");
    // With sides of 1, the centre lies 0.5 behind the leading face, which is why the loop below
    // places the walker at front - 0.5.
    engine::GameObject* walker = Box("Walker", {0, 0, 5}, {1, 1, 1});
    if (c.kinematicBody) walker->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Step(1);
    engine::RaycastHit hit;
    // Sixty moves of 0.05 carry the walker 3 units, from x 0 to x 3, in steps far smaller than the
    // box.
    for (int frame = 1; frame <= 60; ++frame) {
      const float front = 0.5f + 0.05f * float(frame);  // the walker's leading face, along x
      walker->transform().SetPosition({front - 0.5f, 0, 5});
      // Just inside the leading face, then just ahead of it (inside the box its leaf reaches to).
      ASSERT_TRUE(physics.Raycast({front - 0.01f, 0, 0}, {0, 0, 1}, hit, 100)) << "frame " << frame;
      EXPECT_EQ(hit.object, walker);
      // A ray 0.01 ahead of the face must miss. A query that took the enlarged broadphase box for
      // the collider would report a hit here.
      EXPECT_FALSE(physics.Raycast({front + 0.01f, 0, 0}, {0, 0, 1}, hit, 100)) << "frame " << frame;
      // The first test also keeps the remainder from dividing by 0 in the cases without steps.
      // With 3, a step follows frames 3, 6, 9 and so on.
      if (c.framesPerStep && frame % c.framesPerStep == 0) Step(1);
    }
    walker->transform().SetPosition({-10, 0, 5});  // a jump back
    // The walk ended with the centre at x 3, so this ray would meet the walker if its old place
    // were still in use.
    EXPECT_FALSE(physics.Raycast({3, 0, 0}, {0, 0, 1}, hit, 100));
    ASSERT_TRUE(physics.Raycast({-10, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.object, walker);
    // Removes the walker before the next case puts a new one on the same spot; otherwise a ray
    // could hit the old one.
    world.Destroy(walker);
    Step(1);
  }
}

TEST_F(PhysicsQueries, OverlapSphereFindsEveryColliderTriggersIncludedAndHonoursTheMask) {
  Box("Inside", {1, 0, 0}, {1, 1, 1});
  Box("Outside", {10, 0, 0}, {1, 1, 1});
  engine::GameObject* trigger = Box("Trigger", {0, 0, 1}, {1, 1, 1}, 5);
  trigger->GetComponent<engine::BoxCollider>()->isTrigger = true;
  // Two colliders on one object, both within the radius, so the object's name must come up twice.
  engine::GameObject* twoParts = Create("TwoParts");
  twoParts->AddComponent<engine::SphereCollider>()->center = {-1, 0, 0};
  twoParts->AddComponent<engine::BoxCollider>()->center = {-1, 0, -1};

  // Sorts the names because no order is expected of the overlap, and keeps duplicates so that each
  // collider is counted.
  auto names = [](const std::vector<engine::Collider*>& cs) {
    std::vector<std::string> n;
    for (auto* c : cs) n.push_back(c->gameObject().name);
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 2)),
            (std::vector<std::string>{"Inside", "Trigger", "TwoParts", "TwoParts"}))
      << "each collider counts on its own";
  EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 2, 1 << 5)), (std::vector<std::string>{"Trigger"}));
  EXPECT_TRUE(physics.OverlapSphere({0, 50, 0}, 2).empty());
  // Into a kept list: it is cleared first.
  std::vector<engine::Collider*> kept;
  physics.OverlapSphere({0, 0, 0}, 2, kept, 1 << 5);
  // The first call leaves Trigger in the list. Were the list not cleared, this call would give
  // five names with Trigger twice.
  physics.OverlapSphere({0, 0, 0}, 2, kept);
  EXPECT_EQ(names(kept), (std::vector<std::string>{"Inside", "Trigger", "TwoParts", "TwoParts"}));
}

TEST_F(PhysicsQueries, SphereCastDownFindsTheGroundNormalAndIgnoresTriggers) {
  // A ramp of 30 degrees under the origin, a trigger in between.
  engine::GameObject* ramp = Box("Ramp", {0, -2, 0}, {10, 1, 10});
  ramp->transform().SetRotation(engine::FromEuler({30, 0, 0}));
  // The trigger's top is at y -0.4, so the sphere would meet it after 0.9 units, well before the
  // ramp.
  engine::GameObject* trigger = Box("Trigger", {0, -0.5f, 0}, {3, 0.2f, 3});
  trigger->GetComponent<engine::BoxCollider>()->isTrigger = true;

  engine::RaycastHit hit;
  // The sphere touches the ramp when its centre is 1 / cos 30 = 1.155 above the ramp's centre, at
  // y -0.845. That is a travel of about 1.85 from y 1, so the later cast of 0.5 falls short.
  ASSERT_TRUE(physics.SphereCastDown({0, 1, 0}, 0.5f, 10, hit, engine::kAllLayers));
  EXPECT_EQ(hit.object->name, "Ramp");
  EXPECT_NEAR(engine::AngleBetween(hit.normal, engine::kUp), 30, 0.5f);
  EXPECT_GT(hit.distance, 0);
  EXPECT_FALSE(physics.SphereCastDown({0, 1, 0}, 0.5f, 0.5f, hit, engine::kAllLayers)) << "too short";
}

TEST_F(PhysicsQueries, SphereCastDownSkipsTheCastersOwnCapsule) {
  Floor();
  engine::GameObject* player = Create("Player");
  player->transform().SetPosition({0, 1.1f, 0});
  player->AddComponent<engine::CharacterController>();
  engine::RaycastHit hit;
  // The cast starts at the player's own position, inside its capsule, and must still report the
  // floor. The distance is the sphere's travel: 1.1 - 0.5 = 0.6 until its lowest point meets y 0.
  ASSERT_TRUE(physics.SphereCastDown(player->transform().position(), 0.5f, 1.0f, hit, engine::kAllLayers));
  EXPECT_EQ(hit.object->name, "Floor");
  EXPECT_NEAR(hit.distance, 0.6f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

TEST_F(PhysicsQueries, MeshColliderIsLevelGeometryForRaysAndBodies) {
  engine::GameObject* ground = Create("Ground");
  ground->transform().SetPosition({0, 1, 0});
  auto* mesh = ground->AddComponent<engine::MeshCollider>();
  // The mesh is filled in after the component is added and before the first query. No step runs in
  // between, so the query itself has to pick up the new collider with these values.
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // There are four vertices, so index 99 points past the end. Just that triangle is dropped; the
  // other two still form the whole square.
  mesh->indices = {0, 1, 2, 0, 2, 3, 0, 1, 99};  // the last triangle is broken and left out
  engine::RaycastHit hit;
  // The ground lies at y 1, so a ray from y 5 travels 4. The point x 2, z 2 is on the diagonal the
  // two triangles share, where a gap between them would show.
  ASSERT_TRUE(physics.Raycast({2, 5, 2}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  // The sign of the normal is left open; the check asks just that it is vertical.
  EXPECT_NEAR(std::fabs(hit.normal.y), 1, 1e-3f);
  engine::GameObject* ball = Ball("Ball", {0, 3, 0});
  StepSeconds(2);
  EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.05f) << "rests on the mesh";
}

TEST_F(PhysicsQueries, MeshColliderOnABodyStaysStaticWithAWarning) {
  engine::GameObject* o = Create("Rock");
  // Without gravity the body stays where it was created, so the mesh is expected at y 0 after the
  // step as well.
  o->AddComponent<engine::Rigidbody>()->useGravity = false;
  auto* mesh = o->AddComponent<engine::MeshCollider>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
  mesh->indices = {0, 1, 2};
  StepSeconds(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  // A child or own collider of a body would normally report that body. This is null because the
  // mesh does not become part of it.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_TRUE(engine::Log::Contains("stays static"));
}

TEST_F(PhysicsQueries, GravityIsReadAndSet) {
  EXPECT_NEAR(physics.gravity().y, -9.81f, 1e-4f);
  // The fixture builds a new service for each test, so the changed gravity need not be put back.
  physics.SetGravity({0, -20, 0});
  EXPECT_EQ(physics.gravity(), Vec3(0, -20, 0));
}

}  // namespace
}  // namespace yftest
