#pragma once
// Scratch folders under the shared temporary folder. Anyone can create a
// name there first, so a folder is used only when it is ours alone.

#include <string>

namespace orlamo {

struct PrivateFolderResult {
  bool ok = false;
  std::string error;  // why the folder cannot be used, when !ok
};

// Creates `path` with mode 0700 when it is missing (only its last level),
// then accepts it only when it is a real folder (not a symbolic link), owned
// by the effective user and not writable by group or others.
PrivateFolderResult MakePrivateFolder(const std::string &path);

// The same checks without creating anything.
PrivateFolderResult CheckPrivateFolder(const std::string &path);

}  // namespace orlamo
