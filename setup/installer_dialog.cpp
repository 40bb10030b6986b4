/*
 * A fixed-size Qt dialog that leads the user through the installer in steps held in step_: licence
 * (0), folder (1), install (2) and language (3). A single main button moves to the next step.
 * Initialise must run after construction and before the dialog is used. It fills unset hooks with
 * defaults, makes the payload folder private, loads the licence and finds the settings path, and
 * returns an exit code when any of this fails. The install step hands its work to RunInstallStep
 * through StepWindow, and the last step writes the settings and closes the dialog.
 */
#include "setup/installer_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

#include <unistd.h>

#include "common/install_locations.h"
#include "common/settings_file.h"
#include "platform/free_space.h"
#include "platform/private_folder.h"
#include "setup/install_settings.h"
#include "setup/licence_text.h"

namespace orlamo {

namespace {

// Dialog units of the window's font to pixels.
QRect FromDialogUnits(int x, int y, int width, int height) {
  // Four horizontal units become 6 pixels and eight vertical units become 13; e.g. the 418 x 234
  // window becomes 627 x 380 pixels.
  return QRect(x * 6 / 4, y * 13 / 8, width * 6 / 4, height * 13 / 8);
}

// The order fixes the stored language number: the item at index i is stored as i + 1, so English
// is 1.
const char *const kLanguageNames[] = {"English", "Francais", "Deutsch", "Italiano", "Espagniol", "Romana"};

QString FromStored(const std::string &bytes) {
  // Stored text is decoded as windows-1252; when that codec is missing, Latin-1 is used, which
  // differs only in the 0x80 to 0x9F range.
  QStringDecoder decoder("windows-1252");
  if (!decoder.isValid()) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Strips trailing '/' but keeps a lone "/", e.g. "/opt/x/" becomes "/opt/x" and "/" stays "/".
QString WithoutTrailingSlash(const std::string &folder) {
  QString text = QString::fromStdString(folder);
  while (text.size() > 1 && text.endsWith('/')) text.chop(1);
  return text;
}

QPushButton *FlatButton(const QString &text, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setFlat(true);
  return button;
}

}  // namespace

// Adapts the dialog to InstallStepWindow for RunInstallStep: messages go through Show and captions
// become the window title; it holds a reference, so it must not outlive the dialog.
class InstallerDialog::StepWindow : public InstallStepWindow {
 public:
  explicit StepWindow(InstallerDialog &dialog) : dialog_(dialog) {}
  void ShowMessage(std::string_view text) override { dialog_.Show(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))); }
  void SetCaption(std::string_view caption) override {
    dialog_.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  }

 private:
  InstallerDialog &dialog_;
};

InstallerServices DefaultInstallerServices(QWidget *owner) {
  InstallerServices services;
  services.showMessage = [owner](const QString &caption, const QString &text) {
    QMessageBox::information(owner, caption, text);
  };
  services.pickFolder = [](QWidget *parent, const QString &title) {
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
  };
  services.freeBytes = FreeBytesOf;
  // Entries through pkexec only where pkexec is there to start them.
  services.withRights = ::geteuid() == 0 && ::access("/usr/bin/pkexec", X_OK) == 0;
  return services;
}

