/*
 * Turns the pass state into the status box's lines and the closing report's text by filling
 * message templates picked for the given language; the time line shows whatever hours, minutes and
 * seconds UpdateElapsed last stored.
 */
#include "dravik/recovery/pass_report.h"

#include "common/count_format.h"
#include "common/message_tables.h"

namespace orlamo {

void UpdateElapsed(PassState &state, std::int64_t now) {
  // Splits the elapsed seconds by subtraction: 3725 s gives 1 hour, (3725 - 3600) / 60 = 2 minutes
  // and 3725 - 3600 - 120 = 5 seconds.
  const double s = static_cast<double>(now - state.startTime);
  state.hours = static_cast<int>(s / 3600);
  state.minutes = static_cast<int>((s - state.hours * 3600.0) / 60);
  state.seconds = static_cast<int>(s - state.hours * 3600.0 - state.minutes * 60.0);
}

std::vector<std::string> BlockStatusLines(const PassState &state, long long currentSector,
                                          const std::vector<std::string> &passLines, int language) {
  std::vector<std::string> lines;
  lines.push_back(FormatCounts(PickText(texts::kCurrentSectorLine, language), currentSector));
  lines.insert(lines.end(), passLines.begin(), passLines.end());
  lines.push_back(FormatCounts(PickText(texts::kTimeLine, language), static_cast<long long>(state.hours),
                               static_cast<long long>(state.minutes), static_cast<long long>(state.seconds)));
  return lines;
}

std::string ClosingReportText(const PassState &state, bool completed, const std::string &destinationFolder,
                              int language) {
  // Kilobytes truncates, so 1023 bytes of text show as 0 kB.
  const long long textKb = Kilobytes(state.textBytes);
  const long long documentKb = Kilobytes(state.documentBytes);
  const char *folder = destinationFolder.c_str();
  if (completed) {
    // A total above zero picks the form with the folder, but under 1 kB of
    // each kind still reads as the short form with 0 and 0.
    if ((state.textBytes > 0 || state.documentBytes > 0) && (textKb != 0 || documentKb != 0))
      return FormatCounts(PickText(texts::kCompletedWithPath, language), textKb, documentKb, folder);
    return FormatCounts(PickText(texts::kCompleted, language), textKb, documentKb);
  }
  // An aborted pass names the folder only when some kind reached 1 kB; below that it gets the
  // short form, even with some bytes written.
  if (textKb != 0 || documentKb != 0)
    return FormatCounts(PickText(texts::kAbortedWithPath, language), textKb, documentKb, folder);
  return FormatCounts(PickText(texts::kAborted, language), textKb, documentKb);
}

}  // namespace orlamo
