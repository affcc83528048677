/*
 * Turns a JSON scenario into a headless run and a list of what did not hold in it. ParseScenario
 * fills a Scenario and gathers shape errors before anything runs; RunScenario then prepares a data
 * directory, calls RunHeadless and has CheckExpectations judge the load errors, the dump and the
 * trace. Each kind of expectation has a shape check, used while parsing and again before
 * evaluation, so the code that evaluates it can read values without testing their types. The
 * single-expectation checks answer with a text, where empty means no complaint, while the parsers
 * append to `errors` and return false.
 */
#include "app/scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/data/field_json.h"
#include "engine/data/json_read.h"


namespace yf {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Largest difference at which two numbers still count as equal: 0.50005 equals 0.5, 0.501 does
// not. A dump expectation may replace it with "tolerance"; trace matching uses it as it stands.
constexpr double kDefaultTolerance = 1e-4;

// The comparisons an expectation may make.
const std::set<std::string>& Comparisons() {
  // DumpExpectationProblem accepts these names and Compare acts on them, so the two must change
  // together. A name added here without a branch in Compare would land in its numeric branch and
  // pass for any two numbers.
  static const std::set<std::string> c = {"exists", "equals", "notEquals", "lessThan", "greaterThan",
                                          "atLeast", "atMost", "contains", "notContains"};
  return c;
}

std::string Show(const json& v) { return engine::JsonBrief(v); }

// Compares by value at any depth, with `tol` applied to each pair of numbers inside arrays and
// objects. Integers are compared as doubles, so 3 equals 3.0, while values of different kinds,
// such as true and 1, fall through to the last line and differ.
bool Equal(const json& a, const json& b, double tol) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tol;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!Equal(a[i], b[i], tol)) return false;
    }
    return true;
  }
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    // Keys are unique within an object, so with equal sizes it is enough to find each key of `a`
    // in `b`.
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !Equal(it.value(), *other, tol)) return false;
    }
    return true;
  }
  return a == b;
}

// What "contains" means depends on the haystack: part of a text, an element of a list, or a key of
// an object. A text needle also matches inside a list's text elements, so ["low health"] contains
// "low".
bool Contains(const json& haystack, const json& needle, double tol) {
  if (haystack.is_string() && needle.is_string()) {
    return haystack.get<std::string>().find(needle.get<std::string>()) != std::string::npos;
  }
  if (haystack.is_array()) {
    for (const auto& e : haystack) {
      if (Equal(e, needle, tol) || (e.is_string() && Contains(e, needle, tol))) return true;
      // Lists of records that carry a "message" can be searched by their text, without spelling
      // out the whole record.
      if (e.is_object() && e.contains("message") && Contains(e["message"], needle, tol)) return true;
    }
    return false;
  }
  // For an object only the key is looked for; its value plays no part.
  if (haystack.is_object() && needle.is_string()) return haystack.contains(needle.get<std::string>());
  return false;
}

