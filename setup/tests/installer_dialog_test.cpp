// The installer from its first window to its last message, on a sandboxed
// machine: $TMPDIR, $HOME, $ORLAMO_SYSTEM_DIR and $ORLAMO_PROGRAM_FILES point
// into a test folder; message boxes and the folder picker are recorded.

#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/folder_encoding.h"
#include "common/installed_file_list.h"
#include "common/settings_file.h"
#include "setup/installer_dialog.h"
#include "tests/support/install_sandbox.h"
#include "tests/support/payload_files.h"

using orlamo::InstallerDialog;
using orlamo::testing::InstallSandbox;

namespace {

// One message box as the services received it.
struct Message {
  QString caption;
  QString text;
};

// One sandbox and one installer window per test function.
class Installer {
 public:
  Installer() {
    box.MakePayloadFolder();
    orlamo::testing::WriteWholePayload(box.PayloadFolder());
    std::ofstream(box.PayloadFolder() + "/le.tkv", std::ios::binary) << "Licence\r\n\r\nCopyright \xa9 Tekvora\r\n";
  }

  // Installs recording services instead of the defaults: messages and picker titles are kept, the
  // picker returns pickerAnswer, and refusedHost decides the host check. The free-space lambda
  // captures freeBytes by reference, so setting it after Start, as diskFullThenRetry does, changes
  // what the next install sees. The same reference is why it may be assigned after the lambda
  // exists.
  std::optional<int> Start(uint64_t freeKilobytes = 1 << 20) {
    orlamo::InstallerServices services;
    services.showMessage = [this](const QString &caption, const QString &text) { messages.push_back({caption, text}); };
    services.pickFolder = [this](QWidget *, const QString &title) {
      pickerTitles << title;
      return pickerAnswer;
    };
    services.freeBytes = [&free = freeBytes](const std::string &) { return std::optional<std::uint64_t>(free); };
    freeBytes = freeKilobytes * 1024;
    services.refusedHostFamily = refusedHost;
    return dialog.Initialise(services);
  }

  // Finds a control by its object name; a name that matches nothing gives a null pointer.
  template <typename T>
  T *Control(const char *name) {
    return dialog.findChild<T *>(QString::fromLatin1(name));
  }
  void Press() { QTest::mouseClick(Control<QPushButton>("mainButton"), Qt::LeftButton); }
  QString ButtonText() { return Control<QPushButton>("mainButton")->text(); }
  void PickLanguage(const QString &name) {
    QListWidget *list = Control<QListWidget>("languageList");
    // value(0) gives a null item when no entry has that exact text.
    list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
  }
  QStringList Texts() const {
    QStringList texts;
    for (const Message &m : messages) texts << m.text;
    return texts;
  }
  std::string Settings() const { return orlamo::testing::ReadFileBytes(box.SettingsPath()); }

  InstallSandbox box;
  InstallerDialog dialog;
  std::vector<Message> messages;
  QStringList pickerTitles;
  QString pickerAnswer;
  std::uint64_t freeBytes = 0;
  bool refusedHost = false;
};

}  // namespace

class InstallerDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The recorded captions of the installer's own messages are expected to read Setup, the name set
  // here.
  void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Setup")); }
  void fourPressesInstallWithTheDefaults();
  void languageAndDesktopChoice_data();
  void languageAndDesktopChoice();
  void browsedFolder();
  void diskFullThenRetry();
  void exitInStepThreeWritesNoSettings();
  void imperfectPayloadStillInstalls_data();
  void imperfectPayloadStillInstalls();
  void startUpRefusals_data();
  void startUpRefusals();
  void folderTooLongForTheSettingsFile();
  void settingsFileCannotBeWritten();
  void backgroundIsPainted();
  void shortcutBoxShowsItsPicture();
};

