#include "dravik/recovery/thorough/thorough_pass.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "common/count_format.h"
#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/recovery/pass_output.h"
#include "dravik/recovery/pass_report.h"
#include "dravik/recovery/range_pass.h"
#include "dravik/recovery/thorough/run_writer.h"
#include "dravik/recovery/thorough/scanner_feed.h"
#include "dravik/recovery/whole_disk_pass.h"

namespace orlamo::thorough {
namespace {

// On a disk of unknown size, failures past this count in a row end the pass
// (a known size ends it at the device's end); a bad stretch inside a disk
// never does. The same rule as the whole-disk pass.
constexpr int kFailureLimit = 10;

struct Output {
  explicit Output(const PassContext &pass) : writer(pass.destinationFolder, pass.openOutput), scanner(writer) {}
  RunWriter writer;
  ParallelScanner scanner;
};

void ShowWriteFailure(WindowSide &window, const RunWriter &writer) {
  const std::string text = FormatText(PickText(texts::kThoroughWriteError, window.LanguageNumber()),
                                      writer.FailedPath().c_str(), std::strerror(writer.FailedError()));
  window.ShowMessage(texts::kCaption, text, MessageButtons::kOk);
}

PassOutcome NothingSelected(PassContext &pass) {
  WindowSide &window = pass.window;
  window.ShowMessage(texts::kCaption, PickText(texts::kNothingSelected, window.LanguageNumber()),
                     MessageButtons::kOk);
  window.SetProgress(0, false);
  window.ReturnToDrivePage();
  pass.state.stopRequested = false;
  pass.state.running = false;
  return PassOutcome::kNothingSelected;
}

void BeginState(PassState &state) {
  state.running = true;
  state.ResetTotals();
  state.stopRequested = false;
  state.aborted = false;
}

// The writer's totals stand for the text kilobytes of the status box.
void ShowStatus(PassContext &pass, const Output &out, std::uint64_t sectors, const std::optional<std::string> &lead) {
  pass.state.textBytes = static_cast<double>(out.writer.BytesOut());
  ShowBlockStatus(pass.window, pass.state, pass.clock(), static_cast<long long>(sectors), lead);
  pass.window.PumpOneMessage();
}

// Ends the scan and the files and shows the closing report, or the failure.
PassOutcome Finish(PassContext &pass, Output &out) {
  out.scanner.Finish();
  out.writer.Close();
  pass.state.running = false;
  pass.state.textBytes = static_cast<double>(out.writer.BytesOut());
  if (out.writer.Failed()) {
    ShowWriteFailure(pass.window, out.writer);
    return PassOutcome::kOutputFailed;
  }
  pass.state.stopRequested = true;
  pass.window.ShowReport(ThoroughReportText(pass.state.aborted, out.writer.Runs(), out.writer.BytesOut(),
                                            pass.destinationFolder, pass.window.LanguageNumber()));
  return pass.state.aborted ? PassOutcome::kAborted : PassOutcome::kCompleted;
}

// Checks the destination against the disk at `devicePath` and opens the
// files: nothing when the pass may read, else the outcome it ends with,
// its message shown.
std::optional<PassOutcome> StartOutput(PassContext &pass, const std::string &devicePath, Output &out) {
  if (const std::optional<PassOutcome> refused = CheckDestinationDisk(pass, devicePath)) return refused;
  if (out.writer.Open()) return std::nullopt;
  WindowSide &window = pass.window;
  switch (out.writer.Refused()) {
    case RunWriter::Refusal::kBusy:
      window.ShowMessage(texts::kCaption, PickText(texts::kDestinationBusy, window.LanguageNumber()),
                         MessageButtons::kOk);
      return PassOutcome::kDestinationBusy;
    case RunWriter::Refusal::kForeignIndex:
      window.ShowMessage(texts::kCaption,
                         FormatText(PickText(texts::kThoroughForeignIndex, window.LanguageNumber()),
                                    out.writer.FailedPath().c_str()),
                         MessageButtons::kOk);
      return PassOutcome::kForeignIndex;
    case RunWriter::Refusal::kNone:
      break;
  }
  ShowWriteFailure(window, out.writer);
  return PassOutcome::kOutputFailed;
}

void SweepDisk(PassContext &pass, BlockDevice &device, Output &out) {
  ScannerFeed feed(&device, 0, std::numeric_limits<std::uint64_t>::max(), pass.window);
  feed.StopWhen(pass.state.stopRequested);
  const bool sizeKnown = device.SizeInBytes().has_value();
  std::uint64_t processed = 0;
  int failures = 0;
  while (!pass.state.stopRequested && !out.writer.Failed()) {
    const ScannerFeed::Fed fed = feed.Next(out.scanner);
    if (fed.ended) break;
    if (fed.failed) {
      // A failed block counts twice; on a disk of unknown size the sixth
      // failed block in a row is taken for its end.
      failures += 1;
      if (failures > kFailureLimit && !sizeKnown) break;
      failures += 1;
      continue;
    }
    failures = 0;
    processed += fed.arrived;
    const std::string runs = FormatCounts(PickText(texts::kThoroughRunsLine, pass.window.LanguageNumber()),
                                          static_cast<long long>(out.writer.Runs()));
    ShowStatus(pass, out, processed, runs);
  }
}

}  // namespace

std::string ThoroughReportText(bool aborted, std::uint64_t runs, std::uint64_t bytes, const std::string &folder,
                               int language) {
  const MessageTable &table = aborted ? texts::kThoroughAborted : texts::kThoroughCompleted;
  return FormatCounts(PickText(table, language), static_cast<long long>(runs), Kilobytes(static_cast<double>(bytes)),
                      folder.c_str());
}

PassOutcome RunThoroughDiskPass(PassContext &pass) {
  WindowSide &window = pass.window;
  BeginState(pass.state);
  window.SetProgress(0, false);
  const std::optional<SelectedDisk> disk = SelectedDiskOf(window.SelectedTreeItem(), pass.drives);
  if (!disk) return NothingSelected(pass);
  if (!StartConfirmed(window)) {
    pass.state.running = false;
    return PassOutcome::kDeclined;
  }
  Output out(pass);
  if (const std::optional<PassOutcome> refused = StartOutput(pass, disk->device->Path(), out)) {
    pass.state.running = false;
    return *refused;
  }
  pass.state.startTime = pass.clock();
  SweepDisk(pass, *disk->device, out);
  return Finish(pass, out);
}

PassOutcome RunThoroughRangePass(PassContext &pass) {
  WindowSide &window = pass.window;
  BeginState(pass.state);
  const std::optional<TreeItem> item = window.SelectedTreeItem();
  if (!item || item->text.empty() || !item->descriptor) return NothingSelected(pass);
  const DriveDescriptor descriptor = *item->descriptor;
  const std::optional<RangePlan> plan = PlanRange(descriptor, window.RangeStartText(), window.RangeEndText());
  if (!plan) {
    window.SetProgress(0, false);
    window.ReturnToDrivePage();
    window.ShowMessage(texts::kCaption, PickText(texts::kRangeError, window.LanguageNumber()), MessageButtons::kOk);
    pass.state.running = false;
    return PassOutcome::kRangeError;
  }
  BlockDevice *device = pass.drives.Device(descriptor.drive);
  Output out(pass);
  if (const std::optional<PassOutcome> refused = StartOutput(pass, device ? device->Path() : "", out)) {
    pass.state.running = false;
    window.SetProgress(0, false);
    window.ReturnToDrivePage();
    return *refused;
  }
  pass.state.startTime = pass.clock();
  // Exactly the range: the scanner needs no sectors beyond it.
  const std::uint64_t end = plan->start + plan->count;
  ScannerFeed feed(device, plan->start, end, window);
  feed.StopWhen(pass.state.stopRequested);
  std::uint64_t blocks = 0;
  while (!pass.state.stopRequested && !out.writer.Failed()) {
    const ScannerFeed::Fed fed = feed.Next(out.scanner);
    if (fed.ended) break;
    blocks += 1;
    const float percentage = RangePercentage(blocks, plan->count);
    const std::uint64_t done = std::min(fed.sector + kBlockSectors, end) - plan->start;
    ShowStatus(pass, out, done,
               FormatText(PickText(texts::kPercentLine, window.LanguageNumber()), static_cast<double>(percentage)));
    window.SetProgress(static_cast<int>(percentage), true);
  }
  const PassOutcome outcome = Finish(pass, out);
  window.SetProgress(0, false);
  window.ReturnToDrivePage();
  return outcome;
}

}  // namespace orlamo::thorough
