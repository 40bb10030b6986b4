/*
 * Opens a file below a folder one path part at a time, each part opened from the descriptor of the
 * one before without following links, and reads it with pread. The ReadOnlyFile owns the final
 * descriptor and closes it.
 */
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace orlamo {
namespace {

// Splits on every '/' and keeps empty parts: "a/b" gives {"a", "b"}, "/a" gives {"", "a"}, "a/"
// gives {"a", ""} and "" gives {""}. Acceptable therefore sees a leading, trailing or doubled
// slash as an empty part.
std::vector<std::string> Parts(std::string_view relative) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    parts.emplace_back(relative.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool Acceptable(const std::vector<std::string> &parts) {
  for (const std::string &part : parts)
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() { ::close(fd_); }

long long ReadOnlyFile::ReadAt(std::uint64_t offset, void *bytes, std::size_t length) const {
  for (;;) {
    const ssize_t n = ::pread(fd_, bytes, length, static_cast<off_t>(offset));
    if (n >= 0) return n;
    // EINTR retries the same read; any other failure is returned negated.
    if (errno != EINTR) return -errno;
  }
}

ReadOpening OpenRegularBeneath(const std::string &folder, std::string_view relative) {
  const std::vector<std::string> parts = Parts(relative);
  if (relative.empty() || !Acceptable(parts)) return {nullptr, EINVAL, false};
  int at = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) return {nullptr, errno, false};
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    const int next = ::openat(at, parts[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // errno is taken before close, which may change it. A part on the way that is a link or no
    // folder reports notRegular.
    const int error = errno;
    ::close(at);
    if (next < 0) return {nullptr, error, error == ENOTDIR || error == ELOOP};
    at = next;
  }
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::openat(at, parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  const int error = errno;
  ::close(at);
  if (fd < 0) return {nullptr, error, error == ELOOP};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Anything but a regular file, or a failed fstat, reports notRegular with error 0.
    return {nullptr, 0, true};
  }
  return {std::make_unique<ReadOnlyFile>(fd, static_cast<std::uint64_t>(st.st_size)), 0, false};
}

}  // namespace orlamo
