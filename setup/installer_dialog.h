#pragma once
// The installer's one window: licence, installation folder, desktop entry
// choice, installation, language. Everything that leaves the window (message
// boxes, the folder picker, the free-space query) comes in through
// InstallerServices, so a test drives the whole sequence without a modal box.

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

#include "setup/install_procedure.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace orlamo {

struct InstallerServices {
  // caption, text; an empty caption stands for the program's name.
  std::function<void(const QString &caption, const QString &text)> showMessage;
  // The chosen folder, or an empty text when the picker was cancelled.
  std::function<QString(QWidget *owner, const QString &title)> pickFolder;
  FreeBytesQuery freeBytes;
  // Installing for the whole machine (as root): Dravik and Uninstall get
  // polkit actions and start from the menu through pkexec.
  bool withRights = false;
  // Hosts of the old consumer family are refused; Linux is never one.
  bool refusedHostFamily = false;
};

// Message boxes over `owner`, the system folder picker, statvfs, and the
// rights entries when running as root.
InstallerServices DefaultInstallerServices(QWidget *owner);

class InstallerDialog : public QDialog {
  Q_OBJECT

 public:
  explicit InstallerDialog(QWidget *parent = nullptr);

  // Start-up work that may end the installer before its window is shown;
  // then the exit code. Services left empty take their defaults.
  std::optional<int> Initialise(InstallerServices services);

  int Step() const { return step_; }
  int LanguageNumber() const { return languageNumber_; }
  // The folder as the next step will use it; ends with '/' from step 2 on.
  const std::string &InstallFolder() const { return installFolder_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private slots:
  void OnMainButton();
  void OnExit();
  void OnLanguageSelected();
  void OnBrowse();

 private:
  class StepWindow;

  void PlaceControls();
  bool LoadLicenceText(const QString &path);
  void Show(const QString &text, const QString &caption = QString());
  void AcceptLicence();
  void ConfirmFolder();
  void Install();
  void FinishInstallation();

  InstallerServices services_;
  int step_ = 0;
  int languageNumber_ = 1;
  std::string installFolder_;
  std::string payloadFolder_;
  std::string settingsPath_;
  QPixmap background_;

  QPushButton *mainButton_;
  QPlainTextEdit *licenceBox_;
  QPushButton *exitButton_;
  QListWidget *languageList_;
  QLineEdit *folderBox_;
  QPushButton *browseButton_;
  QCheckBox *shortcutBox_;
};

}  // namespace orlamo
