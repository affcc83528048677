/*
 * Turns the JSON text of a scene, with the template files it includes, into a Scene, or into a
 * list of problems. A first walk over the document creates objects and components and sets plain
 * fields, while references and template placements are queued, because what they name may come
 * later in the text or from another file. The queues are worked off next: references are resolved,
 * placements checked, validators run and the templates copied in. Every stage writes to one shared
 * error list, and the scene is handed out only if that list is still empty at the end. The parsed
 * documents must stay in memory until the references are resolved, since the queue points into
 * them.
 */
#include "engine/data/scene_loader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/json_numbers.h"
#include "engine/core/math.h"
#include "engine/data/field_json.h"
#include "engine/data/json_read.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The outermost object has depth 0, so depths 0 to 63 load and 64 is refused. The 64th object sits
// 129 arrays and objects deep in the JSON (two per level plus the root), within the parser's own
// limit of 256.
constexpr int kMaxDepth = 64;         // object trees deeper than this are refused
// The list can end one longer: the 100th problem is followed by a closing note, which makes 101
// entries.
constexpr size_t kMaxErrors = 100;    // a broken file reports this many problems at most
// The root file is at 0 and each include adds one, so a chain may run eight files below the root;
// a file at 8 may include nothing more.
constexpr int kMaxIncludeDepth = 8;

// Counts the object itself and everything below it: a root with two children that have one child
// each gives 1 + 2 + 2 = 5.
size_t TreeSize(const GameObject& o) {
  size_t n = 1;
  for (const GameObject* c : o.children()) n += TreeSize(*c);  // at most kMaxDepth deep
  return n;
}