// The dump value an expectation names, and a description of where it is.
bool Locate(const json& e, const json& dump, json& value, std::string& where, std::string& problem) {
  // Returning false with `problem` empty means that the target is not in the dump, which "exists":
  // false may well want. A filled `problem` means that the expectation itself is faulty.
  if (auto p = e.find("pointer"); p != e.end()) {
    where = p->get<std::string>();
    try {
      const json::json_pointer ptr(where);
      // Asked first because at() throws on a missing path, and the catch below would then report a
      // well-formed pointer as malformed.
      if (!dump.contains(ptr)) return false;
      value = dump.at(ptr);
      return true;
    } catch (const json::exception&) {
      problem = "\"pointer\" " + Show(*p) + " is not a JSON pointer";
      return false;
    }
  }
  if (auto t = e.find("countTag"); t != e.end()) {
    where = "objects tagged " + Show(*t);
    // The count is a value even when it is 0, so the target is always found and "equals": 0 can
    // state that no object has the tag.
    long n = 0;
    for (const auto& [path, o] : dump["objects"].items()) n += o.value("tag", "") == t->get<std::string>();
    value = n;
    return true;
  }
  if (e.contains("warnings")) {
    where = "warnings";
    // Reduced to a list of message texts, so that "contains" can match a part of one warning.
    value = json::array();
    for (const auto& w : dump["warnings"]) value.push_back(w["message"]);
    return true;
  }
  const std::string path = e["object"].get<std::string>();
  where = path;
  auto o = dump["objects"].find(path);
  if (o == dump["objects"].end()) return false;
  value = *o;
  if (auto f = e.find("field"); f != e.end()) {
    const std::string field = f->get<std::string>();
    where += " " + field;
    // Only the first dot separates component and field: "A.b.c" looks for "b.c" in component "A".
    // Without a dot the name is looked up directly in the object's own entry.
    const size_t dot = field.find('.');
    const json* v = nullptr;
    if (dot == std::string::npos) {
      if (value.contains(field)) v = &value[field];
    } else {
      const json& comps = value["components"];
      const std::string comp = field.substr(0, dot), name = field.substr(dot + 1);
      if (comps.contains(comp) && comps[comp].contains(name)) v = &comps[comp][name];
    }
    if (!v) return false;
    // `v` points into `value`, so the picked part is copied out before `value`, which owns it, is
    // replaced.
    json picked = *v;
    value = std::move(picked);
  }
  if (auto i = e.find("index"); i != e.end()) {
    const unsigned long long index = i->get<unsigned long long>();  // checked: 0 or more
    where += "[" + std::to_string(index) + "]";
    // An index past the end counts as not found rather than as an error: for a list of two, index
    // 2 with "exists": false holds.
    if (!value.is_array() || index >= value.size()) return false;
    json picked = value[size_t(index)];
    value = std::move(picked);
  }
  return true;
}

// Returns the first comparison that fails, or an empty text when all hold. Several comparisons in
// one expectation must all be true, so "atLeast": 1 with "atMost": 3 describes a range.
std::string Compare(const json& e, bool found, const json& value, const std::string& where) {
  const double tol = e.value("tolerance", kDefaultTolerance);
  // Existence is settled before the other comparisons, since they need a value. When "exists":
  // false holds there is nothing left to compare, and any other comparison in the expectation is
  // not looked at.
  if (auto x = e.find("exists"); x != e.end()) {
    if (found != x->get<bool>()) return where + (found ? " exists" : " does not exist");
    if (!found) return "";
  }
  if (!found) return where + " does not exist";
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& op = it.key();
    const json& want = it.value();
    // The loop also meets keys such as "object" and "tolerance", which are not comparisons.
    if (op == "exists" || !Comparisons().count(op)) continue;
    bool ok = true;
    if (op == "equals") ok = Equal(value, want, tol);
    else if (op == "notEquals") ok = !Equal(value, want, tol);
    else if (op == "contains") ok = Contains(value, want, tol);
    else if (op == "notContains") ok = !Contains(value, want, tol);
    else {
      if (!value.is_number() || !want.is_number()) return where + " is " + Show(value) + ", not a number to compare";
      // The tolerance widens only the inclusive limits: with 1e-4, "atLeast": 3 accepts 2.99995,
      // whereas "lessThan": 3 refuses 3 and accepts 2.99995.
      const double a = value.get<double>(), b = want.get<double>();
      if (op == "lessThan") ok = a < b;
      else if (op == "greaterThan") ok = a > b;
      else if (op == "atLeast") ok = a >= b - tol;
      else if (op == "atMost") ok = a <= b + tol;
    }
    if (!ok) return where + " is " + Show(value) + "; expected " + op + " " + Show(want);
  }
  return "";
}

bool ParseJsonFileText(std::string_view text, const std::string& path, json& out, std::string& problem) {
  const engine::Status read = engine::ParseJsonText(text, out, path);
  // A discarded `out` means the text did not parse at all. A failed status with a usable `out` is
  // a different complaint and gets its own message below.
  if (out.is_discarded()) {
    problem = "'" + path + "' is not valid JSON: " + read.firstMessage();
    return false;
  }
  if (!read.ok()) {  // a key given twice: which of the two was meant cannot be known
    problem = "'" + path + "': " + read.firstMessage();
    return false;
  }
  return true;
}

// Trace fields that are conditions of the expectation, not fields of the event.
const std::set<std::string>& TraceConditions() {
  // CheckTraceExpectation compares every key outside this set, except "note", with the event's
  // field of that name. A new condition must therefore be listed here, or no event would match
  // unless it had such a field.
  static const std::set<std::string> c = {"occurs", "count", "atLeast", "atMost", "after", "before", "messageContains"};
  return c;
}

}  // namespace

