#include "engine/storage/preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_numbers.h"
#include "engine/core/log.h"
#include "engine/data/json_read.h"
#include "engine/storage/data_directory.h"

namespace engine {

namespace {
constexpr const char* kFormat = "yulefire-preferences";
constexpr int kVersion = 1;
}  // namespace

Preferences::Preferences(DataDirectory* directory) : directory_(directory) { Load(); }

void Preferences::Load() {
  if (!directory_) return;
  directory_->RemoveStaleTemp(kFileName);  // a save that died before its rename
  if (!directory_->FileExists(kFileName)) return;

  std::string text;
  std::string problem;
  const Status read = directory_->ReadAllText(kFileName, text, kMaxPreferencesBytes);
  const bool readable = read.ok();
  if (!readable) problem = "it " + read.firstMessage();
  std::map<std::string, PreferenceValue, std::less<>> loaded;
  if (readable) {
    const Status parsed = Parse(text, loaded);
    if (parsed.ok()) {
      values_ = std::move(loaded);
      loaded_ = values_;
      return;
    }
    problem = parsed.firstMessage();
  }
  // Keep what could be read; the file itself is kept aside for whoever wants to look at it.
  values_ = std::move(loaded);
  const std::string aside = directory_->SetAside(kFileName, "corrupt");
  if (aside.empty()) {
    saveRefused_ = true;
    Log::Warning(std::string("preferences store ") + kFileName + " is damaged (" + problem +
                 ") and could not be set aside; it is left as it is and this run's preferences are not saved");
    return;
  }
  Log::Warning(std::string("preferences store ") + kFileName + " is damaged (" + problem + "); set aside as " + aside +
               (values_.empty() ? ", running on defaults" : ", keeping the values that could be read"));
}

namespace {
bool ParseStore(std::string_view text, std::map<std::string, PreferenceValue, std::less<>>& values,
                std::string& problem) {
  values.clear();
  nlohmann::json doc;
  const Status read = ParseJsonText(text, doc, Preferences::kFileName);
  if (doc.is_discarded()) {
    problem = "not a JSON document: " + read.firstMessage();
    return false;
  }
  // A key given twice keeps its last value, as the store was always read; the store is not
  // damaged for it, and the next save writes each key once.
  for (const LoadError& d : read.errors) Log::Warning(std::string("preferences store: ") + d.message + "; the last value is kept");
  // Every member is checked for its type before it is read: a store of the wrong shape is as
  // damaged as one that is not JSON at all.
  const auto member = [&doc](const char* key) -> const nlohmann::json* {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
  };
  const nlohmann::json* format = member("format");
  const nlohmann::json* entries = member("values");
  if (!format || !format->is_string() || format->get_ref<const std::string&>() != kFormat || !entries ||
      !entries->is_object()) {
    problem = "not a preferences store";
    return false;
  }
  const nlohmann::json* version = member("version");
  if (!version || !JsonIsInt(*version, 1, kVersion)) {
    problem = "unknown store version";
    return false;
  }
  int bad = 0;
  for (const auto& [key, entry] : entries->items()) {
    if (!entry.is_object() || entry.size() != 1) {
      ++bad;
      continue;
    }
    const std::string& type = entry.begin().key();
    const nlohmann::json& v = entry.begin().value();
    if (type == "int" && JsonIsInt(v)) {
      values[key] = static_cast<int>(v.get<long long>());
    } else if (type == "float" && JsonIsFloat(v)) {
      values[key] = static_cast<float>(v.get<double>());
    } else if (type == "string" && v.is_string()) {
      values[key] = v.get<std::string>();
    } else {
      ++bad;
    }
  }
  if (bad > 0) {
    problem = std::to_string(bad) + " unreadable value" + (bad == 1 ? "" : "s");
    return false;
  }
  return true;
}
}  // namespace

Status Preferences::Parse(std::string_view text, std::map<std::string, PreferenceValue, std::less<>>& values) {
  Status status;
  std::string problem;
  try {
    if (ParseStore(text, values, problem)) return status;
  } catch (const nlohmann::json::exception&) {
    // Every member is type-checked above; should one slip through, the store is still only
    // damaged, never a reason not to start.
    values.clear();
    problem = "not a preferences store";
  }
  return status.Fail(kFileName, "", "", problem);
}

std::string Preferences::Serialize(const std::map<std::string, PreferenceValue, std::less<>>& values) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      entries[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      entries[key] = {{"float", static_cast<double>(*f)}};
    } else {
      entries[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  const nlohmann::json doc = {{"format", kFormat}, {"version", kVersion}, {"values", entries}};
  // Text that is not UTF-8 is written with replacement characters rather than refused. Written
  // compact: the limit is measured on what is written, and indenting alone would make a store
  // that read within the limit too large to save.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Preferences::BeginScratch() {
  if (!scratch_) scratch_ = values_;
}

void Preferences::EndScratch() {
  if (!scratch_) return;
  values_ = std::move(*scratch_);
  scratch_.reset();
}

bool Preferences::Save() {
  if (scratch_) return true;  // scratch values never reach the disk
  if (!directory_ || saveRefused_) return false;
  const std::string text = Serialize(values_);
  if (text.size() > kMaxPreferencesBytes) {
    // The next start would refuse a store over the limit and lose every value in it; the file
    // on disk keeps its last values instead.
    Log::Warning(std::string("preferences: the store would be ") + std::to_string(text.size()) +
                 " bytes, over the limit of " + ByteCountText(kMaxPreferencesBytes) + "; not saved");
    return false;
  }
  return directory_->WriteAllText(kFileName, text, crash_);
}

namespace {
template <class T, class Map>
const T* Lookup(const Map& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

bool Preferences::MergeHighestAtExit(const std::vector<std::string>& highestWins, double seconds) {
  if (!directory_ || saveRefused_ || directory_->writable()) return true;  // saved as it went, or never could
  if (scratch()) return true;  // a scratch session's values were never the player's
  std::vector<std::pair<std::string, int>> raised;
  for (const std::string& key : highestWins) {
    const int* mine = std::get_if<int>(&values_[key]);
    const auto was = loaded_.find(key);
    const int* before = was == loaded_.end() ? nullptr : std::get_if<int>(&was->second);
    if (!mine) values_.erase(key);  // the lookup above made no value
    else if (!before || *mine > *before) raised.emplace_back(key, *mine);
  }
  if (raised.empty()) return true;
  const auto names = [&raised] {
    std::string s;
    for (const auto& [key, value] : raised) s += (s.empty() ? "" : ", ") + key + " " + std::to_string(value);
    return s;
  };
  if (!directory_->TakeOverWithin(seconds)) {
    Log::Warning("preferences: the data directory is still in use by another running Yulefire; this run's " + names() +
                 " could not be stored");
    return false;
  }
  // The store as the other game left it, with only the raised values merged in.
  std::map<std::string, PreferenceValue, std::less<>> stored;
  std::string text, problem;
  const auto readBack = [&] {
    if (const Status read = directory_->ReadAllText(kFileName, text, kMaxPreferencesBytes); !read.ok()) {
      problem = read.firstMessage();
      return false;
    }
    const Status parsed = Parse(text, stored);
    problem = parsed.firstMessage();
    return parsed.ok();
  };
  if (directory_->FileExists(kFileName) && !readBack()) {
    Log::Warning(std::string("preferences: the store the other game left cannot be read (") + problem + "); this run's " +
                 names() + " is not stored");
    return false;
  }
  std::vector<std::pair<std::string, int>> higher;
  for (const auto& [key, value] : raised) {
    const int* theirs = Lookup<int>(stored, key);
    if (!theirs || value > *theirs) {
      stored.insert_or_assign(key, value);
      higher.emplace_back(key, value);
    }
  }
  values_ = stored;
  loaded_ = std::move(stored);
  if (higher.empty()) return true;  // the other game's were as high
  raised = std::move(higher);
  if (!Save()) return false;
  Log::Warning("preferences: the other running Yulefire has ended; stored this run's higher " + names());
  return true;
}


int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const int* v = Lookup<int>(values_, key);
  return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Lookup<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Lookup<std::string>(values_, key);
  return v ? *v : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {  // the store holds numbers only; the old value stays
    Log::Warning("preferences: ignored a value that is not a number for \"" + std::string(key) + "\"");
    return;
  }
  values_.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() { values_.clear(); }

}  // namespace engine