// The order of the tests matters: is_number() is true for integers as well, so they must be picked
// out first. type_name() calls them both "number", which would make a message such as "expected
// int, got number" useless.
std::string TypeName(const json& v) {
  if (v.is_boolean()) return "bool";
  if (v.is_number_integer()) return "int";
  if (v.is_number()) return "float";
  return v.type_name();
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// A short picture of a value for a message (never the whole of a deeply nested value).
std::string Brief(const json& v) { return v.is_array() ? JsonBrief(v, 80) : TypeName(v); }

// A reference field waiting for every object and template to exist.
struct PendingRef {
  GameObject* object;
  Component* component;
  const FieldInfo* field;
  // Points into the parsed document instead of copying, so that document must be neither changed
  // nor freed before ResolveReferences has run.
  const json* value;
  GameObject* templateRoot;  // the template tree the object belongs to, if any
  std::string file;
  std::string objectPath;
};

// A scene object placed as a copy of a template, made once every reference is resolved.
struct Placement {
  std::string templateName;
  std::string name;  // empty: the template's name
  // Null for a placement at the top level of the scene.
  GameObject* parent;
  // A value left empty means the key was not given, and the template's own value is used. The
  // rotation is kept as the Euler angles of the file until the copy is made.
  std::optional<Vec3> position, rotation, scale;
  std::optional<bool> active;
  std::string file;
  std::string path;
};

// Holds the state of one load. The calls must come in the order LoadSceneText makes them: NewScene
// first, since loading writes into that scene, and TakeScene last, since it gives the scene away.
class Loader {
 public:
  Loader(const LoadOptions& options, std::vector<LoadError>& errors) : options_(options), errors_(errors) {}

  // Reads one file, the scene itself or an included one. With templatesOnly set, "name" and
  // "objects" fall through to the unknown-key error. The JSON library hands out keys in
  // alphabetical order, so "objects" is read before "templates" whatever the file's order; this is
  // one reason why template names are looked up later.
  void LoadRoot(const json& root, const std::string& file, bool templatesOnly, int includeDepth) {
    if (!root.is_object()) return Error(file, "", "", "the file must hold a JSON object");
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      if (key == "name" && !templatesOnly) {
        // A name given in the options wins over the one in the file, but the type of the file's
        // value is checked either way.
        if (!v.is_string()) Error(file, "", "name", "expected string, got " + TypeName(v));
        else if (options_.sceneName.empty()) scene_->SetName(v.get<std::string>());
      } else if (key == "include") {
        LoadIncludes(v, file, includeDepth);
      } else if (key == "templates") {
        if (!v.is_array()) { Error(file, "", "templates", "expected list, got " + TypeName(v)); continue; }
        for (const json& t : v) {
          // The prefix makes the paths in messages read "template Crate/Lid", which tells a
          // template's parts from scene objects. The result is null if the entry was refused.
          GameObject* root = LoadObject(t, file, nullptr, true, nullptr, "template ", 0);
          if (root) RegisterTemplate(root, file);
        }
      } else if (key == "objects" && !templatesOnly) {
        if (!v.is_array()) { Error(file, "", "objects", "expected list, got " + TypeName(v)); continue; }
        for (const json& o : v) LoadObject(o, file, nullptr, false, nullptr, "", 0);
      } else {
        Error(file, "", key, templatesOnly ? "unknown key (a template file holds \"templates\" and \"include\")"
                                           : "unknown key");
      }
    }
  }

  // Needs every file to be loaded, so that each name that can be found exists. A field is set once
  // as a whole: a list is built completely before it is stored.
  void ResolveReferences() {
    for (const PendingRef& r : pending_) {
      if (TooManyErrors()) return;
      // ResolveOne reports a failure by adding an error and returns a value that must not be used,
      // so success is judged by whether the list has grown.
      const size_t before = errors_.size();
      FieldValue value;
      if (r.field->kind == FieldKind::List) {
        FieldList list;
        list.reserve(r.value->size());
        for (size_t i = 0; i < r.value->size(); ++i) {
          list.push_back(ResolveOne(r, (*r.value)[i], r.field->elementKind, "[" + std::to_string(i) + "]"));
        }
        value = FieldValue(std::move(list));
      } else {
        value = ResolveOne(r, *r.value, r.field->kind, "");
      }
      if (errors_.size() != before) continue;
      // The setter has the last word on whether the component found fits the field; the JSON may
      // have named a component type other than the one the field declares.
      if (!r.field->set(*r.field, *r.component, value)) {
        Error(r.file, r.objectPath, FieldLabel(*r.component, *r.field),
              "the referenced component is not a " +
                  (r.field->referencedType ? r.field->referencedType->name : std::string("component")));
      }
    }
  }

  // Goes over the objects read from the files, template parts included. References must be
  // resolved by now, since a validator receives the whole component. Copies of placed templates
  // are made later and are not visited here.
  void RunValidators() {
    for (const auto& [object, path, file] : loaded_) {
      if (TooManyErrors()) return;
      ValidationContext ctx(file, errors_);
      for (const auto& c : object->components()) {
        if (c->type().validators.empty()) continue;
        ctx.Begin(*object, path, c->type().name);
        for (const auto& v : c->type().validators) v(*c, ctx);
      }
    }
  }

  // Leaves the loader without a scene, so nothing that loads or looks up may be called afterwards.
  std::unique_ptr<Scene> TakeScene() { return std::move(scene_); }
  void NewScene(const std::string& name) { scene_ = std::make_unique<Scene>(name); }

 private:
  // One entry per created object, a parent before its children, with the path and file that later
  // messages need.
  struct Loaded {
    GameObject* object;
    std::string path;
    std::string file;
  };

  bool TooManyErrors() const { return errors_.size() >= kMaxErrors; }

  // Adds `n` objects to the scene's count: false, with one error, once the count passes the
  // limit, so a file of a million objects costs no more than one at the limit.
  bool CountObjects(size_t n, const std::string& file, const std::string& path) {
    // The count stays above the limit once it has passed it, so later calls end here without a
    // second error.
    if (objectCount_ > kMaxSceneObjects) return false;
    objectCount_ += n;
    if (objectCount_ <= kMaxSceneObjects) return true;
    Error(file, path, "", "the scene has more than " + std::to_string(kMaxSceneObjects) +
                              " objects and templates, the most a scene may have");
    return false;
  }

  void Error(const std::string& file, const std::string& path, const std::string& field, std::string message) {
    // Past the limit problems are dropped, which lets callers report without checking first.
    if (TooManyErrors()) return;
    errors_.push_back({file, path, field, std::move(message)});
    // True just once, right after the 100th problem: the note brings the size to 101, and the test
    // above then stops every later call.
    if (TooManyErrors()) errors_.push_back({file, "", "", "too many problems; the rest are not listed"});
  }

  static std::string FieldLabel(const Component& c, const FieldInfo& f) { return c.type().name + "." + f.name; }

  // Loads each named file as a template file and follows its own includes. An entry that fails is
  // reported and skipped, so the remaining entries are still read.
  void LoadIncludes(const json& v, const std::string& file, int includeDepth) {
    if (!v.is_array()) return Error(file, "", "include", "expected list of file names, got " + TypeName(v));
    for (const json& entry : v) {
      if (!entry.is_string()) {
        Error(file, "", "include", "expected file name, got " + TypeName(entry));
        continue;
      }
      const std::string name = entry.get<std::string>();
      const fs::path rel(name);
      // ".." is refused anywhere in the name, so "a..b.json" is turned down as well as
      // "../a.json".
      if (name.empty() || rel.is_absolute() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) {
        Error(file, "", "include", Quoted(name) + " must be a file name inside the assets folder");
        continue;
      }
      if (includeDepth >= kMaxIncludeDepth) {
        Error(file, "", "include", Quoted(name) + ": includes are nested too deeply");
        continue;
      }
      // The name is entered before the file is read, so two files that include each other come to
      // an end, and a file that cannot be read is reported once.
      if (!included_.insert(name).second) continue;  // each shared file is loaded once
      const std::string path = (fs::path(options_.assetsDir) / rel).string();
      std::string text;
      // With no assets folder the joined path would be the bare name, read from the working
      // directory; includes are refused instead.
      if (options_.assetsDir.empty()) {
        Error(file, "", "include", "cannot read template file " + Quoted(name));
        continue;
      }
      if (const Status read = ReadFileLimited(path, kMaxSceneFileBytes, text); !read.ok()) {
        Error(file, "", "include", "cannot read template file " + Quoted(name) + ": it " + read.firstMessage());
        continue;
      }
      // Pending references point into the document, so it lives as long as the loader.
      documents_.push_back(std::make_unique<json>());
      if (!Parse(text, name, *documents_.back())) continue;
      LoadRoot(*documents_.back(), name, true, includeDepth + 1);
    }
  }

 public:
  // Returns true only for a text without any problem. A key given twice makes it false even though
  // `out` holds a document, so such a file is not walked at all. Those messages already name the
  // object, which is why the path is left empty.
  bool Parse(std::string_view text, const std::string& file, json& out) {
    const Status read = ParseJsonText(text, out, file);
    if (out.is_discarded()) {
      Error(file, "", "", "malformed JSON: " + read.firstMessage());
      return false;
    }
    // A key given twice is a mistake in the file: which one was meant cannot be known.
    for (const LoadError& d : read.errors) Error(file, "", "", d.message);
    return read.ok();
  }

 private:
  // The template is already in the scene when this runs, so it must skip itself in the comparison.
  // A duplicate is reported but not removed; the error keeps the scene from being handed out.
  void RegisterTemplate(GameObject* root, const std::string& file) {
    for (GameObject* t : scene_->templates()) {
      if (t != root && t->name == root->name) {
        Error(file, "template " + root->name, "", "a template of this name exists already");
        return;
      }
    }
  }

  // Creates one object, its components and, by recursion, its children. Null means that nothing
  // was created here: the entry was refused, or it is a placement that was queued. A bad value for
  // one key is reported and the other keys are still read, so one run shows many problems.
  GameObject* LoadObject(const json& j, const std::string& file, GameObject* parent, bool isTemplate,
                         GameObject* templateRoot, const std::string& pathPrefix, int depth) {
    if (TooManyErrors()) return nullptr;
    // The parent's path is always there, because an object is entered in loadedPath_ before its
    // children are read.
    const std::string parentPath = parent ? loadedPath_.at(parent) : pathPrefix;
    if (!j.is_object()) {
      Error(file, parentPath, "", "an object must be a JSON object, got " + TypeName(j));
      return nullptr;
    }
    if (depth >= kMaxDepth) {
      Error(file, parentPath, "", "objects are nested too deeply");
      return nullptr;
    }
    // Stands in for a missing or refused name, so that the rest of the object can still be
    // checked.
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) name = it->get<std::string>();
      else Error(file, parentPath, "name", "expected string, got " + TypeName(*it));
    }
    // Object paths are split at '/', so a name holding one could not be found by a reference.
    if (name.empty() || name.find('/') != std::string::npos) {
      Error(file, parentPath, "name", Quoted(name) + ": an object name must be non-empty and hold no '/'");
      name = "Object";
    }
    const std::string path = parent ? parentPath + "/" + name : pathPrefix + name;
    // Counted before it is created, so an object over the limit is never made.
    if (!CountObjects(1, file, path)) return nullptr;
    if (j.contains("template")) {
      if (isTemplate) {
        Error(file, path, "template", "only scene objects are placed from a template, not parts of a template");
      } else {
        // The placement has been counted as one object just above; CheckPlacements adds the rest
        // of the template's tree.
        LoadPlacement(j, file, parent, path);
      }
      return nullptr;
    }
    GameObject* o = isTemplate ? scene_->CreateTemplate(name, parent) : scene_->CreateObject(name, parent);
    // The first object of a template tree becomes the root for everything below it. For scene
    // objects it stays null, which FindObject takes as "look in the scene".
    if (!templateRoot && isTemplate) templateRoot = o;
    // Must come before the keys are read: children look up this path as soon as "children" is
    // reached.
    loadedPath_[o] = path;
    loaded_.push_back({o, path, file});

    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      if (key == "name") continue;
      if (key == "tag") {
        if (v.is_string()) o->tag = v.get<std::string>();
        else Error(file, path, "tag", "expected string, got " + TypeName(v));
      } else if (key == "layer") {
        // The range is checked on the wide type before narrowing: 4294967297 read straight as a
        // 32-bit int would become layer 1.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31) o->SetLayer(v.get<int>());
        else Error(file, path, "layer", "expected int from 0 to 31, got " + (v.is_number() ? v.dump() : TypeName(v)));
      } else if (key == "active") {
        if (v.is_boolean()) o->SetActive(v.get<bool>());
        else Error(file, path, "active", "expected bool, got " + TypeName(v));
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 vec;
        if (!ReadVec3(v, vec)) {
          Error(file, path, key, "expected vector [x, y, z], got " + TypeName(v));
        } else if (key != "rotation" && !CoordinatesProblem(vec).empty()) {
          // Positions and scales are bounded like every level-data length; a rotation is any angle.
          Error(file, path, key, CoordinatesProblem(vec));
        } else if (key == "position") {
          o->transform().SetLocalPosition(vec);
        } else if (key == "rotation") {
          o->transform().SetLocalRotation(FromEuler(vec));
        } else {
          o->transform().SetLocalScale(vec);
        }
      } else if (key == "components") {
        if (!v.is_array()) { Error(file, path, "components", "expected list, got " + TypeName(v)); continue; }
        for (const json& c : v) LoadComponent(c, file, *o, templateRoot, path);
      } else if (key == "children") {
        if (!v.is_array()) { Error(file, path, "children", "expected list, got " + TypeName(v)); continue; }
        for (const json& c : v) LoadObject(c, file, o, isTemplate, templateRoot, pathPrefix, depth + 1);
      } else {
        Error(file, path, key, "unknown key");
      }
    }
    return o;
  }

  // Only records what the file says. The template may not be loaded yet, and its references are
  // still open, so the copy waits for PlaceTemplates.
  void LoadPlacement(const json& j, const std::string& file, GameObject* parent, const std::string& path) {
    Placement p{"", "", parent, {}, {}, {}, {}, file, path};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      if (key == "template") {
        if (v.is_string()) p.templateName = v.get<std::string>();
        else Error(file, path, "template", "expected a template's name, got " + TypeName(v));
      } else if (key == "name") {
        if (v.is_string()) p.name = v.get<std::string>();  // checked by LoadObject
      } else if (key == "active") {
        if (v.is_boolean()) p.active = v.get<bool>();
        else Error(file, path, "active", "expected bool, got " + TypeName(v));
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 vec;
        // The conditional picks which of the three optionals receives the vector; a vector that
        // cannot be read leaves its optional empty.
        if (!ReadVec3(v, vec)) Error(file, path, key, "expected vector [x, y, z], got " + TypeName(v));
        else (key == "position" ? p.position : key == "rotation" ? p.rotation : p.scale) = vec;
      } else {
        Error(file, path, key,
              "an object placed from a template takes only name, position, rotation, scale and active");
      }
    }
    placements_.push_back(std::move(p));
  }

 public:
  // Finds every placement's template and counts the copies before any is made. A template of 5
  // objects placed 10 times counts 5 for itself, 10 while loading and 10 * 4 = 40 here, 55 in all.
  void CheckPlacements() {
    for (const Placement& p : placements_) {
      const GameObject* t = scene_->FindTemplate(p.templateName);
      if (!t) {
        Error(p.file, p.path, "template", "no template named " + Quoted(p.templateName));
      } else if (!CountObjects(TreeSize(*t) - 1, p.file, p.path)) {  // the placement itself was counted
        return;
      }
    }
  }

  // Copies the placed templates into the scene, once their references are resolved.
  void PlaceTemplates() {
    for (const Placement& p : placements_) {
      GameObject* t = scene_->FindTemplate(p.templateName);
      // The pose passed here is replaced by the local values set below.
      GameObject* o = t ? scene_->Instantiate(*t, t->transform().position(), t->transform().rotation(), p.parent)
                        : nullptr;
      if (!o) continue;
      if (!p.name.empty()) o->name = p.name;
      // Left out, the template's own placement holds, relative to the new parent.
      o->transform().SetLocalPosition(p.position.value_or(t->transform().localPosition()));
      // The file gives Euler angles while the template already holds a converted rotation, so
      // value_or cannot be used as it is for position and scale.
      o->transform().SetLocalRotation(p.rotation ? FromEuler(*p.rotation) : t->transform().localRotation());
      o->transform().SetLocalScale(p.scale.value_or(t->transform().localScale()));
      if (p.active) o->SetActive(*p.active);
    }
  }

 private:
  // Adds one component to the object and fills its fields. An unknown or unfit field is reported
  // and the others are still read.
  void LoadComponent(const json& j, const std::string& file, GameObject& o, GameObject* templateRoot,
                     const std::string& path) {
    if (TooManyErrors()) return;
    if (!j.is_object()) return Error(file, path, "components", "a component must be a JSON object, got " + TypeName(j));
    // Looked up ahead of the loop, because the other keys can be understood only through the type,
    // and "type" comes late in the alphabetical order.
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
      return Error(file, path, "components", "a component needs a \"type\" naming its component type");
    }
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) return Error(file, path, typeName, "unknown component type " + Quoted(typeName));
    if (!type->create) return Error(file, path, typeName, "component type " + Quoted(typeName) + " cannot be created");
    Component* c = o.AddComponent(*type);
    if (!c) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type") continue;
      const FieldInfo* f = type->FindField(it.key());
      const std::string label = typeName + "." + it.key();
      if (!f) {
        Error(file, path, label, "unknown field (" + typeName + " has no field " + Quoted(it.key()) + ")");
        continue;
      }
      LoadField(it.value(), file, o, *c, *f, templateRoot, path, label);
    }
  }

  static bool IsReference(FieldKind k) {
    return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef || k == FieldKind::TemplateRef;
  }

  // Takes one of two ways: a reference, or a list of them, has its shape checked and is queued in
  // pending_; anything else is converted and stored at once.
  void LoadField(const json& v, const std::string& file, GameObject& o, Component& c, const FieldInfo& f,
                 GameObject* templateRoot, const std::string& path, const std::string& label) {
    if (IsReference(f.kind) || (f.kind == FieldKind::List && IsReference(f.elementKind))) {
      const FieldKind k = f.kind == FieldKind::List ? f.elementKind : f.kind;
      if (f.kind == FieldKind::List && !v.is_array()) {
        return Error(file, path, label, "expected list of " + std::string(FieldKindName(k)) + ", got " + TypeName(v));
      }
      // Shapes are checked now; what they name is looked up once every object exists.
      const auto shapeOk = [&](const json& e) { return ReferenceShapeOk(e, k); };
      if (f.kind == FieldKind::List) {
        for (size_t i = 0; i < v.size(); ++i) {
          if (!shapeOk(v[i])) {
            Error(file, path, label + "[" + std::to_string(i) + "]", ShapeMessage(k, v[i]));
            // One element of the wrong shape drops the whole list, so ResolveOne can rely on the
            // shape of everything queued.
            return;
          }
        }
      } else if (!shapeOk(v)) {
        return Error(file, path, label, ShapeMessage(k, v));
      }
      pending_.push_back({&o, &c, &f, &v, templateRoot, file, path});
      return;
    }
    FieldValue value;
    // Doubles as the failure flag: while it is empty, the conversion has succeeded so far.
    std::string problem;
    if (f.kind == FieldKind::List) {
      if (!v.is_array()) {
        problem = "expected list of " + std::string(FieldKindName(f.elementKind)) + ", got " + TypeName(v);
      } else {
        FieldList list;
        list.reserve(v.size());
        for (size_t i = 0; i < v.size() && problem.empty(); ++i) {
          FieldValue e;
          // The loop ends at the first bad element, and its index is put in front: "[2]: expected
          // int, got string".
          if (!PlainValue(v[i], f.elementKind, e, problem)) problem = "[" + std::to_string(i) + "]: " + problem;
          list.push_back(std::move(e));
        }
        value = FieldValue(std::move(list));
      }
    } else {
      PlainValue(v, f.kind, value, problem);
    }
    if (problem.empty() && !f.set(f, c, value)) problem = "the value does not fit the field";
    if (!problem.empty()) Error(file, path, label, problem);
  }

  // Reads between minSize and maxSize numbers. Elements of `out` beyond the array's length keep
  // what the caller put there; after a failure `out` may be partly written.
  static bool ReadVec(const json& v, float* out, size_t minSize, size_t maxSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      const double d = v[i].get<double>();
      // Checked as a double first, because converting a value outside the float range, such as
      // 1e39, is undefined.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
      out[i] = float(d);
    }
    return true;
  }
  static bool ReadVec3(const json& v, Vec3& out) {
    float f[3] = {0, 0, 0};
    if (!ReadVec(v, f, 3, 3)) return false;
    out = Vec3(f[0], f[1], f[2]);
    return true;
  }

  // Converts a value that needs no lookup. A case that breaks out of the switch gets the common
  // "expected ..., got ..." message at the end; a case with something more exact to say sets
  // `problem` and returns itself.
  static bool PlainValue(const json& v, FieldKind kind, FieldValue& out, std::string& problem) {
    const std::string want = FieldKindName(kind);
    switch (kind) {
      case FieldKind::Bool:
        if (v.is_boolean()) { out = FieldValue(v.get<bool>()); return true; }
        break;
      case FieldKind::Int:
        // A number written as 1.0 is not an integer to the JSON library and is refused here,
        // whereas a Float field takes 1 as well as 1.0.
        if (v.is_number_integer()) {
          if (!JsonIsInt(v)) {  // 18446744073709551615 is out of range, not -1
            problem = "int " + v.dump() + " is out of range";
            return false;
          }
          out = FieldValue(v.get<int>());
          return true;
        }
        break;
      case FieldKind::Float:
        if (v.is_number()) {
          if (!JsonIsFloat(v)) {
            problem = "float " + v.dump() + " is out of range";
            return false;
          }
          out = FieldValue(v.get<float>());
          return true;
        }
        break;
      case FieldKind::String:
        if (v.is_string()) { out = FieldValue(v.get<std::string>()); return true; }
        break;
      case FieldKind::Vector: {
        Vec3 vec;
        if (ReadVec3(v, vec)) { out = FieldValue(vec); return true; }
        problem = "expected vector [x, y, z], got " + Brief(v);
        return false;
      }
      case FieldKind::Color: {
        // The last value is the alpha used when three numbers are given: [0.2, 0.4, 0.6] becomes
        // (0.2, 0.4, 0.6, 1).
        float f[4] = {0, 0, 0, 1};
        if (ReadVec(v, f, 3, 4)) { out = FieldValue(Vec4(f[0], f[1], f[2], f[3])); return true; }
        problem = "expected colour [r, g, b] or [r, g, b, a], got " + Brief(v);
        return false;
      }
      case FieldKind::List:
        problem = "lists of lists are not level data";
        return false;
      default:
        break;
    }
    problem = "expected " + want + ", got " + TypeName(v);
    return false;
  }

  // ResolveOne reads strings and members without testing them again, so whatever passes here must
  // be readable there.
  static bool ReferenceShapeOk(const json& v, FieldKind k) {
    if (v.is_null() || v.is_string()) return true;
    if (k == FieldKind::ComponentRef && v.is_object()) {
      auto o = v.find("object");
      auto c = v.find("component");
      // Size 2 with both keys present rules out any further key.
      return v.size() == 2 && o != v.end() && o->is_string() && c != v.end() && c->is_string();
    }
    return false;
  }
  static std::string ShapeMessage(FieldKind k, const json& v) {
    switch (k) {
      case FieldKind::ObjectRef: return "expected object path or null, got " + TypeName(v);
      case FieldKind::TemplateRef: return "expected template name or null, got " + TypeName(v);
      default:
        return "expected object path, {\"object\": path, \"component\": type} or null, got " + TypeName(v);
    }
  }

  // An object path inside the referring object's own template first, then in the scene.
  GameObject* FindObject(const PendingRef& r, const std::string& path) const {
    if (r.templateRoot) {
      const size_t slash = path.find('/');
      // Without a slash the whole path is compared, so "Crate" names the template's root itself.
      if (path.substr(0, slash) == r.templateRoot->name) {
        GameObject* cur = r.templateRoot;
        std::string_view rest = slash == std::string::npos ? std::string_view{} : std::string_view(path).substr(slash + 1);
        // Goes down one name at a time: for "Crate/Lid/Hinge" it looks for Lid below the root,
        // then for Hinge below Lid. A name not found makes `cur` null, and the path is then tried
        // in the scene.
        while (cur && !rest.empty()) {
          const size_t next = rest.find('/');
          cur = cur->FindChild(rest.substr(0, next));
          rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (cur) return cur;
      }
    }
    return path.empty() ? nullptr : scene_->FindByPath(path);
  }

  // Turns one JSON reference into a field value. `index` is empty for a single reference and "[i]"
  // for a list element, so the message points at the element.
  FieldValue ResolveOne(const PendingRef& r, const json& v, FieldKind k, const std::string& index) {
    const std::string label = FieldLabel(*r.component, *r.field) + index;
    // Null is a valid reference to nothing, but it must still carry the type that belongs to the
    // field's kind.
    if (v.is_null()) {
      if (k == FieldKind::ComponentRef) return FieldValue(AnyComponentRef{});
      if (k == FieldKind::TemplateRef) return FieldValue(TemplateRef{});
      return FieldValue(ObjectHandle{});
    }
    if (k == FieldKind::TemplateRef) {
      const std::string name = v.get<std::string>();
      GameObject* t = scene_->FindTemplate(name);
      if (!t) Error(r.file, r.objectPath, label, "no template named " + Quoted(name));
      return FieldValue(TemplateRef(t));
    }
    const std::string objectPath = v.is_string() ? v.get<std::string>() : v.at("object").get<std::string>();
    GameObject* target = FindObject(r, objectPath);
    if (!target) {
      Error(r.file, r.objectPath, label, "no object at path " + Quoted(objectPath));
      return {};
    }
    if (k == FieldKind::ObjectRef) return FieldValue(ObjectHandle(target));
    // A plain path takes the component type declared by the field; the object form names its own,
    // which replaces it below.
    const ComponentType* type = r.field->referencedType;
    if (v.is_object()) {
      const std::string typeName = v.at("component").get<std::string>();
      type = ComponentRegistry::Find(typeName);
      if (!type) {
        Error(r.file, r.objectPath, label, "unknown component type " + Quoted(typeName));
        return {};
      }
    }
    // The type is still null if a plain path was given for a field that declares no component
    // type; that is reported like a missing component.
    Component* c = type ? target->GetComponent(*type) : nullptr;
    if (!c) {
      Error(r.file, r.objectPath, label,
            Quoted(objectPath) + " has no " + (type ? type->name : std::string("component of the field's type")));
      return {};
    }
    return FieldValue(AnyComponentRef{ObjectHandle(target), c});
  }

  // Both references belong to the caller and must outlive the loader.
  const LoadOptions& options_;
  std::vector<LoadError>& errors_;
  std::unique_ptr<Scene> scene_;
  std::vector<PendingRef> pending_;
  std::vector<Placement> placements_;
  size_t objectCount_ = 0;  // objects, template parts and placed copies so far
  std::vector<Loaded> loaded_;
  std::unordered_map<const GameObject*, std::string> loadedPath_;
  // Names as written in the "include" lists, not full paths.
  std::set<std::string> included_;
  // Held by pointer because a nested include adds to this vector while LoadRoot is still reading
  // an earlier document, which must not move.
  std::vector<std::unique_ptr<json>> documents_;  // included files
};

}  // namespace

