// Contact entries: once per pair when contact begins, to both objects, triggers and collisions
// kept apart, collected in the step and sent after it.
#include <algorithm>

#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Vec3;

// Recorder writes to one journal that all listeners share. An entry reads as label, colon, kind of
// contact, a space and the other object's name, so "ball:collision Floor" comes from the object
// labelled ball.
class PhysicsContacts : public PhysicsFixture {
 protected:
  // The journal is reached without a Recorder at hand and would carry entries over from one test
  // to the next, so each test clears it before it counts.
  PhysicsContacts() { Recorder::Journal().clear(); }
  // Compares whole entries. A misspelt label or object name therefore counts 0, which would let an
  // expectation of zero pass for the wrong reason.
  static int Count(const std::string& entry) {
    const auto& j = Recorder::Journal();
    return int(std::count(j.begin(), j.end(), entry));
  }
  // Must run before the steps whose contacts are counted; a contact that begins earlier leaves no
  // entry for this object.
  void Listen(engine::GameObject* o, const std::string& label) { o->AddComponent<Recorder>()->label = label; }
};

TEST_F(PhysicsContacts, FallingBodyRaisesOneCollisionEntryOnBothSides) {
  engine::GameObject* floor = Floor();
  engine::GameObject* ball = Ball("Ball", {0, 2, 0});
  Listen(floor, "floor");
  Listen(ball, "ball");
  // The ball's lowest point starts 1.5 above the floor, a fall of about 0.55 s. The rest of the 3
  // s is spent in contact, where an entry repeated on each step would push the counts above 1.
  StepSeconds(3);  // falls, lands, rests
  EXPECT_EQ(Count("ball:collision Floor"), 1);
  EXPECT_EQ(Count("floor:collision Ball"), 1);
  EXPECT_EQ(Count("ball:trigger Floor"), 0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "rests on the floor";
}

TEST_F(PhysicsContacts, TriggerEntryIsSeparateAndNeverPushes) {
  engine::GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  engine::GameObject* ball = Ball("Ball", {0, 5, 0});
  Listen(zone, "zone");
  Listen(ball, "ball");
  // Free fall covers about 11 units in 1.5 s, so the ball drops from y 5 through the zone, which
  // spans y -2 to 2.
  StepSeconds(1.5);  // falls straight through the zone
  EXPECT_EQ(Count("zone:trigger Ball"), 1);
  EXPECT_EQ(Count("ball:trigger Zone"), 1);
  EXPECT_EQ(Count("ball:collision Zone"), 0);
  // At y -2.5 a ball of radius 0.5 has its top at the zone's lower face, so anything below that
  // has left the zone.
  EXPECT_LT(ball->transform().position().y, -2.5f) << "a trigger does not hold a body up";
}

TEST_F(PhysicsContacts, StayingInContactRaisesNothingMoreAndTouchingAgainRaisesANewEntry) {
  Floor();
  engine::GameObject* ball = Ball("Ball", {0, 0.6f, 0});
  Listen(ball, "ball");
  StepSeconds(2);
  EXPECT_EQ(Count("ball:collision Floor"), 1);
  // The journal is not cleared between the two falls, so the second landing brings the count to 2.
  // The new fall of 2.5 units takes about 0.7 s and fits in the 2 s.
  ball->transform().SetPosition({0, 3, 0});  // lift it off; it falls again
  StepSeconds(2);
  EXPECT_EQ(Count("ball:collision Floor"), 2);
}

TEST_F(PhysicsContacts, MovingTriggerOnABodyMeetsAStaticCollider) {
  // The wall has no Rigidbody and fills z 4.75 to 5.25. At 10 units a second the shot's centre is
  // past it well within the second.
  engine::GameObject* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.5f});
  engine::GameObject* shot = Create("Shot");
  shot->AddComponent<engine::SphereCollider>()->isTrigger = true;
  auto* rb = shot->AddComponent<engine::Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({0, 0, 10});
  Listen(shot, "shot");
  Listen(wall, "wall");
  StepSeconds(1);
  EXPECT_EQ(Count("shot:trigger Wall"), 1);
  EXPECT_EQ(Count("wall:trigger Shot"), 1);
  EXPECT_GT(shot->transform().position().z, 6) << "passes through";
}

