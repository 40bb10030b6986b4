#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orlamo {
namespace {

constexpr mode_t kPrivateMode = 0600;

class LockedFile final : public OutputFile {
 public:
  explicit LockedFile(int fd) : fd_(fd) {}
  ~LockedFile() override { ::close(fd_); }  // also drops the lock
  LockedFile(const LockedFile &) = delete;
  LockedFile &operator=(const LockedFile &) = delete;

  WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return {0, errno};
    if (st.st_nlink == 0) return {0, ENOENT};
    return WriteAll(fd_, bytes, length);
  }

  int Empty() override {
    // Truncating a file to zero makes ext4 flush all that is written after
    // it when the file is closed, which stalls the end of a pass: a file
    // that is already empty is left alone.
    struct stat status;
    if (::fstat(fd_, &status) == 0 && status.st_size == 0) return 0;
    return ::ftruncate(fd_, 0) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

OutputOpen Failed(int fd, int error) {
  if (fd >= 0) ::close(fd);
  return {nullptr, OutputOpenStatus::kFailed, error};
}

}  // namespace

OutputOpen OpenOutputFile(const std::string &path) {
  // O_NONBLOCK so that a FIFO planted under the name cannot hang the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        kPrivateMode);
  if (fd < 0) return Failed(-1, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failed(fd, errno);
  if (!S_ISREG(st.st_mode)) return Failed(fd, EINVAL);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return {nullptr, OutputOpenStatus::kBusy, error};
    return {nullptr, OutputOpenStatus::kFailed, error};
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Failed(fd, errno);
  // A file left by an earlier run may be readable by others. File systems
  // without Unix modes (FAT on a USB stick) refuse this; that is no reason
  // to lose the recovery.
  ::fchmod(fd, kPrivateMode);
  return {std::make_unique<LockedFile>(fd), OutputOpenStatus::kOpened, 0};
}

}  // namespace orlamo
