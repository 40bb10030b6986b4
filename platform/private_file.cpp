/*
 * Holds one append-only descriptor from OpenPrivateForAppend and keeps the errno and byte count of
 * its last operation. The class is move-only and closes its descriptor when destroyed. Alongside
 * it are two free functions: one makes a 0700 folder, the other renames without overwriting,
 * falling back to look-then-rename where renameat2 is refused.
 */
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/append_open.h"
#include "platform/write_all.h"

namespace orlamo {

PrivateFile::~PrivateFile() { Close(); }

// The source is left with -1, so its destructor closes nothing.
PrivateFile::PrivateFile(PrivateFile &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      sizeAtOpen_(other.sizeAtOpen_),
      lastWritten_(other.lastWritten_) {}

PrivateFile &PrivateFile::operator=(PrivateFile &&other) noexcept {
  // A self-move would otherwise close the descriptor and then take -1 from itself.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    sizeAtOpen_ = other.sizeAtOpen_;
    lastWritten_ = other.lastWritten_;
  }
  return *this;
}

bool PrivateFile::OpenToAppend(const std::string &path) {
  // Any file already open is closed first; a close error is then overwritten by the open's result.
  Close();
  const AppendOpen opened = OpenPrivateForAppend(path);
  fd_ = opened.fd;
  error_ = opened.error;
  sizeAtOpen_ = opened.size;
  return fd_ >= 0;
}

bool PrivateFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  const WriteOutcome written = WriteAll(fd_, reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
  error_ = written.error;
  // Counts only this call's bytes, so a partial write shows how far it got.
  lastWritten_ = written.bytes;
  return written.Complete();
}

bool PrivateFile::Close() {
  if (fd_ < 0) return true;
  // The descriptor is cleared before close, so a second Close returns true even when the first
  // close failed.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

int CreatePrivateFolder(const std::string &path) {
  if (::mkdir(path.c_str(), 0700) == 0) return 0;
  if (errno != EEXIST) return errno;
  struct stat st {};
  // lstat makes a link to a folder count as ENOTDIR.
  if (::lstat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int RenameWithoutReplacing(const std::string &from, const std::string &to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename without replacing: look first. The
  // caller holds the folder's lock, so nothing of ours appears in between.
  struct stat st {};
  // lstat counts a dangling link as a taken name too.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace orlamo
