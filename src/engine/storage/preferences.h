#pragma once
// The key-value preferences store: int, float and string values, read with a default, written,
// saved. It lives in the data directory as "preferences.json" (docs/storage.md), a name that no
// controls file (letters and digits + ".ini") can have. A store that cannot be read at start is
// set aside and the game runs on defaults.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/status.h"
#include "engine/storage/atomic_file.h"

namespace engine {

class DataDirectory;

using PreferenceValue = std::variant<int, float, std::string>;

class Preferences : public EngineService {
 public:
  // Steps at no hook; settings are stored after the frame's logic.
  FramePhase phase() const override { return FramePhase::Late; }
  static constexpr const char* kFileName = "preferences.json";

  // Loads the store from `directory`; nullptr keeps the store in memory only.
  explicit Preferences(DataDirectory* directory);

  // A key holding a value of another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store atomically. False when it could not reach the disk; the values stay.
  // While a scratch session runs it writes nothing (and says true).
  bool Save();

  // A scratch session, for play that is not the player's own (the menu's demonstration): from
  // its beginning on, values change in memory only and nothing reaches the disk; its end puts
  // back the values as they were when it began. Beginning one that runs changes nothing.
  void BeginScratch();
  void EndScratch();
  bool scratch() const { return scratch_.has_value(); }
  // At the end of a game that could not write its store because another game held the data
  // directory: for each key of `highestWins` (ints such as the high score) that this game
  // raised, waits at most `seconds` for the other game to let go, reads the store it left and
  // writes this game's value where it is higher. Says what it did. False when a raised value
  // could not be stored.
  bool MergeHighestAtExit(const std::vector<std::string>& highestWins, double seconds);

  const std::map<std::string, PreferenceValue, std::less<>>& values() const { return values_; }

  // The store's text, and reading one back (when it is not a store, one problem of the file
  // kFileName saying why; `values` keeps what could be read).
  static std::string Serialize(const std::map<std::string, PreferenceValue, std::less<>>& values);
  static Status Parse(std::string_view text, std::map<std::string, PreferenceValue, std::less<>>& values);

  // Tests: every save from now stops as a crash before `step` would stop it.
  void SetCrashForTesting(AtomicWriteStep step) { crash_ = step; }

 private:
  void Load();

  DataDirectory* directory_;
  std::map<std::string, PreferenceValue, std::less<>> values_;
  std::map<std::string, PreferenceValue, std::less<>> loaded_;  // as read at start
  CrashBefore crash_;
  std::optional<std::map<std::string, PreferenceValue, std::less<>>> scratch_;  // the values before it
  bool saveRefused_ = false;  // a damaged store could not be set aside: never overwrite it
};

}  // namespace engine
