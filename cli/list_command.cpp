/*
 * Prints the drive tree for the list command. It enumerates the drives once, then prints each tree
 * item indented by its depth, with the item's information lines and, where the partition looks
 * damaged, the damaged-partition message. After the tree it writes three kinds of message to
 * `err`: why a drive failed to open, any enumeration failure, and one message per disk whose GPT
 * entries were left out. The exit status is 0 even when such messages were printed.
 */
#include "cli/list_command.h"

#include "common/count_format.h"
#include "common/message_tables.h"
#include "common/terminal_safe_text.h"
#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_information.h"
#include "dravik/disk/drive_open_problem.h"
#include "dravik/disk/gpt_partitions.h"

namespace orlamo {
namespace {

// Counts the item's ancestors by following parent indices until kNoParent. Each parent index must
// be valid in Items() and the chain must end. For example, an item whose parent is the root, which
// has no parent, has depth 1.
int Depth(const DriveTree &tree, const TreeItem &item) {
  int depth = 0;
  for (int parent = item.parent; parent != kNoParent; parent = tree.Items()[static_cast<std::size_t>(parent)].parent)
    ++depth;
  return depth;
}

void PrintItem(const PhysicalDrives &drives, const DriveTree &tree, const TreeItem &item, int language,
               std::FILE *out) {
  // Two spaces per level: a depth-1 item gets indent 2. "%*s" with an empty string prints exactly
  // that many spaces, and the information lines below add four more.
  const int indent = 2 * Depth(tree, item);
  // Names and labels come from the disk: nothing of them may act on the terminal.
  std::fprintf(out, "%*s%s\n", indent, "", TerminalSafe(item.text).c_str());
  // Items without a descriptor, such as the tree's root, print only their own text.
  if (!item.descriptor) return;
  for (const std::string &line : DescribeDrive(*item.descriptor, language).lines)
    std::fprintf(out, "%*s    %s\n", indent, "", TerminalSafe(line).c_str());
  if (PartitionLooksDamaged(drives, *item.descriptor)) {
    const std::string_view damaged = PickText(texts::kDamagedPartition, language);
    std::fprintf(out, "%*s    %.*s: %.*s\n", indent, "", static_cast<int>(texts::kCaption.size()),
                 texts::kCaption.data(), static_cast<int>(damaged.size()), damaged.data());
  }
}

}  // namespace

int RunListCommand(PhysicalDrives &drives, int language, std::FILE *out, std::FILE *err) {
  const EnumerationResult result = EnumerateDrives(drives);
  for (const TreeItem &item : result.tree.Items()) PrintItem(drives, result.tree, item, language, out);
  const auto printMessage = [err](const std::string &text) {
    std::fprintf(err, "%.*s: %s\n", static_cast<int>(texts::kCaption.size()), texts::kCaption.data(),
                 TerminalSafeLines(text).c_str());
  };
  // The problem text is chosen from the disks that opened, so a drive that failed to open is
  // explained before any other message.
  if (const std::optional<std::string> problem = DriveOpenProblem(drives, result.diskCount, language))
    printMessage(*problem);
  if (result.failure) printMessage(*result.failure);
  // Each entry is a disk that had more GPT entries than kMaxGptPartitions. FormatCounts fills in
  // how many were left out, the disk number and the limit.
  for (const EnumerationResult::LeftOut &left : result.gptLeftOut)
    printMessage(FormatCounts(PickText(texts::kGptPartitionsLeftOut, language), static_cast<long long>(left.partitions),
                              static_cast<long long>(left.disk), static_cast<long long>(kMaxGptPartitions)));
  // Problems and failures are reported on `err` only. The listing itself still counts as done, so
  // the status stays 0.
  return 0;
}

}  // namespace orlamo
