#pragma once
// What a recovery pass needs of the window that runs it. The Qt main window,
// the terminal front end and the tests' recording fake implement it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/disk/drive_tree.h"
#include "dravik/disk/message_pump.h"

namespace orlamo {

enum class MessageButtons { kOk, kYesNo };
enum class MessageAnswer { kOk, kYes, kNo };

class WindowSide : public MessagePump {
 public:
  // Language number the texts are picked in, read at the moment of showing.
  virtual int LanguageNumber() const = 0;

  // The drive tree's selected item; nullopt when nothing is selected.
  virtual std::optional<TreeItem> SelectedTreeItem() const = 0;
  virtual void ShowDriveTree(const DriveTree &tree) = 0;

  virtual std::string RangeStartText() const = 0;
  virtual std::string RangeEndText() const = 0;
  virtual void SetRangeTexts(std::string_view start, std::string_view end) = 0;

  virtual void ClearInformation() = 0;
  virtual void AddInformationLine(std::string_view line) = 0;

  // Replaces the status box's text with these lines.
  virtual void ShowStatusLines(const std::vector<std::string> &lines) = 0;
  virtual void SetProgress(int position, bool visible) = 0;

  virtual MessageAnswer ShowMessage(std::string_view caption, std::string_view text, MessageButtons buttons) = 0;
  // The closing report of a pass: a message box with the program's caption.
  virtual void ShowReport(std::string_view text) = 0;

  // Shows the drive page again (tree, information list, Next), hides the
  // pass's controls.
  virtual void ReturnToDrivePage() = 0;
};

}  // namespace orlamo
