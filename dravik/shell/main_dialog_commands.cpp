// The commands of the main window: the page sequence of Next, Stop, the
// mode choices, the folder picker, the language menu, Help and About.

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cerrno>

#include "common/message_tables.h"
#include "common/save_language_number.h"
#include "common/settings_file.h"
#include "dravik/controls/bitmap_colors.h"
#include "dravik/controls/color_label.h"
#include "dravik/controls/hover_button.h"
#include "dravik/controls/shaded_progress_ctrl.h"
#include "dravik/disk/drive_enumeration.h"
#include "dravik/disk/drive_open_problem.h"
#include "dravik/disk/drive_information.h"
#include "dravik/recovery/range_pass.h"
#include "dravik/recovery/safe_mode_drive_list.h"
#include "dravik/recovery/thorough/thorough_pass.h"
#include "dravik/recovery/whole_disk_pass.h"
#include "dravik/shell/about_dialog.h"
#include "dravik/shell/destination.h"
#include "dravik/shell/main_dialog.h"
#include "dravik/shell/program_files.h"
#include "dravik/shell/qt_text.h"
#include "dravik/shell/shell_texts.h"
#include "dravik/shell/small_about_dialog.h"
#include "platform/drive_list.h"

namespace orlamo {
namespace {

// Bitmap resource numbers handed to BitmapResourcePath: menu entry i gets kFirstFlagPicture + i,
// except the entry of the current language, which gets kCurrentLanguagePicture instead.
constexpr int kFirstFlagPicture = 155;
constexpr int kCurrentLanguagePicture = 161;
// The language menu opens left of and below the mouse, over the button.
constexpr QPoint kLanguageMenuOffset(-90, 20);

// After a change to French or Spanish the tool tips change before the
// restart message; for the other languages after it.
bool ShowsRestartFirst(int language) { return language != kFrench && language != kSpanish; }

}  // namespace

// Each press first clears the pass totals, then moves page_ one step and does that page's work. A
// page that refuses sets page_ back, so the next press tries the same step again.
void MainDialog::OnNext() {
  // Handlers reached while a pass pumps events must not start another.
  if (state_.running) return;
  // The totals are cleared on every press, including presses that end up running no pass.
  state_.ResetTotals();
  page_ += 1;
  // RunNormalPass sets repeatPass_ after a completed or aborted pass. From then on, every press
  // goes straight to the pass page and runs the pass again.
  if (repeatPass_) page_ = kPagePass;
  switch (page_) {
    case kPageMode:
      // Without a destination the mode page is not shown. page_ returns to kPageDestination and
      // the folder controls stay visible.
      if (destinationFolder_.empty()) {
        ShowMessage(texts::kCaption, PickText(texts::kNoDestination, language_), MessageButtons::kOk);
        page_ = kPageDestination;
        return;
      }
      ShowDestinationPage(false);
      ShowModePage(true);
      return;
    // FillDriveTree builds the tree only on its first call, so going back and forth keeps the
    // first list.
    case kPageDrives:
      FillDriveTree();
      driveTree_->show();
      information_->show();
      ShowModePage(false);
      ShowRangeControls(true);
      return;
    // Safe and thorough modes read whole disks and need no selection. Normal mode works on the
    // selected tree item.
    case kPagePass:
      switch (mode_) {
        case Mode::kNormal:
          RunNormalPass();
          return;
        case Mode::kSafe:
          RunDiskPass(RunWholeDiskPass);
          return;
        case Mode::kThorough:
          RunDiskPass(thorough::RunThoroughDiskPass);
          return;
      }
      return;
    default:
      return;
  }
}

// Opens the drives and fills the drive page once per window. treeFilled_ makes later calls do
// nothing. RunPass dereferences drives_, so a pass can only run after this call.
void MainDialog::FillDriveTree() {
  if (treeFilled_) return;
  treeFilled_ = true;
  drives_ = std::make_unique<PhysicalDrives>(DrivePaths(drivePaths_), services_.openDevice);
  // The safe-mode list fills the window itself through *this.
  if (mode_ != Mode::kNormal) {
    BuildSafeModeDriveList(*drives_, *this);
    // Thorough mode says what it reads instead of safe mode's line.
    if (mode_ == Mode::kThorough) {
      ClearInformation();
      AddInformationLine(PickText(texts::kThoroughWholeDisk, language_));
    }
  } else {
    const EnumerationResult found = EnumerateDrives(*drives_);
    ShowDriveTree(found.tree);
    // The enumeration failure is shown first, then any problem opening the drives.
    if (found.failure) ShowMessage(texts::kCaption, *found.failure, MessageButtons::kOk);
    // The safe-mode list says this itself.
    if (const std::optional<std::string> problem = DriveOpenProblem(*drives_, found.diskCount, language_))
      ShowMessage(texts::kCaption, *problem, MessageButtons::kOk);
  }
}

// Runs one of the whole-disk passes. When output failed, RunPass has already ended the dialog, so
// the drive page is not shown again. Every other outcome returns to the drive page.
void MainDialog::RunDiskPass(PassOutcome (*pass)(PassContext &)) {
  driveTree_->hide();
  information_->hide();
  ShowPassControls(true);
  const PassOutcome outcome = RunPass(pass);
  if (outcome == PassOutcome::kOutputFailed) return;
  ReturnToDrivePage();
}

// With no selection at all, ReturnToDrivePage restores the drive page. An item without a
// descriptor only steps page_ back, leaving the controls and state_.stopRequested as they are.
void MainDialog::RunNormalPass() {
  const std::optional<TreeItem> item = SelectedTreeItem();
  if (!item) {
    ShowMessage(texts::kCaption, PickText(texts::kNothingSelected, language_), MessageButtons::kOk);
    ReturnToDrivePage();
    return;
  }
  if (!item->descriptor) {
    ShowMessage(texts::kCaption, PickText(texts::kNothingSelected, language_), MessageButtons::kOk);
    page_ = kPageDrives;
    return;
  }
  // The pass asks the start question; on No it comes back to the drive page.
  driveTree_->hide();
  information_->hide();
  ShowPassControls(true);
  const PassOutcome outcome = RunPass(RunRangePass);
  // Other outcomes leave repeatPass_ alone, so the next press walks the pages again.
  if (outcome == PassOutcome::kCompleted || outcome == PassOutcome::kAborted) repeatPass_ = true;
}

// The context gives the pass the window, the shared state, the open drives and the destination
// folder. Only kOutputFailed ends the dialog, with kExitOutputFailed as the code.
PassOutcome MainDialog::RunPass(PassOutcome (*pass)(PassContext &)) {
  PassContext context{*this, state_, *drives_, destinationFolder_};
  const PassOutcome outcome = pass(context);
  if (outcome == PassOutcome::kOutputFailed) EndDialog(kExitOutputFailed);
  return outcome;
}

// A pass hears of the stop only through state_. It sets aborted here, and ReturnToDrivePage sets
// stopRequested.
void MainDialog::OnStopPass() {
  const MessageAnswer answer =
      ShowMessage(texts::kStopCaption, PickText(texts::kStopQuestion, language_), MessageButtons::kYesNo);
  if (answer != MessageAnswer::kYes) return;
  state_.aborted = true;
  ReturnToDrivePage();
}

// Unticks every box except the chosen one and takes that box's mode. The chosen box's own tick is
// not touched. For example, with three boxes and choice 2, boxes 0 and 1 are unticked and mode_
// becomes modeChoices_[2].mode. choice must be a valid index.
void MainDialog::OnModeChoice(int choice) {
  for (int i = 0; i < static_cast<int>(modeChoices_.size()); ++i) {
    if (i != choice) modeChoices_[static_cast<std::size_t>(i)].box->setChecked(false);
  }
  mode_ = modeChoices_[static_cast<std::size_t>(choice)].mode;
}

// A cancelled picker or an empty path changes nothing. A path that StoredDestination refuses also
// changes nothing, apart from the message. On success, chosenFolder_ keeps the picked path and
// destinationFolder_ keeps the stored form that passes write to.
void MainDialog::OnChooseFolder() {
  const QString title = FromUtf8(PickText(texts::kFolderPickerTitle, language_));
  const std::optional<QString> picked = services_.browseForFolder(this, title);
  if (!picked || picked->isEmpty()) return;
  const std::string chosen = picked->toStdString();
  const std::optional<std::string> stored = StoredDestination(chosen);
  if (!stored) {
    ShowMessage(texts::kCaption, PickText(texts::kFolderPathTooLong, language_), MessageButtons::kOk);
    return;
  }
  chosenFolder_ = chosen;
  folderBox_->setText(*picked);
  destinationFolder_ = *stored;
}

void MainDialog::PrepareLanguageMenu() {
  const QList<QAction *> actions = languageMenu_.actions();
  for (int i = 0; i < actions.size(); ++i) {
    // For example, with language_ 3, entries 0 and 1 get pictures 155 and 156, entry 2 gets 161,
    // and entry 3 gets 158.
    const int picture = i + 1 == language_ ? kCurrentLanguagePicture : kFirstFlagPicture + i;
    actions[i]->setIcon(QIcon(BitmapResourcePath(picture)));
  }
}

void MainDialog::OnLanguageButton() {
  PrepareLanguageMenu();
  services_.trackMenu(menuWindow_, &languageMenu_, QCursor::pos() + kLanguageMenuOffset, this);
}

// Command ids map to language numbers from 1 upward: kFirstLanguageCommand gives 1 and the next id
// gives 2. Ids that IsLanguageNumber rejects are ignored.
void MainDialog::OnCommand(int id) {
  const int language = id - kFirstLanguageCommand + 1;
  if (IsLanguageNumber(language)) OnLanguageCommand(language);
}

void MainDialog::OnLanguageCommand(int language) {
  // language_ is set first, so the restart message and the tool tips are already in the new
  // language.
  language_ = language;
  const bool restartFirst = ShowsRestartFirst(language);
  if (!restartFirst) SetToolTips();
  ShowMessage(texts::kCaption, PickText(texts::kRestartNeeded, language_), MessageButtons::kOk);
  if (restartFirst) SetToolTips();
  const SettingsPathResult path = SettingsFilePath();
  // Without a settings path nothing is saved, but language_ keeps the new value for this session.
  if (!path.ok) {
    ShowMessage(texts::kSettingsCaption, path.error, MessageButtons::kOk);
    return;
  }
  SaveLanguageNumber(path.path, language_, [this](std::string_view caption, std::string_view text) {
    ShowMessage(caption, text, MessageButtons::kOk);
  });
}

void MainDialog::OnHelp() {
  const ProgramPath help = ProgramFilePath(installFolder_, kHelpProgram);
  // Refused when the path would not fit kPathLimit, when no install folder is known, or when the
  // file cannot be opened. The result of startProgram is not examined.
  if (!help.ok || installFolder_.empty() || !ProgramFileReadable(help.path)) {
    ShowMissingFile();
    return;
  }
  services_.startProgram(help.path, "");
}

void MainDialog::OnAbout() {
  AboutDialog about(this);
  const MessageSink sink = [this](std::string_view caption, std::string_view text) {
    ShowMessage(caption, text, MessageButtons::kOk);
  };
  // When Prepare yields an exit code, the main dialog ends with that code and About is never
  // shown.
  if (const std::optional<int> exitCode = about.Prepare(sink)) {
    EndDialog(*exitCode);
    return;
  }
  services_.runDialog(about);
}

void MainDialog::OnSmallAbout() {
  SmallAboutDialog about(this);
  services_.runDialog(about);
}

void MainDialog::OnSelectionChanged() {
  // Drive details are shown only in normal mode and never while a pass runs. Items without a
  // descriptor leave the information pane as it is.
  if (mode_ != Mode::kNormal || state_.running) return;
  const std::optional<TreeItem> item = SelectedTreeItem();
  if (!item || !item->descriptor) return;
  const DriveDescriptor descriptor = *item->descriptor;
  ClearInformation();
  const DriveInformation info = DescribeDrive(descriptor, language_);
  for (const std::string &line : info.lines) AddInformationLine(line);
  SetRangeTexts(info.rangeStart, info.rangeEnd);
  // drives_ is checked because it stays empty until FillDriveTree has run.
  if (drives_ && PartitionLooksDamaged(*drives_, descriptor))
    ShowMessage(texts::kCaption, PickText(texts::kDamagedPartition, language_), MessageButtons::kOk);
}

void MainDialog::ShowDestinationPage(bool visible) {
  prompt_->setVisible(visible);
  folderBox_->setVisible(visible);
  chooseFolder_->setVisible(visible);
}

void MainDialog::ShowModePage(bool visible) {
  for (const ModeChoice &choice : modeChoices_) {
    choice.box->setVisible(visible);
    choice.text->setVisible(visible);
  }
}

void MainDialog::ShowRangeControls(bool visible) {
  rangeStartLabel_->setVisible(visible);
  rangeEndLabel_->setVisible(visible);
  rangeStart_->setVisible(visible);
  rangeEnd_->setVisible(visible);
}

// Showing the controls also clears the status pane and restarts the StatusShown count, so each
// pass counts from 1. Next is hidden whenever the pass controls are shown.
void MainDialog::ShowPassControls(bool visible) {
  if (visible) {
    status_->clear();
    statusCount_ = 0;
  }
  progress_->setVisible(visible);
  stop_->setVisible(visible);
  status_->setVisible(visible);
  next_->setVisible(!visible);
}

}  // namespace orlamo
