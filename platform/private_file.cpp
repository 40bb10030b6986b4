#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace orlamo {

PrivateFile::~PrivateFile() { Close(); }

PrivateFile::PrivateFile(PrivateFile &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

PrivateFile &PrivateFile::operator=(PrivateFile &&other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
  }
  return *this;
}

bool PrivateFile::Create(const std::string &path) {
  Close();
  // O_NOFOLLOW: a link planted in the destination must not redirect the text.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  // An existing file keeps its mode on O_TRUNC.
  if (::fchmod(fd_, 0600) != 0) {
    error_ = errno;
    Close();
    return false;
  }
  return true;
}

bool PrivateFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  const char *at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PrivateFile::Close() {
  if (fd_ < 0) return true;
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
  if (::lstat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int RenamePath(const std::string &from, const std::string &to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace orlamo
