/*
 * Produces the installation's file names in copy order and checks whether a given name is one of
 * them.
 */
#include "common/installed_file_list.h"

#include <algorithm>

namespace orlamo {

std::string ProgramFileName(std::string_view program) {
  // Because kProgramSuffix is empty, the name comes back unchanged.
  return std::string(program) + kProgramSuffix;
}

std::vector<std::string> InstalledFileList() {
  std::vector<std::string> names;
  names.reserve(kInstalledFileCount);
  // The loops give 3 + 6×13 + 6 + 5 + 6 + 2 = 100 names, which matches kInstalledFileCount, so the
  // reserve is exact.
  for (const char *program : {"Help", "Splash", "Dravik"}) names.push_back(ProgramFileName(program));
  for (const char *suffix : {"e", "r", "fr", "d", "ita", "es"})
    for (int topic = 2; topic <= 14; ++topic) names.push_back(std::to_string(topic) + suffix + ".tkv");
  for (const char *suffix : {"e", "fr", "es", "d", "ita", "r"}) names.push_back(std::string("c") + suffix + ".tkv");
  for (const char *suffix : {"e", "fr", "es", "d", "ita"}) names.push_back(std::string("l") + suffix + ".tkv");
  for (const char *suffix : {"e", "fr", "es", "d", "ita", "r"}) names.push_back(std::string("1") + suffix + ".tkv");
  for (const char *program : {"Uninstall", "U"}) names.push_back(ProgramFileName(program));
  return names;
}

bool IsInstalledFileName(std::string_view name) {
  // The list is built on the first call and then reused; a function-local static is initialized
  // only once, even with several threads.
  static const std::vector<std::string> names = InstalledFileList();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace orlamo
