// Events call their subscribers while each one's life lasts, and stay sound while subscribers
// come and go during a raise and when the event goes first (the sanitizer build catches a call
// into freed memory). Then each service that calls game code back: once the component is gone,
// nothing calls it again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/local_ad_network.h"
#include "engine/core/event.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

// --- the event itself ----------------------------------------------------------------------

// Subscribers that write their names into one journal, each bound to its own life.
struct Journal {
  std::vector<std::string> heard;
  // Held by pointer so that the references Add returns stay valid when the vector grows, and so
  // that a test can end one life alone.
  std::vector<std::unique_ptr<Lifetime>> lives;
  // Each call notes the name followed by the number raised, for example "a1". The handler captures
  // this, so the journal must not move once something was added.
  Lifetime& Add(Event<int>& event, std::string name) {
    lives.push_back(std::make_unique<Lifetime>());
    Lifetime& life = *lives.back();
    event.Subscribe(life, [this, name](int n) { heard.push_back(name + std::to_string(n)); });
    return life;
  }
};

TEST(EventTest, SubscribersAreCalledInTheOrderTheySubscribed) {
  Event<int> event;
  Journal j;
  for (const char* name : {"a", "b", "c"}) j.Add(event, name);
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(j.heard, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
  EXPECT_EQ(event.size(), 3u);
}

TEST(EventTest, ASubscriberWhoseLifeEndedIsNeverCalledAndIsDropped) {
  struct Case {
    const char* name;
    // Also the index into the journal's lives, since they are added in the order a, b, c.
    int ended;  // which of a, b, c ends before the raise
    std::vector<std::string> heard;
  };
  for (const Case& c : {Case{"first", 0, {"b1", "c1"}}, Case{"middle", 1, {"a1", "c1"}}, Case{"last", 2, {"a1", "b1"}}}) {
    SCOPED_TRACE(c.name);
    Event<int> event;
    Journal j;
    for (const char* name : {"a", "b", "c"}) j.Add(event, name);
    j.lives[size_t(c.ended)].reset();
    // The ended subscriber is no longer counted even before a raise has had the chance to clear it
    // away.
    EXPECT_EQ(event.size(), 2u);
    event.Raise(1);
    EXPECT_EQ(j.heard, c.heard);
  }
}

// The order is a, the handler that removes, later, c. Later is removed just before its turn in the
// first raise and must already be skipped, while c behind it is still reached.
TEST(EventTest, ASubscriberUnsubscribedOrEndedDuringARaiseIsNotCalledAfterIt) {
  for (bool byUnsubscribe : {true, false}) {
    SCOPED_TRACE(byUnsubscribe ? "unsubscribed" : "life ended");
    Event<int> event;
    Journal j;
    Lifetime& first = j.Add(event, "a");
    // On the heap, so that the handler can end this life in the middle of the raise. In the second
    // raise the pointer is already null and the reset does nothing.
    auto later = std::make_unique<Lifetime>();
    event.Subscribe(first, [&](int) {
      if (byUnsubscribe) event.Unsubscribe(later.get());
      else later.reset();
    });
    event.Subscribe(*later, [&](int n) { j.heard.push_back("later" + std::to_string(n)); });
    j.Add(event, "c");
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(j.heard, (std::vector<std::string>{"a1", "c1", "a2", "c2"}));
  }
}

TEST(EventTest, ASubscriberMayUnsubscribeItselfWhileItIsCalled) {
  Event<int> event;
  Journal j;
  Lifetime self;
  int calls = 0;
  event.Subscribe(self, [&](int) {
    ++calls;
    // Removes the entry that is being called; b, which stands right behind it, must not be skipped
    // for that.
    event.Unsubscribe(&self);
  });
  j.Add(event, "b");
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(j.heard, (std::vector<std::string>{"b1", "b2"}));
}

TEST(EventTest, ASubscriberThatJoinsDuringARaiseIsHeardFromTheNextRaiseOnAfterTheOthers) {
  Event<int> event;
  Journal j;
  Lifetime joiner;
  bool joined = false;
  event.Subscribe(joiner, [&](int) {
    // Without the flag every raise would add one more subscriber.
    if (joined) return;
    joined = true;
    // The new handler shares the life of the one that adds it; one life may hold several
    // subscriptions.
    event.Subscribe(joiner, [&](int n) { j.heard.push_back("new" + std::to_string(n)); });
  });
  j.Add(event, "b");
  event.Raise(1);
  event.Raise(2);
  // "new1" is missing because the first raise reaches only those who were there when it began.
  EXPECT_EQ(j.heard, (std::vector<std::string>{"b1", "b2", "new2"}));
}

TEST(EventTest, ARaiseInsideARaiseReachesEveryoneOnce) {
  Event<int> event;
  Journal j;
  Lifetime life;
  event.Subscribe(life, [&](int n) {
    // Only the number 1 raises again, or the handler would call itself without end.
    if (n == 1) event.Raise(2);
  });
  j.Add(event, "b");
  event.Raise(1);
  // The inner raise runs to its end before the outer one goes on to b, so b hears 2 before 1.
  EXPECT_EQ(j.heard, (std::vector<std::string>{"b2", "b1"}));
}

TEST(EventTest, AnEventThatGoesFirstLeavesItsSubscribersSound) {
  Journal j;
  {
    Event<int> event;
    j.Add(event, "a");
    event.Raise(1);
  }
  // Ending a life normally drops its subscriptions, but here the event is gone, and the life must
  // not reach into its memory.
  j.lives.clear();  // their lives end after the event's
  EXPECT_EQ(j.heard, (std::vector<std::string>{"a1"}));
}

TEST(EventTest, ASubscriberMayDestroyTheEventItIsCalledBy) {
  auto event = std::make_unique<Event<int>>();
  Journal j;
  Lifetime life;
  // Frees the event while its own Raise is still on the stack, so Raise may not depend on the
  // event object after a handler returns.
  event->Subscribe(life, [&](int) { event.reset(); });
  j.Add(*event, "b");
  event->Raise(1);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(j.heard, (std::vector<std::string>{"b1"}));  // the raise runs to its end
}

TEST(EventTest, AnEventNobodyHeardIsEmptyAndRaisesToNoOne) {
  Event<int> event;
  EXPECT_TRUE(event.empty());
  event.Raise(1);
  // A null subscriber matches nobody and is accepted.
  event.Unsubscribe(nullptr);
  Lifetime gone;
  // End finishes a life while the object itself is still there. A subscription made with it
  // afterwards is refused without an error.
  gone.End();
  event.Subscribe(gone, [](int) { ADD_FAILURE() << "an ended life subscribed"; });
  EXPECT_TRUE(event.empty());
  event.Raise(2);
}

// --- the services that call game code back -------------------------------------------------

// Listens to everything a service can call back, and counts what it heard.
class Listener : public Component {
 public:
  // Static because the tests read the count after the component has been destroyed. It survives
  // from test to test, so the fixture sets it back to 0.
  static inline int heard = 0;
  void Initialised(const AdInitializationStatus&) { ++heard; }
  void Loaded() { ++heard; }
  void Hit(const ControllerHit&) { ++heard; }
  void ObjectCreated(World&, GameObject&) { ++heard; }
  void Count(int n) { heard += n; }
};

class ServiceCallbackTest : public yftest::WorldFixture {
 protected:
  ServiceCallbackTest() { Listener::heard = 0; }
  Listener* MakeListener() { return Create("listener")->AddComponent<Listener>(); }
  // A frame follows Destroy so that the component is really gone when the test goes on.
  void Kill(Component* c) {
    world.Destroy(&c->gameObject());
    Step();
  }
};

TEST_F(ServiceCallbackTest, AnInitialisationCallbackDoesNotReachAComponentThatIsGone) {
  LocalAdNetwork network(LocalAdNetworkSettings{});
  Listener* l = MakeListener();
  // Subscribes in two forms, a member function here and a callable that is handed the component
  // below. Both must check the handle before they call.
  network.OnInitializationComplete.Subscribe(ComponentHandle<Listener>(l), &Listener::Initialised);
  Listener* other = MakeListener();
  network.OnInitializationComplete.Subscribe(ComponentHandle<Listener>(other),
                                             [](Listener& who, const AdInitializationStatus&) { ++who.heard; });
  // The completion is now pending, and the listeners go before it is delivered. The network is not
  // a service of this world, so the frames inside Kill do not advance it.
  network.Initialize();
  Kill(l);
  Kill(other);
  network.Advance(0.1f);
  EXPECT_EQ(Listener::heard, 0);
}

TEST_F(ServiceCallbackTest, AdEventsDropHandlersWhoseComponentIsGone) {
  LocalAdNetworkSettings settings;
  // No waiting time and a certain fill, so the one Advance below must raise the loaded event.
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
  // The dead handler leaves the count as soon as its component is gone, before anything is raised.
  EXPECT_EQ(ad->OnAdLoaded.size(), 1u);
  ad->LoadAd();
  network.Advance(0.1f);
  EXPECT_EQ(Listener::heard, 1);  // only the one still there
}

TEST_F(ServiceCallbackTest, AControllerDoesNotCallAHitListenerThatIsGone) {
  RegisterPhysicsTypes();
  world.AddService(std::make_unique<Physics>());
  GameObject* floor = Create("Floor");
  // The box is 1 high and centred at -0.5, so the floor's surface lies at height 0.
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  floor->transform().SetPosition({0, -0.5f, 0});
  GameObject* body = Create("Body");
  body->transform().SetPosition({0, 1.2f, 0});
  auto* cc = body->AddComponent<CharacterController>();
  Listener* l = MakeListener();
  cc->OnHit.Subscribe(ComponentHandle<Listener>(l), &Listener::Hit);
  Step();
  cc->Move({0, -0.5f, 0});
  // How many hits one move reports is not fixed here, so the test asks only for some and later
  // compares with the number reached.
  EXPECT_GT(Listener::heard, 0);
  const int before = Listener::heard;
  Kill(l);
  // The same downward move again, this time with no listener left to count it.
  cc->Move({0, -0.5f, 0});
  EXPECT_EQ(Listener::heard, before);
}

TEST_F(ServiceCallbackTest, AnObserverComponentHearsNothingOnceItIsGone) {
  Listener* l = MakeListener();
  // Subscribed after the listener's own object was made, so that creation is not counted.
  world.OnObjectCreated.Subscribe(ComponentHandle<Listener>(l), &Listener::ObjectCreated);
  Create("one");
  EXPECT_EQ(Listener::heard, 1);
  Kill(l);
  Create("two");
  EXPECT_EQ(Listener::heard, 1);
}

TEST_F(ServiceCallbackTest, AComponentUnsubscribedBeforeItGoesHearsNothingMore) {
  Event<int> event;
  Listener* l = MakeListener();
  Listener* stays = MakeListener();
  event.Subscribe(ComponentHandle<Listener>(l), &Listener::Count);
  // Ten times the number keeps the two listeners apart in one sum: the first raise gives 1 + 10 =
  // 11, and after l has left, the next adds only 10.
  event.Subscribe(ComponentHandle<Listener>(stays), [](Listener& who, int n) { who.Count(10 * n); });
  event.Raise(1);
  EXPECT_EQ(Listener::heard, 11);
  // The component itself is the key here, with no need to keep a handle or a subscription.
  event.Unsubscribe(l);
  event.Raise(1);
  EXPECT_EQ(Listener::heard, 21);
  Kill(stays);
  event.Raise(1);
  EXPECT_EQ(Listener::heard, 21);
  EXPECT_TRUE(event.empty());
}

TEST_F(ServiceCallbackTest, TheLogListenerEndsWithItsOwner) {
  int heard = 0;
  {
    // The log outlives this test, and the handler writes to a local variable. The owner's end has
    // to remove it, or a later warning would write to a variable that no longer exists.
    Lifetime owner;
    Log::OnWarning().Subscribe(owner, [&](const LogEntry&) { ++heard; });
    Log::Warning("one");
  }
  Log::Warning("two");
  EXPECT_EQ(heard, 1);
}

}  // namespace
