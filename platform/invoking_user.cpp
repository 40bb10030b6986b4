/*
 * Finds the person behind a root process started through pkexec or sudo: the uid comes from
 * PKEXEC_UID, else SUDO_UID, and the home comes from that uid's passwd entry.
 */
#include "platform/invoking_user.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace orlamo {

namespace {

std::optional<uid_t> UidFrom(const char *variable) {
  const char *text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return std::nullopt;
  char *end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  // Rejects overflow, trailing text and zero: "1000x" and "0" both give nothing, so root itself
  // never counts as the person.
  if (errno != 0 || *end != '\0' || value == 0) return std::nullopt;
  return static_cast<uid_t>(value);
}

}  // namespace

std::optional<unsigned> InvokingUserId() {
  if (::geteuid() != 0) return std::nullopt;
  // PKEXEC_UID wins when both variables are set.
  std::optional<uid_t> uid = UidFrom("PKEXEC_UID");
  if (!uid) uid = UidFrom("SUDO_UID");
  return uid;
}

std::optional<std::string> InvokingUserHome() {
  const std::optional<unsigned> uid = InvokingUserId();
  if (!uid) return std::nullopt;
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd *found = nullptr;
  // A passwd entry larger than the buffer makes getpwuid_r fail, which gives nothing, as does a
  // home that is not an absolute path.
  if (::getpwuid_r(*uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace orlamo
