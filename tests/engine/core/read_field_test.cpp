// A field read by the names level data uses, for code that may not include the component's
// header: the value when the object has the component and the component the field, else empty.
#include <gtest/gtest.h>

#include "engine/core/read_field.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class Beacon : public Component {
 public:
  ObjectHandle icon;
  int level = 0;
  static void Register() { Reflect<Beacon>("ReadFieldBeacon").Field("icon", &Beacon::icon).Field("level", &Beacon::level); }
};

class ReadFieldTest : public yftest::WorldFixture {
 protected:
  ReadFieldTest() { Beacon::Register(); }
};

TEST_F(ReadFieldTest, ReadsTheNamedFieldOfTheNamedComponent) {
  GameObject* icon = Create("icon");
  GameObject* o = Create("o");
  auto* beacon = o->AddComponent<Beacon>();
  beacon->icon = ObjectHandle(icon);
  beacon->level = 7;

  const FieldValue read = ReadField(*o, "ReadFieldBeacon", "icon");
  ASSERT_NE(read.as<ObjectHandle>(), nullptr);
  EXPECT_EQ(read.as<ObjectHandle>()->Get(), icon);
  ASSERT_NE(ReadField(*o, "ReadFieldBeacon", "level").as<int>(), nullptr);
  EXPECT_EQ(*ReadField(*o, "ReadFieldBeacon", "level").as<int>(), 7);
}

TEST_F(ReadFieldTest, AnythingMissingReadsEmpty) {
  GameObject* with = Create("with");
  with->AddComponent<Beacon>();
  GameObject* without = Create("without");
  struct Case {
    GameObject* object;
    const char* component;
    const char* field;
  };
  for (const Case& c : {Case{without, "ReadFieldBeacon", "icon"}, Case{with, "NoSuchType", "icon"},
                        Case{with, "ReadFieldBeacon", "noSuchField"}}) {
    SCOPED_TRACE(std::string(c.object->name) + " " + c.component + "." + c.field);
    EXPECT_TRUE(ReadField(*c.object, c.component, c.field).empty());
  }
}

}  // namespace
