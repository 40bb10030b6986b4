#include "dravik/recovery/pass_report.h"

#include "common/count_format.h"
#include "common/message_tables.h"

namespace orlamo {

void UpdateElapsed(PassState &state, std::int64_t now) {
  const double s = static_cast<double>(now - state.startTime);
  state.hours = static_cast<int>(s / 3600);
  state.minutes = static_cast<int>((s - state.hours * 3600.0) / 60);
  state.seconds = static_cast<int>(s - state.hours * 3600.0 - state.minutes * 60.0);
}

std::vector<std::string> BlockStatusLines(const PassState &state, long long currentSector,
                                          const std::optional<std::string> &leadingLine, int language) {
  std::vector<std::string> lines;
  if (leadingLine) lines.push_back(*leadingLine);
  lines.push_back(FormatCounts(PickText(texts::kCurrentSectorLine, language), currentSector));
  lines.push_back(FormatCounts(PickText(texts::kTextLine, language), Kilobytes(state.textBytes)));
  lines.push_back(FormatCounts(PickText(texts::kDocumentLine, language), Kilobytes(state.documentBytes)));
  lines.push_back(FormatCounts(PickText(texts::kTimeLine, language), static_cast<long long>(state.hours),
                               static_cast<long long>(state.minutes), static_cast<long long>(state.seconds)));
  return lines;
}

void ShowBlockStatus(WindowSide &window, PassState &state, std::int64_t now, long long currentSector,
                     const std::optional<std::string> &leadingLine) {
  UpdateElapsed(state, now);
  window.ShowStatusLines(BlockStatusLines(state, currentSector, leadingLine, window.LanguageNumber()));
}

std::string ClosingReportText(const PassState &state, const std::string &destinationFolder, int language) {
  const long long textKb = Kilobytes(state.textBytes);
  const long long documentKb = Kilobytes(state.documentBytes);
  const char *folder = destinationFolder.c_str();
  if (!state.aborted && !state.outputFailed) {
    // A total above zero picks the form with the folder, but under 1 kB of
    // each kind still reads as the short form with 0 and 0.
    if ((state.textBytes > 0 || state.documentBytes > 0) && (textKb != 0 || documentKb != 0))
      return FormatCounts(PickText(texts::kCompletedWithPath, language), textKb, documentKb, folder);
    return FormatCounts(PickText(texts::kCompleted, language), textKb, documentKb);
  }
  if (textKb != 0 || documentKb != 0)
    return FormatCounts(PickText(texts::kAbortedWithPath, language), textKb, documentKb, folder);
  return FormatCounts(PickText(texts::kAborted, language), textKb, documentKb);
}

void ShowClosingReport(WindowSide &window, const PassState &state, const std::string &destinationFolder) {
  window.ShowReport(ClosingReportText(state, destinationFolder, window.LanguageNumber()));
}

}  // namespace orlamo
