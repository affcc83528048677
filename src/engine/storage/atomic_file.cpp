/*
 * Writes new contents to a temporary sibling and renames it over the target. AtomicWriteFile runs
 * its steps in a fixed order and returns early before the one that `crash` names. A real failure
 * before the rename completes deletes the temporary, while a simulated crash leaves it behind.
 * Failures come back as a Status whose text takes its reason from errno.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Reads errno at the time of the call, so cleanup that may change it has to restore it first.
Status Fail(const std::string& path, const std::string& what) {
  Status status;
  status.Fail(path, "", "", what + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  return status;
}

Status Crashed(const std::string& path) {
  Status status;
  status.Fail(path, "", "", "stopped by a crash before a step");
  return status;
}

// A write may accept only part of the data, so this loops over the rest and retries when a signal
// interrupts it.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A bare "prefs" has an empty parent, which becomes "." so that it can be opened.
std::string DirectoryOf(const std::string& path) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

}  // namespace

std::string TempPrefixFor(const std::string& path) { return path + ".tmp-"; }

Status AtomicWriteFile(const std::string& path, std::string_view data, CrashBefore crash) {
  errno = 0;
  if (crash == AtomicWriteStep::CreateTemp) return Crashed(path);
  std::string temp = TempPrefixFor(path) + "XXXXXX";
  // Replaces the X's in `temp` itself, which then holds the real name for the later unlink and
  // rename.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(path, "cannot create a temporary file beside " + path);
  ::fchmod(fd, 0644);  // mkostemp makes it private to the user; the store is an ordinary file

  if (crash == AtomicWriteStep::WriteTemp) {  // a torn write: half the bytes
    WriteAll(fd, data.data(), data.size() / 2);
    ::close(fd);
    return Crashed(path);
  }
  if (!WriteAll(fd, data.data(), data.size())) {
    const int e = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = e;
    return Fail(path, "cannot write " + temp);
  }
  if (crash == AtomicWriteStep::SyncTemp) {
    ::close(fd);
    return Crashed(path);
  }
  // Must precede the rename, or a power loss could leave the new name on incomplete data.
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = e;
    return Fail(path, "cannot flush " + temp);
  }
  if (crash == AtomicWriteStep::CloseTemp) {
    ::close(fd);
    return Crashed(path);
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Fail(path, "cannot close " + temp);
  }
  if (crash == AtomicWriteStep::Rename) return Crashed(path);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    return Fail(path, "cannot rename " + temp + " to " + path);
  }
  if (crash == AtomicWriteStep::SyncDirectory) return Crashed(path);
  // The rename is only durable once the directory itself is on disk. A file system that cannot
  // flush a directory still did the rename, so that is not a failure.
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

}  // namespace engine
