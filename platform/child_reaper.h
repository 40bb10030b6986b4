#pragma once
// A program that starts another and lives on must collect its end, or the
// ended child stays in the process table until the starter ends.

#include <sys/types.h>

namespace orlamo {

// Waits for `pid` on a detached thread, so the caller never blocks.
void ReapInBackground(pid_t pid);

}  // namespace orlamo
