/*
 * Works out installation, scratch, desktop and menu folders from environment variables, each with
 * a fixed fallback. Trailing slashes are trimmed before the pieces are joined, so each join uses
 * exactly one '/'.
 */
#include "common/install_locations.h"

#include <cstdlib>

#include "platform/invoking_user.h"

namespace orlamo {

namespace {

// An empty value counts as unset.
std::string EnvOr(const char *name, const std::string &fallback) {
  const char *value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? std::string(value) : fallback;
}


// Stops at one character so that "/" stays the root instead of becoming empty; "/tmp//" becomes
// "/tmp".
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string HomeFolder() {
  // The invoking user's home is preferred; $HOME is only the fallback.
  if (const std::optional<std::string> home = InvokingUserHome()) return *home;
  return EnvOr("HOME", "/");
}

std::string TempFolder() { return WithoutTrailingSlash(EnvOr("TMPDIR", "/tmp")); }

std::string PayloadFolder() { return TempFolder() + "/" + kPayloadScratchName; }

std::string RemovalScratchFolder() { return TempFolder() + "/" + kRemovalScratchName; }

std::string DefaultInstallFolder() {
  // With ORLAMO_PROGRAM_FILES set to "/usr/local/", the result is "/usr/local/Tekvora
  // OrlamoRecovery/".
  return WithTrailingSlash(WithoutTrailingSlash(EnvOr(kProgramFilesVariable, kDefaultProgramFiles)) + "/" +
                           kProductFolderName);
}

std::string DesktopFolder() {
  return WithoutTrailingSlash(EnvOr("XDG_DESKTOP_DIR", WithoutTrailingSlash(HomeFolder()) + "/Desktop"));
}

std::string MenuFolder() {
  // Trailing slashes of XDG_DATA_HOME are trimmed on the next line, before "/applications/" is
  // appended.
  const std::string dataHome = EnvOr("XDG_DATA_HOME", WithoutTrailingSlash(HomeFolder()) + "/.local/share");
  return WithoutTrailingSlash(dataHome) + "/applications/" + kProductFolderName;
}

std::string WithTrailingSlash(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

}  // namespace orlamo
