#include "dravik/recovery/range_pass.h"

#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/recovery/read_pipeline.h"
#include "dravik/recovery/pass_output.h"
#include "dravik/recovery/pass_report.h"
#include "dravik/recovery/range_text.h"
#include "dravik/recovery/recovery_output.h"

namespace orlamo {
namespace {

// Sectors read beyond the range, so text that runs on past a partition's
// last sector is not cut off.
constexpr std::uint64_t kOverrun = 120;

void LeaveToDrivePage(PassContext &pass) {
  pass.window.SetProgress(0, false);
  pass.window.ReturnToDrivePage();
  pass.state.stopRequested = true;
}

PassOutcome RangeError(PassContext &pass) {
  LeaveToDrivePage(pass);
  pass.window.ShowMessage(texts::kCaption, PickText(texts::kRangeError, pass.window.LanguageNumber()),
                          MessageButtons::kOk);
  pass.state.running = false;
  return PassOutcome::kRangeError;
}

PassOutcome SweepRange(PassContext &pass, const DriveDescriptor &item, const RangePlan &plan,
                       RecoveryOutput &output) {
  WindowSide &window = pass.window;
  // Absolute 64-bit sectors: a range that ends near sector 2^32 reads on
  // past it instead of wrapping to the start of the disk.
  const std::uint64_t limit = std::uint64_t{plan.start} + plan.count + kOverrun;
  ReadPipeline pipeline(pass.drives.Device(item.drive), {plan.start, limit}, window);
  pipeline.StopWhen(pass.state.stopRequested);
  std::uint64_t blocks = 0;
  while (!pass.state.stopRequested) {
    // Ends at the limit or at the device's end. A failed block is
    // classified as the reader left it.
    const PipelineBlock *block = pipeline.Next();
    if (block == nullptr) break;
    if (!output.WriteBlock(*block->classified)) return PassOutcome::kOutputFailed;
    blocks += 1;
    const float percentage = RangePercentage(blocks, plan.count);
    const std::string percentLine =
        FormatText(PickText(texts::kPercentLine, window.LanguageNumber()), static_cast<double>(percentage));
    ShowBlockStatus(window, pass.state, pass.clock(), static_cast<long long>(blocks * kBlockSectors), percentLine);
    window.SetProgress(static_cast<int>(percentage), true);
    window.PumpOneMessage();
  }
  return output.Flush() ? PassOutcome::kCompleted : PassOutcome::kOutputFailed;
}

}  // namespace

std::optional<RangePlan> PlanRange(const DriveDescriptor &item, std::string_view startText,
                                   std::string_view endText) {
  const std::uint64_t largest = item.table == PartitionTable::kGpt ? UINT64_MAX : UINT32_MAX;
  const std::optional<std::uint64_t> start = ParseRangeText(startText, largest);
  const std::optional<std::uint64_t> end = ParseRangeText(endText, largest);
  if (!start || !end || *end == 0) return std::nullopt;
  if (*start < item.ntRelativeSectors || *end > item.numSectors) return std::nullopt;
  if (*start == item.ntRelativeSectors) return RangePlan{*start, *end};
  // An end below the start would give a count that wraps to nearly every
  // sector number: a pass that runs over the rest of the disk until stopped.
  if (*end < *start) return std::nullopt;
  return RangePlan{*start, *end - *start};
}

float RangePercentage(std::uint64_t blocks, std::uint64_t count) {
  // An empty range is all done.
  if (count == 0) return 100.0f;
  return static_cast<float>(blocks * 10000 / count);
}

PassOutcome RunRangePass(PassContext &pass) {
  WindowSide &window = pass.window;
  PassState &state = pass.state;
  state.aborted = false;
  state.outputFailed = false;
  state.stopRequested = false;
  const std::optional<TreeItem> item = window.SelectedTreeItem();
  state.running = true;
  if (!item || item->text.empty() || !item->descriptor) {
    window.ShowMessage(texts::kCaption, PickText(texts::kNothingSelected, window.LanguageNumber()),
                       MessageButtons::kOk);
    LeaveToDrivePage(pass);
    state.running = false;
    return PassOutcome::kNothingSelected;
  }
  const DriveDescriptor descriptor = *item->descriptor;
  const std::optional<RangePlan> plan = PlanRange(descriptor, window.RangeStartText(), window.RangeEndText());
  if (!plan) return RangeError(pass);

  RecoveryOutput output(state, window, pass.openOutput, pass.writeClock);
  const BlockDevice *device = pass.drives.Device(descriptor.drive);
  if (const std::optional<PassOutcome> refused = StartOutput(pass, device ? device->Path() : "", output)) {
    LeaveToDrivePage(pass);
    state.running = false;
    return *refused;
  }
  state.startTime = pass.clock();
  const PassOutcome swept = SweepRange(pass, descriptor, *plan, output);
  state.running = false;
  state.outputFailed = swept == PassOutcome::kOutputFailed;
  ShowClosingReport(window, state, pass.destinationFolder);
  LeaveToDrivePage(pass);
  if (state.outputFailed) return PassOutcome::kOutputFailed;
  return state.aborted ? PassOutcome::kAborted : PassOutcome::kCompleted;
}

}  // namespace orlamo
