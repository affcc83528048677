#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

// The engine's warning log. Warnings go to stderr and are kept so tests, the state dump and
// the event trace can read them. A run shows and keeps its first kMaxShown warnings; later ones
// are only counted (a runaway warning in a per-frame path, a file of a million bad lines), and
// Summarize() reports that count as one last warning.
struct LogEntry {
  std::string message;
  double gameTime = 0;
  long frame = 0;
};

class Log {
 public:
  static constexpr size_t kMaxShown = 1000;

  static void Warning(std::string_view message);
  // Warnings counted but not shown since the last Clear() or Summarize().
  static size_t Unshown();
  // When warnings went unshown: one warning saying how many, shown and kept like any other.
  static void Summarize();
  static const std::vector<LogEntry>& Entries();
  static void Clear();
  // True when some kept warning contains `text`.
  static bool Contains(std::string_view text);
  static void SetEcho(bool echoToStderr);
  static bool echo();

  // The log, its echo setting and its listeners are the current World's (World::Current()):
  // another world, made before or after, neither hears its warnings nor shares its settings.
  // Warnings take their time stamp from that world's clock. Raised for each warning kept (the
  // trace listens).
  static Event<const LogEntry&>& OnWarning();
};

}  // namespace engine
