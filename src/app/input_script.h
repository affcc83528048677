#pragma once
// The input script of a headless run (format in docs/scenarios.md): timed device events
// (touches, controllers, buttons, axes, virtual input), widget use and operation calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/storage/preferences.h"

namespace yf {

struct InputEvent {
  double time = 0;  // real seconds from the start of the run; the event goes in before the
                    // first frame that begins at or after it
  long frame = -1;  // or: before this frame (frames count from 1)
  std::string type;
  nlohmann::json body;  // the event's own fields
};

// What a recorded session says about itself (docs/scenarios.md, "Recorded sessions"): the
// scene, the seed and the screen it was played with, and whether the keyboard and mouse stood
// in for the touch screen (the window's desktop adapter) from its first frame.
struct RecordingHeader {
  bool present = false;
  std::string scene;
  bool hasSeed = false;
  uint64_t seed = 1;
  int screenWidth = 0;  // 0 : not given
  int screenHeight = 0;
  bool desktop = false;
};

class InputScript {
 public:
  // Reads a script ({"events": [...]} or a bare list of events). False, with every problem in
  // `errors`, when it is not a valid script.
  bool Parse(const nlohmann::json& script, std::vector<std::string>& errors);
  // The same, taking the events' values out of `script` rather than copying them.
  bool Parse(nlohmann::json&& script, std::vector<std::string>& errors);
  bool LoadFile(const std::string& path, std::vector<std::string>& errors);
  // The text of a script file, read as LoadFile reads it (`source` names it in messages).
  bool ParseText(std::string_view text, const std::string& source, std::vector<std::string>& errors);

  // Applies, in the order the script lists them, the events due before the frame about to run (`frame` counts from 1; it begins at
  // real time `frameStart`). Problems met on the way (no such object, ...) go to `errors`.
  void ApplyDue(engine::World& world, long frame, double frameStart, std::vector<std::string>& errors);

  // Makes every event due again (a script run a second time).
  void Rewind() { nextByFrame_ = nextByTime_ = 0; }

  const std::vector<InputEvent>& events() const { return events_; }
  // The measured delta of each frame of a recorded session (frame n: deltas()[n - 1]); empty
  // when the script gives none.
  const std::vector<float>& deltas() const { return deltas_; }
  const RecordingHeader& recording() const { return recording_; }

 private:
  bool ParseEvents(nlohmann::json& list, std::vector<std::string>& errors);
  bool ParseRecording(const nlohmann::json& script, std::vector<std::string>& errors);

  std::vector<InputEvent> events_;
  // Indices of the events by the frame, and by the time, they are due at (ties in listed
  // order); each run moves through them once, so a frame costs only the events it applies.
  std::vector<size_t> byFrame_, byTime_;
  size_t nextByFrame_ = 0, nextByTime_ = 0;
  std::vector<float> deltas_;
  RecordingHeader recording_;
};

// What the preferences store holds: an int within 32 bits, a float within float range, a text.
bool IsPreferenceValue(const nlohmann::json& value);
// Stores `value` (an int, a float or a string) under `key`, as a menu would. False, with the
// reason, when the value is none of those or does not fit the type it would be stored as.
bool StorePreference(engine::Preferences& prefs, const std::string& key, const nlohmann::json& value,
                     std::string& problem);

// One event, at once.
void ApplyInputEvent(engine::World& world, const InputEvent& event, std::vector<std::string>& errors);

// Calls `operation` of component `component` (a type name; empty: the first component of the
// object that has it) on the object at `objectPath` with `argument` (null: none).
bool CallOperation(engine::World& world, const std::string& objectPath, const std::string& component,
                   const std::string& operation, const nlohmann::json& argument, std::string& problem);

}  // namespace yf