void InstallerDialogTest::fourPressesInstallWithTheDefaults() {
  Installer setup;
  // An empty result means start-up passed and the window stays open.
  QVERIFY(!setup.Start().has_value());
  QCOMPARE(setup.dialog.windowTitle(), QStringLiteral("INSTALLER"));
  QCOMPARE(setup.ButtonText(), QStringLiteral("I Agree"));
  QCOMPARE(setup.Control<QPlainTextEdit>("licenceBox")->toPlainText(),
           QStringLiteral("Licence\n\nCopyright \u00a9 Tekvora"));

  setup.Press();
  QCOMPARE(setup.ButtonText(), QStringLiteral("OK"));
  // The box shows the default folder without the trailing '/' that the sandbox's InstallFolder()
  // carries.
  QCOMPARE(setup.Control<QLineEdit>("folderBox")->text(),
           QString::fromStdString(setup.box.ProgramFiles() + "/Tekvora OrlamoRecovery"));
  setup.Press();
  QCOMPARE(setup.ButtonText(), QStringLiteral("Install"));
  setup.Press();
  // The third press installs, and step 3 then waits for a language with no message yet.
  QCOMPARE(setup.ButtonText(), QStringLiteral("Select language"));
  QCOMPARE(setup.dialog.Step(), 3);
  QVERIFY(setup.messages.empty());
  setup.Press();

  QCOMPARE(setup.Texts(), QStringList{QStringLiteral("Applications successfully installed")});
  QCOMPARE(setup.messages.front().caption, QStringLiteral("Setup"));
  // The fourth press ends the dialog with result 1 after the success message.
  QCOMPARE(setup.dialog.result(), 1);
  for (const std::string &name : orlamo::InstalledFileList()) {
    QVERIFY2(InstallSandbox::Exists(setup.box.InstallFolder() + name), name.c_str());
    QVERIFY2(!InstallSandbox::Exists(setup.box.PayloadFolder() + "/" + name), name.c_str());
  }
  // Three menu entries are made and, with the box left unticked, no desktop entry.
  QCOMPARE(orlamo::testing::FolderEntries(setup.box.MenuFolder()).size(), std::size_t{3});
  QVERIFY(!InstallSandbox::Exists(setup.box.DesktopEntry()));

  const std::string settings = setup.Settings();
  QCOMPARE(settings.size(), orlamo::kSettingsFileSize);
  QVERIFY(orlamo::CheckSettingsFile(setup.box.SettingsPath()));
  // Byte 216 of the settings file holds the language number, which is 1 when none was picked. From
  // byte 217 comes the encoded installation folder, ending in '/', followed by a NUL.
  QCOMPARE(int(settings[216]), 1);
  const std::string folder = setup.box.InstallFolder();
  QCOMPARE(settings.substr(217, folder.size() + 1), orlamo::EncodeFolder(folder) + '\0');
}

void InstallerDialogTest::languageAndDesktopChoice_data() {
  QTest::addColumn<QStringList>("picks");
  QTest::addColumn<bool>("desktop");
  QTest::addColumn<int>("language");
  QTest::addColumn<QStringList>("messages");
  const QString done = QStringLiteral("Applications successfully installed");
  // Each row names the picks in order, the desktop choice, the language number expected at byte
  // 216 and the messages in order. Romana alone is announced before the success message, and of
  // two picks the last one's number is kept.
  QTest::newRow("deutsch-with-desktop-entry") << QStringList{"Deutsch"} << true << 3 << QStringList{done};
  QTest::newRow("romana-is-announced") << QStringList{"Romana"} << false << 6 << QStringList{"Romana", done};
  QTest::newRow("last-pick-holds") << QStringList{"Italiano", "Espagniol"} << false << 5 << QStringList{done};
  QTest::newRow("francais") << QStringList{"Francais"} << true << 2 << QStringList{done};
}

void InstallerDialogTest::languageAndDesktopChoice() {
  QFETCH(QStringList, picks);
  QFETCH(bool, desktop);
  QFETCH(int, language);
  QFETCH(QStringList, messages);
  Installer setup;
  QVERIFY(!setup.Start().has_value());
  setup.Press();
  setup.Press();
  setup.Control<QCheckBox>("shortcutBox")->setChecked(desktop);
  setup.Press();
  for (const QString &pick : picks) setup.PickLanguage(pick);
  // Picking a language turns the main button from Select language to OK.
  QCOMPARE(setup.ButtonText(), QStringLiteral("OK"));
  setup.Press();

  QCOMPARE(setup.Texts(), messages);
  QCOMPARE(int(setup.Settings()[216]), language);
  QCOMPARE(InstallSandbox::Exists(setup.box.DesktopEntry()), desktop);
}