namespace {

// A path that stays inside the folder it is taken from.
bool InScenarioFolder(const std::string& path) {
  const fs::path p(path);
  // A root name is tested separately because on Windows "C:x" has one without being absolute. A
  // NUL is refused because file calls that take C strings would end the name there, and so open
  // another path than the one checked.
  if (p.is_absolute() || p.has_root_name() || path.find('\0') != std::string::npos) return false;
  // Whole path parts are compared, so "a..b.json" passes and "levels/../x.json" does not.
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// The parser stores numbers of 0 or more as unsigned, but JSON built in code from an int is
// signed, so both forms are accepted. 3.0 is a float and is refused.
bool IsCount(const json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0); }

}  // namespace

// Returns what is wrong with the shape of a dump expectation, or an empty text. Locate and Compare
// convert values without testing them and depend on the types checked here.
std::string DumpExpectationProblem(const json& e) {
  if (!e.is_object()) return "an expectation must be a JSON object: " + Show(e);
  const int targets = int(e.contains("pointer")) + int(e.contains("object")) + int(e.contains("countTag")) +
                      int(e.contains("warnings"));
  // Locate takes the first target it finds, so a second one would be silently ignored.
  if (targets != 1) return "an expectation names one of \"object\", \"pointer\", \"countTag\", \"warnings\": " + Show(e);
  bool anyComparison = false;
  // Compare skips keys it does not know, so a misspelt "lesThan" beside a valid comparison has to
  // be caught here.
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    if (Comparisons().count(k)) anyComparison = true;
    else if (k != "pointer" && k != "object" && k != "countTag" && k != "warnings" && k != "field" && k != "index" &&
             k != "tolerance" && k != "note") {
      return "unknown key \"" + k + "\" in expectation " + Show(e);
    }
  }
  if (!anyComparison) return "an expectation needs a comparison (equals, contains, exists, ...): " + Show(e);
  // Each key has its one type; a value of another is a mistake in the file, never a silent pass.
  const auto wrong = [&](const char* key, bool good) { return e.contains(key) && !good; };
  // The arguments of `wrong` are evaluated before it looks for the key, so each must cope with a
  // missing one. Reading an absent key of a const object with [] is undefined, hence the
  // contains() first.
  const auto is = [&](const char* key, bool (json::*test)() const noexcept) {
    return e.contains(key) && (e[key].*test)();
  };
  // "equals", "notEquals", "contains" and "notContains" are not listed because they take any JSON
  // value.
  if (wrong("object", is("object", &json::is_string)) || wrong("field", is("field", &json::is_string)) ||
      wrong("pointer", is("pointer", &json::is_string)) || wrong("countTag", is("countTag", &json::is_string)) ||
      wrong("warnings", e.contains("warnings") && e["warnings"] == true) ||
      wrong("index", e.contains("index") && IsCount(e["index"])) ||
      wrong("tolerance", is("tolerance", &json::is_number) && e["tolerance"].get<double>() >= 0) ||
      wrong("exists", is("exists", &json::is_boolean)) || wrong("note", is("note", &json::is_string)) ||
      wrong("lessThan", is("lessThan", &json::is_number)) || wrong("greaterThan", is("greaterThan", &json::is_number)) ||
      wrong("atLeast", is("atLeast", &json::is_number)) || wrong("atMost", is("atMost", &json::is_number))) {
    return "badly formed expectation " + Show(e) +
           " (object, field, pointer, countTag: texts; warnings: true; index: a whole number, 0 or more;"
           " tolerance: a number, 0 or more; exists: true or false; lessThan, greaterThan, atLeast, atMost: numbers)";
  }
  // Locate reads "field" and "index" only on its "object" path; with another target they would
  // have no effect.
  if (e.contains("field") && !e.contains("object")) return "\"field\" goes with \"object\": " + Show(e);
  if (e.contains("index") && !e.contains("object")) return "\"index\" goes with \"object\": " + Show(e);
  if (auto p = e.find("pointer"); p != e.end()) {
    // Built only to see whether it throws, as it does for "a/b", which lacks the leading slash.
    try {
      (void)json::json_pointer(p->get<std::string>());
    } catch (const json::exception&) {
      return "\"pointer\" " + Show(*p) + " is not a JSON pointer";
    }
  }
  return "";
}

