#pragma once
// Writing a whole buffer to a file descriptor.

#include <cstddef>
#include <cstdint>

namespace orlamo {

struct WriteOutcome {
  std::size_t bytes = 0;  // bytes the file took
  int error = 0;          // errno of the failure that stopped the write; 0 when all went in
  bool Complete() const { return error == 0; }
};

// Writes until all `length` bytes are in, looping over short writes and
// EINTR. A write that takes nothing without an error counts as ENOSPC, so
// the loop cannot spin.
WriteOutcome WriteAll(int fd, const std::uint8_t *bytes, std::size_t length);

}  // namespace orlamo
