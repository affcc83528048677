#pragma once
// Small component types with one field of every kind level data can hold, for loader tests.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/validation.h"

namespace yftest {

class Gadget : public engine::Component {
 public:
  bool on = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "gadget";
  engine::Vec3 offset{0, 0, 0};
  engine::Vec4 tint{1, 1, 1, 1};
  engine::ObjectHandle buddy;
  engine::ComponentHandle<Gadget> partner;
  engine::TemplateRef spawn;
  std::vector<int> steps;
  std::vector<engine::ObjectHandle> friends;
  std::vector<engine::TemplateRef> drops;
  std::vector<engine::Vec3> waypoints;
  int privateState = 0;  // run-time state: not registered

  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Rename(std::string s) { label = std::move(s); }
  void SetOn(bool b) { on = b; }
  void SetSpeed(float f) { speed = f; }

  static void Register() {
    engine::Reflect<Gadget>("Gadget")
        .Field("on", &Gadget::on)
        .Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("label", &Gadget::label)
        .Field("offset", &Gadget::offset)
        .Field("tint", &Gadget::tint)
        .Field("buddy", &Gadget::buddy)
        .Field("partner", &Gadget::partner)
        .Field("spawn", &Gadget::spawn)
        .Field("steps", &Gadget::steps)
        .Field("friends", &Gadget::friends)
        .Field("drops", &Gadget::drops)
        .Field("waypoints", &Gadget::waypoints)
        .Operation("Bump", &Gadget::Bump)
        .Operation("Add", &Gadget::Add)
        .Operation("Rename", &Gadget::Rename)
        .Operation("SetOn", &Gadget::SetOn)
        .Operation("SetSpeed", &Gadget::SetSpeed);
  }
};

// A type with a level-data limit: a fuse needs its blast template and a fuse time of 0 or more.
class Fuse : public engine::Component {
 public:
  float fuse = 1;
  engine::TemplateRef blast;

  static void Register() {
    engine::Reflect<Fuse>("Fuse")
        .Field("fuse", &Fuse::fuse)
        .Field("blast", &Fuse::blast)
        .Validate([](const Fuse& f, engine::ValidationContext& ctx) {
          if (!f.blast) ctx.Error("blast", "a fuse without `blast`");
          if (f.fuse < 0) ctx.Error("fuse", "must be 0 or more");
        });
  }
};

// Draws from the game's random generator every frame, so runs show whether the seed holds.
class Dice : public engine::Component {
 public:
  int last = 0;
  int total = 0;
  void Update() {
    last = engine::GameRandom().Range(0, 1000);
    total += last;
  }
  static void Register() { engine::Reflect<Dice>("Dice").Field("last", &Dice::last).Field("total", &Dice::total); }
};

inline void RegisterLevelDataTypes() {
  Gadget::Register();
  Fuse::Register();
  Dice::Register();
}

}  // namespace yftest
