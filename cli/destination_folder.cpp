/*
 * Checks the destination path the user gave before any output is written, and stops at the first
 * check that fails, with a message naming the path. The path must be non-empty, must name an
 * existing directory, and must grant write and search access. On success the folder comes back
 * with a trailing slash.
 */
#include "cli/destination_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orlamo {

DestinationCheck CheckDestinationFolder(const std::string &given) {
  DestinationCheck check;
  if (given.empty()) {
    check.error = "no destination folder given";
    return check;
  }
  struct stat st = {};
  if (::stat(given.c_str(), &st) != 0) {
    check.error = given + ": " + std::strerror(errno);
    return check;
  }
  if (!S_ISDIR(st.st_mode)) {
    check.error = given + ": " + std::strerror(ENOTDIR);
    return check;
  }
  if (::access(given.c_str(), W_OK | X_OK) != 0) {
    check.error = given + ": " + std::strerror(errno);
    return check;
  }
  check.ok = true;
  // A path like "out" becomes "out/" and "out/" stays as it is, so callers can append file names
  // directly; back() is safe here because the empty case returned above.
  check.folder = given.back() == '/' ? given : given + "/";
  return check;
}

}  // namespace orlamo