void InstallerDialogTest::browsedFolder() {
  Installer setup;
  QVERIFY(!setup.Start().has_value());
  setup.Press();
  const std::string parent = setup.box.Home() + "/my programs";
  std::filesystem::create_directories(parent);
  // The picker's answer ends with '/', yet the folder box must not show a doubled separator.
  setup.pickerAnswer = QString::fromStdString(parent + "/");
  QTest::mouseClick(setup.Control<QPushButton>("browseButton"), Qt::LeftButton);
  // A cancelled second look keeps the first choice.
  setup.pickerAnswer.clear();
  QTest::mouseClick(setup.Control<QPushButton>("browseButton"), Qt::LeftButton);
  QCOMPARE(setup.pickerTitles, (QStringList{"Select path", "Select path"}));
  const std::string chosen = parent + "/Tekvora OrlamoRecovery";
  // The product folder name is appended to the picked parent.
  QCOMPARE(setup.Control<QLineEdit>("folderBox")->text(), QString::fromStdString(chosen));
  setup.Press();
  setup.Press();
  setup.Press();

  QVERIFY(InstallSandbox::Exists(chosen + "/Dravik"));
  // Nothing is installed in the default folder.
  QVERIFY(!InstallSandbox::Exists(setup.box.InstallFolder()));
  // The settings file holds the chosen folder with its closing '/' and a NUL.
  QCOMPARE(setup.Settings().substr(217, chosen.size() + 2), chosen + "/" + '\0');
  const std::string entry = orlamo::testing::ReadFileBytes(setup.box.MenuFolder() + "/Help.desktop");
  QVERIFY2(entry.find("Exec=\"" + chosen + "/Help\"") != std::string::npos, entry.c_str());
}

void InstallerDialogTest::diskFullThenRetry() {
  Installer setup;
  // 5019 KB is just under the threshold, so the install press must fail with Disk Full!.
  QVERIFY(!setup.Start(5019).has_value());
  setup.Press();
  setup.Press();
  setup.Control<QCheckBox>("shortcutBox")->setChecked(true);
  setup.Press();
  QCOMPARE(setup.Texts(), QStringList{QStringLiteral("Disk Full!")});
  // The step stays at 2 and the waiting caption stays up, so the same press can be tried again.
  QCOMPARE(setup.dialog.Step(), 2);
  QCOMPARE(setup.dialog.windowTitle(), QStringLiteral("wait a few moments"));
  QVERIFY(!InstallSandbox::Exists(setup.box.InstallFolder() + "Dravik"));
  // The ticked box made the desktop entry before the space check.
  QVERIFY(InstallSandbox::Exists(setup.box.DesktopEntry()));

  std::filesystem::remove(setup.box.DesktopEntry());
  // Exactly 5020 KB now passes, and the lambda reads the new value through its reference.
  setup.freeBytes = 5020 * 1024;
  setup.Press();
  QCOMPARE(setup.dialog.Step(), 3);
  QCOMPARE(setup.dialog.windowTitle(), QStringLiteral("Tekvora Installer"));
  QVERIFY(InstallSandbox::Exists(setup.box.InstallFolder() + "Dravik"));
  QVERIFY2(InstallSandbox::Exists(setup.box.DesktopEntry()), "the still ticked box makes the entry again");
}

