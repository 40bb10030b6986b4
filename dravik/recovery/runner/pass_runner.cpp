#include "dravik/recovery/runner/pass_runner.h"

#include <algorithm>

#include "common/count_format.h"
#include "common/message_tables.h"
#include "dravik/recovery/pass_output.h"
#include "dravik/recovery/pass_report.h"
#include "dravik/recovery/runner/name_refusal_message.h"
#include "dravik/recovery/runner/pass_progress.h"
#include "dravik/recovery/runner/read_failure_rule.h"
#include "dravik/recovery/runner/rescue_map.h"
#include "dravik/recovery/whole_disk_pass.h"

namespace orlamo {
namespace {

std::optional<std::uint64_t> DeviceBytes(const PassTarget &target) {
  return target.device != nullptr ? target.device->SizeInBytes() : std::nullopt;
}

std::optional<std::uint64_t> SectorsOf(std::optional<std::uint64_t> bytes) {
  if (!bytes) return std::nullopt;
  return (*bytes + kSectorSize - 1) / kSectorSize;
}

// The map is saved at least this often, in seconds of the pass clock, so
// that an interruption loses little of what it says.
constexpr std::int64_t kMapSeconds = 30;
// A map longer than this is no map of ours: a failing disk's has a line for
// each bad area, some thousands.
constexpr std::uint64_t kLargestMapBytes = std::uint64_t{64} << 20;

// How a pass's reading ended.
enum class Ending {
  kReadAll,       // the range or the disk ended
  kStopped,       // Stop, Ctrl-C, the window closed
  kOutputFailed,  // the destination could not take what was found
  kDiskGone,      // the disk stopped answering
  kSizeChanged,   // the disk's size changed under the pass
};

class Runner {
 public:
  Runner(PassContext &pass, PassScope scope, PassWork &work) : pass_(pass), scope_(scope), work_(work) {}
  PassOutcome Run();

 private:
  void Begin();
  PassOutcome NothingSelected();
  PassOutcome RangeError();
  PassOutcome Leave(PassOutcome outcome);
  std::optional<PassOutcome> StartOutput(const PassTarget &target);
  Ending Sweep(const PassTarget &target, PassProgress &progress);
  void ShowStatus(const PassProgress &progress, std::uint64_t reached, std::int64_t now);
  PassOutcome Finish(Ending ending, const PassProgress &progress);
  std::uint64_t Unreadable(const SourceBlock &block, const SectorRange &read) const;
  void MapBlock(const SourceBlock &block, std::uint64_t end);
  void SaveMap(bool finished, std::int64_t now);
  std::optional<PassOutcome> LoadResume(const PassTarget &target);
  PassOutcome CannotResume(const MessageTable &message, long long number = 0);
  SectorRange ReadRange(const PassTarget &target) const;

