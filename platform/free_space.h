#pragma once
// Free space of the file system that holds a path.

#include <cstdint>
#include <optional>
#include <string>

namespace orlamo {

// All free bytes of the file system (f_bfree x f_frsize, reserved blocks
// included), asked of the path itself or, when it does not exist yet, of the
// nearest folder above it that does. Empty when the system cannot say.
std::optional<std::uint64_t> FreeBytesOf(const std::string &path);

}  // namespace orlamo