void InstallerDialogTest::exitInStepThreeWritesNoSettings() {
  Installer setup;
  QVERIFY(!setup.Start().has_value());
  setup.Press();
  setup.Press();
  setup.Press();
  // Leaves after installing but before the language press.
  QTest::mouseClick(setup.Control<QPushButton>("exitButton"), Qt::LeftButton);
  QCOMPARE(setup.dialog.result(), 1);
  // No settings file is written, yet the installed files and menu entries stay.
  QVERIFY(!InstallSandbox::Exists(setup.box.SettingsPath()));
  QVERIFY(InstallSandbox::Exists(setup.box.InstallFolder() + "U"));
  QVERIFY(InstallSandbox::Exists(setup.box.MenuFolder() + "/Uninstall.desktop"));
}

void InstallerDialogTest::imperfectPayloadStillInstalls_data() {
  QTest::addColumn<QString>("situation");
  QTest::newRow("help-and-a-topic-missing") << "missing";
  QTest::newRow("read-only-installed-file") << "read-only";
}

// Files missing from the payload and a read-only file of an earlier
// installation are not errors: the rest is installed and success is said.
void InstallerDialogTest::imperfectPayloadStillInstalls() {
  QFETCH(QString, situation);
  Installer setup;
  const std::string folder = setup.box.InstallFolder();
  // The folder exists before start-up so that a read-only file can be planted in it.
  std::filesystem::create_directories(folder);
  if (situation == "missing") {
    std::filesystem::remove(setup.box.PayloadFolder() + "/Help");
    // Help and 3d.tkv are taken out of the payload.
    std::filesystem::remove(setup.box.PayloadFolder() + "/3d.tkv");
  } else {
    std::ofstream(folder + "ce.tkv") << "kept";
    QCOMPARE(::chmod((folder + "ce.tkv").c_str(), 0444), 0);
  }
  QVERIFY(!setup.Start().has_value());
  // All four presses, as in the plain run.
  for (int press = 0; press < 4; ++press) setup.Press();

  QCOMPARE(setup.Texts(), QStringList{QStringLiteral("Applications successfully installed")});
  QVERIFY(orlamo::CheckSettingsFile(setup.box.SettingsPath()));
  QVERIFY(InstallSandbox::Exists(folder + "Dravik"));
  // Help is installed only when its payload file was there.
  QCOMPARE(InstallSandbox::Exists(folder + "Help"), situation != "missing");
  if (situation == "read-only") {
    QCOMPARE(orlamo::testing::ReadFileBytes(folder + "ce.tkv"), std::string("kept"));
    // The read-only file keeps its content, and its payload copy stays unused.
    QVERIFY(InstallSandbox::Exists(setup.box.PayloadFolder() + "/ce.tkv"));
  }
}

void InstallerDialogTest::startUpRefusals_data() {
  QTest::addColumn<QString>("situation");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("message");
  // A missing licence and a payload folder others can write both end start-up with code 1 under
  // the program's name. The refused host family ends with code 9 under its own caption.
  QTest::newRow("no-licence-file") << "no-licence" << 1 << "Setup" << "File missing or corupt: Install failed! ";
  QTest::newRow("payload-folder-others-can-write") << "shared-payload" << 1 << "Setup" << "others can write";
  QTest::newRow("refused-host-family") << "refused-host" << 9 << "Tekvora ORLAMORecovery"
                                       << "Available only for Windows NT/2000/Xp  ";
}

void InstallerDialogTest::startUpRefusals() {
  QFETCH(QString, situation);
  QFETCH(int, exitCode);
  QFETCH(QString, caption);
  QFETCH(QString, message);
  Installer setup;
  if (situation == "no-licence") std::filesystem::remove(setup.box.PayloadFolder() + "/le.tkv");
  // 0777 lets others write into the payload folder, which start-up must refuse.
  if (situation == "shared-payload") QCOMPARE(::chmod(setup.box.PayloadFolder().c_str(), 0777), 0);
  setup.refusedHost = situation == "refused-host";

  QCOMPARE(setup.Start(), std::optional<int>(exitCode));
  QCOMPARE(setup.messages.size(), std::size_t{1});
  QCOMPARE(setup.messages.front().caption, caption);
  QVERIFY2(setup.messages.front().text.contains(message), qPrintable(setup.messages.front().text));
  // No refusal touches the payload.
  QVERIFY(InstallSandbox::Exists(setup.box.PayloadFolder() + "/Dravik"));
}

