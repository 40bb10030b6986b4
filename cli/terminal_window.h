#pragma once
// The pass's window on a terminal: the status box on stderr, message boxes
// as "caption: text" lines, the start question on the terminal, the closing
// report on stdout.

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dravik/recovery/window_side.h"

namespace orlamo {

struct TerminalOptions {
  using Clock = std::chrono::steady_clock;

  int language = 1;
  bool assumeYes = false;     // --yes answers the start question
  bool interactive = false;   // stdin and stderr are a terminal
  std::FILE *out = stdout;
  std::FILE *err = stderr;
  std::FILE *in = stdin;
  std::function<Clock::time_point()> now = Clock::now;  // paces the status redraws
};

class TerminalWindow final : public WindowSide {
 public:
  explicit TerminalWindow(TerminalOptions options) : options_(options) {}

  void Select(TreeItem item) { selected_ = std::move(item); }
  // Shows the last status if the throttle held it back.
  void FinishStatus();
  // True when a question went unasked: no terminal and no --yes.
  bool QuestionRefused() const { return questionRefused_; }

  int LanguageNumber() const override { return options_.language; }
  std::optional<TreeItem> SelectedTreeItem() const override { return selected_; }
  void ShowDriveTree(const DriveTree &) override {}
  std::string RangeStartText() const override { return rangeStart_; }
  std::string RangeEndText() const override { return rangeEnd_; }
  void SetRangeTexts(std::string_view start, std::string_view end) override;
  void ClearInformation() override {}
  void AddInformationLine(std::string_view) override {}
  void ShowStatusLines(const std::vector<std::string> &lines) override;
  void SetProgress(int, bool) override {}
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text, MessageButtons buttons) override;
  void ShowReport(std::string_view text) override;
  void ReturnToDrivePage() override {}
  void PumpOneMessage() override {}

 private:
  using Clock = TerminalOptions::Clock;

  MessageAnswer Ask(std::string_view caption, std::string_view text);
  void DrawStatus();

  TerminalOptions options_;
  std::optional<TreeItem> selected_;
  std::string rangeStart_;
  std::string rangeEnd_;
  std::vector<std::string> status_;
  bool statusPending_ = false;
  int drawnLines_ = 0;
  std::optional<Clock::time_point> lastDrawn_;
  bool questionRefused_ = false;
};

}  // namespace orlamo
