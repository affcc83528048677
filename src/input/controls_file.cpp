/*
 * Converts between the text of a controls file and a binding table. Reading splits a line at "="
 * and then at ",", parses the two numeric fields and replaces the action's record; a line that
 * fails at any stage leaves the table untouched. Writing runs the other way, joining the same four
 * fields in the same order, so a change to the format has to be made on both sides.
 */
#include "input/controls_file.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/float_text.h"
#include "engine/core/log.h"

namespace yf {

namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

// Text made only of blanks gives an empty view, which both number parsers refuse.
std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// Splits at every `separator`; empty parts count ("a,,b" has three parts).
std::vector<std::string_view> SplitAll(std::string_view s, char separator) {
  // The parts are views into `s`, so the text must outlive them.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest is added even when empty, so "331,,False,1" gives four parts and an empty line
      // gives one.
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// from_chars takes a leading "-" but not a "+"; a "+" may stand alone before the digits.
std::string_view StripPlus(std::string_view s, bool& ok) {
  ok = true;
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    // Without this test "+-5" would lose its plus and be read as -5.
    ok = !s.empty() && s[0] != '-' && s[0] != '+';
  }
  return s;
}

// A decimal integer with optional sign and surrounding blanks.
std::optional<int32_t> ParseKeyCode(std::string_view field) {
  bool ok = false;
  const std::string_view s = StripPlus(TrimBlanks(field), ok);
  if (!ok || s.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole field must be used up: "12a" and "7.5" stop early and are refused, and 3000000000
  // fails as out of range for 32 bits.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// A decimal number with "." as separator, sign, exponent and surrounding blanks; the reader
// ignores the locale. Infinities and NaN are refused: they would poison every axis reading.
std::optional<float> ParseScaler(std::string_view field) {
  bool ok = false;
  const std::string_view s = StripPlus(TrimBlanks(field), ok);
  if (!ok || s.empty()) return std::nullopt;
  float value = 0;
  if (!engine::ParseFloatText(s, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

void WarnNotANumber(std::string_view source, size_t lineNumber, std::string_view what,
                    std::string_view field) {
  std::string message = "Controls file ";
  message += source;
  message += ", line " + std::to_string(lineNumber) + ": ";
  message += what;
  message += " \"";
  message += field;
  message += "\" is not a number; line skipped";
  engine::Log::Warning(message);
}

}  // namespace

void ReadControlsLines(const std::vector<std::string>& lines, BindingTable& table,
                       std::string_view source) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto halves = SplitAll(lines[i], '=');
    if (halves.size() != 2) continue;
    const ButtonInfo* current = table.Find(halves[0]);
    if (!current) continue;
    const auto fields = SplitAll(halves[1], ',');
    if (fields.size() != 4) continue;

    // Both numbers are parsed before the table is touched, so a bad scaler cannot leave a record
    // half replaced.
    const auto keyCode = ParseKeyCode(fields[0]);
    if (!keyCode) {
      // The index starts at 0, while the warning counts lines from 1.
      WarnNotANumber(source, i + 1, "key code", fields[0]);
      continue;
    }
    const auto scaler = ParseScaler(fields[3]);
    if (!scaler) {
      WarnNotANumber(source, i + 1, "scaler", fields[3]);
      continue;
    }
    // Looks for "True" anywhere in the field, so blanks around it do no harm; the case must match,
    // and "true" reads as not inverted.
    const bool invert = fields[2].find("True") != std::string_view::npos;
    // The kind comes from the table because the line does not carry it. If an action appears
    // twice, the later line wins.
    table.Replace(halves[0], ButtonInfo(current->type(), *keyCode, std::string(fields[1]), invert,
                                        *scaler));
  }
}

std::string FormatScaler(float scaler) {
  return engine::FloatText(scaler, 7);
}

// An empty axis name still gets its commas, as in "Fire=331,,False,1", because the reader insists
// on four fields.
std::string ControlsLine(std::string_view action, const ButtonInfo& info) {
  std::string line(action);
  line += '=';
  line += std::to_string(info.buttonKeyCode);
  line += ',';
  line += info.joystickAxis;
  line += ',';
  line += info.invertAxis ? "True" : "False";
  line += ',';
  line += FormatScaler(info.scaler);
  return line;
}

std::string ControlsFileText(const BindingTable& table) {
  std::string text;
  for (const auto& e : table.entries()) {
    text += ControlsLine(e.action, e.info);
    text += '\n';
  }
  return text;
}

}  // namespace yf
