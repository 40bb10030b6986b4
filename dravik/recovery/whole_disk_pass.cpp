#include "dravik/recovery/whole_disk_pass.h"

#include "common/message_tables.h"
#include "dravik/recovery/read_pipeline.h"
#include "dravik/recovery/pass_output.h"
#include "dravik/recovery/pass_report.h"

namespace orlamo {
namespace {

// Failure counts that end a pass over a device of unknown size: a failed
// block counts twice, so the eleventh count comes with the sixth failed
// block in a row.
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

// Where the device's size is known, the pass ends at its end and a bad area
// inside it is skipped rather than taken for the end of the disk.
bool FailureEndsPass(int &failures, bool sizeKnown) {
  failures += 1;
  if (failures > kFailureLimit && !sizeKnown) return true;
  failures += 1;
  return false;
}

}  // namespace

PassOutcome SweepWholeDisk(PassContext &pass, BlockDevice &device, RecoveryOutput &output, std::uint64_t fromSector) {
  ReadPipeline pipeline(&device, {fromSector}, pass.window);
  pipeline.StopWhen(pass.state.stopRequested);
  const bool sizeKnown = device.SizeInBytes().has_value();
  std::uint64_t processed = fromSector;
  int failures = 0;
  while (!pass.state.stopRequested) {
    const PipelineBlock *block = pipeline.Next();
    if (block == nullptr) break;
    if (block->source.readFailed) {
      if (FailureEndsPass(failures, sizeKnown)) break;
      continue;
    }
    // A short block at the device's end gives the sectors it has.
    if (!output.WriteBlock(*block->classified)) return PassOutcome::kOutputFailed;
    processed += block->source.SectorsDelivered();
    ShowBlockStatus(pass.window, pass.state, pass.clock(), static_cast<long long>(processed));
    pass.window.PumpOneMessage();
    failures = 0;
  }
  return output.Flush() ? PassOutcome::kCompleted : PassOutcome::kOutputFailed;
}

std::optional<std::uint16_t> DriveNumberFromItemText(const std::string &text) {
  const std::size_t eight = text.find('8');
  if (eight == std::string::npos || eight + 1 >= text.size()) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[eight + 1]) + 0x50);
}

std::optional<SelectedDisk> SelectedDiskOf(const std::optional<TreeItem> &item, const PhysicalDrives &drives) {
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
  WindowSide &window = pass.window;
  PassState &state = pass.state;
  const std::optional<TreeItem> item = window.SelectedTreeItem();
  state.running = true;
  window.SetProgress(0, false);
  state.ResetTotals();
  state.stopRequested = false;
  state.aborted = false;
  state.outputFailed = false;
  const std::optional<SelectedDisk> disk = SelectedDiskOf(item, pass.drives);
  if (!disk) return NothingSelected(pass);
  if (!StartConfirmed(window)) {
    state.running = false;
    return PassOutcome::kDeclined;
  }
  RecoveryOutput output(state, window, pass.openOutput, pass.writeClock);
  if (const std::optional<PassOutcome> refused = StartOutput(pass, disk->device->Path(), output)) {
    state.running = false;
    return *refused;
  }
  state.startTime = pass.clock();
  const PassOutcome swept = SweepWholeDisk(pass, *disk->device, output);
  state.running = false;
  state.outputFailed = swept == PassOutcome::kOutputFailed;
  state.stopRequested = true;
  ShowClosingReport(window, state, pass.destinationFolder);
  if (state.outputFailed) return PassOutcome::kOutputFailed;
  return state.aborted ? PassOutcome::kAborted : PassOutcome::kCompleted;
}

}  // namespace orlamo
