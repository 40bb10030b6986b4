/*
 * Turns the window's selection into a pass target. SelectedItem picks the device, which for a
 * whole-disk pass is the selected disk from sector 0 on. PlannedRange checks the typed start and
 * end texts against the selected item and returns those sectors of its drive.
 */
#include "dravik/recovery/runner/pass_target.h"

#include "dravik/recovery/range_pass.h"
#include "dravik/recovery/whole_disk_pass.h"

namespace orlamo {

TargetChoice SelectedItem(PassContext &pass, PassScope scope) {
  const std::optional<TreeItem> item = pass.window.SelectedTreeItem();
  if (scope == PassScope::kRange) {
    // A range pass needs a named item with a descriptor; the target's range is left empty here.
    if (!item || item->text.empty() || !item->descriptor) return {};
    return {PassTarget{pass.drives.Device(item->descriptor->drive), {}}};
  }
  const std::optional<SelectedDisk> disk = SelectedDiskOf(item, pass.drives);
  if (!disk) return {};
  return {PassTarget{disk->device, SectorRange::From(0)}};
}

TargetChoice PlannedRange(PassContext &pass) {
  const std::optional<TreeItem> item = pass.window.SelectedTreeItem();
  if (!item || !item->descriptor) return {};
  const std::optional<RangePlan> plan =
      PlanRange(*item->descriptor, pass.window.RangeStartText(), pass.window.RangeEndText());
  if (!plan) return {std::nullopt, TargetProblem::kRangeError};
  return {PassTarget{pass.drives.Device(item->descriptor->drive), SectorRange::OfCount(plan->start, plan->count)},
          TargetProblem::kRangeError};
}

}  // namespace orlamo
