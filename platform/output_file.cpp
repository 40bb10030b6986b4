#include "platform/output_file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/append_open.h"

namespace orlamo {
namespace {

class LockedFile final : public OutputFile {
 public:
  LockedFile(int fd, bool empty) : fd_(fd), empty_(empty) {}
  ~LockedFile() override { ::close(fd_); }  // also drops the lock
  LockedFile(const LockedFile &) = delete;
  LockedFile &operator=(const LockedFile &) = delete;

  WriteOutcome Append(const std::uint8_t *bytes, std::size_t length) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return {0, errno};
    if (st.st_nlink == 0) return {0, ENOENT};
    const WriteOutcome written = WriteAll(fd_, bytes, length);
    empty_ = empty_ && written.bytes == 0;
    return written;
  }

  int Empty() override {
    // Truncating a file to zero makes ext4 flush all that is written after
    // it when the file is closed, which stalls the end of a pass: a file
    // that is already empty is left alone.
    if (empty_) return 0;
    if (::ftruncate(fd_, 0) != 0) return errno;
    empty_ = true;
    return 0;
  }

 private:
  int fd_;
  bool empty_;  // nothing in it since it was opened empty or emptied
};

}  // namespace

OutputOpen OpenOutputFile(const std::string &path) {
  const AppendOpen opened = OpenPrivateForAppend(path);
  if (opened.fd < 0) return {nullptr, OutputOpenStatus::kFailed, opened.error};
  if (::flock(opened.fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(opened.fd);
    return {nullptr, error == EWOULDBLOCK ? OutputOpenStatus::kBusy : OutputOpenStatus::kFailed, error};
  }
  return {std::make_unique<LockedFile>(opened.fd, opened.size == 0), OutputOpenStatus::kOpened, 0, opened.size};
}

}  // namespace orlamo
