/*
 * Launches a program directly with posix_spawn, passing the path as argv[0], at most one argument
 * and the caller's environment, and returns the child's pid or the system's error text.
 */
#include "common/start_program.h"

#include <spawn.h>

#include <cstring>
#include <vector>

extern char **environ;

namespace orlamo {

StartResult StartProgram(const std::string &path, std::string_view argument) {
  StartResult result;
  std::string programName = path;
  std::string argumentText(argument);
  std::vector<char *> argv{programName.data()};
  if (!argumentText.empty()) argv.push_back(argumentText.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    result.error = path + ": " + std::strerror(error);
    return result;
  }
  result.started = true;
  result.pid = pid;
  return result;
}

}  // namespace orlamo
