/*
 * Builds the text of a polkit policy file that declares two actions, and the path where that file
 * is installed. Action writes each <action> element, XML-escaping the program path into the
 * exec.path annotation that pkexec matches. PolkitPolicyText joins both actions between the fixed
 * header and the closing tag.
 */
#include "common/polkit_action.h"

#include <cstdlib>

#include "common/installed_file_list.h"

namespace orlamo {

namespace {

// Replaces the five characters that XML gives meaning to with entity references, so a folder name
// holding & or < still yields a well-formed file; every other byte passes unchanged.
std::string XmlEscaped(const std::string &text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += ch;
    }
  }
  return out;
}

// The id is appended to a fixed prefix, and description and message go in unescaped, so only
// literals without markup are passed. Every subject must give administrator authentication, which
// an active session may keep for a while.
std::string Action(const char *id, const char *description, const char *message, const std::string &program) {
  return std::string("  <action id=\"com.tekvora.orlamorecovery.installed.") + id + "\">\n" +
         "    <description>" + description + "</description>\n" +
         "    <message>" + message + "</message>\n" +
         "    <defaults>\n"
         "      <allow_any>auth_admin</allow_any>\n"
         "      <allow_inactive>auth_admin</allow_inactive>\n"
         "      <allow_active>auth_admin_keep</allow_active>\n"
         "    </defaults>\n"
         "    <annotate key=\"org.freedesktop.policykit.exec.path\">" + XmlEscaped(program) + "</annotate>\n"
         "    <annotate key=\"org.freedesktop.policykit.exec.allow_gui\">true</annotate>\n"
         "  </action>\n";
}

}  // namespace

std::string PolkitActionFile() {
  const char *folder = std::getenv("ORLAMO_POLKIT_ACTIONS");
  // An empty variable counts as unset.
  const std::string actions = (folder != nullptr && *folder != '\0') ? folder : "/usr/share/polkit-1/actions";
  return actions + "/com.tekvora.orlamorecovery.installed.policy";
}

// installFolder is joined straight to each program name, so it must end with '/'.
std::string PolkitPolicyText(const std::string &installFolder) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD PolicyKit Policy Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd\">\n"
         "<policyconfig>\n"
         "  <vendor>Tekvora</vendor>\n" +
         Action("dravik", "Read the disks of this machine with Dravik",
                "Dravik needs the administrator's rights to read the disks of this machine. It only reads them.",
                installFolder + ProgramFileName("Dravik")) +
         Action("uninstall", "Remove Tekvora OrlamoRecovery",
                "Removing Tekvora OrlamoRecovery needs the administrator's rights.",
                installFolder + ProgramFileName("Uninstall")) +
         "</policyconfig>\n";
}

}  // namespace orlamo
