/*
 * Turns a JSON input script into checked events and plays them into a running world, frame by
 * frame. Text from a file or a string goes through ParseText to Parse, which clears the old
 * contents, reads the recorded session's data and tests the events one by one against a table of
 * fields. Accepted events stay in script order, and two index lists sort them by frame and by
 * time. ApplyDue moves a cursor through each list, and ApplyInputEvent turns what is due into
 * calls on widgets, services or input devices. Applying reads fields without testing them again,
 * so events must have come through parsing. Problems from both stages are added to the caller's
 * error list.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/component.h"
#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/json_numbers.h"
#include "engine/data/field_json.h"
#include "engine/data/json_read.h"
#include "engine/input/desktop_key_map.h"
#include "engine/input/app_lifecycle.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/storage/preferences.h"

namespace yf {

using json = nlohmann::json;

namespace {

// The fields each event type needs besides "time"/"frame" and "type" ("?" marks optional).
const std::map<std::string, std::vector<std::string>, std::less<>>& EventFields() {
  // A new event type needs an entry here, shape checks in ParseEvents where its fields are new,
  // and a branch in ApplyInputEvent. The device chain at the end of ApplyInputEvent has no final
  // else, so with scripted input a type listed only here would parse and then do nothing.
  static const std::map<std::string, std::vector<std::string>, std::less<>> fields = {
      {"touchDown", {"id", "position"}},
      {"touchMove", {"id", "position"}},
      {"touchUp", {"id"}},
      {"controllerConnected", {"name"}},
      {"controllerRemoved", {"name"}},
      {"buttonDown", {"key", "?controller"}},
      {"buttonUp", {"key", "?controller"}},
      {"axis", {"name", "value", "?controller"}},
      {"virtualButtonDown", {"name"}},
      {"virtualButtonUp", {"name"}},
      {"virtualAxis", {"name", "value"}},
      {"click", {"object"}},
      {"toggle", {"object", "?value"}},
      {"slider", {"object", "value"}},
      {"dropdown", {"object", "?value", "?choice"}},
      {"call", {"object", "operation", "?component", "?argument"}},
      {"preference", {"key", "value"}},
      {"background", {}},
      {"foreground", {}},
      {"lowMemory", {}},
      {"terminating", {}},
      // The keyboard, the mouse and the window, through the desktop adapter.
      {"keyDown", {"key"}},
      {"keyUp", {"key"}},
      {"wheel", {"ticks"}},
      {"mouseMotion", {"dx", "dy"}},
      {"focus", {"value"}},
      {"screenSize", {"width", "height"}},
  };
  return fields;
}

// The index counts from 0 in the script's own list, rejected events included, so the first entry
// is "input event 0".
std::string Where(size_t index) { return "input event " + std::to_string(index); }

// Bounds of the numbers a script feeds the desktop adapter: a wheel turns a few ticks an event,
// a mouse moves at most a screen's width or so; far beyond either is a broken or hostile file.
constexpr int kMaxWheelTicks = 1000;
// Tested before each event, not at each message: one event can add several problems, so the list
// may end a little above 100.
constexpr size_t kMaxListedProblems = 100;
// The messages in ParseEvents write this bound and the wheel's out as text, so a change of either
// constant needs the same change there.
constexpr double kMaxMouseMotion = 1e6;

// The type test comes first because get<double> throws on a string or a null. Both ends of the
// range are allowed, and every number inside it fits the float that ApplyInputEvent later reads.
bool IsMouseMotion(const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kMaxMouseMotion; }
bool IsScreenSide(const json& v) { return engine::JsonIsInt(v, 1, engine::kMaxScreenSide); }

// The virtual buttons the game reads, as the desktop key map presses them.
bool IsVirtualButton(const std::string& name) {
  // Built once, on the first call, and kept, so a script with many button events does not build
  // the map for each of them.
  static const engine::DesktopKeyMap kMap;
  return name == "Jump" || std::any_of(kMap.buttons.begin(), kMap.buttons.end(),
                                       [&](const engine::DesktopKeyBinding& b) { return b.virtualButton == name; });
}

// A scene named by a file is a shipped scene's name, never a path: the file may come from
// anyone, and must not make the game open what it names.
bool IsSceneName(const std::string& name) {
  // The length 4 is given so that the zero byte is one of the refused characters; without it the
  // string would end before that byte. "MainMenu" passes, "a/b" and "a..b" do not. A name such as
  // "a.json" passes too, which is why RunHeadless loads a recorded scene by name and does not ask
  // IsSceneFile alone.
  return !name.empty() && name.size() <= 64 && name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos &&
         name.find("..") == std::string::npos;
}

// Null when the world has no input service or has one of another kind. ApplyInputEvent uses that
// null to send touches through SDL's queue instead.
engine::ScriptedInput* Scripted(engine::World& world) {
  return dynamic_cast<engine::ScriptedInput*>(world.Service<engine::Input>());
}

// Expects what ParseEvents let through: an array of exactly two numbers that fit a float. Nothing
// is tested again here.
engine::Vec2 Position(const json& p) { return {p[0].get<float>(), p[1].get<float>()}; }

// Finds the object an event names and its component of the given type. On success both the result
// and `widget` are set; on failure both are null and exactly one error has been added, so callers
// just skip the event. An unregistered type name is reported like an absent component. An object
// that is not active in the hierarchy is refused, a test that "call" events, which go straight to
// CallOperation, do not make.
engine::GameObject* Widget(engine::World& world, const InputEvent& e, const char* typeName,
                           engine::Component*& widget, std::vector<std::string>& errors) {
  const std::string path = e.body.at("object").get<std::string>();
  engine::GameObject* o = world.scene().FindByPath(path);
  widget = nullptr;
  if (!o) {
    errors.push_back(e.type + ": no object at '" + path + "'");
    return nullptr;
  }
  const engine::ComponentType* type = engine::ComponentRegistry::Find(typeName);
  widget = type ? o->GetComponent(*type) : nullptr;
  if (!widget) {
    errors.push_back(e.type + ": '" + path + "' has no " + typeName);
    return nullptr;
  }
  if (!o->activeInHierarchy()) {
    errors.push_back(e.type + ": '" + path + "' is not shown");
    // The component was found by now, so it is cleared again to keep the rule that a failure
    // leaves `widget` null.
    widget = nullptr;
    return nullptr;
  }
  return o;
}

// Goes by path and type name through CallOperation, so a widget event gets the same argument
// conversion and the same error texts as a "call" event, with the event's type put in front.
void CallOn(engine::Component& c, const char* op, const json& arg, const InputEvent& e,
            std::vector<std::string>& errors) {
  std::string problem;
  if (!CallOperation(c.world(), c.gameObject().Path(), c.type().name, op, arg, problem)) {
    errors.push_back(e.type + ": " + problem);
  }
}

}  // namespace

// Parsing moves field values out of the document it is given, so this overload works on a copy and
// leaves the caller's script whole.
bool InputScript::Parse(const json& script, std::vector<std::string>& errors) {
  json copy = script;
  return Parse(std::move(copy), errors);
}

// Accepts a bare list of events or an object holding "events". The old contents go first, so one
// InputScript can be parsed into again. A false result does not mean it is empty: events that
// passed their own checks are kept beside the reported problems, and it is for the caller to stop,
// as RunHeadless does.
bool InputScript::Parse(json&& script, std::vector<std::string>& errors) {
  events_.clear();
  byFrame_.clear();
  byTime_.clear();
  Rewind();
  deltas_.clear();
  recording_ = RecordingHeader{};
  if (!script.is_object()) return ParseEvents(script, errors);
  auto it = script.find("events");
  bool ok = it != script.end();
  // An unknown top-level key fails the whole script before any event is read, so a misspelt
  // "deltas" cannot pass unnoticed.
  for (const auto& [key, value] : script.items()) {
    if (key != "events" && key != "deltas" && key != "recording") ok = false;
  }
  if (!ok) {
    errors.push_back("input script: expected {\"events\": [...]}, with \"deltas\" and \"recording\" in a recorded session");
    return false;
  }
  // Kept in a variable so that the events are parsed even when the recording is bad. Joining both
  // calls with && in this order would hide the events' problems behind the recording's.
  const bool recordingOk = ParseRecording(script, errors);
  return ParseEvents(*it, errors) && recordingOk;
}

// Success means that this call added no error; comparing sizes leaves out those the caller's list
// already held. A bad recording field is reported and the other fields are still read, while a bad
// delta ends the list of deltas.
bool InputScript::ParseRecording(const json& script, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  if (auto d = script.find("deltas"); d != script.end()) {
    if (!d->is_array()) errors.push_back("input script: \"deltas\" must be a list of frame deltas");
    static const json kNone = json::array();
    for (const json& v : d->is_array() ? *d : kNone) {  // a reference either way: no copy
      // As the window measures them: a float above 0, at most 1.
      const float dt = v.is_number() ? v.get<float>() : 0.0f;
      // The value is judged after conversion to float, and anything that is not a number has
      // become 0. So 1e-60 is refused because it turns into 0, and 1.00000001 is accepted because
      // it rounds to 1. Written as !(dt > 0), the test would refuse a NaN as well.
      if (!(dt > 0) || dt > 1) {
        errors.push_back("input script: each of \"deltas\" must be a frame delta above 0 and at most 1, got " + v.dump());
        // One bad delta is enough to fail the script, so a long list of them gives a single
        // message. The deltas before it stay stored.
        break;
      }
      deltas_.push_back(dt);
    }
  }
  if (auto r = script.find("recording"); r != script.end()) {
    if (!r->is_object()) {
      errors.push_back("input script: \"recording\" must be an object");
      return false;
    }
    // Set before the fields are looked at, so even an empty "recording" object marks the script as
    // a recorded session. RunHeadless looks at the scene, seed, screen and desktop values only
    // when this is set.
    recording_.present = true;
    for (const auto& [key, v] : r->items()) {
      if (key == "scene" && v.is_string() && IsSceneName(v.get_ref<const std::string&>())) {
        recording_.scene = v.get<std::string>();
      } else if (key == "seed" && v.is_number_unsigned()) {
        // The flag tells a recorded seed of 0 from no seed at all. The parser gives whole numbers
        // without a sign an unsigned type, so -1 and 1.0 both fall through to the error below.
        recording_.hasSeed = true;
        recording_.seed = v.get<uint64_t>();
      } else if (key == "screen" && v.is_array() && v.size() == 2 && IsScreenSide(v[0]) && IsScreenSide(v[1])) {
        recording_.screenWidth = v[0].get<int>();
        recording_.screenHeight = v[1].get<int>();
      } else if (key == "desktop" && v.is_boolean()) {
        recording_.desktop = v.get<bool>();
      } else {
        // The key comes from the file and may be of any length, so the message shows at most its
        // first 60 characters.
        errors.push_back("input script: \"recording\": \"" + (key.size() > 60 ? key.substr(0, 60) + "..." : key) +
                         "\" is not one of scene (a scene's name), seed (0 or more), screen ([width, height], 1 to " +
                         std::to_string(engine::kMaxScreenSide) + " pixels) and desktop (true or false), or has the wrong type");
      }
    }
  }
  return errors.size() == before;
}

// Checks the events in order and keeps those without a problem, moving their values out of
// `events`. Most checks do not stop at the first fault, so one event can report several at once.
// Returns true only when this call added no error; events are sorted into their lists either way.
bool InputScript::ParseEvents(json& events, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  json* list = &events;
  if (!list->is_array()) {
    errors.push_back("input script: the events must be a list");
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    // A broken file's first problems say what is wrong; a list of millions says no more.
    if (errors.size() - before >= kMaxListedProblems) {
      errors.push_back("input script: more problems after event " + std::to_string(i) + " are not listed");
      break;
    }
    json& j = (*list)[i];
    if (!j.is_object()) {
      errors.push_back(Where(i) + ": expected a JSON object");
      continue;
    }
    InputEvent e;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
      errors.push_back(Where(i) + ": needs a \"type\"");
      continue;
    }
    // The type is settled before anything else because it chooses the field list that the rest of
    // the event is held against.
    e.type = type->get<std::string>();
    auto fields = EventFields().find(e.type);
    if (fields == EventFields().end()) {
      errors.push_back(Where(i) + ": unknown type '" + e.type + "'");
      continue;
    }
    bool ok = true;
    auto time = j.find("time");
    auto frame = j.find("frame");
    // Exactly one of the two must be there. "time": 0 alone is fine and means the first frame,
    // "frame": 0 is refused because frames count from 1, and giving both is refused even when each
    // is valid.
    if (time != j.end() && time->is_number() && time->get<double>() >= 0 && frame == j.end()) {
      e.time = time->get<double>();
    } else if (frame != j.end() && engine::JsonIsInt(*frame, 1, std::numeric_limits<long>::max()) &&
               time == j.end()) {
      e.frame = frame->get<long>();
    } else {
      errors.push_back(Where(i) + " (" + e.type + "): needs either \"time\" (seconds, 0 or more) or \"frame\" (1 or more)");
      ok = false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type" || k == "time" || k == "frame") continue;
      const auto& names = fields->second;
      // Optional fields are stored with their mark, so a toggle's "value" matches the entry
      // "?value" through the second comparison.
      const bool known = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& n) { return n == k || n == "?" + k; });
      if (!known) {
        errors.push_back(Where(i) + " (" + e.type + "): unknown field '" + k + "'");
        ok = false;
      } else {
        e.body[k] = std::move(it.value());  // taken from the document, never copied
      }
    }
    for (const std::string& n : fields->second) {
      if (n[0] != '?' && !e.body.contains(n)) {
        errors.push_back(Where(i) + " (" + e.type + "): needs \"" + n + "\"");
        ok = false;
      }
    }
    // Shapes of the common fields.
    const auto bad = [&](const char* field, bool good, const char* what) {
      // An absent field passes here: if it was required, the loop above has already reported it,
      // and if it was optional there is nothing to check.
      if (e.body.contains(field) && !good) {
        errors.push_back(Where(i) + " (" + e.type + "): \"" + field + "\" must be " + what);
        ok = false;
      }
    };
    // Reading an absent key with [] on a const json is undefined, and the arguments of bad() are
    // worked out even for a field that is not there. That is why each test below asks contains()
    // first.
    const json& b = e.body;
    // Numbers are checked in the type they are used as: a controller 4294967296 is not controller 0.
    bad("id", b.contains("id") && engine::JsonIsInt(b["id"]), "an int");
    bad("controller", b.contains("controller") && engine::JsonIsInt(b["controller"], 0),
        "a controller index (0 or more)");
    bad("position", b.contains("position") && b["position"].is_array() && b["position"].size() == 2 &&
                        engine::JsonIsFloat(b["position"][0]) && engine::JsonIsFloat(b["position"][1]),
        "[x, y] in pixels");
    bad("name", b.contains("name") && b["name"].is_string(), "a string");
    bad("object", b.contains("object") && b["object"].is_string(), "an object path");
    bad("operation", b.contains("operation") && b["operation"].is_string(), "a string");
    bad("component", b.contains("component") && b["component"].is_string(), "a component type name");
    bad("choice", b.contains("choice") && b["choice"].is_string(), "a string");
    // "key" has three meanings: a preferences key, a keyboard or mouse key name, and, for
    // controller buttons, an int code. The first two are strings, and only the key names are then
    // held against the names the desktop adapter knows.
    const bool namedKey = e.type == "preference" || e.type == "keyDown" || e.type == "keyUp";
    bad("key", b.contains("key") && (namedKey ? b["key"].is_string() : engine::JsonIsInt(b["key"])),
        e.type == "preference" ? "a preferences key" : namedKey ? "a key name" : "an int key code");
    if (namedKey && e.type != "preference") {
      bad("key", b.contains("key") && b["key"].is_string() && engine::IsDesktopKeyName(b["key"].get_ref<const std::string&>()),
          "a key name (as SDL names keys: \"W\", \"Space\", \"Left Shift\") or MouseLeft, MouseRight, MouseMiddle");
    }
    if (e.type == "virtualButtonDown" || e.type == "virtualButtonUp") {
      bad("name", b.contains("name") && b["name"].is_string() && IsVirtualButton(b["name"].get_ref<const std::string&>()),
          "a virtual button of the game (Fire, Jump, Pause, SwitchWeapon)");
    }
    bad("ticks", b.contains("ticks") && engine::JsonIsInt(b["ticks"], -kMaxWheelTicks, kMaxWheelTicks),
        "a whole number of wheel ticks from -1000 to 1000");
    bad("dx", b.contains("dx") && IsMouseMotion(b["dx"]), "a number of pixels from -1e6 to 1e6");
    bad("dy", b.contains("dy") && IsMouseMotion(b["dy"]), "a number of pixels from -1e6 to 1e6");
    bad("width", b.contains("width") && IsScreenSide(b["width"]), "pixels, from 1 to 8192");
    bad("height", b.contains("height") && IsScreenSide(b["height"]), "pixels, from 1 to 8192");
    // "value" changes its type with the event. The last branch serves axis, virtualAxis and
    // slider, and lets types without a value through. A call's "argument" is not checked here,
    // since its type depends on the operation, which is looked up when the event is applied.
    if (e.type == "preference") bad("value", b.contains("value") && IsPreferenceValue(b["value"]), "an int, a float or a string");
    else if (e.type == "toggle" || e.type == "focus") bad("value", b.contains("value") && b["value"].is_boolean(), "true or false");
    else if (e.type == "dropdown") bad("value", b.contains("value") && engine::JsonIsInt(b["value"]), "an int index");
    else bad("value", b.contains("value") && engine::JsonIsFloat(b["value"]), "a number");
    // Equal answers mean both fields or neither, and both cases are wrong: a dropdown event names
    // its option in exactly one way.
    if (e.type == "dropdown" && b.contains("value") == b.contains("choice")) {
      errors.push_back(Where(i) + " (dropdown): needs \"value\" (an index) or \"choice\" (an option's text)");
      ok = false;
    }
    if (ok) events_.push_back(std::move(e));
  }
  // The lists hold indices into events_, so sorting leaves the events in script order. Frames 5,
  // 2, 5 at indices 0, 1, 2 give byFrame_ = 1, 0, 2, equal frames keeping their order. The split
  // relies on `frame` being negative in an event that was given a time.
  for (size_t i = 0; i < events_.size(); ++i) (events_[i].frame >= 0 ? byFrame_ : byTime_).push_back(i);
  std::stable_sort(byFrame_.begin(), byFrame_.end(), [&](size_t a, size_t b) { return events_[a].frame < events_[b].frame; });
  std::stable_sort(byTime_.begin(), byTime_.end(), [&](size_t a, size_t b) { return events_[a].time < events_[b].time; });
  return errors.size() == before;
}

// The size limit applies before any parsing. When the file cannot be read, Parse is not reached
// and whatever this object held before is still there.
bool InputScript::LoadFile(const std::string& path, std::vector<std::string>& errors) {
  std::string text;
  if (const engine::Status read = engine::ReadFileLimited(path, engine::kMaxScriptFileBytes, text); !read.ok()) {
    errors.push_back("input script '" + path + "' cannot be read: it " + read.firstMessage());
    return false;
  }
  return ParseText(text, path, errors);
}

// Tells two failures apart. Text that yields no document ends here and leaves the old contents
// alone. A document that was read with complaints is still parsed, so its events' problems are
// listed too, but the result is false.
bool InputScript::ParseText(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
  json j;
  const engine::Status read = engine::ParseJsonText(text, j, source);
  if (j.is_discarded()) {
    errors.push_back("input script '" + source + "' is not valid JSON: " + read.firstMessage());
    return false;
  }
  for (const engine::LoadError& d : read.errors) errors.push_back("input script '" + source + "': " + d.message);
  return Parse(std::move(j), errors) && read.ok();
}

// Called before the world steps, with `frameStart` the sum of the deltas of the earlier frames.
// With a delta of 0.5, frame 3 starts at 1.0, so events timed 0.75 and 1.0 both fall there. The
// 1e-9 lets a sum that rounding left a hair short still count. The cursors only move forward here,
// so an event is applied once per run, and a new run needs Rewind first.
void InputScript::ApplyDue(engine::World& world, long frame, double frameStart, std::vector<std::string>& errors) {
  std::vector<size_t> due;
  while (nextByFrame_ < byFrame_.size() && events_[byFrame_[nextByFrame_]].frame <= frame) {
    due.push_back(byFrame_[nextByFrame_++]);
  }
  while (nextByTime_ < byTime_.size() && events_[byTime_[nextByTime_]].time <= frameStart + 1e-9) {
    due.push_back(byTime_[nextByTime_++]);
  }
  // The two loops collect framed events before timed ones. If event 0 has time 0 and event 1 has
  // frame 1, `due` is 1, 0 until this sort puts it back to 0, 1.
  std::sort(due.begin(), due.end());  // in the order the script lists them
  for (size_t i : due) ApplyInputEvent(world, events_[i], errors);
}

// An integer that does not fit an int is refused, not turned into a float, because is_number_float
// is false for it.
bool IsPreferenceValue(const json& v) {
  return engine::JsonIsInt(v) || (v.is_number_float() && engine::JsonIsFloat(v)) || v.is_string();
}

// Tests the value itself because RunHeadless also passes preferences that never went through
// ParseEvents. The spelling in the JSON picks the stored type: 1 is set as an int, 1.0 as a float.
// Saving is left to the caller.
bool StorePreference(engine::Preferences& prefs, const std::string& key, const json& v, std::string& problem) {
  if (!IsPreferenceValue(v)) {
    problem = "\"" + key + "\" must be an int, a float or a string";
    return false;
  }
  if (v.is_string()) prefs.SetString(key, v.get<std::string>());
  else if (v.is_number_float()) prefs.SetFloat(key, v.get<float>());
  else prefs.SetInt(key, v.get<int>());
  return true;
}

// Looks up object, component and operation by name, converts the argument and invokes. `problem`
// is written on failure, and nothing is invoked unless every step succeeded. With an empty
// `component` the object's components are searched instead.
bool CallOperation(engine::World& world, const std::string& objectPath, const std::string& component,
                   const std::string& operation, const json& argument, std::string& problem) {
  engine::GameObject* o = world.scene().FindByPath(objectPath);
  if (!o) {
    problem = "no object at '" + objectPath + "'";
    return false;
  }
  engine::Component* target = nullptr;
  int op = -1;
  if (!component.empty()) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(component);
    target = type ? o->GetComponent(*type) : nullptr;
    if (!target) {
      problem = "'" + objectPath + "' has no component " + component;
      return false;
    }
    op = target->type().FindOperation(operation);
  } else {
    // The first component that has the operation wins, so where two share an operation name the
    // caller must name the component to reach the second.
    for (const auto& c : o->components()) {
      op = c->type().FindOperation(operation);
      if (op >= 0) { target = c.get(); break; }
    }
  }
  // Catches both ways to end without an operation: a named component that lacks it, and a search
  // that found it nowhere.
  if (!target || op < 0) {
    problem = "'" + objectPath + "' has no operation " + (component.empty() ? "" : component + ".") + operation;
    return false;
  }
  const engine::OperationInfo& info = target->type().operations[size_t(op)];
  engine::FieldValue arg;
  // The operation declares the type of its argument, and the JSON must convert to it. A failure
  // text is then prefixed with, for example, "Slider.SetValue: ".
  if (!engine::ArgFromJson(argument, info.arg, arg, problem)) {
    problem = target->type().name + "." + operation + ": " + problem;
    return false;
  }
  info.invoke(info, *target, arg);
  return true;
}

// Applies one parsed event. Widgets, calls, preferences, life cycle and screen size come first and
// return, because they need no scripted devices and so work with another input service too. What
// remains needs ScriptedInput, except touches, which have a way through SDL.
void ApplyInputEvent(engine::World& world, const InputEvent& e, std::vector<std::string>& errors) {
  const json& b = e.body;
  const std::string& t = e.type;

  if (t == "click" || t == "toggle" || t == "slider" || t == "dropdown") {
    engine::Component* w = nullptr;
    if (t == "click") {
      // A click presses a button, or flips a toggle.
      engine::GameObject* o = world.scene().FindByPath(b.at("object").get<std::string>());
      const auto has = [o](const char* typeName) {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(typeName);
        return o && type && o->GetComponent(*type);
      };
      // An object with both components is clicked as a button. If there is no object, has() is
      // false for both, and the Button branch lets Widget report it.
      const bool isToggle = has("Toggle") && !has("Button");
      if (isToggle) {
        if (Widget(world, e, "Toggle", w, errors)) {
          // The state is read through the component's field table. A field that is absent or not a
          // bool counts as off, so the click then switches the toggle on.
          const engine::FieldInfo* isOn = w->type().FindField("isOn");
          const engine::FieldValue v = isOn ? isOn->get(*isOn, *w) : engine::FieldValue(false);
          CallOn(*w, "SetIsOn", !(v.as<bool>() && *v.as<bool>()), e, errors);
        }
      } else if (Widget(world, e, "Button", w, errors)) {
        CallOn(*w, "Click", nullptr, e, errors);
      }
    } else if (t == "toggle") {
      if (Widget(world, e, "Toggle", w, errors)) {
        bool on;
        // A given value sets the state whatever it was; without one the toggle flips, as a click
        // would.
        if (b.contains("value")) on = b["value"].get<bool>();
        else {
          const engine::FieldInfo* isOn = w->type().FindField("isOn");
          const engine::FieldValue v = isOn ? isOn->get(*isOn, *w) : engine::FieldValue(false);
          on = !(v.as<bool>() && *v.as<bool>());
        }
        CallOn(*w, "SetIsOn", on, e, errors);
      }
    } else if (t == "slider") {
      if (Widget(world, e, "Slider", w, errors)) CallOn(*w, "SetValue", b["value"].get<float>(), e, errors);
    } else if (Widget(world, e, "Dropdown", w, errors)) {
      // -1 stands for no match while the choice is searched. With options "Low" and "High", the
      // choice "High" gives index 1; the text must match exactly, and the first match is taken.
      int index = -1;
      if (b.contains("value")) {
        index = b["value"].get<int>();
      } else {
        const engine::FieldInfo* options = w->type().FindField("options");
        const engine::FieldValue v = options ? options->get(*options, *w) : engine::FieldValue();
        if (const auto* list = v.as<engine::FieldList>()) {
          for (size_t i = 0; i < list->size(); ++i) {
            const auto* s = (*list)[i].as<std::string>();
            if (s && *s == b["choice"].get<std::string>()) { index = int(i); break; }
          }
        }
        if (index < 0) {
          errors.push_back("dropdown: '" + b["object"].get<std::string>() + "' has no option '" +
                           b["choice"].get<std::string>() + "'");
          // Leaves before SetValue, so an unknown choice does not change the dropdown's selection.
          return;
        }
      }
      CallOn(*w, "SetValue", index, e, errors);
    }
    return;
  }
  if (t == "call") {
    std::string problem;
    // A call without "component" passes an empty name, which makes CallOperation search the
    // object's components; one without "argument" passes a JSON null.
    if (!CallOperation(world, b["object"].get<std::string>(), b.value("component", std::string()),
                       b["operation"].get<std::string>(), b.value("argument", json()), problem)) {
      errors.push_back("call: " + problem);
    }
    return;
  }

  if (t == "preference") {
    // As a menu would: the value is stored and saved at once.
    auto* prefs = world.Service<engine::Preferences>();
    if (!prefs) {
      errors.push_back(t + ": this run has no preferences store");
      return;
    }
    std::string problem;
    if (!StorePreference(*prefs, b["key"].get<std::string>(), b["value"], problem)) errors.push_back(t + ": " + problem);
    prefs->Save();
    return;
  }

  if (t == "background" || t == "foreground" || t == "lowMemory" || t == "terminating") {
    // As the platform reports them: the app leaves the screen, returns, runs short of memory,
    // is being ended.
    auto* lifecycle = world.Service<engine::AppLifecycle>();
    if (!lifecycle) {
      errors.push_back(t + ": this run has no application life cycle");
      return;
    }
    lifecycle->Report(t == "background"  ? engine::LifecycleEvent::EnteredBackground
                      : t == "foreground" ? engine::LifecycleEvent::EnteredForeground
                      : t == "lowMemory"  ? engine::LifecycleEvent::LowMemory
                                          : engine::LifecycleEvent::Terminating);
    return;
  }
  if (t == "screenSize") {
    if (auto* screen = world.Service<engine::Screen>()) screen->ReportSize(b["width"].get<int>(), b["height"].get<int>());
    return;
  }

  engine::ScriptedInput* in = Scripted(world);
  if (!in && (t == "touchDown" || t == "touchMove" || t == "touchUp")) {
    // In the window a touch goes through SDL's queue, as a touch screen's would.
    const auto kind = t == "touchDown" ? engine::SdlTouchEvent::Down
                      : t == "touchMove" ? engine::SdlTouchEvent::Move
                                         : engine::SdlTouchEvent::Up;
    // A touchUp has no position field, so (0, 0) fills the parameter.
    const engine::Vec2 at = b.contains("position") ? Position(b["position"]) : engine::Vec2(0, 0);
    if (!engine::PushSdlTouch(world, kind, b["id"].get<int>(), at)) errors.push_back(t + ": no touch screen to use");
    return;
  }
  if (!in) {
    errors.push_back(t + ": this run has no scripted input devices");
    return;
  }
  // Without "controller" the event goes to controller 0. value() throws on a body that is not an
  // object, but each type that gets this far has a required field, so its body is one.
  const int controller = b.value("controller", 0);
  if (t == "touchDown") in->TouchDown(b["id"].get<int>(), Position(b["position"]));
  else if (t == "touchMove") in->TouchMove(b["id"].get<int>(), Position(b["position"]));
  else if (t == "touchUp") in->TouchUp(b["id"].get<int>());
  else if (t == "controllerConnected") in->ControllerConnected(b["name"].get<std::string>());
  else if (t == "controllerRemoved") {
    // Which controllers are connected is known only during the run, so removal, buttons and axes
    // report failure here and not at parsing.
    if (!in->ControllerRemoved(b["name"].get<std::string>())) errors.push_back(t + ": no controller '" + b["name"].get<std::string>() + "'");
  } else if (t == "buttonDown" || t == "buttonUp") {
    const bool ok = t == "buttonDown" ? in->ButtonDown(b["key"].get<int>(), controller)
                                      : in->ButtonUp(b["key"].get<int>(), controller);
    if (!ok) errors.push_back(t + ": key " + std::to_string(b["key"].get<int>()) + " of controller " +
                              std::to_string(controller) + " cannot be pressed");
  } else if (t == "axis") {
    if (!in->SetAxis(b["name"].get<std::string>(), b["value"].get<float>(), controller)) {
      errors.push_back(t + ": axis '" + b["name"].get<std::string>() + "' of controller " + std::to_string(controller) +
                       " cannot be set");
    }
  } else if (t == "virtualButtonDown") in->VirtualButtonDown(b["name"].get<std::string>());
  else if (t == "virtualButtonUp") in->VirtualButtonUp(b["name"].get<std::string>());
  else if (t == "virtualAxis") in->SetVirtualAxis(b["name"].get<std::string>(), b["value"].get<float>());
  else if (t == "keyDown") in->KeyDown(b["key"].get<std::string>());
  else if (t == "keyUp") in->KeyUp(b["key"].get<std::string>());
  else if (t == "wheel") in->Wheel(b["ticks"].get<int>());
  else if (t == "mouseMotion") in->MouseMotion(b["dx"].get<float>(), b["dy"].get<float>());
  else if (t == "focus") in->SetFocus(b["value"].get<bool>());
}

}  // namespace yf
