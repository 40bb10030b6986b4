#include "dravik/recovery/whole_disk_pass.h"

#include "common/message_tables.h"
#include "dravik/recovery/block_sweeper.h"
#include "dravik/recovery/pass_report.h"
#include "dravik/recovery/recovery_output.h"

namespace orlamo {
namespace {

constexpr int kFailureLimit = 10;

// Shows the nothing-selected message and leaves the pass.
PassOutcome NothingSelected(PassContext &pass) {
  WindowSide &window = pass.window;
  window.ShowMessage(texts::kCaption, PickText(texts::kNothingSelected, window.LanguageNumber()),
                     MessageButtons::kOk);
  window.ReturnToDrivePage();
  pass.state.stopRequested = false;
  pass.state.running = false;
  return PassOutcome::kNothingSelected;
}

// The device's size in sectors, when it is known.
std::optional<std::uint64_t> EndSector(const BlockDevice &device) {
  const std::optional<std::uint64_t> bytes = device.SizeInBytes();
  if (!bytes) return std::nullopt;
  return *bytes / kSectorSize;
}

struct SweepCounters {
  std::uint32_t position = 0;
  std::uint32_t processed = 0;
  int failures = 0;
};

// A failed block counts twice. The limit ends the pass only for blocks at or
// past the device's end, so a bad area inside a failing disk is skipped
// rather than taken for the end of the disk.
bool FailureEndsPass(SweepCounters &c, std::uint32_t blockStart, const std::optional<std::uint64_t> &endSector) {
  c.failures += 1;
  const bool pastEnd = !endSector || blockStart >= *endSector;
  if (c.failures > kFailureLimit && pastEnd) return true;
  c.failures += 1;
  return false;
}

PassOutcome SweepDisk(PassContext &pass, BlockDevice &device, std::uint16_t drive, RecoveryOutput &output) {
  DriveDescriptor base;
  base.drive = drive;
  BlockSweeper sweeper(pass.drives.Handles(), base, pass.window);
  const std::optional<std::uint64_t> endSector = EndSector(device);
  SweepCounters c;
  while (!pass.state.stopRequested) {
    const std::uint32_t blockStart = c.position;
    const BlockSweeper::Swept swept = sweeper.Next(blockStart, false);
    c.position += kBlockSectors;
    if (!swept.ok) {
      if (FailureEndsPass(c, blockStart, endSector)) break;
      continue;
    }
    if (!output.WriteBlock(*swept.block)) return PassOutcome::kOutputFailed;
    c.processed += kBlockSectors;
    ShowBlockStatus(pass.window, pass.state, pass.clock(), c.processed);
    pass.window.PumpOneMessage();
    c.failures = 0;
  }
  return PassOutcome::kCompleted;
}

}  // namespace

std::optional<std::uint16_t> DriveNumberFromItemText(const std::string &text) {
  const std::size_t eight = text.find('8');
  if (eight == std::string::npos || eight + 1 >= text.size()) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[eight + 1]) + 0x50);
}

PassOutcome RunWholeDiskPass(PassContext &pass) {
  WindowSide &window = pass.window;
  PassState &state = pass.state;
  const std::optional<TreeItem> item = window.SelectedTreeItem();
  state.running = true;
  window.SetProgress(0, false);
  state.ResetTotals();
  state.stopRequested = false;
  state.aborted = false;
  if (!item || item->text.empty() || !item->descriptor) return NothingSelected(pass);
  // A text that names no opened drive would only fail every block.
  const std::optional<std::uint16_t> drive = DriveNumberFromItemText(item->text);
  BlockDevice *device = drive ? pass.drives.Device(*drive) : nullptr;
  if (device == nullptr) return NothingSelected(pass);

  const MessageAnswer answer =
      window.ShowMessage(texts::kCaption, PickText(texts::kStartQuestion, window.LanguageNumber()),
                         MessageButtons::kYesNo);
  if (answer != MessageAnswer::kYes) {
    state.running = false;
    return PassOutcome::kDeclined;
  }
  RecoveryOutput output(state, window);
  output.CreateFiles(pass.destinationFolder);
  state.startTime = pass.clock();
  const PassOutcome swept = SweepDisk(pass, *device, *drive, output);
  state.running = false;
  if (swept == PassOutcome::kOutputFailed) return swept;
  state.stopRequested = true;
  ShowClosingReport(window, state, pass.destinationFolder);
  return state.aborted ? PassOutcome::kAborted : PassOutcome::kCompleted;
}

}  // namespace orlamo
