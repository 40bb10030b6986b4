#pragma once
// Dravik's main window: a short sequence of pages driven by Next (destination
// folder, mode, disk or partition, the pass), the language menu, Help and the
// About boxes. It is also the window side of the recovery passes, which run
// inside the Next handler and keep the window alive one event round per block.

#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/message_table.h"
#include "dravik/controls/bmp_menu.h"
#include "dravik/controls/bmp_menu_owner.h"
#include "dravik/recovery/pass_context.h"
#include "dravik/recovery/pass_state.h"
#include "dravik/recovery/window_side.h"
#include "dravik/shell/shell_services.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace orlamo {

class CHoverButton;
class ColorLabel;
class ShadedProgressCtrl;

// Control ids of the window's layout; the tests find controls by them.
enum ControlId : int {
  kIdDrives = 1000,
  kIdNext = 1007,
  kIdAbout = 1008,
  kIdChooseFolder = 1009,
  kIdStop = 1011,
  kIdRangeStart = 1012,
  kIdRangeEnd = 1013,
  kIdFolderBox = 1016,
  kIdInformation = 1049,
  kIdLanguage = 1065,
  kIdHelp = 1066,
  kIdProgress = 1077,
  kIdStatus = 1078,
  kIdRangeStartLabel = 1081,
  kIdRangeEndLabel = 1082,
  kIdSafeBox = 1085,
  kIdNormalBox = 1086,
  kIdNormalText = 1088,
  kIdSafeText = 1089,
  kIdPrompt = 1093,
  kIdThoroughBox = 1094,
  kIdThoroughText = 1095,
};

inline constexpr int kFirstLanguageCommand = 32771;
inline constexpr int kSplashPauseMs = 3500;
inline constexpr int kPageDestination = 0;
inline constexpr int kPageMode = 1;
inline constexpr int kPageDrives = 2;
inline constexpr int kPagePass = 3;

// Exit codes of Dravik.
inline constexpr int kExitSettingsMissing = 2;
inline constexpr int kExitProgramMissing = 1;
inline constexpr int kExitOutputFailed = 1;

class MainDialog : public QDialog, public WindowSide, public BmpMenuOwner {
  Q_OBJECT

 public:
  // How a pass reads the disk: the choices of the mode page, in their order.
  // Thorough mode reads the whole disk as safe mode does.
  enum class Mode { kNormal, kSafe, kThorough };

  // `drivePaths` stand for drives 0, 1, ...; empty: the machine's disks.
  MainDialog(ShellServices services, std::vector<std::string> drivePaths, QWidget *parent = nullptr);
  ~MainDialog() override;

  // Reads the settings, checks the host and starts Splash. An exit code
  // when the program has to end before the window is shown.
  std::optional<int> Start();
  // The program's exit code once the window has closed.
  int ExitCode() const { return exitCode_; }

  int Page() const { return page_; }
  Mode CurrentMode() const { return mode_; }
  bool RepeatPass() const { return repeatPass_; }
  const std::string &DestinationFolder() const { return destinationFolder_; }
  const std::string &InstallFolder() const { return installFolder_; }
  const PassState &State() const { return state_; }
  QWidget *Control(int id) const;
  QMenu &LanguageMenu() { return languageMenu_; }

  // Commands of the window's buttons and menus.
  void OnNext();
  void OnStopPass();
  void OnModeChoice(int choice);
  void OnChooseFolder();
  void OnLanguageButton();
  void OnLanguageCommand(int language);
  void OnHelp();
  void OnAbout();
  void OnSmallAbout();
  // Fills the language menu's item pictures for the current language.
  void PrepareLanguageMenu();

  // WindowSide
  int LanguageNumber() const override { return language_; }
  std::optional<TreeItem> SelectedTreeItem() const override;
  void ShowDriveTree(const DriveTree &tree) override;
  std::string RangeStartText() const override;
  std::string RangeEndText() const override;
  void SetRangeTexts(std::string_view start, std::string_view end) override;
  void ClearInformation() override;
  void AddInformationLine(std::string_view line) override;
  void ShowStatusLines(const std::vector<std::string> &lines) override;
  void SetProgress(int position, bool visible) override;
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text, MessageButtons buttons) override;
  void ShowReport(std::string_view text) override;
  void ReturnToDrivePage() override;
  void PumpOneMessage() override;

  // BmpMenuOwner
  QWidget *OwnerWindow() const override { return const_cast<MainDialog *>(this); }
  void OnInitMenu(QMenu *) override {}
  void OnInitMenuPopup(QMenu *) override {}
  void OnEnterMenuLoop(QMenu *, QWidget *) override {}
  void OnMenuSelect(int, unsigned, QMenu *) override {}
  MenuCharAnswer OnMenuChar(QChar, QMenu *) override { return {}; }
  void OnCommand(int id) override;
  void OnExitMenuLoop() override {}

 signals:
  // The status box of a pass was refreshed for the n-th time in this pass.
  void StatusShown(int count);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  struct ModeChoice {
    QCheckBox *box;
    ColorLabel *text;
    Mode mode;
  };

  void BuildControls();
  void BuildModeChoices();
  CHoverButton *AddPictureButton(int id, int x, int y, int picture);
  ColorLabel *AddLabel(int id, int x, int y, int width, int height);
  void ApplyStartTexts();
  void SetToolTips();
  void ShowDestinationPage(bool visible);
  void ShowModePage(bool visible);
  void ShowRangeControls(bool visible);
  void ShowPassControls(bool visible);
  void ShowMissingFile();
  void FillDriveTree();
  // Safe and thorough mode: the whole selected disk.
  void RunDiskPass(PassOutcome (*pass)(PassContext &));
  void RunNormalPass();
  PassOutcome RunPass(PassOutcome (*pass)(PassContext &));
  void OnSelectionChanged();
  void EndDialog(int exitCode);

  ShellServices services_;
  std::vector<std::string> drivePaths_;
  std::unique_ptr<PhysicalDrives> drives_;
  PassState state_;
  DriveTree treeData_;
  std::vector<ModeChoice> modeChoices_;
  std::vector<QIcon> treeImages_;
  QPixmap background_;
  QMenu languageMenu_;
  CBmpMenu menuWindow_;

  int language_ = kEnglish;
  std::string installFolder_;
  std::string destinationFolder_;
  std::string chosenFolder_;
  int page_ = kPageDestination;
  Mode mode_ = Mode::kNormal;
  bool repeatPass_ = false;
  bool treeFilled_ = false;
  int exitCode_ = 0;
  int statusCount_ = 0;

  QLineEdit *folderBox_ = nullptr;
  CHoverButton *chooseFolder_ = nullptr;
  ColorLabel *prompt_ = nullptr;
  QTreeWidget *driveTree_ = nullptr;
  QListWidget *information_ = nullptr;
  ColorLabel *rangeStartLabel_ = nullptr;
  ColorLabel *rangeEndLabel_ = nullptr;
  QLineEdit *rangeStart_ = nullptr;
  QLineEdit *rangeEnd_ = nullptr;
  ShadedProgressCtrl *progress_ = nullptr;
  QPlainTextEdit *status_ = nullptr;
  CHoverButton *next_ = nullptr;
  CHoverButton *stop_ = nullptr;
  CHoverButton *about_ = nullptr;
  CHoverButton *languageButton_ = nullptr;
  CHoverButton *help_ = nullptr;
};

}  // namespace orlamo