std::string CheckDumpExpectation(const json& e, const json& dump) {
  if (std::string problem = DumpExpectationProblem(e); !problem.empty()) return problem;
  json value;
  std::string where, problem;
  const bool found = Locate(e, dump, value, where, problem);
  // Must come before Compare: a faulty expectation also leaves `found` false, which "exists":
  // false would take for success.
  if (!problem.empty()) return problem;
  return Compare(e, found, value, where);
}

// Only "event" is required; the other fields and conditions narrow down which events count. The
// result is empty when the shape is good.
std::string TraceExpectationProblem(const json& e) {
  if (!e.is_object() || !e.contains("event") || !e["event"].is_string()) {
    return "a trace expectation needs \"event\": " + Show(e);
  }
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    bool good = true;
    if (k == "event" || k == "object" || k == "scene" || k == "tag" || k == "message" || k == "messageContains" ||
        k == "note") {
      good = v.is_string();
    } else if (k == "value") {
      good = v.is_number();
    } else if (k == "after" || k == "before") {
      good = v.is_number();
    } else if (k == "occurs") {
      good = v.is_boolean();
    } else if (k == "count" || k == "atLeast" || k == "atMost") {
      good = IsCount(v);
    } else {
      return "unknown key \"" + k + "\" in trace expectation " + Show(e);
    }
    if (!good) {
      const char* want = k == "occurs"                                      ? "true or false"
                         : k == "count" || k == "atLeast" || k == "atMost" ? "a whole number, 0 or more"
                         : k == "value" || k == "after" || k == "before"   ? "a number"
                                                                            : "a text";
      return "\"" + k + "\" must be " + want + " in trace expectation " + Show(e);
    }
  }
  // CheckTraceExpectation reads "occurs" only when no count limit is given, so beside one it would
  // go unnoticed.
  if (e.contains("occurs") && (e.contains("count") || e.contains("atLeast") || e.contains("atMost"))) {
    return "give \"occurs\" or \"count\", \"atLeast\", \"atMost\", not both: " + Show(e);
  }
  return "";
}

// Counts the events that match every named field and condition, then holds that number against the
// limits. The order of the events plays no part.
std::string CheckTraceExpectation(const json& e, const std::vector<json>& trace) {
  if (std::string problem = TraceExpectationProblem(e); !problem.empty()) return problem;
  long long n = 0;
  for (const json& ev : trace) {
    bool match = true;
    for (auto it = e.begin(); it != e.end() && match; ++it) {
      if (TraceConditions().count(it.key()) || it.key() == "note") continue;
      auto f = ev.find(it.key());
      // An event that lacks a named field does not match, whatever value was asked for.
      match = f != ev.end() && Equal(*f, it.value(), kDefaultTolerance);
    }
    if (!match) continue;
    const auto time = ev.find("time");
    // An event without a numeric time is taken to be at 0, so "before": 1 lets it through and
    // "after": 0 does not.
    const double t = time != ev.end() && time->is_number() ? time->get<double>() : 0.0;
    // Both bounds are exclusive: "after": 2 with "before": 5 leaves out events at exactly 2 and
    // exactly 5.
    if (e.contains("after") && !(t > e["after"].get<double>())) continue;
    if (e.contains("before") && !(t < e["before"].get<double>())) continue;
    if (e.contains("messageContains")) {
      const auto message = ev.find("message");
      if (message == ev.end() || !message->is_string() ||
          message->get_ref<const std::string&>().find(e["messageContains"].get_ref<const std::string&>()) ==
              std::string::npos) {
        continue;
      }
    }
    ++n;
  }
  const std::string what = "trace event " + Show(e);
  const std::string times = what + " occurs " + std::to_string(n) + " times";
  // IsCount has ruled out negative limits and `n` only grows from 0, so comparing them as unsigned
  // loses nothing.
  const auto limit = [&](const char* key) { return e[key].get<unsigned long long>(); };
  if (e.contains("count") && (unsigned long long)n != limit("count")) return times;
  if (e.contains("atLeast") && (unsigned long long)n < limit("atLeast")) return times;
  if (e.contains("atMost") && (unsigned long long)n > limit("atMost")) return times;
  if (!e.contains("count") && !e.contains("atLeast") && !e.contains("atMost")) {
    // With no limit given, one match is enough; "occurs": false asks for none.
    const bool occurs = e.value("occurs", true);
    if (occurs && n == 0) return what + " does not occur";
    if (!occurs && n > 0) return times;
  }
  return "";
}

