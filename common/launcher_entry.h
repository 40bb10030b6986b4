#pragma once
// The desktop entries an installation makes in place of shortcuts: one file
// per program, carrying only the program's path, as a freedesktop desktop
// entry the menus and file managers start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlamo {

// The Exec value that starts `program` with no arguments: the path quoted
// and escaped as the Desktop Entry Specification asks. Empty when the path
// is not absolute or holds a control character, which an Exec line cannot
// carry safely.
std::optional<std::string> ExecValueFor(std::string_view program);

// The whole entry: Type=Application, Name, Exec. With `withRights` the
// program is started through pkexec, which asks for the administrator's
// password. Empty as ExecValueFor.
std::optional<std::string> LauncherEntryText(std::string_view name, std::string_view program,
                                             bool withRights = false);

struct LauncherEntry {
  std::string path;     // the .desktop file
  std::string name;     // the program's name, also the file's base name
  std::string program;  // the installed program it starts
  bool withRights = false;
  std::optional<std::string> Text() const { return LauncherEntryText(name, program, withRights); }
};

// The entries of an installation in `installFolder` (ending with '/'): in the
// menu folder Dravik, Help and Uninstall, in this order; then, when
// `withDesktop`, Dravik on the desktop. With `withRights` (a machine-wide
// installation with its polkit actions) Dravik and Uninstall start through
// pkexec; Help never needs it.
std::vector<LauncherEntry> InstallationEntries(const std::string &installFolder, bool withDesktop,
                                               bool withRights);

}  // namespace orlamo
