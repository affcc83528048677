#include "engine/storage/data_directory.h"

#include <SDL.h>
#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/text_lines.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The files are on disk once written; a browser keeps them in IndexedDB, to which the page
// copies the directory (web_data_directory.js) after each change.
void Persist() {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module['yfPersistData']) Module['yfPersistData'](); });
#endif
}

}  // namespace

std::string DataDirectory::ResolvePath(std::string_view commandLineDir) {
  if (!commandLineDir.empty()) return std::string(commandLineDir);
  if (const char* env = std::getenv(kDataDirEnvironmentVariable); env && *env) return env;
#ifdef __EMSCRIPTEN__
  return kWebDataDirectory;  // mounted on IndexedDB before main() (web_data_directory.js)
#endif
  if (char* pref = SDL_GetPrefPath("Yulefire", "Yulefire")) {
    std::string path = pref;
    SDL_free(pref);
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
  // No per-user location at all (no home directory): the working directory still works.
  Log::Warning(std::string("no per-user data directory (") + SDL_GetError() + "); using ./yulefire-data");
  return "yulefire-data";
}

DataDirectory::DataDirectory(std::string path) : path_(std::move(path)) {
  if (path_.empty()) path_ = ".";
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
  std::error_code ec;
  fs::create_directories(path_, ec);
  // Decides alone whether the directory is usable; the error code of the creation is not looked
  // at.
  const bool isDir = fs::is_directory(path_, ec);
  // Creating or renaming an entry in a directory needs search permission as well as write
  // permission.
  writable_ = isDir && ::access(path_.c_str(), W_OK | X_OK) == 0;
  if (!isDir) {
    NoteWriteFailure("data directory " + path_ + " cannot be created");
  } else if (!writable_) {
    NoteWriteFailure("data directory " + path_ + " is not writable");
  } else {
    // The lock is taken on the directory itself, so no file can stand in its way or be left
    // stale: the system drops it when the game ends, even when it is killed.
    lockFd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB makes a held lock fail at once instead of waiting for the other game to end.
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(lockFd_);
      lockFd_ = -1;
      writable_ = false;
      heldByAnother_ = true;
      NoteWriteFailure("data directory " + path_ + " is in use by another running Yulefire");
    }
  }
}

DataDirectory::~DataDirectory() {
  // Closing the descriptor also gives up the lock.
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool DataDirectory::TakeOverWithin(double seconds) {
  if (writable_) return true;
  if (!heldByAnother_) return false;  // not writable for another reason: waiting will not help
  const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  lockFd_ = fd;
  writable_ = true;  // heldByAnother() still tells how this game began
  memoryFiles_.clear();
  return true;
}

void DataDirectory::NoteWriteFailure(std::string_view what) {
  if (warned_) return;
  warned_ = true;
  Log::Warning(std::string(what) + "; preferences and files are kept in memory for this run");
}

std::string DataDirectory::FullPath(std::string_view name) const {
  if (name.empty()) return {};
  fs::path p(name);
  if (p.is_absolute()) {
    // A full path is accepted when it lies inside the directory.
    const fs::path base = fs::path(path_).lexically_normal();
    // With path_ "/d", "/d/a.ini" becomes "a.ini", while "/e/a.ini" becomes "../e/a.ini" and is
    // refused. If path_ is relative, the result is empty and the name is refused too.
    const fs::path rel = p.lexically_normal().lexically_relative(base);
    if (rel.empty() || rel.native().starts_with("..") || rel == ".") return {};
    p = rel;
  }
  // Whole components are compared, so "a..b" passes but "a/../b" is refused, even though it would
  // end up inside.
  for (const auto& part : p) {
    if (part == "..") return {};
  }
  // Normalizing gives "./a.ini" and "a.ini" the same key in memoryFiles_.
  return (fs::path(path_) / p).lexically_normal().string();
}

bool DataDirectory::FileExists(std::string_view name) const {
  const std::string full = FullPath(name);
  if (full.empty()) return false;
  if (memoryFiles_.contains(full)) return true;
  std::error_code ec;
  return fs::is_regular_file(full, ec);
}

bool DataDirectory::Exists(std::string_view name) const {
  const std::string full = FullPath(name);
  if (full.empty()) return false;
  if (memoryFiles_.contains(full)) return true;
  std::error_code ec;
  return fs::exists(fs::symlink_status(full, ec));
}

bool DataDirectory::Present(const std::string& full) const {
  std::error_code ec;
  return !full.empty() && (memoryFiles_.contains(full) || fs::exists(full, ec));
}

Status DataDirectory::ReadAllText(std::string_view name, std::string& text, size_t maxBytes) const {
  Status status;
  const std::string full = FullPath(name);
  if (full.empty()) return status.Fail(std::string(name), "", "", "is not a file of the data directory");
  if (auto it = memoryFiles_.find(full); it != memoryFiles_.end()) {
    text = it->second;
    return status;
  }
  if (!Present(full)) return status.Fail(full, "", "", "does not exist");
  return ReadFileLimited(full, maxBytes, text);
}

std::vector<std::string> DataDirectory::ReadAllLines(std::string_view name, size_t maxBytes) const {
  if (!Present(FullPath(name))) return {};  // nothing there: no lines, and nothing to say
  std::string text;
  if (const Status read = ReadAllText(name, text, maxBytes); !read.ok()) {
    Log::Warning("cannot read " + FullPath(name) + ": it " + read.firstMessage());
    return {};
  }
  return SplitLines(text);
}

bool DataDirectory::WriteAllText(std::string_view name, std::string_view text, CrashBefore crash) {
  const std::string full = FullPath(name);
  if (full.empty()) {
    Log::Warning("refused to write \"" + std::string(name) + "\": it is not a file of the data directory");
    return false;
  }
  Status written;
  if (writable_ && (written = AtomicWriteFile(full, text, crash)).ok()) {
    memoryFiles_.erase(full);
    Persist();
    return true;
  }
  memoryFiles_[full] = std::string(text);
  NoteWriteFailure("cannot write " + full + " (" +
                   (writable_ ? written.firstMessage() : std::string("the data directory is not writable")) + ")");
  return false;
}

std::string DataDirectory::SetAside(std::string_view name, std::string_view tag) {
  const std::string full = FullPath(name);
  if (full.empty() || !writable_) return {};
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const std::string aside = full + "." + std::string(tag) + "-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(full, aside, ec);
    Persist();
    return ec ? std::string() : fs::path(aside).filename().string();
  }
  return {};
}

void DataDirectory::RemoveStaleTemp(std::string_view name) {
  const std::string full = FullPath(name);
  if (full.empty() || !writable_) return;  // another game's write may be under way
  // Only this game writes here, so every temporary file of the name is from a write that died:
  // "NAME.tmp-XXXXXX", and "NAME.tmp" of earlier versions. Directories are not ours to remove.
  const std::string prefix = fs::path(TempPrefixFor(full)).filename().string();
  const std::string oldName = fs::path(full).filename().string() + ".tmp";
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(fs::path(full).parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if ((file.starts_with(prefix) || file == oldName) && it->is_regular_file(ec)) stale.push_back(it->path());
  }
  for (const auto& p : stale) fs::remove(p, ec);
  if (!stale.empty()) Persist();
}

}  // namespace engine
