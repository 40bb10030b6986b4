#pragma once
// Where an installation puts its files and entries, and the scratch folders
// the installer and the uninstaller work from. Each folder is read from the
// environment when it is asked for, so a test can point them elsewhere.

#include <string>

namespace orlamo {

inline constexpr char kProductFolderName[] = "Tekvora OrlamoRecovery";
inline constexpr char kProgramFilesVariable[] = "ORLAMO_PROGRAM_FILES";
inline constexpr char kDefaultProgramFiles[] = "/opt";
inline constexpr char kPayloadScratchName[] = "Vexlin";
inline constexpr char kRemovalScratchName[] = "OrlamoRec";

// $TMPDIR, else /tmp.
std::string TempFolder();

// The installer's payload folder: TempFolder() + "/Vexlin".
std::string PayloadFolder();

// The uninstaller's scratch folder: TempFolder() + "/OrlamoRec".
std::string RemovalScratchFolder();

// $ORLAMO_PROGRAM_FILES (else /opt) + "/Tekvora OrlamoRecovery/", with its
// one trailing separator.
std::string DefaultInstallFolder();

// The home folder of the person the program works for: under pkexec or
// sudo the invoking user's, else $HOME, else "/".
std::string HomeFolder();

// $XDG_DESKTOP_DIR, else $HOME/Desktop.
std::string DesktopFolder();

// ($XDG_DATA_HOME, else $HOME/.local/share) + "/applications/Tekvora OrlamoRecovery".
std::string MenuFolder();

// `folder` with exactly one trailing '/'.
std::string WithTrailingSlash(std::string folder);

}  // namespace orlamo
