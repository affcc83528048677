#pragma once
// The application's persistent data directory and the text files in it (the preferences store,
// the controls files). Names are relative to the directory; a full path inside it is accepted
// too. When the directory cannot be created or written, the game still runs: files written in
// this run are kept in memory and read back from there, and one warning says so.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/service.h"
#include "engine/storage/atomic_file.h"

namespace engine {

inline constexpr const char* kDataDirEnvironmentVariable = "YULEFIRE_DATA_DIR";
// In a web browser: the folder the page keeps in IndexedDB (web_data_directory.js mounts it).
inline constexpr const char* kWebDataDirectory = "/yulefire";

// One running game writes a data directory at a time. The first to open it holds a lock on the
// directory itself (released by the system however the game ends); a second game opened on the
// same directory reads it, warns once, and keeps what it writes in memory.
class DataDirectory : public EngineService {
 public:
  // Steps at no hook; what is saved is saved after the frame's logic.
  FramePhase phase() const override { return FramePhase::Late; }
  // `--data-dir` when given, else YULEFIRE_DATA_DIR when set and not empty, else SDL's per-user
  // preference path for the game (in a web browser: kWebDataDirectory).
  static std::string ResolvePath(std::string_view commandLineDir);

  // Creates the directory (and its parents) when missing.
  explicit DataDirectory(std::string path);
  ~DataDirectory() override;
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;

  const std::string& path() const { return path_; }
  // False when the directory cannot be written or another running game holds it.
  bool writable() const { return writable_; }
  // True when another running game held the directory when this one opened it.
  bool heldByAnother() const { return heldByAnother_; }

  // `name` inside the directory as a full path; empty when the name leaves the directory.
  std::string FullPath(std::string_view name) const;

  // A regular file (or one this run keeps in memory) by that name.
  bool FileExists(std::string_view name) const;
  // Anything by that name: a file, a directory, a pipe, a link. A reader that finds something
  // there that is not a file says so (ReadAllText warns) rather than skip it without a word.
  bool Exists(std::string_view name) const;
  // Lines split at LF, CR LF or CR; a final line without terminator counts, an empty last
  // line after a final terminator does not. A missing file gives no lines.
  // A file there that cannot be read (larger than `maxBytes`, not a regular file) gives no lines
  // and a warning naming the reason.
  std::vector<std::string> ReadAllLines(std::string_view name, size_t maxBytes = kMaxSettingsFileBytes) const;
  // The whole file into `text`; when it cannot be, the status has one problem of the file: "is
  // not a file of the data directory" (a name that leaves it), "does not exist", or what
  // ReadFileLimited says ("is larger than the limit of N bytes", ...). It warns of nothing.
  Status ReadAllText(std::string_view name, std::string& text, size_t maxBytes = kMaxSettingsFileBytes) const;
  // Creates or replaces the file with an atomic write. False when it could not reach the disk
  // (the text is then kept in memory for this run).
  bool WriteAllText(std::string_view name, std::string_view text, CrashBefore crash = std::nullopt);

  // Renames a file aside (never deletes it) to the first free "<name>.<tag>-N"; returns the new
  // name, empty when it could not.
  std::string SetAside(std::string_view name, std::string_view tag);
  // Removes left-over temporary files of `name` (from a write that died).
  void RemoveStaleTemp(std::string_view name);

  // For a game that found the directory held by another: takes the lock once that game lets
  // go, waiting at most `seconds`. True when this game now writes the directory; what it kept
  // in memory is dropped then, so reads see the files the other game left.
  bool TakeOverWithin(double seconds);

  // The first failure to write warns; later ones stay quiet.
  void NoteWriteFailure(std::string_view what);

 private:
  // Something by that full path is there to be read (a file of this run's memory, or anything
  // on disk a link does not leave dangling).
  bool Present(const std::string& full) const;
  std::string path_;
  bool writable_ = false;
  bool heldByAnother_ = false;
  int lockFd_ = -1;
  bool warned_ = false;
  std::map<std::string, std::string, std::less<>> memoryFiles_;  // by full path
};

}  // namespace engine
