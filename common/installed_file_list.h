#pragma once
// The files of an installation, in the order the installer copies them.
// Each name is both the payload file's name in the installer's scratch
// folder and the installed file's name in the installation folder.

#include <string>
#include <string_view>
#include <vector>

namespace orlamo {

// Program files carry no suffix on this system.
inline constexpr char kProgramSuffix[] = "";

inline constexpr std::size_t kInstalledFileCount = 100;

// Lies in the installation folder when the system's package manager made
// the installation; then the package manager removes it, not U.
inline constexpr char kPackageMarkerName[] = "installed-by-package";

// "Dravik" -> the name of its program file.
std::string ProgramFileName(std::string_view program);

// Help, Splash, Dravik; the topic texts 2 to 14 for e, r, fr, d, ita, es;
// the contact texts; the licence texts (no Romanian one); the topic texts 1;
// Uninstall and the removal program U.
std::vector<std::string> InstalledFileList();

// True when `name` is one of the list's names, exactly.
bool IsInstalledFileName(std::string_view name);

}  // namespace orlamo