TEST_F(PhysicsContacts, EnemyShotTriggerReachesThePlayersController) {
  Floor();
  engine::GameObject* player = Create("Player");
  player->transform().SetPosition({0, 1.05f, 0});
  // The player has no Rigidbody and Move is not called, so the controller has to be met while
  // standing still. The shot's centre reaches it after 0.5 s.
  player->AddComponent<engine::CharacterController>();
  engine::GameObject* shot = Create("Shot");
  shot->transform().SetPosition({0, 1, -5});
  shot->AddComponent<engine::SphereCollider>()->isTrigger = true;
  auto* rb = shot->AddComponent<engine::Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({0, 0, 10});
  Listen(player, "player");
  Listen(shot, "shot");
  StepSeconds(1);
  EXPECT_EQ(Count("player:trigger Shot"), 1);
  EXPECT_EQ(Count("shot:trigger Player"), 1);
}

TEST_F(PhysicsContacts, ChildColliderOfABodyReportsToItsObjectAndToTheBodysObject) {
  Floor();
  engine::GameObject* body = Create("Cart");
  body->transform().SetPosition({0, 2, 0});
  body->AddComponent<engine::Rigidbody>();
  // The collider sits on the child and the Rigidbody on the parent, so one contact with the floor
  // is recorded under both labels, once each.
  engine::GameObject* wheel = Create("Wheel", body);
  wheel->AddComponent<engine::SphereCollider>();
  Listen(body, "cart");
  Listen(wheel, "wheel");
  StepSeconds(2);
  EXPECT_EQ(Count("wheel:collision Floor"), 1);
  EXPECT_EQ(Count("cart:collision Floor"), 1);
}

TEST_F(PhysicsContacts, StaticCollidersTouchingEachOtherRaiseNothing) {
  engine::GameObject* a = Box("A", {0, 0, 0}, {2, 2, 2});
  // A spans x -1 to 1 and B spans 0 to 2, so they overlap from the start, and neither has a
  // Rigidbody.
  Box("B", {1, 0, 0}, {2, 2, 2});
  Listen(a, "a");
  StepSeconds(0.5);
  const auto& j = Recorder::Journal();
  EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const std::string& e) {
              return e.find("collision") != std::string::npos || e.find("trigger") != std::string::npos;
            }),
            0);
}

// Destroys what it touches during dispatch; the physics world is changed only between steps.
class Eater : public engine::Component {
 public:
  // The other object is still used after Destroy, so this relies on the object outliving the
  // callback. Changing the trigger flag and the active state as well puts three kinds of change
  // into one dispatch.
  void OnCollisionEnter(engine::GameObject& other) {
    world().Destroy(&other);
    if (auto* c = other.GetComponent<engine::SphereCollider>()) c->isTrigger = true;
    other.SetActive(false);
    ++eaten;
  }
  int eaten = 0;
};

TEST_F(PhysicsContacts, CallbacksMayDisableAndDestroyWhatTheyTouch) {
  engine::Reflect<Eater>("Eater");
  engine::GameObject* floor = Floor();
  auto* eater = floor->AddComponent<Eater>();
  // Neighbours start about 0.36 apart with radii of 0.5, so the balls also touch each other while
  // the floor takes them one by one.
  for (int i = 0; i < 5; ++i) Ball("Ball" + std::to_string(i), {float(i) * 0.3f, 1.0f + i * 0.2f, 0});
  StepSeconds(2);
  EXPECT_EQ(eater->eaten, 5);
  // The sphere reaches down past the floor's top at y 0 and covers the places where the balls came
  // down, so a collider left behind would raise the size above 1.
  EXPECT_TRUE(physics.OverlapSphere({0, 1, 0}, 3).size() == 1u) << "only the floor is left";
}

}  // namespace
}  // namespace yftest
