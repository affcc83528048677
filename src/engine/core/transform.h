#pragma once
// Placement of an object: local position, rotation and scale relative to its parent.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

// Told when an object's world placement may have changed: its own move, an ancestor's, or a
// new parent. Back ends (physics) keep what moved this way instead of scanning everything.
class TransformWatcher {
 public:
  virtual void PlacementChanged() = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* next_ = nullptr;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 worldPosition);
  void SetRotation(Quat worldRotation);
  void SetPositionAndRotation(Vec3 worldPosition, Quat worldRotation);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }

  Vec3 forward() const { return Forward(rotation()); }
  Vec3 right() const { return Right(rotation()); }
  Vec3 up() const { return Up(rotation()); }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const;

  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
  void Rotate(Quat worldDelta) { SetRotation(worldDelta * rotation()); }

  // Bumped on every change, so back ends (physics) can tell when game code moved an object.
  uint32_t version() const { return version_; }

  // `w` hears of every change of this object's world placement until Unwatch; a watcher
  // watches one transform at a time.
  void Watch(TransformWatcher& w);
  void Unwatch(TransformWatcher& w);
  bool watched() const { return watchers_ != nullptr; }

  GameObject& gameObject() const { return owner_; }

  // Where the last physics step that moved the object by a character controller took it from
  // and to; engine/core/step_smoothing.h draws the object between the two.
  struct StepMove {
    Vec3 from{0};
    Vec3 to{0};
    long step = -1;  // Time::fixedStepCount of that step; -1: none yet
  };
  const StepMove& stepMove() const { return stepMove_; }
  // A second move in the same step keeps the step's starting point.
  void RecordStepMove(Vec3 from, Vec3 to, long step);

 private:
  GameObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint32_t version_ = 0;
  StepMove stepMove_;
  // The world placement, worked out when first asked for after a change here or above.
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable bool dirty_ = true;
  TransformWatcher* watchers_ = nullptr;
  friend class GameObject;  // a new parent moves it too
  void Changed();
  void PlacementChanged();  // of this object and every descendant
  void Refresh() const;
};

}  // namespace engine
