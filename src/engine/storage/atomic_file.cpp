/*
 * Replaces a file by preparing the new bytes under a temporary name and renaming that over the
 * target. The crash hook is asked before each step and can end the write on the spot, with no
 * cleanup. A real failure up to the rename removes the temporary file and puts the text of errno
 * into the caller's message.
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

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + (errno ? std::string(": ") + std::strerror(errno) : std::string());
  return false;
}

bool Crash(const CrashHook& hook, AtomicWriteStep step, std::string* error) {
  if (!hook || !hook(step)) return false;
  if (error) *error = "stopped by the crash hook";
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than asked, so the loop moves on by what was taken: 10 bytes
    // with 4 accepted leaves 6 to write.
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

std::string DirectoryOf(const std::string& path) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare name such as "a.json" has no parent path, and an empty string cannot be opened as a
  // directory.
  return dir.empty() ? "." : dir;
}

}  // namespace

std::string TempPrefixFor(const std::string& path) { return path + ".tmp-"; }

bool AtomicWriteFile(const std::string& path, std::string_view data, std::string* error, const CrashHook& crashAt) {
  errno = 0;
  if (Crash(crashAt, AtomicWriteStep::CreateTemp, error)) return false;
  // Staying in the target's directory keeps the rename within one file system. mkostemp fills in
  // the X's in place, so temp then holds the real name.
  std::string temp = TempPrefixFor(path) + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path);
  ::fchmod(fd, 0644);  // mkostemp makes it private to the user; the store is an ordinary file

  if (crashAt && crashAt(AtomicWriteStep::WriteTemp)) {  // a torn write: half the bytes
    WriteAll(fd, data.data(), data.size() / 2);
    ::close(fd);
    if (error) *error = "stopped by the crash hook";
    return false;
  }
  if (!WriteAll(fd, data.data(), data.size())) {
    // close and unlink may change errno, which Fail reads for the reason.
    const int e = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = e;
    return Fail(error, "cannot write " + temp);
  }
  if (Crash(crashAt, AtomicWriteStep::SyncTemp, error)) {
    ::close(fd);
    return false;
  }
  // Must come before the rename: otherwise a power loss could leave the target's name on a file
  // whose bytes never reached the disk.
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = e;
    return Fail(error, "cannot flush " + temp);
  }
  if (Crash(crashAt, AtomicWriteStep::CloseTemp, error)) {
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot close " + temp);
  }
  if (Crash(crashAt, AtomicWriteStep::Rename, error)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    return Fail(error, "cannot rename " + temp + " to " + path);
  }
  if (Crash(crashAt, AtomicWriteStep::SyncDirectory, error)) return false;
  // The rename is only durable once the directory itself is on disk. A file system that cannot
  // flush a directory still did the rename, so that is not a failure.
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace engine