LoadResult LoadSceneText(std::string_view text, const std::string& fileLabel, const LoadOptions& options) {
  LoadResult result;
  Loader loader(options, result.errors);
  // For "levels/attic.json" the name is "attic", unless the options give one. A "name" in the file
  // replaces it later if the options were silent.
  const std::string name = options.sceneName.empty() ? fs::path(fileLabel).stem().string() : options.sceneName;
  loader.NewScene(name.empty() ? std::string("Untitled") : name);
  // Queued references point into this document, so it has to live here, beyond LoadRoot.
  json root;
  if (!loader.Parse(text, fileLabel, root)) return result;
  loader.LoadRoot(root, fileLabel, false, 0);
  // Runs even after errors, as does CheckPlacements, so that one load reports as many problems as
  // it can.
  loader.ResolveReferences();
  loader.CheckPlacements();
  // Validators may expect complete components, so they are skipped once anything has failed.
  if (result.errors.empty()) loader.RunValidators();
  // Comes after the validators, so the copies are taken from templates that have passed them.
  if (result.errors.empty()) loader.PlaceTemplates();
  if (result.errors.empty()) result.scene = loader.TakeScene();
  return result;
}

LoadResult LoadSceneFile(const std::string& path, const LoadOptions& options) {
  std::string text;
  // A file that cannot be read, or is over the size limit, gives a result with one problem and no
  // scene.
  if (const Status read = ReadFileLimited(path, kMaxSceneFileBytes, text); !read.ok()) {
    LoadResult result;
    result.Fail(path, "", "", "cannot read the scene file: it " + read.firstMessage());
    return result;
  }
  return LoadSceneText(text, path, options);
}

}  // namespace engine
