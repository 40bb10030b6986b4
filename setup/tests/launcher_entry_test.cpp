// The entries the installer writes, read back by the desktop-entry reader
// the suite already uses to start programs: what a menu will run must be
// the installed program, whatever characters its folder holds.

#include "common/launcher_entry.h"

#include <QtTest>
#include <fstream>

#include "dravik/controls/desktop_entry.h"
#include "tests/support/temp_dir.h"

// The tests write each generated entry to a real file and read it back with ReadExecLine, so they
// cover both the escaping in the file and the reader's unquoting, not just the generated string.
class LauncherEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void execLineRunsTheProgram_data();
  void execLineRunsTheProgram();
  void unsafePathsGetNoEntry_data();
  void unsafePathsGetNoEntry();
};

// Each row is an absolute path with characters an Exec line must quote or escape: spaces, double
// quotes, backticks, dollar signs, backslashes, percent signs that look like the field codes %f
// and %u, and a non-ASCII letter.
void LauncherEntryTest::execLineRunsTheProgram_data() {
  QTest::addColumn<QString>("program");
  QTest::newRow("plain") << "/opt/Tekvora OrlamoRecovery/Dravik";
  QTest::newRow("quote-and-backtick") << "/home/ann/\"my\" `apps`/Help";
  QTest::newRow("dollar-and-backslash") << "/srv/$HOME\\x/Uninstall";
  QTest::newRow("percent-codes") << "/data/100%/%f %u/Dravik";
  QTest::newRow("non-ascii") << "/home/\u00e9milie/Programme/Dravik";
}

void LauncherEntryTest::execLineRunsTheProgram() {
  QFETCH(QString, program);
  const std::optional<std::string> text = orlamo::LauncherEntryText("Dravik", program.toStdString());
  QVERIFY(text.has_value());
  orlamo::testing::TempDir folder;
  const std::string path = folder.File("Dravik.desktop");
  std::ofstream(path, std::ios::binary) << *text;

  const std::optional<QString> exec = orlamo::ReadExecLine(QString::fromStdString(path));
  QVERIFY(exec.has_value());
  // The command must be exactly the unchanged path followed by "marker", so no percent sign,
  // dollar or backslash in the path may be expanded or dropped on the way.
  const std::optional<QStringList> command = orlamo::CommandForAddress(*exec, QStringLiteral("marker"));
  QVERIFY(command.has_value());
  QCOMPARE(*command, (QStringList{program, QStringLiteral("marker")}));
  // The header is checked only as a prefix, so more keys may follow Name.
  QVERIFY(QString::fromStdString(*text).startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Dravik\n")));

  // Started with the administrator's rights, pkexec gets the same path.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << *orlamo::LauncherEntryText("Dravik", program.toStdString(), true);
  const std::optional<QString> withRights = orlamo::ReadExecLine(QString::fromStdString(path));
  QVERIFY(withRights.has_value());
  // value_or turns a failed parse into an empty list, so QCOMPARE fails instead of dereferencing
  // an empty optional.
  QCOMPARE(orlamo::CommandForAddress(*withRights, QStringLiteral("marker")).value_or(QStringList()),
           (QStringList{QStringLiteral("pkexec"), program, QStringLiteral("marker")}));
}

// These paths must yield no entry; the line-break row would otherwise add a second Exec= line to
// the file.
void LauncherEntryTest::unsafePathsGetNoEntry_data() {
  QTest::addColumn<QString>("program");
  QTest::newRow("relative") << "Tekvora OrlamoRecovery/Dravik";
  QTest::newRow("empty") << "";
  QTest::newRow("line-break") << "/opt/a\nExec=/bin/evil/Dravik";
  QTest::newRow("tab") << "/opt/a\tb/Dravik";
}

void LauncherEntryTest::unsafePathsGetNoEntry() {
  QFETCH(QString, program);
  QVERIFY(!orlamo::LauncherEntryText("Dravik", program.toStdString()).has_value());
}

QTEST_GUILESS_MAIN(LauncherEntryTest)
#include "launcher_entry_test.moc"