// Every control has this dialog as parent, so Qt deletes them together with it.
InstallerDialog::InstallerDialog(QWidget *parent)
    : QDialog(parent),
      mainButton_(FlatButton(QStringLiteral("Button1"), this)),
      licenceBox_(new QPlainTextEdit(this)),
      exitButton_(FlatButton(QStringLiteral("Exit"), this)),
      languageList_(new QListWidget(this)),
      folderBox_(new QLineEdit(this)),
      browseButton_(FlatButton(QStringLiteral("Browse"), this)),
      shortcutBox_(new QCheckBox(this)) {
  setWindowTitle(QStringLiteral("INSTALLER"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/132.png")));
  // A background that fails to load leaves background_ null, and paintEvent then draws no picture.
  background_.load(QStringLiteral(":/pictures/136.png"));
  PlaceControls();
  connect(mainButton_, &QPushButton::clicked, this, &InstallerDialog::OnMainButton);
  connect(exitButton_, &QPushButton::clicked, this, &InstallerDialog::OnExit);
  connect(languageList_, &QListWidget::itemSelectionChanged, this, &InstallerDialog::OnLanguageSelected);
  connect(browseButton_, &QPushButton::clicked, this, &InstallerDialog::OnBrowse);
}

void InstallerDialog::PlaceControls() {
  setFixedSize(FromDialogUnits(0, 0, 418, 234).size());
  move(0, 0);
  mainButton_->setObjectName(QStringLiteral("mainButton"));
  mainButton_->setGeometry(FromDialogUnits(167, 213, 82, 14));
  mainButton_->setDefault(true);
  licenceBox_->setObjectName(QStringLiteral("licenceBox"));
  licenceBox_->setGeometry(FromDialogUnits(57, 107, 347, 98));
  licenceBox_->setReadOnly(true);
  licenceBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  exitButton_->setObjectName(QStringLiteral("exitButton"));
  exitButton_->setGeometry(FromDialogUnits(363, 213, 50, 14));
  languageList_->setObjectName(QStringLiteral("languageList"));
  languageList_->setGeometry(FromDialogUnits(201, 157, 156, 21));
  for (const char *name : kLanguageNames) languageList_->addItem(QString::fromLatin1(name));
  folderBox_->setObjectName(QStringLiteral("folderBox"));
  folderBox_->setGeometry(FromDialogUnits(55, 165, 151, 13));
  folderBox_->setReadOnly(true);
  browseButton_->setObjectName(QStringLiteral("browseButton"));
  browseButton_->setGeometry(FromDialogUnits(217, 164, 40, 14));
  shortcutBox_->setObjectName(QStringLiteral("shortcutBox"));
  // The box shows its picture in place of a text; it is as tall as the
  // picture so the words are not cut.
  const QPixmap picture(QStringLiteral(":/pictures/131.png"));
  shortcutBox_->setIcon(QIcon(picture));
  shortcutBox_->setIconSize(picture.size());
  // The box is widened to the picture's width plus 24 pixels and heightened to the picture's
  // height when those exceed its dialog-unit size, never shrunk below it.
  const QRect box = FromDialogUnits(57, 181, 90, 10);
  shortcutBox_->setGeometry(box.x(), box.y(), std::max(box.width(), picture.width() + 24),
                            std::max(box.height(), picture.height()));
  // Step controls start hidden; Initialise shows the licence, and each later step shows its own
  // controls.
  folderBox_->hide();
  browseButton_->hide();
  shortcutBox_->hide();
  languageList_->hide();
}

std::optional<int> InstallerDialog::Initialise(InstallerServices services) {
  const InstallerServices defaults = DefaultInstallerServices(this);
  services_ = std::move(services);
  if (!services_.showMessage) services_.showMessage = defaults.showMessage;
  if (!services_.pickFolder) services_.pickFolder = defaults.pickFolder;
  // withRights and refusedHostFamily are taken from the passed services as they are; only these
  // three hooks fall back to the defaults.
  if (!services_.freeBytes) services_.freeBytes = defaults.freeBytes;

  // Returns 9 before anything is made; the failures below return 1, and nullopt means the dialog
  // may run.
  if (services_.refusedHostFamily) {
    Show(QStringLiteral("Available only for Windows NT/2000/Xp  "), QStringLiteral("Tekvora ORLAMORecovery"));
    return 9;
  }
  licenceBox_->show();
  mainButton_->setText(QStringLiteral("I Agree"));

  payloadFolder_ = PayloadFolder();
  // Anyone may create names in the temporary folder: a payload folder that
  // is not ours alone could hold files planted by someone else.
  const PrivateFolderResult payload = MakePrivateFolder(payloadFolder_);
  if (!payload.ok) {
    Show(QString::fromStdString(payload.error) + QStringLiteral("\nFile missing or corupt: Install failed! "));
    return 1;
  }
  if (!LoadLicenceText(QString::fromStdString(payloadFolder_ + "/le.tkv"))) {
    Show(QStringLiteral("File missing or corupt: Install failed! "));
    return 1;
  }
  step_ = 0;
  installFolder_ = DefaultInstallFolder();

  const SettingsPathResult settings = SettingsFilePath();
  if (!settings.ok) {
    Show(QString::fromStdString(settings.error));
    return 1;
  }
  settingsPath_ = settings.path;
  return std::nullopt;
}

bool InstallerDialog::LoadLicenceText(const QString &path) {
  const std::optional<std::string> text = ReadLicenceText(path.toStdString());
  if (!text) return false;
  // CRLF line ends in the stored text become '\n' before the text box shows it.
  licenceBox_->setPlainText(FromStored(*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  return true;
}

void InstallerDialog::Show(const QString &text, const QString &caption) {
  // An empty caption falls back to the application's name.
  services_.showMessage(caption.isEmpty() ? QCoreApplication::applicationName() : caption, text);
}

void InstallerDialog::OnMainButton() {
  // step_ advances only when a step succeeds; a refused folder or failed install leaves it
  // unchanged, so the next click repeats that step.
  switch (step_) {
    case 0: AcceptLicence(); break;
    case 1: ConfirmFolder(); break;
    case 2: Install(); break;
    case 3: FinishInstallation(); break;
    default: break;
  }
}

void InstallerDialog::AcceptLicence() {
  licenceBox_->hide();
  folderBox_->show();
  browseButton_->show();
  folderBox_->setText(WithoutTrailingSlash(installFolder_));
  mainButton_->setText(QStringLiteral("OK"));
  step_ = 1;
}

void InstallerDialog::ConfirmFolder() {
  // The trailing '/' is added here because InstallRequest's installFolder must end with one.
  const std::string folder = WithTrailingSlash(installFolder_);
  if (const std::optional<std::string> problem = InstallFolderProblem(folder)) {
    Show(QString::fromStdString(*problem));
    return;
  }
  // Only the last level is made: the folder above it must exist already.
  QDir().mkdir(QString::fromStdString(folder));
  installFolder_ = folder;
  folderBox_->hide();
  browseButton_->hide();
  shortcutBox_->show();
  mainButton_->setText(QStringLiteral("Install"));
  step_ = 2;
}

void InstallerDialog::Install() {
  mainButton_->setText(QStringLiteral("Install"));
  shortcutBox_->hide();
  StepWindow window(*this);
  const InstallRequest request{installFolder_, payloadFolder_, shortcutBox_->isChecked(), services_.withRights};
  const InstallStepResult result = RunInstallStep(request, services_.freeBytes, window);
  // RunInstallStep has already shown the disk-full message, so step_ stays 2 and nothing more is
  // shown.
  if (result.status == InstallStepStatus::kDiskFull) return;
  // The failed files remain in the payload folder, so pressing Install again, still at step 2,
  // retries them.
  if (result.status == InstallStepStatus::kCopiesFailed) {
    Show(QStringLiteral("%1 files could not be installed (%2). They are still in %3: press Install to try again.")
             .arg(result.failed.size())
             .arg(QString::fromStdString(result.firstFailure), QString::fromStdString(payloadFolder_)));
    return;
  }
  mainButton_->setText(QStringLiteral("Select language"));
  licenceBox_->hide();
  languageList_->show();
  step_ = 3;
}

void InstallerDialog::FinishInstallation() {
  // languageNumber_ is the last number OnLanguageSelected stored.
  if (const std::optional<std::string> error = WriteInstallSettings(settingsPath_, languageNumber_, installFolder_)) {
    Show(QString::fromStdString(*error));
    // Success and failure both end the dialog with code 1, the same code Exit uses.
    done(1);
    return;
  }
  Show(QStringLiteral("Applications successfully installed"));
  done(1);
}

void InstallerDialog::OnExit() { done(1); }

void InstallerDialog::OnLanguageSelected() {
  const QListWidgetItem *item = languageList_->currentItem();
  // Selection changes while the list is hidden, before step 3, are ignored.
  if (item == nullptr || languageList_->isHidden()) return;
  const QString name = item->text();
  for (int i = 0; i < 6; ++i) {
    // A name matching none of the six leaves languageNumber_ unchanged.
    if (name == QLatin1String(kLanguageNames[i])) languageNumber_ = i + 1;
  }
  if (name == QLatin1String("Romana")) Show(QStringLiteral("Romana"));
  mainButton_->setText(QStringLiteral("OK"));
}

void InstallerDialog::OnBrowse() {
  const QString chosen = services_.pickFolder(this, QStringLiteral("Select path"));
  if (chosen.isEmpty()) return;
  // Trailing slashes are dropped before the product folder is appended, so a chosen "/opt/" gives
  // "/opt/" plus kProductFolderName and a chosen "/" gives "/" plus the name.
  QString parent = chosen;
  while (parent.endsWith('/')) parent.chop(1);
  installFolder_ = (parent + QLatin1Char('/') + QLatin1String(kProductFolderName)).toStdString();
  // The stored path has no trailing slash; ConfirmFolder adds it.
  folderBox_->setText(QString::fromStdString(installFolder_));
}

void InstallerDialog::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  // A QBrush made from a pixmap tiles it over the whole window before the child controls draw.
  if (!background_.isNull()) painter.fillRect(rect(), QBrush(background_));
  QDialog::paintEvent(event);
}

}  // namespace orlamo
