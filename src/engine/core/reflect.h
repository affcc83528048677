/*
 * Records how to read, write, copy and call the members of a component type T by name, through the
 * Component base. A Reflect chain edits the ComponentType that TypeOf<T>() returns: Field,
 * Operation and Routine deduce the member's type, keep its member pointer in a type-erased
 * accessor and add a lambda that casts both back. FieldTraits decides, per member type, which kind
 * is reported, which values Set takes and how Copy treats references. The chain object holds only
 * a reference to the type, so the entries outlive it.
 */
#pragma once
// Macro-free registration of a component type's public fields, operations and routines:
//
//   Reflect<Mine>("Mine")
//       .Field("fuse", &Mine::fuse)
//       .Operation("Detonate", &Mine::Detonate);
//
// Operations take nothing or one int, float, string or bool. Routines are `bool Step()`
// members that run once per rendered frame until they return false.
//
// Level-data limits of a type are checked by the loader through validators:
//
//   Reflect<Mine>("Mine").Validate([](const Mine& m, ValidationContext& ctx) {
//     if (!m.explosion) ctx.Error("explosion", "a mine needs an explosion template");
//   });
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace engine {

// Validators are written against the level-data checker (engine/data/validation.h).
class ValidationContext;

// Declared but not defined, so registering a field of a type without a specialisation below fails
// to compile.
template <class M>
struct FieldTraits;

// Shared behaviour for value-like members. A specialisation adds its `kind` and may hide Set or
// Copy with its own version, which works because callers name FieldTraits<M> directly.
template <class M>
struct PlainFieldTraits {
  static FieldValue Get(const M& v) { return FieldValue(v); }
  // Takes only a value that holds exactly an M; otherwise returns false and leaves `dst` as it
  // was.
  static bool Set(M& dst, const FieldValue& v) {
    if (auto p = v.as<M>()) { dst = *p; return true; }
    return false;
  }
  static void Copy(M& dst, const M& src, const RefRemap&) { dst = src; }
};

template <> struct FieldTraits<bool> : PlainFieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
};
template <> struct FieldTraits<int> : PlainFieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
};
template <> struct FieldTraits<float> : PlainFieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool Set(float& dst, const FieldValue& v) {
    if (auto p = v.as<float>()) { dst = *p; return true; }
    // A whole number is accepted for a float field, so 3 is stored as 3.0f. The reverse does not
    // hold: an int field refuses a float.
    if (auto p = v.as<int>()) { dst = float(*p); return true; }
    return false;
  }
};
template <> struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
};
template <> struct FieldTraits<Vec3> : PlainFieldTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vector;
};
template <> struct FieldTraits<Vec4> : PlainFieldTraits<Vec4> {
  static constexpr FieldKind kind = FieldKind::Color;
};
template <> struct FieldTraits<ObjectHandle> : PlainFieldTraits<ObjectHandle> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static void Copy(ObjectHandle& dst, const ObjectHandle& src, const RefRemap& remap) {
    // When remap yields an object, the copy points at that one; when it yields null, or there is
    // no remap, the copy keeps the source's target.
    GameObject* mapped = remap ? remap(src.Get()) : nullptr;
    dst = mapped ? ObjectHandle(mapped) : src;
  }
};
template <> struct FieldTraits<TemplateRef> : PlainFieldTraits<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::TemplateRef;
  static void Copy(TemplateRef& dst, const TemplateRef& src, const RefRemap& remap) {
    GameObject* mapped = remap ? remap(src.Get()) : nullptr;
    dst = mapped ? TemplateRef(mapped) : src;
  }
};

// Finds, on `mapped`, the component standing at the index `original` has on its own object.
Component* MapComponent(const Component* original, GameObject* mapped);

