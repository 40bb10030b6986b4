/*
 * Implements WindowSide for a terminal. Every status update is stored, but it is drawn at most
 * once per interval; FinishStatus draws whatever the throttle held back. With a terminal, the
 * status box is redrawn in place with ANSI cursor escapes; without one, each drawn status is one
 * line joined by " | ". Messages, questions and the report pass their text through TerminalSafe.
 * Questions are answered yes by --yes, refused without a terminal, and otherwise read from `in`.
 */
#include "cli/terminal_window.h"

#include <string>
#include <string_view>

#include "common/terminal_safe_text.h"

namespace orlamo {
namespace {

// Redraws per second: a terminal redraws in place, a log gets lines.
constexpr auto kTerminalInterval = std::chrono::milliseconds(100);
// A log gets at most one status line per second instead of ten redraws.
constexpr auto kLogInterval = std::chrono::seconds(1);

// Joins status lines for a log: {"Read: 5%", "Current sector 9"} becomes "Read: 5% | Current
// sector 9". Each part is made terminal-safe first.
std::string JoinStatus(const std::vector<std::string> &lines) {
  std::string joined;
  for (const std::string &line : lines) {
    if (!joined.empty()) joined += " | ";
    joined += TerminalSafe(line);
  }
  return joined;
}

}  // namespace

void TerminalWindow::SetRangeTexts(std::string_view start, std::string_view end) {
  rangeStart_ = start;
  rangeEnd_ = end;
}

void TerminalWindow::ShowStatusLines(const std::vector<std::string> &lines) {
  status_ = lines;
  statusPending_ = true;
  const auto now = options_.now();
  const auto interval = options_.interactive ? Clock::duration(kTerminalInterval) : Clock::duration(kLogInterval);
  // The first call always draws, because lastDrawn_ is still empty. A call inside the interval
  // only stores its lines, and statusPending_ stays true so that FinishStatus can draw them later.
  if (lastDrawn_ && now - *lastDrawn_ < interval) return;
  lastDrawn_ = now;
  DrawStatus();
}

void TerminalWindow::FinishStatus() {
  if (statusPending_) DrawStatus();
}

void TerminalWindow::DrawStatus() {
  statusPending_ = false;
  if (!options_.interactive) {
    std::fprintf(options_.err, "%s\n", JoinStatus(status_).c_str());
    std::fflush(options_.err);
    return;
  }
  // Back to the top of the box drawn last, then each line cleared and written.
  if (drawnLines_ > 0) std::fprintf(options_.err, "\x1b[%dA", drawnLines_);
  for (const std::string &line : status_) std::fprintf(options_.err, "\r\x1b[2K%s\n", TerminalSafe(line).c_str());
  // When the new box is shorter, the leftover old lines are cleared and the cursor moves back up.
  // For example, if 4 lines were drawn and 2 are drawn now, 2 lines are written, 2 are blanked,
  // and the cursor returns 2 lines, just below the new box.
  for (int i = static_cast<int>(status_.size()); i < drawnLines_; ++i) std::fprintf(options_.err, "\r\x1b[2K\n");
  if (drawnLines_ > static_cast<int>(status_.size()))
    std::fprintf(options_.err, "\x1b[%dA", drawnLines_ - static_cast<int>(status_.size()));
  drawnLines_ = static_cast<int>(status_.size());
  std::fflush(options_.err);
}

MessageAnswer TerminalWindow::ShowMessage(std::string_view caption, std::string_view text, MessageButtons buttons) {
  // Yes/no questions go to Ask without flushing the held-back status first.
  if (buttons == MessageButtons::kYesNo) return Ask(caption, text);
  // Draws the held-back status first, so the message lands after the latest progress line.
  FinishStatus();
  // Messages name folders and partitions, whose names come from the disk.
  const std::string safe = TerminalSafeLines(text);
  std::fprintf(options_.err, "%.*s: %s\n", static_cast<int>(caption.size()), caption.data(), safe.c_str());
  std::fflush(options_.err);
  return MessageAnswer::kOk;
}

MessageAnswer TerminalWindow::Ask(std::string_view caption, std::string_view text) {
  if (options_.assumeYes) return MessageAnswer::kYes;
  if (!options_.interactive) {
    questionRefused_ = true;
    return MessageAnswer::kNo;
  }
  const std::string safe = TerminalSafeLines(text);
  std::fprintf(options_.err, "%.*s: %s [y/N] ", static_cast<int>(caption.size()), caption.data(), safe.c_str());
  std::fflush(options_.err);
  char answer[64] = {};
  // End of input or a read error counts as no.
  if (std::fgets(answer, sizeof answer, options_.in) == nullptr) return MessageAnswer::kNo;
  // Yes in any of the six languages: yes, oui, ja, sì, sí, da.
  const bool yes = answer[0] != '\0' && std::string_view("yYoOjJsSdD").find(answer[0]) != std::string_view::npos;
  return yes ? MessageAnswer::kYes : MessageAnswer::kNo;
}

// The report goes to `out` while status and messages go to `err`, so the report can be captured on
// its own.
void TerminalWindow::ShowReport(std::string_view text) {
  FinishStatus();
  std::fprintf(options_.out, "%s\n", TerminalSafeLines(text).c_str());
  std::fflush(options_.out);
}

}  // namespace orlamo
