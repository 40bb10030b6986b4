#pragma once
// Ctrl-C during a pass is a confirmed Stop: the pass ends before its next
// block with the aborted report. A second Ctrl-C ends the program at once.

#include "dravik/recovery/pass_state.h"

namespace orlamo {

constexpr int kExitAbortedAtOnce = 3;

// Routes SIGINT and SIGTERM to `state` until the guard goes away.
class StopSignalGuard {
 public:
  explicit StopSignalGuard(PassState &state);
  ~StopSignalGuard();
  StopSignalGuard(const StopSignalGuard &) = delete;
  StopSignalGuard &operator=(const StopSignalGuard &) = delete;
};

}  // namespace orlamo
