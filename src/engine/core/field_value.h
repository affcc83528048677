#pragma once
// The value of a registered field, as level data, template copies, calls by name and state
// dumps see it.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

enum class FieldKind {
  Bool, Int, Float, String, Vector, Color, ObjectRef, ComponentRef, TemplateRef, List
};

const char* FieldKindName(FieldKind kind);

// An untyped component reference, as stored in a FieldValue.
struct AnyComponentRef {
  ObjectHandle object;
  Component* component = nullptr;
  Component* Get() const { return object.Get() ? component : nullptr; }
  bool operator==(const AnyComponentRef& o) const { return Get() == o.Get(); }
};

struct FieldValue;
using FieldList = std::vector<FieldValue>;

struct FieldValue {
  std::variant<std::monostate, bool, int, float, std::string, Vec3, Vec4, ObjectHandle,
               AnyComponentRef, TemplateRef, FieldList>
      value;

  FieldValue() = default;
  template <class V>
  FieldValue(V v) : value(std::move(v)) {}  // NOLINT
  FieldValue(const char* s) : value(std::string(s)) {}  // NOLINT

  bool empty() const { return std::holds_alternative<std::monostate>(value); }
  template <class V>
  const V* as() const { return std::get_if<V>(&value); }
  bool operator==(const FieldValue& o) const { return value == o.value; }
};

// Maps an object of a template tree to its counterpart in a copy (nullptr: not in the tree).
using RefRemap = std::function<GameObject*(GameObject*)>;

}  // namespace engine
