/*
 * Routes SIGINT and SIGTERM to the PassState of a live StopSignalGuard. The first signal sets
 * `aborted` and `stopRequested`, so the pass stops at its next check; a second signal exits at
 * once with kExitAbortedAtOnce. Both globals are atomics because the handler reads and writes them
 * asynchronously.
 */
#include "cli/stop_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace orlamo {
namespace {

std::atomic<PassState *> g_state{nullptr};
std::atomic<bool> g_stopSeen{false};

extern "C" void OnStopSignal(int) {
  // exchange returns the previous value, so only a second signal takes this branch. _exit skips
  // the atexit handlers and stdio flushing.
  if (g_stopSeen.exchange(true)) _exit(kExitAbortedAtOnce);
  if (PassState *state = g_state.load()) {
    state->aborted = true;
    state->stopRequested = true;
  }
}

void Route(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

StopSignalGuard::StopSignalGuard(PassState &state) {
  static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");
  // Resets the flag, so each guard needs two fresh signals before exiting at once.
  g_stopSeen = false;
  g_state = &state;
  Route(OnStopSignal);
}

StopSignalGuard::~StopSignalGuard() {
  // Default handling is restored before the state pointer is cleared. A signal arriving between
  // the two steps then takes the default action instead of reaching a state that is going away.
  Route(SIG_DFL);
  g_state = nullptr;
}

}  // namespace orlamo
