/*
 * Gives each field kind a readable word, as a string literal the caller must not free.
 */
#include "engine/core/field_value.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector: return "vector";
    case FieldKind::Color: return "colour";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::TemplateRef: return "template reference";
    case FieldKind::List: return "list";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn about an
  // unhandled kind.
  return "?";
}

}  // namespace engine
