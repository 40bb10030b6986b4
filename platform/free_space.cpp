/*
 * Gives the free bytes of the file system that would hold `path`, walking up to the nearest
 * existing ancestor while the path does not exist yet.
 */
#include "platform/free_space.h"

#include <sys/statvfs.h>

#include <cerrno>

namespace orlamo {

std::optional<std::uint64_t> FreeBytesOf(const std::string &path) {
  std::string probe = path.empty() ? std::string(".") : path;
  for (;;) {
    struct statvfs info {};
    if (::statvfs(probe.c_str(), &info) == 0)
      return static_cast<std::uint64_t>(info.f_bfree) * static_cast<std::uint64_t>(info.f_frsize);
    if (errno != ENOENT) return std::nullopt;
    while (probe.size() > 1 && probe.back() == '/') probe.pop_back();
    const auto slash = probe.find_last_of('/');
    if (slash == std::string::npos) {
      probe = ".";
      continue;
    }
    if (slash == 0 && probe == "/") return std::nullopt;
    // For "a/b/" the probes run "a/b/", "a", then "."; for "/x" the next probe is "/".
    probe = slash == 0 ? std::string("/") : probe.substr(0, slash);
  }
}

}  // namespace orlamo
