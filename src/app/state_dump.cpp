/*
 * Turns the current state of a world into one JSON object. DumpState walks the scene's objects
 * once, filling an object map and a smaller widget map side by side, then adds stored preferences,
 * log entries, started sounds and platform state. Services are looked up as they are needed, and a
 * missing one leaves its section empty or short instead of failing the dump. Repeated names get
 * numbered keys, so no object or component overwrites another.
 */
#include "app/state_dump.h"

#include <cmath>
#include <string>

#include "engine/core/component.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/data/field_json.h"
#include "engine/data/scene_manager.h"
#include "engine/input/app_lifecycle.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"

namespace yf {

using json = nlohmann::json;

namespace {

// Widget component types whose texts and states the dump lists on their own.
constexpr const char* kWidgetTypes[] = {"Text", "Button", "Toggle", "Slider", "Dropdown"};

bool IsWidget(const engine::ComponentType& t) {
  for (const char* w : kWidgetTypes) {
    if (t.name == w) return true;
  }
  return false;
}

json Vec3Json(engine::Vec3 v) {
  return json::array({engine::FloatJson(v.x), engine::FloatJson(v.y), engine::FloatJson(v.z)});
}

// Keys of a JSON object that would repeat get " #2", " #3", ... so nothing is hidden.
std::string UniqueKey(const json& obj, const std::string& key) {
  // The first holder keeps the plain key and later ones count from 2: a third "Text" finds "Text"
  // and "Text #2" taken and becomes "Text #3". The numbers therefore depend on the order in which
  // the caller adds entries.
  if (!obj.contains(key)) return key;
  for (int n = 2;; ++n) {
    std::string k = key + " #" + std::to_string(n);
    if (!obj.contains(k)) return k;
  }
}

}  // namespace

// Rounds to whole microseconds, which drops the noise of summed doubles: 0.30000000000000004
// becomes 300000 after scaling and rounding, then 0.3.
json TimeJson(double seconds) { return std::round(seconds * 1e6) / 1e6; }

json DumpState(engine::World& world) {
  const engine::Time& t = world.time();
  json dump;
  dump["time"] = {{"gameTime", TimeJson(t.gameTime)},
                  {"realTime", TimeJson(t.realTime)},
                  {"frameCount", t.frameCount},
                  {"timeScale", engine::FloatJson(t.timeScale)}};
  auto* scenes = world.Service<engine::SceneManager>();
  // Without a scene manager the name comes from the world's own scene.
  dump["scene"] = scenes ? scenes->currentSceneName() : world.scene().name();

  // Both start as objects, not null, so an empty scene still dumps {} for each.
  json objects = json::object();
  json widgets = json::object();
  for (const auto& holder : world.scene().objects()) {
    const engine::GameObject& o = *holder;
    // Skipped before a key is made, so such an object uses up no " #2" number either.
    if (!o.life()) continue;
    json entry;
    const std::string path = o.Path();
    entry["name"] = o.name;
    entry["tag"] = o.tag;
    entry["layer"] = o.layer();
    entry["active"] = o.activeSelf();
    entry["activeInHierarchy"] = o.activeInHierarchy();
    entry["position"] = Vec3Json(o.transform().position());
    entry["rotation"] = Vec3Json(o.transform().eulerAngles());
    json components = json::object();
    json widgetEntry = json::object();
    for (const auto& c : o.components()) {
      json fields = engine::ComponentFieldsJson(*c);
      // Copies the fields, so it must come before the next line moves them away.
      if (IsWidget(c->type())) widgetEntry[UniqueKey(widgetEntry, c->type().name)] = fields;
      components[UniqueKey(components, c->type().name)] = std::move(fields);
    }
    entry["components"] = std::move(components);
    // The widget map reuses this key, so an entry has the same name in both maps. If two objects
    // share a path and only the second has a widget, both maps call it "path #2".
    const std::string key = UniqueKey(objects, path);
    if (!widgetEntry.empty()) widgets[key] = std::move(widgetEntry);
    objects[key] = std::move(entry);
  }
  dump["objects"] = std::move(objects);
  dump["widgets"] = std::move(widgets);

  json preferences = json::object();
  if (auto* prefs = world.Service<engine::Preferences>()) {
    for (const auto& [key, value] : prefs->values()) {
      // Integers stay JSON integers. The last branch takes whatever is neither int nor float as a
      // string, and std::get throws if the variant holds another type.
      if (auto* i = std::get_if<int>(&value)) preferences[key] = *i;
      else if (auto* f = std::get_if<float>(&value)) preferences[key] = engine::FloatJson(*f);
      else preferences[key] = std::get<std::string>(value);
    }
  }
  dump["preferences"] = std::move(preferences);

  json warnings = json::array();
  for (const auto& e : engine::Log::Entries()) {
    warnings.push_back({{"message", e.message}, {"time", TimeJson(e.gameTime)}, {"frame", e.frame}});
  }
  dump["warnings"] = std::move(warnings);

  // Every clip started in the run, in order: footsteps, jumps, shots, blasts.
  json sounds = json::array();
  if (auto* mixer = world.Service<engine::AudioMixer>()) {
    for (const auto& clip : mixer->history()) sounds.push_back(clip);
  }
  dump["sounds"] = std::move(sounds);

  // The platform side: the device in use, the life cycle, the sound and mouse settings applied.
  json platform = json::object();
  // Without the service its keys are left out, not set to null.
  if (auto* input = world.Service<engine::Input>()) {
    platform["inputMode"] = engine::InputModeName(input->inputMode());
    platform["touchControlsShown"] = input->inputMode() == engine::InputMode::Touch;
    platform["mouseSensitivity"] = engine::FloatJson(input->mouseLook().sensitivity);
    platform["mouseInvertY"] = input->mouseLook().invertY;
  }
  if (auto* lifecycle = world.Service<engine::AppLifecycle>()) {
    platform["inBackground"] = lifecycle->inBackground();
    platform["backgroundCount"] = lifecycle->backgroundCount();
    platform["lowMemoryCount"] = lifecycle->lowMemoryCount();
  }
  if (auto* mixer = world.Service<engine::AudioMixer>()) {
    platform["soundVolume"] = engine::FloatJson(mixer->masterVolume());
    platform["soundMuted"] = mixer->muted();
    platform["backgroundMuted"] = mixer->backgroundMuted();
    platform["soundGain"] = engine::FloatJson(mixer->outputGain());
  }
  dump["platform"] = std::move(platform);
  return dump;
}

}  // namespace yf
