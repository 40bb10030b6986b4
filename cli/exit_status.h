/*
 * Maps the outcome of a pass onto the process exit status: 0 when it completed, 1 when output
 * failed, 3 when it was aborted or declined, and 4 when the disk went away. Every outcome that is
 * a problem with the request itself gives 2.
 */
#pragma once

#include "dravik/recovery/pass_context.h"

namespace orlamo {

enum ExitStatus : int {
  kExitCompleted = 0,
  kExitOutputFailed = 1,
  kExitUsage = 2,
  kExitAborted = 3,
  kExitDiskGone = 4,  // the disk stopped answering or changed its size: not all of it was read
};

constexpr int ExitStatusOf(PassOutcome outcome) {
  switch (outcome) {
    case PassOutcome::kCompleted:
      return kExitCompleted;
    case PassOutcome::kAborted:
    case PassOutcome::kDeclined:
      return kExitAborted;
    case PassOutcome::kOutputFailed:
      return kExitOutputFailed;
    case PassOutcome::kDiskGone:
      return kExitDiskGone;
    case PassOutcome::kNothingSelected:
    case PassOutcome::kRangeError:
    case PassOutcome::kDestinationBusy:
    case PassOutcome::kSameDisk:
    case PassOutcome::kForeignIndex:
    case PassOutcome::kCannotResume:
      return kExitUsage;
  }
  // Reached only for a value the switch does not list; such a value is treated as a usage error.
  return kExitUsage;
}

}  // namespace orlamo
