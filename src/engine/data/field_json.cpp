/*
 * Turns field values into JSON for output and JSON arguments back into field values. FieldToJson
 * dispatches on the held type through ToJson, which calls it again for the elements of a list, and
 * floats go through FloatJson. ArgFromJson works the other way for single scalars and words its
 * refusals with JsonBrief, which measures nesting before it lets JsonText print.
 */
#include "engine/data/field_json.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/json_numbers.h"

namespace engine {

using json = nlohmann::json;

json FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  if (f == 0) f = 0;  // no "-0.0" in dumps
  // Going through text gives the double nearest to the short decimal: 0.1f becomes 0.1, where
  // plain widening would print as 0.10000000149011612.
  return std::strtod(ShortestFloatText(f).c_str(), nullptr);
}

namespace {

json Vec(const float* v, int n) {
  json a = json::array();
  for (int i = 0; i < n; ++i) a.push_back(FloatJson(v[i]));
  return a;
}

struct ToJson {
  json operator()(std::monostate) const { return nullptr; }
  json operator()(bool b) const { return b; }
  json operator()(int i) const { return i; }
  json operator()(float f) const { return FloatJson(f); }
  json operator()(const std::string& s) const { return s; }
  // Vec reads on from x, so the components must lie next to each other in declaration order.
  json operator()(const Vec3& v) const { return Vec(&v.x, 3); }
  json operator()(const Vec4& v) const { return Vec(&v.x, 4); }
  json operator()(const ObjectHandle& h) const {
    GameObject* o = h.Get();
    return o ? json(o->Path()) : json(nullptr);
  }
  json operator()(const AnyComponentRef& r) const {
    Component* c = r.Get();
    if (!c) return nullptr;
    return json{{"object", c->gameObject().Path()}, {"component", c->type().name}};
  }
  json operator()(const TemplateRef& t) const {
    GameObject* o = t.Get();
    return o ? json(o->Path()) : json(nullptr);
  }
  json operator()(const FieldList& list) const {
    json a = json::array();
    for (const auto& e : list) a.push_back(FieldToJson(e));
    return a;
  }
};

}  // namespace

std::string JsonBrief(const json& value, size_t maxChars) {
  constexpr int kMaxDepth = 32;
  // An explicit stack, so measuring the depth does not itself recurse. The root counts as 0, and
  // an array or object reached at depth 32 is refused, while a scalar there passes.
  std::vector<std::pair<const json*, int>> stack{{&value, 0}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (depth >= kMaxDepth) return "a deeply nested " + std::string(value.type_name());
    for (const auto& child : *v) stack.emplace_back(&child, depth + 1);
  }
  std::string s = JsonText(value);
  // The cut counts bytes and the dots come on top: a limit of 200 gives at most 203.
  return s.size() > maxChars ? s.substr(0, maxChars) + "..." : s;
}

std::string JsonText(const json& value, int indent) {
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

json FieldToJson(const FieldValue& value) { return std::visit(ToJson{}, value.value); }

json ComponentFieldsJson(const Component& c) {
  json fields = json::object();
  for (const FieldInfo& f : c.type().fields) fields[f.name] = FieldToJson(f.get(f, c));
  return fields;
}

// `problem` must come in empty, since for None the result is read from it. After a refusal `out`
// holds a default FieldValue.
bool ArgFromJson(const json& value, ArgKind kind, FieldValue& out, std::string& problem) {
  out = FieldValue();
  if (kind == ArgKind::None) {
    if (!value.is_null()) problem = "the operation takes no argument";
    return problem.empty();
  }
  switch (kind) {
    case ArgKind::Int:
      if (JsonIsInt(value)) {
        out = FieldValue(value.get<int>());
        return true;
      }
      break;
    case ArgKind::Float:
      if (JsonIsFloat(value)) {
        out = FieldValue(value.get<float>());
        return true;
      }
      break;
    case ArgKind::Bool:
      if (value.is_boolean()) { out = FieldValue(value.get<bool>()); return true; }
      break;
    case ArgKind::String:
      if (value.is_string()) { out = FieldValue(value.get<std::string>()); return true; }
      break;
    case ArgKind::None:
      break;
  }
  // Indexed by the numeric value of `kind`, so the order must follow ArgKind, not the switch
  // above.
  static const char* names[] = {"nothing", "an int", "a float", "a string", "a bool"};
  problem = std::string("the operation takes ") + names[int(kind)] + ", got " + JsonBrief(value);
  return false;
}

}  // namespace engine
