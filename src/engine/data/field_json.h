#pragma once
// Field values as JSON, for state dumps and calls by name from scripts. References read as
// object paths (templates by name), so a dump never shows an address.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component_type.h"
#include "engine/core/field_value.h"

namespace engine {

// A float as the shortest decimal that reads back as the same float (0.1f dumps as 0.1).
nlohmann::json FloatJson(float value);
nlohmann::json FieldToJson(const FieldValue& value);
// Every registered field of `c`, by name.
nlohmann::json ComponentFieldsJson(const Component& c);

// A value as short text for a message: its JSON, cut at `maxChars`; a value nested deeper than
// 32 levels is not printed at all (printing recurses, and input files may nest without end).
std::string JsonBrief(const nlohmann::json& value, size_t maxChars = 200);

// The JSON text of `value` (indented by `indent` spaces, -1: one line). Strings that are not
// UTF-8 are written with U+FFFD in place of the bad bytes, so writing never fails.
std::string JsonText(const nlohmann::json& value, int indent = -1);

// The argument of an operation call from JSON (null or absent: none). False, with a reason,
// when the value does not fit `kind`.
bool ArgFromJson(const nlohmann::json& value, ArgKind kind, FieldValue& out, std::string& problem);

}  // namespace engine
