#pragma once
// Problems found in level data. The loader reports each one with the file, the object path and
// the field, and refuses the scene; component types report their own level-data limits through
// a ValidationContext (see Reflect::Validate).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"

namespace engine {

class GameObject;

// Handed to a component type's validators, one component at a time.
class ValidationContext {
 public:
  ValidationContext(std::string file, std::vector<LoadError>& out) : file_(std::move(file)), out_(out) {}

  // Reports that `field` of the component being checked breaks a level-data limit, for example
  //   ctx.Error("explosion", "a mine needs an explosion template");
  // An empty field names the component as a whole.
  void Error(std::string_view field, std::string_view message);

  // The object whose component is being checked (scene object or template).
  const GameObject& object() const { return *object_; }

  // Set by the loader before each component's validators run.
  void Begin(const GameObject& object, std::string objectPath, std::string componentName);
  size_t errorCount() const { return out_.size(); }

 private:
  std::string file_;
  std::vector<LoadError>& out_;
  const GameObject* object_ = nullptr;
  std::string objectPath_;
  std::string componentName_;
};

// Limits shared by every kind of level data: the world is at most a million units from its
// origin on each axis, and no length, size or mass is negative or beyond those bounds (a float
// of 3.4e38 or a radius of -1 would only break the physics later, without a word).
inline constexpr float kMaxLevelDistance = 1e6f;
inline constexpr float kMaxMass = 1e6f;

// Each reports one error on `field` when the value breaks its limit:
// a position or offset, within ±kMaxLevelDistance on each axis;
void CheckCoordinates(ValidationContext& ctx, std::string_view field, Vec3 value);
// a length (radius, height, size), from 0 to kMaxLevelDistance;
void CheckLength(ValidationContext& ctx, std::string_view field, float value);
void CheckLengths(ValidationContext& ctx, std::string_view field, Vec3 value);
// every point of a list (mesh vertices), naming the first one out of bounds ("vertices[3]");
void CheckCoordinateList(ValidationContext& ctx, std::string_view field, const std::vector<Vec3>& points);
// a number from `low` to `high`; a number above 0 and at most `high` (a mass).
void CheckRange(ValidationContext& ctx, std::string_view field, float value, float low, float high);
void CheckPositive(ValidationContext& ctx, std::string_view field, float value, float high);

// The same checks as texts, for the loader's own keys: "" when the value is within its limit.
std::string CoordinatesProblem(Vec3 value);

}  // namespace engine
