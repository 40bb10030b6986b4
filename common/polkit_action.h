#pragma once
// The polkit actions that let a person start the installed Dravik and
// Uninstall from the menu with pkexec and the administrator's password:
// Dravik needs the rights to read the machine's disks, U the rights to
// remove what a machine-wide installation made. allow_gui keeps the
// display, so the programs can open their windows.

#include <string>

namespace orlamo {

// $ORLAMO_POLKIT_ACTIONS, else /usr/share/polkit-1/actions, + the file name.
std::string PolkitActionFile();

// The policy file for an installation in `installFolder` (ending with '/').
std::string PolkitPolicyText(const std::string &installFolder);

}  // namespace orlamo
