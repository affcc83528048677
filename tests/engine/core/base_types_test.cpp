// Lookups and references by a base type find derived components: GetComponent, As, reference
// fields set from level data, and the colliders of the physics folder.
#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

// The LookupBase alias is inherited, so Square and Tile carry it too and can be found by a lookup
// for Shape. Unrelated derives from Component alone and serves as the type that must not match.
class Shape : public Component {
 public:
  using LookupBase = Shape;
  int sides = 0;
};
class Square : public Shape {};
class Tile : public Square {};  // inherits Shape as its lookup base
class Unrelated : public Component {};

class ShapeHolder : public Component {
 public:
  ComponentHandle<Shape> shape;
  ComponentHandle<Collider> collider;
  // Square lists the inherited sides again under its own name, so level data can set it on a
  // component of type "Square". ShapeHolder's two handles are reflected so that both the field
  // setters and the scene loader can fill them by name.
  static void Register() {
    Reflect<Shape>("Shape").Field("sides", &Shape::sides);
    Reflect<Square>("Square").Field("sides", &Square::sides);
    Reflect<Unrelated>("Unrelated");
    Reflect<ShapeHolder>("ShapeHolder").Field("shape", &ShapeHolder::shape).Field("collider", &ShapeHolder::collider);
  }
};

class BaseTypesTest : public yftest::WorldFixture {
 protected:
  // Runs before each test body, because the level data test names "BoxCollider", "Square" and
  // "ShapeHolder" as text, and the reference test looks its fields up by name.
  BaseTypesTest() {
    RegisterPhysicsTypes();
    ShapeHolder::Register();
  }
};

TEST_F(BaseTypesTest, LookupsByABaseTypeFindDerivedComponents) {
  GameObject* o = Create("o");
  o->AddComponent<Unrelated>();
  auto* square = o->AddComponent<Square>();
  EXPECT_EQ(o->GetComponent<Shape>(), square);
  EXPECT_EQ(o->GetComponent<Square>(), square);
  EXPECT_EQ(o->GetComponent<Tile>(), nullptr);  // a base is not its derived type
  EXPECT_TRUE(square->Is<Shape>());
  EXPECT_FALSE(square->Is<Unrelated>());
  GameObject* t = Create("t");
  auto* tile = t->AddComponent<Tile>();
  EXPECT_EQ(t->GetComponent<Shape>(), tile);
  // The cast to Component* hides the static type, so As has to decide from the object's real type.
  EXPECT_EQ(static_cast<Component*>(tile)->As<Shape>(), tile);
  EXPECT_EQ(o->GetComponent<Unrelated>()->As<Shape>(), nullptr);
}

TEST_F(BaseTypesTest, EveryKindOfColliderIsACollider) {
  GameObject* o = Create("o");
  auto* box = o->AddComponent<BoxCollider>();
  EXPECT_EQ(o->GetComponent<Collider>(), box);
  GameObject* c = Create("c");
  auto* controller = c->AddComponent<CharacterController>();
  EXPECT_EQ(c->GetComponent<Collider>(), controller);
  GameObject* s = Create("s");
  s->AddComponent<SphereCollider>();
  // The sphere sits on s itself and s has no children, so this search must include the object it
  // starts from.
  EXPECT_NE(s->GetComponentInChildren<Collider>(), nullptr);
}

TEST_F(BaseTypesTest, AReferenceFieldOfABaseTypeTakesADerivedComponent) {
  GameObject* target = Create("target");
  auto* square = target->AddComponent<Square>();
  auto* box = target->AddComponent<BoxCollider>();
  auto* holder = Create("holder")->AddComponent<ShapeHolder>();
  const ComponentType& type = TypeOf<ShapeHolder>();
  const FieldInfo* shape = type.FindField("shape");
  const FieldInfo* collider = type.FindField("collider");
  // The setter gets a type-erased pair of object and component. It must accept a Square for a
  // Shape handle, and report by its return value whether the component fits.
  EXPECT_TRUE(shape->set(*shape, *holder, FieldValue(AnyComponentRef{target, square})));
  EXPECT_TRUE(collider->set(*collider, *holder, FieldValue(AnyComponentRef{target, box})));
  EXPECT_EQ(holder->shape.Get(), square);
  EXPECT_EQ(holder->collider.Get(), box);
  // The wrong kind of component is still refused.
  EXPECT_FALSE(shape->set(*shape, *holder, FieldValue(AnyComponentRef{target, box})));
}

// Both fields of Holder name the same object, "Wall", which has two components. The declared type
// of each handle decides which one it gets: collider takes the BoxCollider and shape takes the
// Square.
TEST_F(BaseTypesTest, LevelDataResolvesABaseTypedReferenceToADerivedComponent) {
  LoadResult r = LoadSceneText(R"({"name": "Refs", "objects": [
    {"name": "Wall", "components": [{"type": "BoxCollider"}, {"type": "Square", "sides": 4}]},
    {"name": "Holder", "components": [{"type": "ShapeHolder", "shape": "Wall", "collider": "Wall"}]}
  ]})", "refs.json", {});
  // Stops the test here if loading failed, since the lines below use r.scene.
  ASSERT_TRUE(r.ok()) << FormatErrors(r.errors);
  GameObject* wall = r.scene->FindByPath("Wall");
  auto* holder = r.scene->FindByPath("Holder")->GetComponent<ShapeHolder>();
  EXPECT_EQ(holder->collider.Get(), wall->GetComponent<BoxCollider>());
  EXPECT_EQ(holder->shape.Get(), wall->GetComponent<Square>());
}

}  // namespace
