#include "platform/append_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orlamo {
namespace {

constexpr mode_t kPrivateMode = 0600;

AppendOpen Failed(int fd, int error) {
  if (fd >= 0) ::close(fd);
  return {-1, error, 0};
}

}  // namespace

AppendOpen OpenPrivateForAppend(const std::string &path) {
  // O_NONBLOCK so that a FIFO planted under the name cannot hang the open.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  // Most files a thorough pass opens are new: one it creates itself is a
  // regular file, empty and private, so it needs no look. A link or any
  // other thing under the name makes this open fail with EEXIST.
  const int created = ::open(path.c_str(), kFlags | O_EXCL, kPrivateMode);
  if (created >= 0) return {created, 0, 0};
  if (errno != EEXIST) return Failed(-1, errno);
  const int fd = ::open(path.c_str(), kFlags, kPrivateMode);
  if (fd < 0) return Failed(-1, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failed(fd, errno);
  if (!S_ISREG(st.st_mode)) return Failed(fd, EINVAL);
  // O_NONBLOCK stays on: it has no effect on a regular file, and a
  // thorough pass opens tens of thousands of files, so no call is spent on it.
  // A file left by an earlier run may be readable by others; a new one
  // already has its mode. File systems without Unix modes (FAT on a USB
  // stick) refuse the change; that is no reason to lose the recovery.
  if ((st.st_mode & 07777) != kPrivateMode) ::fchmod(fd, kPrivateMode);
  return {fd, 0, static_cast<std::uint64_t>(st.st_size)};
}

std::optional<std::uint64_t> RegularFileSize(const std::string &path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace orlamo
