#pragma once

#include "dravik/recovery/pass_context.h"

namespace orlamo {

enum ExitStatus : int {
  kExitCompleted = 0,
  kExitOutputFailed = 1,
  kExitUsage = 2,
  kExitAborted = 3,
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
    case PassOutcome::kNothingSelected:
    case PassOutcome::kRangeError:
    case PassOutcome::kDestinationBusy:
    case PassOutcome::kSameDisk:
    case PassOutcome::kForeignIndex:
      return kExitUsage;
  }
  return kExitUsage;
}

}  // namespace orlamo
