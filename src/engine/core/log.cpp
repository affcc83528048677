#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/utf8.h"

namespace engine {
namespace {

struct LogState {
  std::vector<LogEntry> entries;
  Log::Clock clock;
  Log::Listener listener;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

// A runaway warning in a per-frame path must not eat the memory of a long session.
constexpr size_t kMaxKept = 10000;

}  // namespace

void Log::Warning(std::string_view message) {
  auto& s = State();
  // A message may quote any bytes (a file name, a line of a file); the log keeps UTF-8 only, so
  // the dump and the trace that repeat it are always valid JSON.
  LogEntry entry{ValidUtf8(message), 0, 0};
  if (s.clock) std::tie(entry.gameTime, entry.frame) = s.clock();
  if (s.echo) std::fprintf(stderr, "warning: %s\n", entry.message.c_str());
  if (s.listener) s.listener(entry);
  if (s.entries.size() < kMaxKept) s.entries.push_back(std::move(entry));
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
void Log::Clear() { State().entries.clear(); }
void Log::SetEcho(bool echoToStderr) { State().echo = echoToStderr; }
void Log::SetClock(Clock clock) { State().clock = std::move(clock); }
void Log::SetListener(Listener listener) { State().listener = std::move(listener); }

bool Log::Contains(std::string_view text) {
  for (const auto& e : State().entries) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
