#pragma once
// The settings file as the installer leaves it: the chosen language and the
// installation folder, written as the last act of an installation.

#include <optional>
#include <string>

namespace orlamo {

// The message to show when the folder cannot be stored in the settings
// file, else nothing. Checked before anything is installed there.
std::optional<std::string> InstallFolderProblem(const std::string &installFolder);

// Writes the installer's record. Empty on success, else the message that
// ends the installer.
std::optional<std::string> WriteInstallSettings(const std::string &settingsPath, int language,
                                                const std::string &installFolder);

}  // namespace orlamo
