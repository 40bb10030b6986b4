/*
 * Builds the safe-mode drive list from physical disks alone. SafeModeDriveTree opens disks by
 * number until one fails and hangs one item per opened disk under a single root.
 * BuildSafeModeDriveList shows that tree, passes the disk count to DriveOpenProblem and shows any
 * message it returns, then sets the range and information texts.
 */
#include "dravik/recovery/safe_mode_drive_list.h"

#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/disk/drive_open_problem.h"

namespace orlamo {

std::string SafeModeDiskText(int disk) { return FormatText("Hard disk 0x%x", kFirstDriveNumber + disk); }

DriveTree SafeModeDriveTree(PhysicalDrives &drives) {
  DriveTree tree;
  const int root = tree.Insert({"Physical Drives", kNoParent, kImagePartition, std::nullopt});
  // The loop stops at the first disk number that does not open, so later disks are never listed.
  for (int n = 0; drives.OpenPhysicalDrive(n); ++n) {
    DriveDescriptor disk;
    disk.drive = static_cast<std::uint16_t>(kFirstDriveNumber + n);
    // The pass only needs the item to carry a record; the drive number is
    // taken from the text.
    tree.Insert({SafeModeDiskText(n), root, kImagePartition, disk});
  }
  return tree;
}

void BuildSafeModeDriveList(PhysicalDrives &drives, WindowSide &window) {
  const DriveTree tree = SafeModeDriveTree(drives);
  window.ShowDriveTree(tree);
  // The item count includes the root, so one is subtracted: a root with three disks gives 3.
  const int disks = static_cast<int>(tree.Items().size()) - 1;
  if (const std::optional<std::string> problem = DriveOpenProblem(drives, disks, window.LanguageNumber()))
    window.ShowMessage(texts::kCaption, *problem, MessageButtons::kOk);
  window.SetRangeTexts(texts::kSafeModeStartEdit, texts::kSafeModeEndEdit);
  window.AddInformationLine(texts::kSafeModeInformation);
}

}  // namespace orlamo