// `errors` may already hold messages from the caller, so success means that this call added none.
// On failure `s` can be partly filled and should not be run.
bool ParseScenario(const json& j, const std::string& baseDir, Scenario& s, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  if (!j.is_object()) {
    errors.push_back("a scenario must be a JSON object");
    return false;
  }
  // Relative paths are taken from the scenario's folder, not the working directory: "a.json" with
  // base "scenarios" becomes "scenarios/a.json".
  const auto rel = [&](const std::string& p) { return fs::path(p).is_absolute() ? p : (fs::path(baseDir) / p).string(); };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    const auto bad = [&](const char* what) { errors.push_back("\"" + k + "\" must be " + what); };
    if (k == "description") {
      if (!v.is_string()) bad("a string");
    } else if (k == "bot") {
      if (!v.is_boolean()) bad("true or false");
      else s.options.bot = v.get<bool>();
    } else if (k == "botSkill") {
      if (!v.is_string() || !ParseBotSkill(v.get<std::string>(), s.options.botSkill))
        bad("\"novice\" or \"expert\"");
      else s.options.botSkillGiven = true;
    } else if (k == "scene") {
      // A plain scene name is passed on unchanged; only a file path is checked and placed under
      // the scenario's folder.
      if (!v.is_string() || v.get<std::string>().empty()) bad("a scene name or a file path");
      else if (!IsSceneFile(v.get<std::string>())) s.options.scene = v.get<std::string>();
      else if (!InScenarioFolder(v.get<std::string>())) bad("a scene name or a file inside the scenario's folder (no \"..\", not absolute)");
      else s.options.scene = rel(v.get<std::string>());
    } else if (k == "seconds") {
      if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600) bad("seconds from 0 to 3600");
      else s.options.seconds = v.get<double>();
    } else if (k == "frames") {
      if (!v.is_number_integer() || v.get<long>() < 0 || v.get<long>() > 1000000) bad("a frame count from 0 to 1000000");
      else s.options.frames = v.get<long>();
    } else if (k == "dt") {
      // Checked as the float it is used as: 1e-50 is above 0 only as a double.
      if (!v.is_number() || !(v.get<float>() > 0) || v.get<float>() > 1) bad("a frame delta above 0, at most 1 (as a 32-bit float)");
      else s.options.dt = v.get<float>();
    } else if (k == "seed") {
      if (!v.is_number_unsigned()) bad("a whole number, 0 or more");
      else { s.options.seed = v.get<uint64_t>(); s.options.seedGiven = true; }
    } else if (k == "input") {
      // A path is only recorded here and its file is not opened. A list is kept as JSON, checked
      // further down and parsed again by RunScenario.
      if (v.is_string()) s.options.inputScript = rel(v.get<std::string>());
      else if (v.is_array()) s.input = v;
      else bad("a list of input events or an input script file");
    } else if (k == "expect" || k == "trace") {
      if (!v.is_array()) bad("a list");
      else (k == "expect" ? s.expect : s.trace) = v;
    } else if (k == "preferences") {
      if (!v.is_object()) { bad("an object of keys and int, float or string values"); continue; }
      for (const auto& [key, value] : v.items()) {
        if (!IsPreferenceValue(value)) {
          errors.push_back("preferences: \"" + key + "\" must be an int, a float or a string");
        }
      }
      s.preferences = v;
    } else if (k == "dataFiles") {
      if (!v.is_object()) { bad("an object of file names and contents"); continue; }
      for (const auto& [name, content] : v.items()) {
        // RunScenario joins the name to the data directory, so it must name an entry directly in
        // it: "save.json" passes, "a/save.json" does not.
        const bool plain = !name.empty() && name != "." && name != ".." &&
                           name.find_first_of("/\\") == std::string::npos;
        if (!plain) errors.push_back("dataFiles: \"" + name + "\" must be a plain file name");
        if (content.is_null()) errors.push_back("dataFiles: \"" + name + "\" needs a content");
      }
      s.dataFiles = v;
    } else if (k == "loadErrors") {
      if (!v.is_array()) { bad("a list of texts"); continue; }
      for (const auto& e : v) {
        if (e.is_string()) s.loadErrors.push_back(e.get<std::string>());
        else bad("a list of texts");
      }
    } else {
      errors.push_back("unknown key \"" + k + "\"");
    }
  }
  // Rules that involve several keys wait until the loop is over, because the keys can come in any
  // order.
  if (s.options.scene.empty()) errors.push_back("a scenario needs a \"scene\"");
  if (s.options.botSkillGiven && !s.options.bot) errors.push_back("\"botSkill\" sets how the bot plays: give it with \"bot\": true");
  // A length of 0 or more counts as given, so the options must hold a negative value for the one
  // left out.
  if (s.options.seconds >= 0 && s.options.frames >= 0) errors.push_back("give \"seconds\" or \"frames\", not both");
  else if (const std::string p = RunLengthProblem(s.options); !p.empty()) errors.push_back("\"seconds\", \"frames\", \"dt\": " + p);
  // Expectations and input events are checked for shape before anything runs, so a typo is
  // not a silent pass and a wrong type is not a failure found at the end.
  // A broken file's first problems say what is wrong; a list of millions says no more.
  constexpr size_t kMaxListed = 100;
  for (const auto& e : s.expect) {
    // The limit covers everything this call has reported, so 98 earlier problems leave room for
    // two more here.
    if (errors.size() - before >= kMaxListed) break;
    if (std::string p = DumpExpectationProblem(e); !p.empty()) errors.push_back("expect: " + p);
  }
  for (const auto& e : s.trace) {
    if (errors.size() - before >= kMaxListed) break;
    if (std::string p = TraceExpectationProblem(e); !p.empty()) errors.push_back("trace: " + p);
  }
  if (!s.input.empty()) {
    // This script is thrown away, as only its problems matter. Passing `s.input` as an lvalue
    // picks the copying Parse, which leaves the events in place for RunScenario.
    InputScript script;
    std::vector<std::string> inputErrors;
    if (!script.Parse(s.input, inputErrors)) {
      for (const auto& e : inputErrors) errors.push_back("input: " + e);
    }
  }
  return errors.size() == before;
}

