/*
 * Spawns the program from PATH with this process's environment and waits for its end, across
 * interrupts.
 */
#include "platform/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char **environ;

namespace orlamo {

ProgramEnd RunProgramToEnd(const std::vector<std::string> &arguments) {
  if (arguments.empty()) return {false, EINVAL, -1};
  std::vector<char *> argv;
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns its error number rather than setting errno.
  if (const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) return {false, error, -1};
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {true, errno, -1};
  }
  if (WIFEXITED(status)) return {true, 0, WEXITSTATUS(status)};
  // Killed by signal 9, the status is 128 + 9 = 137.
  return {true, 0, 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

}  // namespace orlamo
