/*
 * Builds freedesktop desktop entry texts whose Exec line starts an installed program by its quoted
 * absolute path. It also lists the entries an installation writes. An entry's text is produced
 * only when Text() is called, and a path that ExecValueFor rejects yields no text.
 */
#include "common/launcher_entry.h"

#include "common/install_locations.h"
#include "common/installed_file_list.h"

namespace orlamo {

std::optional<std::string> ExecValueFor(std::string_view program) {
  // Relative or empty paths are refused, because the entry must not depend on a working folder.
  if (program.empty() || program.front() != '/') return std::nullopt;
  std::string value = "\"";
  for (const char ch : program) {
    // Any byte below 0x20, or 0x7f, makes the whole value empty instead of being escaped.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return std::nullopt;
    // Inside the quotes these four take a backslash; the key-file layer
    // then doubles every backslash once more.
    if (ch == '"' || ch == '`' || ch == '$') value += "\\\\";
    // A backslash gets three more backslashes, four in all.
    if (ch == '\\') value += "\\\\\\";
    // Doubling '%' keeps the character from being read as the start of an Exec field code.
    if (ch == '%') value += '%';
    value += ch;
  }
  return value + "\"";
}

std::optional<std::string> LauncherEntryText(std::string_view name, std::string_view program, bool withRights) {
  const std::optional<std::string> exec = ExecValueFor(program);
  if (!exec) return std::nullopt;
  // The pkexec prefix goes outside the quotes, ahead of the quoted path.
  return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\nExec=" +
         (withRights ? "pkexec " : "") + *exec + "\n";
}

std::vector<LauncherEntry> InstallationEntries(const std::string &installFolder, bool withDesktop,
                                               bool withRights) {
  std::vector<LauncherEntry> entries;
  const std::string menu = MenuFolder() + "/";
  // Help never gets pkexec, even in a machine-wide installation.
  for (const std::string name : {"Dravik", "Help", "Uninstall"})
    entries.push_back({menu + name + ".desktop", name, installFolder + ProgramFileName(name), withRights && name != "Help"});
  // The desktop copy always starts Dravik and keeps the same rights setting as the menu entry.
  if (withDesktop)
    entries.push_back({DesktopFolder() + "/Dravik.desktop", "Dravik", installFolder + ProgramFileName("Dravik"), withRights});
  return entries;
}

}  // namespace orlamo
