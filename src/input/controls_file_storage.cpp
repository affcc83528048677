// Reading and writing a controls file in the data directory; kept apart from the line rules so
// they need nothing but the standard library.
#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "input/controls_file.h"

namespace yf {

namespace {

// The directory service takes names relative to itself (and only absolute full paths), so a
// path made from a relative data directory is handed over as the file name alone.
std::string_view NameInDirectory(const engine::DataDirectory& directory, std::string_view path) {
  const std::string& base = directory.path();
  if (path.size() > base.size() + 1 && path.starts_with(base) && path[base.size()] == '/') {
    return path.substr(base.size() + 1);
  }
  return path;
}

}  // namespace

bool ControlsFileExists(const engine::DataDirectory& directory, std::string_view path) {
  const std::string_view name = NameInDirectory(directory, path);
  return !name.empty() && directory.Exists(name);
}

bool LoadControlsFile(const engine::DataDirectory& directory, std::string_view path,
                      BindingTable& table) {
  // Something there that is not a file (a directory, a pipe) warns as it is read, and the
  // bindings keep their defaults.
  if (!ControlsFileExists(directory, path)) return false;
  const std::string_view name = NameInDirectory(directory, path);
  ReadControlsLines(directory.ReadAllLines(name, engine::kMaxControlsFileBytes), table, path);
  return true;
}

bool SaveControlsFile(engine::DataDirectory& directory, std::string_view path, const BindingTable& table) {
  const std::string_view name = NameInDirectory(directory, path);
  if (name.empty() || !directory.WriteAllText(name, ControlsFileText(table))) {
    engine::Log::Warning("Controls file " + std::string(path) + " could not be written");
    return false;
  }
  return true;
}

}  // namespace yf
