#pragma once
// Copying one file to a name that must not exist yet.

#include <string>

namespace orlamo {

struct FileCopyResult {
  bool ok = false;
  bool targetExisted = false;  // nothing was written: the name was taken
  std::string error;           // when !ok
};

// Copies the regular file `from` to the new file `to`, with the permission
// bits of `from` (set-id bits dropped). Neither name is followed when it is a symbolic link: a
// link at `from` is not a file to copy, and `to` must not exist at all. A
// copy that fails half way is removed, so `to` is either whole or absent.
FileCopyResult CopyToNewFile(const std::string &from, const std::string &to);

}  // namespace orlamo
