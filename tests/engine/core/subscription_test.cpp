// Callbacks into game code are bound to the life of the component they call: once its object is
// gone, no service calls it again (the sanitizer build catches a call into freed memory).
#include <gtest/gtest.h>

#include "engine/ads/local_ad_network.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

// Listens to everything a service can call back, and counts what it heard.
class Listener : public Component, public WorldObserver {
 public:
  // Static, so the count outlives the components: the tests read it after the listener's object
  // has been destroyed.
  static inline int heard = 0;
  void Initialised(const AdInitializationStatus&) { ++heard; }
  void Loaded() { ++heard; }
  void Hit(const ControllerHit&) { ++heard; }
  void ObjectCreated(World&, GameObject&) override { ++heard; }
};

class SubscriptionTest : public yftest::WorldFixture {
 protected:
  // The count is shared by all tests in the process, so it goes back to zero before each one.
  SubscriptionTest() { Listener::heard = 0; }
  Listener* MakeListener() { return Create("listener")->AddComponent<Listener>(); }
  // Runs one frame after Destroy so that the removal has been carried through when the caller
  // looks. The pointer passed in must not be used afterwards.
  void Kill(Component* c) {
    world.Destroy(&c->gameObject());
    Step();
  }
};

TEST_F(SubscriptionTest, AnInitialisationCallbackDoesNotReachAComponentThatIsGone) {
  LocalAdNetwork network(LocalAdNetworkSettings{});
  Listener* l = MakeListener();
  network.Initialize({ComponentHandle<Listener>(l), &Listener::Initialised});
  Listener* other = MakeListener();
  // The second binding is a lambda that gets the component as an argument, the first a member
  // function; both forms must be dropped with their component.
  network.Initialize({ComponentHandle<Listener>(other), [](Listener& who, const AdInitializationStatus&) {
                        ++who.heard;
                      }});
  Kill(l);
  Kill(other);
  network.Advance(0.1f);
  EXPECT_EQ(Listener::heard, 0);
}

TEST_F(SubscriptionTest, AdEventsDropHandlersWhoseComponentIsGone) {
  LocalAdNetworkSettings settings;
  // Loading takes no time and requests are filled, so the single Advance below is enough for the
  // loaded event.
  settings.loadSeconds = 0;
  settings.fillRate = 1;
  LocalAdNetwork network(settings);
  auto ad = network.CreateRewardedAd("unit");
  Listener* gone = MakeListener();
  Listener* stays = MakeListener();
  ad->OnAdLoaded.Subscribe(ComponentHandle<Listener>(gone), &Listener::Loaded);
  ad->OnAdLoaded.Subscribe(ComponentHandle<Listener>(stays), &Listener::Loaded);
  EXPECT_EQ(ad->OnAdLoaded.size(), 2u);
  Kill(gone);
  // The dead handler is already left out of the size before any event has been raised.
  EXPECT_EQ(ad->OnAdLoaded.size(), 1u);
  ad->LoadAd();
  network.Advance(0.1f);
  EXPECT_EQ(Listener::heard, 1);  // only the one still there
}

TEST_F(SubscriptionTest, AControllerDoesNotCallAHitListenerThatIsGone) {
  RegisterPhysicsTypes();
  world.AddService(std::make_unique<Physics>());
  GameObject* floor = Create("Floor");
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
  floor->transform().SetPosition({0, -0.5f, 0});
  GameObject* body = Create("Body");
  body->transform().SetPosition({0, 1.2f, 0});
  auto* cc = body->AddComponent<CharacterController>();
  Listener* l = MakeListener();
  cc->SetHitCallback({ComponentHandle<Listener>(l), &Listener::Hit});
  Step();
  cc->Move({0, -0.5f, 0});
  EXPECT_GT(Listener::heard, 0);
  const int before = Listener::heard;
  Kill(l);
  // The same push into the floor as before: a callback that was still bound would raise the count
  // again.
  cc->Move({0, -0.5f, 0});
  EXPECT_EQ(Listener::heard, before);
}

TEST_F(SubscriptionTest, AnObserverComponentHearsNothingOnceItIsGone) {
  Listener* l = MakeListener();
  // Added after the listener's own object was created, so that creation is not counted and "one"
  // brings the count to 1.
  world.AddObserver(ComponentHandle<Listener>(l));
  Create("one");
  EXPECT_EQ(Listener::heard, 1);
  Kill(l);
  Create("two");
  EXPECT_EQ(Listener::heard, 1);
}

TEST_F(SubscriptionTest, TheLogListenerEndsWithItsOwner) {
  int heard = 0;
  {
    Lifetime owner;
    // The callback holds a reference to a local variable, while the log goes on after the test.
    // Binding it to owner ends it with the inner block, so the second warning finds no listener.
    Log::SetListener({owner, [&](const LogEntry&) { ++heard; }});
    Log::Warning("one");
  }
  Log::Warning("two");
  EXPECT_EQ(heard, 1);
}

}  // namespace
