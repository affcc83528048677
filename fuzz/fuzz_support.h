#pragma once
// What every fuzz target shares: the game's types registered once, the log kept quiet, and the
// outputs a run writes (the state dump and the trace) written for whatever was loaded, so the
// writers meet every text the readers let through.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/register_types.h"
#include "app/state_dump.h"
#include "app/trace_recorder.h"
#include "engine/core/engine.h"
#include "engine/data/field_json.h"

namespace yffuzz {

inline void SetUpOnce() {
  static const bool ready = [] {
    yf::RegisterAllTypes();
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)ready;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A world that records the trace from its start; Write() makes the dump and the trace text, as
// a run would write them, including every warning logged on the way.
class Outputs {
 public:
  Outputs() { engine::Log::Clear(); }
  engine::World& world() { return world_; }
  void Write() {
    (void)engine::JsonText(yf::DumpState(world_), 2);
    (void)trace_.Text();
  }

 private:
  engine::World world_;
  yf::TraceRecorder trace_{world_, yf::TraceOptions{"", true}};
};

// Stops the run when a property of the target does not hold (libFuzzer records the input).
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace yffuzz