template <class C>
struct FieldTraits<ComponentHandle<C>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static FieldValue Get(const ComponentHandle<C>& v) {
    // Both parts read as null once the object is gone, so a stale raw pointer is not passed on.
    return FieldValue(AnyComponentRef{ObjectHandle(v.object()), v.Get()});
  }
  // An empty value or a reference to a component that no longer resolves clears the handle and
  // counts as success. A value of another kind, or a component that is not a C, returns false and
  // leaves `dst` unchanged.
  static bool Set(ComponentHandle<C>& dst, const FieldValue& v) {
    if (v.empty()) { dst.Reset(); return true; }
    auto p = v.as<AnyComponentRef>();
    if (!p) return false;
    Component* c = p->Get();
    if (!c) { dst.Reset(); return true; }
    // This check is what makes the static_cast below valid.
    if (!c->type().IsA(TypeOf<C>())) return false;
    dst = ComponentHandle<C>(static_cast<C*>(c));
    return true;
  }
  static void Copy(ComponentHandle<C>& dst, const ComponentHandle<C>& src, const RefRemap& remap) {
    GameObject* mapped = remap ? remap(src.object()) : nullptr;
    if (!mapped) { dst = src; return; }
    // The component is found by its index, not its type, so the mapped object must have the same
    // component types in the same order for this cast to hold.
    dst = ComponentHandle<C>(static_cast<C*>(MapComponent(src.Get(), mapped)));
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  // Only the direct element's kind is kept here; the element's own traits do the converting and
  // copying.
  static constexpr FieldKind elementKind = FieldTraits<E>::kind;
  static FieldValue Get(const std::vector<E>& v) {
    FieldList list;
    list.reserve(v.size());
    for (const auto& e : v) list.push_back(FieldTraits<E>::Get(e));
    return FieldValue(std::move(list));
  }
  static bool Set(std::vector<E>& dst, const FieldValue& v) {
    auto p = v.as<FieldList>();
    if (!p) return false;
    // Filled on the side and moved in at the end, so one bad element leaves the whole list
    // untouched: if the second of three fails, `dst` still holds its old elements.
    std::vector<E> out(p->size());
    for (size_t i = 0; i < p->size(); ++i) {
      if (!FieldTraits<E>::Set(out[i], (*p)[i])) return false;
    }
    dst = std::move(out);
    return true;
  }
  static void Copy(std::vector<E>& dst, const std::vector<E>& src, const RefRemap& remap) {
    dst.resize(src.size());
    // Goes element by element rather than assigning the vector, so that references inside the list
    // are remapped too.
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i], remap);
  }
};

template <class T>
class Reflect {
 public:
  explicit Reflect(std::string_view name) : type_(TypeOf<T>()) {
    type_.name = std::string(name);
    // Fields and operations are replaced by name when a type registers again; validators
    // have no name, so a new registration starts their list afresh.
    type_.validators.clear();
    ComponentRegistry::Register(type_);
  }

  // C is deduced apart from T because a pointer to an inherited member has the base class in its
  // type: &T::x is an M Base::* when Base declares x.
  template <class M, class C>
  Reflect& Field(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base");
    using Traits = FieldTraits<M>;
    using Ptr = M C::*;
    FieldInfo f;
    f.name = std::string(name);
    f.kind = Traits::kind;
    if constexpr (Traits::kind == FieldKind::List) f.elementKind = Traits::elementKind;
    // The lambdas below capture nothing and fetch the member pointer from the info they are given.
    // Their cast must name exactly the type stored here, as the accessor no longer knows it.
    f.accessor = std::make_shared<Ptr>(member);
    f.get = [](const FieldInfo& fi, const Component& c) {
      // The downcast is unchecked: callers must pass a component that really is a T.
      return Traits::Get(static_cast<const T&>(c).*(*static_cast<Ptr*>(fi.accessor.get())));
    };
    f.set = [](const FieldInfo& fi, Component& c, const FieldValue& v) {
      return Traits::Set(static_cast<T&>(c).*(*static_cast<Ptr*>(fi.accessor.get())), v);
    };
    f.copy = [](const FieldInfo& fi, Component& dst, const Component& src, const RefRemap& remap) {
      const Ptr p = *static_cast<Ptr*>(fi.accessor.get());
      Traits::Copy(static_cast<T&>(dst).*p, static_cast<const T&>(src).*p, remap);
    };
    SetReferencedType<M>(f);
    Replace(type_.fields, std::move(f));
    return *this;
  }

  // Chosen for members without parameters; the value handed to invoke is ignored.
  template <class C>
  Reflect& Operation(std::string_view name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    using Ptr = void (C::*)();
    OperationInfo op;
    op.name = std::string(name);
    op.arg = ArgKind::None;
    op.accessor = std::make_shared<Ptr>(fn);
    op.invoke = [](const OperationInfo& o, Component& c, const FieldValue&) {
      (static_cast<T&>(c).*(*static_cast<Ptr*>(o.accessor.get())))();
    };
    Replace(type_.operations, std::move(op));
    return *this;
  }

