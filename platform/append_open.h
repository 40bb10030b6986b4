#pragma once
// Opening an output file for appending, the one way every pass does it.

#include <cstdint>
#include <optional>
#include <string>

namespace orlamo {

struct AppendOpen {
  int fd = -1;             // open for writing at the end; -1 on failure
  int error = 0;           // errno of the failure
  std::uint64_t size = 0;  // bytes the file held when it was opened
};

// Opens `path` for appending, creating it with mode 0600; what is in it
// stays. A symbolic link or anything but a regular file at `path` is
// refused (ELOOP, EINVAL): the program usually runs as root and the folder
// may belong to someone else. An existing file is made private again where
// the file system allows it.
AppendOpen OpenPrivateForAppend(const std::string &path);

// The size of the regular file at `path`, a link not followed; nothing
// when there is none or it is something else.
std::optional<std::uint64_t> RegularFileSize(const std::string &path);

}  // namespace orlamo