// `source` only names the text in messages; `baseDir` is what relative paths are resolved against.
bool ParseScenarioText(std::string_view text, const std::string& source, const std::string& baseDir, Scenario& s,
                       std::vector<std::string>& errors) {
  json j;
  std::string problem;
  if (!ParseJsonFileText(text, source, j, problem)) {
    errors.push_back(problem);
    return false;
  }
  return ParseScenario(j, baseDir, s, errors);
}

bool LoadScenario(const std::string& path, Scenario& s, std::vector<std::string>& errors) {
  std::string text;
  if (const engine::Status read = engine::ReadFileLimited(path, engine::kMaxScriptFileBytes, text); !read.ok()) {
    errors.push_back("cannot read '" + path + "': it " + read.firstMessage());
    return false;
  }
  s.file = path;
  // For a bare file name the parent path is empty, and relative paths then stay relative to the
  // working directory.
  return ParseScenarioText(text, path, fs::path(path).parent_path().string(), s, errors);
}

std::vector<std::string> CheckExpectations(const Scenario& s, const HeadlessResult& r) {
  std::vector<std::string> failures;
  for (const auto& e : r.scriptErrors) failures.push_back("input: " + e);
  // A scenario that expects load errors is judged on those and on input problems alone; its
  // "expect" and "trace" lists are not evaluated. Each wanted text must be part of some reported
  // error, and further errors do no harm.
  if (!s.loadErrors.empty()) {
    if (r.sceneLoaded) failures.push_back("the scene loaded, but errors were expected");
    for (const auto& want : s.loadErrors) {
      bool seen = false;
      for (const auto& got : r.loadErrors) seen = seen || got.find(want) != std::string::npos;
      if (!seen) failures.push_back("no load error contains \"" + want + "\"");
    }
    return failures;
  }
  // Without a scene the expectations would only add noise, so the load errors are reported in
  // their place.
  if (!r.sceneLoaded) {
    for (const auto& e : r.loadErrors) failures.push_back("scene: " + e);
    return failures;
  }
  for (const auto& e : s.expect) {
    if (std::string p = CheckDumpExpectation(e, r.dump); !p.empty()) failures.push_back(p);
  }
  for (const auto& e : s.trace) {
    if (std::string p = CheckTraceExpectation(e, r.trace); !p.empty()) failures.push_back(p);
  }
  return failures;
}

