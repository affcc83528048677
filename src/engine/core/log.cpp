#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/utf8.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct LogState {
  std::vector<LogEntry> entries;
  Event<const LogEntry&> onWarning;
  bool echo = true;
  size_t unshown = 0;
};

// Each world keeps its own log; what is said while no world runs (the command line, a file
// read before the game starts) goes to the log of no world.
LogState& State() {
  if (World* w = World::Current()) return w->Local<LogState>();
  static LogState outsideAnyWorld;
  return outsideAnyWorld;
}

void Emit(LogState& s, std::string message) {
  LogEntry entry{std::move(message), 0, 0};
  if (const World* w = World::Current()) {
    entry.gameTime = w->time().gameTime;
    entry.frame = w->time().frameCount;
  }
  if (s.echo) std::fprintf(stderr, "warning: %.*s\n", int(entry.message.size()), entry.message.data());
  s.onWarning.Raise(entry);
  s.entries.push_back(std::move(entry));
}

}  // namespace

void Log::Warning(std::string_view message) {
  auto& s = State();
  if (s.entries.size() >= kMaxShown) {
    ++s.unshown;
    return;
  }
  // A message may quote any bytes (a file name, a line of a file); the log keeps UTF-8 only, so
  // the dump and the trace that repeat it are always valid JSON.
  Emit(s, ValidUtf8(message));
}

size_t Log::Unshown() { return State().unshown; }

void Log::Summarize() {
  auto& s = State();
  if (s.unshown == 0) return;
  const size_t n = s.unshown;
  s.unshown = 0;
  Emit(s, std::to_string(n) + " more warning" + (n == 1 ? " was" : "s were") + " not shown (a run shows its first " +
              std::to_string(kMaxShown) + ")");
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
void Log::Clear() {
  State().entries.clear();
  State().unshown = 0;
}
void Log::SetEcho(bool echoToStderr) { State().echo = echoToStderr; }
Event<const LogEntry&>& Log::OnWarning() { return State().onWarning; }

bool Log::echo() { return State().echo; }

bool Log::Contains(std::string_view text) {
  for (const auto& e : State().entries) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
