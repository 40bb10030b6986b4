#pragma once
// A window for the pass tests: records what the pass showed, answers the
// start question as told, and can press Stop after a given status update.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dravik/recovery/window_side.h"

namespace orlamo::testing {

struct ShownMessage {
  std::string caption;
  std::string text;
  MessageButtons buttons;
};

class RecordingWindow final : public WindowSide {
 public:
  int language = 1;
  std::optional<TreeItem> selected;
  std::string rangeStart;
  std::string rangeEnd;
  MessageAnswer answer = MessageAnswer::kYes;
  // Answers to the first questions, in order; `answer` for the rest.
  std::vector<MessageAnswer> answers;
  // Runs after every status update; the tests press Stop from here.
  std::function<void(int statusCount)> onStatus;

  std::vector<std::vector<std::string>> statuses;
  std::vector<ShownMessage> messages;
  std::vector<std::string> reports;
  std::vector<std::string> information;
  std::vector<std::pair<int, bool>> progress;
  std::vector<std::string> events;  // order of messages, reports and page changes
  int pumps = 0;
  std::optional<DriveTree> tree;

  int LanguageNumber() const override { return language; }
  std::optional<TreeItem> SelectedTreeItem() const override { return selected; }
  void ShowDriveTree(const DriveTree &t) override { tree = t; }
  std::string RangeStartText() const override { return rangeStart; }
  std::string RangeEndText() const override { return rangeEnd; }
  void SetRangeTexts(std::string_view start, std::string_view end) override {
    rangeStart = start;
    rangeEnd = end;
  }
  void ClearInformation() override { information.clear(); }
  void AddInformationLine(std::string_view line) override { information.emplace_back(line); }
  void ShowStatusLines(const std::vector<std::string> &lines) override {
    statuses.push_back(lines);
    if (onStatus) onStatus(static_cast<int>(statuses.size()));
  }
  void SetProgress(int position, bool visible) override { progress.emplace_back(position, visible); }
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text, MessageButtons buttons) override {
    messages.push_back({std::string(caption), std::string(text), buttons});
    events.push_back("message:" + std::string(caption));
    if (buttons != MessageButtons::kYesNo) return MessageAnswer::kOk;
    if (asked_ < answers.size()) return answers[asked_++];
    return answer;
  }
  void ShowReport(std::string_view text) override {
    reports.emplace_back(text);
    events.push_back("report");
  }
  void ReturnToDrivePage() override { events.push_back("drive page"); }
  void PumpOneMessage() override { ++pumps; }

 private:
  std::size_t asked_ = 0;
};

}  // namespace orlamo::testing