std::vector<std::string> RunScenario(const Scenario& s, HeadlessResult* out, const std::string& traceFile,
                                     bool keepTrace) {
  // Each run starts from an empty data directory, so stored preferences never leak in.
  std::error_code ec;
  std::random_device entropy;
  // Two random numbers in the name keep scenarios that run at the same time from sharing a folder.
  const fs::path dir = fs::temp_directory_path(ec) /
                       ("yulefire-scenario-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
  AppOptions options = s.options;
  options.traceFile = traceFile;
  // CheckTraceExpectation reads the events from the result in memory, so trace expectations need
  // them kept even if the caller did not ask.
  keepTrace = keepTrace || !s.trace.empty();
  // A data directory set in the options is used as it is and survives the run. `dir` is then never
  // created, and the remove_all calls below find nothing to delete.
  if (options.dataDir.empty()) {
    fs::create_directories(dir, ec);
    options.dataDir = dir.string();
  }
  for (const auto& [name, content] : s.dataFiles.items()) {
    // A text is written exactly as given, without quotes or an added newline; any other value is
    // written as indented JSON. If no data files were given, the null value yields no iterations.
    const std::string text = content.is_string() ? content.get<std::string>() : engine::JsonText(content, 2) + "\n";
    if (!WriteTextFile((fs::path(options.dataDir) / name).string(), text)) {
      fs::remove_all(dir, ec);
      return {"dataFiles: cannot write \"" + name + "\" into the data directory"};
    }
  }
  InputScript script;
  std::vector<std::string> errors;
  HeadlessResult r;
  if (!s.input.empty()) {
    // Parsed here even if ParseScenario has checked it, because the Scenario holds only the JSON
    // and RunHeadless needs the parsed script.
    if (!script.Parse(s.input, errors)) {
      fs::remove_all(dir, ec);
      for (auto& e : errors) e = "input: " + e;
      return errors;
    }
    // Null stands for no preferences given, while an empty object is still passed on.
    r = RunHeadless(options, &script, s.preferences.is_null() ? nullptr : &s.preferences, keepTrace);
  } else {
    r = RunHeadless(options, nullptr, s.preferences.is_null() ? nullptr : &s.preferences, keepTrace);
  }
  fs::remove_all(dir, ec);
  std::vector<std::string> failures = CheckExpectations(s, r);
  // Moved only after CheckExpectations has read it. The early returns above leave `*out`
  // untouched.
  if (out) *out = std::move(r);
  return failures;
}

// Returns an exit code: 0 when everything held, 1 when something failed, 2 when the scenario could
// not be loaded. Only the trace and dump file names are taken from `cli`; the run's other options
// come from the scenario.
int CheckScenarioCommand(const std::string& path, const AppOptions& cli) {
  Scenario s;
  std::vector<std::string> errors;
  if (!LoadScenario(path, s, errors)) {
    for (const auto& e : errors) std::fprintf(stderr, "%s: %s\n", path.c_str(), e.c_str());
    return 2;
  }
  HeadlessResult r;
  const std::vector<std::string> failures = RunScenario(s, &r, cli.traceFile);
  // Written before the verdict, so that a failed run leaves its dump behind for inspection.
  if (!cli.dumpFile.empty()) WriteTextFile(cli.dumpFile, engine::JsonText(r.dump, 2) + "\n");
  if (failures.empty()) {
    std::printf("PASS %s (%ld frames)\n", path.c_str(), r.framesRun);
    return 0;
  }
  std::printf("FAIL %s\n", path.c_str());
  for (const auto& f : failures) std::printf("  %s\n", f.c_str());
  return 1;
}

}  // namespace yf
