#pragma once
// A program started through pkexec or sudo runs as root on behalf of a
// person; the entries it makes or removes belong in that person's home.

#include <optional>
#include <string>

namespace orlamo {

// The home folder of the user who started this root process through pkexec
// (PKEXEC_UID) or sudo (SUDO_UID); empty when not root, when neither is set
// or when the user is unknown.
std::optional<std::string> InvokingUserHome();

// That user's id: the person a root process started through pkexec or sudo
// works for; nothing when not root or neither is set.
std::optional<unsigned> InvokingUserId();

}  // namespace orlamo
