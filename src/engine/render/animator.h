#pragma once
// Named animation-state booleans, read by simple procedural animations of the object's meshes:
// a walking bob (and sway) while the walk is not paused, and a forward lunge while attacking. The
// animation moves only what is drawn, never the object's transform.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Animator : public Component {
 public:
  static void Register();

  std::string pauseWalkBool = "PauseWalk";
  std::string attackBool = "Attack";
  bool walkBob = true;        // bob while `pauseWalkBool` is false
  float bobHeight = 0.08f;    // world units
  float bobFrequency = 2.5f;  // bobs per second
  float swayWidth = 0;        // side to side, once every two bobs (world units)
  float bobFade = 0;          // how fast the walk's motion comes and goes (per second); 0: at once
  float lungeDistance = 0.35f;
  float lungeSpeed = 12;      // how fast the lunge goes out and back (per second)

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for a name never set
  // Operation form for level data and calls by name: "Name" sets true, "!Name" false.
  void SetBoolByText(std::string nameAndValue);

  // Makes room for the two states the animations read, so setting them later allocates nothing.
  void Start();
  void Update();

  // The offset added to the drawn meshes of this object and its children (object space).
  Vec3 visualOffset() const { return offset_; }

 private:
  std::vector<std::pair<std::string, bool>> bools_;
  double phase_ = 0;
  float walkWeight_ = 0;  // 0..1: how much of the walk's motion is shown
  float lunge_ = 0;  // 0..1
  Vec3 offset_{0};
};

}  // namespace engine
