#pragma once
// Files an installer running as root makes inside a person's home folder
// (menu and desktop entries) must belong to that person, or they can
// neither change nor remove them later.

#include <string>

namespace orlamo {

// Creates the missing levels of `folder` (mode 0755). Levels made here that
// lie under `home` get the owner of `home` when this process runs as root.
// False when a level cannot be made.
bool MakeFoldersOwnedLikeHome(const std::string &folder, const std::string &home);

// Gives `path` the owner of `home` when it lies under it and this process
// runs as root; otherwise leaves it alone.
void GiveToHomeOwner(const std::string &path, const std::string &home);

}  // namespace orlamo