  PassContext &pass_;
  PassScope scope_;
  PassWork &work_;
  std::unique_ptr<WritableFolder> destination_;
  std::uint64_t endedAt_ = 0;
  std::optional<RescueMap> map_;
  std::int64_t mapSaved_ = 0;
  std::optional<Checkpoint> checkpoint_;  // the last one the work could give
  std::optional<RescueMap::Loaded> resumed_;
  std::uint64_t mapDeviceBytes_ = 0;
};

void Runner::Begin() {
  PassState &state = pass_.state;
  state.running = true;
  state.ResetTotals();
  state.stopRequested = false;
  state.aborted = false;
  state.outputFailed = false;
  pass_.window.SetProgress(0, false);
}

// A range pass goes back to the drive page whatever ended it; a whole-disk
// pass leaves that to its window.
PassOutcome Runner::Leave(PassOutcome outcome) {
  pass_.state.running = false;
  if (scope_ == PassScope::kRange) {
    pass_.window.SetProgress(0, false);
    pass_.window.ReturnToDrivePage();
    pass_.state.stopRequested = true;
  }
  return outcome;
}

PassOutcome Runner::NothingSelected() {
  WindowSide &window = pass_.window;
  window.ShowMessage(texts::kCaption, PickText(texts::kNothingSelected, window.LanguageNumber()),
                     MessageButtons::kOk);
  if (scope_ == PassScope::kWholeDisk) {
    window.ReturnToDrivePage();
    pass_.state.stopRequested = false;
  }
  return Leave(PassOutcome::kNothingSelected);
}

PassOutcome Runner::RangeError() {
  WindowSide &window = pass_.window;
  const PassOutcome outcome = Leave(PassOutcome::kRangeError);
  window.ShowMessage(texts::kCaption, PickText(texts::kRangeError, window.LanguageNumber()), MessageButtons::kOk);
  return outcome;
}

std::optional<PassOutcome> Runner::StartOutput(const PassTarget &target) {
  WindowSide &window = pass_.window;
  if (const std::optional<PassOutcome> refused = CheckDestinationDisk(pass_, target.device ? target.device->Path() : ""))
    return refused;
  FolderOpening opened = pass_.openDestination(pass_.destinationFolder);
  if (!opened.folder) {
    ShowDestinationUnusable(window, pass_.destinationFolder, opened.error);
    return PassOutcome::kOutputFailed;
  }
  destination_ = std::move(opened.folder);
  if (pass_.resume) {
    if (const std::optional<PassOutcome> refused = LoadResume(target)) return refused;
  }
  switch (work_.Open(*destination_)) {
    case WorkStart::kReady:
      return std::nullopt;
    case WorkStart::kBusy:
      work_.ShowFailure(window);
      return PassOutcome::kDestinationBusy;
    case WorkStart::kRefused:
      work_.ShowFailure(window);
      return PassOutcome::kForeignIndex;
    case WorkStart::kFailed:
      break;
  }
  work_.ShowFailure(window);
  return PassOutcome::kOutputFailed;
}

// Sectors of a failed block, within what is read, that did not arrive.
std::uint64_t Runner::Unreadable(const SourceBlock &block, const SectorRange &read) const {
  if (!block.readFailed) return 0;
  const std::uint64_t inRange = std::min<std::uint64_t>(kBlockSectors, read.End() - block.sector);
  const std::uint64_t arrived = block.delivered / kSectorSize + block.rescued.count();
  return inRange > arrived ? inRange - arrived : 0;
}

// A block's sectors in the map: what arrived is read; of the rest of a
// failed block, the sector the read stopped at is bad, and those after it
// failed within a larger read without being tried alone, unless they
// arrived when they were.
void Runner::MapBlock(const SourceBlock &block, std::uint64_t end) {
  if (end <= block.sector) return;
  const std::uint64_t count = std::min<std::uint64_t>(kBlockSectors, end - block.sector);
  const std::uint64_t delivered = std::min<std::uint64_t>(count, block.delivered / kSectorSize);
  for (std::uint64_t k = 0; k < count; ++k) {
    const bool read = k < delivered || (block.readFailed && block.rescued.test(static_cast<std::size_t>(k)));
    const char status = read || !block.readFailed ? '+' : k == delivered ? '-' : '*';
    map_->Mark((block.sector + k) * kSectorSize, kSectorSize, status);
  }
}

// Replaced whole, so that a reader never sees half a map; a map that
// cannot be written costs nothing of the pass's text. The checkpoint is
// taken only when all the output before it is written.
void Runner::SaveMap(bool finished, std::int64_t now) {
  if (!map_ || !destination_) return;
  mapSaved_ = now;
  if (const std::optional<std::string> output = work_.Checkpoint())
    checkpoint_ = Checkpoint{endedAt_, mapDeviceBytes_, *output};
  destination_->ReplaceFile(kRescueMapName, map_->Text(endedAt_ * kSectorSize, finished, checkpoint_), 0600);
}

PassOutcome Runner::CannotResume(const MessageTable &message, long long number) {
  WindowSide &window = pass_.window;
  window.ShowMessage(texts::kCaption,
                     FormatCounts(PickText(message, window.LanguageNumber()), pass_.destinationFolder.c_str(), number),
                     MessageButtons::kOk);
  return PassOutcome::kCannotResume;
}

// The map an interrupted pass left in the destination, when it is of this
// disk and its work can go on from its checkpoint.
std::optional<PassOutcome> Runner::LoadResume(const PassTarget &target) {
  if (!work_.CanResume()) return CannotResume(texts::kResumeThorough);
  FileOpening file = destination_->OpenFile(kRescueMapName, FileLock::kNone);
  std::string text;
  if (file.file) {
    const std::uint64_t size = std::min<std::uint64_t>(file.file->SizeAtOpen(), kLargestMapBytes);
    text.resize(static_cast<std::size_t>(size));
    const long long got = file.file->ReadAt(0, reinterpret_cast<std::uint8_t *>(text.data()), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  resumed_ = RescueMap::Load(text);
  if (!resumed_) return CannotResume(texts::kNothingToResume);
  const std::uint64_t disk = DeviceBytes(target).value_or(0);
  if (resumed_->checkpoint.deviceBytes != disk)
    return CannotResume(texts::kMapOfAnotherDisk, static_cast<long long>(resumed_->checkpoint.deviceBytes));
  if (!work_.ResumeFrom(resumed_->checkpoint.output)) return CannotResume(texts::kNothingToResume);
  pass_.startSector = resumed_->checkpoint.sector;
  return std::nullopt;
}

void Runner::ShowStatus(const PassProgress &progress, std::uint64_t reached, std::int64_t now) {
  WindowSide &window = pass_.window;
  const int language = window.LanguageNumber();
  UpdateElapsed(pass_.state, now);
  // The lines every pass has shown come first, where people know them.
  std::vector<std::string> lines =
      BlockStatusLines(pass_.state, static_cast<long long>(reached), work_.StatusLines(language), language);
  const std::vector<std::string> progressLines = progress.Lines(language);
  lines.insert(lines.end(), progressLines.begin(), progressLines.end());
  window.ShowStatusLines(lines);
  if (const std::optional<double> percent = progress.Percent()) window.SetProgress(static_cast<int>(*percent), true);
  window.PumpOneMessage();
}

Ending Runner::Sweep(const PassTarget &target, PassProgress &progress) {
  PassState &state = pass_.state;
  const std::optional<std::uint64_t> bytes = DeviceBytes(target);
  const std::optional<std::uint64_t> sectors = SectorsOf(bytes);
  const SectorRange read = ReadRange(target);
  ReadPipeline pipeline(target.device, {read.First(), read.End()}, pass_.window, work_.Stage(), work_.FailedBlocks());
  pipeline.StopWhen(state.stopRequested);
  ReadFailureRule rule(sectors.has_value());
  endedAt_ = read.First();
  Ending ending = Ending::kReadAll;
  while (true) {
    if (state.stopRequested) {
      ending = Ending::kStopped;
      break;
    }
    const PipelineBlock *block = pipeline.Next();
    if (block == nullptr) {
      if (state.stopRequested) ending = Ending::kStopped;
      break;
    }
    const SourceBlock &source = block->source;
    if (!work_.Take(*block, read)) {
      ending = Ending::kOutputFailed;
      break;
    }
    const std::uint64_t reached = std::min(source.sector + kBlockSectors, read.Within(sectors).End());
    MapBlock(source, reached);
    endedAt_ = reached;
    const std::int64_t now = pass_.clock();
    if (now - mapSaved_ >= kMapSeconds) SaveMap(false, now);
    progress.AfterBlock(reached, Unreadable(source, read.Within(sectors)), source.readFailed, now);
    const ReadFailureRule::Verdict verdict = rule.After(source, now);
    ShowStatus(progress, reached, now);
    if (verdict == ReadFailureRule::Verdict::kDiskGone) {
      endedAt_ = rule.SilentSince();
      ending = Ending::kDiskGone;
      break;
    }
    if (verdict == ReadFailureRule::Verdict::kEndOfDisk) break;
  }
  // A disk that ended before its known end changed under the pass.
  if (ending == Ending::kReadAll && target.device != nullptr && bytes) {
    const std::optional<std::uint64_t> now = target.device->SizeInBytes();
    if (!now || *now != *bytes) ending = Ending::kSizeChanged;
  }
  if (ending == Ending::kReadAll) endedAt_ = read.Within(sectors).End();
  return ending;
}

SectorRange Runner::ReadRange(const PassTarget &target) const {
  // A range pass may read on past its range; what is shown counts the range.
  const SectorRange read = scope_ == PassScope::kRange ? target.range.Widened(work_.SectorsPastRange()) : target.range;
  return read.Rest(pass_.startSector);
}

PassOutcome Runner::Finish(Ending ending, const PassProgress &progress) {
  PassState &state = pass_.state;
  WindowSide &window = pass_.window;
  const bool finished = work_.Finish();
  SaveMap(ending == Ending::kReadAll, pass_.clock());
  state.running = false;
  const bool failed = ending == Ending::kOutputFailed || !finished;
  if (failed) {
    state.outputFailed = true;
    work_.ShowFailure(window);
  }
  const int language = window.LanguageNumber();
  ReportFacts facts{ending == Ending::kReadAll && !failed && !state.aborted, pass_.destinationFolder, language};
  std::string report = work_.ReportText(facts);
  const std::uint64_t unreadable = progress.Unreadable();
  const double share = progress.Done() == 0 ? 0.0
                                            : 100.0 * static_cast<double>(unreadable) / static_cast<double>(progress.Done());
  if (unreadable != 0)
    report += "\n" + FormatCounts(PickText(texts::kUnreadableReport, language), static_cast<long long>(unreadable),
                                   static_cast<long long>(unreadable * kSectorSize / 1024), share);
  if (ending == Ending::kDiskGone)
    report += "\n" + FormatCounts(PickText(texts::kDiskStoppedAnswering, language), static_cast<long long>(endedAt_));
  if (ending == Ending::kSizeChanged)
    report += "\n" + FormatCounts(PickText(texts::kDiskChangedSize, language), static_cast<long long>(endedAt_));
  window.ShowReport(report);
  state.stopRequested = true;
  if (failed) return Leave(PassOutcome::kOutputFailed);
  if (ending == Ending::kDiskGone || ending == Ending::kSizeChanged) return Leave(PassOutcome::kDiskGone);
  return Leave(facts.completed ? PassOutcome::kCompleted : PassOutcome::kAborted);
}

PassOutcome Runner::Run() {
  Begin();
  const TargetChoice chosen = SelectedItem(pass_, scope_);
  if (!chosen.target) return NothingSelected();
  // A range that cannot be read is said before the start question.
  PassTarget target = *chosen.target;
  if (scope_ == PassScope::kRange) {
    const TargetChoice planned = PlannedRange(pass_);
    if (!planned.target) return RangeError();
    target = *planned.target;
  }
  if (!StartConfirmed(pass_.window)) return Leave(PassOutcome::kDeclined);
  if (const std::optional<PassOutcome> refused = StartOutput(target)) return Leave(*refused);
  pass_.state.startTime = pass_.clock();
  mapSaved_ = pass_.state.startTime;
  mapDeviceBytes_ = DeviceBytes(target).value_or(0);
  if (resumed_) {
    map_.emplace(std::move(resumed_->map));
    checkpoint_ = resumed_->checkpoint;
  } else {
    map_.emplace(DeviceBytes(target));
  }
  PassProgress progress(target.range.Within(SectorsOf(DeviceBytes(target))), ReadRange(target).First(),
                        pass_.state.startTime);
  progress.CountEarlier(map_->UnreadableBytes() / kSectorSize);
  const Ending ending = Sweep(target, progress);
  return Finish(ending, progress);
}

}  // namespace

PassOutcome RunPass(PassContext &pass, PassScope scope, PassWork &work) { return Runner(pass, scope, work).Run(); }

}  // namespace orlamo
