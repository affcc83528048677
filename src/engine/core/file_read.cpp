#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string ByteCountText(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

Status ReadFileLimited(const std::string& path, size_t maxBytes, std::string& out) {
  out.clear();
  Status status;
  const auto fail = [&](std::string problem) -> Status {
    out.clear();
    return status.Fail(path, "", "", std::move(problem));
  };
  const auto tooLarge = [&] { return fail("is larger than the limit of " + ByteCountText(maxBytes)); };
  // O_NONBLOCK: opening a pipe with no writer must not wait; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return fail(std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge();
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string problem = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return fail(problem);
    }
    if (n == 0) break;
    // A file that grows while it is read (or reports no size, as some system files do) still
    // stops at the limit.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return tooLarge();
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return status;
}

}  // namespace engine