void InstallerDialogTest::folderTooLongForTheSettingsFile() {
  Installer setup;
  QVERIFY(!setup.Start().has_value());
  setup.Press();
  // A 200-character folder name makes the full path longer than the settings file can hold.
  const std::string deep = setup.box.Home() + "/" + std::string(200, 'd');
  std::filesystem::create_directories(deep);
  setup.pickerAnswer = QString::fromStdString(deep);
  QTest::mouseClick(setup.Control<QPushButton>("browseButton"), Qt::LeftButton);
  setup.Press();

  // The OK press is refused: the step stays at 1, one message says too long, and no folder is
  // made.
  QCOMPARE(setup.dialog.Step(), 1);
  QCOMPARE(setup.messages.size(), std::size_t{1});
  QVERIFY2(setup.messages.front().text.contains("too long"), qPrintable(setup.messages.front().text));
  QVERIFY(!InstallSandbox::Exists(deep + "/Tekvora OrlamoRecovery"));
}

void InstallerDialogTest::settingsFileCannotBeWritten() {
  Installer setup;
  // Points the system folder at one that does not exist, so the settings file cannot be opened.
  orlamo::testing::ScopedEnv system("ORLAMO_SYSTEM_DIR", setup.box.Home() + "/no such folder");
  QVERIFY(!setup.Start().has_value());
  for (int press = 0; press < 4; ++press) setup.Press();
  // The failure is reported in place of the success message, and the dialog still ends with result
  // 1.
  QCOMPARE(setup.Texts(), QStringList{QStringLiteral("Could't open file for installing !")});
  QCOMPARE(setup.dialog.result(), 1);
}

void InstallerDialogTest::backgroundIsPainted() {
  Installer setup;
  QVERIFY(!setup.Start().has_value());
  const QImage background(QStringLiteral(":/pictures/136.png"));
  QVERIFY(!background.isNull());
  const QImage shown = setup.dialog.grab().toImage();
  // The window has a fixed size of 627 by 380.
  QCOMPARE(shown.size(), QSize(627, 380));
  // Corners no control covers; the picture is tiled from the top left.
  for (const QPoint at : {QPoint(3, 3), QPoint(620, 20), QPoint(10, 370)})
    QCOMPARE(shown.pixelColor(at), background.pixelColor(at));
}

namespace {

// True when `picture` appears pixel for pixel somewhere in `shown`.
bool Contains(const QImage &shown, const QImage &picture) {
  // Both images are brought to one format so that raw pixel values compare.
  const QImage a = shown.convertToFormat(QImage::Format_RGB32);
  const QImage b = picture.convertToFormat(QImage::Format_RGB32);
  // Tries every position where the picture fits wholly inside the shown image, and a position
  // fails at its first differing pixel.
  for (int y = 0; y + b.height() <= a.height(); ++y) {
    for (int x = 0; x + b.width() <= a.width(); ++x) {
      bool same = true;
      for (int py = 0; same && py < b.height(); ++py)
        for (int px = 0; same && px < b.width(); ++px) same = a.pixel(x + px, y + py) == b.pixel(px, py);
      if (same) return true;
    }
  }
  return false;
}

}  // namespace

// The check box of step 2 carries the words as a picture, unscaled.
void InstallerDialogTest::shortcutBoxShowsItsPicture() {
  Installer setup;
  QVERIFY(!setup.Start().has_value());
  setup.Press();
  setup.Press();
  QCheckBox *box = setup.Control<QCheckBox>("shortcutBox");
  QVERIFY(!box->isHidden());
  // The box carries no text; its words come from picture 131.
  QVERIFY(box->text().isEmpty());
  const QImage picture(QStringLiteral(":/pictures/131.png"));
  QCOMPARE(picture.size(), QSize(115, 35));
  // Finding the picture pixel for pixel in the box's grab proves it is drawn unscaled.
  QVERIFY(Contains(box->grab().toImage(), picture));
}

QTEST_MAIN(InstallerDialogTest)
#include "installer_dialog_test.moc"
