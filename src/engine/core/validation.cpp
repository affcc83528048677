/*
 * Tests numbers from level data against their limits and words what is wrong with them. Begin must
 * run before the checks of each component, because Error files a problem under the object path and
 * component name it stored last. The checks return nothing: a failure shows only as one more entry
 * in the error list shared with the context's creator.
 */
#include "engine/core/validation.h"

#include <cmath>
#include <cstdio>

namespace engine {

void ValidationContext::Begin(const GameObject& object, std::string objectPath, std::string componentName) {
  object_ = &object;
  objectPath_ = std::move(objectPath);
  componentName_ = std::move(componentName);
}

void ValidationContext::Error(std::string_view field, std::string_view message) {
  std::string f = componentName_;
  // Component "Mine" and field "radius" give "Mine.radius"; an empty field leaves "Mine".
  if (!field.empty()) f += "." + std::string(field);
  out_.push_back({file_, objectPath_, std::move(f), std::string(message)});
}

namespace {

std::string Number(float v) {
  char text[32];
  // Six significant digits at most, so the limit 1000000 reads "1e+06".
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

std::string Vector(Vec3 v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }

// Both ends are allowed; NaN and infinities fail whatever the bounds.
bool Within(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

}  // namespace

std::string CoordinatesProblem(Vec3 v) {
  const float m = kMaxLevelDistance;
  if (Within(v.x, -m, m) && Within(v.y, -m, m) && Within(v.z, -m, m)) return "";
  return "must be within " + Number(m) + " units of 0 on each axis, got " + Vector(v);
}

void CheckCoordinates(ValidationContext& ctx, std::string_view field, Vec3 value) {
  if (std::string p = CoordinatesProblem(value); !p.empty()) ctx.Error(field, p);
}

void CheckCoordinateList(ValidationContext& ctx, std::string_view field, const std::vector<Vec3>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (std::string p = CoordinatesProblem(points[i]); !p.empty()) {
      ctx.Error(std::string(field) + "[" + std::to_string(i) + "]", p);
      // One error for the whole list, however many points are out of bounds.
      return;
    }
  }
}

void CheckRange(ValidationContext& ctx, std::string_view field, float value, float low, float high) {
  if (!Within(value, low, high)) ctx.Error(field, "must be from " + Number(low) + " to " + Number(high) + ", got " + Number(value));
}

void CheckPositive(ValidationContext& ctx, std::string_view field, float value, float high) {
  // Within accepts 0, so the first test has to turn it away.
  if (!(value > 0) || !Within(value, 0, high)) {
    ctx.Error(field, "must be above 0 and at most " + Number(high) + ", got " + Number(value));
  }
}

void CheckLength(ValidationContext& ctx, std::string_view field, float value) {
  CheckRange(ctx, field, value, 0, kMaxLevelDistance);
}

void CheckLengths(ValidationContext& ctx, std::string_view field, Vec3 v) {
  const float m = kMaxLevelDistance;
  if (!Within(v.x, 0, m) || !Within(v.y, 0, m) || !Within(v.z, 0, m)) {
    ctx.Error(field, "must be from 0 to " + Number(m) + " on each axis, got " + Vector(v));
  }
}

}  // namespace engine
