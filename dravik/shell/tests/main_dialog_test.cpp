// The main window driven as a person would: start, the pages, both passes
// on small disk images, Stop, the close box, the language menu and Help.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "common/format_text.h"
#include "common/message_tables.h"
#include "dravik/controls/bitmap_colors.h"
#include "dravik/controls/hover_button.h"
#include "dravik/shell/main_dialog.h"
#include "dravik/shell/shell_texts.h"
#include "dravik/shell/tests/shell_fixture.h"
#include "tests/support/fake_disk.h"

using namespace orlamo;
using namespace orlamo::testing;

namespace {

// Test image of 600 sectors with one partition at sectors 100 to 399. WriteImage also gets 150 and
// 170, the text the passes below find at sectors 150 to 169, twenty sectors in all.
constexpr std::uint32_t kImageSectors = 600;
constexpr std::uint32_t kPartitionStart = 100;
constexpr std::uint32_t kPartitionSize = 300;

std::string Text(const MessageTable &table, int language) { return std::string(PickText(table, language)); }

// QVERIFY returns from Click when the control is no button, and the failure is recorded for the
// running test.
void Click(MainDialog &window, int id) {
  auto *button = qobject_cast<QAbstractButton *>(window.Control(id));
  QVERIFY(button != nullptr);
  button->click();
}

// Picks the tree item with this text.
bool Select(MainDialog &window, const QString &text) {
  // Matches the whole text at any depth and takes the first hit. Returning false lets the caller
  // put the lookup under QVERIFY.
  auto *tree = qobject_cast<QTreeWidget *>(window.Control(kIdDrives));
  const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return false;
  tree->setCurrentItem(found.front());
  return true;
}

std::string ReadAll(const std::string &path) { return ReadFileBytes(path); }

// One row per language, "language-1" to "language-6".
void AddLanguageRows() {
  QTest::addColumn<int>("language");
  for (int language = kEnglish; language <= kRomanian; ++language)
    QTest::newRow(qPrintable(QString("language-%1").arg(language))) << language;
}

}  // namespace

class MainDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Installation> install_;
  // Temporary folder holding the disk image and the "out" destination folder.
  std::unique_ptr<TempDir> work_;
  FakeShell shell_;

  std::string Image() const { return work_->File("disk.img"); }
  std::string Destination() const { return work_->Path() + "/out"; }

  // The drives list becomes the window's disks. An exit code from Start only logs a warning, so
  // the window comes back either way and the test's own checks report the failure.
  std::unique_ptr<MainDialog> Started(std::vector<std::string> drives = {}) {
    auto window = std::make_unique<MainDialog>(shell_.Services(), std::move(drives));
    const std::optional<int> exit = window->Start();
    if (exit) qWarning("window did not start: %d", *exit);
    return window;
  }

  // Destination chosen, mode ticked, drive page reached.
  std::unique_ptr<MainDialog> OnDrivePage(int modeBox) {
    // One image disk, so the tree holds a single hard disk.
    auto window = Started({Image()});
    shell_.folder = QString::fromStdString(Destination());
    // Stores shell_.folder as the destination. The first Next then moves from the destination page
    // to the mode page.
    window->OnChooseFolder();
    window->OnNext();
    // Normal is ticked from the start, and clicking a ticked box unticks it (see the modeBoxes
    // rows). So only the other modes are clicked.
    if (modeBox != kIdNormalBox) Click(*window, modeBox);
    window->OnNext();
    return window;
  }

 private slots:
  void init() {
    // A fresh fake shell clears the boxes, started programs, opened disks and answers recorded by
    // the previous test.
    shell_ = FakeShell();
    install_ = std::make_unique<Installation>();
    work_ = std::make_unique<TempDir>();
    // Start needs Splash installed. The splash-missing row shows the program ending without it.
    install_->AddProgram("Splash");
    install_->WriteSettings(kEnglish);
    std::filesystem::create_directory(Destination());
    WriteImage(Image(), kImageSectors, kPartitionStart, kPartitionSize, 150, 170);
  }
  void cleanup() {
    install_.reset();
    work_.reset();
  }

  // Each way Start can end before the window opens, with its exit code and the one box it shows.
  void startEndsEarly_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // 0: no settings file; 1: no Splash, Italian record; 2: folder stored
    // without its trailing separator; 3: a host of the old family.
    QTest::newRow("settings-missing") << 0 << 2 << "Tekvora Orlamo Recovery" << "Missing file. Please reinstall!";
    QTest::newRow("splash-missing-italian") << 1 << 1 << "Tekvora Orlamo Recovery"
                                            << QString::fromStdString(Text(texts::kMissingFile, kItalian));
    QTest::newRow("folder-without-separator") << 2 << 1 << "Tekvora Orlamo Recovery" << "Missing file. Please reinstall!";
    // An old host family is refused before settings are read, under the bare program title and in
    // fixed English.
    QTest::newRow("legacy-host") << 3 << 0 << "Dravik" << "Available only for Windows NT/2000/Xp  ";
  }
  void startEndsEarly() {
    QFETCH(int, setup);
    QFETCH(int, exitCode);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    if (setup == 0) std::filesystem::remove(install_->SettingsPath());
    if (setup == 1) {
      std::filesystem::remove(install_->ProgramsPath() + "/Splash");
      install_->WriteSettings(kItalian);
    }
    // Stores the programs folder without its trailing separator, which Start treats as a missing
    // file.
    if (setup == 2) install_->WriteSettings(kEnglish, install_->ProgramsPath());
    ShellServices services = shell_.Services();
    // Only the host family service is swapped. Every other service still comes from the fake
    // shell.
    if (setup == 3) services.hostFamily = [] { return HostFamily::kLegacy; };
    MainDialog window(services, {});
    // Every early end shows exactly one box and starts no program, not even Splash.
    QCOMPARE(window.Start(), std::optional<int>(exitCode));
    QCOMPARE(shell_.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(shell_.boxes[0].caption), caption);
    QCOMPARE(QString::fromStdString(shell_.boxes[0].text), text);
    QVERIFY(shell_.started.empty());
  }

  void startShowsOnlyTheDestinationPage() {
    install_->WriteSettings(kItalian);
    auto window = Started();
    // Splash is launched from the installation folder, followed by exactly one pause of
    // kSplashPauseMs.
    QCOMPARE(shell_.started, std::vector<std::string>{install_->Folder() + "Splash"});
    QCOMPARE(shell_.sleeps, std::vector<int>{kSplashPauseMs});
    QVERIFY(shell_.boxes.empty());
    const std::vector<int> shown = {kIdPrompt, kIdFolderBox, kIdChooseFolder, kIdNext, kIdAbout, kIdLanguage, kIdHelp};
    const std::vector<int> hidden = {kIdDrives,     kIdInformation, kIdSafeBox, kIdSafeText,        kIdNormalBox,
                                     kIdNormalText, kIdRangeStart,  kIdRangeEnd, kIdRangeStartLabel, kIdRangeEndLabel,
                                     kIdProgress,   kIdStop,        kIdStatus};
    // isVisibleTo judges visibility relative to the window, so these checks hold although the
    // window is never shown.
    for (int id : shown) QVERIFY2(window->Control(id)->isVisibleTo(window.get()), qPrintable(QString::number(id)));
    for (int id : hidden) QVERIFY2(!window->Control(id)->isVisibleTo(window.get()), qPrintable(QString::number(id)));
    // Italian labels and tool tips from the record's language.
    QCOMPARE(qobject_cast<QLabel *>(window->Control(kIdPrompt))->text().toStdString(),
             Text(texts::kDestinationPrompt, kItalian));
    QCOMPARE(window->Control(kIdNext)->toolTip().toStdString(), Text(texts::kStartTip, kItalian));
    QCOMPARE(window->Control(kIdHelp)->toolTip().toStdString(), Text(texts::kHelpTip, kItalian));
    QCOMPARE(window->Control(kIdLanguage)->toolTip().toStdString(), Text(texts::kLanguageTip, kItalian));
    QCOMPARE(window->Control(kIdStop)->toolTip().toStdString(), Text(texts::kStopTip, kItalian));
  }

  // The longest installation folder the settings record holds (199 bytes
  // with its '/') reaches Splash and Help whole.
  void longestInstallationFolder() {
    const std::string base = work_->Path() + "/";
    // The padding fills the folder to exactly the limit. For example, a 20-byte base with the
    // 199-byte limit gets 178 'p' characters plus the closing '/': 20 + 178 + 1 = 199.
    const std::string folder = base + std::string(kMaxEncodedFolderLength - base.size() - 1, 'p') + "/";
    QCOMPARE(folder.size(), kMaxEncodedFolderLength);
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "Splash") << "#!/bin/sh\n";
    std::ofstream(folder + "Help") << "#!/bin/sh\n";
    install_->WriteSettings(kEnglish, folder);
    auto window = Started();
    Click(*window, kIdHelp);
    // Both programs start with the full folder path, so the stored folder was neither cut nor
    // lost.
    QCOMPARE(shell_.started, (std::vector<std::string>{folder + "Splash", folder + "Help"}));
    QVERIFY(shell_.boxes.empty());
  }

  // Every label's text fits its box in every language, so nothing is cut off.
  void labelsFit_data() {
    AddLanguageRows();
  }
  void labelsFit() {
    QFETCH(int, language);
    install_->WriteSettings(language);
    auto window = Started();
    for (int id : {kIdPrompt, kIdNormalText, kIdSafeText, kIdThoroughText, kIdRangeStartLabel, kIdRangeEndLabel}) {
      auto *label = qobject_cast<QLabel *>(window->Control(id));
      QVERIFY(!label->text().isEmpty());
      // The pixel width of the text in the label's own font must not exceed the label's width. The
      // failure message names the text.
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
    }
  }

  void layoutAndBackground() {
    auto window = Started();
    // Window size in pixels after the dialog units are converted.
    QCOMPARE(window->size(), QSize(601, 245));
    struct Place {
      int id;
      QRect rect;
    };
    // Dialog units converted; picture buttons take one frame of their strip.
    const Place places[] = {
        {kIdFolderBox, QRect(24, 120, 249, 19)}, {kIdNext, QRect(175, 199, 69, 40)},
        {kIdStop, QRect(282, 204, 37, 38)},      {kIdHelp, QRect(546, 193, 37, 38)},
        {kIdChooseFolder, QRect(289, 117, 33, 20)}, {kIdStatus, QRect(417, 65, 174, 118)},
    };
    for (const Place &place : places) QCOMPARE(window->Control(place.id)->geometry(), place.rect);
    // The background picture is tiled from the top left corner.
    const QImage background(BitmapResourcePath(187));
    const QImage shot = window->grab().toImage();
    // Reading the same coordinates in the grab and in the picture checks that the picture is drawn
    // unscaled from the origin.
    for (const QPoint p : {QPoint(3, 3), QPoint(590, 60), QPoint(5, 240)})
      QCOMPARE(shot.pixelColor(p), background.pixelColor(p));
  }

  // The mode page's choices sit inside the window, apart from each other and
  // from the buttons along the bottom.
  void modeChoicesDoNotOverlap() {
    auto window = Started();
    const int choices[] = {kIdNormalBox, kIdNormalText, kIdSafeBox, kIdSafeText, kIdThoroughBox, kIdThoroughText};
    const int buttons[] = {kIdNext, kIdAbout, kIdLanguage, kIdHelp};
    for (int choice : choices) {
      const QRect rect = window->Control(choice)->geometry();
      // Every choice lies wholly inside the window and overlaps neither the bottom buttons nor any
      // other choice.
      QVERIFY(window->rect().contains(rect));
      for (int button : buttons) QVERIFY(!rect.intersects(window->Control(button)->geometry()));
      for (int other : choices)
        if (other != choice) QVERIFY(!rect.intersects(window->Control(other)->geometry()));
    }
  }

  void nextNeedsADestination() {
    auto window = Started();
    // Next without a destination stays on the first page and shows the no-destination text once.
    window->OnNext();
    QCOMPARE(window->Page(), kPageDestination);
    QCOMPARE(shell_.TextsWithCaption(texts::kCaption), std::vector<std::string>{Text(texts::kNoDestination, kEnglish)});
    shell_.folder = QString::fromStdString(Destination());
    // Clicking the button goes through the same picker as OnChooseFolder.
    Click(*window, kIdChooseFolder);
    window->OnNext();
    QCOMPARE(window->Page(), kPageMode);
    QVERIFY(window->Control(kIdSafeBox)->isVisibleTo(window.get()));
    QVERIFY(!window->Control(kIdFolderBox)->isVisibleTo(window.get()));
  }

  void folderPicker_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    // The stored folder ends in exactly one '/'. Repeated trailing separators collapse to one, the
    // root stays "/", and a backslash is kept as an ordinary character.
    QTest::newRow("folder") << "/home/anna/rescue" << "/home/anna/rescue/" << false;
    QTest::newRow("trailing-separators") << "/home/anna/rescue//" << "/home/anna/rescue/" << false;
    QTest::newRow("root") << "/" << "/" << false;
    QTest::newRow("backslash-kept-as-is") << "/mnt/a\\b" << "/mnt/a\\b/" << false;
    // An empty picked value stands for a cancelled picker. The folder stored earlier stays.
    QTest::newRow("cancelled") << "" << "/earlier/" << false;
    // With its '/' and "recoveredword.doc" the path must stay below 4096 bytes.
    QTest::newRow("longest-that-fits") << ("/" + QString(4076, 'x')) << ("/" + QString(4076, 'x') + "/") << false;
    QTest::newRow("one-byte-too-long") << ("/" + QString(4077, 'x')) << "/earlier/" << true;
  }
  void folderPicker() {
    QFETCH(QString, picked);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    auto window = Started();
    // A first pick stores "/earlier", so a cancel or a refusal has an earlier value to keep.
    shell_.folder = QStringLiteral("/earlier");
    window->OnChooseFolder();
    shell_.folder = picked.isEmpty() ? std::nullopt : std::optional<QString>(picked);
    window->OnChooseFolder();
    QCOMPARE(QString::fromStdString(window->DestinationFolder()), stored);
    QCOMPARE(shell_.boxes.size(), std::size_t{refused ? 1u : 0u});
    const QString shown = qobject_cast<QLineEdit *>(window->Control(kIdFolderBox))->text();
    // The edit box shows the path as picked, not in the stored form with its trailing '/'.
    QCOMPARE(shown, picked.isEmpty() || refused ? QStringLiteral("/earlier") : picked);
  }

  void modeBoxes_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("normalTicked");
    QTest::addColumn<bool>("safeTicked");
    QTest::addColumn<bool>("thoroughTicked");
    QTest::addColumn<int>("mode");
    // Clicking a ticked box unticks it, and ticking one box unticks the others. CurrentMode keeps
    // the last mode chosen, even when no box is left ticked.
    const int normal = static_cast<int>(MainDialog::Mode::kNormal);
    const int safe = static_cast<int>(MainDialog::Mode::kSafe);
    const int thorough = static_cast<int>(MainDialog::Mode::kThorough);
    QTest::newRow("untouched") << QList<int>{} << true << false << false << normal;
    QTest::newRow("safe") << QList<int>{kIdSafeBox} << false << true << false << safe;
    QTest::newRow("safe-then-normal") << QList<int>{kIdSafeBox, kIdNormalBox} << true << false << false << normal;
    QTest::newRow("ticked-normal-clicked") << QList<int>{kIdNormalBox} << false << false << false << normal;
    QTest::newRow("safe-clicked-twice") << QList<int>{kIdSafeBox, kIdSafeBox} << false << false << false << safe;
    QTest::newRow("thorough") << QList<int>{kIdThoroughBox} << false << false << true << thorough;
    QTest::newRow("safe-then-thorough") << QList<int>{kIdSafeBox, kIdThoroughBox} << false << false << true << thorough;
    QTest::newRow("thorough-then-safe") << QList<int>{kIdThoroughBox, kIdSafeBox} << false << true << false << safe;
  }
  void modeBoxes() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, normalTicked);
    QFETCH(bool, safeTicked);
    QFETCH(bool, thoroughTicked);
    QFETCH(int, mode);
    auto window = Started();
    for (int id : clicks) Click(*window, id);
    QCOMPARE(qobject_cast<QCheckBox *>(window->Control(kIdNormalBox))->isChecked(), normalTicked);
    QCOMPARE(qobject_cast<QCheckBox *>(window->Control(kIdSafeBox))->isChecked(), safeTicked);
    QCOMPARE(qobject_cast<QCheckBox *>(window->Control(kIdThoroughBox))->isChecked(), thoroughTicked);
    QCOMPARE(static_cast<int>(window->CurrentMode()), mode);
  }

  void drivePageShowsTheTreeAndInformation() {
    auto window = OnDrivePage(kIdNormalBox);
    QCOMPARE(window->Page(), kPageDrives);
    auto *tree = qobject_cast<QTreeWidget *>(window->Control(kIdDrives));
    QVERIFY(tree->isVisibleTo(window.get()));
    QVERIFY(window->Control(kIdRangeStart)->isVisibleTo(window.get()));
    QVERIFY(!window->Control(kIdNormalBox)->isVisibleTo(window.get()));
    // The image is the first disk opened, when the drive page is built.
    QCOMPARE(shell_.opened.front(), Image());
    QVERIFY(Select(*window, "Physical Drives"));
    auto *info = qobject_cast<QListWidget *>(window->Control(kIdInformation));
    // The root item has no information lines.
    QCOMPARE(info->count(), 0);
    // The partition item: information, default range, and the damaged
    // partition message since it holds no file system.
    QVERIFY(Select(*window, "FAT16 Disk 1 on Hard Disk 1"));
    QCOMPARE(info->count(), 4);
    QCOMPARE(qobject_cast<QLineEdit *>(window->Control(kIdRangeStart))->text(), QString::number(kPartitionStart));
    QCOMPARE(qobject_cast<QLineEdit *>(window->Control(kIdRangeEnd))->text(), QString::number(kPartitionSize));
    QCOMPARE(shell_.TextsWithCaption(texts::kCaption), std::vector<std::string>{Text(texts::kDamagedPartition, kEnglish)});
  }

  void rootItemAndNoAnswer() {
    auto window = OnDrivePage(kIdNormalBox);
    QVERIFY(Select(*window, "Physical Drives"));
    window->OnNext();
    QCOMPARE(window->Page(), kPageDrives);
    QCOMPARE(shell_.boxes.back().text, Text(texts::kNothingSelected, kEnglish));
    auto *tree = qobject_cast<QTreeWidget *>(window->Control(kIdDrives));
    // First child of the root: the image's whole disk.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    // Answering No to the start question keeps the drives page, writes no output file, and leaves
    // Next shown.
    shell_.answer = [](const ShownBox &) { return MessageAnswer::kNo; };
    window->OnNext();
    QCOMPARE(shell_.boxes.back().text, Text(texts::kStartQuestion, kEnglish));
    QCOMPARE(shell_.boxes.back().buttons, MessageButtons::kYesNo);
    QCOMPARE(window->Page(), kPageDrives);
    QVERIFY(!std::filesystem::exists(Destination() + "/recoveredtxt.txt"));
    QVERIFY(window->Control(kIdNext)->isVisibleTo(window.get()));
  }

  void rangePassThroughTheWindow() {
    auto window = OnDrivePage(kIdNormalBox);
    auto *tree = qobject_cast<QTreeWidget *>(window->Control(kIdDrives));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));  // the whole disk
    // The open count before the pass shows later that the second pass reuses the disks already
    // open.
    const std::size_t before = shell_.opened.size();
    window->OnNext();
    const std::string report = shell_.boxes.back().text;
    // rfind with position 0 matches only at the start, so this is a starts-with check.
    QVERIFY2(report.rfind("Process completed.", 0) == 0, report.c_str());
    // The report names the folder in its stored form, one trailing '/'.
    QVERIFY2(report.find("saved in the path " + Destination() + "/") != std::string::npos, report.c_str());
    QVERIFY(ReadAll(Destination() + "/recoveredtxt.txt").find("Dear Anna") != std::string::npos);
    const QString status = qobject_cast<QPlainTextEdit *>(window->Control(kIdStatus))->toPlainText();
    QVERIFY2(status.startsWith("Current sector "), qPrintable(status));
    QVERIFY2(status.contains("Read: 100.00% of "), qPrintable(status));
    // After the pass the status box is hidden again and Next is back.
    QVERIFY(!window->Control(kIdStatus)->isVisibleTo(window.get()));
    QVERIFY(window->Control(kIdNext)->isVisibleTo(window.get()));
    // Only this normal pass over a whole disk offers a repeat. The safe and thorough passes below
    // leave RepeatPass false.
    QVERIFY(window->RepeatPass());
    // Next starts the next pass at once, without rebuilding the tree.
    const std::size_t boxes = shell_.boxes.size();
    window->OnNext();
    // The first box of the second Next is the start question, and its last box is the new report.
    QCOMPARE(shell_.boxes[boxes].text, Text(texts::kStartQuestion, kEnglish));
    QVERIFY(shell_.boxes.back().text.rfind("Process completed.", 0) == 0);
    QCOMPARE(shell_.opened.size(), before);
  }

  void safePassThroughTheWindow() {
    auto window = OnDrivePage(kIdSafeBox);
    auto *info = qobject_cast<QListWidget *>(window->Control(kIdInformation));
    // Safe mode shows no partition details. The information box holds only this line.
    QCOMPARE(info->item(0)->text(), QStringLiteral("Not Available in safe mode "));
    QVERIFY(Select(*window, "Hard disk 0x80"));
    window->OnNext();
    QVERIFY(shell_.boxes.back().text.rfind("Process completed.", 0) == 0);
    // The text occupies sectors 150 to 169, twenty sectors, so 20 × 512 = 10240 bytes are saved.
    QCOMPARE(ReadAll(Destination() + "/recoveredtxt.txt").size(), std::size_t{20 * 512});
    const QString status = qobject_cast<QPlainTextEdit *>(window->Control(kIdStatus))->toPlainText();
    QVERIFY2(status.startsWith("Current sector "), qPrintable(status));
    QVERIFY2(status.contains("Unreadable so far: 0 sectors"), qPrintable(status));
    QCOMPARE(window->Page(), kPageDrives);
    QVERIFY(!window->RepeatPass());
    QVERIFY(window->Control(kIdDrives)->isVisibleTo(window.get()));
  }

  // Thorough mode reads the whole disk: its explanation on the mode page, the
  // drive page says so, and the pass leaves its index and run files.
  void thoroughPassThroughTheWindow_data() { AddLanguageRows(); }
  void thoroughPassThroughTheWindow() {
    QFETCH(int, language);
    install_->WriteSettings(language);
    auto window = OnDrivePage(kIdThoroughBox);
    // The explanation comes from the record's language for every one of the six rows.
    QCOMPARE(qobject_cast<QLabel *>(window->Control(kIdThoroughText))->text(),
             QString::fromStdString(Text(texts::kThoroughModeText, language)));
    auto *info = qobject_cast<QListWidget *>(window->Control(kIdInformation));
    const QString wholeDisk = QString::fromStdString(Text(texts::kThoroughWholeDisk, language));
    QCOMPARE(info->findItems(wholeDisk, Qt::MatchExactly).size(), 1);
    QCOMPARE(info->count(), 1);
    // Seen whole in the information box, which does not wrap its lines.
    const int inside = info->width() - 2 * info->frameWidth();
    QVERIFY2(info->fontMetrics().horizontalAdvance(wholeDisk) <= inside, qPrintable(wholeDisk));
    QVERIFY(Select(*window, "Hard disk 0x80"));
    window->OnNext();
    const std::string report = shell_.boxes.back().text;
    const std::string completed = Text(texts::kThoroughCompleted, language);
    // The completed text is a format, so only its part before the first '%' is compared as a
    // prefix.
    QVERIFY2(report.rfind(completed.substr(0, completed.find('%')), 0) == 0, report.c_str());
    QVERIFY2(report.find(Destination() + "/") != std::string::npos, report.c_str());
    // The text at sectors 150-169 is one run, named by its offset on the disk.
    const std::string run = "text/g0000/O000000012c00-ascii.txt";
    const std::string index = ReadAll(Destination() + "/index.tsv");
    QVERIFY2(index.rfind("offset\t", 0) == 0, index.c_str());
    QVERIFY2(index.find("\n76800\t") != std::string::npos && index.find(run) != std::string::npos, index.c_str());
    QVERIFY(ReadAll(Destination() + "/" + run).find("Dear Anna,\r\nthe minutes") != std::string::npos);
    // Thorough mode writes its index and run files instead of the normal output file.
    QVERIFY(!std::filesystem::exists(Destination() + "/recoveredtxt.txt"));
    QCOMPARE(window->Page(), kPageDrives);
    QVERIFY(!window->RepeatPass());
  }

  // A failing disk: a bad stretch between two documents is skipped and the
  // text on both sides of it is saved.
  void safePassOverBadSectors() {
    // A 1200-sector disk with text in sectors 150–151 and 900–901, and a bad stretch marked from
    // 300 to 400 between them. Four text sectors give the 4 × 512 = 2048 bytes checked at the end.
    auto disk = FakeDisk::OfSectors(1200);
    const std::string line = "Minutes of the meeting, page two.\r\n";
    for (std::uint32_t s : {150u, 151u, 900u, 901u})
      for (std::size_t i = 0; i < 512; ++i) disk->Sector(s)[i] = static_cast<std::uint8_t>(line[i % line.size()]);
    disk->MarkBadRange(300, 400);
    // Any other path fails as not found. SharedFakeDisk lets the window open the disk while the
    // test keeps its own handle.
    shell_.opener = [disk](const std::string &path) {
      if (path != "failing-disk") return OpenResult{nullptr, ENOENT};
      return OpenResult{std::make_unique<SharedFakeDisk>(disk), 0};
    };
    auto window = Started({"failing-disk"});
    shell_.folder = QString::fromStdString(Destination());
    window->OnChooseFolder();
    window->OnNext();
    Click(*window, kIdSafeBox);
    window->OnNext();
    QVERIFY(Select(*window, "Hard disk 0x80"));
    window->OnNext();
    QVERIFY2(shell_.boxes.back().text.rfind("Process completed.", 0) == 0, shell_.boxes.back().text.c_str());
    QCOMPARE(ReadAll(Destination() + "/recoveredtxt.txt").size(), std::size_t{4 * 512});
  }

  void stopDuringAPass_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("reportStart");
    QTest::newRow("yes") << true << "Process aborted!.";
    QTest::newRow("no") << false << "Process completed.";
  }
  void stopDuringAPass() {
    QFETCH(bool, confirm);
    QFETCH(QString, reportStart);
    auto window = OnDrivePage(kIdSafeBox);
    QVERIFY(Select(*window, "Hard disk 0x80"));
    QWidget *stop = window->Control(kIdStop);
    // The stop question is answered from the row. Any other box, the start question first, queues
    // a Stop click and answers Yes. With No the pass runs on to completion.
    shell_.answer = [&](const ShownBox &box) {
      if (box.caption == texts::kStopCaption) return confirm ? MessageAnswer::kYes : MessageAnswer::kNo;
      // The Stop click waits in the event queue for the pass to pump it.
      QMetaObject::invokeMethod(stop, "click", Qt::QueuedConnection);
      return MessageAnswer::kYes;
    };
    window->OnNext();
    // The stop question appears exactly once, and the aborted flag follows the answer.
    QCOMPARE(shell_.TextsWithCaption(texts::kStopCaption), std::vector<std::string>{Text(texts::kStopQuestion, kEnglish)});
    QVERIFY2(QString::fromStdString(shell_.boxes.back().text).startsWith(reportStart), shell_.boxes.back().text.c_str());
    QCOMPARE(window->State().aborted.load(), confirm);
    QCOMPARE(window->Page(), kPageDrives);
  }

  void closeBoxDuringAPass() {
    auto window = OnDrivePage(kIdSafeBox);
    window->show();
    QVERIFY(Select(*window, "Hard disk 0x80"));
    MainDialog *target = window.get();
    // Every box answers Yes after queuing a close, so the close is waiting when the pass starts.
    shell_.answer = [&](const ShownBox &) {
      QMetaObject::invokeMethod(target, "close", Qt::QueuedConnection);
      return MessageAnswer::kYes;
    };
    window->OnNext();
    // Closing during a pass hides the window as accepted with exit code 0.
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(window->ExitCode(), 0);
    // The close was waiting when the pass began: it ended the pass before
    // its first block, without waiting for the disk, and the pass that
    // read nothing does not say it completed.
    const std::string report = shell_.boxes.back().text;
    QVERIFY2(report.rfind("Process aborted!", 0) == 0, report.c_str());
    const QString status = qobject_cast<QPlainTextEdit *>(window->Control(kIdStatus))->toPlainText();
    QVERIFY2(!status.contains("Current sector"), qPrintable(status));
  }

  void outputThatCannotBeOpenedEndsTheProgram() {
    auto window = OnDrivePage(kIdSafeBox);
    QVERIFY(Select(*window, "Hard disk 0x80"));
    // Removing the destination after the drive page is built makes the output open fail only when
    // the pass begins.
    std::filesystem::remove_all(Destination());
    window->OnNext();
    const std::vector<std::string> shown = shell_.TextsWithCaption(texts::kCaption);
    QVERIFY(!shown.empty());
    // The message names the stored folder with its '/' and the system's reason, and the program
    // ends with kExitOutputFailed.
    QVERIFY2(shown.back().find(Destination() + "/ cannot be used: No such file or directory") != std::string::npos,
             shown.back().c_str());
    QCOMPARE(window->ExitCode(), kExitOutputFailed);
  }

  void disksWithoutRights() {
    // "second" is refused with EACCES. Every other path goes to the real raw-device opener.
    shell_.opener = [](const std::string &path) {
      if (path == "second") return OpenResult{nullptr, EACCES};
      return OpenRawDevice(path);
    };
    install_->WriteSettings(kGerman);
    auto window = Started({Image(), "second", "third"});
    shell_.folder = QString::fromStdString(Destination());
    window->OnChooseFolder();
    window->OnNext();
    window->OnNext();
    // One word on the refused disk, with what to do, in the window's language.
    const std::string refused =
        FormatText(PickText(texts::kDriveAccessDenied, kGerman), "second", std::strerror(EACCES));
    QCOMPARE(shell_.TextsWithCaption(texts::kCaption), std::vector<std::string>{refused});
    auto *tree = qobject_cast<QTreeWidget *>(window->Control(kIdDrives));
    // Building the tree stops at the refused disk, so "third" is never opened and only the image's
    // disk is listed.
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);  // the tree ends at the refused disk
    QCOMPARE(shell_.opened, (std::vector<std::string>{Image(), "second"}));
  }

  void languageMenuMarksTheCurrentLanguage_data() {
    AddLanguageRows();
  }
  void languageMenuMarksTheCurrentLanguage() {
    QFETCH(int, language);
    install_->WriteSettings(language);
    auto window = Started();
    Click(*window, kIdLanguage);
    QCOMPARE(shell_.menusShown, 1);
    // Both the mark and each icon are converted to RGB32, so the comparison sees pixels only, not
    // image formats.
    const QImage mark = QImage(BitmapResourcePath(161)).convertToFormat(QImage::Format_RGB32);
    const QList<QAction *> actions = window->LanguageMenu().actions();
    QCOMPARE(actions.size(), kLanguageCount);
    for (int i = 0; i < actions.size(); ++i) {
      const QImage shown = actions[i]->icon().pixmap(mark.size()).toImage().convertToFormat(QImage::Format_RGB32);
      // Languages are numbered from 1, so action i belongs to language i + 1, and only that action
      // carries the mark.
      QCOMPARE(shown == mark, i + 1 == language);
      QCOMPARE(actions[i]->text().toStdString(), std::string(texts::kLanguageMenuLabels[static_cast<std::size_t>(i)]));
    }
  }

  void languageChange_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("german") << int(kGerman);
    QTest::newRow("french") << int(kFrench);
    QTest::newRow("same-as-current") << int(kEnglish);
  }
  void languageChange() {
    QFETCH(int, language);
    auto window = Started({Image()});
    const QString promptBefore = qobject_cast<QLabel *>(window->Control(kIdPrompt))->text();
    // Command ids run in language order: language 1 maps to kFirstLanguageCommand itself.
    window->OnCommand(kFirstLanguageCommand + language - 1);
    // Even choosing the current language shows the restart message exactly once.
    QCOMPARE(shell_.boxes.size(), std::size_t{1});
    QCOMPARE(shell_.boxes[0].text, Text(texts::kRestartNeeded, language));
    // Tool tips switch at once, and the record is rewritten with the new language and a valid
    // check value.
    QCOMPARE(window->Control(kIdNext)->toolTip().toStdString(), Text(texts::kStartTip, language));
    QCOMPARE(window->Control(kIdStop)->toolTip().toStdString(), Text(texts::kStopTip, language));
    SettingsRecord record;
    QVERIFY(ReadSettingsRecord(install_->SettingsPath(), record));
    QCOMPARE(int(record.languageNumber), language);
    QVERIFY(CheckSettingsFile(install_->SettingsPath()));
    // Labels wait for a restart; the start question is asked in the new
    // language at once.
    QCOMPARE(qobject_cast<QLabel *>(window->Control(kIdPrompt))->text(), promptBefore);
    shell_.folder = QString::fromStdString(Destination());
    window->OnChooseFolder();
    window->OnNext();
    window->OnNext();
    auto *tree = qobject_cast<QTreeWidget *>(window->Control(kIdDrives));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    shell_.answer = [](const ShownBox &) { return MessageAnswer::kNo; };
    window->OnNext();
    QCOMPARE(shell_.boxes.back().text, Text(texts::kStartQuestion, language));
  }

  // French and Spanish change the tool tips before the restart message,
  // the other languages after it.
  void toolTipsAroundTheRestartMessage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("newTipFirst");
    QTest::newRow("german-message-first") << int(kGerman) << false;
    QTest::newRow("romanian-message-first") << int(kRomanian) << false;
    QTest::newRow("french-tips-first") << int(kFrench) << true;
    QTest::newRow("spanish-tips-first") << int(kSpanish) << true;
  }
  void toolTipsAroundTheRestartMessage() {
    QFETCH(int, language);
    QFETCH(bool, newTipFirst);
    QString tipWhileShown;
    QWidget *help = nullptr;
    ShellServices services = shell_.Services();
    // Replaces the message box to read the Help tool tip at the moment the restart message
    // appears.
    services.messageBox = [&](QWidget *, std::string_view, std::string_view, MessageButtons) {
      if (help != nullptr) tipWhileShown = help->toolTip();
      return MessageAnswer::kOk;
    };
    MainDialog window(services, {});
    // No value from Start means the window opened.
    QVERIFY(!window.Start().has_value());
    help = window.Control(kIdHelp);
    window.OnLanguageCommand(language);
    // Languages that change tips first show the new tip during the message, and the others still
    // show English.
    const int tipLanguage = newTipFirst ? language : int(kEnglish);
    QCOMPARE(tipWhileShown.toStdString(), Text(texts::kHelpTip, tipLanguage));
  }

  void help_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("missing") << false;
  }
  void help() {
    QFETCH(bool, installed);
    if (installed) install_->AddProgram("Help");
    install_->WriteSettings(kSpanish);
    auto window = Started();
    // Drops the Splash start so that only what the Help click launches is left.
    shell_.started.clear();
    Click(*window, kIdHelp);
    if (installed) {
      QCOMPARE(shell_.started, std::vector<std::string>{install_->Folder() + "Help"});
      QVERIFY(shell_.boxes.empty());
    } else {
      QVERIFY(shell_.started.empty());
      // A missing Help program brings the missing-file text under the settings caption, in the
      // window's language.
      QCOMPARE(shell_.TextsWithCaption(texts::kSettingsCaption), std::vector<std::string>{Text(texts::kMissingFile, kSpanish)});
    }
  }

  void aboutBoxes() {
    auto window = Started();
    Click(*window, kIdAbout);
    window->OnSmallAbout();
    // Dialogs are recorded by class name in the order they open: the full About from the button,
    // then the small one.
    QCOMPARE(shell_.dialogs, (std::vector<std::string>{"orlamo::AboutDialog", "orlamo::SmallAboutDialog"}));
  }

  void keysEndTheProgram_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("enter") << int(Qt::Key_Return);
  }
  void keysEndTheProgram() {
    QFETCH(int, key);
    auto window = Started();
    window->show();
    // Escape and Return both close the window, with exit code 0.
    QTest::keyClick(window.get(), Qt::Key(key));
    QVERIFY(!window->isVisible());
    QCOMPARE(window->ExitCode(), 0);
  }
};

QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
