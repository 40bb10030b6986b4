/*
 * Makes or checks a scratch folder. Either way, the result depends only on what lstat reports.
 * Each refusal carries the path and a reason, and an existing name goes through the same checks as
 * one just made.
 */
#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orlamo {

namespace {

PrivateFolderResult Refused(const std::string &path, const std::string &why) {
  // For example "/tmp/x: others can write to the folder".
  return {false, path + ": " + why};
}

}  // namespace

PrivateFolderResult CheckPrivateFolder(const std::string &path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Refused(path, std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return Refused(path, "not a folder of its own");
  // Compared with the effective uid, so under sudo the folder must belong to root.
  if (info.st_uid != ::geteuid()) return Refused(path, "the folder belongs to another user");
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Refused(path, "others can write to the folder");
  return {true, {}};
}

PrivateFolderResult MakePrivateFolder(const std::string &path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Refused(path, std::strerror(errno));
  return CheckPrivateFolder(path);
}

}  // namespace orlamo