  template <class C, class A>
  Reflect& Operation(std::string_view name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    using Ptr = void (C::*)(A);
    OperationInfo op;
    op.name = std::string(name);
    // Arg has const and reference stripped, so a `const std::string&` parameter registers as
    // String. The last branch depends on Arg, so it stops the build only for an unsupported type.
    if constexpr (std::is_same_v<Arg, int>) op.arg = ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>) op.arg = ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, bool>) op.arg = ArgKind::Bool;
    else if constexpr (std::is_same_v<Arg, std::string>) op.arg = ArgKind::String;
    else static_assert(sizeof(Arg) == 0, "operations take int, float, string or bool");
    op.accessor = std::make_shared<Ptr>(fn);
    op.invoke = [](const OperationInfo& o, Component& c, const FieldValue& v) {
      (static_cast<T&>(c).*(*static_cast<Ptr*>(o.accessor.get())))(ConvertArg<Arg>(v));
    };
    // Operations are matched by name alone, so registering a second overload under the same name
    // replaces the first.
    Replace(type_.operations, std::move(op));
    return *this;
  }

  template <class C>
  Reflect& Routine(std::string_view name, bool (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    using Ptr = bool (C::*)();
    RoutineInfo r;
    r.name = std::string(name);
    r.accessor = std::make_shared<Ptr>(fn);
    r.step = [](const RoutineInfo& ri, Component& c) {
      // Passes the member's result through, since it tells the caller whether to keep stepping.
      return (static_cast<T&>(c).*(*static_cast<Ptr*>(ri.accessor.get())))();
    };
    Replace(type_.routines, std::move(r));
    return *this;
  }

  // Adds a check of the type's level-data limits, run by the loader on every loaded instance
  // (scene objects and templates) once references are resolved. `fn` is any callable taking
  // (const T&, ValidationContext&); every error it reports keeps the scene from starting.
  template <class Fn>
  Reflect& Validate(Fn fn) {
    // Validators are appended, so several Validate calls on one chain all stay. The lambda is not
    // mutable, so `fn` must be callable as const.
    type_.validators.push_back([fn = std::move(fn)](const Component& c, ValidationContext& ctx) {
      fn(static_cast<const T&>(c), ctx);
    });
    return *this;
  }

  ComponentType& type() { return type_; }

 private:
  // Overwrites an entry of the same name in place, keeping its position, and appends a new name at
  // the end. Entries a later registration does not mention stay in the list.
  template <class Info>
  static void Replace(std::vector<Info>& list, Info info) {
    for (auto& existing : list) {
      if (existing.name == info.name) { existing = std::move(info); return; }
    }
    list.push_back(std::move(info));
  }

  template <class M>
  static void SetReferencedType(FieldInfo& f) {
    // Looks through a list to its element type. std::string and the glm vectors have a value_type
    // too, so the inner test is needed to leave them without a referenced type.
    if constexpr (requires { typename M::value_type; }) {
      using E = typename M::value_type;
      if constexpr (IsComponentHandle<E>::value) f.referencedType = &TypeOf<typename IsComponentHandle<E>::type>();
    }
    if constexpr (IsComponentHandle<M>::value) f.referencedType = &TypeOf<typename IsComponentHandle<M>::type>();
  }

  template <class X> struct IsComponentHandle : std::false_type {};
  template <class C> struct IsComponentHandle<ComponentHandle<C>> : std::true_type { using type = C; };

  // Tries the exact type first, then converts from int, float or bool: a float 2.9 given to an int
  // operation arrives as 2, and an int 3 given to a bool one as true. Values that fit nothing
  // become zero or false; a string operation takes only strings and otherwise gets an empty one.
  template <class Arg>
  static Arg ConvertArg(const FieldValue& v) {
    if constexpr (std::is_same_v<Arg, std::string>) {
      if (auto p = v.as<std::string>()) return *p;
      return {};
    } else {
      if (auto p = v.as<Arg>()) return *p;
      if (auto p = v.as<int>()) return static_cast<Arg>(*p);
      if (auto p = v.as<float>()) return static_cast<Arg>(*p);
      if (auto p = v.as<bool>()) return static_cast<Arg>(*p);
      return Arg{};
    }
  }

  ComponentType& type_;
};

}  // namespace engine
