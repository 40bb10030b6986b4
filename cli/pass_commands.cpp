/*
 * Runs the safe and range commands. Each command first checks the destination folder, then finds
 * the tree item to read; any failure there returns kExitUsage before a window or pass exists, so
 * nothing is written. Once the item is found, a TerminalWindow is created and selected on it, and
 * RunPass takes over. RunPass installs the stop-signal guard, copies the request's flags into the
 * PassContext and runs the pass function chosen by `thorough`. It then flushes the held-back
 * status and turns the outcome into an exit status.
 */
#include "cli/pass_commands.h"

#include "cli/destination_folder.h"
#include "cli/exit_status.h"
#include "cli/stop_signal.h"
#include "common/message_tables.h"
#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_information.h"
#include "dravik/disk/drive_open_problem.h"
#include "dravik/recovery/range_pass.h"
#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/thorough/thorough_pass.h"
#include "dravik/recovery/whole_disk_pass.h"

namespace orlamo {
namespace {

// Used for the program's own usage hints, with a fixed program-name prefix. PrintMessage below
// uses the message tables' caption instead, for texts that come from those tables.
void PrintError(std::FILE *err, const std::string &text) { std::fprintf(err, "dravik-recover: %s\n", text.c_str()); }

void PrintMessage(std::FILE *err, std::string_view text) {
  std::fprintf(err, "%.*s: %.*s\n", static_cast<int>(texts::kCaption.size()), texts::kCaption.data(),
               static_cast<int>(text.size()), text.data());
}

// Without a terminal nobody can answer the start question; --yes does.
int DeclinedStatus(const TerminalWindow &window, std::FILE *err) {
  // A refused question means nobody could be asked: there was no terminal and no --yes. That is a
  // usage error. Any other decline is the user's own "no", which ends as aborted.
  if (!window.QuestionRefused()) return kExitAborted;
  PrintError(err, "the start question needs a terminal; give --yes to start without asking");
  return kExitUsage;
}

int RunPass(PhysicalDrives &drives, TerminalWindow &window, const std::string &folder, const PassRequest &request,
            PassOutcome (*pass)(PassContext &)) {
  std::FILE *err = request.terminal.err;
  // `state` is declared before the guard, so the guard is destroyed first. The signal handler
  // therefore stops pointing at this state before the state goes away.
  PassState state;
  const StopSignalGuard guard(state);
  // The context holds references to the window, state and drives, all of which outlive the pass
  // call.
  PassContext context{window, state, drives, folder};
  // A terminal has nobody to ask in the middle of a pass: the flag decides.
  context.sameDisk = request.allowSameDisk ? SameDiskPolicy::kAllow : SameDiskPolicy::kRefuse;
  context.readDocuments = request.readDocuments;
  context.resume = request.resume;
  const PassOutcome outcome = pass(context);
  // Draws any status the throttle held back, so the last progress line appears before the error
  // text below.
  window.FinishStatus();
  if (outcome == PassOutcome::kDeclined) return DeclinedStatus(window, err);
  // The same-disk refusal also gets the flag hint here; its exit status still comes from
  // ExitStatusOf.
  if (outcome == PassOutcome::kSameDisk) PrintError(err, "give --allow-same-disk to write there all the same");
  return ExitStatusOf(outcome);
}

// Why the drive a pass was asked for is not among those that opened.
void PrintDriveProblem(const PhysicalDrives &drives, int opened, int language, std::FILE *err) {
  if (const std::optional<std::string> problem = DriveOpenProblem(drives, opened, language))
    PrintMessage(err, *problem);
}

// The destination folder with its trailing slash, checked before anything is read.
std::optional<std::string> UsableFolder(const std::string &given, std::FILE *err) {
  // Checked before any drive is read. On success the returned folder already ends with its
  // separator, which the passes rely on when they build file names.
  const DestinationCheck destination = CheckDestinationFolder(given);
  if (destination.ok) return destination.folder;
  PrintError(err, "destination folder " + destination.error);
  return std::nullopt;
}

}  // namespace

int RunSafeCommand(PhysicalDrives &drives, int disk, const PassRequest &request) {
  std::FILE *err = request.terminal.err;
  const std::optional<std::string> folder = UsableFolder(request.destination, err);
  if (!folder) return kExitUsage;
  // The safe-mode tree is looked up by the disk's text: for example, disk 3 is looked up as "Hard
  // disk 0x83". A disk that is missing or failed to open is simply not found.
  const DriveTree tree = SafeModeDriveTree(drives);
  const std::string text = SafeModeDiskText(disk);
  const TreeItem *item = tree.FindByText(text);
  if (item == nullptr) {
    // The tree's item count less one is passed as the number of disks that opened.
    PrintDriveProblem(drives, static_cast<int>(tree.Items().size()) - 1, request.terminal.language, err);
    PrintError(err, "no disk \"" + text + "\": it could not be opened or is not among the drives");
    return kExitUsage;
  }
  // The window is created only after the item is known, so a usage error never draws a status box.
  TerminalWindow window(request.terminal);
  window.Select(*item);
  // Both pass functions share one signature, so the thorough flag only chooses which pointer is
  // passed.
  return RunPass(drives, window, *folder, request, request.thorough ? thorough::RunThoroughDiskPass : RunWholeDiskPass);
}

int RunRangeCommand(PhysicalDrives &drives, const std::string &itemText, const std::optional<std::string> &start,
                    const std::optional<std::string> &end, const PassRequest &request) {
  std::FILE *err = request.terminal.err;
  const std::optional<std::string> folder = UsableFolder(request.destination, err);
  if (!folder) return kExitUsage;
  const EnumerationResult found = EnumerateDrives(drives);
  // An enumeration failure is reported but is not fatal: the item may still be in the part of the
  // tree that was built.
  if (found.failure) PrintMessage(err, *found.failure);
  const TreeItem *item = found.tree.FindByText(itemText);
  if (item == nullptr) {
    PrintDriveProblem(drives, found.diskCount, request.terminal.language, err);
    PrintError(err, "no item \"" + itemText + "\" in the drive tree (see dravik-recover list)");
    return kExitUsage;
  }
  TerminalWindow window(request.terminal);
  window.Select(*item);
  // Only items with a descriptor get range texts. A given --start or --end replaces the drive
  // information's value unchanged, and no range check is made here.
  if (item->descriptor) {
    const DriveInformation info = DescribeDrive(*item->descriptor, window.LanguageNumber());
    window.SetRangeTexts(start.value_or(info.rangeStart), end.value_or(info.rangeEnd));
    // A damaged-looking partition is only warned about; the pass still runs on it.
    if (PartitionLooksDamaged(drives, *item->descriptor))
      PrintMessage(err, PickText(texts::kDamagedPartition, window.LanguageNumber()));
  }
  return RunPass(drives, window, *folder, request, request.thorough ? thorough::RunThoroughRangePass : RunRangePass);
}

}  // namespace orlamo
