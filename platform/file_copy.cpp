/*
 * Copies a regular file into a name created fresh, refusing links at either end; the copy gets the
 * source's permission bits at the end and is deleted on any failure, with errors reported as path
 * plus strerror text.
 */
#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>


namespace orlamo {

namespace {

FileCopyResult Failed(const std::string &path, int error) {
  FileCopyResult result;
  result.targetExisted = error == EEXIST;
  result.error = path + ": " + std::strerror(error);
  return result;
}

// 0 when all of `in` went to `out`, else the errno of the failure.
int CopyBytes(int in, int out) {
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (n < 0 && errno == EINTR) continue;
      // A write that returns 0 makes no progress; it is reported as EIO so the loop cannot spin.
      if (n <= 0) return n < 0 ? errno : EIO;
      done += n;
    }
  }
}

}  // namespace

FileCopyResult CopyToNewFile(const std::string &from, const std::string &to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return Failed(from, errno);
  struct stat info {};
  if (::fstat(in, &info) != 0) {
    const int error = errno;
    ::close(in);
    return Failed(from, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(in);
    return Failed(from, EINVAL);
  }
  // O_EXCL with O_CREAT makes any existing name, a link included, fail with EEXIST, so nothing
  // already there is overwritten.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return Failed(to, error);
  }
  int error = CopyBytes(in, out);
  // The copy stays 0600 while written; the source bits, without set-id and sticky, come only after
  // every byte.
  if (error == 0 && ::fchmod(out, info.st_mode & 0777) != 0) error = errno;
  // A failing close can report a lost write, so it counts too.
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  if (error != 0) {
    ::unlink(to.c_str());
    return Failed(to, error);
  }
  return {true, false, {}};
}

}  // namespace orlamo
