/*
 * Loops write(2) over the remainder of the buffer, keeping the running count in the returned
 * WriteOutcome so a caller learns how much went in before a failure.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace orlamo {

WriteOutcome WriteAll(int fd, const std::uint8_t *bytes, std::size_t length) {
  WriteOutcome out;
  while (out.bytes < length) {
    const ssize_t n = ::write(fd, bytes + out.bytes, length - out.bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = errno;
      return out;
    }
    if (n == 0) {
      out.error = ENOSPC;
      return out;
    }
    out.bytes += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace orlamo
