/*
 * Builds the paths of the suite's programs in the installation folder, refuses paths that would
 * not fit kPathLimit, and checks that a file can be opened for reading.
 */
#include "dravik/shell/program_files.h"

#include <fstream>

#include "common/installed_file_list.h"

namespace orlamo {

bool PathFits(std::string_view folder, std::string_view name) {
  // The strict comparison leaves room for the NUL. 4090 + 5 = 4095 fits, while 4091 + 5 = 4096 is
  // refused.
  return folder.size() + name.size() < kPathLimit;
}

ProgramPath ProgramFilePath(std::string_view folder, std::string_view program) {
  const std::string name = ProgramFileName(program);
  if (!PathFits(folder, name)) return {};
  return {true, std::string(folder) + name};
}

bool ProgramFileReadable(const std::string &path) {
  const std::ifstream file(path, std::ios::binary);
  return file.is_open();
}

}  // namespace orlamo
