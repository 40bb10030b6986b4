// The About box: its language comes from the settings file, which it
// repairs when missing or damaged.

#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

#include "common/about_text.h"
#include "common/message_tables.h"
#include "dravik/controls/link_static.h"
#include "dravik/controls/scroll_hot_static.h"
#include "dravik/shell/about_dialog.h"
#include "dravik/shell/tests/shell_fixture.h"

using namespace orlamo;
using namespace orlamo::testing;

namespace {

// Collects every text sent to the message sink. The check inside the lambda fails the test on any
// box whose caption is not the settings caption. The lambda captures this, so a Shown must outlive
// each Prepare call given its sink.
struct Shown {
  std::vector<std::string> texts;
  MessageSink Sink() {
    return [this](std::string_view caption, std::string_view text) {
      QCOMPARE(std::string(caption), std::string(texts::kSettingsCaption));
      texts.emplace_back(text);
    };
  }
};

// The inode tells a file rewritten in place from one replaced by a new file. The result of stat is
// ignored, so a missing path yields the zero inode of the value-initialised struct.
ino_t InodeOf(const std::string &path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

// Converts with an explicit size, so the string_view picked for that language needs no terminating
// zero.
QString Line(const MessageTable &table, int language) {
  const std::string_view text = PickText(table, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class AboutDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Installation> install_;

 private slots:
  // Each test gets a fresh installation, and cleanup drops it, so settings written by one test
  // never reach the next.
  void init() { install_ = std::make_unique<Installation>(); }
  void cleanup() { install_.reset(); }

  void showsTheLanguageOfTheFileAndWritesNothing() {
    install_->WriteSettings(kSpanish);
    // Bytes and inode are both taken before opening. Matching both afterwards shows that Prepare
    // neither rewrote the file nor swapped in a new one.
    const std::string before = ReadFileBytes(install_->SettingsPath());
    const ino_t inode = InodeOf(install_->SettingsPath());
    AboutDialog about;
    Shown shown;
    // An empty optional means the dialog may be shown. A value is an exit code, as the
    // unwritable-folder test expects.
    QCOMPARE(about.Prepare(shown.Sink()), std::optional<int>());
    QVERIFY(shown.texts.empty());
    QCOMPARE(about.Language(), int(kSpanish));
    const std::vector<ScrollLine> &lines = about.ScrollText()->Lines();
    QCOMPARE(lines.size(), std::size_t{3});
    QCOMPARE(lines[0].text, Line(texts::kAboutTitle, kSpanish));
    QCOMPARE(lines[0].link, LinkStatic::VendorAddress());
    // The title line carries the vendor link and starts 12 pixels in. The description on the third
    // line has no link.
    QCOMPARE(lines[0].x, 12);
    QCOMPARE(lines[2].text, Line(texts::kAboutDescription, kSpanish));
    QVERIFY(lines[2].link.isEmpty());
    QCOMPARE(ReadFileBytes(install_->SettingsPath()), before);
    QCOMPARE(InodeOf(install_->SettingsPath()), inode);
    QCOMPARE(about.Link()->Underline(), LinkStatic::kUnderlineAlways);
  }

  void repairs_data() {
    QTest::addColumn<int>("damage");
    // 0: no file; 1: 420 bytes (no check value) with byte 419 not 0;
    // 2: a whole file whose check value is wrong.
    QTest::newRow("missing") << 0;
    QTest::newRow("420-bytes-last-not-zero") << 1;
    QTest::newRow("wrong-check-value") << 2;
  }
  void repairs() {
    QFETCH(int, damage);
    install_->WriteSettings(kGerman);
    std::string bytes = ReadFileBytes(install_->SettingsPath());
    if (damage == 0) std::filesystem::remove(install_->SettingsPath());
    if (damage == 1) {
      // Cut to 420 bytes, the file has no check value. A non-zero last byte is what this row
      // damages.
      bytes.resize(420);
      bytes[419] = 7;
    }
    // Flipping one bit of byte 420, the first byte past the 420-byte body, spoils only the check
    // value.
    if (damage == 2) bytes[420] ^= 1;
    // Missing-file setup leaves the file deleted. The other two write the damaged bytes back over
    // it.
    if (damage != 0) std::ofstream(install_->SettingsPath(), std::ios::binary | std::ios::trunc) << bytes;

    Shown shown;
    AboutDialog first;
    QCOMPARE(first.Prepare(shown.Sink()), std::optional<int>());
    // Every kind of damage brings the same single English missing-file text, and the dialog falls
    // back to English.
    QCOMPARE(shown.texts, std::vector<std::string>{std::string(PickText(texts::kMissingFile, kEnglish))});
    QCOMPARE(first.Language(), int(kEnglish));
    // The default record, whole and checked, so the next opening is quiet.
    QCOMPARE(ReadFileBytes(install_->SettingsPath()).size(), kSettingsFileSize);
    QVERIFY(CheckSettingsFile(install_->SettingsPath()));
    SettingsRecord record;
    QVERIFY(ReadSettingsRecord(install_->SettingsPath(), record));
    QCOMPARE(SettingsRecordToBytes(record), SettingsRecordToBytes(MakeDefaultSettingsRecord()));
    // A second dialog reads the repaired file. The message count staying at one shows it found
    // nothing to complain about.
    AboutDialog second;
    QCOMPARE(second.Prepare(shown.Sink()), std::optional<int>());
    QCOMPARE(shown.texts.size(), std::size_t{1});
  }

  // A settings folder that does not exist: the default record cannot be
  // written, whoever runs the test.
  void unwritableSettingsFolderEndsTheProgram() {
    // Points the system folder variable at a subfolder that does not exist, so the settings path
    // cannot be created.
    const std::string folder = std::string(std::getenv(kSystemDirVariable)) + "/gone";
    ::setenv(kSystemDirVariable, folder.c_str(), 1);
    Shown shown;
    AboutDialog about;
    // Prepare returns exit code 1 after two messages, and it does not create the folder on the
    // way.
    QCOMPARE(about.Prepare(shown.Sink()), std::optional<int>(1));
    QCOMPARE(shown.texts.size(), std::size_t{2});
    QVERIFY(!std::filesystem::exists(folder));
  }

  void layoutAndOkButton() {
    install_->WriteSettings(kEnglish);
    AboutDialog about;
    Shown shown;
    QVERIFY(!about.Prepare(shown.Sink()));
    QCOMPARE(about.size(), QSize(477, 433));
    QCOMPARE(about.ScrollText()->geometry(), QRect(0, 0, 477, 237));
    // The OK button is found by its object name "1004", not by its text.
    auto *ok = about.findChild<QPushButton *>(QStringLiteral("1004"));
    QVERIFY(ok != nullptr);
    about.show();
    QVERIFY(about.isVisible());
    ok->click();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
