/*
 * Collects a child's exit on a detached thread, retrying waitpid only when a signal interrupts it.
 */
#include "platform/child_reaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

namespace orlamo {

void ReapInBackground(pid_t pid) {
  if (pid <= 0) return;
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace orlamo
