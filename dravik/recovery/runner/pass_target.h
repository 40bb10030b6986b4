#pragma once
// What a pass reads: the disk its selected item names and the sectors of
// it, from the window's selection and range texts.

#include <cstdint>
#include <optional>

#include "dravik/recovery/pass_context.h"
#include "dravik/recovery/runner/sector_range.h"

namespace orlamo {

enum class PassScope {
  kWholeDisk,  // the selected disk from its first sector on (safe mode, and thorough mode's default)
  kRange,      // the selected disk or partition, within the typed range (normal mode)
};

struct PassTarget {
  BlockDevice *device = nullptr;  // null when the item's drive did not open: every read fails
  // The sectors whose progress is shown: the whole disk, or the typed range.
  SectorRange range;
};

// Why no target came of the selection.
enum class TargetProblem {
  kNothingSelected,
  kRangeError,  // the typed range is not within the item
};

struct TargetChoice {
  std::optional<PassTarget> target;
  TargetProblem problem = TargetProblem::kNothingSelected;
};

// The item selected in the window, as a disk for a whole-disk pass (safe
// mode's list names disks, not partitions).
TargetChoice SelectedItem(PassContext &pass, PassScope scope);

// The typed range checked against the item (a range pass, after the
// start question); the device's size caps the end where it is known.
TargetChoice PlannedRange(PassContext &pass);

}  // namespace orlamo
