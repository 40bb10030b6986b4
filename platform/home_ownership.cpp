/*
 * Lets a root process make folders and files inside a home and hand them to the home's owner.
 * LiesUnder decides whether a path is strictly below the home. MakeFoldersOwnedLikeHome walks up
 * from the folder to the first level that exists, then creates the missing levels top-down and
 * gives each one away through GiveToHomeOwner.
 */
#include "platform/home_ownership.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace orlamo {

namespace {

bool LiesUnder(const std::string &path, const std::string &home) {
  std::string prefix = home;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  // Trailing slashes are trimmed first; a home of "/" is never matched. For home "/home/u/",
  // "/home/u/x" matches, while "/home/ux" and "/home/u" do not.
  return prefix.size() > 1 && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
         path[prefix.size()] == '/';
}

}  // namespace

void GiveToHomeOwner(const std::string &path, const std::string &home) {
  if (::geteuid() != 0 || !LiesUnder(path, home)) return;
  struct stat owner {};
  // A home owned by root leaves the path with its current owner.
  if (::stat(home.c_str(), &owner) != 0 || owner.st_uid == 0) return;
  // lchown: a link is given away, never what it points at.
  ::lchown(path.c_str(), owner.st_uid, owner.st_gid);
}

bool MakeFoldersOwnedLikeHome(const std::string &folder, const std::string &home) {
  std::vector<std::string> missing;
  std::string level = folder;
  while (level.size() > 1 && level.back() == '/') level.pop_back();
  struct stat info {};
  // Collects every level that does not exist, deepest first. "/a" ends the walk after it is
  // recorded, since its only slash is at 0.
  while (!level.empty() && ::stat(level.c_str(), &info) != 0) {
    missing.push_back(level);
    const auto slash = level.find_last_of('/');
    if (slash == std::string::npos || slash == 0) break;
    level.resize(slash);
  }
  // Walked in reverse so that each parent is made before its child.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) return false;
    GiveToHomeOwner(*it, home);
  }
  // stat follows links, so a link to a folder is accepted here.
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace orlamo
