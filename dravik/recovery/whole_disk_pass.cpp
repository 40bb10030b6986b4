/*
 * Links the whole-disk pass to the window: from the selected tree item to an opened drive, the
 * start question, and a run of ClassicWork over the whole disk with failed blocks skipped.
 */
#include "dravik/recovery/whole_disk_pass.h"

#include "common/message_tables.h"
#include "dravik/recovery/classic_work.h"
#include "dravik/recovery/runner/pass_runner.h"

namespace orlamo {

std::optional<std::uint16_t> DriveNumberFromItemText(const std::string &text) {
  const std::size_t eight = text.find('8');
  // E.g. "Disk 80": the '0' after the '8' is 0x30, and adding 0x50 gives 0x80; an '8' at the very
  // end gives nothing.
  if (eight == std::string::npos || eight + 1 >= text.size()) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[eight + 1]) + 0x50);
}

std::optional<SelectedDisk> SelectedDiskOf(const std::optional<TreeItem> &item, const PhysicalDrives &drives) {
  // An item without a descriptor counts as no selection.
  if (!item || item->text.empty() || !item->descriptor) return std::nullopt;
  const std::optional<std::uint16_t> drive = DriveNumberFromItemText(item->text);
  BlockDevice *device = drive ? drives.Device(*drive) : nullptr;
  if (device == nullptr) return std::nullopt;
  return SelectedDisk{*drive, device};
}

bool StartConfirmed(WindowSide &window) {
  return window.ShowMessage(texts::kCaption, PickText(texts::kStartQuestion, window.LanguageNumber()),
                            MessageButtons::kYesNo) == MessageAnswer::kYes;
}

PassOutcome RunWholeDiskPass(PassContext &pass) {
  ClassicWork work(pass.state, pass.writeClock, ClassicWork::FailedBlockUse::kSkipped, 0);
  return RunPass(pass, PassScope::kWholeDisk, work);
}

}  // namespace orlamo
